/*
 * Moves an order's open title in contasreceber to a new net. The order's settled titles are summed
 * first, and the new net less that sum overwrites the title. Both statements use the same
 * connection.
 */
#include "core/finance/pendingtitle.h"

#include "platform/data/query.h"

using platform::Money;

namespace finance {

namespace {

// A title of -30 counts as 30 netted, and an order without such titles gives 0.
constexpr auto kNetted = R"(
select ifnull(sum(abs(vlliq)), 0)
from contasreceber
where numped = :numped
  and parcela <> 0
  and acertado = 'S')";

constexpr auto kFollow = R"(
update contasreceber
set vlliq = :valor
where numped = :numped
  and parcela = 0
  and ifnull(acertado, 'N') <> 'S'
  and ifnull(trim(moeda), 0) = 0)";

} // namespace

Money nettedAtBilling(qint64 numped, platform::Connection *connection)
{
    platform::Query netted(nullptr, connection);
    netted.setSql(QString::fromLatin1(kNetted));
    netted.bind(QStringLiteral("numped"), numped).Open();
    return netted.fieldAt(0).AsMoney();
}

// With 30,00 netted, a net of 150,00 sets 120,00.
int followOrderNet(qint64 numped, Money net, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kFollow));
    // What the cash desk collects stops at the cent.
    const Money value = (net - nettedAtBilling(numped, connection)).atTheCent();
    update.bind(QStringLiteral("valor"), value.toDouble())
        .bind(QStringLiteral("numped"), numped);
    return update.ExecSQL();
}

} // namespace finance
