#pragma once

#include "app/searchdialog.h"

// The bank search of the species register: the pick goes into the species'
// bank or cash box of settlement.
class TfrmProcBanco4 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco4(QWidget *owner = nullptr);
};
