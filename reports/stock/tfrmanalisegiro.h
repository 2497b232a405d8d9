#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The turnover of one product over a period: its movements with where they
// came from or went to, the stock it had on the first day and has now, what
// came in and went out by kind, and how long its stock lasts.
class TfrmAnaliseGiro : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseGiro(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtDescricao = nullptr;
    platform::DBGrid *grdProdutos = nullptr;
    platform::DBGrid *grdMovimento = nullptr;
    QLabel *lblCodProd = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoqueInicial = nullptr;
    QLabel *lblDataEstoqueInicial = nullptr;
    QLabel *lblEstoqueAtual = nullptr;
    QLabel *lblEntradasCompras = nullptr;
    QLabel *lblEntradasInventario = nullptr;
    QLabel *lblSaidasVendas = nullptr;
    QLabel *lblSaidasInventario = nullptr;
    QLabel *lblMediaVenda = nullptr;
    QLabel *lblGarantia = nullptr;
    QAction *AtualizarInformacoes = nullptr;
    platform::Query *qryProdutos = nullptr;
    platform::Query *qryMovimento = nullptr;
    platform::Query *qryEstoqueInicial = nullptr;
    platform::Query *qryTotais = nullptr;

    void edtDescricaoChange();
    // The turnover of the product current in the list.
    void grdProdutosDblClick();
};
