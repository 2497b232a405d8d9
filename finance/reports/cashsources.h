#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The cash book and the cash report read money in and out of several tables
// at once. Each table is a source: how its rows read as list rows, its date
// and its amounts in and out. From one description come the statement that
// lists a period and the one that sums the balance before it and the period's
// totals, so the list and the figures can never count different rows.
namespace cashsources {

struct Source
{
    // The list row: "lanc, data, codigo, origem_destino, historico, entrada,
    // saida" and whatever further columns every source of a report gives.
    QString columns;
    QString from;      // the table with its joins
    QString where;     // the rows it takes, besides the date
    QString date;      // the column of the movement's date
    QString in;        // amount in of one joined row
    QString out;       // amount out of one joined row
    QString groupBy{}; // one list row per group (a deposit of several cheques)
    // The same rows as the sums take them: the table with only the joins
    // that bring amounts, and the conditions on the other tables written as
    // "key in (select key from register)". Over a company's whole history a
    // lookup per title costs far more than one look at each small register.
    QString sumFrom{};
    QString sumWhere{};
};

// The rows of the period :d1..:d2, ordered by date and then by source and key.
QString listSql(const QList<Source> &sources);
// One row: "anterior" (in minus out before :d1), "entradas" and "saidas" of
// :d1..:d2, and "ultima", the last date with a movement before :d1 (null when
// none). Each is 0 when there is nothing to sum.
QString sumsSql(const QList<Source> &sources);

// The figures of sumsSql over the sources and the values bound (:d1, :d2 and
// whatever their conditions name).
struct Sums
{
    platform::Money anterior;
    platform::Money entradas;
    platform::Money saidas;
    QDate ultima; // null when nothing moved before :d1
};
// Sums each source on a connection of its own, all at once, while `meanwhile`
// (the list of the period) runs on the program's connection: the balance
// before a period reads a company's whole history, and one source after the
// other, after the list, it would keep the window waiting for their sum. A
// source whose connection cannot be had, and every source while the
// program's connection is inside a transaction (whose changes only it sees),
// is summed on the program's connection after `meanwhile`.
Sums sumAlongside(const QList<Source> &sources, const QVariantMap &values,
                  const std::function<void()> &meanwhile);

} // namespace cashsources
