#pragma once

#include "app/searchdialog.h"

// The resale products by description, for the order edit window: the pick
// is the product's internal code.
class TfrmProcItens : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcItens(QWidget *owner = nullptr);
};
