#include "core/session/leftdocuments.h"

#include "core/sales/orderstamps.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/statement.h"

namespace leftdocuments {

namespace {

// Each one statement: the header and its lines go together, and a header
// saved meanwhile by another workstation no longer matches.
constexpr auto kSheets = R"(
delete producao, producaoitens
from producao
left join producaoitens on producaoitens.codproducao = producao.codproducao
where producao.EstoqueFisico is null
  and producao.codusuario = :codusur
  and producao.dtproducao < current_date)";

constexpr auto kReturns = R"(
delete troca, trocaitens
from troca
left join trocaitens on trocaitens.CodTroca = troca.CodTroca
where troca.EmDigitacao = 'S'
  and troca.CodUsur = :codusur
  and timestamp(troca.DtTroca, coalesce(troca.HrTroca, '00:00:00')) < now() - interval 2 hour)";

constexpr auto kCustody = R"(
delete custodia, custodiaitens
from custodia
left join custodiaitens on custodiaitens.CodCustodia = custodia.CodCustodia
where custodia.NumBanco is null
  and custodia.CodUsuario = :codusur
  and timestamp(custodia.DtReal, coalesce(custodia.HrCustodia, '00:00:00')) < now() - interval 2 hour)";

constexpr auto kDeposits = R"(
delete deposito, depositoitens
from deposito
left join depositoitens on depositoitens.CodDeposito = deposito.CodDeposito
where deposito.NumBanco is null
  and deposito.CodUsuario = :codusur
  and timestamp(deposito.DtReal, coalesce(deposito.HrDeposito, '00:00:00')) < now() - interval 2 hour)";

constexpr auto kCashDeposits = R"(
delete from depositodinheiro
where NumBanco is null
  and ifnull(Valor, 0) = 0
  and ifnull(CodBancoOrig, 0) = 0
  and ifnull(CodBancoDest, 0) = 0
  and CodUsuario = :codusur
  and timestamp(DtReal, coalesce(HrDeposito, '00:00:00')) < now() - interval 2 hour)";

constexpr auto kReceipts = R"(
delete recibo, reciboitens
from recibo
left join reciboitens on reciboitens.codrecibo = recibo.codrecibo
where ifnull(recibo.codcliente, 0) = 0
  and recibo.dtquitacao is null
  and recibo.codusuario = :codusur
  and recibo.dtrecibo < current_date)";

constexpr auto kPurchaseOrders = R"(
delete pedidocompra, pedidocompraitens
from pedidocompra
left join pedidocompraitens on pedidocompraitens.NumPed = pedidocompra.NumPed
where ifnull(pedidocompra.CodFornec, 0) = 0
  and pedidocompra.DtRecReal is null
  and pedidocompra.CodUsuario = :codusur
  and timestamp(pedidocompra.DtPedido, coalesce(pedidocompra.HrPedido, '00:00:00')) < now() - interval 2 hour)";

// A goods entry as "Novo" stored it, with the lines typed: its Save counts
// them (QtItens) and moves the stock; until then it moved nothing and no
// list shows it. At the next login at the workstation that stopped, or of
// its user two hours on (an entry stored before entries were marked so, from
// a day before).
constexpr auto kEntries = R"(
delete nfentradas, nfentradasitens
from nfentradas
left join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
where nfentradas.QtItens is null
  and nfentradas.dtatualizacao is null
  and nfentradas.codusurent = :codusur
  and (nfentradas.EstacaoDigitacao = :estacao
       or nfentradas.DtDigitacao < now() - interval 2 hour
       or (nfentradas.DtDigitacao is null and nfentradas.dtentrada < current_date)))";

// A Serie D header stores no user: any login removes one left empty on an
// earlier day, when nobody is typing it.
constexpr auto kSerieD = R"(
delete from nfsaidas
where tipo = 'A'
  and EntSai = 'SAIDA'
  and serie in ('D', 'NF1')
  and ifnull(codcli, 0) = 0
  and ifnull(numnota, 0) = 0
  and dtcancel is null
  and dtemissao < current_date
  and not exists (select 1 from nfsaidasitens where nfsaidasitens.numtranssaida = nfsaidas.numtranssaida))";

constexpr auto kServiceInvoices = R"(
delete from nfsaidas
where tipo = 'S'
  and ifnull(codcli, 0) = 0
  and codusur = :codusur
  and dtcancel is null
  and timestamp(dtemissao, coalesce(hremissao, '00:00:00')) < now() - interval 2 hour
  and not exists (select 1 from nfsaidasitens where nfsaidasitens.numtranssaida = nfsaidas.numtranssaida))";

