#include "reports/sales/tfrmanalisevendaporcidade.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleshandoffs.h"
#include "reports/sales/saleskit.h"

#include <QChartView>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A title has one order and one customer: nothing here counts twice. Titles
// typed by hand (no order) are outside. The period's titles are summed per
// customer first and the customers found are read then: a year is 840,000
// titles and 50,000 customers.
//
// A short period checks each title against its order through the orders'
// small index by number (not the orders' rows).
constexpr auto kListShort = R"sql(
select straight_join c.cidade, sum(s.vl) `sum(vlliq)`, sum(s.n) `count(*)`,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () percentual
from (select r.codcli, sum(r.vlliq) vl, count(*) n
      from contasreceber r force index (ix_contasreceber_faturamento)
      join pedido p force index (ix_pedido_faturado) on p.numped = r.numped
      where r.dtfaturamento between :d1 and :d2 and p.Estatistica = 'S'
      group by r.codcli) s
join cadcliente c on c.codcli = s.codcli
group by c.cidade
order by c.cidade
)sql";

// Over more than two months one look-up per title costs more than reading
// every order counted in statistics once: the period's titles are held in
// memory keyed by their order's number and the orders' index by statistics
// is read through once against them (a hashed join; the server's default
// join buffer would hold a few thousand titles and read the orders again for
// each batch, hence the buffer sized for a year of titles). The join is the
// same inner join, so a title whose order is missing or out of statistics
// stays outside exactly as above.
constexpr auto kListLong = R"sql(
set statement join_cache_level = 4, join_buffer_size = 67108864, join_buffer_space_limit = 67108864 for
select straight_join c.cidade, sum(s.vl) `sum(vlliq)`, sum(s.n) `count(*)`,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () percentual
from (select straight_join r.codcli, sum(r.vlliq) vl, count(*) n
      from contasreceber r force index (ix_contasreceber_faturamento)
      join pedido p ignore index for join (primary) on p.numped = r.numped
      where r.dtfaturamento between :d1 and :d2 and p.Estatistica = 'S'
      group by r.codcli) s
join cadcliente c on c.codcli = s.codcli
group by c.cidade
order by c.cidade
)sql";

} // namespace

TfrmAnaliseVendaPorCidade::TfrmAnaliseVendaPorCidade(QWidget *owner)
    : SalesShareWindow(owner, {.caption = u"Análise de Vendas por Cidade (Contas Receber Gerado)"_s,
                               .listName = u"qryVenda"_s,
                               .countCaption = u"Quantidade de Títulos Encontrados:"_s,
                               .valueCaption = u"Valor dos Títulos Encontrados:"_s,
                               .countField = u"count(*)"_s,
                               .valueField = u"sum(vlliq)"_s,
                               .listCountField = u"count(*)"_s,
                               .listValueField = u"sum(vlliq)"_s,
                               .columns = {gridColumn(u"cidade"_s, u"Cidade"_s, 260),
                                           gridColumn(u"sum(vlliq)"_s, u"Valor"_s, 120, u"##,##0.00"_s),
                                           gridColumn(u"count(*)"_s, u"Qt. Títulos"_s, 90),
                                           gridColumn(u"percentual"_s, u"Percentual"_s, 120, u"##,##0.000 %"_s)},
                               .chartPages = {u"Gráfico de Vendas"_s}})
{
    qryLista->setDisplayFormat(u"sum(vlliq)"_s, u"##,##0.00"_s);
    qryLista->setDisplayFormat(u"percentual"_s, u"##,##0.000 %"_s);
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

QString TfrmAnaliseVendaPorCidade::listSql() const
{
    const bool longPeriod = dt1->date().addMonths(2) < dt2->date();
    return QString::fromUtf8(longPeriod ? kListLong : kListShort);
}

void TfrmAnaliseVendaPorCidade::drawCharts()
{
    showChart(charts.at(0), createPieChart(qryLista->Active() ? pieSlices(*qryLista, u"cidade"_s, u"percentual"_s)
                                                              : QList<PieSlice>{},
                                           {.marks = PieMarks::LabelAndPercent}));
}

GraphicReport TfrmAnaliseVendaPorCidade::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Vendas por Cidade"_s;
    rv.columns = {{u"Cidade"_s, u"cidade"_s, {}, Qt::AlignLeft, 36},
                  {u"Quantidade"_s, u"count(*)"_s, {}, Qt::AlignRight, 12},
                  {u"Valor"_s, u"sum(vlliq)"_s, u"##,##0.00"_s, Qt::AlignRight, 14},
                  {u"Percentual"_s, u"percentual"_s, u"##,##0.000 %"_s, Qt::AlignRight, 12}};
    finishReport(rv);
    return rv;
}

void TfrmAnaliseVendaPorCidade::DBGrid1DblClick()
{
    // An empty list has no city to open.
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    OpenWindowWith(windows::TfrmRelacaoDeTitulos, this,
                   CityTitles{dt1->typed(), dt2->typed(), qryLista->FieldByName(u"cidade"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseVendaPorCidade)
