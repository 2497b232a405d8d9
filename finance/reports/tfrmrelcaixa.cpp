/*
 * Lists payments and cash receipts of a period, for every account or one, and prints them in fixed
 * columns with a running balance. btnPesquisarClick binds the period, the cash species and perhaps
 * an account to the sources of cashReportSources, and cashsources::searchAlongside fills qryLista
 * and returns the sums kept in m_anterior, m_entradas and m_saidas. SpeedButton1Click runs that
 * search again, copies the rows with their balances, prints the listing, draws the vertical rules
 * over it and ends with a summary. Its steps depend on this order, as the rules need the line
 * where the listing stopped and the summary reads the copied rows.
 */
#include "finance/reports/tfrmrelcaixa.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "finance/reports/reportfooter.h"
#include "finance/reports/cashfigures.h"
#include "finance/reports/cashsources.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using cashsources::Source;

namespace {

// Its length counts too: the printout pads amounts to the mask's 9 characters.
const QString MoneyMask = QStringLiteral("##,##0.00");
// As long as the listing is wide: the last vertical rule stands in column 96.
const QString Rule96 = QString(96, u'-');

// Payments to suppliers, and to customers (a credit given back), and
// receipts in the cash species; the cash species is
// bound (:moeda) from the company's one parameters row. Over every account the
// balance reads the titles through the indexes that hold every column it
// needs and checks each supplier, customer and account once, not each title.
// The list reads the period's titles by date (and account) first: left to
// itself the server would at times read every title of each account.
QList<Source> cashReportSources(bool narrowed)
{
    // Appended to a condition that already stands, hence the leading " and". :conta appears in the
    // SQL only when `narrowed` is true, the same case in which btnPesquisarClick binds it.
    const auto account = [narrowed](const char *column) {
        return narrowed ? QStringLiteral(" and %1 = :conta").arg(QLatin1StringView(column)) : QString();
    };
    // Both sources name the same eight columns, so their lines fit one list. A payable may be
    // under a supplier or a customer, so both are left joins and the where asks for one of them;
    // with both registered it shows once, under the supplier. A receivable needs its customer and
    // its account, so it uses straight_join, which drops unmatched titles and also makes the
    // server read contasreceber first. Narrowed, the register checks stand in sumWhere; otherwise
    // they move to keyChecks beside the grouped keys. Either way they must accept the titles the
    // list accepts.
    return {
        {.columns = QStringLiteral("cp.coddebito lanc, cp.dtpagamento data,"
                                   " case when f.codfornec is not null then f.codfornec else c.codcli end codigo,"
                                   " case when f.codfornec is not null then f.fornecedor else c.cliente end"
                                   " origem_destino, cp.historico historico,"
                                   " 0.00 entrada, ifnull(cp.vlpago, 0) saida, cp.CodContaN4 CodContaN4"),
         .from = QStringLiteral("contaspagar cp force index (%1)"
                                " left join cadfornec f on f.codfornec = cp.codfornec"
                                " left join cadcliente c on c.codcli = cp.codcli")
                     .arg(narrowed ? QStringLiteral("ix_contaspagar_contan4")
                                   : QStringLiteral("ix_contaspagar_caixa")),
         .where = QStringLiteral("cp.quitado = 'S' and (f.codfornec is not null or c.codcli is not null)") +
                  account("cp.CodContaN4"),
         .date = QStringLiteral("cp.dtpagamento"),
         .in = QStringLiteral("0"),
         .out = QStringLiteral("ifnull(cp.vlpago, 0)"),
         .sumFrom = narrowed ? QStringLiteral("contaspagar cp")
                             : QStringLiteral("contaspagar cp force index (ix_contaspagar_saldo)"),
         .sumWhere = QStringLiteral("cp.quitado = 'S'") +
                     (narrowed ? QStringLiteral(" and (cp.codfornec in (select codfornec from cadfornec)"
                                                " or cp.codcli in (select codcli from cadcliente))") +
                                     account("cp.CodContaN4")
                               : QString()),
         .keys = narrowed ? QString() : QStringLiteral("cp.codfornec, cp.codcli"),
         .keyChecks = QStringLiteral("(codfornec in (select codfornec from cadfornec)"
                                     " or codcli in (select codcli from cadcliente))")},
        {.columns = QStringLiteral("cr.codrec lanc, cr.dtquitacao data, cr.codcli codigo,"
                                   " c.cliente origem_destino, cg.descricao historico,"
                                   " ifnull(cr.vlliq, 0) entrada, 0.00 saida, cr.CodContaN4 CodContaN4"),
         .from = QStringLiteral("contasreceber cr force index (%1)"
                                " straight_join cadcliente c on c.codcli = cr.codcli"
                                " straight_join cadcontagerencial cg on cg.codconta = cr.codconta")
                     .arg(narrowed ? QStringLiteral("ix_contasreceber_contan4")
                                   : QStringLiteral("ix_contasreceber_especie")),
         .where = QStringLiteral("cr.moeda = :moeda") + account("cr.CodContaN4"),
         .date = QStringLiteral("cr.dtquitacao"),
         .in = QStringLiteral("ifnull(cr.vlliq, 0)"),
         .out = QStringLiteral("0"),
         .sumFrom = narrowed ? QStringLiteral("contasreceber cr")
                             : QStringLiteral("contasreceber cr force index (ix_contasreceber_especie)"),
         .sumWhere = QStringLiteral("cr.moeda = :moeda") +
                     (narrowed ? QStringLiteral(" and cr.codcli in (select codcli from cadcliente)"
                                                " and cr.codconta in (select codconta from cadcontagerencial)") +
                                     account("cr.CodContaN4")
                               : QString()),
         .keys = narrowed ? QString() : QStringLiteral("cr.codcli, cr.codconta"),
         .keyChecks = QStringLiteral("codcli in (select codcli from cadcliente)"
                                     " and codconta in (select codconta from cadcontagerencial)")},
    };
}

// Only a balance above zero is black: 0.01 prints black, 0.00 and anything below it red.
QColor balanceInk(Money balance)
{
    return balance > Money() ? QColor(Qt::black) : QColor(Qt::red);
}

} // namespace

