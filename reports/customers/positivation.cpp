#include "reports/customers/positivation.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/data/query.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"
#include "reports/customers/customerkit.h"
#include "reports/sales/saleskit.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace positivation {

namespace {

// The period's orders are summed through their covering index by order date
// first, a salesperson's and customer's pair a row, and only the registers of
// the pairs found are read then. %1: the salesperson's condition, or nothing.
// The analysis shows a list per customer and a list per salesperson of the
// same pairs: it gathers them once into a table of the connection's own
// (grouping a year of a busy shop's orders takes a third of a second), kept
// in memory, where writing it costs next to nothing (on disk it cost as much
// as the grouping), with room for the pairs of many years (three years of a
// shop of a million orders are 556,425 pairs, some 16 MB, the server's
// default most for such a table).
constexpr auto kDropPairs = "drop temporary table if exists tmp_positivacao";
constexpr auto kGatherPairs = R"sql(
set statement max_heap_table_size = 1073741824 for
create temporary table tmp_positivacao engine = memory
%1
)sql";
constexpr auto kGathered = "tmp_positivacao";
// %2: how the server groups. A year's orders of a busy shop are some 330,000
// rows falling into 255,000 pairs, nearly one a row: grouped by sorting them
// (sql_big_result) they take under half the time of a table of groups looked
// up at every row. A pair's sum then adds its orders in the sort's order, not
// the period's: the same to far below the cent (at most 2.3e-10 over a
// year), so every figure shown and printed stays the same.
constexpr auto kBigResult = "sql_big_result";
constexpr auto kPairs = R"sql(
select %2 p.codfunc, p.codcli, count(*) n, sum(ifnull(p.vlliquido, 0)) v
from pedido p force index (ix_pedido_vendas_pedido)
where p.Estatistica = 'S' and p.dtpedido between :d1 and :d2 %1
group by p.codfunc, p.codcli
)sql";

// The pairs are summed per customer before the customers' register is read:
// a year of a busy shop has some hundreds of thousands of pairs but only
// tens of thousands of customers, and a look-up of the register per pair cost
// most of the search. A customer's pairs are summed in the pairs' order, as
// one grouping of pairs and registers would, so the sums of the values keep
// every digit. %1: the pairs, a table or a statement in brackets.
constexpr auto kCustomers = R"sql(
select straight_join c.codcli, c.cliente, t.qtde, t.valor, 1 positiva
from (select straight_join s.codcli, sum(s.n) qtde, sum(s.v) valor
      from %1 s
      join cadfunc f on f.codfunc = s.codfunc
      group by s.codcli) t
join cadcliente c on c.codcli = t.codcli
order by t.qtde desc, c.cliente, c.codcli
)sql";

// Each pair's customer is found among the customers' codes gathered once
// (materializedSubqueries), not by a look-up of the register per pair;
// straight_join keeps the server from turning the condition back into that
// join. %1: the pairs.
constexpr auto kSalespeople = R"sql(
select straight_join f.codfunc, ifnull(f.Apelido, f.nome) nome, sum(s.n) qtde, sum(s.v) valor, count(*) positiva
from %1 s
join cadfunc f on f.codfunc = s.codfunc
where s.codcli in (select c.codcli from cadcliente c)
group by f.codfunc
order by positiva desc, nome, f.codfunc
)sql";

void formats(Query *list)
{
    list->setDisplayFormat(u"qtde"_s, u"00"_s);
    list->setDisplayFormat(u"positiva"_s, u"00"_s);
    list->setDisplayFormat(u"valor"_s, customers::MoneyMask);
}

} // namespace

QList<GridColumn> customerColumns()
{
    return {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 300),
            gridColumn(u"qtde"_s, u"Qtde"_s, 70), gridColumn(u"valor"_s, u"Valor"_s, 110),
            gridColumn(u"positiva"_s, u"Positivação"_s, 90)};
}

QList<GridColumn> salespersonColumns()
{
    return {gridColumn(u"codfunc"_s, u"Código"_s, 70), gridColumn(u"nome"_s, u"Vendedor"_s, 300),
            gridColumn(u"qtde"_s, u"Qt. Pedido"_s, 80), gridColumn(u"valor"_s, u"Valor"_s, 110),
            gridColumn(u"positiva"_s, u"Positivação"_s, 90)};
}

void openCustomers(Query *list, const QDate &d1, const QDate &d2, const QVariant &codfunc)
{
    QVariantMap values{{u"d1"_s, d1}, {u"d2"_s, d2}};
    QString condition;
    if (codfunc.isValid()) {
        condition = u"and p.codfunc = :codfunc"_s;
        values.insert(u"codfunc"_s, codfunc);
    }
    list->Close();
    list->setSql(
        QString::fromUtf8(kCustomers).arg(u'(' + QString::fromUtf8(kPairs).arg(condition, QString()) + u')'));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        list->bind(it.key(), it.value());
    list->Open();
    formats(list);
}

