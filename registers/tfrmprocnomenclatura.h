#pragma once

#include "app/searchdialog.h"

// The NCM search of the product register: the pick goes into the opener's
// NCM field.
class TfrmProcNomenclatura : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcNomenclatura(QWidget *owner = nullptr);
};
