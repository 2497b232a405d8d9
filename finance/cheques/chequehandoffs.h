#pragma once

#include <QtGlobal>

// The cheque chosen in the cheque maintenance, whose data the cheque data
// dialog edits (TfrmDadosCheque).
struct ChequeOfMaintenance
{
    qint64 codrec = 0;
};
