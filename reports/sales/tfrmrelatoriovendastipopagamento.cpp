/*
 * Sums the receivable titles billed in a period by the species they were created with, and shows
 * them as a list and as a pie. A search reopens the list, adds up its rows for the total and the
 * count, and redraws the pie from the same rows, so the three agree. Printing runs that search
 * first, then joins the design from report() with the list's rows. The list drives everything
 * else: a title whose species has no row in cadmoeda is missing from the list, the totals and the
 * pie alike.
 */
#include "reports/sales/tfrmrelatoriovendastipopagamento.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "reports/sales/saleskit.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Every title billed in the period, by the species it was created with.
constexpr auto kSpecies = R"sql(
select s.moedaorig, m.moeda, s.vl `SUM(contasreceber.vlliq)`, s.n `COUNT(*)`
from (select r.moedaorig, sum(r.vlliq) vl, count(*) n
      from contasreceber r
      where r.dtfaturamento between :d1 and :d2
      group by r.moedaorig) s
join cadmoeda m on m.codmoeda = s.moedaorig
order by m.moeda, s.moedaorig
)sql";

// For values only; the counts have masks of their own in the grid, the label and the printout.
const QString MoneyMask = u"##,##0.00"_s;

} // namespace

// Creates the two datasets first, since the grid and the labels are bound to them, and leaves the
// opening search for the end, when the dates, the grid and the chart view it needs exist.
TfrmRelatorioVendasTipoPagamento::TfrmRelatorioVendasTipoPagamento(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relatório de vendas por tipo de pagamento"_s);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryLista->setDisplayFormat(u"SUM(contasreceber.vlliq)"_s, MoneyMask);
    // COUNT(*) is the alias given in the statement, used as a plain field name here, in the grid
    // and in the printout.
    qryLista->setDisplayFormat(u"COUNT(*)"_s, u"##,##0.0"_s);

    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Today);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *detalhes = addPage(PageControl1, "tsDetalhes", u"Detalhes"_s);
    QWidget *grafico = addPage(PageControl1, "tsGrafico", u"Gráfico"_s);

    DBGrid1 = new DBGrid(detalhes);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Titled as the printout heads the columns.
    DBGrid1->setDataset(qryLista, {gridColumn(u"moedaorig"_s, u"Código"_s, 70), gridColumn(u"moeda"_s, u"Moeda"_s, 220),
                                   gridColumn(u"SUM(contasreceber.vlliq)"_s, u"Total"_s, 110),
                                   gridColumn(u"COUNT(*)"_s, u"Qtde."_s, 80)});
    DBGrid1->setToolTip(u"Este relatório mostra todas as vendas de um período de cada moeda."_s);
    // Both labels read qryTotal; total and qtde are the names under which the search stores the
    // two figures.
    lblTotal = totalLabel(detalhes, "lblTotal", qryTotal, u"total"_s, MoneyMask);
    lblQtde = totalLabel(detalhes, "lblQtde", qryTotal, u"qtde"_s, u"0"_s);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(u"Total de vendas:"_s, detalhes));
    foot->addWidget(lblTotal);
    foot->addSpacing(20);
    foot->addWidget(new QLabel(u"Quantidade de Lançamentos:"_s, detalhes));
    foot->addWidget(lblQtde);
    foot->addStretch(1);
    auto *box = new QVBoxLayout(detalhes);
    box->addWidget(DBGrid1, 1);
    box->addLayout(foot);

    DBChart1 = chartView(grafico, "DBChart1");
    (new QVBoxLayout(grafico))->addWidget(DBChart1);
    setClientSize(760, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
    openWithSearch(btnPesquisar);
}

