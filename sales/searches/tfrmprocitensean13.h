#pragma once

#include "app/searchdialog.h"

// The resale products by description, for the order edit window: the pick
// is the product's bar code (EAN-13).
class TfrmProcItensEAN13 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcItensEAN13(QWidget *owner = nullptr);
};
