#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The stored profit of every order line billed in a period, and its average
// per product.
class TfrmAnaliseLucratividadePorItens : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseLucratividadePorItens(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdProdutos = nullptr;
    platform::DBGrid *grdMedProd = nullptr;
    platform::Query *qryProdutos = nullptr;
    platform::Query *qryMedProd = nullptr;

    void btnPesquisarClick();
};
