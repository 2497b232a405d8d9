#pragma once

#include <QString>

// What the cheque control hands to its detail dialog (platform::OpenWindowWith).
struct ChequeDetails
{
    qint64 codrec = 0;
    QString cliente;
    QString correntista;
};

// The cheque chosen in the cheque maintenance, whose data the cheque data
// dialog edits (TfrmDadosCheque).
struct ChequeOfMaintenance
{
    qint64 codrec = 0;
};
