/*
 * Runs two payables windows over contaspagar, one for debts already paid and one for those still
 * open. A search binds the two dates, puts the text from filters() at %1 of the SQL and reopens
 * the lists; the total is then added up from the rows just read. Printing repeats the search,
 * wraps the open query in QueryRows and hands it to a GraphicReport laid out by report(). Grids,
 * labels and reports share the query members, so a search has to run before a report is built.
 */
#include "reports/finance/tfrmrelacaocontaspagas.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the branch and supplier conditions.
constexpr auto kSintetica = R"sql(
select p.codconta, cg.descricao, sum(p.vlpago) `SUM(contaspagar.vlpago)`
from contaspagar p force index (ix_contaspagar_pagamento_conta)
join cadcontagerencial cg on cg.codconta = p.codconta
where p.dtpagamento between :d1 and :d2 %1
group by p.codconta, cg.descricao
order by cg.descricao
)sql";
// Every payment on its line, two alike as much as any other; read from the
// index that holds each line's columns.
constexpr auto kAnalitica = R"sql(
select p.dtvencimento, p.dtpagamento, p.codconta, cg.descricao, p.historico, p.vlpago
from contaspagar p force index (ix_contaspagar_pagamento_lista)
join cadcontagerencial cg on cg.codconta = p.codconta
where p.dtpagamento between :d1 and :d2 %1
order by cg.descricao, p.dtpagamento, p.coddebito
)sql";
// Each payment once: to its supplier, else to its employee; the index holds
// the lines in their order.
constexpr auto kFornecedor = R"sql(
select p.dtvencimento, case when f.codfornec is not null then f.fornecedor else fu.nome end fornecedor,
       p.dtpagamento, p.codconta, cg.descricao, p.historico, p.vlpago
from contaspagar p force index (ix_contaspagar_pagamento_lista)
join cadcontagerencial cg on cg.codconta = p.codconta
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
where p.dtpagamento between :d1 and :d2 %1
  and (f.codfornec is not null or fu.codfunc is not null)
order by p.dtpagamento, p.coddebito
)sql";

// Open debts falling due in the period, both end dates included. The join to cadfornec drops a
// debt whose codfornec matches no supplier. The server works out atrasado as a comparison that
// gives 1 or 0: with a current date of the 10th, a debt due on the 9th gives 1 and one due on the
// 10th gives 0.
constexpr auto kAPagar = R"sql(
select p.coddebito, p.codfornec, f.fornecedor, p.dtvencimento, p.valor, p.historico,
       p.dtvencimento < current_date atrasado
from contaspagar p force index (ix_contaspagar_aberto)
join cadfornec f on f.codfornec = p.codfornec
where p.dtpagamento is null and p.dtvencimento between :d1 and :d2 %1
order by p.dtvencimento, p.coddebito
)sql";

const QString kMoney = u"##,##0.00"_s;

// Builds one page: the grid over query on top, and below it a print button and the period's total.
// The button is handed back through print, so the caller's member is set once the call returns;
// the constructor connects its click later. The query has to exist beforehand, as the grid is tied
// to it here.
DBGrid *tabGrid(QTabWidget *tabs, const char *page, const QString &caption, const char *name, Query *query,
                const QList<GridColumn> &columns, QPushButton **print, const char *printName, QLabel *total)
{
    QWidget *w = addPage(tabs, page, caption);
    auto *grid = new DBGrid(w);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setDataset(query, columns);
    auto *box = new QVBoxLayout(w);
    box->addWidget(grid, 1);
    auto *foot = new QHBoxLayout;
    *print = new QPushButton(u"Imprimir"_s, w);
    (*print)->setObjectName(QString::fromLatin1(printName));
    foot->addWidget(*print);
    foot->addStretch(1);
    foot->addWidget(new QLabel(u"Total Geral do Período:"_s, w));
    // The label arrives as a child of Panel2. Qt moves it to this page when addLayout joins the
    // footer to the page's layout, and the page then owns it.
    foot->addWidget(total);
    box->addLayout(foot);
    return grid;
}

} // namespace

