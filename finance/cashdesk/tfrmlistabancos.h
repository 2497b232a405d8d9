#pragma once

#include "app/searchdialog.h"

// The banks by the beginning of their name; the pick is the bank number of
// the cheque part being typed, whose check runs again.
class TfrmListaBancos : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmListaBancos(QWidget *owner = nullptr);
};
