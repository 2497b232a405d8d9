#pragma once

#include "app/reportwindow.h"
#include "platform/print/chart.h"

class ListLookup;
class QChartView;
class QTabWidget;

// The supplier payables paid in a period, for every management account or
// for one, with their count and total, the amounts paid drawn as a line over
// the payment dates and that chart printed on one page.
class TfrmAnaliseLiqContPagar : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseLiqContPagar(QWidget *owner = nullptr);

    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    ListLookup *DBLookupComboBox1 = nullptr;
    QLabel *lblConta = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryContas = nullptr;

    void btnPesquisarClick();
    void CheckBox1Click();
    void SpeedButton1Click();
    // The one-page report of the chart, as Imprimir Gráfico previews it.
    platform::GraphicReport report();
    QString chartFile() const { return m_grafico.path(); }

private:
    void drawChart();
    platform::ChartPicture m_grafico;
};
