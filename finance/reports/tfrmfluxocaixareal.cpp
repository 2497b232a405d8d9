/*
 * Each search runs one union query of unpaid titles twice: once ordered for the grid, and once
 * wrapped in sums for the three footer amounts. Payables leave the query already negated, so the
 * result is a plain addition. Printing searches again and then lets report() build the preview
 * from the same rows, the footer texts and the typed dates, which agree only straight after a
 * search. The grid and the report share qryLista, which m_rows wraps for as long as the window
 * lives.
 */
#include "finance/reports/tfrmfluxocaixareal.h"

#include "app/windownames.h"
#include "finance/reports/reportfooter.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QPushButton>

using namespace platform;

namespace {

// A receivable is the customer's when it is an installment of a closed cash
// day, else the employee's; a payable the supplier's, else the employee's:
// a title that names both is listed and counted once.
constexpr auto kFlow = R"sql(
select cr.dtvencimento dtmovimento, cr.codrec lancamento,
       case when c.codcli is not null and cr.parcela + 0 > 0 and cr.cxencerrado is not null
            then c.cliente else cr.historico end historico,
       ifnull(cr.vlliq, 0) valor, 'C' tipo, cr.codcaixa codcaixa, 0 fonte
from contasreceber cr
left join cadcliente c on c.codcli = cr.codcli
left join cadfunc fu on fu.codfunc = cr.codfunc
where cr.dtquitacao is null and cr.dtvencimento between :d1 and :d2
  and ((c.codcli is not null and cr.parcela + 0 > 0 and cr.cxencerrado is not null)
       or fu.codfunc is not null)
union all
select cp.dtvencimento, cp.coddebito, cp.historico, -ifnull(cp.valor, 0), 'D', cp.codcaixa, 1
from contaspagar cp
join cadcontagerencial cg on cg.codconta = cp.codconta
left join cadfornec f on f.codfornec = cp.codfornec
left join cadfunc fu on fu.codfunc = cp.codfunc
where cp.dtpagamento is null and cp.dtvencimento between :d1 and :d2
  and (f.codfornec is not null or fu.codfunc is not null)
)sql";

const QString MoneyMask = QStringLiteral("##,##0.00");

// Zero bypasses the mask and gets a fixed text, so a search that finds nothing shows 0,00 in all
// three amounts.
QString amountText(Money value)
{
    return value.isZero() ? QStringLiteral("0,00") : FormatFloat(MoneyMask, value);
}

} // namespace

