#pragma once

#include "app/searchdialog.h"

// Employees by name, with their nicknames; the pick, on a double click only, goes into the employee expense being entered.
class TfrmProcFunc1 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFunc1(QWidget *owner = nullptr);
};
