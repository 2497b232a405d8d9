#pragma once

#include "app/searchdialog.h"

// The customer search of the warranty return: the customers whose name or
// code begins with the typed text; the pick names the return's customer.
class TfrmProcCli6 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcCli6(QWidget *owner = nullptr);
};

// The product search of the warranty return: goods for resale that are not
// raw material, by the beginning of their description or reference; the pick
// names the returned product by its reference.
class TfrmProcProd3 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProd3(QWidget *owner = nullptr);
};
