#pragma once

// A plain statement tried against the schema's guards, as another program or
// a clerk at the SQL console would send it: what the server answered.

#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace guardwrites {

struct Outcome
{
    bool written = false;
    QString code;
    QString text;
};

inline Outcome exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return {true, {}, {}};
    return {false, q.lastError().nativeErrorCode(), q.lastError().databaseText()};
}

// Whether the column holds text (a code kept as text reads "0" as none).
inline bool textColumn(const QString &table, const QString &column)
{
    return tests::scalar(QStringLiteral("select data_type in ('char', 'varchar') from information_schema.columns "
                                        "where table_schema = database() and table_name = ? and column_name = ?"),
                         {table, column})
               .toInt() == 1;
}

} // namespace guardwrites
