/*
 * Sets the sale invoices issued in a period against the payments made in it, and shows both lists,
 * their totals and the difference. A search opens the two lists a page at a time and a third query
 * that sums the same from clauses on the server, and keeps the sums in m_receitas and m_despesas
 * for the labels and the printout. For each list, the resume condition, the order by and the keys
 * given to setPaging have to name the same columns in the same order, or a page would skip or
 * repeat rows. The printout searches again, then counts its own lines and turns its own pages.
 */
#include "reports/finance/tfrmcaixasimples.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "reports/finance/cashpages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The sale invoices of the period: read a page at a time, and summed over the
// same rows. The index holds every column of the invoice that both read, in
// the list's order.
constexpr auto kRevenueFrom = R"sql(
from nfsaidas n force index (ix_nfsaidas_emissao_lista)
straight_join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.dtcancel is null
  and n.cfop in ('5403', '6403', '5101', '5102', '6101', '6102'))sql";

// Every payment is money out of its own: two payments alike in code,
// destination, day, value and history are both counted, and one that names a
// supplier and an employee is money out under each (%1, the payments that
// join; %2, the join). Read a page at a time through the index of the
// payments by type and date.
constexpr auto kExpensesFrom = R"sql(
from contaspagar p force index (ix_contaspagar_tipo_pagamento)
straight_join %1
where p.tipo = 'A'
  and p.dtpagamento between :d1 and :d2)sql";

// Each text fills the %1 of kExpensesFrom as an inner join, so this half keeps the payments whose
// supplier exists and the other those whose employee does.
const QString kSuppliers = u"cadfornec f on f.codfornec = p.codfornec"_s;
const QString kEmployees = u"cadfunc e on e.codfunc = p.codfunc"_s;

QString revenueSql()
{
    // numtranssaida is not shown in the grid but has to be selected: it is the last paging key,
    // the one that separates invoices alike in date and number.
    return u"select n.dtemissao, n.numnota, n.cfop, n.codcli, c.cliente, n.vlnota, n.numtranssaida"_s +
           QLatin1StringView(kRevenueFrom) + u"\n  and "_s + cashpages::invoicesAfter() +
           u"\norder by n.dtemissao, n.numnota, n.numtranssaida\nlimit :linhas"_s;
}

// Each half has its own resume condition, order and limit, so the server need not gather the whole
// period before sorting. The next page of the union is always among the first :linhas rows of each
// half: with :linhas at 200, at most 400 rows are merged and the outer limit returns 200 of them.
QString expensesSql()
{
    const auto half = [](const QString &columns, const QString &join, int ramo) -> QString {
        return u"(select "_s + columns + u", "_s + QString::number(ramo) + u" ramo"_s +
               QString::fromLatin1(kExpensesFrom).arg(join) + u"\n  and "_s +
               cashpages::paymentsAfter(u"pagamento"_s, ramo) +
               u"\n order by p.dtpagamento, p.coddebito\n limit :linhas)"_s;
    };
    // The union takes its column names from the first select, so the second needs no aliases but
    // must keep the order: e.codfunc comes out as coddigo and e.nome as destino. The ramo number,
    // added last in both, tells apart the two rows of a payment that joins a supplier and an
    // employee.
    return u"select * from (\n"_s +
           half(u"f.codfornec coddigo, f.fantasia destino, p.dtpagamento pagamento, p.vlpago valor, p.historico,"
                u" p.coddebito"_s,
                kSuppliers, 1) +
           u"\nunion all\n"_s +
           half(u"e.codfunc, e.nome, p.dtpagamento, p.vlpago, p.historico, p.coddebito"_s, kEmployees, 2) +
           u") despesas\norder by pagamento, coddebito, ramo\nlimit :linhas"_s;
}

// The footer's figures over the rows of both lists, each amount to the cent
// as the list shows it and summed exactly.
QString totalsSql()
{
    // A half without payments sums to null, and null plus the other half would make despesas null;
    // ifnull turns it into 0 first.
    const auto expenses = [](const QString &join) -> QString {
        return u"ifnull((select sum(cast(p.vlpago as decimal(20, 4)))"_s + QString::fromLatin1(kExpensesFrom).arg(join) +
               u"), 0)"_s;
    };
    // The two halves are summed apart and added, so a payment of 100,00 that joins both a supplier
    // and an employee adds 200,00, just as the list shows it on two rows.
    return u"select ifnull((select sum(cast(n.vlnota as decimal(20, 4)))"_s + QLatin1StringView(kRevenueFrom) +
           u"), 0) receitas,\n"_s + expenses(kSuppliers) + u" + "_s + expenses(kEmployees) + u" despesas"_s;
}