// The order an invoice typed by hand, a supplier return or a "nota a
// negociar" is typed into: billed at "Novo", of no kind of the sales screens,
// saved when its invoice is built. One without its invoice, from a day
// before, that moved no stock and holds no title, is a typing left behind.
constexpr auto kTypedOrders = R"(
delete pedido, pedidoitens
from pedido
left join pedidoitens on pedidoitens.numped = pedido.numped
where pedido.faturado = 'S'
  and pedido.tipopedido is null
  and ifnull(pedido.numnota, 0) = 0
  and pedido.emissaonf is null
  and pedido.codusur = :codusur
  and pedido.dtpedido < current_date
  and not exists (select 1 from nfsaidas where nfsaidas.numped = pedido.numped)
  and not exists (select 1 from extratoitens where extratoitens.numped = pedido.numped)
  and not exists (select 1 from contasreceber where contasreceber.numped = pedido.numped))";

// What the typing of an invoice over an order taken over left: its own order
// with the lines typed, and the marks of the order's lines taken off
// (pedidotomado); the order itself stays as it was saved. At the next login
// at the workstation that stopped, or of its user two hours on; an order
// already built into an invoice is no typing.
constexpr auto kTakeovers = R"(
delete t, p, i
from pedidotomado o
join pedidotomado t on t.numpeddigitacao = o.numpeddigitacao
left join pedido p on p.numped = o.numpeddigitacao
                  and p.dtfatura is null
                  and p.emissaonf is null
                  and ifnull(p.numnota, 0) = 0
left join pedidoitens i on i.numped = p.numped
where o.coditem is null
  and o.codusur = :codusur
  and (o.estacao = :estacao or o.dttomada < now() - interval 2 hour))";

// A counter sale or a sale to an employee (no kind of the sales screens, not
// billed at "Novo") as "Novo" left it: no customer and no line, from a day
// before.
constexpr auto kEmptySales = R"(
delete from pedido
where tipopedido is null
  and ifnull(faturado, 'N') <> 'S'
  and ifnull(codcli, 0) = 0
  and codusur = :codusur
  and dtpedido < current_date
  and not exists (select 1 from pedidoitens where pedidoitens.numped = pedido.numped))";

// A sale to an employee never finished: its voucher and payable, and its
// stock, are written by "Finalizar"; its lines alone moved nothing.
constexpr auto kEmployeeSales = R"(
delete pedido, pedidoitens
from pedido
left join pedidoitens on pedidoitens.numped = pedido.numped
where pedido.tipopedido is null
  and pedido.dtvenc is not null
  and ifnull(pedido.faturado, 'N') <> 'S'
  and pedido.codusur = :codusur
  and pedido.dtpedido < current_date
  and not exists (select 1 from vale where vale.numped = pedido.numped)
  and not exists (select 1 from contaspagar where contaspagar.NUMPED = pedido.numped)
  and not exists (select 1 from extratoitens where extratoitens.numped = pedido.numped))";

// The dates the orders removed here stamped as they were typed (a product's
// last sale, a customer's visit), kept for orders no longer there: each gets
// them back, as the order's "Cancelar" gives them.
constexpr auto kStampsOfRemoved = R"(
select distinct r.numped
from pedidocarimbo r
where not exists (select 1 from pedido where pedido.numped = r.numped))";

} // namespace

void removeUnsavedOfUser(platform::Connection *connection)
{
    const QVariant user = CurrentUserCodeOrNull();
    if (user.isNull())
        return;
    for (const char *sql : {kTakeovers, kEntries})
        platform::sql::run(sql, {{"codusur", user}, {"estacao", CurrentWorkstation()}}, connection);
    for (const char *sql : {kSheets, kReturns, kCustody, kDeposits, kCashDeposits, kReceipts, kPurchaseOrders,
                            kServiceInvoices, kTypedOrders, kEmptySales, kEmployeeSales})
        platform::sql::run(sql, {{"codusur", user}}, connection);
    platform::sql::run(kSerieD, {}, connection);
    auto stamped = platform::sql::rows(kStampsOfRemoved, {}, connection);
    QList<qint64> removed;
    for (; !stamped->Eof(); stamped->Next())
        removed << stamped->fieldAt(0).AsInteger();
    for (const qint64 numped : removed)
        orders::giveBackStamps(numped, connection);
}

} // namespace leftdocuments
