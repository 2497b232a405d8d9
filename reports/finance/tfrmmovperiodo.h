#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The money of a period: the installments billed, the payments made to
// suppliers and employees, and what was billed per payment species.
class TfrmMovPeriodo : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmMovPeriodo(QWidget *owner = nullptr);

    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdFaturamento = nullptr;
    platform::DBGrid *grdPagas = nullptr;
    platform::Query *qryFaturamento = nullptr;
    platform::Query *qryPagas = nullptr;
    platform::Query *qryMoedas = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
};
