#pragma once

#include "services/quotes/quotesearch.h"

class QLabel;

// The product search of the quote screen, opened when a typed reference has
// no product: at most 100 products not deleted whose description or
// reference holds the typed text, coloured by class, with the photo of the
// highlighted one. The pick goes into the screen's reference, which looks the
// product up and prices it; a product out of line is refused.
class TfrmPesquisaProdutoOrcamentoNQ : public ProductSearch
{
    Q_OBJECT

public:
    explicit TfrmPesquisaProdutoOrcamentoNQ(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    platform::Query *qryParametros = nullptr;


private:
    void showPhoto();
};