TfrmFluxoCaixaReal::TfrmFluxoCaixaReal(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Fluxo de Caixa"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryTotais = dataset(QStringLiteral("qryTotais"));
    qryTotais->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    // Built once over the dataset and kept as a member because report() hands out its address. It
    // has to exist before the first preview, and the window has to outlive any report made from
    // it.
    m_rows.emplace(*qryLista);

    std::tie(d1, d2) = addPeriod(QStringLiteral("d1"), QStringLiteral("d2"), PeriodDefault::Today,
                                 QStringLiteral("Digite o período a ser pesquisado"));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisa"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {{QStringLiteral("dtmovimento"), QStringLiteral("Data"), 90, Qt::AlignHCenter, {}},
                       {QStringLiteral("lancamento"), QStringLiteral("Lançamento"), 90, {}, {}},
                       {QStringLiteral("historico"), QStringLiteral("Histórico"), 380, {}, {}},
                       {QStringLiteral("valor"), QStringLiteral("Valor"), 100, Qt::AlignRight, MoneyMask},
                       {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50, Qt::AlignHCenter, {}}});
    // The colour goes by the sign of the amount, not by the type: a payable of 50 is listed as -50
    // and turns red, while a payable of zero stays in the normal colour. A value that yields no
    // number counts as 0. The value is read for the row being styled, not for the dataset's
    // current row.
    DBGrid1->datasetModel()->rowStyle = [](const Query &query, int row) {
        RowStyle style;
        if (printNumber(query.valueAt(row, query.FieldByName(QStringLiteral("valor")).index())).value_or(0) < 0)
            style.foreground = QColor(Qt::red);
        return style;
    };
    // The list on its one page.
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    // The grid leaves the body layout before the tab page's layout takes it over; the tab control
    // then goes into the first place of the body, with the stretch.
    bodyLayout()->removeWidget(DBGrid1);
    pageLayout->addWidget(DBGrid1);
    PageControl1->addTab(page, QStringLiteral("Descrição das Movimentações Financeiras"));
    bodyLayout()->insertWidget(0, PageControl1, 1);
    footerLayout()->addStretch(1);
    lblResultado = footerAmount(Panel2, footerLayout(), QStringLiteral("Resultado:"), "lblResultado", false);
    lblDespesas = footerAmount(Panel2, footerLayout(), QStringLiteral("Despesas:"), "lblDespesas", false);
    lblReceitas = footerAmount(Panel2, footerLayout(), QStringLiteral("Receitas:"), "lblReceitas", false);
    setClientSize(860, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmFluxoCaixaReal::btnPesquisarClick()
{
    // Both halves of the union use :d1 and :d2, and both queries get this same map, so the list
    // and the totals cover the same days.
    const QVariantMap values{{QStringLiteral("d1"), d1->date()}, {QStringLiteral("d2"), d2->date()}};
    const QString flow = QString::fromUtf8(kFlow);
    // The query text ends in a line break, which keeps "order by" apart from its last condition.
    // Within a day, fonte puts the receivables (0) before the payables (1), and the code settles
    // the rest.
    reopen(qryLista, flow + QStringLiteral("order by dtmovimento, fonte, lancamento"), values);
    // The sums are taken over the same union as a derived table, which MySQL requires to have an
    // alias, here fluxo. The type picks the column, and a sum over no rows, which is null, becomes
    // 0.
    reopen(qryTotais,
           QStringLiteral("select ifnull(sum(case when tipo = 'C' then valor end), 0) receitas,"
                          " ifnull(sum(case when tipo = 'D' then valor end), 0) despesas from (") +
               flow + QStringLiteral(") fluxo"),
           values);
    const Money receitas = qryTotais->FieldByName(QStringLiteral("receitas")).AsMoney();
    const Money despesas = qryTotais->FieldByName(QStringLiteral("despesas")).AsMoney();
    // Expenses are already negative, so they are added: receipts of 500 and expenses of -200 give
    // a result of 300. Subtracting them would give 700.
    lblResultado->setText(amountText(receitas + despesas));
    lblDespesas->setText(amountText(despesas));
    lblReceitas->setText(amountText(receitas));
}

// Describes the printout without querying anything. The texts of the dates come from the fields as
// they stand now and the amounts from the footer labels, so a caller must search first, as
// btnImprimirClick() does.
GraphicReport TfrmFluxoCaixaReal::report() const
{
    GraphicReport rv;
    // Param.Dt1 and Param.Dt2 are filled by the setParam calls at the end; the names in these
    // expressions and in those calls have to match, as they do for the three totals.
    rv.headerCentre = {ReportText(QStringLiteral("'Período '+Param.Dt1+' a '+Param.Dt2"))};
    rv.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"),
                      QStringLiteral("'Impresso '+Report.DateLong+' às '+Report.TimeLong")};
    rv.columns = {
        {QStringLiteral("Dt. Movimento"), QStringLiteral("dtmovimento"), QStringLiteral("dd/MM/yyyy"),
         Qt::AlignHCenter, 15},
        {QStringLiteral("Lançamento"), QStringLiteral("lancamento"), {}, Qt::AlignLeft, 13},
        {QStringLiteral("Histórico"), QStringLiteral("historico"), {}, Qt::AlignLeft, 42},
        {QStringLiteral("Valor"), QStringLiteral("valor"), MoneyMask, Qt::AlignRight, 12},
        {QStringLiteral("Tipo"), QStringLiteral("tipo"), {}, Qt::AlignHCenter, 5},
    };
    rv.columnRules = true;
    // The report keeps a pointer to the window's row source, not rows of its own, so a search made
    // while the report is in use changes what lies behind it.
    rv.rows = &*m_rows;
    rv.totals = {
        {QStringLiteral("Total das Despesas:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.Despesas")},
        {QStringLiteral("Total das Receitas:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.Receitas")},
        {QStringLiteral("Resultado Total:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.Resultado")},
    };
    // Set before the title, which reads this parameter back.
    rv.setParam(QStringLiteral("TIPO"), QString());
    rv.title = QStringLiteral("Fluxo de Caixa ") + rv.param(QStringLiteral("TIPO"));
    // The totals are the texts already on screen rather than sums made by the report, so paper and
    // window show the same figures with the same formatting.
    rv.setParam(QStringLiteral("Despesas"), lblDespesas->text());
    rv.setParam(QStringLiteral("Receitas"), lblReceitas->text());
    rv.setParam(QStringLiteral("Resultado"), lblResultado->text());
    rv.setParam(QStringLiteral("Dt1"), d1->typed());
    rv.setParam(QStringLiteral("Dt2"), d2->typed());
    return rv;
}

void TfrmFluxoCaixaReal::btnImprimirClick()
{
    // The heading names the period as typed: the list and the totals under
    // it are searched for that period, not kept from the last search.
    btnPesquisarClick();
    report().preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmFluxoCaixaReal)
