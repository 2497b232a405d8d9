#include "sales/entry/productsaleorder.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "sales/entry/ordersave.h"
#include "sales/salesqueries.h"

namespace productsale {

namespace {

// The header's discount is read apart: an order without lines has no row to
// carry it.
constexpr auto kOwnTotals = R"(
count(pedidoitens.coditem) linhas,
       ifnull(sum(pedidoitens.qt), 0) volumes,
       ifnull((select vldesconto from pedido where numped = :numped), 0) Desconto)";

constexpr auto kLockOrder = R"(
select numped, dtfatura
from pedido
where numped = :numped
for update)";

constexpr auto kPendingTitle = R"(
select codrec
from contasreceber
where numped = :numped
  and parcela = 0
  and ifnull(trim(moeda), 0) = 0
for update)";

// The profit figures are cut, not rounded, to three decimals, on the decimal
// figures bound (a double bound as 0,29 is 0,28999... in the server).
constexpr auto kInsertLine = R"(
insert into pedidoitens
    (numped, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido, pcusto, ptabela, vllucro,
     perlucro, vllucroreal, perlucroreal, vlcomissao, codfunc, kgentrada, kgsaida)
values
    (:numped, :codcli, :codprod, :punit, :qt, :vldesc, :vlliq, current_date, :pcusto, :ptabela,
     truncate(cast(:vllucro as decimal(20, 6)), 3), truncate(cast(:perlucro as decimal(20, 6)), 3),
     truncate(cast(:vllucroreal as decimal(20, 6)), 3), truncate(cast(:perlucroreal as decimal(20, 6)), 3),
     :vlcomissao, :codfunc, :kgentrada, :kgsaida))";

using salesql::run;

void open(platform::Query &query, const QString &sql, salesql::Binds binds)
{
    query.setSql(sql);
    salesql::reopen(&query, binds);
}

void open(platform::Query &query, const char *sql, salesql::Binds binds)
{
    open(query, QString::fromLatin1(sql), binds);
}

QVariant money(Money value)
{
    return value.toDouble();
}

} // namespace

QString totalsSql()
{
    return salesql::orderTotals(kOwnTotals);
}

LockedOrder lockOrder(qint64 numped)
{
    LockedOrder locked;
    platform::Query order(nullptr);
    open(order, kLockOrder, {{"numped", numped}});
    platform::Query pending(nullptr);
    open(pending, kPendingTitle, {{"numped", numped}});
    locked.exists = !order.IsEmpty();
    locked.billed = locked.exists && !order.FieldByName(QStringLiteral("dtfatura")).IsNull();
    if (!pending.IsEmpty())
        locked.pendingTitle = pending.FieldByName(QStringLiteral("codrec")).value();
    return locked;
}

bool lockOpenOrder(qint64 numped)
{
    if (!lockOrder(numped).closed())
        return true;
    tellOrderClosed();
    return false;
}

void tellOrderClosed()
{
    platform::Connection::defaultConnection()->whenTransactionEnds([] {
        platform::Warn(nullptr, QStringLiteral("Não posso alterar esse pedido"), platform::titles::Atencao);
    });
}

void insertLine(const OrderLine &line)
{
    run(kInsertLine, {{"numped", line.numped},
                      {"codcli", line.codcli},
                      {"codprod", line.codprod},
                      {"punit", money(line.price)},
                      {"qt", money(line.quantity)},
                      {"vldesc", money(line.discount)},
                      {"vlliq", money(atTheCent(line.total))},
                      {"pcusto", money(line.cost)},
                      {"ptabela", money(line.listPrice)},
                      {"vllucro", money(line.profit.vllucro)},
                      {"perlucro", money(line.profit.perlucro)},
                      {"vllucroreal", money(line.profit.vllucroreal)},
                      {"perlucroreal", money(line.profit.perlucroreal)},
                      {"vlcomissao", money(line.commission)},
                      {"codfunc", line.codfunc},
                      {"kgentrada", line.kgIn},
                      {"kgsaida", line.kgOut}});
}

void rewriteTotals(qint64 numped)
{
    platform::Query totals(nullptr);
    open(totals, totalsSql(), {{"numped", numped}});
    ordersave::HeaderFigures figures = ordersave::figuresOfLines(totals);
    // The net is the lines' own total; the discount is the order's own (the
    // edit window's "Desconto Global"), kept, and the gross is the two
    // together. A line sold below its list price is no discount of the
    // order: its price already is what it bills, and the edit window's Save
    // takes the order's discount off the net.
    const Money net = totals.FieldByName(QStringLiteral("TotalLiquido")).AsMoney();
    const HeaderTotals header = headerTotals(net, totals.FieldByName(QStringLiteral("Desconto")).AsMoney(),
                                             *figures.commission,
                                             totals.FieldByName(QStringLiteral("linhas")).AsInteger() > 0);
    figures.gross = header.vltotal;
    figures.net = header.vlliquido;
    figures.discount = header.vldesconto;
    figures.commissionPercent = header.percComiss;
    ordersave::writeTotals(numped, figures);
}

void lowerLineStock(const QVariant &codprod, Money quantity, qint64 numped, const QVariant &codcli)
{
    stock::move({.codprod = codprod,
                 .qt = quantity,
                 .tipo = stock::PutOnOrder,
                 .numped = numped,
                 .codcli = codcli});
}

} // namespace productsale
