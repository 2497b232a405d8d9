#pragma once

// Every money figure a document keeps for the cash desk (a line's total, an
// order's totals, a title's or a part's value, a receipt's, a payable's, a
// credit, a cash move) stops at the cent: the cashier types parts in cents,
// and a figure finer than that leaves a balance no part can close. The
// columns are found in the schema: every floating column of every table, but
// those whose name says they hold no amount (a rate, a quantity, a weight, an
// index, a unit price, a code) and the tables named below as no document of
// the cash desk, each with why; a table the money guards watch
// (finance::moneyColumns) is always swept. So a table or column added later is
// swept unless it is named here; the few money columns that keep more
// decimals on purpose are named below with why.

#include "core/finance/moneyplaces.h"
#include "tests/support/testsupport.h"

#include <QHash>

#include <algorithm>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace tests {

// Tables with floating columns that hold no document of the cash desk.
inline const QHash<QString, QString> &notCashDeskTables()
{
    static const QHash<QString, QString> tables{
        {QStringLiteral("cadcliente"), QStringLiteral("a register: credit limit, discounts, income")},
        {QStringLiteral("cadfunc"), QStringLiteral("a register: an employee's bonus and commission rate")},
        {QStringLiteral("cadmateriaprima"), QStringLiteral("a register: raw material's cost figures")},
        {QStringLiteral("cadmoeda"), QStringLiteral("a register: a species' kept balance")},
        {QStringLiteral("cadparametos"), QStringLiteral("the parameters: rates, markups and quotes")},
        {QStringLiteral("cadprod"), QStringLiteral("a register: prices and costs, unit figures")},
        {QStringLiteral("cadsecao"), QStringLiteral("a register: the section's plating layer")},
        {QStringLiteral("estoque"), QStringLiteral("stock: unit costs of the day's snapshot")},
        {QStringLiteral("inventarioitens"), QStringLiteral("stock: unit costs counted")},
        {QStringLiteral("loteitens"), QStringLiteral("stock: a lot's unit prices")},
        {QStringLiteral("etiquetas"), QStringLiteral("labels: unit prices printed")},
        {QStringLiteral("liberacaopreco"), QStringLiteral("price releases: unit prices")},
        {QStringLiteral("logprecos"), QStringLiteral("price history: unit prices")},
        {QStringLiteral("nfentradas"), QStringLiteral("fiscal: an incoming invoice's figures, as the supplier wrote them")},
        {QStringLiteral("nfentradasitens"), QStringLiteral("fiscal: an incoming invoice's lines, as the supplier wrote them")},
        {QStringLiteral("nfsaidas"), QStringLiteral("fiscal: an invoice's taxes, by the invoice's own rules")},
        {QStringLiteral("nfsaidasitens"), QStringLiteral("fiscal: an invoice line's taxes, by the invoice's own rules")},
        {QStringLiteral("pedidocompra"), QStringLiteral("a purchase order: the supplier's figures, booked when received")},
        {QStringLiteral("pedidocompraitens"), QStringLiteral("a purchase order's lines: unit prices with four decimals")},
        {QStringLiteral("resumotitulos"), QStringLiteral("a kept sum of the titles, swept where they are")},
        {QStringLiteral("resumovendas"), QStringLiteral("a kept sum of the orders, swept where they are")},
        {QStringLiteral("saldocontas"), QStringLiteral("a kept sum of the accounts' money, swept where it is")},
    };
    return tables;
}

// The start of a floating column's name that says it holds no amount.
inline const QStringList &notAmountPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("perc"), QStringLiteral("per"),     QStringLiteral("tx"),      QStringLiteral("aliq"),   // rates
        QStringLiteral("qt"),   QStringLiteral("kg"),      QStringLiteral("peso"),    QStringLiteral("pontos"), // quantities
        QStringLiteral("altura"), QStringLiteral("largura"), QStringLiteral("dimensao"),                       // sizes
        QStringLiteral("ind"),  // indices and the gold quote
        QStringLiteral("punit"), QStringLiteral("ptabela"), QStringLiteral("pcusto"), QStringLiteral("prvenda"),
        QStringLiteral("prunit"), // unit prices, which keep their decimals
        QStringLiteral("cod"),  QStringLiteral("mod"),     // codes kept as floating columns
    };
    return prefixes;
}

// Money columns of the swept tables that are not amounts collected, each with why.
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
        // A saved order is the order's header as it was saved: the same columns.
        {QStringLiteral("pedidosalvo.vlcomissao"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("pedidosalvo.vlcomissfrete"), QStringLiteral("commission, paid at the cent by its payout")},
        {QStringLiteral("pedidosalvo.vlcusto"), QStringLiteral("cost, not collected")},
        {QStringLiteral("pedidosalvo.vlpcustovenda"), QStringLiteral("cost, not collected")},
        {QStringLiteral("pedidosalvo.vlpcustovendareal"), QStringLiteral("cost, not collected")},
    };
    return columns;
}

// The money columns swept, as "table.column" in lower case.
inline QStringList cashDeskMoneyColumns()
{
    QSet<QString> guarded;
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        guarded.insert(QString::fromLatin1(c.table).toLower());
    QStringList found;
    QSqlQuery q(TestDatabase::connection().database_());
    q.exec(QStringLiteral("select lower(c.table_name), lower(c.column_name) from information_schema.columns c "
                          "join information_schema.tables t on t.table_schema = c.table_schema "
                          "and t.table_name = c.table_name and t.table_type = 'BASE TABLE' "
                          "where c.table_schema = database() and c.data_type in ('double', 'float', 'decimal') "
                          "order by 1, 2"));
    while (q.next()) {
        const QString table = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString column = table + u'.' + name;
        if (notCashDeskTables().contains(table) && !guarded.contains(table))
            continue;
        const bool notAmount = std::any_of(notAmountPrefixes().begin(), notAmountPrefixes().end(),
                                           [&](const QString &prefix) { return name.startsWith(prefix); });
        if (!notAmount && !notCollected().contains(column))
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
