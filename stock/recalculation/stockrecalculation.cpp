#include "stock/recalculation/stockrecalculation.h"

#include "core/fiscal/outgoinginvoice.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"

#include <QScopeGuard>

namespace recalculation {

namespace {

// Every product with its figure from the documents: besides the
// receipts, sales, counts and production, what total returns sent back to the
// supplier (their 'SD' rows) and what valid "nota a negociar" invoices took
// (their lines), which move the physical stock too; and the used goods of the
// exchanges a billing netted, which it put back on the shelf. A warranty
// return keeps its header on order 0 and moves nothing. The applied counts
// enter by the rows their application wrote: what the count really set the
// stock by, measured against the stock at that moment. Receipts, sales,
// returns, "nota a negociar" invoices and used goods move resale products
// only, and each of their rows and lines records whether it moved its
// product's stock: they count as they record it, whatever the product's flag
// says now (%1 to %5 what the sums of the receipts, sales, returns, used
// goods and "nota a negociar" invoices come to, %6 to %10 those sums).
//
// An order counts exactly what its own movement rows took: its Save's 'PN'
// and 'EN' rows, its billing's 'SP' rows, the order edit's and the external
// release's rows for the lines they put in or took out, and the 'EN' rows of
// its exchanges. Every step that moves an order's stock writes its row, under
// whichever value the stock option had when it ran, and every step that gives
// it back deletes or offsets its rows, so the rows are what the order holds.
//
// What the start-up set back (a product not for resale holds no stock)
// counts by its own rows; the corrections a rebuild writes do not.
constexpr auto kPhysicalTargets = R"(
select cadprod.codprod,
       %1 - %2 - %3 + %4 - %5
           + ifnull(contagens.qt, 0) + ifnull(fichas.qt, 0) + ifnull(almoxarifado.qt, 0) + ifnull(acabados.qt, 0)
           + ifnull(inicio.qt, 0) qt
from cadprod
left join (select nfentradasitens.codprod, %6
           from nfentradas
           join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
           where nfentradas.tipo like '%B'
             and nfentradas.dtatualizacao is not null
           group by nfentradasitens.codprod) entradas on entradas.codprod = cadprod.codprod
left join (select codprod, %7
           from extratoitens
           where tipo in ('PN', 'EN', 'SP')
           group by codprod) vendas on vendas.codprod = cadprod.codprod
left join (select extratoitens.codprod, sum(ifnull(extratoitens.qt, 0)) qt
           from extratoitens
           join cadinventario on cadinventario.codinvent = extratoitens.numinvent
           where extratoitens.tipo in ('EI', 'SI')
             and cadinventario.atualizado = 'S'
           group by extratoitens.codprod) contagens on contagens.codprod = cadprod.codprod
left join (select producaoitens.codprod, sum(ifnull(producaoitens.qt, 0)) qt
           from producao
           join producaoitens on producaoitens.codproducao = producao.codproducao
           where producao.EstoqueFisico = 'S'
           group by producaoitens.codprod) fichas on fichas.codprod = cadprod.codprod
left join (select codmateria codprod, sum(ifnull(qtde, 0)) qt
           from extratomp
           group by codmateria) almoxarifado on almoxarifado.codprod = cadprod.codprod
left join (select codprod, sum(ifnull(qt, 0)) qt
           from movitens
           group by codprod) acabados on acabados.codprod = cadprod.codprod
left join (select codprod, sum(ifnull(qt, 0)) qt
           from extratoitens
           where AjusteInicio = 'S'
           group by codprod) inicio on inicio.codprod = cadprod.codprod
left join (select extratoitens.codprod, %8
           from pedido force index (ix_pedido_devolucao)
           join extratoitens on extratoitens.numped = pedido.numped
           where pedido.devolucao = 'S'
             and extratoitens.tipo = 'SD'
           group by extratoitens.codprod) devolucoes on devolucoes.codprod = cadprod.codprod
left join (select nfsaidasitens.codprod, %9
           from nfsaidas
           join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
           where nfsaidas.EstoqueFisico = 'S'
             and nfsaidas.dtcancel is null
           group by nfsaidasitens.codprod) negociadas on negociadas.codprod = cadprod.codprod
left join (select pedidousadoitens.CodProd codprod, %10
           from pedidotroca
           join pedidousadoitens on pedidousadoitens.NumPedUsado = pedidotroca.NumPedUsado
           where pedidotroca.dtprocessamento is not null
           group by pedidousadoitens.CodProd) usados on usados.codprod = cadprod.codprod)";

constexpr auto kOnePassPerBlock = "set session optimizer_switch = 'split_materialized=off'";
constexpr auto kServersChoice = "set session optimizer_switch = 'split_materialized=default'";

constexpr auto kPreviousYearCount = R"(
select count(*)
from inventario
where dtinvent between :inicioanterior and :fimanterior
  and atualizado = 'S')";

