/*
 * Brings the stock in line with an order's item lines, moving only what its movement rows do not
 * yet account for. lowerForOrder reads the lines and the quantities already recorded, and
 * movesToRecord compares the two without touching the database. Each resulting move then changes
 * the product's stock and is recorded as a movement of the order.
 */
#include "sales/orderstock.h"

#include "app/stockmovements.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <algorithm>

namespace orderstock {

namespace {

constexpr auto kLines = R"(
select codprod, qt
from pedidoitens
where numped = :numped
order by coditem)";

// What the order's movement rows already took from the stock (the sale's own
// rows, and those of a billing made while the sale did not lower it).
constexpr auto kRecorded = R"(
select codprod, sum(qt) qt
from extratoitens
where numped = :numped
  and tipo in ('PN', 'EN', 'SP')
group by codprod)";

// A negative qt puts stock back. Products not marked for resale match no row here, but their
// movement is still recorded.
constexpr auto kLower = R"(
update cadprod
set qtestoque = qtestoque - :qt
where codprod = :codprod
  and revenda = 'S')";

} // namespace

// Lines A 2, A 3 and B 1 against recorded A 4 and C 2 give A +1, B +1 and C -2.
QList<Move> movesToRecord(const QList<Line> &lines, const QHash<qint64, double> &recorded)
{
    QList<qint64> products;
    QHash<qint64, double> onOrder;
    for (const Line &line : lines) {
        // Must be tested before the sum below, whose operator[] inserts the key. The list keeps
        // the order of the lines, which the hash would lose.
        if (!onOrder.contains(line.codprod))
            products.append(line.codprod);
        onOrder[line.codprod] += line.qt;
    }
    QList<qint64> takenOff;
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
        if (!onOrder.contains(it.key()))
            takenOff.append(it.key());
    }
    // Hash iteration has no fixed order; sorting makes the sequence of moves repeatable.
    std::sort(takenOff.begin(), takenOff.end());
    products += takenOff;

    QList<Move> moves;
    for (const qint64 product : std::as_const(products)) {
        // With nothing recorded, each line keeps its own move, so lines of 2 and 3 give two moves,
        // not one of 5. A recorded sum of zero still counts as recorded and takes the net path
        // below.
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

void lowerForOrder(qint64 numped, const QVariant &codcli)
{
    platform::Query lines(nullptr);
    lines.setSql(QString::fromLatin1(kLines));
    lines.bind(QStringLiteral("numped"), numped).Open();
    QList<Line> onOrder;
    for (lines.First(); !lines.Eof(); lines.Next())
        onOrder.append({lines.FieldByName(QStringLiteral("codprod")).AsInteger(),
                        lines.FieldByName(QStringLiteral("qt")).AsFloat()});
    platform::Query recorded(nullptr);
    recorded.setSql(QString::fromLatin1(kRecorded));
    recorded.bind(QStringLiteral("numped"), numped).Open();
    QHash<qint64, double> taken;
    for (recorded.First(); !recorded.Eof(); recorded.Next())
        taken.insert(recorded.FieldByName(QStringLiteral("codprod")).AsInteger(),
                     recorded.FieldByName(QStringLiteral("qt")).AsFloat());

    platform::Query lower(nullptr);
    lower.setSql(QString::fromLatin1(kLower));
    for (const Move &move : movesToRecord(onOrder, taken)) {
        // The same signed quantity goes to the stock and to the movement row, so both change by
        // the same amount.
        lower.bind(QStringLiteral("qt"), move.qt).bind(QStringLiteral("codprod"), move.codprod);
        lower.ExecSQL();
        stockmovements::record({.codprod = move.codprod,
                                .qt = move.qt,
                                .tipo = move.tipo,
                                .numped = numped,
                                .codcli = codcli});
    }
}

} // namespace orderstock
