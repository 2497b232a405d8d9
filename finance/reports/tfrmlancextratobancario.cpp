/*
 * Keeps the statement lines of one bank account: lists them with their balances, edits one at a
 * time and prints them. prepare() must come first, because it sets the account that the queries
 * and new lines use. search() refills qryLista and qrySaldo together, while tblExtrato separately
 * holds the single line being typed. idleButtons() and editingButtons() move the window between
 * its two states, and saving or deleting ends in a new search of the last period so that the
 * balances follow. Printing searches the typed period and adds a running balance that starts from
 * m_before.
 */
#include "finance/reports/tfrmlancextratobancario.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "finance/cheques/creamcolumn.h"
#include "finance/reports/cashfigures.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/print/bands.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using cashfigures::balanceOnPaper;

namespace {

// The editing dataset holds at most the one line asked for by its code. Novo opens it with -1,
// DBGrid1DblClick() with the code of the picked line.
constexpr auto kLine = R"sql(select * from extratobancario where CodExtrato = :CodExtrato)sql";

// Each line shows its value in the column of its type and 0,00 in the other.
constexpr auto kList = R"sql(
select cadbanco.codbanco, cadbanco.banco, cadbanco.agencia, cadbanco.contacorrente,
       cadbanco.numbanco, cadbanco.caixa,
       e.CodExtrato, e.DtMov, e.Historico,
       case when e.Tipo = 'D' then ifnull(e.Valor, 0) else 0 end Debito,
       case when e.Tipo = 'C' then ifnull(e.Valor, 0) else 0 end Credito,
       e.CodUsuario, e.Usuario, e.DtLancamento, e.HrLancamento, e.Tipo
from extratobancario e
join cadbanco on cadbanco.codbanco = e.CodBanco
where cadbanco.caixa = 'N' and e.Tipo in ('C', 'D') and e.CodBanco = :banco
  and e.DtMov between :d1 and :d2
order by e.DtMov, e.CodExtrato
)sql";

// The balance before the period, the period's debits and credits and the last
// movement before it, in one pass over the account's lines up to the period's end.
constexpr auto kSums = R"sql(
select ifnull(sum(case when e.DtMov < :d1
                       then if(e.Tipo = 'C', e.Valor, -e.Valor) end), 0) antes,
       ifnull(sum(case when e.DtMov between :d1 and :d2 and e.Tipo = 'D'
                       then e.Valor end), 0) debitos,
       ifnull(sum(case when e.DtMov between :d1 and :d2 and e.Tipo = 'C'
                       then e.Valor end), 0) creditos,
       max(case when e.DtMov < :d1 then e.DtMov end) UltimoSaldo
from extratobancario e
join cadbanco on cadbanco.codbanco = e.CodBanco and cadbanco.caixa = 'N'
where e.CodBanco = :banco and e.Tipo in ('C', 'D')
  and (e.DtMov < :d1 or e.DtMov between :d1 and :d2)
)sql";

const QString MoneyMask = QStringLiteral("##,##0.00");
// As wide as the listing itself, from column 1 to column 96, where the balances end.
const QString Rule96 = QString(96, u'-');

