#include "core/sales/lostorder.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace orders {

namespace {

// Whether the order may still be changed: it is there, still saved (a
// cancelled order that had an invoice stays, out of the statistics), and,
// billed, still owes its pending title.
constexpr auto kOrderState = R"(
select Estatistica, dtfatura,
       (select count(*) from contasreceber
        where contasreceber.numped = pedido.numped
          and contasreceber.parcela = 0
          and ifnull(trim(contasreceber.moeda), 0) = 0) pendente
from pedido
where numped = :numped)";

} // namespace

LostOrder lostElsewhere(qint64 numped, bool openedSaved)
{
    if (numped <= 0)
        return {};
    const auto order = platform::sql::rows(QString::fromLatin1(kOrderState), {{"numped", numped}});
    const QString number = QString::number(numped);
    if (order->IsEmpty())
        return {QStringLiteral("O pedido %1 foi excluído em outra estação; nada foi gravado.").arg(number), true};
    if (openedSaved && order->FieldByName(QStringLiteral("Estatistica")).AsString() != u"S")
        return {QStringLiteral("O pedido %1 foi cancelado em outra estação; nada foi gravado.").arg(number), true};
    if (!order->FieldByName(QStringLiteral("dtfatura")).IsNull() &&
        order->FieldByName(QStringLiteral("pendente")).AsInteger() == 0)
        return {QStringLiteral("O pedido %1 foi faturado em outra estação e não pode mais ser alterado; nada foi "
                               "gravado.")
                    .arg(number),
                false};
    return {};
}

} // namespace orders
