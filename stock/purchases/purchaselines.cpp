/*
 * Works out the amounts of purchase lines: the net unit price and line total in decimals, rounded
 * once at the end, and the printed order's totals in plain doubles, left unrounded.
 */
#include "stock/purchases/purchaselines.h"

#include "platform/numbers/decimal.h"

namespace purchases {

using platform::Decimal;
using platform::RoundingMode;

platform::Money netUnitPrice(double unitPrice, double discountPercent)
{
    // shifted(-2) turns the percentage into a fraction: 9.99 less 5 percent takes off 0.4995 and
    // leaves 9.4905, which rounds to 9.491.
    const Decimal unit = Decimal::fromDouble(unitPrice);
    return (unit - unit * Decimal::fromDouble(discountPercent).shifted(-2))
        .toMoney(3, RoundingMode::HalfAwayFromZero);
}

platform::Money lineTotal(double netUnitPrice, double quantity)
{
    return (Decimal::fromDouble(netUnitPrice) * Decimal::fromDouble(quantity))
        .toMoney(2, RoundingMode::HalfAwayFromZero);
}

PrintedTotals printedTotals(const QList<PrintedLine> &lines)
{
    PrintedTotals t;
    for (const PrintedLine &l : lines) {
        ++t.lines;
        const QString unit = l.und.trimmed().toUpper();
        if (unit == u"KG" || unit == u"G")
            t.kilograms += l.qtde;
        else if (unit == u"GR")
            t.grams += l.qtde;
        else
            t.pieces += l.qtde;
        // The discount comes from the two unit prices: 10 against 9 for 3 units adds 3 here and 27
        // to the net, so gross() gives 30.
        t.discount += (l.vlunit - l.vlliq) * l.qtde;
        t.net += l.vlliq * l.qtde;
    }
    return t;
}

} // namespace purchases
