#pragma once

#include "app/reportwindow.h"

class QChartView;
class QTabWidget;

// The amounts billed in receivable titles day by day over a period, listed
// and drawn as a line.
class TfrmProjecaoVendas : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmProjecaoVendas(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::Query *qryDias = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
};