QLabel *boldLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QList<Cell> statementHeader(const BankStatementAccount &account, const QString &period)
{
    using namespace Style;
    QList<Cell> cells{
        {.line = 1, .column = 45, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Extrato Bancário")},
        {.line = 2, .column = 45, .align = Align::Centre, .style = Bold | Cpi12,
         .text = QStringLiteral("Banco: ") + account.banco,
         .room = 78}, // centred on 45, short of the page number ending at 95
        {.line = 2, .column = 95, .align = Align::Right, .style = Cpi17,
         .value = [](const PrintContext &c) {
             // The page number is known only while the page is being printed, which is why this
             // cell carries a function where its neighbours carry a ready text.
             return QVariant(QStringLiteral("Página: ") + QString::number(c.page) +
                             QStringLiteral(" de &page&"));
         }},
        {.line = 3, .column = 45, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("Agencia: ") + account.agencia + QStringLiteral(" - Conta: ") +
                 account.contacorrente,
         .room = 88},
        {.line = 4, .column = 45, .align = Align::Centre, .style = Cpi12, .text = period},
        {.line = 7, .column = 1, .text = Rule96},
    };
    // These columns have to follow the cells of the detail line: 1, 10, 68 and 78 are where those
    // start. Saldo is the exception, starting at 88 over figures that are aligned right and end at
    // 96.
    const QList<std::pair<int, QString>> headings{
        {1, QStringLiteral("Data")}, {10, QStringLiteral("Histórico")},
        {68, QStringLiteral("Débito")}, {78, QStringLiteral("Crédito")},
        {88, QStringLiteral("Saldo")}};
    for (const auto &[column, text] : headings)
        cells.append({.line = 6, .column = column, .style = Cpi17, .text = text});
    return cells;
}

// Reads the "saldo" column, which is not in the list query: it comes with the rows that
// SpeedButton1Click() builds through withRunningBalance().
QVariant paperBalance(const PrintContext &c)
{
    return balanceOnPaper(c.money(QStringLiteral("saldo")));
}

} // namespace

// Leaves the window ready but without an account or a list. The dates have to be in place before
// prepare() runs, because its first search reads them from the two date fields.
TfrmLancExtratoBancario::TfrmLancExtratoBancario(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(QStringLiteral("Lançamento do Extrato Bancário"));
    createControls();
    layOut();
    connectHandlers();
    // The server's day, so what it dated today is in the period.
    const auto [from, to] = defaultPeriod(PeriodDefault::Last30Days, ServerClock::today());
    d1->setDate(from);
    d2->setDate(to);
    idleButtons();
}

