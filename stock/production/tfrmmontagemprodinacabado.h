#pragma once

#include "stock/production/billwindow.h"

// The bill of an unfinished product in the old model: the raw materials of
// their own register that one unit of it takes.
class TfrmMontagemProdInacabado : public BillWindow
{
    Q_OBJECT

public:
    explicit TfrmMontagemProdInacabado(QWidget *owner = nullptr);
};
