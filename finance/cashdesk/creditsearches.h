#pragma once

#include "app/searchdialog.h"

// The searches of the cash credit: cash boxes and banks, management
// accounts, employees; the pick goes into the credit being typed.
class TfrmProcBanco5 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco5(QWidget *owner = nullptr);
};

class TfrmProcContaCred : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcContaCred(QWidget *owner = nullptr);
};

class TfrmProcFuncCred : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFuncCred(QWidget *owner = nullptr);
};
