#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QVariant>

// The receivable title chosen in the holder query, as its history and its
// transfer show it.
struct TitleOfHolderQuery
{
    qint64 codrec = 0;
    QVariant numped;
    QString cliente;
    QString cpf;
    QString cnpj;
    QString numcheque;
    platform::Money valor;
};
