#pragma once

#include "app/searchdialog.h"

// The section search of the product screens (a section search despite its
// name): any part of the section's name finds it; the pick goes into the
// opener's section field and product row.
class TfrmPesquisaDepartamento : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaDepartamento(QWidget *owner = nullptr);
};
