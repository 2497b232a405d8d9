#pragma once

#include "reports/sales/saleshandoffs.h"
#include "reports/sales/salessharewindow.h"

// The lines of the orders billed in a period split by their product's
// section; opened from a department, only that department's sections.
class TfrmVendasSecao : public SalesShareWindow, public platform::Takes<DepartmentSections>
{
    Q_OBJECT

public:
    explicit TfrmVendasSecao(QWidget *owner = nullptr);
    void prepare(const DepartmentSections &department) override;
    platform::GraphicReport report() const override;

protected:
    ListQuery listQuery() const override;
    void drawCharts() override;

private:
    QVariant m_coddepto; // null: every department
};