// A page fills the grid a few times over; the rest is read as it is
// scrolled to, or where every row counts (the printout).
constexpr int kPageRows = 200;

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmCaixaSimples::TfrmCaixaSimples(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Caixa Simples"_s);
    qryReceitas = dataset(u"qryReceitas"_s);
    qryReceitas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                              QStringLiteral("n"));
    qryDespesas = dataset(u"qryDespesas"_s);
    qryDespesas->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryTotais = dataset(u"qryTotais"_s);
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryReceitas->setPaging(kPageRows, {u"dtemissao"_s, u"numnota"_s, u"numtranssaida"_s});
    // "pagamento" is the name expensesSql hands to paymentsAfter, which builds :apos_pagamento
    // from it; renaming the column means changing all three.
    qryDespesas->setPaging(kPageRows, {u"pagamento"_s, u"coddebito"_s, u"ramo"_s});
    qryReceitas->setDisplayFormat(u"vlnota"_s, kMoney);
    qryDespesas->setDisplayFormat(u"valor"_s, kMoney);
    btnPesquisa = addButton(u"btnPesquisa"_s, u"Pesquisa"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::MonthToDate,
                                 u"Digite o período a ser pesquisado"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    grdReceitas = new DBGrid;
    grdReceitas->setObjectName(u"grdReceitas"_s);
    grdReceitas->setDataset(qryReceitas, {gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                          gridColumn(u"numnota"_s, u"Nº Nota"_s, 70),
                                          gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                          gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80),
                                          gridColumn(u"cliente"_s, u"Cliente"_s, 260),
                                          gridColumn(u"vlnota"_s, u"Valor"_s, 100, kMoney)});
    grdDespesas = new DBGrid;
    grdDespesas->setObjectName(u"grdDespesas"_s);
    grdDespesas->setDataset(qryDespesas, {gridColumn(u"pagamento"_s, u"Pagamento"_s, 80),
                                          gridColumn(u"coddigo"_s, u"Código"_s, 60),
                                          gridColumn(u"destino"_s, u"Destino"_s, 220),
                                          gridColumn(u"valor"_s, u"Valor"_s, 100, kMoney),
                                          gridColumn(u"historico"_s, u"Histórico"_s, 260)});
    PageControl1->addTab(grdReceitas, u"Receitas"_s);
    PageControl1->addTab(grdDespesas, u"Despesas"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    const auto figure = [this](const char *name) {
        auto *l = label(name, u"0,00"_s);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setStyleSheet(u"color: maroon"_s);
        return l;
    };
    lblReceitas = figure("lblReceitas");
    lblDespesas = figure("lblDespesas");
    lblResultado = figure("lblResultado");
    for (auto [caption, value] : {std::pair{u"Receitas:"_s, lblReceitas}, std::pair{u"Despesas:"_s, lblDespesas},
                                  std::pair{u"Resultado:"_s, lblResultado}}) {
        footerLayout()->addWidget(new QLabel(caption, Panel2));
        footerLayout()->addWidget(value);
    }
    footerLayout()->addStretch(1);
    setClientSize(860, 500);

    onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisa);
}

