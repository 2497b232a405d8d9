/*
 * Splits the order lines billed in a period by their product's supplier, with each supplier's
 * share of the value and of the quantity. The base window runs the search and shows the figures;
 * this class supplies the field names, the statement, the two pies and the printed columns. The
 * sums per product come from productTotals and are grouped by supplier in kList. The joins are
 * inner ones, so a product without a registered supplier is left out of the rows and of the whole
 * on which the shares are based.
 */
#include "reports/sales/tfrmvendaporfornecedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QChartView>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Each line counts once, with its own value.
constexpr auto kList = R"sql(
select straight_join fo.codfornec, fo.fornecedor, sum(s.qt) qtde, sum(s.vl) valor, sum(s.n) linhas,
       sum(s.vl) * 100 / sum(sum(s.vl)) over () percentual_vlvenda,
       sum(s.qt) * 100 / sum(sum(s.qt)) over () percentual_qtde
from (%1) s
join cadprod pr on pr.codprod = s.codprod
join cadfornec fo on fo.codfornec = pr.codfornec
group by fo.codfornec, fo.fornecedor
order by percentual_vlvenda desc, fo.codfornec
)sql";

} // namespace

// The list's field names given here, linhas and valor among them, must match the aliases in kList.
TfrmVendaPorFornecedor::TfrmVendaPorFornecedor(QWidget *owner)
    : SalesShareWindow(owner, {.caption = u"Análise de Vendas por Fornecedor"_s,
                               .listName = u"qryFornec"_s,
                               .countCaption = u"Quantidade de Pedidos Encontrados:"_s,
                               .valueCaption = u"Valor dos Pedidos Encontrados:"_s,
                               .countField = u"qtde"_s,
                               .valueField = u"valor"_s,
                               .listCountField = u"linhas"_s,
                               .listValueField = u"valor"_s,
                               .columns = {gridColumn(u"codfornec"_s, u"Código"_s, 80),
                                           gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 240),
                                           gridColumn(u"qtde"_s, u"Quantidade"_s, 90),
                                           gridColumn(u"valor"_s, u"Valor"_s, 110, u"##,##0.00"_s),
                                           gridColumn(u"percentual_vlvenda"_s, u"% Valor"_s, 130,
                                                      u"##,##0.000 %"_s),
                                           gridColumn(u"percentual_qtde"_s, u"% Qtde"_s, 120,
                                                      u"##,##0.000 %"_s)},
                               .chartPages = {u"Gráfico de Vendas (Vendas)"_s, u"Gráfico de Venda (Quantidades)"_s}})
{
    qryLista->setDisplayFormat(u"valor"_s, u"##,##0.00"_s);
    qryLista->setDisplayFormat(u"percentual_vlvenda"_s, u"##,##0.000 %"_s);
    qryLista->setDisplayFormat(u"percentual_qtde"_s, u"##,##0.000 %"_s);
    PageControl1->setCurrentIndex(0);
    // Called here and not in the base constructor, where a search could not yet reach this class's
    // listQuery() and drawCharts().
    openWithSearch(btnPesquisar);
}

// The sums per product fill %1, and their values travel with the statement that binds them. The
// shares are computed by the server over all suppliers: values of 30 and 70 give 30 * 100 / 100 =
// 30 and 70. A whole of 0 gives a null share.
SalesShareWindow::ListQuery TfrmVendaPorFornecedor::listQuery() const
{
    const KeptTotals totals = productTotals(SalesDate::Billing, SalesCounted::InStatistics, dt1->date(), dt2->date());
    return {QString::fromUtf8(kList).arg(totals.sql), totals.values};
}

// The charts follow the order of chartPages: value first, quantity second. With the list closed,
// each page gets a pie without slices.
void TfrmVendaPorFornecedor::drawCharts()
{
    const bool open = qryLista->Active();
    showChart(charts.at(0), createPieChart(open ? pieSlices(*qryLista, u"fornecedor"_s, u"valor"_s) : QList<PieSlice>{},
                                           {.marks = PieMarks::Percent}));
    showChart(charts.at(1), createPieChart(open ? pieSlices(*qryLista, u"fornecedor"_s, u"qtde"_s) : QList<PieSlice>{},
                                           {.marks = PieMarks::Percent}));
}

GraphicReport TfrmVendaPorFornecedor::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de Vendas por Fornecedores"_s;
    // Each share stands beside its own figure on paper, while the grid puts both shares at the
    // end.
    rv.columns = {{u"Código"_s, u"codfornec"_s, {}, Qt::AlignLeft, 8},
                  {u"Fornecedor"_s, u"fornecedor"_s, {}, Qt::AlignLeft, 36},
                  {u"Quantidade"_s, u"qtde"_s, u"##,##0.000"_s, Qt::AlignRight, 12},
                  {u"% Qtde"_s, u"percentual_qtde"_s, u"##,##0.000 %"_s, Qt::AlignRight, 11},
                  {u"Valor"_s, u"valor"_s, u"##,##0.00"_s, Qt::AlignRight, 13},
                  {u"% Valor"_s, u"percentual_vlvenda"_s, u"##,##0.000 %"_s, Qt::AlignRight, 11}};
    finishReport(rv);
    return rv;
}

TARVELO_REGISTER_WINDOW(TfrmVendaPorFornecedor)
