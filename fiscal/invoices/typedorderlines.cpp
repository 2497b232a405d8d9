/*
 * Writes the lines of an issued invoice in a single insert fed by a select, so every tax figure is
 * worked out by the database and not here. The order's rows in pedidoitens are joined to their
 * products, the inner select works out each line's total, ICMS base and PIS/COFINS rates, and the
 * outer one turns these into the stored columns. The caller supplies the invoice's identity, the
 * tax settings and the connection.
 */
#include "fiscal/invoices/typedorderlines.h"

#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "platform/data/query.h"

using namespace Qt::StringLiterals;

namespace invoicing {

namespace {

// Only the ICMS base is reduced; PIS and COFINS are worked on the full total. With qt 2, punit 10,
// reducao 10 and taxa 17, total is 20, base is (10 - 1) x 2 = 18 and ICMS is 3.06. Truncation
// drops the fourth place: a base of 10.01 at 17 gives 1.7017, stored as 1.701. A rate of 0 stores
// zero in all three ICMS columns.
constexpr auto kInsertLines = R"(
insert into nfsaidasitens
    (numtranssaida, numnota, serie, codcli, codprod, qtsaida, qtsaiger, dtsaida, dtemissao, und, codusur,
     usuario, prvenda, cfop, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms, VlBasePIS, AliqPIS, VlPIS,
     VlBaseCofins, AliqCofins, VlCofins, CST, CustoContabil)
select :numtranssaida, :numnota, :serie, :codcli, l.codprod, l.qt, l.qt, :hoje, :hoje, l.und, :codusur,
       :usuario, l.punit, :cfop, l.total, l.total,
       if(:taxa > 0, :taxa, 0), if(:taxa > 0, l.base, 0),
       if(:taxa > 0, truncate(l.base * (cast(:taxa as decimal(12, 4)) / 100), 3), 0),
       if(l.pis <> 0, l.total, 0), l.pis, l.pis / 100 * l.total,
       if(l.cofins <> 0, l.total, 0), l.cofins, l.cofins / 100 * l.total,
       l.cst, l.custocont
from (select i.coditem, i.codprod, i.qt, i.punit, p.und, p.cst, p.custocont,
             cast(i.qt as decimal(24, 6)) * cast(i.punit as decimal(24, 6)) as total,
             (cast(i.punit as decimal(24, 6))
              - cast(:reducao as decimal(12, 4)) / 100 * cast(i.punit as decimal(24, 6)))
                 * cast(i.qt as decimal(24, 6)) as base,
             cast(ifnull(p.percdebpiscofins, 0) as decimal(12, 4)) as pis,
             cast(ifnull(p.percofins, 0) as decimal(12, 4)) as cofins
      from pedidoitens i
      join cadprod p on p.codprod = i.codprod
      where i.numped = :numped) l
order by l.coditem)";

} // namespace

int writeTypedOrderLines(const IssuedInvoice &issued, const TypedOrderLines &typed,
                         platform::Connection *connection)
{
    // The insert runs on the caller's connection, so it belongs to whatever transaction is open
    // there.
    platform::Query lines(nullptr, connection);
    lines.setSql(QString::fromLatin1(kInsertLines));
    // Both dates of the line come from the invoice's own issue time, not from the database clock.
    lines.bind(u"numtranssaida"_s, issued.numtranssaida)
        .bind(u"numnota"_s, issued.numnota)
        .bind(u"serie"_s, issued.series)
        .bind(u"codcli"_s, typed.codcli)
        .bind(u"hoje"_s, issued.issuedAt.date())
        .bind(u"codusur"_s, CurrentUserCodeOrNull())
        .bind(u"usuario"_s, CurrentLogin)
        .bind(u"cfop"_s, typed.cfop)
        .bind(u"taxa"_s, typed.rate)
        .bind(u"reducao"_s, typed.reduction)
        .bind(u"numped"_s, typed.numped);
    return lines.ExecSQL();
}

} // namespace invoicing