// %1 the counted opening (or 0), %2 %3 the period conditions of the entries
// and the invoices (blank for all years), %4 the production joins, %5 the
// production terms, %6 the own entry invoices of returns, %7 the sums of the
// entries' lines, %8 what they come to.
//
// As the live figure moves: an entry counts once its stock was updated, as
// far as its lines record that it moved their products (resale products), a
// return of a sale "a negociar" too, by what came back;
// the company's own entry invoice its update wrote moves nothing. Outgoing
// goods invoices take their goods out, entry invoices of the company's own
// (a typed invoice of an entry CFOP) put them in, each by its own lines as
// they were written: a Serie D document's lines took the stock as they were
// typed, before its header had its customer and number (written at its
// Save), and keep the number typed then. Production orders finished put
// their products in.
constexpr auto kFiscalTargets = R"(
select cadprod.codprod,
       %1 + %8 - ifnull(saidas.qt, 0)%5 qt
from cadprod
left join (select inventarioitens.codprod, sum(ifnull(inventarioitens.qt, 0)) qt
           from inventarioitens
           join inventario on inventario.codinvent = inventarioitens.codinvent
           where inventario.dtinvent between :inicioanterior and :fimanterior
             and inventario.atualizado = 'S'
           group by inventarioitens.codprod) contagem on contagem.codprod = cadprod.codprod
left join (select nfentradasitens.codprod, %7
           from nfentradas
           join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
           join cadfornec on cadfornec.codfornec = nfentradas.codfornec
           where nfentradas.tipo like '%A%'
             and nfentradas.dtatualizacao is not null%2
           group by nfentradasitens.codprod) entradas on entradas.codprod = cadprod.codprod
left join (select nfsaidasitens.codprod,
                  sum(case when nfsaidas.EntSai = 'ENTRADA' then -1 else 1 end
                      * ifnull(nfsaidasitens.qtsaida, 0)) qt
           from nfsaidas
           join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
           where nfsaidas.tipo like '%A%'
             and nfsaidas.EntSai in ('SAIDA', 'ENTRADA')
             and nfsaidas.dtcancel is null
             and ifnull(nfsaidas.Finalidade, 'N') = 'N'
             and not %6%3
           group by nfsaidasitens.codprod) saidas on saidas.codprod = cadprod.codprod%4)";

constexpr auto kProductionJoins = R"(
left join (select producaoitens.codprod,
                  sum(case when producaoitens.qt > 0 then producaoitens.qt else 0 end) feito,
                  sum(case when producaoitens.qt < 0 then producaoitens.qt else 0 end) consumido
           from producaoitens
           join producao on producao.codproducao = producaoitens.codproducao
                          and producao.EstoqueFisico is not null%1
           group by producaoitens.codprod) producao on producao.codprod = cadprod.codprod
left join (select codprod, sum(ifnull(qt, 0)) qt
           from movitens
           where true%2
           group by codprod) acabados on acabados.codprod = cadprod.codprod)";
constexpr auto kProductionTerms =
    " + ifnull(producao.feito, 0) + ifnull(producao.consumido, 0) + ifnull(acabados.qt, 0)";

