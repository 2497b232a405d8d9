/*
 * Declares the supplier list window: one filter group, one query that feeds both grid and
 * printout, and a report layout that can be built without touching the rows.
 */
#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The suppliers, active, inactive or all, with their registers printed.
class TfrmRelFornecedor : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelFornecedor(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::RadioGroup *rgFiltros = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryFornecedor = nullptr;

    void rgFiltrosClick();
    void btnImprimirClick();
    platform::GraphicReport report() const;
};
