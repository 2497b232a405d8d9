#pragma once

// A list shows a document's customer, supplier or salesperson through a
// join to the register (`join cadcliente on cadcliente.codcli =
// pedido.codcli`); the comparison of the row as the list read it with the
// row under an action's lock takes the document's own columns. Read as the
// register's key (`cadcliente.codcli`), the code the clerk saw is no column
// of the document's row, and a document given to another customer since
// would be booked under the one listed: the row's own column must be read.
// The registers are the people a document names: its customer, supplier or
// salesperson.

#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/lockingreads.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace tests {

// What is wrong with one statement showing `table`'s rows (by `alias`, when
// the statement names it so): each join to a person's register that is read
// without the row's own column. `joins` counts the joins looked at.
inline QStringList registerBesideFaults(const QString &where, const QString &sql, const QString &table,
                                        const QString &alias, int *joins = nullptr)
{
    using namespace Qt::StringLiterals;
    platform::Connection &c = tests::TestDatabase::connection();
    static const QRegularExpression joined(
        u"([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)"_s);
    static const QStringList people{u"cadcliente"_s, u"cadfornec"_s, u"cadfunc"_s};
    QStringList faults;
    const QString row = (alias.isEmpty() ? table : alias).toLower();
    QHash<QString, QString> tableOf; // alias -> table, of the columns read straight
    QSet<QString> readOfRow;
    QHash<QString, QStringList> readOf; // alias -> columns read
    for (const platform::ColumnOrigin &origin : platform::columnOrigins(c, sql)) {
        if (origin.table.isEmpty() || origin.column.isEmpty())
            continue;
        const QString a = origin.alias.toLower();
        tableOf.insert(a, origin.table.toLower());
        readOf[a] << origin.column.toLower();
        if (a == row && origin.name.compare(origin.column, Qt::CaseInsensitive) == 0)
            readOfRow << origin.column.toLower();
    }
    const QString text = QString(sql).remove(u'`');
    for (const QRegularExpressionMatch &m : joined.globalMatch(text)) {
        for (const bool rowFirst : {true, false}) {
            const QString rowAlias = m.captured(rowFirst ? 1 : 3).toLower();
            const QString column = m.captured(rowFirst ? 2 : 4).toLower();
            const QString other = m.captured(rowFirst ? 3 : 1).toLower();
            const QString key = m.captured(rowFirst ? 4 : 2).toLower();
            if (rowAlias != row || other == row || !tableOf.contains(other))
                continue;
            const QString registerTable = tableOf.value(other);
            if (!people.contains(registerTable))
                continue;
            QStringList keys;
            for (const platform::ColumnInfo &ci : c.columns(registerTable)) {
                if (ci.primaryKey)
                    keys << ci.name.toLower();
            }
            if (keys != QStringList{key})
                continue;
            if (joins)
                ++*joins;
            if (!readOfRow.contains(column))
                faults << u"%1: mostra %2 (%3) pela junção %4.%5 = %6.%7 sem ler %6.%7, que a comparação toma"_s.arg(
                    where, registerTable, readOf.value(other).join(u", "_s), other, key, row, column);
        }
    }
    return faults;
}

// The same, for a dataset as it stands: the statement it last sent.
inline QStringList registerBesideFaults(const QString &where, const platform::Query *q, int *joins = nullptr)
{
    if (q->shownTable().isEmpty() || q->sentSql().trimmed().isEmpty())
        return {};
    return registerBesideFaults(where, q->sentSql(), q->shownTable(), q->shownAlias(), joins);
}

} // namespace tests
