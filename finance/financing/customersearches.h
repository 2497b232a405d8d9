#pragma once

#include "app/searchdialog.h"

class QRadioButton;

// The usual setup of a finance search: the edit "Edit1", the way out "Sair"
// ("btnSair") and the list "Query1" reading the given statement.
SearchDialog::Setup searchSetup(const char *objectName, const QString &caption, const QString &prompt,
                                const char *sql);

// Customers by the beginning of their name, for the receivables typed by
// hand; the pick goes to the opener's customer field.
class TfrmProcClienteAvulso : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcClienteAvulso(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
};

// Management accounts by the beginning of their description; the opener takes
// the account and its accounting account.
class TfrmProcContaGerencial : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcContaGerencial(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
};

// Customers by the beginning of their name, trade name or city, as the filter
// chooses; the pick goes to the opener's customer field.
class TfrmProcCli2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcCli2(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QRadioButton *rbRazao = nullptr, *rbFantasia = nullptr, *rbCidade = nullptr;

    void RadioGroup1Click();

protected:
    void bindSearch(const QString &text) override;
};
