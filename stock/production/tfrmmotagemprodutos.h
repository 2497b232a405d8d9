#pragma once

#include "stock/production/billwindow.h"

// The bill of a finished product in the old model: the unfinished products
// of their own register that one unit of it takes.
class TfrmMotagemProdutos : public BillWindow
{
    Q_OBJECT

public:
    explicit TfrmMotagemProdutos(QWidget *owner = nullptr);
};
