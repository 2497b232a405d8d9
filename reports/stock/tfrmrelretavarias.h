#pragma once

#include "app/reportwindow.h"

// The damaged goods taken out of the stores in a period, one removal each.
class TfrmRelRetAvarias : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelRetAvarias(QWidget *owner = nullptr);

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryAvarias = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
};
