#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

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
    // Due and paid on this day; today when not given.
    QDate date{};
    // The delivery load whose trip it paid for; null for none.
    QVariant codlote{};
};

// Writes the payable; inside the caller's transaction when there is one.
void bookPaidToEmployee(const PaidToEmployee &payment);

} // namespace finance
