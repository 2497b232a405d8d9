#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// How many distinct customers bought in a period, per salesperson and
// overall, with their orders' count and value; a salesperson's customers open
// from its row.
class TfrmAnaliseDePositivacaoClientes : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseDePositivacaoClientes(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdVendedor = nullptr;
    platform::DBGrid *grdCliente = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblPositivados = nullptr;
    QLabel *lblValor = nullptr;
    platform::Query *qryVendedor = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void grdVendedorDblClick();
};
