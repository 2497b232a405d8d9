#pragma once

#include "app/reportwindow.h"

class ChoiceGroup;

// The products sold in a billing period ranked by quantity or by value, each
// with its share of the whole in percent.
class TfrmABCProdutos : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmABCProdutos(QWidget *owner = nullptr);

    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    ChoiceGroup *RadioGroup1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryABC = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisaClick();
    void btnImprimirClick();
    // The printout of the rows on the screen, as Imprimir previews it.
    platform::GraphicReport report() const;
};
