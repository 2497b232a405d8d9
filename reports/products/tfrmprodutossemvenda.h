#pragma once

#include "app/reportwindow.h"

// The products in stock whose last sale is at least a number of days old,
// among those ever sold in a billed order, with their count, the mean of
// those days and the cost of their stock.
class TfrmProdutosSemVenda : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmProdutosSemVenda(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtDias = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblMedia = nullptr;
    QLabel *lblValor = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryProdSem = nullptr;
    platform::Query *qryProdSemTot = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void edtDiasExit();
    platform::GraphicReport report() const;
};
