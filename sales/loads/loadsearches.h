#pragma once

#include "app/searchdialog.h"

// The searches the load windows open when a code typed is not found; each
// writes its pick into its opener's code and runs the code's lookup.

// Employees by the start of the name: the load register's employee.
class TfrmProcFunc2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFunc2(QWidget *owner = nullptr);
};

// Resale products by the start of the description: the goods loaded. Once
// the user types, raw materials are left out.
class TfrmProcProd2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProd2(QWidget *owner = nullptr);

protected:
    void bindSearch(const QString &text) override;

private:
    bool m_typed = false;
};

// Management accounts by the start of the description: a trip expense's account.
class TfrmProcConta2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcConta2(QWidget *owner = nullptr);
};
