#pragma once

#include "app/searchdialog.h"

// The attendant search of the counter sale: the employees who earn a
// commission, by name; the pick names the line's attendant.
class TfrmPesquisaAtendente : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaAtendente(QWidget *owner = nullptr);
};
