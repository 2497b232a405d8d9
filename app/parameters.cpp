/*
 * Builds the queries that read one row of cadparametos, the one with the lowest codempresa, from a
 * single statement text whose column list is filled in. The two owned datasets keep codempresa
 * among their columns as the row's key, the third reads only what was asked for. None of them is
 * opened here.
 */
#include "app/parameters.h"

#include "platform/data/query.h"

namespace {

// %1: the columns.
constexpr auto kParametersRow = R"(
select %1
from cadparametos
order by codempresa
limit 1)";

} // namespace

platform::Query *ParametersRow(QObject *owner, const QString &name, platform::Connection *connection)
{
    auto *query = new platform::Query(owner, connection);
    query->setObjectName(name);
    query->setSql(QString::fromLatin1(kParametersRow).arg(QLatin1String("*")));
    query->setShownRows(QStringLiteral("cadparametos"), QStringLiteral("codempresa"));
    return query;
}

platform::Query *ParametersRowColumns(QObject *owner, const char *columns)
{
    // Name and row key are already set by ParametersRow; "a, b" makes the statement select
    // codempresa, a, b.
    platform::Query *query = ParametersRow(owner);
    query->setSql(QString::fromLatin1(kParametersRow).arg(QStringLiteral("codempresa, ") + QLatin1String(columns)));
    return query;
}

platform::Query *ParametersColumns(const char *columns, platform::Connection *connection)
{
    auto *query = new platform::Query(nullptr, connection);
    query->setSql(QString::fromLatin1(kParametersRow).arg(QLatin1String(columns)));
    // A few settings the window works with, read without the row's key.
    query->setShowsNoRows(QStringLiteral("parâmetros lidos sem a chave da linha"));
    return query;
}
