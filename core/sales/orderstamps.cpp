/*
 * Stamps today's date on a product or customer while keeping the date it replaces, and undoes this
 * for a whole order. Both public stamping functions go through stamp, which takes the table letter
 * and the pair of statements to use. The letters 'P' and 'C' written there are the ones the
 * give-back statements join on, so they must stay the same. Recording, stamping and giving back
 * are separate statements, held together only by the caller's transaction.
 */
#include "core/sales/orderstamps.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace orders {

namespace {

// The date before any document still standing stamped it: another order's
// own record of it comes first (its stamp made today's date the one found).
constexpr auto kOtherRecord = R"(
select r.anterior
from pedidocarimbo r
join pedido p on p.numped = r.numped
where r.tabela = :tabela
  and r.codigo = :codigo
  and r.numped <> :numped
order by r.anterior is not null, r.anterior
limit 1)";

constexpr auto kProductDate = "select dtultvenda from cadprod where codprod = :codigo";
constexpr auto kCustomerDate = "select dtultvisita from cadcliente where codcli = :codigo";

// With insert ignore, a row whose key is already there is skipped without an error, so the date
// kept first is not overwritten.
constexpr auto kRecord = R"(
insert ignore into pedidocarimbo (numped, tabela, codigo, anterior)
values (:numped, :tabela, :codigo, :anterior))";

constexpr auto kLastSale = "update cadprod set dtultvenda = current_date where codprod = :codigo";
constexpr auto kLastVisit = "update cadcliente set dtultvisita = current_date where codcli = :codigo";

constexpr auto kRecorded = "select count(*) from pedidocarimbo where numped = :numped";

// The later of the date kept and the last sale of the product on another
// order's line.
constexpr auto kGiveBackSales = R"(
update cadprod c
join pedidocarimbo r on r.tabela = 'P' and r.codigo = c.codprod and r.numped = :numped
set c.dtultvenda = (select nullif(greatest(ifnull(r.anterior, '0001-01-01'), ifnull(max(i.dtpedido), '0001-01-01')),
                                  '0001-01-01')
                    from pedidoitens i
                    where i.codprod = c.codprod
                      and i.numped <> :numped))";

// The later of the date kept and the customer's last saved order.
constexpr auto kGiveBackVisits = R"(
update cadcliente c
join pedidocarimbo r on r.tabela = 'C' and r.codigo = c.codcli and r.numped = :numped
set c.dtultvisita = (select nullif(greatest(ifnull(r.anterior, '0001-01-01'), ifnull(max(p.dtpedido), '0001-01-01')),
                                   '0001-01-01')
                     from pedidosalvo p
                     where p.codcli = c.codcli
                       and p.numped <> :numped))";

constexpr auto kForget = "delete from pedidocarimbo where numped = :numped";

void stamp(qint64 numped, const char *tabela, const QVariant &codigo, const char *current, const char *write,
           platform::Connection *connection)
{
    // A line without a product, or an order without a customer, leaves neither record nor date.
    if (codigo.isNull())
        return;
    const platform::sql::Binds other{{"numped", numped}, {"tabela", QString::fromLatin1(tabela)}, {"codigo", codigo}};
    const auto record = platform::sql::rows(kOtherRecord, other, connection);
    // Emptiness is tested on the rows, not on the value, because a record may hold a null date.
    // Say a product last sold on the 3rd is stamped by order 10 on the 5th: order 11 then keeps
    // the 3rd from order 10's record, not the 5th now in the product.
    const QVariant before = record->IsEmpty() ? platform::sql::value(current, {{"codigo", codigo}}, connection)
                                              : record->fieldAt(0).value();
    platform::sql::run(kRecord,
                       {{"numped", numped}, {"tabela", QString::fromLatin1(tabela)}, {"codigo", codigo},
                        {"anterior", before}},
                       connection);
    // Comes last: run earlier, the read above would find today's date and the previous one would
    // be lost.
    platform::sql::run(write, {{"codigo", codigo}}, connection);
}

} // namespace

void stampLastSale(qint64 numped, const QVariant &codprod, platform::Connection *connection)
{
    stamp(numped, "P", codprod, kProductDate, kLastSale, connection);
}

void stampLastVisit(qint64 numped, const QVariant &codcli, platform::Connection *connection)
{
    stamp(numped, "C", codcli, kCustomerDate, kLastVisit, connection);
}

void giveBackStamps(qint64 numped, platform::Connection *connection)
{
    const platform::sql::Binds key{{"numped", numped}};
    if (platform::sql::value(kRecorded, key, connection).toLongLong() == 0)
        return;
    // The records go last, since both updates join them. In those updates '0001-01-01' stands for
    // null, because greatest gives null if either date is null; nullif turns it back when neither
    // date exists.
    for (const char *sql : {kGiveBackSales, kGiveBackVisits, kForget})
        platform::sql::run(sql, key, connection);
}

} // namespace orders
