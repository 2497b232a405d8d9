/*
 * Shows a cash book for a period and prints it, for every cash box and bank or for one. The
 * constructor builds datasets and controls and hands the search button to openWithSearch.
 * btnPesquisarClick turns the period and the filter into sources (cashBookSources) and bound
 * values, from which cashsources::searchPaged fills qryLista and returns the sums. Those sums stay
 * in m_anterior, m_entradas, m_saidas and m_saldo, which the footer shows and report() prints
 * without adding up rows again. The rows reach the printout through m_rows, which wraps qryLista,
 * so a search has to come before printing.
 */
#include "finance/reports/tfrmlivrocaixa.h"

#include "app/windownames.h"
#include "finance/reports/reportfooter.h"
#include "finance/reports/cashsources.h"
#include "finance/reports/listlookup.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using cashsources::Source;

namespace {

constexpr auto kBancos = R"sql(select * from cadbanco order by banco)sql";
// With several companies in the table the lowest codempresa is taken; without the order, limit 1
// could return a different row from one run to the next. report() reads this row for the page
// heading.
constexpr auto kEmpresa = R"sql(
select fantasia, endereco, bairro, cidade, uf, cep, cnpj from cadempresa order by codempresa limit 1
)sql";

// Shared by the grid, the footer and the printout, so that one amount reads the same in each of
// them.
const QString MoneyMask = QStringLiteral("##,##0.00");

// The receipts before :d1 over every cash box and bank. The kinds 'RF' (under
// a registered employee) and 'RC' (else under a registered customer) of the
// kept totals are exactly the receipts the list takes, summed as decimals:
// read in the accounts that still exist, they are the balance. The last day
// with a receipt is the first title met going back from :d1 through the
// settlement dates' index that passes the same checks.
QString receiptsKeptBalance(const QString &checks)
{
    // Gives one row with two columns, anterior and ultima. `checks` takes the place of %1 after an
    // "and", so an "or" at its outer level would slip past the date limit; receivableChecks keeps
    // its own in parentheses. It must name its columns with the cr. alias used here. The day :d1
    // belongs to the period and not to the balance: for a period from the 10th, the receipts up to
    // the 9th are summed. Where no row matches, both columns are null.
    return QStringLiteral(
               "select (select sum(s.valor) from saldocontas s"
               " where s.parte in ('RF', 'RC') and s.data < :d1"
               " and s.codconta in (select codconta from cadcontagerencial)) anterior,"
               " (select cr.dtquitacao from contasreceber cr force index (ix_contasreceber_caixa)"
               " where cr.dtquitacao < :d1 and %1"
               " order by cr.dtquitacao desc limit 1) ultima")
        .arg(checks);
}

// The receipts of :d1..:d2 over every cash box and bank, from the same kept
// totals as their balance (receiptsKeptBalance).
constexpr auto kReceiptsKeptPeriod = R"sql(
select (select sum(s.valor) from saldocontas s
        where s.parte in ('RF', 'RC') and s.data between :d1 and :d2
          and s.codconta in (select codconta from cadcontagerencial)) entradas,
       0 saidas
)sql";

// A page fills the grid a few times over; the rest is read as it is
// scrolled to, or where every row counts (the printout).
constexpr int kPageRows = 200;

