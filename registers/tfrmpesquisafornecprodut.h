#pragma once

#include "app/searchdialog.h"

// The supplier search of the product screens: empty until the first key; the
// pick goes into the opener's supplier field and product row.
class TfrmPesquisaFornecProdut : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaFornecProdut(QWidget *owner = nullptr);
};
