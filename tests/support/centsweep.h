#pragma once

// Every money figure a document keeps for the cash desk (a line's total, an
// order's totals, a title's or a part's value, a credit) stops at the cent:
// the cashier types parts in cents, and a figure finer than that leaves a
// balance no part can close. The columns are found in the schema, every
// floating column whose name says money (vl..., valor...) of the tables the
// cash desk reads its documents from, so a column added later is swept too;
// the few that keep more decimals on purpose are named below with why.

#include "tests/support/testsupport.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace tests {

// The tables whose money the cash desk collects, splits or books.
inline const QStringList &cashDeskDocumentTables()
{
    static const QStringList tables{QStringLiteral("pedido"),      QStringLiteral("pedidoitens"),
                                    QStringLiteral("contasreceber"), QStringLiteral("cadformapag"),
                                    QStringLiteral("credcli"),     QStringLiteral("pedidoaux"),
                                    QStringLiteral("contaspagar")};
    return tables;
}

// Money columns of those tables that are not amounts collected, each with why.
inline const QHash<QString, QString> &notCollected()
{
    static const QHash<QString, QString> columns{
        {QStringLiteral("pedidoitens.vldesc"), QStringLiteral("a percentage of discount")},
        {QStringLiteral("pedidoitens.vllucro"), QStringLiteral("profit, cut to three decimals")},
        {QStringLiteral("pedidoitens.vllucroreal"), QStringLiteral("profit, cut to three decimals")},
        {QStringLiteral("pedidoitens.vlcomissao"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("pedido.vlcomissao"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("pedido.vlcomissfrete"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("contasreceber.vlcomissao"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("pedido.vlcusto"), QStringLiteral("cost, not collected")},
        {QStringLiteral("pedido.vlpcustovenda"), QStringLiteral("cost, not collected")},
        {QStringLiteral("pedido.vlpcustovendareal"), QStringLiteral("cost, not collected")},
    };
    return columns;
}

// The money columns swept, as "table.column" in lower case.
inline QStringList cashDeskMoneyColumns()
{
    QStringList found;
    QSqlQuery q(TestDatabase::connection().database_());
    q.exec(QStringLiteral("select lower(table_name), lower(column_name) from information_schema.columns "
                          "where table_schema = database() and data_type in ('double', 'float', 'decimal') "
                          "and (column_name like 'vl%' or column_name like 'valor%') "
                          "order by 1, 2"));
    while (q.next()) {
        const QString column = q.value(0).toString() + u'.' + q.value(1).toString();
        if (cashDeskDocumentTables().contains(q.value(0).toString()) && !notCollected().contains(column))
            found << column;
    }
    return found;
}

// Each swept column holding a figure finer than a cent, with the figure.
inline QStringList fractionsOfCent()
{
    QStringList faults;
    for (const QString &column : cashDeskMoneyColumns()) {
        const QString table = column.section(u'.', 0, 0);
        const QString name = column.section(u'.', 1);
        // The stored double read as its decimal figure (a double holding
        // 92,81 reads 92.810000), so only a real fraction of a cent counts.
        const QString sql = QStringLiteral("select group_concat(%2) from %1 where cast(%2 as decimal(30, 6)) "
                                           "<> round(cast(%2 as decimal(30, 6)), 2)")
                                .arg(table, name);
        const QString values = scalar(sql).toString();
        if (!values.isEmpty())
            faults << column + QStringLiteral(" = ") + values;
    }
    return faults;
}

} // namespace tests
