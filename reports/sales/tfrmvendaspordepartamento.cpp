/*
 * Splits the order lines billed in a period by the department of their product's section, and
 * opens a department's sections when its row is chosen. The base window runs the search; this
 * class supplies the statement, the pie and the printed columns. The sums come from classTotals by
 * section and supplier, and kList groups them by department. Choosing a row hands the period and
 * the department's code to the sections window.
 */
#include "reports/sales/tfrmvendaspordepartamento.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleshandoffs.h"
#include "reports/sales/saleskit.h"

#include <QChartView>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Each line counts once, with its own value: the order's net total summed
// over its lines would count an order once per line. The lines are summed
// per section and supplier first (from the totals the orders keep), then
// per department; the share is taken over the same rows, so the list adds
// up to 100, and the header counts the lines.
constexpr auto kList = R"sql(
select straight_join d.coddepto, d.departamento, sum(s.vl) VALOR, sum(s.n) linhas,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () PERCENTUAL
from (%1) s
join cadfornec fo on fo.codfornec = s.codfornec
join cadsecao se on se.codsecao = s.codsecao
join caddepartamento d on d.coddepto = se.coddepto
group by d.coddepto, d.departamento
order by d.departamento, d.coddepto
)sql";

} // namespace

// The list's value field is VALOR, spelled as the alias in kList, while the header's own figure is
// named valor.
TfrmVendasPorDepartamento::TfrmVendasPorDepartamento(QWidget *owner)
    : SalesShareWindow(owner, {.caption = u"Análise de Vendas por Departamento"_s,
                               .listName = u"qryDepto"_s,
                               .countCaption = u"Quantidade de Pedidos Encontrados:"_s,
                               .valueCaption = u"Valor dos Pedidos Encontrados:"_s,
                               .countField = u"qtde"_s,
                               .valueField = u"valor"_s,
                               .listCountField = u"linhas"_s,
                               .listValueField = u"VALOR"_s,
                               .columns = {gridColumn(u"departamento"_s, u"Departamento"_s, 300),
                                           gridColumn(u"VALOR"_s, u"Valor"_s, 120, u"##,##0.00"_s),
                                           gridColumn(u"PERCENTUAL"_s, u"Percentual"_s, 120, u"##,##0.000 %"_s)},
                               .chartPages = {u"Gráfico de Vendas"_s}})
{
    qryLista->setDisplayFormat(u"VALOR"_s, u"##,##0.00"_s);
    qryLista->setDisplayFormat(u"PERCENTUAL"_s, u"##,##0.000 %"_s);
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    PageControl1->setCurrentIndex(0);
    openWithSearch(btnPesquisar);
}

// The sums go into kList before hashedJoin is applied, so it receives the whole statement. The
// supplier's table adds no column, but its inner join leaves out sums whose supplier is not
// registered.
SalesShareWindow::ListQuery TfrmVendasPorDepartamento::listQuery() const
{
    const KeptTotals totals = classTotals(SalesDate::Billing, SalesCounted::InStatistics, dt1->date(), dt2->date());
    return {hashedJoin(QString::fromUtf8(kList).arg(totals.sql)), totals.values};
}

// Also copes with a closed list, which gives a pie without slices.
void TfrmVendasPorDepartamento::drawCharts()
{
    showChart(charts.at(0), createPieChart(qryLista->Active() ? pieSlices(*qryLista, u"departamento"_s, u"VALOR"_s)
                                                              : QList<PieSlice>{},
                                           {.marks = PieMarks::Percent}));
}

// Prints the department's code, which the grid does not show.
GraphicReport TfrmVendasPorDepartamento::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de Vendas por Departamento"_s;
    rv.columns = {{u"Código"_s, u"coddepto"_s, {}, Qt::AlignLeft, 8},
                  {u"Departamento"_s, u"departamento"_s, {}, Qt::AlignLeft, 40},
                  {u"Valor"_s, u"VALOR"_s, u"##,##0.00"_s, Qt::AlignRight, 14},
                  {u"% Valor"_s, u"PERCENTUAL"_s, u"##,##0.000 %"_s, Qt::AlignRight, 12}};
    finishReport(rv);
    return rv;
}

// Acts on the list's current row, so an empty result is turned away with a message before any
// field is read.
void TfrmVendasPorDepartamento::DBGrid1DblClick()
{
    if (found() == 0) {
        warnBox(u"Não existem vendas selecionadas nesse período."_s, this);
        return;
    }
    // The dates go as typed text, which the sections window puts into its own date boxes. coddepto
    // is not a grid column; the statement must keep selecting it for this call.
    OpenWindowWith(windows::TfrmVendasSecao, this,
                   DepartmentSections{dt1->typed(), dt2->typed(),
                                      qryLista->FieldByName(u"coddepto"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmVendasPorDepartamento)
