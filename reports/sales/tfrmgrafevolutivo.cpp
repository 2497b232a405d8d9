/*
 * Shows the billed orders of one salesperson per day, as a line chart on one page and as figures
 * with a grid on the other. Another window hands over the period and the salesperson through
 * prepare(), which stores them and runs the first search with them. Each search binds the same
 * values to two queries: qryDias gives the rows for the grid and the chart, qryTotal the single
 * row behind the four labels. The user can change the dates and search again, but the salesperson
 * stays the one handed over.
 */
#include "reports/sales/tfrmgrafevolutivo.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Always by billing date, whatever the salesperson window searched by.
constexpr auto kDays = R"sql(
select p.dtfatura, count(*) `count(*)`, sum(ifnull(p.vlliquido, 0)) Valor
from pedido p force index (ix_pedido_vendas_fatura)
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2 and p.codfunc = :codfunc
group by p.dtfatura
order by p.dtfatura
)sql";

// Mean and deviation over the orders, not over the days.
constexpr auto kTotals = R"sql(
select count(*) `count(*)`, sum(ifnull(p.vlliquido, 0)) valor, avg(p.vlliquido) media,
       stddev_samp(p.vlliquido) desvio
from pedido p force index (ix_pedido_vendas_fatura)
join cadfunc f on f.codfunc = p.codfunc
where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2 and p.codfunc = :codfunc
)sql";

// Shared by the day values and the three money labels, so that they are formatted alike.
const QString MoneyMask = QStringLiteral("##,##0.00");

} // namespace

TfrmGrafEvolutivo::TfrmGrafEvolutivo(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Gráfico Evolutivo"));
    qryDias = dataset(QStringLiteral("qryDias"));
    qryDias->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryDias->setDisplayFormat(QStringLiteral("count(*)"), QStringLiteral("00"));
    qryDias->setDisplayFormat(QStringLiteral("Valor"), MoneyMask);

    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    // This period only stands until prepare() writes the dates it receives over it.
    std::tie(D1, D2) = addPeriod(QStringLiteral("D1"), QStringLiteral("D2"), PeriodDefault::MonthToDate);
    addLabel(QStringLiteral("Vendedor:"));
    // Empty until prepare() puts in the salesperson's name.
    lblVendedor = addLabel(QString());
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    QFont bold = lblVendedor->font();
    bold.setBold(true);
    lblVendedor->setFont(bold);
    lblVendedor->setMinimumWidth(200);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QWidget *grafico = addPage(PageControl1, "tsGrafico", QStringLiteral("Gráfico"));
    QWidget *detalhes = addPage(PageControl1, "tsDetalhes", QStringLiteral("Detalhes"));
    bodyLayout()->insertWidget(0, PageControl1, 1);

    DBChart1 = chartView(grafico, "DBChart1");
    auto *chart = new QVBoxLayout(grafico);
    chart->addWidget(DBChart1);

    // The labels read the aliases of kTotals, the grid those of kDays: the amount is valor in the
    // first and Valor in the second.
    lblTotal = totalLabel(detalhes, "lblTotal", qryTotal, QStringLiteral("valor"), MoneyMask);
    lblQuantidade = totalLabel(detalhes, "lblQuantidade", qryTotal, QStringLiteral("count(*)"), QStringLiteral("00"));
    // Orders of 100 and 200 on one day and of 600 on the next have a mean of 900 / 3 = 300; the
    // mean of the two days would be 450. An order with a null vlliquido is counted and adds 0 to
    // the total, but avg leaves it out: 100, 200 and a null give a count of 3 and a mean of 150.
    lblMedia = totalLabel(detalhes, "lblMedia", qryTotal, QStringLiteral("media"), MoneyMask);
    // This is the sample deviation, which divides by the number of values less one. For 100, 200
    // and 600 it is the square root of 140000 / 2, about 264.58. With a single value the server
    // returns null, not 0.
    lblDesvio = totalLabel(detalhes, "lblDesvio", qryTotal, QStringLiteral("desvio"), MoneyMask);
    auto *figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("Total:"), detalhes));
    figures->addWidget(lblTotal);
    figures->addSpacing(16);
    figures->addWidget(new QLabel(QStringLiteral("Quantidade:"), detalhes));
    figures->addWidget(lblQuantidade);
    figures->addSpacing(16);
    figures->addWidget(new QLabel(QStringLiteral("Média:"), detalhes));
    figures->addWidget(lblMedia);
    figures->addSpacing(16);
    figures->addWidget(new QLabel(QStringLiteral("Desvio Padrão:"), detalhes));
    figures->addWidget(lblDesvio);
    figures->addStretch(1);
    DBGrid1 = new DBGrid(detalhes);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryDias, {gridColumn(QStringLiteral("dtfatura"), QStringLiteral("Faturamento"), 100),
                                  gridColumn(QStringLiteral("count(*)"), QStringLiteral("Quantidade"), 90,
                                             QStringLiteral("00")),
                                  gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 120, MoneyMask)});
    auto *details = new QVBoxLayout(detalhes);
    details->addLayout(figures);
    details->addWidget(DBGrid1, 1);
    setClientSize(900, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// Dates, salesperson and name are all set before the search, because btnPesquisarClick reads the
// dates back from the edits and the salesperson from m_codfunc.
void TfrmGrafEvolutivo::prepare(const SalespersonEvolution &evolution)
{
    D1->setText(evolution.d1);
    D2->setText(evolution.d2);
    // Kept in a member, as no widget holds the code and later searches need it again.
    m_codfunc = evolution.codfunc;
    lblVendedor->setText(evolution.nome);
    btnPesquisarClick();
    // Brings the chart to the front, whichever page was open before.
    PageControl1->setCurrentIndex(0);
}

void TfrmGrafEvolutivo::btnPesquisarClick()
{
    // One map serves both queries, so the rows and the figures cannot be searched with different
    // periods or salespeople. Both ends of the period are included.
    const QVariantMap values{{QStringLiteral("d1"), D1->date()},
                             {QStringLiteral("d2"), D2->date()},
                             {QStringLiteral("codfunc"), m_codfunc}};
    reopen(qryDias, QString::fromUtf8(kDays), values);
    reopen(qryTotal, QString::fromUtf8(kTotals), values);
    // Drawn after qryDias is reopened, since the points are taken from its rows. A day without
    // counted orders has no row there.
    showChart(DBChart1, createDateLineChart(datePoints(*qryDias, QStringLiteral("dtfatura"), QStringLiteral("Valor")),
                                            {.colour = Qt::red, .valueMarks = true, .legend = false}));
}

TARVELO_REGISTER_WINDOW(TfrmGrafEvolutivo)
