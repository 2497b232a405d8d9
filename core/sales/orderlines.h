#pragma once

#include <QList>
#include <QString>

namespace platform {
class Connection;
}

// An order's lines as a set, as they were read at one moment: what a step
// processed for the order (a quote's pending title and its split) was
// processed for. Another workstation's line added, removed or changed since
// makes the set differ, whatever the order's total says.
namespace orderlineset {

struct OrderLine
{
    qint64 coditem = 0;
    qint64 codprod = 0;
    double qt = 0;
    double vlliq = 0;

    bool operator==(const OrderLine &) const = default;
};

using OrderLines = QList<OrderLine>;

// The order's lines by key, read now (in the caller's transaction, under the
// order's lock where the caller holds it).
OrderLines orderLines(qint64 numped, platform::Connection *connection = nullptr);

// What differs between the lines as read and as they are now, in the clerk's
// words: empty when they are the same set.
QString linesChanged(const OrderLines &asRead, const OrderLines &now);

} // namespace orderlineset
