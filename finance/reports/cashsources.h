#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform {
class Query;
}

// The cash book and the cash report read money in and out of several tables
// at once. Each table is a source: how its rows read as list rows, its date
// and its amounts in and out. From one description come the statement that
// lists a period and the one that sums the balance before it, so the list and
// the figures can never count different rows.
namespace cashsources {

struct Source
{
    // The list row: "lanc, data, codigo, origem_destino, historico, entrada,
    // saida" and whatever further columns every source of a report gives.
    // "entrada" and "saida" are `in` and `out` of the row (summed, when the
    // source lists groups).
    QString columns;
    QString from;      // the table with its joins
    QString where;     // the rows it takes, besides the date
    QString date;      // the column of the movement's date
    QString in;        // amount in of one joined row
    QString out;       // amount out of one joined row
    QString groupBy{}; // one list row per group (a deposit of several cheques)
    // The same rows as the balance takes them: the table with only the joins
    // that bring amounts, and the conditions on the other tables written as
    // "key in (select key from register)". Over a company's whole history a
    // lookup per title costs far more than one look at each small register.
    QString sumFrom{};
    QString sumWhere{};
    // When set, the balance sums the rows of each combination of these
    // columns first and checks each combination once against the registers
    // (`keyChecks`, naming the columns without their table) instead of every
    // row: a year of receipts has a few tens of thousands of customers and
    // accounts, but hundreds of thousands of rows. `sumWhere` then holds only
    // the conditions on the row itself. Where `sumFrom` reads an index led by
    // these columns the rows come grouped and no temporary table is needed.
    QString keys{};
    QString keyChecks{};
    // When set, the balance is this statement's one row ("anterior",
    // "ultima") rather than a sum of the source's rows: a company's whole
    // history of receipts read again at every search is millions of titles,
    // where the totals kept per day, kind and account (saldocontas) are a
    // few tens of thousands of rows. It must give what the sum of the rows
    // would, to the cent and to the day.
    QString balance{};
    // What a list read a page at a time needs (pagedListSql): the column of
    // the row's key, "lanc" of the list. `from` then reads the period through
    // an index in the order of the date and this key, so that a page reads
    // its own rows and not the whole period's.
    QString key{};
    // The period's sums (sumsSql) read a period of rows as the balance reads
    // the history before it: with `sumWhere`, `keys` and `keyChecks`, from
    // `periodFrom` (an index led by the date) or else from `sumFrom`. When
    // `period` is set, it is the statement whose one row gives "entradas" and
    // "saidas" of :d1..:d2 instead, to the cent what the sums of the rows
    // would be.
    QString periodFrom{};
    QString period{};
};

// The rows of the period :d1..:d2, ordered by date and then by source and key
// ("ordem", the source's place in the list).
QString listSql(const QList<Source> &sources);
// One row: "anterior" (in minus out before :d1, 0 when nothing moved) and
// "ultima", the last date with a movement before :d1 (null when none).
QString balanceSql(const QList<Source> &sources);
// The rows of the period in the order of listSql, a page at a time (see
// platform::Query::setPaging: the fields "data", "ordem" and "lanc" carry it
// on; every source needs its `key`).
QString pagedListSql(const QList<Source> &sources);
// One row of one source: "anterior" and "ultima" as balanceSql gives them,
// and "entradas" and "saidas", what its rows of :d1..:d2 bring in and take
// out (0 when none).
QString sumsSql(const Source &source);

// The figures of a period: the balance before it and what came in and went
// out in it.
struct Sums
{
    platform::Money anterior;
    platform::Money entradas;
    platform::Money saidas;
    QDate ultima; // null when nothing moved before :d1
};
// Opens `list` on the period's rows (listSql over the values bound: :d1, :d2
// and whatever the sources' conditions name) and, meanwhile, sums the balance
// before the period, each source on a connection of its own: it reads a
// company's whole history, and one source after the other, after the list,
// it would keep the window waiting. The period's own totals are the list's
// amounts, which it has read already. A source whose connection cannot be
// had, and every source while the program's connection is inside a
// transaction (whose changes only it sees), is summed on the program's
// connection after the list. The sums sent apart are told to the program's
// connection's statement hook too (Connection::onStatement), so that a
// benchmark sends the whole search again.
Sums searchAlongside(platform::Query &list, const QList<Source> &sources,
                     const QVariantMap &values);
// As searchAlongside, for a period too long to read whole: `list` (paged on
// "data", "ordem" and "lanc") is opened on its first page of pagedListSql,
// and the period's totals are summed on the server beside the balance
// (sumsSql), over the same rows, so neither the time nor the memory grows
// with the period.
Sums searchPaged(platform::Query &list, const QList<Source> &sources, const QVariantMap &values);

} // namespace cashsources
