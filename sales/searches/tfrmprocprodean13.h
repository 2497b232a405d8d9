#pragma once

#include "app/searchdialog.h"

// The product search of the product sales form by bar code: the products
// whose description begins with the typed text; the pick is the product's
// EAN-13.
class TfrmProcProdEAN13 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdEAN13(QWidget *owner = nullptr);
};