QString physicalTargets()
{
    QStringList totals;
    for (const char *alias : {"entradas", "vendas", "devolucoes", "usados", "negociadas"})
        totals << stock::movedTotalSql(QString::fromLatin1(alias));
    return QString::fromLatin1(kPhysicalTargets)
        .arg(totals.at(0), totals.at(1), totals.at(2), totals.at(3), totals.at(4),
             stock::movedSumsSql(QStringLiteral("ifnull(nfentradasitens.qtent, 0)"), QStringLiteral("nfentradasitens")),
             stock::movedSumsSql(QStringLiteral("ifnull(qt, 0)")),
             stock::movedSumsSql(QStringLiteral("ifnull(extratoitens.qt, 0)"), QStringLiteral("extratoitens")),
             stock::movedSumsSql(QStringLiteral("ifnull(nfsaidasitens.qtsaida, 0)"), QStringLiteral("nfsaidasitens")))
        .arg(stock::movedSumsSql(QStringLiteral("ifnull(pedidousadoitens.Qt, 0)"), QStringLiteral("pedidousadoitens")));
}

QVariantMap years(const QDate &today)
{
    const int year = today.year();
    return {{QStringLiteral("inicioanterior"), QDate(year - 1, 1, 1)},
            {QStringLiteral("fimanterior"), QDate(year - 1, 12, 31)},
            {QStringLiteral("inicio"), QDate(year, 1, 1)},
            {QStringLiteral("fim"), QDate(year, 12, 31)}};
}

} // namespace

// Every product is locked before the documents are read, so a movement
// elsewhere waits for the new figures and then moves them, and the documents'
// millions of lines are read as committed, without a lock on each.
//
// Every block of the documents is summed in one pass over its rows and then
// joined to the products: on a smaller shop the server would otherwise look
// each product's rows up one product at a time (a split, "lateral" grouping),
// which read the movements' index a hundred thousand times and took three
// times as long as the one pass. The session's choice is given back after.
int rebuildPhysical(platform::Connection *connection)
{
    platform::LongJob longJob(connection);
    // Run again whole when another workstation's transaction took its place:
    // figures half rebuilt are never kept.
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection, platform::Isolation::ReadCommitted);
        platform::sql::run(kOnePassPerBlock, {}, connection);
        const auto restore = qScopeGuard([connection] {
            try {
                platform::sql::run(kServersChoice, {}, connection);
            } catch (const platform::DatabaseError &) {
                // A connection lost meanwhile takes the session's choice with it.
            }
        });
        const int changed = stock::settlePhysical(physicalTargets(), {}, {}, connection, stock::Locking::EveryFirst);
        transaction.commit();
        return changed;
    });
}

bool startsFromCount(const QDate &today, platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    query.setSql(QString::fromLatin1(kPreviousYearCount));
    const QVariantMap values = years(today);
    query.bind(QStringLiteral("inicioanterior"), values.value(QStringLiteral("inicioanterior")))
        .bind(QStringLiteral("fimanterior"), values.value(QStringLiteral("fimanterior")))
        .Open();
    return query.fieldAt(0).AsInteger() > 0;
}

int rebuildFiscal(platform::Connection *connection)
{
    platform::LongJob longJob(connection);
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        const QDate today = platform::ServerClock::today(connection);
        const bool fromCount = startsFromCount(today, connection);
        auto period = [fromCount](const char *column) {
            return fromCount ? QStringLiteral("\n             and %1 between :inicio and :fim")
                                   .arg(QLatin1String(column))
                             : QString();
        };
        const QString sql =
            QString::fromLatin1(kFiscalTargets)
                .arg(fromCount ? QStringLiteral("ifnull(contagem.qt, 0)") : QStringLiteral("0"),
                     period("nfentradas.dtentrada"), period("nfsaidas.dtemissao"),
                     QString::fromLatin1(kProductionJoins)
                         .arg(period("producao.dtproducao"), period("movitens.dtmov")),
                     QString::fromLatin1(kProductionTerms), invoicing::ownReturnInvoiceSql(QStringLiteral("nfsaidas")),
                     stock::movedSumsSql(QStringLiteral("ifnull(nfentradasitens.qtent, 0)"),
                                         QStringLiteral("nfentradasitens")),
                     stock::movedTotalSql(QStringLiteral("entradas")));
        const int changed = stock::settleFiscal(sql, years(today), connection);
        transaction.commit();
        return changed;
    });
}

} // namespace recalculation
