#pragma once

#include "sales/delivery/deliverylist.h"

class QAction;
class QLabel;

// The orders with their expected and actual delivery dates, newest expected
// date first: late orders in red, delivered ones struck out.
class TfrmRelDtEntrega : public sales::DeliveryListWindow
{
    Q_OBJECT

public:
    explicit TfrmRelDtEntrega(QWidget *owner = nullptr);

    platform::Query *qryTotal = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QAction *ConfirmarEntrega1 = nullptr;
    QAction *LocalizaPedido1 = nullptr;
    QAction *InformarValordeEntrada1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick() override;
    void ConfirmarEntrega1Click();
    void LocalizaPedido1Click();
    void InformarValordeEntrada1Click();

protected:
    void search() override { btnPesquisarClick(); }
};
