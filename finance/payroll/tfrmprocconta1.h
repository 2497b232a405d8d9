#pragma once

#include "app/searchdialog.h"

// Management accounts by description; the pick goes into the employee expense being entered.
class TfrmProcConta1 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcConta1(QWidget *owner = nullptr);
};
