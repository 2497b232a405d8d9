#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Every payment of commission to a salesperson is booked alike, whichever
// window paid it: one payable, already paid on the day it is booked, on the
// company's commission account, with the user who paid it.
namespace finance {

// The commission account of the parameters row (`contacomissao`, as read
// there), which every payment of commission is booked on. Throws
// finance::PlaceRefused when it is empty, 0 or names no account: a
// commission on no account is a payment no report shows.
qint64 commissionAccount(const QVariant &contacomissao);

// "Lançamento ref. comissão de " and the salesperson's name.
QString commissionHistory(const QString &nome);

// Writes the paid payable. Runs inside the caller's transaction, which also
// marks what was paid.
void bookCommissionPayable(qint64 codfunc, platform::Money amount, const QString &historico,
                           const QVariant &codconta, const QDate &today);

} // namespace finance
