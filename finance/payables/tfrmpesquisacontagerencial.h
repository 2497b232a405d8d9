#pragma once

#include "app/searchdialog.h"

// Management accounts by description as the user types; the pick goes to the
// account field of the payables register that opened the search.
class TfrmPesquisaContaGerencial : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaContaGerencial(QWidget *owner = nullptr);

    QLineEdit *edt = nullptr;
};
