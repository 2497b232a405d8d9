#pragma once

#include "app/searchdialog.h"

// The searches of the service invoice window: each writes its pick into the
// window's field and closes.

// Customers by the beginning of their name.
class TfrmProcCli : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcCli(QWidget *owner = nullptr);
};

// Services: products not for resale, by the beginning of their description.
class TfrmProcServico : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcServico(QWidget *owner = nullptr);
};

// Service invoices by the beginning of their customer's name; the pick is the
// invoice's transaction.
class TfrmProcNota : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcNota(QWidget *owner = nullptr);
};
