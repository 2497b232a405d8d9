#pragma once

#include "sales/salessearch.h"

class QLabel;

namespace platform {
class Query;
}

// The product search of the sales order screen: at most 100 usable products
// whose description or reference holds the typed text, with the highlighted
// product's photo; the pick puts its reference into the screen's
// "REFERENCIA". An out-of-line product is refused and the search stays open.
class TfrmPesquisaProdutoNQ : public SalesSearch
{
    Q_OBJECT

public:
    explicit TfrmPesquisaProdutoNQ(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    platform::Query *qryParametros = nullptr;

    void pick() override;

private:
    void showPhoto();
};
