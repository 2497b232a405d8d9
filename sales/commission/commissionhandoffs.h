#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// The payout window's highlighted salesperson and period, for the detail of
// the titles behind that line (TfrmDetalhamentoComissao).
struct CommissionDetail
{
    qint64 codfunc = 0;
    QString nome;
    QString d1; // the period's fields as typed
    QString d2;
    QDate first; // the period's dates
    QDate last;
};