// Every source of the cash book, narrowed to one cash box or bank when
// `bank` is set. The list reads a period's titles a page at a time, through
// the index of their date and number, in the list's order: a page reads its
// own titles, however long the period. The period's totals and the balance
// before it are summed on the server. Over every cash box and bank the
// receipts' are the kept totals' (receiptsKeptBalance, kReceiptsKeptPeriod);
// the payments of the period are read through the index of their date that
// holds every column the sum needs; the other balances read the titles
// through indexes that hold every column they need; over every cash box and
// bank, grouped by the keys they check, so that each supplier, employee,
// customer and account is looked up once and not once per title. A payable
// counts once, under its supplier, else its employee, else its customer; a
// receivable once, under its employee, else its customer: a title that names
// two of them is not counted twice.
QList<Source> cashBookSources(bool bank, bool ownCheques)
{
    // The text starts with " and", so it can be appended only to a condition that already stands,
    // and it is empty without a filter. The SQL therefore names :banco just when `bank` is true,
    // which is also when btnPesquisarClick binds it.
    const auto narrowed = [bank](const char *column) {
        return bank ? QStringLiteral(" and %1 = :banco").arg(QLatin1StringView(column)) : QString();
    };
    // The registers a title's keys must be in, its keys named with `prefix`.
    const auto payableChecks = [](const char *prefix) {
        // One arg() call fills every %1, so a single prefix reaches the three columns: "cp." gives
        // cp.codfornec, while "" gives the bare names for the grouped keys. The alternatives are
        // joined by "or" without outer parentheses, so whoever adds them to other conditions has
        // to wrap them, as sumWhere does below; otherwise the "or" would let in titles that fail
        // the rest.
        return QStringLiteral("%1codfornec in (select codfornec from cadfornec)"
                              " or %1codfunc in (select codfunc from cadfunc)"
                              " or %1codcli in (select codcli from cadcliente)")
            .arg(QLatin1StringView(prefix));
    };
    const auto receivableChecks = [](const char *prefix) {
        // A receivable needs a registered account and, besides, a registered employee or customer.
        // This is the same test the list makes with its join to cadcontagerencial and its where
        // over the two left joins, so the sums and the lines speak of the same titles. Change one
        // and the other has to follow.
        return QStringLiteral("%1codconta in (select codconta from cadcontagerencial)"
                              " and (%1codfunc in (select codfunc from cadfunc)"
                              " or %1codcli in (select codcli from cadcliente))")
            .arg(QLatin1StringView(prefix));
    };
    // Each source names the same seven columns in the same order (lanc, data, codigo,
    // origem_destino, historico, entrada, saida), so lines of different tables fit one list.
    // from/where choose the lines and sumFrom/sumWhere the amounts: both must accept the same
    // titles, or the footer would disagree with the grid. Without a bank the register checks move
    // from sumWhere to keyChecks, beside the grouped keys. A deposit's items are grouped into one
    // line: items of 100.00 and 250.00 show one saida of 350.00, while `out` adds them item by
    // item to the same total.
    QList<Source> sources{
        {.columns = QStringLiteral(
             "cp.coddebito lanc, cp.dtpagamento data,"
             " case when f.codfornec is not null then f.codfornec"
             " when fu.codfunc is not null then fu.codfunc else c.codcli end codigo,"
             " case when f.codfornec is not null then f.fornecedor"
             " when fu.codfunc is not null then fu.nome else c.cliente end origem_destino,"
             " cp.historico historico, 0.00 entrada, ifnull(cp.vlpago, 0) saida"),
         .from = QStringLiteral("contaspagar cp force index (ix_contaspagar_pagamento_lista)"
                                " left join cadfornec f on f.codfornec = cp.codfornec"
                                " left join cadfunc fu on fu.codfunc = cp.codfunc"
                                " left join cadcliente c on c.codcli = cp.codcli"),
         .where = QStringLiteral("cp.quitado = 'S'"
                                 " and (f.codfornec is not null or fu.codfunc is not null"
                                 " or c.codcli is not null)") +
                  narrowed("cp.codbanco"),
         .date = QStringLiteral("cp.dtpagamento"),
         .in = QStringLiteral("0"),
         .out = QStringLiteral("ifnull(cp.vlpago, 0)"),
         .sumFrom = bank ? QStringLiteral("contaspagar cp force index (ix_contaspagar_banco_pagamento)")
                         : QStringLiteral("contaspagar cp force index (ix_contaspagar_saldo)"),
         .sumWhere = QStringLiteral("cp.quitado = 'S'") +
                     (bank ? QStringLiteral(" and (%1)").arg(payableChecks("cp.")) + narrowed("cp.codbanco")
                           : QString()),
         .keys = bank ? QString() : QStringLiteral("cp.codfornec, cp.codfunc, cp.codcli"),
         .keyChecks = payableChecks(""),
         .key = QStringLiteral("cp.coddebito"),
         .periodFrom = bank ? QString() : QStringLiteral("contaspagar cp force index (ix_contaspagar_caixa)")},
        {.columns = QStringLiteral(
             "cr.codrec lanc, cr.dtquitacao data,"
             " case when fu.codfunc is not null then fu.codfunc else c.codcli end codigo,"
             " case when fu.codfunc is not null then fu.nome else c.cliente end origem_destino,"
             " ifnull(cr.historico, cg.descricao) historico, ifnull(cr.vlliq, 0) entrada, 0.00 saida"),
         .from = QStringLiteral("contasreceber cr force index (ix_contasreceber_quitacao_titulos)"
                                " straight_join cadcontagerencial cg on cg.codconta = cr.codconta"
                                " left join cadfunc fu on fu.codfunc = cr.codfunc"
                                " left join cadcliente c on c.codcli = cr.codcli"),
         .where = QStringLiteral("(fu.codfunc is not null or c.codcli is not null)") +
                  narrowed("cr.codbanco"),
         .date = QStringLiteral("cr.dtquitacao"),
         .in = QStringLiteral("ifnull(cr.vlliq, 0)"),
         .out = QStringLiteral("0"),
         .sumFrom = bank ? QStringLiteral("contasreceber cr force index (ix_contasreceber_banco_quitacao)")
                         : QStringLiteral("contasreceber cr force index (ix_contasreceber_saldo)"),
         .sumWhere = bank ? receivableChecks("cr.") + narrowed("cr.codbanco") : QString(),
         .keys = bank ? QString() : QStringLiteral("cr.codcli, cr.codconta, cr.codfunc"),
         .keyChecks = receivableChecks(""),
         .balance = bank ? QString() : receiptsKeptBalance(receivableChecks("cr.")),
         .key = QStringLiteral("cr.codrec"),
         .period = bank ? QString() : QString::fromLatin1(kReceiptsKeptPeriod)},
        // Cheque deposits leave whatever cash box or bank is chosen.
        {.columns = QStringLiteral(
             "d.CodDeposito lanc, d.DtReal data, d.NumBanco codigo, b.banco origem_destino,"
             " concat('Depósito feito em Cheque em: ', ifnull(b.banco, ''), ' - Agencia: ',"
             " ifnull(d.Agencia, ''), ' Conta: ', ifnull(d.ContaCorrente, '')) historico,"
             " 0.00 entrada, ifnull(sum(i.Valor), 0) saida"),
         .from = QStringLiteral("deposito d join bancos b on b.codbanco = d.NumBanco"
                                " join depositoitens i on i.CodDeposito = d.CodDeposito"),
         .where = QStringLiteral("1 = 1"),
         .date = QStringLiteral("d.DtReal"),
         .in = QStringLiteral("0"),
         .out = QStringLiteral("ifnull(i.Valor, 0)"),
         .groupBy = QStringLiteral("d.CodDeposito"),
         .sumFrom = QStringLiteral("deposito d join depositoitens i on i.CodDeposito = d.CodDeposito"),
         .sumWhere = QStringLiteral("d.NumBanco in (select codbanco from bancos)"),
         .key = QStringLiteral("d.CodDeposito")},
        {.columns = QStringLiteral(
             "m.codmov lanc, m.DtMov data, cb.codbanco codigo, cb.banco origem_destino,"
             " m.Historico historico,"
             " case when m.DebCred = 'C' then ifnull(m.Valor, 0) else 0.00 end entrada,"
             " case when m.DebCred = 'D' then ifnull(m.Valor, 0) else 0.00 end saida"),
         .from = QStringLiteral("MovCaixa m join cadbanco cb on cb.codbanco = m.CodBanco"),
         .where = QStringLiteral("m.DebCred in ('C', 'D')") + narrowed("m.CodBanco"),
         .date = QStringLiteral("m.DtMov"),
         .in = QStringLiteral("case when m.DebCred = 'C' then ifnull(m.Valor, 0) else 0 end"),
         .out = QStringLiteral("case when m.DebCred = 'D' then ifnull(m.Valor, 0) else 0 end"),
         .sumFrom = QStringLiteral("MovCaixa m"),
         .sumWhere = QStringLiteral("m.DebCred in ('C', 'D') and m.CodBanco in (select codbanco from cadbanco)") +
                     narrowed("m.CodBanco"),
         .key = QStringLiteral("m.codmov")},
    };
    // Own cheques carry no condition on the chosen bank, so the caller decides through ownCheques
    // whether they join the search. Their value counts as money in, with 0.00 going out. The list
    // joins bancos and the sum tests the same register with an "in", so a cheque whose CodBanco is
    // not there drops out of both.
    if (ownCheques)
        sources.append(
            {.columns = QStringLiteral("q.CodCheque lanc, q.DtPagamento data, q.CodBanco codigo,"
                                       " q.Favorecido origem_destino, q.Historico historico,"
                                       " ifnull(q.Valor, 0) entrada, 0.00 saida"),
             .from = QStringLiteral("cadchequeproprio q join bancos b on b.codbanco = q.CodBanco"),
             .where = QStringLiteral("1 = 1"),
             .date = QStringLiteral("q.DtPagamento"),
             .in = QStringLiteral("ifnull(q.Valor, 0)"),
             .out = QStringLiteral("0"),
             .sumFrom = QStringLiteral("cadchequeproprio q"),
             .sumWhere = QStringLiteral("q.CodBanco in (select codbanco from bancos)"),
             .key = QStringLiteral("q.CodCheque")});
    return sources;
}

} // namespace

