#pragma once

#include "app/reportwindow.h"
#include "platform/print/chart.h"

class QChartView;
class QTabWidget;

// The receivable titles billed in a period by their term in days (billing
// to due date): count, value, share of the titles and the mean term weighted
// by value, listed and drawn as a pie.
class TfrmAnalisePrazo : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnalisePrazo(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblMedia = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::Query *qryPrazo = nullptr;
    platform::Query *qryResumo = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    // The report with the chart's picture, as Imprimir previews it.
    platform::GraphicReport report();
    QString chartFile() const { return m_grafico.path(); }

private:
    platform::ChartPicture m_grafico;
};