// Creates the datasets before the grid that shows them, and calls openWithSearch last, when the
// controls a search reads and the labels it fills are in place.
TfrmRelCaixa::TfrmRelCaixa(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relatório do Caixa"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryParametros = ParametersRow(this);

    std::tie(dt1, dt2) = addPeriod(QStringLiteral("dt1"), QStringLiteral("dt2"), PeriodDefault::Today,
                                   QStringLiteral("Data pesquisada:"));
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar pela conta Contábil"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    headerLayout()->addWidget(CheckBox2);
    edtConta = new QLineEdit(Panel1);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    edtConta->setMaxLength(30);
    // Agrees with the box, which starts unticked; CheckBox2Click switches the field from then on.
    edtConta->setEnabled(false);
    headerLayout()->addWidget(edtConta);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    SpeedButton1 = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("data"), QStringLiteral("Data"), 80),
                       gridColumn(QStringLiteral("CodContaN4"), QStringLiteral("Código"), 90),
                       gridColumn(QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino"), 220),
                       gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 260),
                       gridColumn(QStringLiteral("entrada"), QStringLiteral("Entradas"), 90, MoneyMask),
                       gridColumn(QStringLiteral("saida"), QStringLiteral("Saídas"), 90, MoneyMask)});
    lblEntradas = footerAmount(Panel2, footerLayout(), QStringLiteral("Total das Entradas:"), "lblEntradas");
    lblSaidas = footerAmount(Panel2, footerLayout(), QStringLiteral("Total das Saídas:"), "lblSaidas");
    lblSaldoFinal = footerAmount(Panel2, footerLayout(), QStringLiteral("Saldo Final:"), "lblSaldoFinal");
    lblSaldoInicial = footerAmount(Panel2, footerLayout(), QStringLiteral("Saldo Inicial:"), "lblSaldoInicial");
    lblUltMov = footerAmount(Panel2, footerLayout(), QStringLiteral("Data Últ. Movimentação:"), "lblUltMov");
    footerLayout()->addStretch(1);
    setClientSize(980, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    onClick(btnSair, [this] { close(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { guarded([this] { CheckBox2Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmRelCaixa::CheckBox2Click()
{
    // Ticking and clearing the box both search at once, with whatever edtConta holds at that
    // moment. Typing in edtConta is not connected to a search, so a new account takes effect with
    // Pesquisar or with the printout.
    edtConta->setEnabled(CheckBox2->isChecked());
    btnPesquisarClick();
}

void TfrmRelCaixa::btnPesquisarClick()
{
    const QDate first = dt1->date();
    const QDate last = dt2->date();
    const bool narrowed = CheckBox2->isChecked();
    // Read again at each search, so a change of moedadinheiro counts from the next one on without
    // reopening the window.
    qryParametros->Close();
    qryParametros->Open();
    QVariantMap values{{QStringLiteral("d1"), first},
                       {QStringLiteral("d2"), last},
                       {QStringLiteral("moeda"), qryParametros->FieldByName(QStringLiteral("moedadinheiro")).value()}};
    // The account goes in as typed, as a bound value and not as part of the SQL text.
    if (narrowed)
        values.insert(QStringLiteral("conta"), edtConta->text());
    const QList<Source> sources = cashReportSources(narrowed);
    // One call fills qryLista and returns the sums, both from the same sources and values, so the
    // list and the footer describe the same period and account.
    const cashsources::Sums sums = cashsources::searchAlongside(*qryLista, sources, values);
    m_anterior = sums.anterior;
    m_entradas = sums.entradas;
    m_saidas = sums.saidas;
    lblEntradas->setText(FormatFloat(MoneyMask, m_entradas));
    lblSaidas->setText(FormatFloat(MoneyMask, m_saidas));
    // On the screen the final figure is the period's own result; the
    // printout carries the balance on.
    lblSaldoFinal->setText(FormatFloat(MoneyMask, m_entradas - m_saidas));
    lblSaldoInicial->setText(FormatFloat(MoneyMask, m_anterior));
    // Without a last movement the date is invalid, and the label is emptied so that it does not
    // keep the date of an earlier search.
    lblUltMov->setText(sums.ultima.isValid() ? DateToStr(sums.ultima) : QString());
}

void TfrmRelCaixa::SpeedButton1Click()
{
    // Searching first brings the rows and m_anterior into line with the period and account as they
    // stand in the controls now, which are also what the heading prints.
    btnPesquisarClick();
    const Money before = m_anterior;
    // Takes the five fields the paper needs and adds the balance after each row, read below as
    // saldo. It starts from `before`: with 100.00 before, a row of 50.00 in gives 150.00 and a
    // next one of 30.00 out gives 120.00.
    const TableRows rows = cashfigures::withRunningBalance(
        QueryRows(*qryLista),
        {QStringLiteral("data"), QStringLiteral("CodContaN4"), QStringLiteral("historico"),
         QStringLiteral("entrada"), QStringLiteral("saida")},
        QStringLiteral("entrada"), QStringLiteral("saida"), before);

    using namespace Style;
    const QString title = CheckBox2->isChecked()
                              ? QStringLiteral("Relação do Caixa da Conta: ") + edtConta->text()
                              : QStringLiteral("Relação do Caixa Todas as Contas");
    Listing listing;
    listing.pageHeader = {
        {.line = 2, .column = 45, .align = Align::Centre, .style = Expanded, .text = title},
        {.line = 3, .column = 45, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("Período: ") + dt1->typed() + QStringLiteral(" a ") + dt2->typed()},
        {.line = 4, .column = 45, .align = Align::Centre, .style = Cpi12,
         .value = [](const PrintContext &c) {
             // c.page is read while the heading is being printed; the number of pages is left in
             // the text as the mark &page&.
             return QVariant(QStringLiteral("Página :") + QString::number(c.page) + QStringLiteral(" de &page&"));
         }},
        {.line = 5, .column = 1, .style = Cpi17, .text = QStringLiteral("Data")},
        {.line = 5, .column = 10, .style = Cpi17, .text = QStringLiteral("Histórico")},
        {.line = 5, .column = 68, .style = Cpi17, .text = QStringLiteral("Débito")},
        {.line = 5, .column = 78, .style = Cpi17, .text = QStringLiteral("Crédito")},
        {.line = 5, .column = 88, .style = Cpi17, .text = QStringLiteral("Saldo")},
        {.line = 6, .column = 1, .text = Rule96},
    };
    listing.bodyFirst = 7;
    listing.bodyLast = 63;
    // A balance's figure ends before the bar at column 94 and its " C" or
    // " D" stands between the bars at 94 and 96, where a letter fits.
    const auto figure = [](Money balance) { return cashfigures::balanceOnPaper(balance).chopped(2); };
    // balanceOnPaper's text ends in a space and a letter: from one such as "150,00 C", `figure`
    // keeps "150,00" and this keeps "C". The two are printed as separate cells, so both have to be
    // taken from the same balance.
    const auto side = [](Money balance) { return cashfigures::balanceOnPaper(balance).right(1); };
    // Figures of millions keep between their bars (65, 75, 85, 94): a figure
    // too wide for its room prints smaller, never across a bar.
    // Condensed letters (7/120 inch) on the page's columns of 12 cpi (10).
    constexpr int kAmountRoom = 10;  // from 68 or 78 to the bar at 75 or 85
    // Eleven condensed letters take 77/120 inch and fit the eight columns 86 to 93, which are
    // 80/120 wide; a twelfth would need 84. In the same way ten letters take exactly the 70/120
    // inch of the seven columns from 68 to 74, or from 78 to 84.
    constexpr int kBalanceRoom = 11; // from the bar at 85 to the end of 93
    // The line with the balance brought in, from which the first row's saldo goes on. Its figure
    // ends in column 93 and its letter stands in 95, as in the rows below, so the balances form
    // one column. `before` is captured by value and the row at hand is ignored.
    listing.columns = {
        .cells = QList<Cell>{{.column = 21, .style = Bold | Cpi17, .text = QStringLiteral("Saldo Anterior")},
                             {.column = 95, .style = Bold | Cpi17, .text = side(before)}}
                 + QList<Cell>{{.column = 93, .align = Align::Right, .style = Bold | Cpi17,
                                .value = [figure, before](const PrintContext &) { return QVariant(figure(before)); },
                                .room = kBalanceRoom, .figure = true}},
        .ink = [before](const PrintContext &) { return balanceInk(before); }};
    // The ink of a whole row follows the balance after it, not the kind of movement: a receipt
    // that leaves the balance below zero still prints red. The ten letters of the date fill
    // columns 2 to 8, and the fourteen of the account code take 98 of the 100/120 inch from column
    // 10 to 19.
    listing.detail = {
        .cells = {{.column = 2, .style = Cpi17, .field = QStringLiteral("data"), .mask = QStringLiteral("dd/MM/yyyy"),
                   .room = 10}, // up to the bar at column 9
                  // The account's code stops short of the bar at column 20; a
                  // code, it prints smaller where it is longer, never cut.
                  {.column = 10, .style = Cpi17, .field = QStringLiteral("CodContaN4"), .room = 14, .figure = true},
                  {.column = 21, .style = Cpi17,
                   .value = [](const PrintContext &c) {
                       // The bar is put in front before the cut, so 29 characters of the history
                       // remain out of the 30.
                       return QVariant(QString(u'|' + c.text(QStringLiteral("historico"))).left(30));
                   },
                   .room = 30},
                  {.column = 95, .style = Cpi17, .value = [side](const PrintContext &c) {
                       return QVariant(side(c.money(QStringLiteral("saldo"))));
                   },
                   .room = 1}},
        .ink = [](const PrintContext &c) { return balanceInk(c.money(QStringLiteral("saldo"))); }};
    // Builds a cell's value function for a field, holding the name as its own QString.
    // rightJustified pads on the left to 9 characters so that the decimals line up: "12,50" gets
    // four spaces. A longer amount is not cut here but left to the cell's room.
    const auto cashAmount = [](const char *field) {
        return [name = QString::fromLatin1(field)](const PrintContext &c) {
            return QVariant(FormatFloat(MoneyMask, c.money(name)).rightJustified(MoneyMask.size()));
        };
    };
    // Money in stands under the heading Débito and money out under Crédito; the summary below uses
    // the same names.
    listing.detail.cells += Cell{.column = 68, .style = Cpi17, .value = cashAmount("entrada"), .room = kAmountRoom,
                                 .figure = true};
    listing.detail.cells += Cell{.column = 78, .style = Cpi17, .value = cashAmount("saida"), .room = kAmountRoom,
                                 .figure = true};
    // Aligned to the right at column 93, so it needs no padding like that of the two amounts.
    listing.detail.cells += Cell{.column = 93, .align = Align::Right, .style = Cpi17,
                                 .value = [figure](const PrintContext &c) {
                                     return QVariant(figure(c.money(QStringLiteral("saldo"))));
                                 },
                                 .room = kBalanceRoom, .figure = true};

    PrintJob job(MatrixPrintProfile(QStringLiteral("Relatório do Caixa")));
    printListing(job, listing, rows);
    for (const int column : {1, 9, 20, 65, 75, 85, 94, 96})
        job.verticalRule(column, 6, job.line());

    // The summary reads the rows printed: its final balance is the last one.
    const PrintContext all = [&rows] {
        // Stands on the last row but spans the whole list: with three rows it is on row 2 and
        // covers 0 up to 3, so sum() takes in each of them. With no rows the span is 0 to 0 and
        // holds nothing.
        PrintContext c(rows, rows.count() - 1);
        c.first = 0;
        c.last = rows.count();
        return c;
    }();
    // With 500.00 before, 200.00 in and 50.00 out this is 650.00, where the label on the screen
    // shows 150.00 for the period alone.
    const Money final = before + all.sum(QStringLiteral("entrada")) - all.sum(QStringLiteral("saida"));
    // Holds the amount by value and ignores the context, so a total worked out beforehand can be
    // printed as a cell. It passes on the Money itself and leaves the formatting to the cell's
    // mask.
    const auto amount = [](Money value) {
        return CellValue([value](const PrintContext &) { return QVariant::fromValue(value); });
    };
    // Débitos is the sum of entrada and Créditos that of saida, like the columns above them. The
    // final balance includes the balance before the period, so it is not simply the difference of
    // the two lines over it.
    Band summary{.cells = {
        {.column = 1, .style = Bold | Cpi12, .text = Rule96},
        {.line = 2, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Resumo.....:")},
        {.line = 3, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Débitos....:")},
        {.line = 3, .column = 30, .style = Bold | Cpi12, .value = amount(all.sum(QStringLiteral("entrada"))), .mask = MoneyMask,
         .room = 16},
        {.line = 4, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Créditos...:")},
        {.line = 4, .column = 30, .style = Bold | Cpi12, .value = amount(all.sum(QStringLiteral("saida"))), .mask = MoneyMask,
         .room = 16},
        {.line = 5, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Saldo Final:")},
        {.line = 5, .column = 30, .style = Bold | Cpi12, .value = amount(final), .mask = MoneyMask,
         .room = 16}}};
    // The summary has to be in the job before close() ends it.
    printBand(job, summary, all);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelCaixa)
