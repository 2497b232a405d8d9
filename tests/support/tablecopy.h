#pragma once

// The test database's tables copied once into a database of their own, and
// put back from it after a walk's press: each table the press wrote, and
// then the sums the triggers keep, which the putting back itself moved (a
// line deleted and inserted again runs its triggers). The walks of every
// registered window start each press from the same stored state so.

#include "tests/support/testsupport.h"

#include "platform/connection.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace tests {

class TableCopy
{
public:
    QStringList tables;                  // every base table but the commits' marker, lower case
    QMap<QString, QStringList> writable; // the columns that take a value (`quoted`), by table
    QSet<QString> counting;              // tables whose key counts up by itself
    QSet<QString> kept;                  // tables the triggers keep sums in
    QSet<QString> guarded;               // registers whose rows the schema keeps while named
    QMap<QString, QStringList> keys;     // the primary key's columns (`quoted`), by table

    // The copy's database, beside the test's own.
    QString name() const { return TestDatabase::name() + m_suffix; }

    // Reads the schema and copies every table.
    void make(const QString &suffix)
    {
        m_suffix = suffix;
        readSchema();
        exec(QStringLiteral("drop database if exists `%1`").arg(name()));
        exec(QStringLiteral("create database `%1`").arg(name()));
        for (const QString &t : std::as_const(tables)) {
            exec(QStringLiteral("create table `%1`.`%2` like `%2`").arg(name(), t));
            const QString columns = writable.value(t).join(QStringLiteral(", "));
            exec(QStringLiteral("insert into `%1`.`%2` (%3) select %3 from `%2`")
                     .arg(name(), t, columns));
        }
    }

    void drop() { exec(QStringLiteral("drop database if exists `%1`").arg(name())); }

    // The tables written put back as the copy holds them, then every kept
    // sum that differs from the copy's: last, so that no trigger moves it
    // again.
    void putBack(const QSet<QString> &written)
    {
        if (written.isEmpty())
            return;
        TestDatabase::connection().ensureOpen();
        exec(QStringLiteral("set foreign_key_checks = 0"));
        // A register's rows last: what names them is put back first.
        for (const QString &t : written) {
            if (!kept.contains(t) && !guarded.contains(t))
                restore(t);
        }
        for (const QString &t : written) {
            if (!kept.contains(t) && guarded.contains(t))
                restore(t);
        }
        for (const QString &t : std::as_const(kept)) {
            if (tables.contains(t) && checksum(t) != checksum(t, name()))
                restore(t);
        }
        exec(QStringLiteral("set foreign_key_checks = 1"));
    }

    // The tables a statement may write: an insert, update, replace, delete
    // or truncate naming them; none for a read.
    QSet<QString> writtenBy(const QString &sql) const
    {
        static const QRegularExpression writes(
            QStringLiteral("^\\s*(insert|update|delete|replace|truncate)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        QSet<QString> found;
        if (!writes.match(sql).hasMatch())
            return found;
        for (const QRegularExpressionMatch &m : word.globalMatch(sql)) {
            const QString w = m.captured().toLower();
            if (tables.contains(w))
                found << w;
        }
        return found;
    }

private:
    QString m_suffix;

    static QSqlQuery query() { return QSqlQuery(TestDatabase::connection().database_()); }

    void readSchema()
    {
        QSqlQuery q = query();
        q.exec(
            QStringLiteral("select lower(table_name) from information_schema.tables where "
                           "table_schema = database() "
                           "and table_type = 'BASE TABLE' and table_name <> 'confirmacao_gravacao' "
                           "order by table_name"));
        while (q.next())
            tables << q.value(0).toString();
        // Generated columns are worked out by the server.
        q.exec(QStringLiteral(
            "select lower(table_name), column_name, lower(extra) from information_schema.columns "
            "where table_schema = database() order by table_name, ordinal_position"));
        while (q.next()) {
            const QString table = q.value(0).toString();
            const QString extra = q.value(2).toString();
            if (!extra.contains(u"generated"))
                writable[table] << u'`' + q.value(1).toString() + u'`';
            if (extra.contains(u"auto_increment"))
                counting << table;
        }
        q.exec(QStringLiteral("select lower(table_name), column_name from information_schema.columns "
                              "where table_schema = database() and column_key = 'PRI' "
                              "order by table_name, ordinal_position"));
        while (q.next())
            keys[q.value(0).toString()] << u'`' + q.value(1).toString() + u'`';
        q.exec(QStringLiteral("select lower(event_object_table) from information_schema.triggers "
                              "where trigger_schema = database() and event_manipulation = 'DELETE' "
                              "and action_statement like '%Em uso:%'"));
        while (q.next())
            guarded << q.value(0).toString();
        static const QRegularExpression written(
            QStringLiteral("(?:insert\\s+into|update|replace\\s+into)\\s+`?(\\w+)`?"),
            QRegularExpression::CaseInsensitiveOption);
        q.exec(QStringLiteral("select action_statement from information_schema.triggers where "
                              "trigger_schema = database()"));
        while (q.next()) {
            for (const QRegularExpressionMatch &m : written.globalMatch(q.value(0).toString()))
                kept << m.captured(1).toLower();
        }
    }

    static QString checksum(const QString &table, const QString &in = {})
    {
        QSqlQuery q = query();
        q.exec(QStringLiteral("checksum table %1`%2`")
                   .arg(in.isEmpty() ? QString() : u'`' + in + QStringLiteral("`."), table));
        return q.next() ? q.value(1).toString() : QString();
    }

    void restore(const QString &t)
    {
        const QString columns = writable.value(t).join(QStringLiteral(", "));
        if (guarded.contains(t) && !keys.value(t).isEmpty()) {
            // The schema refuses to delete a register's row still named: only
            // the rows the copy lacks go, the others take the copy's values.
            QStringList same, sets;
            for (const QString &k : keys.value(t))
                same << QStringLiteral("c.%1 = t.%1").arg(k);
            for (const QString &c : writable.value(t))
                sets << QStringLiteral("%1 = values(%1)").arg(c);
            exec(QStringLiteral("delete t from `%2` t where not exists (select 1 from `%1`.`%2` c where %3)")
                     .arg(name(), t, same.join(QStringLiteral(" and "))));
            exec(QStringLiteral("insert into `%2` (%3) select %3 from `%1`.`%2` on duplicate key update %4")
                     .arg(name(), t, columns, sets.join(QStringLiteral(", "))));
        } else {
            exec(QStringLiteral("delete from `%1`").arg(t));
            exec(QStringLiteral("insert into `%2` (%3) select %3 from `%1`.`%2`")
                     .arg(name(), t, columns));
        }
        if (counting.contains(t))
            exec(QStringLiteral("alter table `%1` auto_increment = 1").arg(t));
    }
};

} // namespace tests
