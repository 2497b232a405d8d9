#pragma once

#include "app/searchdialog.h"

class QCheckBox;

// The product search of the product sales form by description: the products
// whose description begins with the typed text, finished products only and
// those in stock only when asked; the pick puts the product's reference into
// the form's product code and runs the form's look-up.
class TfrmProcProdRef : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdRef(QWidget *owner = nullptr);

    QCheckBox *chkProdutoFinal = nullptr; // "Somente Produto Final"
    QCheckBox *chkEstoque = nullptr;      // "Somente c/ Estoque"

    void search() override;
};
