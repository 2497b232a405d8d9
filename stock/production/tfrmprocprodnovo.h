#pragma once

#include "app/searchdialog.h"

// The finished products a production sheet may take, by the start of their
// description; the pick goes into the sheet's product code.
class TfrmProcProdNovo : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdNovo(QWidget *owner = nullptr);
};
