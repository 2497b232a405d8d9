#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace platform {
class Query;
}

// Statements the quote screen and its searches run: values bound by name, a
// statement run once, a dataset opened again with new values.
namespace quotesql {

using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

inline QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

void bindAll(platform::Query &query, Binds binds);
// Runs one statement on the program's connection; the rows it touched.
int run(const char *sql, Binds binds);
// Opens the dataset again with new values for its parameters.
void reopen(platform::Query *query, Binds binds);
// The first column of the first row a statement reads (null when none).
QVariant value(const char *sql, Binds binds);

} // namespace quotesql
