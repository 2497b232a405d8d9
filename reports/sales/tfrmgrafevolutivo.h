#pragma once

#include "app/reportwindow.h"
#include "reports/sales/saleshandoffs.h"

class QChartView;
class QTabWidget;

// The day-by-day billing of one salesperson over the period of the
// salesperson window, with its count, total, mean and standard deviation.
class TfrmGrafEvolutivo : public ReportWindow, public platform::Takes<SalespersonEvolution>
{
    Q_OBJECT

public:
    explicit TfrmGrafEvolutivo(QWidget *owner = nullptr);
    void prepare(const SalespersonEvolution &evolution) override;

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QLabel *lblVendedor = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblMedia = nullptr;
    QLabel *lblDesvio = nullptr;
    platform::Query *qryDias = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();

private:
    QVariant m_codfunc;
};
