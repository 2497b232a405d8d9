/*
 * Groups the receivable titles billed in a period by term and shows them as a list, three figures
 * and a pie. A search reads the database once, into qryPrazo, and works out the rest from those
 * rows: the figures go into qryResumo, which feeds the labels, and the counts become the slices.
 * Printing repeats the search, then takes the dates, the label texts and a saved picture of the
 * chart for the report. report() therefore shows whatever the last search left on the screen.
 */
#include "reports/sales/tfrmanaliseprazo.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A title without one of its dates has term 0. The share is one of counts,
// not of values.
constexpr auto kTerms = R"sql(
select ifnull(datediff(r.dtvencimento, r.dtfaturamento), 0) prazo, sum(r.vlliq) `sum(vlliq)`,
       count(*) `count(*)`, count(*) * 100 / sum(count(*)) over () percentual
from contasreceber r
where r.dtfaturamento between :d1 and :d2
group by prazo
order by percentual desc, prazo
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmAnalisePrazo::TfrmAnalisePrazo(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de vendas por prazo"_s);
    // Both datasets are created before the widgets, as the labels and the grid below are handed
    // these pointers, which are null until now.
    qryPrazo = dataset(u"qryPrazo"_s);
    qryPrazo->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryResumo = dataset(u"qryResumo"_s);
    qryResumo->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *lista = addPage(PageControl1, "tsRelacao", u"Relação de Vendas"_s);
    QWidget *grafico = addPage(PageControl1, "tsGrafico", u"Gráfico de Vendas"_s);

    // The field names qtde, total and media are the keys btnPesquisarClick gives to openFigures; a
    // name changed in one place has to change in the other.
    lblQtde = totalLabel(lista, "lblQtde", qryResumo, u"qtde"_s, u"0"_s);
    lblValor = totalLabel(lista, "lblValor", qryResumo, u"total"_s, MoneyMask);
    lblMedia = totalLabel(lista, "lblMedia", qryResumo, u"media"_s, u"##,##0.000"_s);
    auto *figures = new QGridLayout;
    figures->addWidget(new QLabel(u"Quantidade de Títulos Encontrados:"_s, lista), 0, 0);
    figures->addWidget(lblQtde, 0, 1);
    figures->addWidget(new QLabel(u"Valor dos Títulos Encontrados:"_s, lista), 1, 0);
    figures->addWidget(lblValor, 1, 1);
    figures->addWidget(new QLabel(u"Prazo Médio:"_s, lista), 2, 0);
    figures->addWidget(lblMedia, 2, 1);
    figures->setColumnStretch(2, 1);
    DBGrid1 = new DBGrid(lista);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The field names are the column aliases of kTerms, so sum(vlliq) and count(*) are plain names
    // here, not expressions. The share is already multiplied by 100 in the query: 3 titles out of
    // 12 arrive as 25.
    DBGrid1->setDataset(qryPrazo, {gridColumn(u"prazo"_s, u"Prazo (dias)"_s, 90),
                                   gridColumn(u"sum(vlliq)"_s, u"Total"_s, 120, MoneyMask),
                                   gridColumn(u"count(*)"_s, u"Quantidade"_s, 90),
                                   gridColumn(u"percentual"_s, u"Percentual"_s, 110, u"##,##0.0000 %"_s)});
    auto *box = new QVBoxLayout(lista);
    box->addLayout(figures);
    box->addWidget(DBGrid1, 1);

    DBChart1 = chartView(grafico, "DBChart1");
    (new QVBoxLayout(grafico))->addWidget(DBChart1);
    setClientSize(760, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

void TfrmAnalisePrazo::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    reopen(qryPrazo, QString::fromUtf8(kTerms), period);
    // The summary from the terms just read: the mean term weighted by value
    // is the sum of each term times its titles' value over the whole value.
    double weighted = 0;
    // Two titles of 100 each at 30 days and one of 100 at 60 days give the rows 30/200 and 60/100.
    // The sum is 30 * 200 + 60 * 100 = 12000, and over the total of 300 the mean is 40 days. A
    // title due before its billing has a negative term and pulls the mean down.
    const QueryRows rows(*qryPrazo);
    for (int row = 0; row < rows.count(); ++row)
        weighted += rows.value(row, u"prazo"_s).toDouble() * rows.value(row, u"sum(vlliq)"_s).toDouble();
    // Total and count are taken while qryPrazo is still open, since it may be closed further down.
    const double total = columnSum(*qryPrazo, u"sum(vlliq)"_s);
    const qint64 count = qint64(columnSum(*qryPrazo, u"count(*)"_s));
    // A total of zero leaves the mean null instead of dividing by zero. That happens with no
    // titles, and also when the values found cancel out.
    openFigures(qryResumo, {{u"total"_s, total},
                            {u"qtde"_s, count},
                            {u"media"_s, total != 0 ? QVariant(weighted / total) : QVariant()}});
    // With no titles the list is closed, and the Active test below then leaves the pie without
    // slices. qryResumo stays open with a count of 0, which btnImprimirClick relies on.
    if (count < 1)
        qryPrazo->Close();
    // Titles counted per term; the label shows the term and its share.
    QList<PieSlice> slices;
    if (qryPrazo->Active())
        slices = pieSlices(*qryPrazo, u"prazo"_s, u"count(*)"_s);
    QChart *chart = createPieChart(slices, {.marks = PieMarks::LabelAndPercent, .legend = false});
    chart->setBackgroundBrush(Qt::white);
    showChart(DBChart1, chart);
}

// Fills in everything but the rows, which the caller attaches. It is not const because saving the
// chart changes m_grafico.
GraphicReport TfrmAnalisePrazo::report()
{
    // The picture is saved first, as the report refers to it by its path further down.
    m_grafico.save(DBChart1->chart());
    GraphicReport rv;
    rv.title = u"Relação de Vendas por Prazo"_s;
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    rv.headerCentre = {ReportText(u"'Período: '+Param.D1+' a '+Param.D2"_s)};
    rv.columns = {{u"Prazo"_s, u"prazo"_s, {}, Qt::AlignRight, 10},
                  {u"Valor"_s, u"sum(vlliq)"_s, MoneyMask, Qt::AlignRight, 14},
                  {u"Quantidade"_s, u"count(*)"_s, {}, Qt::AlignRight, 12},
                  {u"Percentual"_s, u"percentual"_s, u"##,##0.0000 %"_s, Qt::AlignRight, 14}};
    rv.columnRules = true;
    rv.totals = {{u"Quantidade de Títulos Encontrados:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.QT"_s},
                 {u"Valor dos Títulos Encontrados:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.TOT"_s},
                 {u"Prazo Médio:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.MEDIA"_s}};
    rv.pictures = {{.file = m_grafico.path(), .ownPage = true, .pageTitle = u"Gráfico de Vendas por Prazo"_s}};
    // The parameter names must match the Param. names used in the texts above. The figures are
    // copied from the labels, already formatted, so paper and screen read the same.
    rv.setParam(u"D1"_s, dt1->typed());
    rv.setParam(u"D2"_s, dt2->typed());
    rv.setParam(u"QT"_s, lblQtde->text());
    rv.setParam(u"TOT"_s, lblValor->text());
    rv.setParam(u"MEDIA"_s, lblMedia->text());
    return rv;
}

void TfrmAnalisePrazo::btnImprimirClick()
{
    btnPesquisarClick();
    // The count is tested on qryResumo because the search has closed qryPrazo when nothing was
    // found.
    if (qryResumo->FieldByName(u"qtde"_s).AsInteger() == 0) {
        warnBox(u"Não há lançamentos no período informado."_s, this);
        return;
    }
    GraphicReport rv = report();
    // The report keeps only a pointer to the rows, so they are held in a local that outlives the
    // preview call.
    const QueryRows rows(*qryPrazo);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnalisePrazo)
