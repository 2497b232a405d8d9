/*
 * Compares the revenue received in a period with the expenses paid in it. btnPesquisarClick() is
 * the centre: it reads both sides, puts each side's total in its own dataset, works out the result
 * and the cost percentage and rebuilds the two pies. Grids and total labels are tied to the
 * datasets, while the result and cost labels are set by hand. Printing a side repeats the search,
 * saves that side's pie to m_grafico and then produces either a page with the picture or a text
 * list of the lines.
 */
#include "reports/finance/tfrmresultadoempresa.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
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

// The expenses paid in the period by expense account; each share is of the
// lines' own total.
constexpr auto kDespesas = R"sql(
select p.codconta, cg.descricao, sum(p.vlpago) valor,
       sum(p.vlpago) * 100 / sum(sum(p.vlpago)) over () perc_total
from contaspagar p force index (ix_contaspagar_pagamento_conta)
join cadcontagerencial cg on cg.codconta = p.codconta
where cg.despesa = 'S' and p.dtpagamento between :d1 and :d2
group by p.codconta, cg.descricao
order by perc_total desc, p.codconta
)sql";

// The revenue received in the period by the species each title was created
// with; each share is of the lines' own total. Each line also carries the
// period's whole revenue ("total"), summed over every species before they are
// matched to the register, so the titles are read once for both.
constexpr auto kReceitas = R"sql(
select m.codmoeda codconta, m.moeda descricao, sum(k.valor) valor,
       sum(k.valor) * 100 / sum(sum(k.valor)) over () perc_total, max(k.total) total
from (select cr.moedaorig, sum(cr.vlliq) valor, sum(sum(cr.vlliq)) over () total
      from contasreceber cr force index (ix_contasreceber_resultado)
      where cr.dtquitacao between :d1 and :d2
        and cr.codconta in (select codconta from cadcontagerencial)
      group by cr.moedaorig) k
join cadmoeda m on m.codmoeda = k.moedaorig
group by m.codmoeda, m.moeda
order by perc_total desc, m.codmoeda
)sql";
// Every title of an account, whether its species is in the register or not:
// read when no line of a registered species carries it.
constexpr auto kTotalReceita = R"sql(
select sum(cr.vlliq) total
from contasreceber cr force index (ix_contasreceber_resultado)
where cr.dtquitacao between :d1 and :d2
  and cr.codconta in (select codconta from cadcontagerencial)
)sql";

const QString kMoney = u"##,##0.00"_s;
const QString kReais = u"R$ ##,##0.00"_s;

// Serves both grids, which works because both queries name their columns codconta, descricao,
// valor and perc_total; kReceitas renames codmoeda and moeda for this. The pies and the printed
// list look up the same names, so an alias has to change everywhere at once.
QList<GridColumn> sideColumns()
{
    return {gridColumn(u"codconta"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Conta Gerencial"_s, 260),
            gridColumn(u"valor"_s, u"Valor"_s, 110, kMoney), gridColumn(u"perc_total"_s, u"% Total"_s, 150)};
}

// Turns the total field of a totals dataset into Money, so the result is a subtraction of Money
// values and not of doubles. Both totals datasets have to offer a field of that name.
Money totalOf(const Query *query)
{
    return Money::fromDouble(query->FieldByName(u"total"_s).AsFloat());
}

} // namespace

