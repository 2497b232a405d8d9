#pragma once

#include "app/searchdialog.h"

// Customers by the beginning of the name; the pick is copied into the account
// holder being typed, and the search stays open when the holder register
// refuses it.
class TfrmPesqCliente : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqCliente(QWidget *owner = nullptr);
    void pick() override;
};
