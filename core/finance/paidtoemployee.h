#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Money handed to an employee is booked alike by whichever window hands it
// out (a voucher, an expense, a delivery trip's costs): one payable, paid in
// full on the day it falls due, by the logged-in user.
namespace finance {

struct PaidToEmployee
{
    QVariant codfunc;
    platform::Money valor;
    QVariant moeda;
    QString historico;
    QVariant codconta;
    QVariant codbanco;
    // Due and paid on this day, the one typed on a trip's windows; the
    // server's day when none is given. A day given that is no date (a trip's
    // date left empty) books nothing.
    std::optional<QDate> date{};
    // The delivery load whose trip it paid for; null for none.
    QVariant codlote{};
};

// Writes the payable; inside the caller's transaction when there is one.
// Throws platform::ConversionError, writing nothing, for a day given that is no
// date.
void bookPaidToEmployee(const PaidToEmployee &payment);

} // namespace finance