// Datasets come first, as labels and grids are tied to them while being built. The member names do
// not tell the sides apart: DBGrid1, DBChart1 and SpeedButton1 belong to the revenue, DBGrid2,
// DBChart2 and btnImprimir to the expenses.
TfrmResultadoEmpresa::TfrmResultadoEmpresa(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Resultado da Empresa"_s);
    qryReceitas = dataset(u"qryReceitas"_s);
    qryReceitas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryDespesas = dataset(u"qryDespesas"_s);
    qryDespesas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotalReceita = dataset(u"qryTotalReceita"_s);
    qryTotalReceita->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotalDespesa = dataset(u"qryTotalDespesa"_s);
    qryTotalDespesa->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    std::tie(edtDt1, edtDt2) = addPeriod(u"edtDt1"_s, u"edtDt2"_s, PeriodDefault::Today);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir Despesas"_s);
    SpeedButton1 = addButton(u"SpeedButton1"_s, u"Imprimir Receitas"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *totals = addPage(PageControl1, "tsTotalizadores", u"Totalizadores"_s);
    QWidget *revenue = addPage(PageControl1, "tsReceitas", u"Receitas"_s);
    QWidget *expenses = addPage(PageControl1, "tsDespesas", u"Despesas"_s);

    lblReceitas = totalLabel(totals, "lblReceitas", qryTotalReceita, u"total"_s, kReais);
    lblDespesas = totalLabel(totals, "lblDespesas", qryTotalDespesa, u"total"_s, kReais);
    lblResultado = boldLabel(totals, "lblResultado", 120, true);
    lblCusto = boldLabel(totals, "lblCusto", 120, true);
    DBGrid1 = new DBGrid(totals);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryReceitas, sideColumns());
    DBGrid2 = new DBGrid(totals);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setDataset(qryDespesas, sideColumns());
    auto *grid = new QGridLayout(totals);
    grid->addWidget(new QLabel(u"Receitas:"_s, totals), 0, 0);
    grid->addWidget(lblReceitas, 0, 1);
    grid->addWidget(DBGrid1, 1, 0, 1, 3);
    grid->addWidget(new QLabel(u"Despesas:"_s, totals), 2, 0);
    grid->addWidget(lblDespesas, 2, 1);
    grid->addWidget(DBGrid2, 3, 0, 1, 3);
    grid->addWidget(new QLabel(u"Resultado da Empresa:"_s, totals), 4, 0);
    grid->addWidget(lblResultado, 4, 1);
    grid->addWidget(new QLabel(u"% Custo Operacional..:"_s, totals), 5, 0);
    grid->addWidget(lblCusto, 5, 1);
    grid->setColumnStretch(2, 1);

    DBChart1 = chartView(revenue, "DBChart1");
    (new QVBoxLayout(revenue))->addWidget(DBChart1);
    DBChart2 = chartView(expenses, "DBChart2");
    (new QVBoxLayout(expenses))->addWidget(DBChart2);
    setClientSize(760, 600);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// Refills both sides for the dates in the fields. The totals have to be in place before the result
// is worked out, and the rows before the pies, which are cut from them. The expense total is added
// up from the rows, while the revenue total is a field the rows carry.
void TfrmResultadoEmpresa::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, edtDt1->date()}, {u"d2"_s, edtDt2->date()}};
    reopen(qryDespesas, QString::fromUtf8(kDespesas), period);
    // The expenses' total is the sum of the accounts just read; a period
    // without expenses has none.
    openFigures(qryTotalDespesa,
                {{u"total"_s, qryDespesas->IsEmpty() ? QVariant() : QVariant(columnSum(*qryDespesas, u"valor"_s))}});
    reopen(qryReceitas, QString::fromUtf8(kReceitas), period);
    // Titles of 800 in registered species and 200 in an unregistered one give lines worth 800,
    // each carrying the total 1000. If the whole 1000 is in unregistered species, there is no line
    // to carry it and the second query reads it. With no title at all that sum is null.
    if (qryReceitas->IsEmpty())
        reopen(qryTotalReceita, QString::fromUtf8(kTotalReceita), period);
    else
        openFigures(qryTotalReceita, {{u"total"_s, qryReceitas->FieldByName(u"total"_s).value()}});

    // A side without rows has no total: shown empty, counted as 0.
    const Money revenue = totalOf(qryTotalReceita);
    const Money expenses = totalOf(qryTotalDespesa);
    lblResultado->setText(FormatFloat(kReais, revenue - expenses));
    // Expenses of 750 against revenue of 1000 give 75 %. With revenue of 0 the divisor becomes 0 +
    // 1, which avoids a division by zero: the same 750 then shows as 75000 %, and expenses of 0
    // show as 0 %.
    const double cost = revenue != Money() ? expenses.toDouble() / revenue.toDouble() * 100
                                           : expenses.toDouble() / (revenue.toDouble() + 1) * 100;
    lblCusto->setText(FormatFloat(u"##,##0.00 %"_s, cost));

    QChart *receitas = createPieChart(pieSlices(*qryReceitas, u"descricao"_s, u"valor"_s),
                                      {.title = u"Receitas"_s, .marks = PieMarks::Percent});
    receitas->setBackgroundBrush(Qt::white);
    showChart(DBChart1, receitas);
    QChart *despesas = createPieChart(pieSlices(*qryDespesas, u"descricao"_s, u"valor"_s),
                                      {.title = u"Despesas"_s, .marks = PieMarks::Percent,
                                       .percentFormat = u"##0,## %"_s});
    despesas->setBackgroundBrush(Qt::white);
    showChart(DBChart2, despesas);
}

