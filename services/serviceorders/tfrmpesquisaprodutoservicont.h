#pragma once

#include "services/quotes/quotesearch.h"

class QCheckBox;

// The product search of the service order screen: the first 100 products not
// excluded whose description holds the text, final products only or those
// with stock only when asked. A product out of line is listed but not picked.
class TfrmPesquisaProdutoServicoNQ : public ProductSearch
{
    Q_OBJECT

public:
    explicit TfrmPesquisaProdutoServicoNQ(QWidget *owner = nullptr);

    QCheckBox *cbFinal = nullptr;   // "SOMENTE PRODUTO FINAL"
    QCheckBox *cbEstoque = nullptr; // "SOMENTE C/ ESTOQUE"

    void search() override;
};
