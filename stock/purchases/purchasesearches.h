#pragma once

#include "app/searchdialog.h"

namespace platform {
class DateEdit;
}

// The three searches of the purchase order window. Each lists one query that
// the typed text narrows; a double click or Enter on a row hands the row to
// the window's box (or, for an order, loads the order) and runs its step.

// Orders of a period by their supplier's name, newest number first; the
// period starts at the last 30 days. The pick is the order's number.
class TfrmPesquisaPedidoCompra : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaPedidoCompra(QWidget *owner = nullptr);

    platform::DateEdit *edtDtInicial = nullptr;
    platform::DateEdit *edtDtFinal = nullptr;

protected:
    void bindSearch(const QString &text) override;
};

// Products by the start of their description; the pick is the reference.
class TfrmPesquisaProdPedidoCOmpra : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaProdPedidoCOmpra(QWidget *owner = nullptr);
};

// Suppliers by the start of their name; the pick is the supplier's code.
class TfrmPesquisaFornecedor : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaFornecedor(QWidget *owner = nullptr);
};
