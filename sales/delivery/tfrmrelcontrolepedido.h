#pragma once

#include "sales/delivery/deliverylist.h"

class QAction;
class QCheckBox;
class QLabel;

// The same orders as the delivery dates list with what was billed, paid on
// account and is still owed: orders not billed yet or billed and not split
// in blue, billed and split in red, while undelivered; green once something
// was paid on account.
class TfrmRelControlePedido : public sales::DeliveryListWindow
{
    Q_OBJECT

public:
    explicit TfrmRelControlePedido(QWidget *owner = nullptr);

    QLineEdit *edtPendetes = nullptr;
    QCheckBox *CheckBox2 = nullptr; // "Não incluir CH e Cartão"
    QLabel *lblAzul = nullptr;
    QLabel *lblVermelho = nullptr;
    QLabel *lblVerde = nullptr;
    QAction *InformarDtEntrega1 = nullptr;
    QAction *InformarValordaEntrada1 = nullptr;
    QAction *LocalizarpeloNumerodoPedido1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick() override;
    void InformarDtEntrega1Click();
    void InformarValordaEntrada1Click();
    void LocalizarpeloNumerodoPedido1Click();

protected:
    void search() override { btnPesquisarClick(); }
};

namespace sales {

// The colour of an order of the control list: blue, red, green or none.
enum class OrderControlColour { None, Blue, Red, Green };
OrderControlColour orderControlColour(int parcela, bool delivered, double entrada);

} // namespace sales
