#pragma once

#include "platform/numbers/money.h"

#include <QStringList>

namespace platform {
class Connection;
}

// The pending title of a billed order (installment 0, no species yet, not
// settled) waits at the cash desk for the payment split. Billing opened it at
// the order's net less what it netted (a customer credit or an exchange,
// booked as a settled title of the order); a later change of the order moves
// it by the order's new net, and never undoes the netting.
namespace finance {

// What billing netted against the order: its settled titles besides
// installment 0, which exist only from billing until the split.
platform::Money nettedAtBilling(qint64 numped, platform::Connection *connection = nullptr);

// Sets the order's pending title to `net` less what billing netted. Gives the
// rows changed (0 when the order has no pending title: not billed, or split).
int followOrderNet(qint64 numped, platform::Money net, platform::Connection *connection = nullptr);

// What the billing writes into the order's own row (its billing date and the
// order its commission goes by). The order screens read the billing again
// under their own lock at every write, refuse a split order and follow a
// billed one's pending title: their header takes these columns as read
// (platform::Query::takeAsRead), wherever the billing wrote them meanwhile.
inline const QStringList &billingStamp()
{
    static const QStringList columns{QStringLiteral("dtfatura"), QStringLiteral("PedidoComiss")};
    return columns;
}

} // namespace finance
