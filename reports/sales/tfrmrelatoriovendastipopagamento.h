#pragma once

#include "app/reportwindow.h"

class QChartView;
class QTabWidget;

// The receivable titles billed in a period summed by the species they were
// created with, listed and drawn as a pie.
class TfrmRelatorioVendasTipoPagamento : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelatorioVendasTipoPagamento(QWidget *owner = nullptr);

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQtde = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    platform::GraphicReport report() const;
};
