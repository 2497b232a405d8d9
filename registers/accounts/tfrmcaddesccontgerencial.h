#pragma once

#include "registers/accounts/accountlevelwindow.h"

// The postable accounts (level 4) of a level-3 account of the accounting plan.
class TfrmCadDescContGerencial : public AccountLevelWindow
{
    Q_OBJECT

public:
    explicit TfrmCadDescContGerencial(QWidget *owner = nullptr);
};
