/*
 * Reads an order's lines into a list and turns the first difference between two such lists into a
 * message for the clerk. Lines are paired by position, so linesChanged relies on both lists being
 * in coditem order, as orderLines returns them. An empty message means the two readings are equal;
 * otherwise the text shows the value as read and the value now.
 */
#include "core/sales/orderlines.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"

namespace orderlineset {

namespace {

// The column order is the order of OrderLine's members, which orderLines fills by position: change
// one and the other must follow.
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
    // Settled before the loop, which indexes both lists with one counter and needs equal sizes.
    if (asRead.size() != now.size())
        return QStringLiteral("Os itens do pedido mudaram em outra estação (%1 na tela, %2 agora); nada foi gravado.")
            .arg(items(asRead), items(now));
    // As many lines, each read by its key: the first that differs, by what
    // differs in it.
    const auto changed = [](const QString &what, qint64 coditem, const QString &shown, const QString &stored) {
        return QStringLiteral("%1 do item %2 do pedido mudou em outra estação (%3 na tela, %4 agora); nada foi gravado.")
            .arg(what)
            .arg(coditem)
            .arg(shown, stored);
    };
    const auto quantity = [](double qt) { return platform::FormatFloat(QStringLiteral("##,##0.###"), qt); };
    const auto money = [](double value) { return platform::FormatFloat(QStringLiteral("##,##0.00"), value); };
    for (qsizetype i = 0; i < asRead.size(); ++i) {
        const OrderLine &a = asRead[i], &b = now[i];
        // Keys are compared first, since the other fields mean something only for the same line:
        // 1, 2 as read against 1, 3 now reports item 2 removed and item 3 added.
        if (a.coditem != b.coditem)
            return QStringLiteral("O item %1 do pedido foi excluído em outra estação e o item %2 incluído; nada foi "
                                  "gravado.")
                .arg(a.coditem)
                .arg(b.coditem);
        if (a.codprod != b.codprod)
            return changed(QStringLiteral("O produto"), a.coditem, QString::number(a.codprod), QString::number(b.codprod));
        if (a.qt != b.qt)
            return changed(QStringLiteral("A quantidade"), a.coditem, quantity(a.qt), quantity(b.qt));
        if (a.vlliq != b.vlliq)
            return changed(QStringLiteral("O valor"), a.coditem, money(a.vlliq), money(b.vlliq));
    }
    return {};
}

} // namespace orderlineset
