#pragma once

#include "app/searchdialog.h"

class QAction;
class QCheckBox;
class QLabel;

namespace platform {
class RadioGroup;
}

// The customer query the typing of an invoice starts from: a customer
// picked here (one allowed to receive invoices) opens the typing window.
class TfrmEmissaoNF : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmEmissaoNF(QWidget *owner = nullptr);

    static const QString kNaoHabilitado;

    platform::RadioGroup *rgFiltros = nullptr;
    QAction *MovimentacoesdoCliente1 = nullptr;

    void search() override;
    void pick() override;
    void rgFiltrosClick();
};

// The products an invoice line may take, with what may still be invoiced of
// each; a product with nothing left is refused at the pick.
class TfrmProcProdNF : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdNF(QWidget *owner = nullptr);

    static const QString kSemEstoque;

    QCheckBox *chkProdutoFinal = nullptr;
    QCheckBox *chkComEstoque = nullptr;
    QLabel *lblQtde = nullptr;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;
};

// The orders without invoice an invoice may be typed from.
class TfrmProcPedido : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcPedido(QWidget *owner = nullptr);
};
