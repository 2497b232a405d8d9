#pragma once

#include "reports/sales/salessharewindow.h"

// The lines of the orders billed in a period (counted in statistics) split by
// their product's department; a department opens its sections.
class TfrmVendasPorDepartamento : public SalesShareWindow
{
    Q_OBJECT

public:
    explicit TfrmVendasPorDepartamento(QWidget *owner = nullptr);
    platform::GraphicReport report() const override;
    void DBGrid1DblClick();

protected:
    ListQuery listQuery() const override;
    void drawCharts() override;
};
