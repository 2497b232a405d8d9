#pragma once

#include "stock/production/sheetwindow.h"

// The production sheet of the old model: raw materials of their own register, each moving the
// product that stands for it.
class TfrmFichaProducao : public SheetWindow
{
    Q_OBJECT

public:
    explicit TfrmFichaProducao(QWidget *owner = nullptr);
};
