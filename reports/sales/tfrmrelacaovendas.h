#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The orders taken in a period summed by product, by customer and by
// salesperson, each tab with its own printout.
class TfrmRelacaoVendas : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoVendas(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdProd = nullptr;
    platform::DBGrid *grdCli = nullptr;
    platform::DBGrid *grdFunc = nullptr;
    QPushButton *btnImprimirProd = nullptr;
    QPushButton *btnImprimirCli = nullptr;
    QPushButton *btnImprimirFunc = nullptr;
    QLabel *lblTotalProd = nullptr;
    QLabel *lblTotalCli = nullptr;
    QLabel *lblTotalFunc = nullptr;
    platform::Query *qryProd = nullptr;
    platform::Query *qryCli = nullptr;
    platform::Query *qryFunc = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    // The design of each tab (0 products, 1 customers, 2 salespeople), over
    // the rows on the screen.
    platform::GraphicReport report(int tab) const;
    void print(int tab);
};
