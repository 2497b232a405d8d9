#pragma once

#include "app/searchdialog.h"

// Account holders by the beginning of the name; a double click gives the
// holder to the cheque data dialog.
class TfrmPesqCorrentista : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqCorrentista(QWidget *owner = nullptr);
};