void TfrmLancExtratoBancario::createControls()
{
    tblExtrato = dataset(QStringLiteral("tblExtrato"), QString::fromUtf8(kLine));
    tblExtrato->setUpdateTable(QStringLiteral("extratobancario"));
    // With automatic editing off, a line enters editing only through Novo or Alterar, which also
    // set the buttons to match.
    tblExtrato->setAutoEdit(false);
    qryLista = dataset(QStringLiteral("qryLista"), QString::fromUtf8(kList));
    qryLista->setShownRows(QStringLiteral("extratobancario"), QStringLiteral("CodExtrato"),
                           QStringLiteral("e"));
    qrySaldo = dataset(QStringLiteral("qrySaldo"), QString::fromUtf8(kSums));
    qrySaldo->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = button("btnNovo", QStringLiteral("Novo"), 0);
    btnAlterar = button("btnAlterar", QStringLiteral("Alterar"), 1);
    btnSalvar = button("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = button("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnExcluir = button("btnExcluir", QStringLiteral("Excluir"), 4);
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    lblBanco = boldLabel(this, "lblBanco");
    lblAgencia = boldLabel(this, "lblAgencia");
    lblConta = boldLabel(this, "lblConta");

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsListagem = new QWidget;
    tsListagem->setObjectName(QStringLiteral("tsListagem"));
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));

    DBEdit1 = boundEdit("DBEdit1", tblExtrato, QStringLiteral("Historico"), 200);
    DBEdit2 = boundEdit("DBEdit2", tblExtrato, QStringLiteral("Valor"));
    tblExtrato->setDisplayFormat(QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    platform::sql::declareFigureName(QStringLiteral("extratobancario"), QStringLiteral("Valor"),
                                     QStringLiteral("O valor do lançamento"));
    // Always positive: the type says whether it comes in or goes out.
    decimalField(DBEdit2, platform::TypedNumber::amount());
    DBRadioGroup1 = new QGroupBox(tsDetalhes);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto *radios = new QHBoxLayout(DBRadioGroup1);
    tipos = new QButtonGroup(DBRadioGroup1);
    // Each button's id is the number of buttons already in the group: Crédito gets 0 and Débito
    // gets 1. The binder below pairs its values by that position, 0 with "C" and 1 with "D", so
    // both lists must keep the same order.
    for (const QString &caption : {QStringLiteral("Crédito"), QStringLiteral("Débito")}) {
        auto *radio = new QRadioButton(caption, DBRadioGroup1);
        radios->addWidget(radio);
        tipos->addButton(radio, int(tipos->buttons().size()));
    }
    new RadioGroupBinder(tipos, tblExtrato, QStringLiteral("Tipo"),
                         {QStringLiteral("C"), QStringLiteral("D")});
    DBEdit3 = new DateEdit(tsDetalhes);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    new EditBinder(DBEdit3, tblExtrato, QStringLiteral("DtMov"));
    DBText1 = boundLabel("DBText1", tblExtrato, QStringLiteral("Usuario"));
    DBText2 = boundLabel("DBText2", tblExtrato, QStringLiteral("DtLancamento"));
    DBText3 = boundLabel("DBText3", tblExtrato, QStringLiteral("HrLancamento"));

    d1 = new DateEdit(tsListagem);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new DateEdit(tsListagem);
    d2->setObjectName(QStringLiteral("d2"));
    btnPesquisar = button("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Imprimir"), 5);
    DBGrid1 = new DBGrid(tsListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryLista,
                        {gridColumn(QStringLiteral("DtMov"), QStringLiteral("Data"), 80),
                         gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 140),
                         gridColumn(QStringLiteral("Debito"), QStringLiteral("Débito"), 90, MoneyMask),
                         gridColumn(QStringLiteral("Credito"), QStringLiteral("Credito"), 90, MoneyMask),
                         gridColumn(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 40),
                         gridColumn(QStringLiteral("Historico"), QStringLiteral("Histórico"), 260),
                         gridColumn(QStringLiteral("CodUsuario"), QStringLiteral("Cód.Usuário"), 80),
                         gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuário"), 100),
                         gridColumn(QStringLiteral("DtLancamento"), QStringLiteral("Dt.Lancamento"), 90),
                         gridColumn(QStringLiteral("HrLancamento"), QStringLiteral("Hr.Lancamento"), 90)});
    // Columns 6 to 9 are the user code, user name, entry date and entry time, counted from 0 in
    // the list above. A column inserted before them shifts this range.
    for (int column = 6; column <= 9; ++column)
        creamColumn(DBGrid1, column);
    // The type decides the colour, as the amounts cannot: the query puts a debit of 50 in its own
    // column as 50, not as -50.
    DBGrid1->datasetModel()->rowStyle = [](const Query &query, int row) {
        RowStyle style;
        if (query.valueAt(row, query.FieldByName(QStringLiteral("Tipo")).index()).toString() ==
            QStringLiteral("D"))
            style.foreground = QColor(Qt::red);
        return style;
    };
    // Both captions start blank: search() writes Label8, and btnPesquisarClick() writes Label9.
    Label8 = label("Label8");
    Label9 = label("Label9");
    lblSaldoInicial = boldLabel(tsListagem, "lblSaldoInicial");
    lblSaldoFinal = boldLabel(tsListagem, "lblSaldoFinal");
}

void TfrmLancExtratoBancario::layOut()
{
    setClientSize(900, 560);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair});
    using namespace layout;
    DBEdit1->setMinimumWidth(480);
    DBEdit2->setMaximumWidth(140);
    VBox{HBox{Form{{u"Histórico", DBEdit1},
                   {u"Valor", DBEdit2},
                   {u"Tipo:", HBox{DBRadioGroup1, Stretch{}}},
                   {u"Dt. Movimentação", DBEdit3},
                   {u"Usuário...........:", DBText1},
                   {u"Dt. Lançamento:", DBText2},
                   {u"Hr. Lançamento:", DBText3}},
              Stretch{}},
         Stretch{}}
        .attachTo(tsDetalhes);
    VBox{HBox{u"Período:", d1, u"a", d2, btnPesquisar, SpeedButton1, Stretch{}},
         DBGrid1,
         HBox{Label8, lblSaldoInicial, Stretch{}, Label9, lblSaldoFinal}}
        .attachTo(tsListagem);
    VBox{HBox{u"Banco:", lblBanco, u"Agencia:", lblAgencia, u"Conta..:", lblConta, Stretch{}},
         PageControl1}
        .attachTo(Panel2);
}

