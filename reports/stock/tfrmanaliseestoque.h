#pragma once

#include "app/reportwindow.h"

class QChartView;
class QComboBox;
class QTabWidget;

// How the physical stock is spread over the products, over the products of
// one section and over the departments, with the pies of the last two.
class TfrmAnaliseEstoque : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseEstoque(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *lblValorEstoque = nullptr;
    QLabel *lblQtdeItens = nullptr;
    platform::DBGrid *grdProdutos = nullptr;
    QComboBox *cbSecao = nullptr;
    platform::DBGrid *grdSecao = nullptr;
    QChartView *DBChart1 = nullptr;
    platform::DBGrid *grdDepartamento = nullptr;
    QChartView *DBChart2 = nullptr;
    platform::Query *qryProdutos = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qrySecoes = nullptr;
    platform::Query *qrySecao = nullptr;
    platform::Query *qryDepartamento = nullptr;

    // The products of the section chosen in the list, and their pie.
    void cbSecaoCloseUp();
    // Reads the three lists again.
    void openLists();
};
