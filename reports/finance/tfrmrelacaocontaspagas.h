#pragma once

#include "reports/finance/payableslist.h"

class QTabWidget;

// The payables paid in a period, by management account, one line per
// payment and by supplier or employee, each view with its graphical report.
class TfrmRelacaoContasPagas : public PayablesListWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoContasPagas(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdSintetica = nullptr;
    platform::DBGrid *grdAnalitica = nullptr;
    platform::DBGrid *grdFornecedor = nullptr;
    QPushButton *btnImprimirSintetica = nullptr;
    QPushButton *btnImprimirAnalitica = nullptr;
    QPushButton *btnImprimirFornecedor = nullptr;
    platform::Query *qrySintetica = nullptr;
    platform::Query *qryAnalitica = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick() override;
    // The design of a tab (0 "Sintético", 1 "Analítico", 2 "Por Fornecedor")
    // over the rows on the screen, as its "Imprimir" previews it.
    platform::GraphicReport report(int tab);
};

// The open payables to suppliers falling due in a period, overdue ones in red.
class TfrmRelacaoContasAPagar : public PayablesListWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoContasAPagar(QWidget *owner = nullptr);

    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick() override;
    platform::GraphicReport report();
};
