/*
 * Reckons credit balances and visit days from the arguments alone; an overdrawn limit gives a
 * negative balance, 1000 less 1200 being -200.
 */
#include "registers/customers/creditrules.h"

platform::Money creditBalance(platform::Money limit, platform::Money openTotal)
{
    if (limit > platform::Money())
        return limit - openTotal;
    return platform::Money();
}

QDate nextVisit(const QDate &today, int intervalDays)
{
    const QDate date = today.addDays(intervalDays);
    switch (date.dayOfWeek()) {
    case Qt::Saturday: return date.addDays(2);
    case Qt::Sunday: return date.addDays(1);
    default: return date;
    }
}