void TfrmCaixaSimples::btnPesquisaClick()
{
    const QVariantMap period{{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
    reopen(qryReceitas, revenueSql(), period);
    reopen(qryDespesas, expensesSql(), period);
    // The lists may hold just their first pages at this point, so the totals cannot be added up
    // from their rows and are asked of the server for the whole period.
    reopen(qryTotais, totalsSql(), period);
    // The totals select has no from clause of its own and so returns one row even for an empty
    // period, with 0 in both fields.
    m_receitas = qryTotais->FieldByName(u"receitas"_s).AsMoney();
    m_despesas = qryTotais->FieldByName(u"despesas"_s).AsMoney();
    lblReceitas->setText(FormatFloat(kMoney, m_receitas));
    lblDespesas->setText(FormatFloat(kMoney, m_despesas));
    lblResultado->setText(FormatFloat(kMoney, m_receitas - m_despesas));
}

void TfrmCaixaSimples::btnImprimirClick()
{
    // Brings the lists and the two totals up to the dates on the screen, the same ones the page
    // heading prints.
    btnPesquisaClick();
    SeparatorLine = QString(96, u'-');
    const QString periodText = u"Período: "_s + d1->typed() + u" a "_s + d2->typed();
    PrintJob job(MatrixPrintProfile(u"Caixa Simples"_s));
    job.onNewPage([&](int page) {
        job.centred(1, 48, u"Caixa Simples"_s, Style::Expanded);
        job.centred(2, 48, periodText, Style::Cpi12);
        job.right(1, 96, u"Página "_s + QString::number(page) + u" de &page&"_s, Style::Cpi20);
        job.right(2, 96, u"Emitido em: "_s + DateToStr(job.now().date()) + u' ' +
                             job.now().time().toString(u"HH:mm:ss"_s), Style::Cpi20);
        job.right(3, 96, u"Emitido por: "_s + CurrentLogin, Style::Cpi20);
    });
    constexpr int body = Style::Cpi17;
    // Shared by reference with the lambdas below, which move it on as they print; it must always
    // point to the next free line.
    int line = 6;
    job.open();
    // Leaves line on the first row under the headings. Started at 6, the title goes on 6, the
    // captions on 8 and the separator on 9, and the first row is printed on 10.
    const auto section = [&](const QString &title, const QList<QPair<int, QString>> &headings) {
        job.text(line, 1, title, Style::Cpi12 | Style::Bold);
        line += 2;
        for (const auto &[column, caption] : headings)
            job.text(line, column, caption, body);
        ++line;
        job.text(line, 1, SeparatorLine);
        ++line;
    };
    // Rows of a section: a full page starts again with its title and headings.
    const auto rows = [&](const Query &query, const QString &title, const QList<QPair<int, QString>> &headings,
                          const std::function<void(const QueryRows &, int)> &print, Money total) {
        section(title, headings);
        const QueryRows list(query);
        for (int row = 0; row < list.count(); ++row) {
            print(list, row);
            if (++line >= 64) {
                line = 6;
                job.newPage();
                section(title, headings);
            }
        }
        // With the last row on 62, the separator goes on 63 and the total on 64, and line ends at
        // 65, which the page checks after the section then catch.
        job.text(line, 1, SeparatorLine);
        job.text(line + 1, 70, u"Total:"_s, body);
        job.figure(line + 1, 90, 10, kMoney, total, body | Style::Bold);
        line += 2;
    };
    // A total of zero or less leaves the whole section out, title included; the Resumo at the end
    // prints the figure all the same.
    if (m_receitas > Money())
        rows(*qryReceitas, u"Receitas"_s,
             {{1, u"Emissão"_s}, {10, u"Nº Nota"_s}, {15, u"CFOP"_s}, {20, u"Cliente"_s}, {90, u"Valor"_s}},
             [&](const QueryRows &list, int row) {
                 job.field(line, 1, 10, formatPrintValue(list.value(row, u"dtemissao"_s)), body);
                 // The date's ten condensed letters fill seven columns: a
                 // number ending at 10 would print over it from its third
                 // digit, so it ends a blank short of the CFOP at 15, under
                 // its heading, with seven digits of room.
                 job.field(line, 13, 7, list.value(row, u"numnota"_s).toString(), body, Align::Right);
                 job.field(line, 15, 6, list.value(row, u"cfop"_s).toString(), body);
                 // The customer stops short of the value at column 90.
                 job.field(line, 20, 70, list.value(row, u"cliente"_s).toString(), body);
                 // A value printNumber cannot give as a number is printed as zero, so the invoice
                 // keeps its row.
                 job.figure(line, 90, 10, kMoney, printNumber(list.value(row, u"vlnota"_s)).value_or(0), body);
             },
             m_receitas);
    if (line > 63) {
        line = 6;
        job.newPage();
    }
    if (m_despesas > Money())
        rows(*qryDespesas, u"Despesas"_s,
             {{1, u"Pagamento"_s}, {10, u"Destino"_s}, {40, u"Histórico"_s}, {90, u"Valor"_s}},
             [&](const QueryRows &list, int row) {
                 job.field(line, 1, 10, formatPrintValue(list.value(row, u"pagamento"_s)), body);
                 // The destination and the history get 30 letters each: condensed, the first stays
                 // clear of the history at column 40 and the second of the value that ends at 90.
                 job.field(line, 10, 30, list.value(row, u"destino"_s).toString(), body);
                 job.field(line, 40, 30, list.value(row, u"historico"_s).toString(), body);
                 job.figure(line, 90, 10, kMoney, printNumber(list.value(row, u"valor"_s)).value_or(0), body);
             },
             m_despesas);
    // Moves on before printing and turns the page when the step passes 63, so each summary line
    // lands on 63 or above. From 62, down(2) reaches 64 and the line goes to 6 of a new page.
    const auto down = [&](int lines) {
        line += lines;
        if (line > 63) {
            line = 6;
            job.newPage();
        }
    };
    down(2);
    job.text(line, 1, u"Resumo:"_s, Style::Cpi12 | Style::Bold);
    down(1);
    job.text(line, 1, u"Receita  :"_s, Style::Cpi12);
    job.figure(line, 20, 20, kMoney, m_receitas, Style::Cpi12);
    down(1);
    job.text(line, 1, u"Despesa  :"_s, Style::Cpi12);
    job.figure(line, 20, 20, kMoney, m_despesas, Style::Cpi12);
    down(1);
    job.text(line, 1, u"Resultado:"_s, Style::Cpi12 | Style::Bold);
    // The same subtraction as lblResultado, from the totals of the search made at the start; it is
    // negative when the expenses exceed the income.
    job.figure(line, 20, 20, kMoney, m_receitas - m_despesas, Style::Cpi12 | Style::Bold);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmCaixaSimples)
