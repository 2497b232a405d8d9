#pragma once

#include "platform/data/query.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Short forms for the statements the sales screens run: named raw-string SQL
// constants with their values bound per call.
namespace sqlsteps {

inline QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

inline void bindAll(platform::Query &query, Binds binds)
{
    for (const auto &[name, value] : binds)
        query.bind(QString::fromLatin1(name), value);
}

// Runs one statement; the rows it changed.
inline int run(const char *sql, Binds binds)
{
    platform::Query statement(nullptr);
    statement.setSql(text(sql));
    bindAll(statement, binds);
    return statement.ExecSQL();
}

// Reopens a dataset with new values for its parameters.
inline void reopen(platform::Query *query, Binds binds)
{
    query->Close();
    bindAll(*query, binds);
    query->Open();
}

// The first column of the first row of a statement (null when none).
inline QVariant value(const char *sql, Binds binds)
{
    platform::Query statement(nullptr);
    statement.setSql(text(sql));
    bindAll(statement, binds);
    statement.Open();
    return statement.IsEmpty() ? QVariant() : statement.fieldAt(0).value();
}

} // namespace sqlsteps
