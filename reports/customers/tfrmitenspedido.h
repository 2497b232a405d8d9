#pragma once

#include "app/reportwindow.h"
#include "reports/customers/customerhandoffs.h"

// The lines of one billed order of a customer's history, with their count and total.
class TfrmItensPedido : public ReportWindow, public platform::Takes<HistoryOrder>
{
    Q_OBJECT

public:
    explicit TfrmItensPedido(QWidget *owner = nullptr);
    void prepare(const HistoryOrder &order) override;

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryTotal = nullptr;
};