void TfrmLancExtratoBancario::connectHandlers()
{
    onClick(btnNovo, &TfrmLancExtratoBancario::btnNovoClick);
    onClick(btnAlterar, &TfrmLancExtratoBancario::btnAlterarClick);
    onClick(btnSalvar, &TfrmLancExtratoBancario::btnSalvarClick);
    onClick(btnCancelar, &TfrmLancExtratoBancario::btnCancelarClick);
    onClick(btnExcluir, &TfrmLancExtratoBancario::btnExcluirClick);
    onClick(btnSair, &TfrmLancExtratoBancario::btnSairClick);
    onClick(btnPesquisar, &TfrmLancExtratoBancario::btnPesquisarClick);
    onClick(SpeedButton1, &TfrmLancExtratoBancario::SpeedButton1Click);
    connect(DBGrid1, &DBGrid::rowDoubleClicked, this,
            [this] { guarded([this] { DBGrid1DblClick(); }); });
}

// Binds the window to one account. The account is stored first because both later steps read it:
// idleButtons() to decide whether Novo is on, and the search to bind :banco. The first list
// therefore covers the default period set by the constructor.
void TfrmLancExtratoBancario::prepare(const BankStatementAccount &account)
{
    m_account = account;
    lblBanco->setText(account.banco);
    lblAgencia->setText(account.agencia);
    lblConta->setText(account.contacorrente);
    idleButtons();
    PageControl1->setCurrentWidget(tsListagem);
    btnPesquisarClick();
}

// The resting state: nothing can be saved, deleted or typed. Alterar goes off as well, so after a
// save or a cancel the line has to be picked in the list again before it can be changed.
void TfrmLancExtratoBancario::idleButtons()
{
    // Lines are typed only for the account the window was opened for.
    btnNovo->setEnabled(m_account.codbanco.isValid());
    btnSair->setEnabled(true);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnExcluir->setEnabled(false);
    tsDetalhes->setEnabled(false);
}

// The state while a line is being typed: the only ways on are Salvar, Cancelar and, for a stored
// line, Excluir. Sair is off so that it cannot close the dataset under a half-typed line. Pass
// false for a new line, which has nothing in the table to delete.
void TfrmLancExtratoBancario::editingButtons(bool deleting)
{
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnExcluir->setEnabled(deleting);
    tsDetalhes->setEnabled(true);
    PageControl1->setCurrentWidget(tsDetalhes);
}

void TfrmLancExtratoBancario::btnPesquisarClick()
{
    // Both dates are read before anything is queried: a bad one keeps the list.
    const QDate first = d1->date();
    const QDate last = d2->date();
    search(first, last);
    // Written after the search, so that if a query fails the caption still carries the date of the
    // final balance on screen. Later searches by saveLine() and btnExcluirClick() repeat that same
    // period and need no new caption.
    Label9->setText(QStringLiteral("Saldo em ") + d2->typed() + u':');
}

