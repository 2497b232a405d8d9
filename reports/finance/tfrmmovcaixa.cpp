/*
 * Shows and prints the cash movement of a period: invoices as revenue, payments to suppliers and
 * payments of expenses, with the balance brought forward and the result. A search reopens three
 * paged lists, one query that counts and sums the period and one that sums everything before it,
 * then keeps the numbers in m_figures for the footer and the printout. The totals come from the
 * server because the lists may hold only their first page. Printing repeats the search, lists each
 * group that has rows and ends with a summary page.
 */
#include "reports/finance/tfrmmovcaixa.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "reports/finance/cashpages.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The invoices of the period and the payments of each kind are read a page
// at a time, and counted and summed over the same rows. The indexes hold
// every column of the invoice and of the payment that both read, in the
// lists' order.
constexpr auto kRevenueFrom = R"sql(
from nfsaidas n force index (ix_nfsaidas_emissao_lista)
straight_join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.dtcancel is null
  and n.EntSai = 'SAIDA')sql";

// %1: the accounts' kind, "= :despesa" for one list ('N' the supplier
// payments, 'S' the expense payments), "in ('N', 'S')" for both.
constexpr auto kPaymentsFrom = R"sql(
from contaspagar p force index (ix_contaspagar_pagamento_lista)
straight_join cadfornec f on f.codfornec = p.codfornec
straight_join cadcontagerencial g on g.codconta = p.codconta
where p.dtpagamento between :d1 and :d2
  and g.despesa %1)sql";

// Shares its from and where text with totalsSql, so the list and its totals cover the same
// invoices. The page condition can be appended with "and" because that text ends inside the where
// clause. numtranssaida closes the order so that invoices with the same date and number still have
// a fixed sequence.
QString revenueSql()
{
    return u"select n.dtemissao, n.numnota, 'AVISTA' avista, n.codcli, c.cliente, n.vlnota, n.numtranssaida"_s +
           QLatin1StringView(kRevenueFrom) + u"\n  and "_s + cashpages::invoicesAfter() +
           u"\norder by n.dtemissao, n.numnota, n.numtranssaida\nlimit :linhas"_s;
}

// One text serves both payment lists; the search binds :despesa to 'N' or 'S'. The kind is filled
// into the shared text before the page condition is joined to it, and coddebito settles the order
// of payments made on the same day.
QString paymentsSql()
{
    return u"select p.dtpagamento, p.codfornec, f.fornecedor, p.vlpago, p.historico, p.coddebito"_s +
           QString::fromLatin1(kPaymentsFrom).arg(u"= :despesa"_s) + u"\n  and "_s +
           cashpages::paymentsAfter(u"dtpagamento"_s) + u"\norder by p.dtpagamento, p.coddebito\nlimit :linhas"_s;
}

// The footer's counts and amounts over the rows of the three lists, each
// amount as the program holds it (four decimals) and summed exactly; the
// payments of both kinds in one reading.
QString totalsSql()
{
    // Each subquery sums without grouping and so returns exactly one row, which makes the cross
    // join one row too. An empty period gives zeros, since ifnull replaces the null sum. Supplier
    // payments of 100 and 50 and an expense of 30 give a count of 2 with 150 and a count of 1 with
    // 30.
    return u"select r.qtde qtde_receitas, r.valor receitas, pagas.qtde_fornecedores, pagas.fornecedores,"
           u" pagas.qtde_despesas, pagas.despesas\n"
           u"from (select count(*) qtde, ifnull(sum(cast(n.vlnota as decimal(20, 4))), 0) valor"_s +
           QLatin1StringView(kRevenueFrom) +
           u") r\n"
           u"cross join (select count(if(g.despesa = 'N', 1, null)) qtde_fornecedores,"
           u" ifnull(sum(if(g.despesa = 'N', cast(p.vlpago as decimal(20, 4)), null)), 0) fornecedores,"
           u" count(if(g.despesa = 'S', 1, null)) qtde_despesas,"
           u" ifnull(sum(if(g.despesa = 'S', cast(p.vlpago as decimal(20, 4)), null)), 0) despesas"_s +
           QString::fromLatin1(kPaymentsFrom).arg(u"in ('N', 'S')"_s) + u") pagas"_s;
}

// A page fills the grid a few times over; the rest is read as it is
// scrolled to, or where every row counts (the printout).
constexpr int kPageRows = 200;

