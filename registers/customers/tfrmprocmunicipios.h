#pragma once

#include "app/searchdialog.h"

// The official municipalities by name; the pick (the municipality's code) goes
// to the customer row of the window that opened the search.
class TfrmProcMunicipios : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcMunicipios(QWidget *owner = nullptr);

    QLineEdit *MaskEdit2 = nullptr;
    QPushButton *btnSair = nullptr;
};
