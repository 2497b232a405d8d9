#pragma once

#include "finance/cheques/chequebatchwindow.h"

// Custody batches: pre-dated cheques handed to a bank that keeps them and
// credits them on their due dates.
class TfrmCustodia : public ChequeBatchWindow
{
    Q_OBJECT

public:
    explicit TfrmCustodia(QWidget *owner = nullptr);
    platform::DateEdit *edtDtCustodia = nullptr;
};
