#pragma once

#include "core/finance/paidtoemployee.h"

#include <QString>
#include <QVariant>

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// What the voucher and expense windows share: money handed to an employee,
// booked as a payable paid on the day (core/finance/paidtoemployee.h), and
// their lists of what falls due.
namespace finance {

// "LANÇAMENTO REF. VALE DO FUNCIONARIO " and the employee's name.
QString voucherHistory(const QString &employee);

// A column of the parameters row as it is now (null without a row).
QVariant parameterNow(platform::Query &parameters, const char *column);

// Whether the vouchers' management account of the parameters row
// (`contavale`) is one the accounts register has: the cash book reads the
// money a voucher moves through it, so on none it would show nowhere.
bool voucherAccountRegistered(platform::Query &parameters);

// What the voucher windows tell when it is not.
QString voucherAccountMissing();

// Rows due before the server's day are drawn in red: the list marks them in
// its column `atrasado` (its due date < current_date).
void paintPastDue(platform::DBGrid *grid);

} // namespace finance
