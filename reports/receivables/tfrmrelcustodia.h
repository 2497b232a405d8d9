#pragma once

#include "reports/receivables/chequebatchreport.h"

// The received cheques now in custody, by custody batch.
class TfrmRelCustodia : public ChequeBatchReport
{
    Q_OBJECT

public:
    explicit TfrmRelCustodia(QWidget *owner = nullptr);
};
