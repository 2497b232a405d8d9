#pragma once

#include "reports/receivables/chequebatchreport.h"

// The received cheques now deposited, by deposit batch.
class TfrmRelDepositoCH : public ChequeBatchReport
{
    Q_OBJECT

public:
    explicit TfrmRelDepositoCH(QWidget *owner = nullptr);
};
