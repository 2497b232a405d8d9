#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace platform {
class Connection;
}

// The fiscal inventory of the resale products: their fiscal stock and
// accounting cost as they stand now, or as the daily stock snapshot kept them
// on a day, which can be recalculated from the documents up to that day.
namespace inventorybook {

enum class Filter { Positive, Negative, Zero, All };

// The list: codinventario (the snapshot row's key; the product's code in the
// current view), codprod, descricao, estoque, custocont, valor. The dated
// view names :dia.
QString listSql(bool current, Filter filter);

// The snapshot's fiscal stock at `day` for every resale product: a row made
// from the product's costs where the day has none, then its fiscal stock set
// from the incoming documents of the types with 'A', less the outgoing goods
// invoices neither cancelled nor entries, plus what production made and less
// what it consumed, all up to and including the day. One transaction; gives
// the snapshot rows set.
int recalculate(const QDate &day, platform::Connection *connection = nullptr);

// The snapshot row as the panel showed it: its product's name and both
// figures, as the list of `day` read them.
struct Shown
{
    QString product;
    double custocont = 0;
    double quota = 0;
    QDate day;
};

// One snapshot row corrected by hand: the figures given (each left as it is
// when not given), the cost as typed and the fiscal stock to three places.
// Only the day's figures change: a row that also stood for other days
// (stock::snapshot) keeps theirs. Under the row's lock both figures must
// still be the ones shown (another
// workstation's correction or recalculation may have changed them since):
// else nothing is written and platform::sql::RowChanged names the figure, as
// shown and now, or says the row is gone.
void correct(qint64 codinventario, const Shown &shown, std::optional<double> custocont,
             std::optional<double> quota, platform::Connection *connection = nullptr);
// Deletes the snapshot row of the day (other days keep theirs) only as the
// panel showed it: a figure changed
// since refuses it as correct does; a row gone already is left so.
void remove(qint64 codinventario, const Shown &shown, platform::Connection *connection = nullptr);

} // namespace inventorybook
