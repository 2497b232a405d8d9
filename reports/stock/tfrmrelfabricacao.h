#pragma once

#include "app/reportwindow.h"

// What the production sheets of a period made: their produced lines, not the
// raw materials they consumed.
class TfrmRelFabricacao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelFabricacao(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryFabricacao = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
};
