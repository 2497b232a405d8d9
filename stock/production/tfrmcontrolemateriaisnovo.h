#pragma once

#include "stock/production/materialswindow.h"

// What a sheet of the new model needs: unfinished products and raw materials
// as product rows. Only what the sheet made counts as its products.
class TfrmControleMateriaisNovo : public MaterialsWindow
{
    Q_OBJECT

public:
    explicit TfrmControleMateriaisNovo(QWidget *owner = nullptr);
};
