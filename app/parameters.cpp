#include "app/parameters.h"

#include "platform/data/query.h"

namespace {

constexpr auto kParametersRow = R"(
select *
from cadparametos
order by codempresa
limit 1)";

} // namespace

platform::Query *ParametersRow(QObject *owner, const QString &name, platform::Connection *connection)
{
    auto *query = new platform::Query(owner, connection);
    query->setObjectName(name);
    query->setSql(QString::fromLatin1(kParametersRow));
    return query;
}
