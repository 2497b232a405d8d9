#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QLabel;
namespace platform {
class RadioGroup;
}

// The four small searches of the goods receipt: a supplier, a product, an
// entry CFOP and the sale "a negociar" whose goods come back. Each lists one
// query that the typed text narrows; a double click or Enter on a row hands
// the row to the receipt's field and runs the receipt's step for it.

// Suppliers by CNPJ, company name or trade name, as the filter chosen says.
class TfrmProcuraFornecedorNota : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraFornecedorNota(QWidget *owner = nullptr);

    platform::RadioGroup *rgFiltros = nullptr; // 0 CNPJ, 1 Razão Social, 2 Nome Fantasia
    void rgFiltrosClick();
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// Products of every kind by description or manufacturer's code; the pick is
// the code the receipt looks products up by (TipoPesqPedido).
class TfrmProduraProdutosNF : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProduraProdutosNF(QWidget *owner = nullptr);

    platform::RadioGroup *rgFiltros = nullptr; // 0 Descrição, 1 Cód. Fabricante
    void search() override;
    void pick() override;
};

// The entry CFOPs by description.
class TfrmProcuraCFOP : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraCFOP(QWidget *owner = nullptr);
};

// The sales invoices "a negociar" whose goods have not come back yet, newest
// first; the pick is the invoice's numtranssaida.
class TfrmProcNfNEgociar : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcNfNEgociar(QWidget *owner = nullptr);
};
