#pragma once

#include "registers/accounts/accountlevelwindow.h"

// The level-1 accounts of a root account of the accounting plan.
class TfrmCadContaContabilN1 : public AccountLevelWindow
{
    Q_OBJECT

public:
    explicit TfrmCadContaContabilN1(QWidget *owner = nullptr);
};
