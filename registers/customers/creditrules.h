#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>

// The balance of the credit limit shown beside the analysis: the limit less the
// open total when a limit is set, else nothing.
platform::Money creditBalance(platform::Money limit, platform::Money openTotal);

// The next visit of a customer: today plus the interval, a Saturday or a
// Sunday moved on to the Monday.
QDate nextVisit(const QDate &today, int intervalDays);
