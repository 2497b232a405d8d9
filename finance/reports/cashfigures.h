#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"

#include <QList>
#include <QString>
#include <QStringList>

// The figures the cash reports share: balances with their side and the
// running balance of a printed statement.
namespace cashfigures {

// A balance as the screens show it: its absolute value "##,##0.00" and " C"
// when it is above zero, " D" otherwise (zero reads "0,00 D").
QString balanceOnScreen(platform::Money balance);
// A balance as the printouts show it: " C" above zero; otherwise the minus
// sign is kept and " D" follows ("-30,00 D", "0,00 D").
QString balanceOnPaper(platform::Money balance);

// The balance after each line: `before` plus the amounts in so far minus the
// amounts out so far.
struct Movement
{
    platform::Money in;
    platform::Money out;
};
QList<platform::Money> runningBalances(platform::Money before, const QList<Movement> &lines);

// The rows of a list in its order, with each row's running balance as the
// field "saldo" (a Money): the rows a printed statement goes through. The
// amounts in and out are read from the fields named.
platform::TableRows withRunningBalance(const platform::ReportRows &rows, const QStringList &fields,
                                       const QString &inField, const QString &outField,
                                       platform::Money before);

} // namespace cashfigures
