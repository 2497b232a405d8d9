#pragma once

#include "app/searchdialog.h"

// The order search of the merchandise exchange: the billed orders that count,
// by the beginning of the customer's name, newest first for each customer.
class TfrmProcPedido2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcPedido2(QWidget *owner = nullptr);
};
