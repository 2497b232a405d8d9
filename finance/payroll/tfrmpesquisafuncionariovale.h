#pragma once

#include "app/searchdialog.h"

// Employees by name; the pick goes into the voucher being entered.
class TfrmPesquisaFuncionarioVale : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaFuncionarioVale(QWidget *owner = nullptr);
};
