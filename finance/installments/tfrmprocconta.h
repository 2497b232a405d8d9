#pragma once

#include "app/searchdialog.h"

// Management accounts by description; the pick goes into the account of the
// installments being entered.
class TfrmProcConta : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcConta(QWidget *owner = nullptr);
};
