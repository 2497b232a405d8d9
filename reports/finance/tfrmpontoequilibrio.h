#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The money paid out and received per management account and the sales per
// product of a period, and from them the period's break-even point and
// profit margin.
class TfrmPontoEquilibrio : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmPontoEquilibrio(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdDespesas = nullptr;
    platform::DBGrid *grdReceitas = nullptr;
    platform::DBGrid *grdVendas = nullptr;
    platform::Query *qryDespesas = nullptr;
    platform::Query *qryReceitas = nullptr;
    platform::Query *qryVendas = nullptr;
    QLabel *lblTotalDespesas = nullptr;
    QLabel *lblTotalReceitas = nullptr;
    QLabel *lblTotalPedidos = nullptr;
    QLabel *lblTotalVenda = nullptr;
    QLabel *lblTotalCusto = nullptr;
    QLabel *lblResReceitas = nullptr;
    QLabel *lblResDespesas = nullptr;
    QLabel *lblResPedidos = nullptr;
    QLabel *lblResVenda = nullptr;
    QLabel *lblResCusto = nullptr;
    QLabel *lblPontoEquilibrio = nullptr;
    QLabel *lblMargem = nullptr;
    QLabel *lblPercMargem = nullptr;

    void btnPesquisarClick();
};
