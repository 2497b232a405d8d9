#pragma once

#include "services/quotes/quotesearch.h"

// The customer search of the quote screen, opened when a typed customer code
// is not found: at most 100 customers whose name or trade name holds the
// typed text; the pick goes into the screen's "CÓD.CLIENTE" and runs its
// customer look-up.
class TfrmProcClienteOrcamento : public QuoteSearch
{
    Q_OBJECT

public:
    explicit TfrmProcClienteOrcamento(QWidget *owner = nullptr);
};