// What everything before the period left: the invoices issued, the supplier
// and the expense payments. The payments are read account by account through
// the index that holds what is summed: as a prepared statement, left to
// itself, the server read every payment of the history by its date instead.
constexpr auto kBefore = R"sql(
select (select coalesce(sum(n.vlnota), 0)
        from nfsaidas n force index (ix_nfsaidas_emissao_lista)
        straight_join cadcliente c on c.codcli = n.codcli
        where n.dtemissao < :d1 and n.dtcancel is null and n.EntSai = 'SAIDA') receitas,
       coalesce(sum(case when g.despesa = 'N' then p.vlpago end), 0) fornecedores,
       coalesce(sum(case when g.despesa = 'S' then p.vlpago end), 0) despesas
from cadcontagerencial g
straight_join contaspagar p force index (ix_contaspagar_conta_pagamento) on p.codconta = g.codconta
straight_join cadfornec f on f.codfornec = p.codfornec
where p.dtpagamento < :d1
  and g.despesa in ('S', 'N'))sql";

// The thousands are grouped and two decimals are kept, so 1234.5 reads 1.234,50 in the grids, the
// footer and the printout.
const QString kMoney = u"##,##0.00"_s;

// Both payment grids use these columns because both queries come from paymentsSql. That query also
// returns coddebito, which is not shown but serves as the row key and in the paging.
QList<GridColumn> paymentColumns()
{
    return {gridColumn(u"dtpagamento"_s, u"Pagamento"_s, 85), gridColumn(u"codfornec"_s, u"Código"_s, 60),
            gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 240), gridColumn(u"vlpago"_s, u"Valor"_s, 90, kMoney),
            gridColumn(u"historico"_s, u"Histórico"_s, 240)};
}

} // namespace

TfrmMovCaixa::TfrmMovCaixa(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Movimento do Caixa"_s);
    qryReceitas = dataset(u"qryReceitas"_s);
    // The table, key and alias given here have to agree with the query text, where n stands for
    // nfsaidas and p for contaspagar.
    qryReceitas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                              QStringLiteral("n"));
    qryFornecedor = dataset(u"qryFornecedor"_s);
    qryFornecedor->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                                QStringLiteral("p"));
    qryDespesas = dataset(u"qryDespesas"_s);
    qryDespesas->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                              QStringLiteral("p"));
    qryAnterior = dataset(u"qryAnterior"_s);
    qryAnterior->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotais = dataset(u"qryTotais"_s);
    qryTotais->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    // The paging columns repeat the order by of each query, in the same sequence. They end in the
    // row key, so a page that stops between two rows of the same day can go on without losing or
    // repeating one.
    qryReceitas->setPaging(kPageRows, {u"dtemissao"_s, u"numnota"_s, u"numtranssaida"_s});
    for (Query *payments : {qryFornecedor, qryDespesas})
        payments->setPaging(kPageRows, {u"dtpagamento"_s, u"coddebito"_s});
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::MonthToDate);
    headerLayout()->addStretch(1);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The grids are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    const auto grid = [](const char *name, Query *query, const QList<GridColumn> &columns) {
        auto *g = new DBGrid;
        g->setObjectName(QString::fromLatin1(name));
        g->setDataset(query, columns);
        return g;
    };
    grdReceitas = grid("grdReceitas", qryReceitas,
                       {gridColumn(u"dtemissao"_s, u"Emissão"_s, 85), gridColumn(u"numnota"_s, u"Nota"_s, 70),
                        gridColumn(u"avista"_s, u"AVISTA"_s, 70), gridColumn(u"codcli"_s, u"Cod.Cli."_s, 70),
                        gridColumn(u"cliente"_s, u"Cliente"_s, 260), gridColumn(u"vlnota"_s, u"Valor"_s, 90, kMoney)});
    grdFornecedor = grid("grdFornecedor", qryFornecedor, paymentColumns());
    grdDespesas = grid("grdDespesas", qryDespesas, paymentColumns());
    PageControl1->addTab(grdReceitas, u"Receitas"_s);
    PageControl1->addTab(grdFornecedor, u"Pagamento a Fornecedor"_s);
    PageControl1->addTab(grdDespesas, u"Pagamento de Despesas"_s);
    // The stretch of 1 lets the tabs take the height that the rest of the body leaves.
    bodyLayout()->insertWidget(0, PageControl1, 1);
    lblSaldoInicial = figure(u"Saldo Inicial:"_s, "lblSaldoInicial");
    m_revenueCount = figure(u"Qtde Receitas:"_s, "lblQtdeReceitas");
    m_revenue = figure(u"Total Receita:"_s, "lblTotalReceita");
    m_supplierCount = figure(u"Qtde Fornecedor:"_s, "lblQtdeFornecedor");
    m_suppliers = figure(u"Total Fornecedor:"_s, "lblTotalFornecedor");
    m_expenseCount = figure(u"Qtde Despesa:"_s, "lblQtdeDespesa");
    m_expenses = figure(u"Total Despesa:"_s, "lblTotalDespesa");
    lblResultado = figure(u"Resultado Total:"_s, "lblResultado");
    footerLayout()->addStretch(1);
    setClientSize(980, 500);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// Adds a caption and a value label to the footer and returns the value label for the search to