// Reads the list and its sums with the same account and dates, then refreshes the balances on
// screen. It takes the dates as arguments because saving and deleting repeat the last period
// searched, whatever has been typed in the date fields since.
void TfrmLancExtratoBancario::search(QDate first, QDate last)
{
    const QVariantMap values{{QStringLiteral("banco"), m_account.codbanco},
                             {QStringLiteral("d1"), first},
                             {QStringLiteral("d2"), last}};
    for (Query *query : {qryLista, qrySaldo}) {
        query->Close();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query->bind(it.key(), it.value());
        query->Open();
    }
    // Remembered only once both queries have opened, so a failed search leaves the earlier period
    // as the one to repeat.
    m_first = first;
    m_last = last;
    // Kept for the printout, which starts its running balance from it.
    m_before = qrySaldo->FieldByName(QStringLiteral("antes")).AsMoney();
    // Debits are summed as positive amounts and so are subtracted: 1000 before the period, 250 in
    // credits and 400 in debits end at 850.
    const Money final = m_before + qrySaldo->FieldByName(QStringLiteral("creditos")).AsMoney() -
                        qrySaldo->FieldByName(QStringLiteral("debitos")).AsMoney();
    lblSaldoInicial->setText(cashfigures::balanceOnScreen(m_before));
    lblSaldoFinal->setText(cashfigures::balanceOnScreen(final));
    // The latest movement before the period is null when the account has none. The caption is then
    // blank, while the opening balance beside it still stands at zero.
    const Field &lastDay = qrySaldo->FieldByName(QStringLiteral("UltimoSaldo"));
    Label8->setText(lastDay.IsNull()
                        ? QString()
                        : QStringLiteral("Saldo até o dia ") + DateToStr(lastDay.AsDate()) + u':');
}

void TfrmLancExtratoBancario::btnNovoClick()
{
    // Read before the window turns to typing a line: a connection lost at
    // either read leaves it as it was, Novo to be pressed again. The
    // entry's own date and time are the server's; the movement date the
    // clerk types starts as that day.
    const QDateTime now = ServerClock::now();
    // No line is expected under code -1, so the dataset opens empty, with its columns known, and
    // Append() adds the new line to it.
    tblExtrato->Close();
    tblExtrato->bind(QStringLiteral("CodExtrato"), -1);
    tblExtrato->Open();
    editingButtons(false);
    tblExtrato->Append();
    // The user, date and time of entry are set only here. Alterar does not touch them, so a line
    // changed later still shows who entered it and when. Date and time come from one reading of
    // the clock, so they belong together even around midnight.
    tblExtrato->FieldByName(QStringLiteral("Usuario")).setValue(CurrentLogin);
    tblExtrato->FieldByName(QStringLiteral("CodUsuario")).setValue(CurrentUserCode);
    tblExtrato->FieldByName(QStringLiteral("HrLancamento")).setValue(now.time());
    tblExtrato->FieldByName(QStringLiteral("DtLancamento")).setValue(now.date());
    // The account has no field on the form, so it can only come from here. Without it the line
    // would belong to no account and be missing from the list and the sums.
    tblExtrato->FieldByName(QStringLiteral("CodBanco")).setValue(m_account.codbanco);
    tblExtrato->FieldByName(QStringLiteral("DtMov")).setValue(now.date());
    // Starts the line as a credit. The list and the balances take only types "C" and "D", so a
    // line saved without a type would show up in neither.
    tblExtrato->FieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("C"));
    DBEdit1->setFocus();
}

void TfrmLancExtratoBancario::DBGrid1DblClick()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // Taken before anything is saved, because saving closes and reopens the list, and with it the
    // current row.
    const QVariant picked = qryLista->FieldByName(QStringLiteral("CodExtrato")).value();
    // A line being typed is saved first, as "Salvar" saves it: picking
    // another throws nothing away.
    if (tblExtrato->Active() && tblExtrato->Editing()) {
        // A refused save stays on the line being typed. After a good one the picked line may have
        // left the list: if it is the very line being typed and its date was moved out of the
        // period, Locate finds nothing and there is nothing to open.
        if (!saveLine() || !qryLista->Locate(QStringLiteral("CodExtrato"), picked))
            return;
    }
    // The line is read before the window turns to it: a read that fails (a
    // lost connection) leaves no line to alter, and "Alterar" off with it.
    tblExtrato->Close();
    btnAlterar->setEnabled(false);
    tblExtrato->bind(QStringLiteral("CodExtrato"), picked);
    tblExtrato->Open();
    PageControl1->setCurrentWidget(tsDetalhes);
    // The line may have been deleted elsewhere since the list was read. It then opens empty and
    // Alterar stays off. Until Alterar is pressed the details are only shown, as their tab is
    // disabled.
    btnAlterar->setEnabled(!tblExtrato->IsEmpty());
}

