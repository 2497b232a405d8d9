#pragma once

#include <QList>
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

// A statement whose ":chaves" stands for a list of keys, spelt out as one
// placeholder per key, every value bound. No keys stand for the key 0, which
// no row's generated key is: the statement reads or touches nothing.
std::unique_ptr<Query> selectWithKeys(const char *sql, const QList<qint64> &keys, Binds binds = {},
                                      Connection *connection = nullptr);
void runWithKeys(const char *sql, const QList<qint64> &keys, Binds binds = {},
                 Connection *connection = nullptr);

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
