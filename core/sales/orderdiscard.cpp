#include "core/sales/orderdiscard.h"

#include "core/sales/orderstamps.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <functional>

namespace orders {

namespace {

constexpr auto kDeleteMovements = "delete from extratoitens where numped = :numped";
constexpr auto kDeleteLabels = "delete from etiquetas where numped = :numped";
// A price released while the order was typed is part of that typing.
constexpr auto kDeleteReleases = "delete from liberacaopreco where numped = :numped";
constexpr auto kDeleteLines = "delete from pedidoitens where numped = :numped";
constexpr auto kDeleteHeader = "delete from pedido where numped = :numped";

// Each kind of document that may name the order, the first it finds.
constexpr auto kInvoice = R"(
select ifnull(numnota, 0)
from nfsaidas
where numped = :numped
order by numtranssaida desc
limit 1
lock in share mode)";

constexpr auto kOrderInvoiced = R"(
select ifnull(numnota, 0)
from pedido
where numped = :numped
  and (emissaonf is not null or ifnull(numnota, 0) <> 0))";

constexpr auto kTitle = "select min(codrec) from contasreceber where numped = :numped lock in share mode";
constexpr auto kCredit = R"(
select min(CodCred)
from credcli
where NumPedOrig = :numped
   or NumPedDest = :numped
lock in share mode)";
constexpr auto kPayable = "select min(coddebito) from contaspagar where NUMPED = :numped lock in share mode";
constexpr auto kVoucher = "select min(codvale) from vale where numped = :numped lock in share mode";
constexpr auto kExchange = "select min(CodTroca) from troca where troca.NumPed = :numped lock in share mode";
constexpr auto kReturnedGoods = "select min(CodTroca) from trocaitens where NumPed = :numped lock in share mode";

constexpr auto kCommission = R"(
select count(*)
from pedido
where numped = :numped
  and (situacao = 'C'
       or DtPagComissInicialVendedor is not null
       or exists (select 1 from pedidoitens
                  where pedidoitens.numped = pedido.numped
                    and pedidoitens.dtpagcomissao is not null)))";

// The raw material of a load's orders is taken when its production order is
// generated: an order of the load counted then.
constexpr auto kLoadInProduction = R"(
select l.codlote
from pedido p
join cadlote l on l.codlote = p.lote
where p.numped = :numped
  and ifnull(l.codos, 0) > 0
lock in share mode)";

} // namespace

void discardOrder(qint64 numped, platform::Connection *connection)
{
    // A sale's stock is taken by its Save and its billing; before them only
    // a price release or a line taken out moved it. What the rows took comes
    // back, and every row goes with the order.
    stock::giveBackOrder(numped, {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk}, connection);
    // The sale never happened: its products and customer get back the dates
    // its typing stamped.
    giveBackStamps(numped, connection);
    for (const char *sql : {kDeleteMovements, kDeleteLabels, kDeleteReleases, kDeleteLines, kDeleteHeader})
        platform::sql::run(sql, {{"numped", numped}}, connection);
}

QString heldByOthers(qint64 numped, platform::Connection *connection)
{
    const platform::sql::Binds key{{"numped", numped}};
    const auto number = [&](const char *sql) {
        return platform::sql::value(sql, key, connection).toLongLong();
    };
    if (const QVariant invoice = platform::sql::value(kInvoice, key, connection); invoice.isValid())
        return QStringLiteral("a nota fiscal %1").arg(invoice.toLongLong());
    if (const QVariant invoiced = platform::sql::value(kOrderInvoiced, key, connection); invoiced.isValid())
        return QStringLiteral("a nota fiscal %1").arg(invoiced.toLongLong());
    if (const qint64 title = number(kTitle))
        return QStringLiteral("o lançamento %1 do contas a receber").arg(title);
    if (const qint64 credit = number(kCredit))
        return QStringLiteral("o crédito de cliente %1").arg(credit);
    if (const qint64 payable = number(kPayable))
        return QStringLiteral("o lançamento %1 do contas a pagar").arg(payable);
    if (const qint64 voucher = number(kVoucher))
        return QStringLiteral("o vale %1").arg(voucher);
    if (const qint64 exchange = number(kExchange))
        return QStringLiteral("a troca de mercadoria %1").arg(exchange);
    if (const qint64 exchange = number(kReturnedGoods))
        return QStringLiteral("a troca ou devolução %1").arg(exchange);
    if (number(kCommission) > 0)
        return QStringLiteral("a comissão conferida ou paga");
    if (const qint64 load = number(kLoadInProduction))
        return QStringLiteral("o carregamento %1, já em produção,").arg(load);
    return {};
}

} // namespace orders
