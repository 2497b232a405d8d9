#pragma once

#include <QString>

class QObject;

namespace platform {
class Connection;
class Query;
} // namespace platform

// The company's parameters row (cadparametos: prices, margins, folders,
// counters), as every screen reads it: the first company's row. A dataset of
// the owner, named as the screen names it; opened by the screen when it reads
// it, so each read sees what another workstation saved meanwhile.
platform::Query *ParametersRow(QObject *owner, const QString &name = QStringLiteral("qryParametros"),
                               platform::Connection *connection = nullptr);
// The same dataset with only the columns given ("a, b") and the row's key: a
// window that reads its parameters again at every step reads only what it
// uses, not the row's hundred-odd columns each time.
platform::Query *ParametersRowColumns(QObject *owner, const char *columns);
// The same row with only the columns given ("a, b"), for an operation run
// again and again: the whole row is over a hundred columns the driver
// describes and converts on every read. Owned by the caller.
platform::Query *ParametersColumns(const char *columns, platform::Connection *connection = nullptr);
