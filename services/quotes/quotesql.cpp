/*
 * Values are bound by name before anything executes; run and value use a local query per call,
 * while reopen keeps the caller's dataset and its SQL.
 */
#include "services/quotes/quotesql.h"

#include "platform/data/query.h"

namespace quotesql {

void bindAll(platform::Query &query, Binds binds)
{
    for (const auto &[name, value] : binds)
        query.bind(QString::fromLatin1(name), value);
}

int run(const char *sql, Binds binds)
{
    platform::Query statement(nullptr);
    statement.setSql(text(sql));
    bindAll(statement, binds);
    return statement.ExecSQL();
}

void reopen(platform::Query *query, Binds binds)
{
    query->Close();
    bindAll(*query, binds);
    query->Open();
}

QVariant value(const char *sql, Binds binds)
{
    platform::Query statement(nullptr);
    statement.setSql(text(sql));
    bindAll(statement, binds);
    statement.Open();
    return statement.IsEmpty() ? QVariant() : statement.fieldAt(0).value();
}

} // namespace quotesql
