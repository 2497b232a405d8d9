#pragma once

#include "services/quotes/quotesearch.h"

class QComboBox;

// The customer search of the service order screen: the first 100 customers
// whose name, trade name, CPF or CNPJ (the filter chosen) holds the text.
class TfrmProcClienteServico : public QuoteSearch
{
    Q_OBJECT

public:
    explicit TfrmProcClienteServico(QWidget *owner = nullptr);

    QComboBox *cbxFiltro = nullptr; // "FILTRO": CLIENTE, FANTASIA, CPF, CNPJ

    void search() override;
};
