#pragma once

#include "app/reportwindow.h"

class QAction;
class QLabel;
class QPushButton;

// Settles salespeople's commission on their confirmed orders: the list per
// salesperson, the receipt they sign and the payment booked as a paid payable.
class TfrmAcertoComissao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAcertoComissao(QWidget *owner = nullptr);

    platform::Query *qryLista2 = nullptr;
    platform::Query *qryTotal2 = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QAction *GerarComisso1 = nullptr;
    QAction *ImprimirDetalhamento1 = nullptr;
    QAction *ImprimirRecibo1 = nullptr;

    void btnPesquisarClick();
    void GerarComisso1Click();
    void ImprimirRecibo1Click();
};
