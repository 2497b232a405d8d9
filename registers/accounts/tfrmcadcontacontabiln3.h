#pragma once

#include "registers/accounts/accountlevelwindow.h"

// The level-3 accounts of a level-2 account of the accounting plan.
class TfrmCadContaContabilN3 : public AccountLevelWindow
{
    Q_OBJECT

public:
    explicit TfrmCadContaContabilN3(QWidget *owner = nullptr);
};
