#pragma once

#include "stock/production/billwindow.h"

// The bill of a finished product in the new model: the unfinished products
// (product rows marked 'I') that one unit of it takes.
class TfrmNovaMontProdutos : public BillWindow
{
    Q_OBJECT

public:
    explicit TfrmNovaMontProdutos(QWidget *owner = nullptr);
};
