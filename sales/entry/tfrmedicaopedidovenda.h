#pragma once

#include "app/handoffs.h"
#include "platform/windowregistry.h"
#include "sales/entry/productsaleorder.h"
#include "sales/entry/tfrmvendadeprodutos.h"

// An order of the orders list opened again for change: after "Alterar" lines
// are added and removed, each moving its stock as it is written (under the
// stock rule, or, left to the billing, as far as the order's rows took its
// goods already), and the order is saved again by the product sales form's
// save, keeping its own discount. While viewing, the customer can be replaced and a discount in
// money applied to the whole order.
class TfrmEdicaoPedidoVenda : public TfrmVendaDeProdutos, public platform::Takes<ChosenOrder>
{
    Q_OBJECT

public:
    explicit TfrmEdicaoPedidoVenda(QWidget *owner = nullptr);

    QPushButton *btnAlterar = nullptr;
    QPushButton *Button3 = nullptr; // "Altera Cliente"
    QPushButton *Button4 = nullptr; // "Desconto Global"

    using TfrmVendaDeProdutos::prepare;
    void prepare(const ChosenOrder &order) override;

    void btnAlterarClick();
    void Button3Click();
    void Button4Click();
    void edtCodProdExit() override;
    void edtVlUnitExit() override;
    void btnInserirClick() override;
    void ExcluirItem1Click() override;
    void btnSalvarClick() override;
    void btnSairClick() override;

protected:
    void LeaveThroughOwnWay() override;

private:
    void setViewing(bool viewing);
    // Refused, with the box, while the order is being changed.
    bool refusedWhileEditing();
    // The profit check: false when the line does not go in here (stopped,
    // or taken by the supervisor's release).
    bool profitCheck();
    bool stockRule() const;
    void reloadOrder();
    void followBilledTitle(const productsale::LockedOrder &order);
    // When the order was deleted, cancelled, or billed and split elsewhere,
    // says so and gives up the change: back to viewing the order as it now
    // is, or the window closed when it is gone; true then, and the action
    // stops.
    bool leftWhenLost() override;
    // The order as the window shows it, for a change of the whole order
    // (its customer, a discount over its lines) to compare under its lock:
    // the header, each line of the grid and the lines' total (which a line
    // added elsewhere moves).
    struct OrderShown
    {
        platform::sql::RowAsRead header;
        QList<LineShown> lines;
        platform::Money linesNet;
    };
    OrderShown orderShown() const;
    QString orderChanged(const OrderShown &shown) const;
};
