#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace platform {

class Connection;
class Cursor;
class Query;

// One statement run with its values bound by name, for the code that runs a
// statement once and reads what it gives: a value, its rows or the rows it
// touched. The text goes on the connection as it is (once prepared there, as
// every dataset's), the values never into it. Without a connection, the
// program's own.
namespace sql {

using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

void bindAll(Query &query, Binds binds);

// The rows the statement touched.
int run(const char *sql, Binds binds = {}, Connection *connection = nullptr);
int run(const QString &sql, Binds binds = {}, Connection *connection = nullptr);

// The first column of its first row; null when it reads none.
QVariant value(const char *sql, Binds binds = {}, Connection *connection = nullptr);

// Every row it reads, open, on its first row.
std::unique_ptr<Query> rows(const char *sql, Binds binds = {}, Connection *connection = nullptr);
std::unique_ptr<Query> rows(const QString &sql, Binds binds = {}, Connection *connection = nullptr);

// Its rows taken one at a time (a read of many rows written out as they
// come), before the first row.
std::unique_ptr<Cursor> cursor(const QString &sql, Binds binds = {}, Connection *connection = nullptr);

// Whether it reads any row.
bool any(const char *sql, Binds binds = {}, Connection *connection = nullptr);

// Opens a window's dataset again with new values for its parameters.
void reopen(Query *query, Binds binds);

} // namespace sql
} // namespace platform
