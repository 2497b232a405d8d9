#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A purchase by an employee of the shop: an order debited to the employee,
// closed into a voucher due on the 5th of the next month and a paid payable
// of the voucher account, its resale goods out of the stock, and billed on
// the day of that closing (its billing date is the closing's mark). Every
// write that spans several statements is one transaction.
namespace employeesale {

using platform::Money;

// The 5th of the month after `today`.
QDate voucherDueDate(const QDate &today);

// Stores a new order header and gives its number.
qint64 openOrder();

struct Line
{
    qint64 numped = 0;
    QVariant codfunc;
    QVariant codprod;
    Money price;     // negotiated unit price
    Money quantity;
    Money discount;  // percent
    // The product as the window showed it: the line takes its list price.
    QList<platform::sql::RowAsRead> shown = {};
};

// Stamps the product's last sale, writes the line, works out the money
// columns of the order's lines of that product and the header's totals.
// The product changed elsewhere since it was shown writes nothing:
// platform::sql::RowChanged tells what changed.
void insertLine(const Line &line);

struct Totals
{
    Money gross;
    Money net;
    Money commission;
    Money cost;
    Money discount() const { return gross - net; }
};
Totals totalsOf(qint64 numped);

enum class Outcome {
    Done,
    Empty, // closed with no line: nothing to charge, the empty header goes
    Gone,  // closed or cancelled meanwhile: nothing written
    NoVoucherAccount, // the parameters' voucher account names no account: nothing written
};

// The voucher, the paid payable, the stock of the order's resale goods and
// the billing date. A cash species the parameters do not name, or name
// nothing by, throws finance::PlaceRefused, nothing written.
Outcome closeOrder(qint64 numped, const QVariant &codfunc, const QString &employeeName);

// The order's lines and header, while it is not closed.
Outcome discardOrder(qint64 numped);

} // namespace employeesale
