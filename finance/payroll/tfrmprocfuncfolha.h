#pragma once

#include "app/searchdialog.h"

// Employees by name, with their nicknames; the pick goes into the payslip being edited.
class TfrmProcFuncFolha : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFuncFolha(QWidget *owner = nullptr);
};