// fill. The font is copied, made bold and set back because a widget's font cannot be changed in
// place.
QLabel *TfrmMovCaixa::figure(const QString &caption, const char *name)
{
    footerLayout()->addWidget(new QLabel(caption, Panel2));
    auto *l = label(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setStyleSheet(u"color: maroon"_s);
    footerLayout()->addWidget(l);
    return l;
}

void TfrmMovCaixa::btnPesquisarClick()
{
    // The dates are read once and shared, so the lists and the totals cover the same days.
    const QVariantMap period{{u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}};
    reopen(qryReceitas, revenueSql(), period);
    // Each payment list gets its own copy of the period with its kind added. The totals query
    // reads both kinds at once and has no :despesa, so it takes the plain period.
    QVariantMap suppliers = period;
    suppliers.insert(u"despesa"_s, u"N"_s);
    reopen(qryFornecedor, paymentsSql(), suppliers);
    QVariantMap expenses = period;
    expenses.insert(u"despesa"_s, u"S"_s);
    reopen(qryDespesas, paymentsSql(), expenses);
    // Counted by the server and not from the lists: with 450 invoices, the first page holds 200
    // rows while the footer must show 450.
    reopen(qryTotais, totalsSql(), period);
    // Takes only the first date and sums what lies strictly before it. The lists start on that
    // date, so no day is counted both in the opening balance and in the period.
    reopen(qryAnterior, QString::fromLatin1(kBefore), {{u"d1"_s, D1->date()}});

    // The figures are gathered in a local and copied to m_figures once they are complete, so an
    // exception on the way leaves the previous set whole.
    Figures f;
    const auto before = [this](const char *field) {
        return qryAnterior->FieldByName(QString::fromLatin1(field)).AsMoney();
    };
    // Past revenue less both kinds of past payments: 1000 invoiced, 600 paid to suppliers and 300
    // in expenses bring forward 100. The balance is negative when more was paid than invoiced.
    f.opening = before("receitas") - (before("fornecedores") + before("despesas"));
    const auto total = [this](const char *field) {
        return qryTotais->FieldByName(QString::fromLatin1(field));
    };
    f.revenue = total("receitas").AsMoney();
    f.suppliers = total("fornecedores").AsMoney();
    f.expenses = total("despesas").AsMoney();
    f.revenueCount = total("qtde_receitas").AsInteger();
    f.supplierCount = total("qtde_fornecedores").AsInteger();
    f.expenseCount = total("qtde_despesas").AsInteger();
    m_figures = f;
    lblSaldoInicial->setText(FormatFloat(kMoney, f.opening));
    // Counts show at least two digits: 7 appears as 07 and 120 as 120.
    m_revenueCount->setText(FormatFloat(u"00"_s, double(f.revenueCount)));
    m_revenue->setText(FormatFloat(kMoney, f.revenue));
    m_supplierCount->setText(FormatFloat(u"00"_s, double(f.supplierCount)));
    m_suppliers->setText(FormatFloat(kMoney, f.suppliers));
    m_expenseCount->setText(FormatFloat(u"00"_s, double(f.expenseCount)));
    m_expenses->setText(FormatFloat(kMoney, f.expenses));
    // The summary page prints this same closing() value, so screen and paper agree.
    lblResultado->setText(FormatFloat(kMoney, f.closing()));
}

void TfrmMovCaixa::btnImprimirClick()
{
    // Searching first brings the lists and m_figures in line with the dates named in the heading,
    // even if they were changed after the last search.
    btnPesquisarClick();
    const QString periodText = u"Período: "_s + D1->typed() + u" a "_s + D2->typed();
    PrintJob job(MatrixPrintProfile(u"Movimento do Caixa"_s));
    job.onNewPage([&](int page) {
        job.centred(1, 48, u"Movimento do Caixa"_s, Style::Expanded);
        job.centred(2, 48, periodText, Style::Cpi12);
        job.right(1, 96, u"Página "_s + QString::number(page) + u" de &page&"_s, Style::Cpi20);
        job.right(2, 96, u"Impresso em: "_s + DateToStr(job.now().date()) + u' ' +
                             job.now().time().toString(u"HH:mm:ss"_s), Style::Cpi20);
        job.right(3, 96, u"Impresso por: "_s + CurrentLogin, Style::Cpi20);
    });
    constexpr int body = Style::Cpi17;
    // The next line to write, shared by reference with section and the row printers. The row
    // printers only read it; section advances it, and each new page that goes on with a list has
    // to set it back to 6.
    int line = 6;
    job.open();
    // Prints one list: its headings, then a call to print for each row, which writes that row at
    // the current line without moving it.
    const auto section = [&](const QString &title, const QList<QPair<int, QString>> &headings, const Query &query,
                             const std::function<void(const QueryRows &, int)> &print) {
        const auto top = [&] {
            job.centred(line, 48, title, Style::Expanded);
            line += 2;
            for (const auto &[column, caption] : headings)
                job.text(line, column, caption, body);
            ++line;
            job.text(line, 1, SeparatorLine);
            ++line;
        };
        top();
        const QueryRows rows(query);
        for (int row = 0; row < rows.count(); ++row) {
            print(rows, row);
            if (++line >= 64) {
                job.newPage();
                line = 6;
                top();
            }
        }
    };
    // A list without rows is left out altogether, title included.
    if (!qryReceitas->IsEmpty())
        section(u"Receitas"_s, {{1, u"Emissão"_s}, {10, u"Nota"_s}, {20, u"Pgto"_s}, {30, u"Cliente"_s}, {90, u"Valor"_s}},
                *qryReceitas, [&](const QueryRows &rows, int row) {
                    job.text(line, 1, formatPrintValue(rows.value(row, u"dtemissao"_s)), body);
                    job.field(line, 10, 14, rows.value(row, u"numnota"_s).toString(), body);
                    job.text(line, 20, u"AVISTA"_s, body);
                    // A condensed letter takes 12/17 of a column, so 85 letters fill 60 columns
                    // and the name ends where the amount begins at column 90.
                    job.field(line, 30, 85, rows.value(row, u"cliente"_s).toString(), body);
                    // The amount prints as zero when printNumber finds no number in the field.
                    job.figure(line, 90, 10, kMoney, printNumber(rows.value(row, u"vlnota"_s)).value_or(0), body);
                });
    const QList<QPair<int, QString>> paymentHeadings{
        {1, u"Pagamento"_s}, {10, u"Fornecedor"_s}, {50, u"Histórico"_s}, {90, u"Valor"_s}};
    // Serves both payment lists, whose queries return the same fields. Thirty condensed letters
    // take about 21 columns, so the supplier from column 10 stays clear of the history at 50, and
    // the history of the amount at 90.
    const auto payment = [&](const QueryRows &rows, int row) {
        job.text(line, 1, formatPrintValue(rows.value(row, u"dtpagamento"_s)), body);
        job.field(line, 10, 30, rows.value(row, u"fornecedor"_s).toString(), body);
        job.field(line, 50, 30, rows.value(row, u"historico"_s).toString(), body);
        job.figure(line, 90, 10, kMoney, printNumber(rows.value(row, u"vlpago"_s)).value_or(0), body);
    };
    // On paper the expenses come before the suppliers, the reverse of the tabs.
    for (const auto &[title, query] : {std::pair{u"Despesas"_s, qryDespesas}, std::pair{u"Fornecedores"_s, qryFornecedor}}) {
        if (query->IsEmpty())
            continue;
        if (line > 6)
            line += 2;
        if (line > 63) {
            job.newPage();
            line = 6;
        }
        section(title, paymentHeadings, *query, payment);
    }
    // The summary always starts a page of its own, even when the lists are empty, which is why its
    // lines can be fixed numbers.
    job.newPage();
    const Figures &f = m_figures;
    job.centred(6, 48, u"Resumo"_s, Style::Expanded);
    const QList<std::tuple<int, QString, Money, int>> summary{
        {8, u"Saldo Inicial:"_s, f.opening, Style::Cpi12 | Style::Bold},
        {9, u"Receitas.....:"_s, f.revenue, Style::Cpi12 | Style::Bold},
        {10, u"Despesas.....:"_s, f.expenses, Style::Cpi12 | Style::Bold},
        {11, u"Fornecedores.:"_s, f.suppliers, Style::Cpi12},
        {13, u"Resultado...:"_s, f.closing(), Style::Cpi12 | Style::Bold}};
    for (const auto &[at, caption, value, style] : summary) {
        job.text(at, 1, caption, style);
        job.figure(at, 30, 14, kMoney, value, style);
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmMovCaixa)