void TfrmLancExtratoBancario::btnAlterarClick()
{
    if (!tblExtrato->Active() || tblExtrato->IsEmpty())
        return;
    // A stored line can be deleted, so Excluir comes on here. This is the only way to it: a line
    // is picked, then altered, then deleted.
    editingButtons(true);
    tblExtrato->Edit();
}

void TfrmLancExtratoBancario::btnSalvarClick()
{
    saveLine();
}

// Saves the line being typed and reads the list again, returning false when the save is refused.
// The new search uses the last period searched, so a line dated outside it is stored but not
// listed. Salvar ignores the answer; DBGrid1DblClick() needs it to know whether it may move on to
// another line.
bool TfrmLancExtratoBancario::saveLine()
{
    // The row selected in the list, not the line being typed. It is noted because the search below
    // reopens the list, and selected again afterwards if it is still there.
    const QVariant noted =
        qryLista->IsEmpty() ? QVariant() : qryLista->FieldByName(QStringLiteral("CodExtrato")).value();
    // A refusal keeps the line being typed, and the buttons with it.
    if (!tblExtrato->Post())
        return false;
    idleButtons();
    // The balances follow the saved line as the list does.
    search(m_first, m_last);
    if (noted.isValid())
        qryLista->Locate(QStringLiteral("CodExtrato"), noted);
    return true;
}

void TfrmLancExtratoBancario::btnCancelarClick()
{
    idleButtons();
    tblExtrato->Cancel();
}

void TfrmLancExtratoBancario::btnExcluirClick()
{
    // Answering No also ends the editing: what was typed is dropped, just as Cancelar drops it.
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer excluir esse registro?"), platform::titles::Atencao, platform::Preset::No)) {
        // Back to idle means no line half-changed waiting to be saved later.
        idleButtons();
        tblExtrato->Cancel();
        return;
    }
    // Deleted before the window goes back to idle: a connection lost at the
    // delete leaves the line to be deleted again. Changed at another
    // workstation since it was read, it is not deleted: the window shows it
    // as it now is (the dataset read it again), beside the list and its
    // balances read again, and the refusal goes on to be told.
    try {
        tblExtrato->Delete();
    } catch (const platform::sql::RowChanged &) {
        idleButtons();
        // idleButtons() has just turned Alterar off. It comes back only if the line still exists
        // after being read again; one deleted at the other workstation leaves the dataset empty.
        btnAlterar->setEnabled(tblExtrato->Active() && !tblExtrato->IsEmpty());
        search(m_first, m_last);
        // Passed on only after the buttons, the list and the balances are up to date, so the
        // message appears over the current state.
        throw;
    }
    idleButtons();
    search(m_first, m_last);
}

void TfrmLancExtratoBancario::btnSairClick()
{
    // Sair is off while a line is being typed, so closing the dataset here drops no entry.
    tblExtrato->Close();
    close();
}

