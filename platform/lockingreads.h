#pragma once

#include "platform/connection.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

// Where a column of a statement's rows comes from, as the server describes
// the statement: the name the statement gives its table (an alias, else the
// table), the table and its column; the last two empty for a column worked
// out by the statement.
struct ColumnOrigin
{
    QString alias;
    QString table;
    QString column;
    QString name = {}; // what the statement calls it
};

// Where the columns of the rows of `sql` (a statement with '?' for its
// values) come from, as the server describes it prepared on its own; empty
// when it cannot say.
QList<ColumnOrigin> columnOrigins(const Connection &connection, const QString &sql);

// Told each read that locks the rows it returns (`for update`, `lock in
// share mode`) sent inside a clerk's action that has written nothing yet
// (Connection::inUnwrittenClerkAction), with its rows and, when asked (a
// prepare of the statement, kept for its text), where their columns come
// from. What it gives is the action's refusal (null: none): thrown when the
// action is about to send its first change, so that a comparison of the
// action's own, in its own words, comes first; dropped when the transaction
// or the action ends without one. The rows a window shows are held to it
// (platform/data/rowasread.cpp); nothing is asked outside such an action.
using LockingReadCheck = std::exception_ptr (*)(Connection &connection, const StatementResult &rows,
                                                const std::function<QList<ColumnOrigin>()> &origins);
void setLockingReadCheck(LockingReadCheck check);

} // namespace platform
