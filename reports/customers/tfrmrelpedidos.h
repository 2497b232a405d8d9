#pragma once

#include "app/reportwindow.h"
#include "reports/customers/customerhandoffs.h"

// The billed orders of one customer counted in statistics, with their count
// and total; an order's lines open from it.
class TfrmRelPedidos : public ReportWindow, public platform::Takes<CustomerHistory>
{
    Q_OBJECT

public:
    explicit TfrmRelPedidos(QWidget *owner = nullptr);
    void prepare(const CustomerHistory &customer) override;

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryPedidos = nullptr;
    platform::Query *qryTotal = nullptr;

    void DBGrid1DblClick();
};
