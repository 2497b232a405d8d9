#pragma once

#include "app/searchdialog.h"

// The bank searches of the cash deposit and of the transfer: own cash boxes
// and accounts (cadbanco), or the bank list (bancos); the pick goes into the
// field that opened them.

class TfrmProcBanco8 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco8(QWidget *owner = nullptr);
};

class TfrmProcBanco9 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco9(QWidget *owner = nullptr);
};

class TfrmProcBanco3 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco3(QWidget *owner = nullptr);
};

class TfrmProcBanco6 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco6(QWidget *owner = nullptr);
};

class TfrmProcBanco7 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco7(QWidget *owner = nullptr);
};
