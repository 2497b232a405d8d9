#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// What the Save of a sales order writes to the stock movement log, so that
// every quantity on the order is lowered from the stock exactly once, however
// often the order is saved again.
namespace orderstock {

struct Line
{
    qint64 codprod = 0;
    double qt = 0;
};

struct Move
{
    qint64 codprod = 0;
    double qt = 0; // lowered from the stock; negative gives it back
    QString tipo;  // "PN" or "EN"
    friend bool operator==(const Move &, const Move &) = default;
};

// `lines` are the order's lines in their order; `recorded` holds, for each
// product the order has movement rows of, the sum of their quantities. A
// product with no rows yet gets one "PN" row per line (the first Save); one
// whose rows already cover its lines gets nothing; one whose quantity changed
// gets the difference ("PN" when more is taken, "EN" with the negative
// quantity when less), a product no longer on the order included.
QList<Move> movesToRecord(const QList<Line> &lines, const QHash<qint64, double> &recorded);

// The stock step of an order's Save: the moves above, each lowering the
// physical stock of a resale product and written to the movement log with the
// order's customer. Run it in the Save's transaction.
void lowerForOrder(qint64 numped, const QVariant &codcli);

} // namespace orderstock
