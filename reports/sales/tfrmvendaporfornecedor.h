#pragma once

#include "reports/sales/salessharewindow.h"

// The lines of the orders billed in a period (counted in statistics) split by
// their product's supplier, by quantity and by value.
class TfrmVendaPorFornecedor : public SalesShareWindow
{
    Q_OBJECT

public:
    explicit TfrmVendaPorFornecedor(QWidget *owner = nullptr);
    platform::GraphicReport report() const override;

protected:
    ListQuery listQuery() const override;
    void drawCharts() override;
};
