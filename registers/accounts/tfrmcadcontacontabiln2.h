#pragma once

#include "registers/accounts/accountlevelwindow.h"

// The level-2 accounts of a level-1 account of the accounting plan.
class TfrmCadContaContabilN2 : public AccountLevelWindow
{
    Q_OBJECT

public:
    explicit TfrmCadContaContabilN2(QWidget *owner = nullptr);
};
