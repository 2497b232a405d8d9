#pragma once

#include "finance/cheques/chequebatchwindow.h"

// Cheque deposits: cheques taken to a bank account in one numbered deposit.
class TfrmDepositoCheque : public ChequeBatchWindow
{
    Q_OBJECT

public:
    explicit TfrmDepositoCheque(QWidget *owner = nullptr);
    platform::DateEdit *edtDtDeposito = nullptr;
};
