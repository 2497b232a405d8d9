#pragma once

#include <QString>

// The cash statements of a period list a year of invoices and payments: a
// hundred thousand rows each. They read them a page at a time
// (platform::Query::setPaging) and sum them on the server, each list and its
// sum over the same rows. These are the conditions that carry a list on
// after the last row read.
namespace cashpages {

// Outgoing invoices `n`, in the order of the date, the number and the
// transaction (keys "dtemissao", "numnota", "numtranssaida"). An invoice
// without a number comes first in its day, as the order puts it.
QString invoicesAfter();

// Payments `p` in the order of the payment date, named `dateKey` in the
// list, and the payment (key "coddebito"). A list that joins a payment once
// under its supplier and once under its employee tells the two apart by a
// third key, "ramo": `half` is this select's (1 or 2), 0 where there is one.
QString paymentsAfter(const QString &dateKey, int half = 0);

} // namespace cashpages
