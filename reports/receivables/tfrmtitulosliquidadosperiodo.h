#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The receivable titles settled in a period, by the start of the customer's
// name, with the period's total.
class TfrmTitulosLiquidadosPeriodo : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmTitulosLiquidadosPeriodo(QWidget *owner = nullptr);

    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QLabel *lblTotal = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryAnalitico = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisaClick();
    void btnImprimirClick();
};
