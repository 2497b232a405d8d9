#pragma once

#include <QString>

// What the cheque control hands to its detail dialog (platform::OpenWindowWith).
struct ChequeDetails
{
    qint64 codrec = 0;
    QString cliente;
    QString correntista;
};
