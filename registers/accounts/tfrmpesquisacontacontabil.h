#pragma once

#include "app/searchdialog.h"

// The search of the postable accounts of the accounting plan (level 4): the
// pick goes into the management account's accounting account.
class TfrmPesquisaContaContabil : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaContaContabil(QWidget *owner = nullptr);
};
