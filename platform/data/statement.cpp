/*
 * Turns SQL text and named values into a configured Query, then executes it, opens it or hands out
 * a cursor. The const char * overloads decode UTF-8 and pass on to their QString twins, while
 * value and any build on rows. Each call makes its own Query, and the returned pointer owns it;
 * reopen instead reuses the caller's.
 */
#include "platform/data/statement.h"

#include "platform/data/query.h"

#include <QStringList>

namespace platform::sql {

namespace {

std::unique_ptr<Query> prepared(const QString &sql, Binds binds, Connection *connection)
{
    auto query = std::make_unique<Query>(nullptr, connection);
    query->setSql(sql);
    // The text goes in first, so that the values bind to the placeholders of this statement.
    bindAll(*query, binds);
    return query;
}

// The statement with ":chaves" spelt out as one placeholder per key, every
// value bound.
std::unique_ptr<Query> withKeys(const char *sql, const QList<qint64> &keys, Binds binds,
                                Connection *connection)
{
    QStringList marks;
    for (int i = 0; i < keys.size(); ++i)
        marks << QStringLiteral(":chave%1").arg(i);
    auto q = std::make_unique<Query>(nullptr, connection);
    // Keys {7, 9} turn "in (:chaves)" into "in (:chave0, :chave1)", bound below as chave0 = 7 and
    // chave1 = 9; an empty list gives "in (0)", since "in ()" is not valid SQL.
    q->setSql(QString::fromUtf8(sql).replace(QStringLiteral(":chaves"),
                                             keys.isEmpty() ? QStringLiteral("0") : marks.join(u", ")));
    for (int i = 0; i < keys.size(); ++i)
        q->bind(QStringLiteral("chave%1").arg(i), keys.at(i));
    bindAll(*q, binds);
    return q;
}

} // namespace

void bindAll(Query &query, Binds binds)
{
    for (const auto &[name, value] : binds)
        query.bind(QString::fromLatin1(name), value);
}

std::unique_ptr<Query> selectWithKeys(const char *sql, const QList<qint64> &keys, Binds binds,
                                      Connection *connection)
{
    auto q = withKeys(sql, keys, binds, connection);
    q->Open();
    return q;
}

void runWithKeys(const char *sql, const QList<qint64> &keys, Binds binds, Connection *connection)
{
    withKeys(sql, keys, binds, connection)->ExecSQL();
}

int run(const char *sql, Binds binds, Connection *connection)
{
    return run(QString::fromUtf8(sql), binds, connection);
}

int run(const QString &sql, Binds binds, Connection *connection)
{
    return prepared(sql, binds, connection)->ExecSQL();
}

std::unique_ptr<Query> rows(const char *sql, Binds binds, Connection *connection)
{
    return rows(QString::fromUtf8(sql), binds, connection);
}

std::unique_ptr<Query> rows(const QString &sql, Binds binds, Connection *connection)
{
    auto query = prepared(sql, binds, connection);
    query->Open();
    return query;
}

std::unique_ptr<Cursor> cursor(const QString &sql, Binds binds, Connection *connection)
{
    return prepared(sql, binds, connection)->openCursor();
}

std::unique_ptr<TextCursor> textCursor(const QString &sql, Connection *connection)
{
    // No Query is built here, so the fallback to the default connection has to be made by hand.
    return (connection ? connection : Connection::defaultConnection())->openTextCursor(sql);
}

QVariant value(const char *sql, Binds binds, Connection *connection)
{
    const auto query = rows(sql, binds, connection);
    // Null also comes back when the first row holds a null there; a caller that must tell the two
    // apart uses rows.
    return query->IsEmpty() ? QVariant() : query->fieldAt(0).value();
}

bool any(const char *sql, Binds binds, Connection *connection)
{
    return !rows(sql, binds, connection)->IsEmpty();
}

void reopen(Query *query, Binds binds)
{
    // Closed before binding, so that Open runs the statement again with the new values.
    query->Close();
    bindAll(*query, binds);
    query->Open();
}

} // namespace platform::sql
