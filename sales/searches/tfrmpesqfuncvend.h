#pragma once

#include "app/searchdialog.h"

// The employee search of the sales to employees: the pick names the
// employee the sale is debited to.
class TfrmPesqFuncVend : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqFuncVend(QWidget *owner = nullptr);
};
