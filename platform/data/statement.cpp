#include "platform/data/statement.h"

#include "platform/data/query.h"

namespace platform::sql {

namespace {

std::unique_ptr<Query> prepared(const QString &sql, Binds binds, Connection *connection)
{
    auto query = std::make_unique<Query>(nullptr, connection);
    query->setSql(sql);
    bindAll(*query, binds);
    return query;
}

} // namespace

void bindAll(Query &query, Binds binds)
{
    for (const auto &[name, value] : binds)
        query.bind(QString::fromLatin1(name), value);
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

QVariant value(const char *sql, Binds binds, Connection *connection)
{
    const auto query = rows(sql, binds, connection);
    return query->IsEmpty() ? QVariant() : query->fieldAt(0).value();
}

bool any(const char *sql, Binds binds, Connection *connection)
{
    return !rows(sql, binds, connection)->IsEmpty();
}

void reopen(Query *query, Binds binds)
{
    query->Close();
    bindAll(*query, binds);
    query->Open();
}

} // namespace platform::sql
