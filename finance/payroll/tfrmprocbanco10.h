#pragma once

#include "app/searchdialog.h"

// Own cash boxes and bank accounts by name; the pick goes into the employee expense being entered, as the place the money left.
class TfrmProcBanco10 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco10(QWidget *owner = nullptr);
};
