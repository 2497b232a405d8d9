#include "core/sales/orderlines.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace orderlineset {

namespace {

constexpr auto kLines = R"(
select coditem, codprod, qt, vlliq
from pedidoitens
where numped = :numped
order by coditem)";

} // namespace

OrderLines orderLines(qint64 numped, platform::Connection *connection)
{
    OrderLines lines;
    const auto q = platform::sql::rows(kLines, {{"numped", numped}}, connection);
    for (q->First(); !q->Eof(); q->Next())
        lines.append({q->fieldAt(0).AsInteger(), q->fieldAt(1).AsInteger(), q->fieldAt(2).AsFloat(),
                      q->fieldAt(3).AsFloat()});
    return lines;
}

QString linesChanged(const OrderLines &asRead, const OrderLines &now)
{
    if (asRead == now)
        return {};
    const auto items = [](const OrderLines &lines) {
        return lines.size() == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 itens").arg(lines.size());
    };
    if (asRead.size() != now.size())
        return QStringLiteral("Os itens do pedido mudaram em outra estação (%1 na tela, %2 agora); nada foi gravado.")
            .arg(items(asRead), items(now));
    return QStringLiteral("Os itens do pedido mudaram em outra estação; nada foi gravado.");
}

} // namespace orderlineset
