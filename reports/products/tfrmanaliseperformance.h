#pragma once

#include "app/reportwindow.h"
#include "reports/products/producthandoffs.h"

// One product's billed sales and goods receipts of a period, day by day.
class TfrmAnalisePerformance : public ReportWindow, public platform::Takes<ProductPerformance>
{
    Q_OBJECT

public:
    explicit TfrmAnalisePerformance(QWidget *owner = nullptr);
    void prepare(const ProductPerformance &product) override;

    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QLabel *lblDescricao = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryPerformance = nullptr;

    void btnPesquisarClick();

private:
    // No product handed over: nothing's movements.
    QVariant m_codprod = 0;
};
