#pragma once

#include "stock/production/billwindow.h"

// The bill of an unfinished product in the new model: the raw materials
// (product rows marked 'S') that one unit of it takes.
class TfrmNovaMontProdInacabados : public BillWindow
{
    Q_OBJECT

public:
    explicit TfrmNovaMontProdInacabados(QWidget *owner = nullptr);
};
