#pragma once

#include "stock/production/lotmaterialswindow.h"

// A started order's needs, printed again.
class TfrmRelMateriaisUsados : public LotMaterialsWindow
{
    Q_OBJECT

public:
    explicit TfrmRelMateriaisUsados(QWidget *owner = nullptr);
};