// Creates the datasets first, because the grids and total labels take their pointers, then the
// three pages, then the handlers that use the finished widgets. The indexes 0, 1 and 2 passed to
// report() follow the order in which the pages are added.
TfrmRelacaoContasPagas::TfrmRelacaoContasPagas(QWidget *owner)
    : PayablesListWindow(owner, u"Digite o período:"_s, PeriodDefault::Today, u"Filtar por Fornecedor"_s)
{
    setWindowTitle(u"Relação de Contas Pagas"_s);
    qrySintetica = dataset(u"qrySintetica"_s);
    qrySintetica->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryAnalitica = dataset(u"qryAnalitica"_s);
    qryAnalitica->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryFornecedor = dataset(u"qryFornecedor"_s);
    qryFornecedor->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    finishLayout();

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(1, PageControl1, 1);
    // Gives each page its own label over the same field of qryTotal, so one openFigures call in
    // the search feeds the three. The field name has to match the key used there letter for
    // letter, parentheses included.
    const auto total = [this](const char *name) {
        return totalLabel(Panel2, name, qryTotal, u"SUM(contaspagar.vlpago)"_s, kMoney);
    };
    grdSintetica = tabGrid(PageControl1, "tsSintetico", u"Sintético"_s, "grdSintetica", qrySintetica,
                           {gridColumn(u"codconta"_s, u"Conta Gerencial"_s, 110),
                            gridColumn(u"descricao"_s, u"Descrição da Conta"_s, 320),
                            gridColumn(u"SUM(contaspagar.vlpago)"_s, u"Vl. Pago"_s, 110, kMoney)},
                           &btnImprimirSintetica, "btnImprimirSintetica", total("lblTotalSintetica"));
    grdAnalitica = tabGrid(PageControl1, "tsAnalitico", u"Analítico"_s, "grdAnalitica", qryAnalitica,
                           {gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 85),
                            gridColumn(u"dtpagamento"_s, u"Pagamento"_s, 85),
                            gridColumn(u"codconta"_s, u"Cód.Conta"_s, 75),
                            gridColumn(u"descricao"_s, u"Descrição da Conta"_s, 220),
                            gridColumn(u"vlpago"_s, u"Vl. Pago"_s, 95, kMoney),
                            gridColumn(u"historico"_s, u"Histórico"_s, 260)},
                           &btnImprimirAnalitica, "btnImprimirAnalitica", total("lblTotalAnalitica"));
    grdFornecedor = tabGrid(PageControl1, "tsFornecedor", u"Por Fornecedor"_s, "grdFornecedor", qryFornecedor,
                            {gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 85),
                             gridColumn(u"fornecedor"_s, u"Fornecedor / Funcionário"_s, 220),
                             gridColumn(u"vlpago"_s, u"Vl.Pago"_s, 95, kMoney),
                             gridColumn(u"dtpagamento"_s, u"Pagamento"_s, 85),
                             gridColumn(u"codconta"_s, u"Cód. Conta"_s, 75),
                             gridColumn(u"descricao"_s, u"Descrição"_s, 200),
                             gridColumn(u"historico"_s, u"Histórico"_s, 260)},
                            &btnImprimirFornecedor, "btnImprimirFornecedor", total("lblTotalFornecedor"));
    setClientSize(960, 560);

    DBLookupComboBox2->beforePopup = [this] { loadCompanies(); };
    // Qt emits activated when the user picks an entry, not when code changes the index, so filling
    // the list starts no search.
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    // The pairs copy the button pointers, so this loop has to come after the tabGrid calls that
    // set them; before those they are still nullptr.
    for (const auto &[button, tab] : {std::pair{btnImprimirSintetica, 0}, std::pair{btnImprimirAnalitica, 1},
                                      std::pair{btnImprimirFornecedor, 2}}) {
        const int t = tab;
        onClick(button, [this, t] {
            // The heading names the period and the company as the fields
            // show them: the rows under it are searched for them first.
            btnPesquisarClick();
            // Reads the query of the chosen tab. The report is given only a pointer to rows, so
            // rows has to stay alive until preview returns.
            const QueryRows rows(*(t == 0 ? qrySintetica : t == 1 ? qryAnalitica : qryFornecedor));
            GraphicReport rv = report(t);
            rv.rows = &rows;
            rv.preview(this);
        });
    }
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// Reads the period and the filters once and reopens the three lists with the same conditions and
// values, so the tabs describe one search. The map goes through filters() before a query is
// opened, as the conditions and the bound values have to fit each other.
void TfrmRelacaoContasPagas::btnPesquisarClick()
{
    QVariantMap values{{u"d1"_s, edtDt1->date()}, {u"d2"_s, edtDt2->date()}};
    const QString where = filters(values);
    // Stops on a ticked supplier filter whose field, once trimmed, is 0. The return comes before
    // the first reopen, so the lists and the total keep the rows of the previous search. An empty
    // field is not caught by this test.
    if (CheckBox1->isChecked() && Edit1->text().trimmed() == u"0"_s) {
        Warn(this, u"Por favor, informe o nome de um fornecedor válido."_s, titles::Atencao);
        return;
    }
    // Has to be reopened ahead of the total, which is added up from its rows: accounts with 100.00
    // and 250.50 give 350.50.
    reopen(qrySintetica, QString::fromUtf8(kSintetica).arg(where), values);
    reopen(qryAnalitica, QString::fromUtf8(kAnalitica).arg(where), values);
    reopen(qryFornecedor, QString::fromUtf8(kFornecedor).arg(where), values);
    // Every payment of an account: the accounts' sums added up.
    openFigures(qryTotal, {{u"SUM(contaspagar.vlpago)"_s, columnSum(*qrySintetica, u"SUM(contaspagar.vlpago)"_s)}});
}

