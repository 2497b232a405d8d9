#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The stock of the products for resale valued at their cost, all of them,
// those in stock or those out of it, and its design.
class TfrmRelEstoque : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelEstoque(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::RadioGroup *rgFiltros = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryEstoque = nullptr;
    platform::Query *qryEstoqueTotal = nullptr;

    void rgFiltrosClick();
    void btnImprimirClick();
    // The design over the rows on the screen.
    platform::GraphicReport report() const;
};
