#pragma once

#include "stock/production/sheetwindow.h"

// The production sheet of the new model: every level a product row; with
// both stock figures moving, the save also recomputes the produced products'
// average cost from their raw materials.
class TfrmNovaFichaProducao : public SheetWindow
{
    Q_OBJECT

public:
    explicit TfrmNovaFichaProducao(QWidget *owner = nullptr);
};