// Lays out the page of a tab but leaves rows unset; the print handler assigns them before the
// preview. The total is read from qryTotal, so a search has to have filled it. Param.Filial in the
// header stands for the value stored below under that name.
GraphicReport TfrmRelacaoContasPagas::report(int tab)
{
    GraphicReport rv;
    // Its preview saves the list as PDF, RTF or TXT.
    rv.textExports = true;
    rv.headerRight = {u"'Página ' + Report.CurrentPage + ' de ' + Report.TotalPages"_s,
                      u"'Usuário: '+Param.Usuario"_s,
                      u"'Impresso em: '+ Report.DateShort+' as '+Report.TimeLong"_s};
    rv.headerCentre = {u"'Pagamento: '+Param.D1+' a '+Param.D2"_s, u"'Filial: '+Param.Filial"_s};
    setUsualParams(rv, edtDt1, edtDt2);
    rv.setParam(u"Filial"_s, branchName());
    const double total = qryTotal->FieldByName(u"SUM(contaspagar.vlpago)"_s).AsFloat();
    const QString totalText = FormatFloat(kMoney, total);
    switch (tab) {
    case 0:
        rv.title = u"Relação Sintética de Contas Pagas"_s;
        rv.columns = {{u"Código"_s, u"codconta"_s, {}, Qt::AlignLeft, 10},
                      {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 50},
                      {u"Vl. Total"_s, u"SUM(contaspagar.vlpago)"_s, kMoney, Qt::AlignRight, 16}};
        // Passed as ready text, so the foot repeats the total shown on the screen instead of
        // adding up the printed lines.
        rv.totals = {{u"Total:"_s, ReportTotal::Kind::Text, {}, {}, totalText}};
        break;
    case 1:
        rv.title = u"Relação de Contas Pagas"_s;
        rv.columns = {{u"Pagamento"_s, u"dtpagamento"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 12},
                      {u"Vencimento"_s, u"dtvencimento"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 12},
                      {u"Conta"_s, u"codconta"_s, {}, Qt::AlignLeft, 8},
                      {u"Descrição   da   Conta"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
                      {u"Vl. Pago"_s, u"vlpago"_s, kMoney, Qt::AlignRight, 14}};
        rv.moreLines = {{{u"Histórico:"_s, u"historico"_s, {}, Qt::AlignLeft, 80}}};
        rv.totals = {{u"Total"_s, ReportTotal::Kind::Text, {}, {}, totalText}};
        break;
    // Takes tab 2 and also any other number, since the range is not checked.
    default:
        rv.title = u"Relação de Contas Pagas por Fonecedor"_s;
        rv.columns = {{u"Pagamento"_s, u"dtpagamento"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 12},
                      {u"Vencimento"_s, u"dtvencimento"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 12},
                      {u"Fornecedor"_s, u"fornecedor"_s, {}, Qt::AlignLeft, 50},
                      {u"Vl. Pago"_s, u"vlpago"_s, kMoney, Qt::AlignRight, 14}};
        // This cell names no field; the function builds its text from two, so account 31 with the
        // description Aluguel prints as 31 - Aluguel.
        rv.moreLines = {{{u"Conta:"_s, {}, {}, Qt::AlignLeft, 80,
                          [](const ReportRows &rows, int row) {
                              return QVariant(rows.value(row, u"codconta"_s).toString() + u" - "_s +
                                              rows.value(row, u"descricao"_s).toString());
                          }}},
                        {{u"Histórico:"_s, u"historico"_s, {}, Qt::AlignLeft, 80}}};
        rv.totals = {{u"Total:"_s, ReportTotal::Kind::Text, {}, {}, totalText}};
        break;
    }
    return rv;
}

TfrmRelacaoContasAPagar::TfrmRelacaoContasAPagar(QWidget *owner)
    : PayablesListWindow(owner, u"Digite as datas de vencimento:"_s, PeriodDefault::Last30Days,
                         u"Filtrar por Fornecedor"_s)
{
    setWindowTitle(u"Contas a Pagar"_s);
    qryLista = dataset(u"qryLista"_s);
    // The table, its key column and the alias it has in kAPagar. That query has to keep selecting
    // coddebito and calling the table p for these names to fit.
    qryLista->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                           QStringLiteral("p"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    finishLayout();

    auto *tabs = new QTabWidget(Panel2);
    tabs->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(1, tabs, 1);
    QWidget *page = addPage(tabs, "tsContas", u"Relação de Contas A pagar"_s);
    DBGrid1 = new DBGrid(page);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryLista, {gridColumn(u"coddebito"_s, u"Cód. Débito"_s, 85),
                                   gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 85),
                                   gridColumn(u"valor"_s, u"Valor"_s, 95, kMoney),
                                   gridColumn(u"codfornec"_s, u"Cód. Fornec"_s, 85),
                                   gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 240),
                                   gridColumn(u"historico"_s, u"Histórico"_s, 260)});
    // Overdue: due before the server's day.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        // The row number goes unused: the fields come from q, which has to stand on the row being
        // drawn. A debt due today has atrasado 0 and keeps the default style.
        RowStyle style;
        if (q.FieldByName(u"atrasado"_s).AsInteger() == 1)
            style.foreground = QBrush(Qt::red);
        return style;
    };
    auto *box = new QVBoxLayout(page);
    box->addWidget(DBGrid1, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(u"Total a pagar do período:"_s, page));
    foot->addWidget(totalLabel(page, "lblTotal", qryTotal, u"SUM(contaspagar.valor)"_s, kMoney));
    box->addLayout(foot);
    setClientSize(960, 560);

    onClick(btnImprimir, [this] {
        // The heading names the period and the company as the fields show
        // them: the rows under it are searched for them first.
        btnPesquisarClick();
        const QueryRows rows(*qryLista);
        GraphicReport rv = report();
        rv.rows = &rows;
        rv.preview(this);
    });
    openWithSearch(btnPesquisar);
}

