#pragma once

#include "app/searchdialog.h"

// The customer search of the counter sale: the customers whose name begins
// with the typed text; the pick names the sale's customer.
class TfrmProcuraClientes : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraClientes(QWidget *owner = nullptr);
};