// The order of the steps matters: qryLista exists before m_rows and the grid take it, qryBancos
// before the lookup is built on it, and the controls a search reads and the labels it writes
// before openWithSearch is called at the end.
TfrmLivroCaixa::TfrmLivroCaixa(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Livro Caixa"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    // Pages need an order that tells any two lines apart, or a line could be repeated or skipped
    // where one page ends and the next begins. Date and lanc are not enough, since lanc is
    // numbered per table: payable 15 and receipt 15 may fall on the same day, and ordem stands
    // between the two to part them.
    qryLista->setPaging(kPageRows, {QStringLiteral("data"), QStringLiteral("ordem"), QStringLiteral("lanc")});
    qryBancos = dataset(QStringLiteral("qryBancos"), QString::fromUtf8(kBancos));
    qryBancos->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), QString::fromUtf8(kEmpresa));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    // An optional, because the rows can be built only once qryLista has been created above. They
    // are kept in the window rather than in report(), which hands out a pointer to them.
    m_rows.emplace(*qryLista);

    std::tie(dt1, dt2) = addPeriod(QStringLiteral("dt1"), QStringLiteral("dt2"), PeriodDefault::Today,
                                   QStringLiteral("Data pesquisada:"));
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar por Banco/Caixa"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    headerLayout()->addWidget(CheckBox2);
    DBLookupComboBox1 = new ListLookup(Panel1, "DBLookupComboBox1", qryBancos,
                                       QStringLiteral("codbanco"), QStringLiteral("banco"));
    // Starts disabled to agree with the unticked CheckBox2; from then on CheckBox2Click keeps the
    // two in step.
    DBLookupComboBox1->setEnabled(false);
    headerLayout()->addWidget(DBLookupComboBox1);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    SpeedButton1 = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("data"), QStringLiteral("Data"), 80),
                       gridColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino"), 220),
                       gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 300),
                       gridColumn(QStringLiteral("entrada"), QStringLiteral("Entradas"), 90, MoneyMask),
                       gridColumn(QStringLiteral("saida"), QStringLiteral("Saídas"), 90, MoneyMask)});
    // Money going out is written in red. A saida that gives no number counts as 0 and keeps the
    // default style: 35.50 turns the row red, 0.00 does not. The field is found by name, so the
    // order of the grid's columns has no bearing on it.
    DBGrid1->datasetModel()->rowStyle = [](const Query &query, int row) {
        RowStyle style;
        if (printNumber(query.valueAt(row, query.FieldByName(QStringLiteral("saida")).index()))
                .value_or(0) > 0)
            style.foreground = QColor(Qt::red);
        return style;
    };
    lblEntradas = footerAmount(Panel2, footerLayout(), QStringLiteral("Total das Entradas:"), "lblEntradas");
    lblSaidas = footerAmount(Panel2, footerLayout(), QStringLiteral("Total das Saídas:"), "lblSaidas");
    lblSaldoAtual = footerAmount(Panel2, footerLayout(), QStringLiteral("Saldo Atual:"), "lblSaldoAtual");
    lblSaldoAnterior =
        footerAmount(Panel2, footerLayout(), QStringLiteral("Saldo Anterior:"), "lblSaldoAnterior");
    footerLayout()->addStretch(1);
    setClientSize(980, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    onClick(btnSair, [this] { close(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { guarded([this] { CheckBox2Click(); }); });
    // activated is sent when the user picks an entry and not when code changes the current one, so
    // filling the list with reload() below starts no search of its own.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    DBLookupComboBox1->reload();
    openWithSearch(btnPesquisar);
}

void TfrmLivroCaixa::CheckBox2Click()
{
    // Ticking the box starts no search, as there may be no bank chosen yet; picking one in the
    // list does, and so does Pesquisar.
    DBLookupComboBox1->setEnabled(CheckBox2->isChecked());
}

void TfrmLivroCaixa::btnPesquisarClick()
{
    const QDate first = dt1->date();
    const QDate last = dt2->date();
    const bool narrowed = CheckBox2->isChecked();
    const QVariant bank = DBLookupComboBox1->chosenKey();
    // Leaves before any member or label is touched, so the list and the sums of the search before
    // remain together. With the box unticked a key still held by the lookup is ignored, and the
    // search covers every cash box and bank.
    if (narrowed && !bank.isValid()) {
        platform::Warn(this, QStringLiteral("Selecione o Banco/Caixa na lista para filtrar."), platform::titles::Atencao);
        return;
    }
    // The cheque source cannot narrow itself by bank, so it is taken in when nothing is filtered
    // or when the chosen key is 1. Bank 1 searches five sources, bank 3 four. The key is known to
    // be valid here whenever `narrowed` is true.
    const bool ownCheques = !narrowed || bank.toInt() == 1;
    const QList<Source> sources = cashBookSources(narrowed, ownCheques);
    QVariantMap values{{QStringLiteral("d1"), first}, {QStringLiteral("d2"), last}};
    if (narrowed)
        values.insert(QStringLiteral("banco"), bank);
    // The totals have to come from the server: qryLista is read in pages of kPageRows, so adding
    // up the rows at hand would leave out those not yet scrolled to.
    const cashsources::Sums sums = cashsources::searchPaged(*qryLista, sources, values);
    m_anterior = sums.anterior;
    m_entradas = sums.entradas;
    m_saidas = sums.saidas;
    // The balance at the end of the period: with 1000.00 before it, 300.00 in and 120.00 out, it
    // is 1180.00.
    m_saldo = m_entradas - m_saidas + m_anterior;
    lblEntradas->setText(FormatFloat(MoneyMask, m_entradas));
    lblSaidas->setText(FormatFloat(MoneyMask, m_saidas));
    lblSaldoAtual->setText(FormatFloat(MoneyMask, m_saldo));
    lblSaldoAnterior->setText(FormatFloat(MoneyMask, m_anterior));
}

// The report holds a pointer to m_rows and no copy of the lines, so it must not outlive this
// window. It may be const although it reopens qryEmpresa, since const covers the pointer and not
// the query behind it. Reopening reads the company's row afresh, so a changed name or address
// shows in the next printout.
GraphicReport TfrmLivroCaixa::report() const
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    const auto company = [this](const char *field) {
        return qryEmpresa->FieldByName(QString::fromLatin1(field)).AsString();
    };
    GraphicReport rv;
    rv.title = QStringLiteral("Livro Caixa");
    rv.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")};
    // The company's lines are plain text. The last two, passed with true, are expressions whose
    // Param names must match those given to setParam below: D1, D2 and Banco.
    rv.headerCentre = {
        ReportText(company("fantasia")),
        ReportText(company("endereco") + QStringLiteral(" - ") + company("bairro")),
        ReportText(company("cidade") + QStringLiteral(" - ") + company("uf")),
        ReportText(QStringLiteral("'Período: '+Param.D1+' a '+Param.D2"), true),
        ReportText(QStringLiteral("'Banco/Caixa: '+Param.Banco"), true),
    };
    // The second entry of each column is a field of the list and must keep the name
    // cashBookSources gives it. codigo is in the grid but is not printed.
    rv.columns = {
        {QStringLiteral("Data"), QStringLiteral("data"), QStringLiteral("dd/MM/yyyy"), Qt::AlignHCenter, 10},
        {QStringLiteral("Origem / Destino"), QStringLiteral("origem_destino"), {}, Qt::AlignLeft, 24},
        {QStringLiteral("Histórico"), QStringLiteral("historico"), {}, Qt::AlignLeft, 34},
        {QStringLiteral("Entradas"), QStringLiteral("entrada"), MoneyMask, Qt::AlignRight, 11},
        {QStringLiteral("Saídas"), QStringLiteral("saida"), MoneyMask, Qt::AlignRight, 11},
    };
    rv.columnRules = true;
    rv.rows = &*m_rows;
    // The totals take their text from parameters and do not add up the printed rows, so the paper
    // shows the same figures as the footer. That is why they are formatted with MoneyMask before
    // being set below.
    rv.totals = {
        {QStringLiteral("Total de Entradas:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.tot_entradas")},
        {QStringLiteral("Total de Saídas:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.tot_saidas")},
        {QStringLiteral("Total do Saldo:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.saldo")},
        {QStringLiteral("Saldo Anterior:"), ReportTotal::Kind::Text, {}, {}, QStringLiteral("Param.saldo_anterior")},
    };
    rv.setParam(QStringLiteral("D1"), dt1->typed());
    rv.setParam(QStringLiteral("D2"), dt2->typed());
    rv.setParam(QStringLiteral("Banco"), CheckBox2->isChecked() ? DBLookupComboBox1->chosenName()
                                                                : QStringLiteral("TODOS"));
    rv.setParam(QStringLiteral("tot_entradas"), FormatFloat(MoneyMask, m_entradas));
    rv.setParam(QStringLiteral("tot_saidas"), FormatFloat(MoneyMask, m_saidas));
    rv.setParam(QStringLiteral("saldo"), FormatFloat(MoneyMask, m_saldo));
    rv.setParam(QStringLiteral("saldo_anterior"), FormatFloat(MoneyMask, m_anterior));
    return rv;
}

void TfrmLivroCaixa::SpeedButton1Click()
{
    // Searches nothing itself: the sums printed are those the last search left in the members.
    report().preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmLivroCaixa)