void TfrmLancExtratoBancario::SpeedButton1Click()
{
    // The printout and its balance before come from one search of the
    // period typed, so the lines and the opening balance always agree.
    btnPesquisarClick();
    // The columns copied from the list into the printout's rows. A cell or sum below that names
    // another column of the query needs it added here.
    const QStringList fields{QStringLiteral("DtMov"), QStringLiteral("Historico"),
                             QStringLiteral("Debito"), QStringLiteral("Credito"),
                             QStringLiteral("Tipo")};
    // Carries the balance from line to line, starting at the one before the period: with 100
    // before, a credit of 50 and then a debit of 30 give 150 and 120 in "saldo".
    const TableRows rows = cashfigures::withRunningBalance(
        QueryRows(*qryLista), fields, QStringLiteral("Credito"), QStringLiteral("Debito"), m_before);

    using namespace Style;
    Listing listing;
    listing.pageHeader = statementHeader(
        m_account, QStringLiteral("Período: ") + d1->typed() + QStringLiteral(" a ") + d2->typed());
    listing.bodyFirst = 8;
    listing.bodyLast = 63;
    // A local copy, so that the functions below capture the amount itself and not the window.
    const Money before = m_before;
    listing.columns = {
        .cells = {{.column = 10, .style = Bold | Cpi17, .text = QStringLiteral("Saldo Anterior")},
                  {.column = 96, .align = Align::Right, .style = Bold | Cpi17,
                   .value = [before](const PrintContext &) { return QVariant(balanceOnPaper(before)); },
                   .room = 14}},
        .ink = [before](const PrintContext &) {
            // Only a balance above zero is black; zero prints in red along with the negative ones,
            // here and in the detail lines.
            return before > Money() ? QColor(Qt::black) : QColor(Qt::red);
        }};
    // Condensed letters (17 to the inch, 12/17 of a column). From 78 to the
    // balance ending at 96 there is room for eleven letters and fourteen, a
    // blank between: a figure past them prints as "*".
    // A credit stands under "Débito" and a debit under "Crédito", as the
    // bank's own statement shows the company's money.
    listing.detail = {
        .cells = {{.column = 1, .style = Cpi17, .field = QStringLiteral("DtMov"),
                   .mask = QStringLiteral("dd/MM/yyyy"), .room = 12},
                  {.column = 10, .style = Cpi17,
                   .value = [](const PrintContext &c) {
                       // The text is cut to the 30 letters of its room, about 21 columns in this
                       // condensed type (30 x 12/17). The list on screen is not cut this way.
                       return QVariant(c.text(QStringLiteral("Historico")).left(30));
                   },
                   .room = 30},
                  {.column = 68, .style = Cpi17, .field = QStringLiteral("Credito"), .mask = MoneyMask, .room = 13},
                  {.column = 78, .style = Cpi17, .field = QStringLiteral("Debito"), .mask = MoneyMask, .room = 11},
                  {.column = 96, .align = Align::Right, .style = Cpi17, .value = paperBalance, .room = 14,
                   .figure = true}},
        .ink = [](const PrintContext &c) {
            return c.money(QStringLiteral("saldo")) > Money() ? QColor(Qt::black) : QColor(Qt::red);
        }};
    // In the summary each label sums the field of its own name, Débitos from "Debito" and Créditos
    // from "Credito". Only the two detail columns above are crossed.
    listing.total = {.cells = {
        {.column = 1, .style = Bold | Cpi12, .text = Rule96},
        {.line = 2, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Resumo.....:")},
        {.line = 3, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Débitos....:")},
        {.line = 3, .column = 30, .style = Bold | Cpi12,
         .value = [](const PrintContext &c) { return QVariant::fromValue(c.sum(QStringLiteral("Debito"))); },
         .mask = MoneyMask,
         .room = 16},
        {.line = 4, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Créditos...:")},
        {.line = 4, .column = 30, .style = Bold | Cpi12,
         .value = [](const PrintContext &c) { return QVariant::fromValue(c.sum(QStringLiteral("Credito"))); },
         .mask = MoneyMask,
         .room = 16},
        {.line = 5, .column = 1, .style = Bold | Cpi12, .text = QStringLiteral("Saldo Final:")},
        {.line = 5, .column = 30, .style = Bold | Cpi12,
         .value = [before](const PrintContext &c) {
             // The same sum that search() makes for lblSaldoFinal, here from the printed rows. The
             // list and the sums query filter by the same account, types and dates, so the two
             // figures agree.
             return QVariant::fromValue(before + c.sum(QStringLiteral("Credito")) -
                                        c.sum(QStringLiteral("Debito")));
         },
         .mask = MoneyMask,
         .room = 16}}};

    PrintJob job(MatrixPrintProfile(QStringLiteral("Extrato Bancário")));
    printListing(job, listing, rows);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmLancExtratoBancario)
