#include "sales/orderstock.h"

#include "app/stockmovements.h"
#include "platform/numbers/format.h"

#include <algorithm>

namespace orderstock {

QList<Move> movesToRecord(const QList<Line> &lines, const QHash<qint64, double> &recorded)
{
    QList<qint64> products;
    QHash<qint64, double> onOrder;
    for (const Line &line : lines) {
        if (!onOrder.contains(line.codprod))
            products.append(line.codprod);
        onOrder[line.codprod] += line.qt;
    }
    QList<qint64> takenOff;
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
        if (!onOrder.contains(it.key()))
            takenOff.append(it.key());
    }
    std::sort(takenOff.begin(), takenOff.end());
    products += takenOff;

    QList<Move> moves;
    for (const qint64 product : std::as_const(products)) {
        if (!recorded.contains(product)) {
            for (const Line &line : lines) {
                if (line.codprod == product)
                    moves.append({product, line.qt, stockmovements::PutOnOrder});
            }
            continue;
        }
        // Quantities carry three decimals; the sums of doubles only approach them.
        const double difference =
            platform::RoundDecimal(onOrder.value(product) - recorded.value(product), 4);
        if (difference > 0)
            moves.append({product, difference, stockmovements::PutOnOrder});
        else if (difference < 0)
            moves.append({product, difference, stockmovements::TakenOffOrder});
    }
    return moves;
}

} // namespace orderstock
