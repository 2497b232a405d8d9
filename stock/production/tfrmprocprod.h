#pragma once

#include "app/searchdialog.h"

// The finished products a production sheet may take, by the start of their
// description; the pick goes into the sheet's product code.
class TfrmProcProd : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProd(QWidget *owner = nullptr);
};
