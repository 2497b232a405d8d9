#pragma once

#include "stock/production/materialswindow.h"

// What a sheet of the old model needs: unfinished products and raw materials
// of their own registers.
class TfrmControleMaterias : public MaterialsWindow
{
    Q_OBJECT

public:
    explicit TfrmControleMaterias(QWidget *owner = nullptr);
};