// Describes the page that holds a saved pie. It takes only the path from m_grafico, so the picture
// has to be saved beforehand, and tipo has to name the side that was saved, as it is no more than
// a caption here. The names in the Param expressions must match those set below.
GraphicReport TfrmResultadoEmpresa::chartReport(const QString &tipo)
{
    GraphicReport rv;
    rv.title = u"Gráfico de Resultado"_s;
    rv.landscape = true;
    rv.headerRight = {u"'Impresso por: '+Param.usuario"_s,
                      u"'Impresso em: '+Report.DateShort+' às '+Report.TimeLong"_s};
    rv.headerCentre = {u"'Tipo: '+Param.tipo"_s, u"'Período: '+Param.D1+' a '+Param.D2"_s};
    rv.pictures = {{.file = m_grafico.path()}};
    rv.setParam(u"usuario"_s, CurrentLogin);
    rv.setParam(u"tipo"_s, tipo);
    rv.setParam(u"D1"_s, edtDt1->typed());
    rv.setParam(u"D2"_s, edtDt2->typed());
    rv.setParam(u"Titulo"_s, u"Resultado da Empresa"_s);
    return rv;
}

void TfrmResultadoEmpresa::btnImprimirClick()
{
    print(Side::Despesas);
}

void TfrmResultadoEmpresa::SpeedButton1Click()
{
    print(Side::Receitas);
}

void TfrmResultadoEmpresa::print(Side side)
{
    // Searches again so that the picture, the lines and the total belong to the dates now in the
    // fields, which may have been edited since the last search.
    btnPesquisarClick();
    const bool despesas = side == Side::Despesas;
    // Saved before the question, whatever the answer, since chartReport() takes the path of the
    // stored picture.
    m_grafico.save((despesas ? DBChart2 : DBChart1)->chart());
    // Answering no does not cancel the printing: it leads on to the text list below.
    if (Ask(this, despesas ? u"Imprimir gráfico?"_s : u"Imprimir Gráfico"_s, titles::Atencao, Preset::No)) {
        chartReport(despesas ? u"Despesas"_s : u"Receitas"_s).preview(this);
        return;
    }
    const QString title = despesas ? u"Relação de Despesas"_s : u"Relação de Receitas"_s;
    const QString period = u"Período: "_s + edtDt1->typed() + u" a "_s + edtDt2->typed();
    const Query *lines = despesas ? qryDespesas : qryReceitas;
    const Money total = totalOf(despesas ? qryTotalDespesa : qryTotalReceita);
    PrintJob job(MatrixPrintProfile(despesas ? u"Despesas"_s : u"Receitas"_s));
    constexpr int body = Style::Cpi17;
    // Registered before open(), so the heading is in place when the first page starts. It captures
    // by reference, which holds because title, period and job live until after close().
    job.onNewPage([&](int page) {
        job.centred(1, 48, title, Style::Expanded);
        job.centred(2, 48, period, body);
        job.right(1, 96, u"Página "_s + QString::number(page) + u" de &page&"_s, Style::Cpi20);
        job.right(2, 96,
                  u"Impresso em: "_s + DateToStr(job.now().date()) + u' ' +
                      job.now().time().toString(u"HH:mm:ss"_s),
                  Style::Cpi20);
        job.right(3, 96, u"Impresso por: "_s + CurrentLogin, Style::Cpi20);
        // The same starting columns as the cells of each row below; a caption and its cells have
        // to move together.
        for (const auto &[column, caption] : {std::pair{1, u"Cod.Conta"_s}, std::pair{20, u"Descrição"_s},
                                              std::pair{65, u"Valor"_s}, std::pair{85, u"Percentual"_s}})
            job.text(4, column, caption, body | Style::Bold);
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(6);
    const QueryRows rows(*lines);
    for (int row = 0; row < rows.count(); ++row) {
        // Kept in a variable so the four cells share one line. The code is filled up to two
        // digits: 7 prints as 07.
        const int line = job.line();
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next, a blank between; the percentage to the page's edge.
        job.field(line, 1, 27, FormatFloat(u"00"_s, rows.value(row, u"codconta"_s).toDouble()), body);
        // Columns 20 to 64 are 45 of ten units, 450 in all. 64 letters of seven units take 448;
        // one more would reach 455 and run into the value at column 65.
        job.field(line, 20, 64, rows.value(row, u"descricao"_s).toString(), body);
        job.figure(line, 65, 28, kMoney, rows.value(row, u"valor"_s).toDouble(), body);
        // Columns 85 to 96 are twelve, or 120 units, and 17 letters take 119.
        job.figure(line, 85, 17, u"##,##0.000 %"_s, rows.value(row, u"perc_total"_s).toDouble(), body);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    job.advance();
    // Comes from the side's totals dataset, not from adding up the printed lines: with revenue of
    // 1000, of which 200 is in unregistered species, the lines add up to 800 and this reads 1000.
    job.figureText(job.line(), 1, 96, u"Total: "_s + FormatFloat(kMoney, total), Style::Cpi12 | Style::Bold | Style::Italic,
                   Align::Left, Qt::black, 7);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmResultadoEmpresa)
