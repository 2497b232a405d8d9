#pragma once

// What every benchmark does the same way: where its server is, how it runs a
// statement of its own, and how it sums up its rounds.

#include "platform/connection.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace bench {

inline QSqlQuery run(platform::Connection &connection, const QString &sql)
{
    QSqlQuery q(connection.database_());
    if (!q.exec(sql))
        connection.fail(q.lastError(), sql);
    return q;
}

// Whether the server holds a database of that name.
inline bool databaseExists(platform::Connection &connection, const QString &name)
{
    QSqlQuery q(connection.database_());
    q.prepare(QStringLiteral("select count(*) from information_schema.schemata where schema_name = ?"));
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

// The first value of the statement's first row (null when it has none).
inline QVariant scalar(platform::Connection &connection, const QString &sql)
{
    QSqlQuery q = run(connection, sql);
    return q.next() ? q.value(0) : QVariant();
}

// The day of the history's last order: the day the screens and reports are
// run on.
inline QDate lastOrderDay(platform::Connection &connection)
{
    return scalar(connection, QStringLiteral("select max(dtpedido) from pedido")).toDate();
}

// The machine's load as /proc/loadavg tells it, its first `fields` figures
// (the averages over one, five and fifteen minutes, then the running and
// existing tasks and the last process), for the figures read beside it.
inline QString machineLoad(int fields = 1)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().trimmed()).section(u' ', 0, fields - 1);
}

inline qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The server comes from TARVELO_BENCH_DB_HOST (default 127.0.0.1),
// TARVELO_BENCH_DB_PORT and TARVELO_BENCH_DB_PASSWORD; false, with a message,
// when no port is given.
inline bool configure(platform::Connection &connection, const char *program)
{
    const int port = qEnvironmentVariableIntValue("TARVELO_BENCH_DB_PORT");
    if (port == 0) {
        QTextStream(stderr) << program
                            << ": defina TARVELO_BENCH_DB_PORT e TARVELO_BENCH_DB_PASSWORD\n";
        return false;
    }
    connection.setServer(
        qEnvironmentVariable("TARVELO_BENCH_DB_HOST", QStringLiteral("127.0.0.1")));
    connection.setPort(port);
    connection.setPassword(qEnvironmentVariable("TARVELO_BENCH_DB_PASSWORD"));
    return true;
}

} // namespace bench
