#pragma once

#include "app/searchdialog.h"

class QCheckBox;

// The product search of the product sales form by internal code: the
// products whose description begins with the typed text, finished products
// only, in stock only and without the deleted ones as the boxes say; the
// pick is the product's code.
class TfrmProcProdInterno : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdInterno(QWidget *owner = nullptr);

    QCheckBox *chkProdutoFinal = nullptr; // "Somente Produto Final"
    QCheckBox *chkEstoque = nullptr;      // "Somente c/ Estoque"
    QCheckBox *chkExcluidos = nullptr;    // "Não Mostrar Excluídos"

    void search() override;
};
