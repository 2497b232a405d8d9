#pragma once

#include "app/reportwindow.h"
#include "platform/windowregistry.h"
#include "reports/profit/profithandoffs.h"

// The lines of one order with their stored profit, under the order's customer
// and above its totals.
class TfrmAnPedido : public ReportWindow, public platform::Takes<OrderProfit>
{
    Q_OBJECT

public:
    explicit TfrmAnPedido(QWidget *owner = nullptr);
    void prepare(const OrderProfit &order) override;

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryPedido = nullptr;
};
