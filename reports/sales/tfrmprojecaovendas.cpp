/*
 * Adds up the receivable titles billed on each day of a period and shows them as a grid, a total
 * and a line chart. Despite the window's title nothing is extrapolated: the figures are sums of
 * recorded titles, and a period reaching into the future brings only those already dated there. A
 * search fills qryDias from the database, and both the total in qryTotal and the points of the
 * chart are then taken from its rows.
 */
#include "reports/sales/tfrmprojecaovendas.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "reports/sales/saleskit.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Titles whose management account is not registered are left out. The
// period's titles are read from their index by billing date, which holds the
// account and the value, and each account looked up: the server would
// otherwise start from the accounts and read every title of each.
constexpr auto kDays = R"sql(
select sum(r.vlliq) `SUM(contasreceber.vlliq)`, r.dtfaturamento
from contasreceber r force index (ix_contasreceber_faturamento)
straight_join cadcontagerencial g on g.codconta = r.codconta
where r.dtfaturamento between :d1 and :d2
group by r.dtfaturamento
order by r.dtfaturamento
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmProjecaoVendas::TfrmProjecaoVendas(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Projeção de Vendas"_s);
    // The datasets come first because the grid and the total label below are handed these
    // pointers.
    qryDias = dataset(u"qryDias"_s);
    qryDias->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryDias->setDisplayFormat(u"SUM(contasreceber.vlliq)"_s, MoneyMask);

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *page = addPage(PageControl1, "tsGrafico", u"Gráfico Demonstrativo de Vendas"_s);

    // The dates and the search button sit on the page beside the chart and not in the header, so
    // they are built here by hand and given their starting period below.
    d1 = new DateEdit(page);
    d1->setObjectName(u"d1"_s);
    d2 = new DateEdit(page);
    d2->setObjectName(u"d2"_s);
    // The period is counted back from the server's date, so a wrong clock on the workstation does
    // not shift it.
    const auto [from, to] = defaultPeriod(PeriodDefault::Last30Days, ServerClock::today());
    d1->setDate(from);
    d2->setDate(to);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, page);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    DBGrid1 = new DBGrid(page);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The value column is named by the alias kDays gives to its sum. The same text is used for the
    // display format, the total and the chart, and has to match in all of them.
    DBGrid1->setDataset(qryDias, {gridColumn(u"SUM(contasreceber.vlliq)"_s, u"Valor"_s, 110),
                                  gridColumn(u"dtfaturamento"_s, u"Data"_s, 90)});
    lblTotal = totalLabel(page, "lblTotal", qryTotal, u"total"_s, u"R$ ##,##0.00"_s);
    DBChart1 = chartView(page, "DBChart1");
    DBChart1->setMinimumWidth(420);

    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(u"Dt. Inicial:"_s, page));
    dates->addWidget(d1);
    dates->addWidget(new QLabel(u"Dt. Final:"_s, page));
    dates->addWidget(d2);
    dates->addWidget(btnPesquisar);
    dates->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"Digite as data para a pesquisa:"_s, page));
    left->addLayout(dates);
    left->addWidget(DBGrid1, 1);
    left->addWidget(lblTotal);
    auto *row = new QHBoxLayout(page);
    row->addLayout(left);
    row->addWidget(DBChart1, 1);
    setClientSize(1000, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmProjecaoVendas::btnPesquisarClick()
{
    // Both dates are part of the period, as between includes its bounds.
    const QVariantMap period{{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
    reopen(qryDias, QString::fromUtf8(kDays), period);
    // The total is added up from the rows just read and not queried again, so it agrees with the
    // grid: days of 100, 250 and 50 give 400. This has to follow the reopening of qryDias, or it
    // would add up the previous search.
    openFigures(qryTotal, {{u"total"_s, columnSum(*qryDias, u"SUM(contasreceber.vlliq)"_s)}});
    // The query sorts by date, so the rows reach the line in time order. A day without titles has
    // no row.
    showChart(DBChart1, createDateLineChart(datePoints(*qryDias, u"dtfaturamento"_s, u"SUM(contasreceber.vlliq)"_s),
                                            {.title = u"Projeção de Vendas"_s, .points = false,
                                             .valueMarks = true, .legend = false}));
}

TARVELO_REGISTER_WINDOW(TfrmProjecaoVendas)
