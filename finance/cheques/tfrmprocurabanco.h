#pragma once

#include "app/searchdialog.h"

// The reference list of banks by the beginning of the name; the pick is the
// bank number of the cheque in the cheque data dialog.
class TfrmProcuraBanco : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraBanco(QWidget *owner = nullptr);
};
