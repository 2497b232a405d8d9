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
// typed by hand (no order) and those of orders out of statistics are outside.
// The titles come already summed per customer from the totals kept of each
// day, month and year (a year is 840,000 titles and 50,000 customers); the
// customers found are read then, with the city they have now. A city left
// empty and none are one row, as the titles that row opens are those of
// both. %1: the customers' sums.
constexpr auto kList = R"sql(
select straight_join ifnull(c.cidade, '') cidade, sum(s.vl) `sum(vlliq)`, sum(s.n) `count(*)`,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () percentual
from (%1) s
join cadcliente c on c.codcli = s.codcli
group by ifnull(c.cidade, '')
order by 1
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

SalesShareWindow::ListQuery TfrmAnaliseVendaPorCidade::listQuery() const
{
    const KeptTotals totals = customerTitleTotals(dt1->date(), dt2->date());
    return {QString::fromUtf8(kList).arg(totals.sql), totals.values};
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
