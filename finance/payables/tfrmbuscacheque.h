#pragma once

#include "finance/cheques/chequesearches.h"

// The received cheques a supplier may still be paid with; the pick goes into
// the payment dialog's "Lançamento:" and runs its cheque lookup. The one-title
// and the several-titles payments each open their own.
class TfrmBuscaCheque : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque(QWidget *owner = nullptr);
};

class TfrmBuscaCheque2 : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque2(QWidget *owner = nullptr);
};
