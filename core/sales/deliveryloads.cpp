#include "core/sales/deliveryloads.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace orders {

namespace {

// Locked as the cancellation locks it (for update): the assembly and the
// cancellation of one load wait for each other.
constexpr auto kLockOpenLoad = R"(
select codlote from cadlote
where codlote = :codlote and dtconclusao is null and (codos is null or codos = 0)
for update)";

// Shared: several workstations may book for one load at once, and only the
// cancellation, which locks it for update, waits for them.
constexpr auto kHoldLoad = R"(
select codlote from cadlote
where codlote = :codlote
lock in share mode)";

} // namespace

bool lockOpenLoad(qint64 codlote, platform::Connection *connection)
{
    return platform::sql::any(kLockOpenLoad, {{"codlote", codlote}}, connection);
}

bool holdLoad(qint64 codlote, platform::Connection *connection)
{
    return platform::sql::any(kHoldLoad, {{"codlote", codlote}}, connection);
}

void requireOpenLoadOfNewHeader(platform::Query &header)
{
    const platform::Field *lote = header.FindField(QStringLiteral("lote"));
    if (!lote || lote->IsNull() || lote->AsInteger() <= 0)
        return;
    if (!lockOpenLoad(lote->AsInteger(), header.connection()))
        throw LoadNotOpen(lote->AsInteger());
}

} // namespace orders
