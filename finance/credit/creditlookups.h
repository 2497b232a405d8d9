#pragma once

#include "app/searchdialog.h"
#include "finance/credit/credithandoffs.h"

class QCheckBox;
class QLabel;
namespace platform {
class RadioGroup;
}

// The searches of the customer credit windows.

// Credits with their customers: every credit when opened, then the typed
// credits still available whose customer begins with the typed name.
class TfrmProcCredito : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcCredito(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;

protected:
    void bindSearch(const QString &text) override;

private:
    bool m_everyCredit = true;
};

// Customers by the beginning of their name, trade name, CPF or CNPJ, as the
// filter chooses; the pick goes to the opener's customer field.
class CustomerByFilterSearch : public SearchDialog
{
    Q_OBJECT

public:
    QLineEdit *Edit1 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;

    void RadioGroup1Click();

protected:
    CustomerByFilterSearch(QWidget *owner, const char *objectName, const QString &caption);
    void bindSearch(const QString &text) override;
};

class TfrmProcCli3 : public CustomerByFilterSearch
{
    Q_OBJECT

public:
    explicit TfrmProcCli3(QWidget *owner = nullptr);
};

class TfrmProcCli4 : public CustomerByFilterSearch
{
    Q_OBJECT

public:
    explicit TfrmProcCli4(QWidget *owner = nullptr);
};

// The receivable titles of one customer, for the cheque handed back to them.
// A pick that cannot be handed back as a cheque is refused with its reason.
class TfrmPesquisaCheque : public SearchDialog, public platform::Takes<ChequesOfCustomer>
{
    Q_OBJECT

public:
    explicit TfrmPesquisaCheque(QWidget *owner = nullptr);
    using SearchDialog::prepare;
    void prepare(const ChequesOfCustomer &customer) override;

    QLineEdit *Edit1 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr; // "Filtros:"
    platform::RadioGroup *RadioGroup2 = nullptr; // "Tipo:"
    QCheckBox *chkSomenteCheques = nullptr;
    QLabel *lblQuantidade = nullptr;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;

private:
    ChequesOfCustomer m_customer;
};