// Runs in a fixed order: the list, then the figures and the slices, which both read its rows.
void TfrmRelatorioVendasTipoPagamento::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    reopen(qryLista, QString::fromUtf8(kSpecies), period);
    // Summed from the rows just read, with no second statement. Species of 30.00 with 2 titles and
    // 70.00 with 3 give a total of 100.00 and a count of 5; the cast keeps the count a whole
    // number.
    openFigures(qryTotal, {{u"total"_s, columnSum(*qryLista, u"SUM(contasreceber.vlliq)"_s)},
                           {u"qtde"_s, qint64(columnSum(*qryLista, u"COUNT(*)"_s))}});

    // The slices from the smallest value up; the legend at the left gives
    // each one's value and share.
    QList<PieSlice> slices = pieSlices(*qryLista, u"moeda"_s, u"SUM(contasreceber.vlliq)"_s);
    // Stable, so species with equal values keep the order in which pieSlices gave them.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const PieSlice &a, const PieSlice &b) { return a.value < b.value; });
    // The base of the shares written in the legend.
    double whole = 0;
    for (const PieSlice &s : slices)
        whole += s.value;
    QChart *chart = createPieChart(slices, {.title = u"Vendas por Tipo de Pagamento"_s, .marks = PieMarks::Percent});
    chart->legend()->setAlignment(Qt::AlignLeft);
    // Marker i is labelled from slice i, so the slices must be sorted before the chart is created
    // and left alone afterwards. The loop stops at the shorter of the two lists.
    const QList<QLegendMarker *> markers = chart->legend()->markers();
    // With slices of 25 and 75 the whole is 100 and the first share is 25 * 100 / 100 = 25. A
    // whole of 0 gives a share of 0 instead of a division by zero.
    for (int i = 0; i < markers.size() && i < slices.size(); ++i)
        markers.at(i)->setLabel(FormatFloat(MoneyMask, slices.at(i).value) + u"  "_s +
                                FormatFloat(u"##0.## %"_s, whole != 0 ? slices.at(i).value * 100 / whole : 0));
    showChart(DBChart1, chart);
}

// Builds the design without rows, which the caller adds. Its columns put the count before the
// value, the other way round from the grid.
GraphicReport TfrmRelatorioVendasTipoPagamento::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de vendas por tipo de pagamento"_s;
    // No page number and no printed-by line on this one.
    rv.headerCentre = {ReportText(u"'Período '+Param.D1+' a '+Param.D2"_s)};
    rv.columns = {{u"Código"_s, u"moedaorig"_s, {}, Qt::AlignLeft, 8},
                  {u"Moeda"_s, u"moeda"_s, {}, Qt::AlignLeft, 40},
                  {u"Qtde."_s, u"COUNT(*)"_s, u"##,##0.0"_s, Qt::AlignRight, 10},
                  {u"Total"_s, u"SUM(contasreceber.vlliq)"_s, MoneyMask, Qt::AlignRight, 12}};
    // Both totals are ready-made texts, passed in as the parameters QT and TOT set below.
    rv.totals = {{u"Quantidade de Lançamentos:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.QT"_s},
                 {u"Total de Vendas:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.TOT"_s}};
    rv.setParam(u"D1"_s, dt1->typed());
    rv.setParam(u"D2"_s, dt2->typed());
    // With the figures closed or empty, both totals print as zero instead of reading a field that
    // has no row.
    const bool open = qryTotal->Active() && !qryTotal->IsEmpty();
    rv.setParam(u"QT"_s, open ? QString::number(qryTotal->FieldByName(u"qtde"_s).AsFloat(), 'f', 0) : u"0"_s);
    rv.setParam(u"TOT"_s, FormatFloat(MoneyMask, open ? qryTotal->FieldByName(u"total"_s).AsFloat() : 0));
    return rv;
}

void TfrmRelatorioVendasTipoPagamento::btnImprimirClick()
{
    // The heading names the period as typed: the species and totals under it
    // are searched for that period first.
    btnPesquisarClick();
    GraphicReport rv = report();
    // The report holds a pointer to these rows, so they must outlive the preview.
    const QueryRows rows(*qryLista);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelatorioVendasTipoPagamento)
