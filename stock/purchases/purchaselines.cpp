#include "stock/purchases/purchaselines.h"

#include "platform/numbers/format.h"

#include <cmath>

namespace purchases {

namespace {

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps 2.675 (held as 2.67499...) from falling a unit short.
    return std::round(value * scale + (value >= 0 ? 1e-7 : -1e-7)) / scale;
}

} // namespace

double netUnitPrice(double unitPrice, double discountPercent)
{
    return roundTo(unitPrice - unitPrice * discountPercent / 100, 3);
}

double lineTotal(double netUnitPrice, double quantity)
{
    return roundTo(netUnitPrice * quantity, 2);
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
        t.discount += (l.vlunit - l.vlliq) * l.qtde;
        t.net += l.vlliq * l.qtde;
    }
    return t;
}

} // namespace purchases
