#pragma once

#include "stock/production/lotmaterialswindow.h"

// A generated order's needs; its button starts the order and prints them.
class TfrmRelItensMateria : public LotMaterialsWindow
{
    Q_OBJECT

public:
    explicit TfrmRelItensMateria(QWidget *owner = nullptr);
};
