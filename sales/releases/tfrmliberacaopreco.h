#pragma once

#include "sales/releases/tfrmliberacaopreco2.h"

// A supervisor releases a sale line priced below its product's minimum
// price: the same login, log, line, totals and stock as the release of a
// price below the cost.
class TfrmLiberacaoPreco : public TfrmLiberacaoPreco2
{
    Q_OBJECT

public:
    explicit TfrmLiberacaoPreco(QWidget *owner = nullptr);
};
