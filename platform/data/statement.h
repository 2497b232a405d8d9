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
class TextCursor;
class Query;

// How a statement is written here, whether a dataset's or run once:
//
// - Its text is a named raw-string constant near the code that runs it, one
//   clause a line, with ":name" placeholders; values are bound per call, a
//   LIKE pattern escaped (likePrefix), never a value pasted into the text. A
//   statement is prepared once per connection and only bound and run again
//   after that (Connection::execute), so a text that stays the same between
//   runs pays one round trip a run.
// - A set of rows written alike (the holder log of a cash closing, the stock
//   moves of a billed order's lines) is one INSERT ... SELECT, not a statement
//   a row; where the operation must hold the rows it reads, that statement
//   locks them ("for update") rather than a locking read before it. Rows
//   changed by several conditions change in one UPDATE, not one a condition.
// - An operation run again and again reads only the columns it uses: the
//   parameters it needs (ParametersColumns), a register row's named columns
//   rather than "select *" (cadprod has 184 columns, cadcliente 88, and every
//   column read is a field built again at every read).
// - A statement over many rows reads through an index that holds just the
//   rows it wants. An OR across a join that defeats every index is two
//   lookups joined by UNION ALL, the second leaving out what the first gave
//   ("(x like :t) is not true", so that a null column does not drop a row). A
//   number typed as the start of its digits is a set of number ranges
//   (finance::cashdesk::numbersStartingWith), not the number read as text.
// - A list shown up to a limit beside the count and total of all it found
//   reads the found rows once: one statement counts, sums and keeps the keys
//   shown (group_concat(... limit n)), then reads those rows through
//   json_table (the orders list). An analysis of a period sums the period's
//   facts once into its groups, then reads the registers of the groups found
//   (straight_join from the derived table); its footer adds the groups up
//   (openFigures in reports/sales/saleskit.h) instead of summing again.
// - A list that can hold tens of thousands of rows and shows them all is read
//   a page at a time (Query::setPaging), through an index in its order.
// - The server guesses how many rows a path reads from a sample of index
//   pages, and a bad guess (nine species taken for over a thousand) can make
//   it read every open title to keep one customer's. Where the best path is
//   known from what was typed, the statement says so: straight_join from the
//   customers found by the start of a name (the receipts window), force index
//   on the cash book's period and balance.
//
// A change of more than one statement runs in a Transaction; the operations
// workstations run against each other go through retryOnConflict
// (platform/connection.h).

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
// The same for a long read that binds no value, its rows as the server
// wrote them (TextCursor): a statement with values takes cursor().
std::unique_ptr<TextCursor> textCursor(const QString &sql, Connection *connection = nullptr);

// Whether it reads any row.
bool any(const char *sql, Binds binds = {}, Connection *connection = nullptr);

// Opens a window's dataset again with new values for its parameters.
void reopen(Query *query, Binds binds);

} // namespace sql
} // namespace platform
