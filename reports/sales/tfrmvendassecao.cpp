/*
 * Splits the order lines billed in a period by section, for one department or for all of them. The
 * window can be opened alone, or be handed a period and a department through prepare(), which
 * searches at once. The base window runs the search; listQuery() adds the department's condition
 * only when a code is held.
 */
#include "reports/sales/tfrmvendassecao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QChartView>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Every billed order of the period, also those kept out of the statistics.
// Each line counts once, with its own value. %1: the department's condition,
// %2: the products' sums.
constexpr auto kList = R"sql(
select straight_join se.codsecao, se.secao, sum(s.vl) VALOR, sum(s.n) linhas,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () PERCENTUAL
from (%2) s
join cadprod pr on pr.codprod = s.codprod
join cadfornec fo on fo.codfornec = pr.codfornec
join cadsecao se on se.codsecao = pr.codsecao
join caddepartamento d on d.coddepto = se.coddepto
where true %1
group by se.codsecao, se.secao
order by se.secao, se.codsecao
)sql";

// Begins with "and" because it follows "where true" in kList, which stays valid when the condition
// is left out.
const QString Department = u"and se.coddepto = :coddepto"_s;

} // namespace

TfrmVendasSecao::TfrmVendasSecao(QWidget *owner)
    : SalesShareWindow(owner, {.caption = u"Analise de Vendas por Seção"_s,
                               .listName = u"qrySecao"_s,
                               .countCaption = u"Quantidade de Pedidos Encontrados:"_s,
                               .valueCaption = u"Valor dos Pedidos Encontrados:"_s,
                               .countField = u"qtde"_s,
                               .valueField = u"VALOR"_s,
                               .listCountField = u"linhas"_s,
                               .listValueField = u"VALOR"_s,
                               .columns = {gridColumn(u"codsecao"_s, u"Código"_s, 70),
                                           gridColumn(u"secao"_s, u"Seção"_s, 280),
                                           gridColumn(u"VALOR"_s, u"Valor"_s, 120, u"##,##0.00"_s),
                                           gridColumn(u"PERCENTUAL"_s, u"Percentual"_s, 120, u"##,##0.000 %"_s)},
                               .chartPages = {u"Gráfico de Vendas"_s}})
{
    qryLista->setDisplayFormat(u"VALOR"_s, u"##,##0.00"_s);
    qryLista->setDisplayFormat(u"PERCENTUAL"_s, u"##,##0.000 %"_s);
    PageControl1->setCurrentIndex(0);
    // No department has been handed over at this point, so a search from here covers all of them
    // unless prepare() sets one first.
    openWithSearch(btnPesquisar);
}

// The dates and the department must be set before the search, since listQuery() reads all three.
// The department is kept, so later searches in this window stay within it.
void TfrmVendasSecao::prepare(const DepartmentSections &department)
{
    dt1->setText(department.dt1);
    dt2->setText(department.dt2);
    m_coddepto = department.coddepto;
    PageControl1->setCurrentIndex(0);
    btnPesquisarClick();
}

// Counts all billed orders, while the department window counts only those in the statistics. A
// department showing 100 there can have sections adding up to 120 here, when 20 lies outside the
// statistics.
SalesShareWindow::ListQuery TfrmVendasSecao::listQuery() const
{
    const ProductTotals totals = productTotals(SalesDate::Billing, SalesCounted::All, dt1->date(), dt2->date());
    // Both markers are replaced in one call, so a percent sign followed by a digit inside the
    // inserted text would not be taken for a marker.
    ListQuery list{QString::fromUtf8(kList).arg(m_coddepto.isNull() ? QString() : Department, totals.sql),
                   totals.values};
    // Bound only when the condition that names :coddepto is in the statement; both tests must stay
    // the same.
    if (!m_coddepto.isNull())
        list.values.insert(u"coddepto"_s, m_coddepto);
    return list;
}

// A closed list gives a pie without slices.
void TfrmVendasSecao::drawCharts()
{
    // The sections' shares, as the department window draws its own.
    showChart(charts.at(0), createPieChart(qryLista->Active() ? pieSlices(*qryLista, u"secao"_s, u"VALOR"_s)
                                                              : QList<PieSlice>{},
                                           {.marks = PieMarks::Percent}));
}

// Covers the same rows as the grid, so it is limited to the department when one is held.
GraphicReport TfrmVendasSecao::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de Vendas por Seção"_s;
    rv.columns = {{u"Código"_s, u"codsecao"_s, {}, Qt::AlignLeft, 8},
                  {u"Seção"_s, u"secao"_s, {}, Qt::AlignLeft, 40},
                  {u"Valor"_s, u"VALOR"_s, u"##,##0.00"_s, Qt::AlignRight, 14},
                  {u"% Valor"_s, u"PERCENTUAL"_s, u"##,##0.000 %"_s, Qt::AlignRight, 12}};
    finishReport(rv);
    return rv;
}

TARVELO_REGISTER_WINDOW(TfrmVendasSecao)
