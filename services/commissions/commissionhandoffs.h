#pragma once

#include <QString>
#include <QtGlobal>

// The order of the maintenance's current row, whose lines the detail dialog
// shows (TfrmDetalhesComissao).
struct CommissionOrder
{
    qint64 numped = 0;
    QString cliente;
    double vlliquido = 0;
};

// The payable form's period as typed and its highlighted salesperson, for the
// conference of that salesperson's open lines (TfrmRelConfComissao).
struct CommissionConference
{
    QString d1;
    QString d2;
    qint64 codfunc = 0;
    QString nome;
};
