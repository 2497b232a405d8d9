#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace platform {
class Connection;
class Query;
} // namespace platform

namespace finance {
class HolderLog;
}

// Receiving open titles at the cash desk.
namespace finance::cashdesk {

// The order numbers typed as "120, 121,122": each one a number; nullopt when
// any piece is not a whole number (an empty text gives no numbers).
std::optional<QList<qint64>> orderNumbers(const QString &typed);

// The numbers whose decimal form starts with `typed`, as the closed ranges an
// index on the number can find: "12" gives 12, 120 to 129, 1200 to 1299 and
// so on up to the largest bigint; "-12" the negative ones alike; an empty
// text every number. None when no number is written so (a leading zero, a
// space, anything but digits after an optional minus).
struct NumberRange
{
    qint64 low;
    qint64 high;
    bool operator==(const NumberRange &) const = default;
};
QList<NumberRange> numbersStartingWith(const QString &typed);

// Told when another cash desk settled the title first.
extern const QString kSettledElsewhere;

// Settles the title in full at its value, as cash, into `bank` (the
// duplicata bank for a bank duplicata, else the user's cash account), and
// logs it; one transaction. It is written only over the title as the list
// showed it (`title`, platform::sql::runOverRowAsRead), still open: a title
// settled, changed or deleted at another desk meanwhile writes nothing and
// throws platform::sql::RowChanged saying why (kSettledElsewhere, the value
// shown and the value now, or that the row changed).
void receiveInFull(const HolderLog &log, platform::sql::RowAsRead title, const QString &bank,
                   platform::Connection *connection = nullptr);

// The received value of a partial receipt: above zero and below the title's
// value, so that both the received title and the balance are real amounts.
bool partialValueAccepted(platform::Money received, platform::Money value);

// Settles `received` of the title and writes the balance as a new open title
// of the same order, customer, species and due date pointing back to it
// (CodRecOrig); the commission follows the title's percentage on both. A
// balance title takes the received title's cash closing, none when it has
// none. One transaction with the two holder-log rows; gives the new title's
// key. Written only over the title as the list showed it, still open, and
// only when the balance the clerk confirmed (its value as read less what is
// received) is still the balance; else nothing is written and
// platform::sql::RowChanged says why.
qint64 receivePartially(const HolderLog &log, platform::sql::RowAsRead title, platform::Money received,
                        platform::Connection *connection = nullptr);

// The list of open titles as the receipts window shows it, on the dot-matrix
// printer with its preview, with the sum of the values at the end.
void printOpenTitles(QWidget *owner, const platform::Query &titles);

} // namespace finance::cashdesk