// Reopens the list for the period and filters, then adds up valor over the rows it returned. The
// list has to come first, as the total is taken from it: debts of 80.00 and 20.00 show 100.00.
void TfrmRelacaoContasAPagar::btnPesquisarClick()
{
    QVariantMap values{{u"d1"_s, edtDt1->date()}, {u"d2"_s, edtDt2->date()}};
    const QString where = filters(values);
    reopen(qryLista, QString::fromUtf8(kAPagar).arg(where), values);
    openFigures(qryTotal, {{u"SUM(contaspagar.valor)"_s, columnSum(*qryLista, u"valor"_s)}});
}

GraphicReport TfrmRelacaoContasAPagar::report()
{
    GraphicReport rv;
    // Its preview saves the list as PDF, RTF or TXT.
    rv.textExports = true;
    rv.title = u"Relação de Contas a Pagar"_s;
    rv.headerRight = {u"'Página ' + Report.CurrentPage + ' de ' + Report.TotalPages"_s,
                      u"'Emitido por: '+Param.Usuario"_s};
    rv.headerCentre = {u"'Vencimento: ' + Param.D1+' a '+Param.D2"_s, u"'Filial: ' + Param.Filial"_s};
    rv.columns = {{u"Vencimento"_s, u"dtvencimento"_s, u"dd/MM/yyyy"_s, Qt::AlignRight, 12},
                  {u"Débito"_s, u"coddebito"_s, {}, Qt::AlignLeft, 10},
                  {u"Código"_s, u"codfornec"_s, {}, Qt::AlignRight, 8},
                  {u"Fornecedor"_s, u"fornecedor"_s, {}, Qt::AlignLeft, 45},
                  {u"Valor"_s, u"valor"_s, kMoney, Qt::AlignRight, 14}};
    rv.moreLines = {{{u"Histórico:"_s, u"historico"_s, {}, Qt::AlignLeft, 80}}};
    // Summed by the report over the valor column, so unlike the paid reports this one does not
    // read qryTotal. The label on the screen adds up the same column of the same query, and a
    // change to the list's conditions reaches both.
    rv.totals = {{u"Total:"_s, ReportTotal::Kind::Sum, u"valor"_s, kMoney}};
    setUsualParams(rv, edtDt1, edtDt2);
    rv.setParam(u"Filial"_s, branchName());
    return rv;
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoContasPagas)
TARVELO_REGISTER_WINDOW(TfrmRelacaoContasAPagar)
