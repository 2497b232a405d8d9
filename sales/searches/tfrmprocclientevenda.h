#pragma once

#include "sales/salessearch.h"

class QComboBox;

// The customer search of the sales order screen, opened when a typed customer
// code is not found: at most 100 customers whose name, trade name, CPF or CNPJ
// (the "FILTRO" chosen) holds the typed text; the pick goes into the screen's
// "CÓD.CLIENTE" and runs its customer look-up.
class TfrmProcClienteVenda : public SalesSearch
{
    Q_OBJECT

public:
    explicit TfrmProcClienteVenda(QWidget *owner = nullptr);

    QComboBox *ComboBox1 = nullptr;

    void search() override;

protected:
    TfrmProcClienteVenda(QWidget *owner, Setup setup);
};

// The customer search of the product sales form: the same list with its own
// captions; the pick goes into the form's customer code, whose look-up then
// loads the customer's totals and applies the overdue rule.
class TfrmProcCliente : public TfrmProcClienteVenda
{
    Q_OBJECT

public:
    explicit TfrmProcCliente(QWidget *owner = nullptr);
};
