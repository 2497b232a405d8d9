#pragma once

#include "app/reportwindow.h"

// A list of customers narrowed to the names that begin with the text typed
// (every customer while it is empty), read a page at a time, from which a
// double click or Enter opens a window on the customer picked.
class CustomerPicker : public ReportWindow
{
    Q_OBJECT

public:
    explicit CustomerPicker(QWidget *owner = nullptr);

    QLineEdit *edtNome = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryCliente = nullptr;

    void edtNomeChange();

protected:
    // The customer list's columns besides the code and the name.
    void createList(QWidget *parent, const QString &caption, const QStringList &columns);
    virtual void customerChosen() = 0;
};
