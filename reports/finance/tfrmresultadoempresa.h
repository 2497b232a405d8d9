#pragma once

#include "app/reportwindow.h"
#include "platform/print/chart.h"

class QChartView;
class QLabel;
class QTabWidget;

// The revenue received in a period by payment species against the expenses
// paid in it by management account, each line with its share of its side,
// the result and the operating-cost percentage, with a pie for each side.
class TfrmResultadoEmpresa : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmResultadoEmpresa(QWidget *owner = nullptr);

    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QChartView *DBChart1 = nullptr;
    QChartView *DBChart2 = nullptr;
    platform::Query *qryReceitas = nullptr;
    platform::Query *qryDespesas = nullptr;
    platform::Query *qryTotalReceita = nullptr;
    platform::Query *qryTotalDespesa = nullptr;
    QLabel *lblReceitas = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblResultado = nullptr;
    QLabel *lblCusto = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void SpeedButton1Click();

    // The graphical page of a side ("Despesas" or "Receitas"), as its print
    // command previews it.
    platform::GraphicReport chartReport(const QString &tipo);

private:
    enum class Side { Receitas, Despesas };
    void print(Side side);
    platform::ChartPicture m_grafico;
};