void openAnalysis(Query *customers, Query *salespeople, const QDate &d1, const QDate &d2)
{
    Query gather(nullptr);
    gather.setSql(QString::fromLatin1(kDropPairs));
    gather.ExecSQL();
    gather.setSql(QString::fromUtf8(kGatherPairs)
                      .arg(QString::fromUtf8(kPairs).arg(QString(), QString::fromLatin1(kBigResult))));
    gather.bind(u"d1"_s, d1).bind(u"d2"_s, d2);
    gather.ExecSQL();
    customers->Close();
    customers->setSql(QString::fromUtf8(kCustomers).arg(QString::fromLatin1(kGathered)));
    customers->Open();
    formats(customers);
    salespeople->Close();
    salespeople->setSql(materializedSubqueries(QString::fromUtf8(kSalespeople).arg(QString::fromLatin1(kGathered))));
    salespeople->Open();
    formats(salespeople);
}

void openTotals(Query *totals, const Query &customers)
{
    const QueryRows rows(customers);
    qint64 qtde = 0;
    Money valor;
    for (int row = 0; row < rows.count(); ++row) {
        qtde += rows.value(row, u"qtde"_s).toLongLong();
        valor += Money::fromDouble(printNumber(rows.value(row, u"valor"_s)).value_or(0));
    }
    openFigures(totals, {{u"qtde"_s, qtde},
                         {u"valor"_s, valor.toDouble()},
                         {u"positiva"_s, qint64(rows.count())}});
    totals->setDisplayFormat(u"qtde"_s, u"00"_s);
    totals->setDisplayFormat(u"positiva"_s, u"00"_s);
    totals->setDisplayFormat(u"valor"_s, customers::MoneyMask);
}

void print(PrintJob &job, const ReportRows &rows, const Printout &printout, bool bySalesperson)
{
    using namespace Style;
    ListingHeader header{
        .title = u"Análise de Positivação de Clientes"_s,
        .subtitle = u"Dt. Pedido: "_s + printout.d1 + u" a "_s + printout.d2,
        .subtitleStyle = Cpi12,
        .subtitle2 = printout.vendedor.isEmpty() ? QString() : u"Vendedor(a): "_s + printout.vendedor,
        .subtitle2Style = Cpi12 | Bold,
    };
    Listing listing;
    // Each text ends before the next heading, the last at the page's edge
    // (17 cpi letters on the page's 12 cpi columns).
    if (bySalesperson) {
        header.headings = {{1, u"Código"_s}, {10, u"Vendedor"_s}, {60, u"Qt. Pedido"_s}, {75, u"Valor"_s},
                           {88, u"Positivação"_s}};
        listing.detail.cells = {
            {.column = 1, .style = Cpi17, .field = u"codfunc"_s, .room = 12},
            {.column = 10, .style = Cpi17, .field = u"nome"_s, .room = 71},
            {.column = 60, .style = Cpi17, .field = u"qtde"_s, .mask = u"00"_s, .room = 21},
            {.column = 75, .style = Cpi17, .field = u"valor"_s, .mask = customers::MoneyMask, .room = 18},
            {.column = 88, .style = Cpi17, .field = u"positiva"_s, .mask = u"00"_s, .room = 12},
        };
    } else {
        header.headings = {{1, u"Código"_s}, {10, u"Cliente"_s}, {50, u"Qtde"_s}, {70, u"Valor"_s}};
        listing.detail.cells = {
            {.column = 1, .style = Cpi17, .field = u"codcli"_s, .room = 12},
            {.column = 10, .style = Cpi17, .field = u"cliente"_s, .room = 57},
            {.column = 50, .style = Cpi17, .field = u"qtde"_s, .mask = u"00"_s, .room = 28},
            {.column = 70, .style = Cpi17, .field = u"valor"_s, .mask = customers::MoneyMask, .room = 38},
        };
    }
    listing.pageHeader = ListingHeaderCells(header);
    listing.total.cells = {{.column = 1, .text = SeparatorLine}};
    printListing(job, listing, rows);
    // The totals under the rule, after a page test of their own; each figure
    // whole after its caption, up to the next total or the page's edge.
    const auto figure = [](const QVariant &value, const QString &mask) {
        return CellValue([value, mask](const PrintContext &) {
            return QVariant(formatPrintValue(value.isNull() ? QVariant(0) : value, mask));
        });
    };
    printBand(job,
              Band{.cells = {{.column = 1, .style = Cpi17 | Bold, .text = u"Quantidade: "_s,
                              .value = figure(printout.qtde, u"00"_s), .room = 55, .figure = true},
                             {.column = 40, .style = Cpi17 | Bold, .text = u"Total Geral: "_s,
                              .value = figure(printout.valor, customers::MoneyMask), .room = 57, .figure = true},
                             {.column = 80, .style = Cpi17 | Bold, .text = u"Positivação: "_s,
                              .value = figure(printout.positiva, u"00"_s), .room = 24, .figure = true}}},
              PrintContext());
}

} // namespace positivation
