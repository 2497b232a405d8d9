#pragma once

#include "reports/sales/salessharewindow.h"

// The receivable titles of the orders (counted in statistics) billed in a
// period split by their customer's city; a city opens its titles.
class TfrmAnaliseVendaPorCidade : public SalesShareWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseVendaPorCidade(QWidget *owner = nullptr);
    platform::GraphicReport report() const override;
    void DBGrid1DblClick();

protected:
    ListQuery listQuery() const override;
    void drawCharts() override;
};
