// Every money action that books from figures a window showed is written only
// over what the window showed: two workstations on one row, each through the
// program's windows on a connection of its own. Desk A opens its window on the
// row; desk B changes a column A showed, or a figure A will book, and saves
// (through its own window where the clerk does it so: the hand-typed
// receivables, the commission maintenance, the service receipt; else with the
// statement its window runs); A acts: refused in the clerk's words, nothing
// written, B's change kept, and A's window shows the row as it now is. And the
// other order: B first, then A opens and acts, and what A books is what B left.
// The settlement, receipt, payment, credit, card, cheque, voucher and
// commission windows each have their case; one put back to write from the row
// as it is now, whatever it showed, fails its case. (A payable's settlement
// and the edits of rows are the dataset's Post, walked for every window by
// tst_editedrows; the payment split and the payment of payables by cheques
// keep their own two-desk tests.)

#include "tests/finance/chequefixture.h"
#include "tests/services/commissionfixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cards/cardhandoffs.h"
#include "finance/cards/tfrmrellanccartao.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cashdesk/tfrmtrocanumerarios.h"
#include "finance/cheques/tfrmconciliacaoch.h"
#include "finance/cheques/tfrmcontrolecheques.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "finance/credit/creditlookups.h"
#include "finance/credit/tfrmdevolucaochequecliente.h"
#include "finance/credit/tfrmrelcredcliente.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "finance/payables/payablehandoffs.h"
#include "finance/payables/tfrmbaixacontaspagarparcial.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "sales/commission/tfrmbaixacomissaoquitacao.h"
#include "services/commissions/tfrmacertocomissao.h"
#include "services/commissions/tfrmformulariocomissao.h"
#include "services/commissions/tfrmmanutcomissao.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

using Window = std::unique_ptr<QWidget>;

// One money action walked at two desks.
struct MoneyAction
{
    // Run in order, and twice per case: once before the refusal and again after seedDesks() has
    // emptied the tables. That is why fixed keys such as 9 or 101 never collide, and why a row in
    // a table seedDesks() does not empty (cadprod) goes in with "insert ignore".
    QStringList seed;                                  // the rows it acts on
    // Must leave the window ready for `act` to press one thing: on the row, with what the clerk
    // types first already typed. Called before B's change in the first half and after it in the
    // second, so nothing here may count on the seeded figure.
    std::function<Window()> open;                      // desk A opens its window on the row
    // Has to change what A's window compares, or the first half finds no refusal; a step that
    // fails inside marks the test failed instead of returning an error.
    std::function<void(tests::SecondDesk &)> change;   // desk B changes it and saves
    // Gets the window as a plain QWidget and casts it back with static_cast, so it has to be
    // written for the very class `open` builds.
    std::function<void(QWidget *)> act;                // desk A acts, its questions answered "Sim"
    // Compared as a whole text, not as a part of one: it must appear among the dialogs in the
    // first half and must be absent from them in the second.
    QString told;                                      // what desk A is told
    // Read after the refusal. Its expected text serves twice: when `shownIn` is set, the cell in
    // A's window is compared with the same `keptValue`, so query and field must give the same
    // form, such as 150 or 2026-03-16.
    QString kept;                                      // a query: desk B's change, still there
    QString keptValue;
    // Read only in the second half, after A's window is gone. Often a concat_ws or group_concat,
    // so that several columns or rows fit in one compared text.
    QString booked;                                    // a query: what desk A booked after B, in the other order
    QString bookedValue;
    // Tables left out of the checksums in the refusal half, since the refusal itself may rewrite
    // them; a table named here is no longer watched for unwanted writes.
    QStringList workRows = {};                         // the window's own work rows a refusal brings up to date
    // Refused, the window shows the row as it now is: a dataset of it, the
    // row's key and the column desk B changed, as stored now.
    const char *shownIn = nullptr;
    // Empty when the dataset has a single row to look at, as the receipt's total does; the current
    // row is then read without a Locate.
    QString key = {};
    QVariant keyValue = {};
    QString column = {};
};

// The column of the row as desk A's window shows it now.
QString shownNow(QWidget *w, const MoneyAction &action)
{
    // Searched by object name through the window's children, so a dataset renamed in the window
    // gives null here and not a compile error.
    platform::Query *q = w->findChild<platform::Query *>(QString::fromLatin1(action.shownIn));
    // The order of the tests matters: null, closed and empty are ruled out before Locate and
    // FieldByName touch the dataset. The text returned matches no expected value, so a lost row
    // shows up in the failed comparison instead of as a crash.
    if (!q || !q->Active() || q->IsEmpty() || (!action.key.isEmpty() && !q->Locate(action.key, action.keyValue)))
        return u"(fora da janela)"_s;
    // Dates are put in ISO form because the expected values are written that way: 2026-03-16 here,
    // where the clerk's messages say 16/03/2026.
    const platform::Field &f = q->FieldByName(action.column);
    return f.type().id() == QMetaType::QDate ? f.AsDate().toString(Qt::ISODate) : f.AsString();
}

// Every table's checksum but the named ones and the connection's own record
// of its commits: what a refused action may not have changed.
QString databaseState(QStringList except)
{
    // The list is taken by value, so this addition stays out of the caller's `workRows`.
    except << u"confirmacao_gravacao"_s;
    QSqlQuery tables(tests::TestDatabase::connection().database_());
    // Views are left out, having no rows of their own to sum. The order by name gives two calls
    // with the same exceptions the same tables on the same lines, which changedTables() relies on.
    tables.exec(u"select table_name from information_schema.tables where table_schema = database() "
                "and table_type = 'BASE TABLE' order by table_name"_s);
    QStringList names;
    while (tables.next()) {
        // Compared without regard to case because MySQL may store table names in lower case,
        // depending on the server. The backticks let a name that is also a reserved word stand in
        // the statement below.
        if (!except.contains(tables.value(0).toString(), Qt::CaseInsensitive))
            names << u'`' + tables.value(0).toString() + u'`';
    }
    // One statement for the whole list: MySQL answers with a row per table, "schema.table" and its
    // checksum, in the order asked. Cutting at the last dot leaves lines such as "vale=1234".
    QSqlQuery sums(tests::TestDatabase::connection().database_());
    sums.exec(u"checksum table "_s + names.join(u", "_s));
    QStringList state;
    while (sums.next())
        state << sums.value(0).toString().section(u'.', -1) + u'=' + sums.value(1).toString();
    // One line per table, the form changedTables() splits again.
    return state.join(u'\n');
}

// Pairs the two states by position, not by name, so both must come from databaseState() with the
// same exceptions. With "vale=11" before and "vale=12" after, the result is "vale"; equal states
// give an empty list.
QStringList changedTables(const QString &before, const QString &after)
{
    QStringList changed;
    const QStringList a = before.split(u'\n'), b = after.split(u'\n');
    // Bounded by the shorter list, so that a state of another length is not read past its end.
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            changed << a[i].section(u'=', 0, 0);
    }
    return changed;
}

// Turns whatever the query gives into text, so numbers, dates and concatenated rows are all
// compared with plain literals.
QString value(const QString &query)
{
    return tests::scalar(query).toString();
}

// Opens a window that needs nothing set before it is shown; those that take a prepare() call first
// are built by hand in their cases. `onRow` runs on the visible window, to bring it to the row and
// type into it.
template <class W>
Window opened(const std::function<void(W &)> &onRow = {})
{
    // No parent, so the unique_ptr is the sole owner and the window is destroyed when the test's
    // scope ends.
    auto w = std::make_unique<W>(nullptr);
    w->show();
    // Qt gives keyboard focus only to widgets of the active window; without this, setFocus() and
    // the typing in `onRow` could miss their field.
    QApplication::setActiveWindow(w.get());
    if (onRow)
        onRow(*w);
    // Moves into a unique_ptr of QWidget; QWidget's virtual destructor then destroys the real
    // class.
    return w;
}

// Desk A's window opened on the row of its list `rows` whose `key` is `value`.
template <class W>
std::function<Window()> openOn(platform::Query *W::*rows, const char *key, const QVariant &value)
{
    // Everything is captured by value because the function runs long after openOn() has returned;
    // `key` is a pointer, so it has to be a string literal. A failed QVERIFY leaves only the inner
    // lambda, and the test finds it through currentTestFailed().
    return [rows, key, value] {
        return opened<W>([&](W &w) { QVERIFY((w.*rows)->Locate(QString::fromLatin1(key), value)); });
    };
}

// Null when the window has no such dataset; locate() checks for that.
platform::Query *dataset(QWidget *w, const char *name)
{
    return w->findChild<platform::Query *>(QString::fromLatin1(name));
}

// On failure this returns to its caller, which carries on; the test is marked failed with the
// dataset's name as the message.
void locate(QWidget *w, const char *dataset, const char *key, const QVariant &value)
{
    // The leading :: is needed: the parameter `dataset` hides the function of that name.
    platform::Query *q = ::dataset(w, dataset);
    QVERIFY2(q && q->Locate(QString::fromLatin1(key), value), dataset);
}

// ---- Desk B's windows.

// The hand-typed receivables window: the title's value changed and saved.
void retype(tests::SecondDesk &desk, qint64 codrec, const QString &typed)
{
    // The window lives and dies inside act(), so desk B has closed it before desk A goes on.
    // Serves the title (codrec 9) and the cheque (codrec 10), both seeded as hand-typed.
    desk.act([&] {
        TfrmLancamentoAvulsoContasReceber w;
        w.show();
        w.PageControl1->setCurrentWidget(w.tsListagem);
        QVERIFY(w.qryLista->Locate(u"codrec"_s, codrec));
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        w.btnAlterar->click();
        type(w.edtValor, typed);
        w.btnSalvar->click();
        // A window still in edit would mean B's save did not go through, and A would then be
        // acting on a row nobody changed.
        QVERIFY(!w.isEditing());
    });
}

// The commission maintenance: a pending order confirmed.
void confirmOrder(tests::SecondDesk &desk, qint64 numped)
{
    // The date is queued before the trigger, because the input box is modal and would hold the
    // call until answered.
    desk.act([&] {
        TfrmManutComissao w;
        w.show();
        QVERIFY(w.qryLista->Locate(u"numped"_s, numped));
        tests::dialogs().answerInput(u"16/03/2026"_s);
        w.PedidoConfirmado1->trigger();
    });
}

// The commission maintenance: a confirmed order's commission percentage.
void changePercent(tests::SecondDesk &desk, qint64 numped, const QString &percent)
{
    // Unlike confirmOrder(), the list must first be switched by the radio group and searched again
    // before the confirmed order can be located in it. On order 101, worth 100,00, a percentage of
    // 99 makes the commission 99,00.
    desk.act([&] {
        TfrmManutComissao w;
        w.show();
        w.RadioGroup1->setItemIndex(0);
        w.btnPesquisar->click();
        QVERIFY(w.qryLista->Locate(u"numped"_s, numped));
        tests::dialogs().answerInput(percent);
        w.AlterarComisso1->trigger();
    });
}

// The service receipt opened for changes: a line added, the receipt saved.
void addReceiptLine(tests::SecondDesk &desk, qint64 codrecibo, const QString &price)
{
    // With one unit at 50,00 the seeded receipt goes from 100,00 to 150,00. The receipt is opened
    // with false to be changed, where desk A opens it with true to settle it.
    desk.act([&] {
        TfrmRecibo w;
        w.show();
        w.openReceipt(codrecibo, false);
        w.edtServico->setText(u"PECA"_s);
        type(w.EdtQuantidade, u"1"_s);
        // The exit steps of quantity and price are called by hand, so what they work out is in
        // place before the line is inserted, wherever the focus is.
        w.EdtQuantidadeExit();
        type(w.EdtPreco, price);
        w.EdtPrecoExit();
        w.btnInserir->click();
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
    });
}

// A statement another workstation's window runs.
std::function<void(tests::SecondDesk &)> statement(const QString &sql)
{
    // The statement is copied into the function, since the text passed in may be a temporary.
    return [sql](tests::SecondDesk &desk) {
        desk.act([&] {
            // An update that matches no row, or by default one that sets the value already there,
            // affects no rows in MySQL. Stopping here keeps a mistyped statement from passing for
            // a change by the other desk.
            if (desk.connection().execute(sql, {}).numRowsAffected() < 1)
                QFAIL(qPrintable(u"a outra estação não mudou nada: "_s + sql));
        });
    };
}

// ---- Desk A's steps.

std::function<void(QWidget *)> answeringYes(const std::function<void(QWidget *)> &step)
{
    // The answer is given ahead of the step: a question is modal, so nothing after step(w) would
    // run until it had been answered.
    return [step](QWidget *w) {
        tests::dialogs().answer(Button::Yes);
        step(w);
    };
}

// Desk A's button clicked, or its menu item triggered, the questions it
// asks answered "Sim".
template <class W, class Control> std::function<void(QWidget *)> pressing(Control *W::*control)
{
    // The pointer to member names the control at compile time, so a control removed from its
    // window breaks the build and not just the run. The two-way choice is made per type, as an
    // action has trigger() and no click(), a button the reverse.
    return answeringYes([control](QWidget *w) {
        Control *c = static_cast<W *>(w)->*control;
        if constexpr (std::is_base_of_v<QAction, Control>)
            c->trigger();
        else
            c->click();
    });
}

// A opens this dialog only after B has saved, and yet the refusal quotes 70,00 on the screen:
// 30,00 taken from the 100,00 the list still shows.
void receivePartly(QWidget *w, const QString &typed)
{
    // Registered before the trigger below, which opens the dialog and does not return until it has
    // closed.
    tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [typed](QDialog *d) {
        auto *dialog = static_cast<TfrmQuitarParcial *>(d);
        dialog->Edit1->setFocus();
        dialog->Edit1->selectAll();
        QTest::keyClicks(dialog->Edit1, typed);
        // Leaving the field is called directly, so the balance is worked out from the typed amount
        // before the button is pressed.
        dialog->Edit1Exit();
        tests::dialogs().answer(Button::Yes);
        dialog->btnProcessar->click();
        return -1;
    });
    // A second answer, for the questions of the receipts window itself; the one above belongs to
    // the dialog.
    tests::dialogs().answer(Button::Yes);
    static_cast<TfrmRecebimentoCaixa *>(w)->QuitarParcial1->trigger();
}

// The rows every case stands on: customers, species, banks, a salesperson,
// the parameters.
void seedDesks()
{
    // Called by init() and again between the two halves of a case, so it must bring the tables
    // back to the same start each time. A table that a new case writes to belongs in this list, or
    // the first half's rows would be there in the second.
    tests::truncate({u"contasreceber"_s, u"contaspagar"_s, u"portador"_s, u"extratocheque"_s, u"deposito"_s,
                     u"depositoitens"_s, u"custodia"_s, u"custodiaitens"_s, u"credcli"_s, u"vale"_s,
                     u"recibo"_s, u"reciboitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadformapag"_s,
                     u"cadcliente"_s, u"cadmoeda"_s, u"cadbanco"_s, u"cadfunc"_s, u"cadcorrentista"_s,
                     u"cadfornec"_s, u"pagtitulo"_s, u"pagtitulocred"_s});
    // An update, as the parameters are a row already there. The codes point at rows inserted
    // below: cash species 1, bank 8 for card receipts, and the accounts for commissions, vouchers,
    // credit reversals and card fees.
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 40, UsaControlCheques = 'N', "
                "BaixaCHDeposito = 'S', BaixaCHCustodia = 'S', contacomissao = 44, contavale = 45, "
                "ContaEstornoCredito = 46, contaadmcartao = 47, bancorecebimentocartao = 8"_s);
    // These accounts are not emptied above, so the insert has to put up with finding them there
    // already.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (40, 'VENDAS'), (45, 'VALES'), "
                "(44, 'COMISSOES'), (46, 'ESTORNOS'), (47, 'TAXAS DE CARTAO'), (9, 'RECEBIMENTOS'), (1, 'RECIBOS') on duplicate key update descricao = values(descricao)"_s);
    // The seeds refer to these codes: titles carry species 4, cheques 2, cards 5, and a full
    // receipt ends in 1. The card species names supplier 3 and bank 8, both inserted below.
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, codfornec, codbanco) values "
                "(1, 'DINHEIRO', 'D', null, null), (2, 'CHEQUE', 'CH', null, null), "
                "(4, 'PROMISSORIA', 'PR', null, null), (5, 'CARTAO', 'CC', 3, 8)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia) values (10, 'ANA LIMA', 'ANA'), "
                "(11, 'BRUNO COSTA', 'BRUNO')"_s);
    // Account 1 is the cash desk the login below uses; 8 is the bank of the card species.
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA LOJA', 'S'), (8, 'BANCO', 'N')"_s);
    // The bank number every seeded cheque carries and the batches are filled with. The table keeps
    // its rows between calls, hence the update on a duplicate.
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // Also the supplier of the payables in the cases with coddebito 70 and 71.
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'CARTOES SA')"_s);
    // The holder the seeded cheque names in codcor.
    tests::exec(u"insert into cadcorrentista (codcor, correntista) values (1, 'ANA LIMA')"_s);
    // The two names differ on purpose for the cases: most commission windows tell the clerk ANA,
    // the commission form ANA MARIA.
    commissionfixture::salesperson(5, u"ANA"_s, u"ANA MARIA"_s, u"123.456.789-09"_s);
    // Matches the employee code set for the login just below.
    tests::registered(tests::Register::Employee, {3});
    // These are globals of the program, read by its windows, and they outlive the test;
    // cleanupTestCase() clears them.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"3"_s;
    CurrentCashAccount = u"1"_s;
}

// A title typed by hand: in the receipts list and the hand-typed receivables.
const QString kTitle =
    u"insert into contasreceber (codrec, numped, codcli, moeda, moedaorig, vlliq, parcela, dtvencimento, "
    "dtfaturamento, acertado, historico, codconta, avulso) values (9, 0, 10, 4, '4', 100, '1', '2026-03-20', "
    "'2026-03-10', 'S', 'CONSERTO', 9, 'S')"_s;

// A cheque typed by hand, in hand: on every cheque screen.
QString cheque(const char *state)
{
    // Only the state varies between cases, since each action takes the cheque from its own. The
    // key stays 10 and the value 100, which the cheque queries and messages below count on.
    return u"insert into contasreceber (codrec, numped, codcli, moeda, moedaorig, vlliq, parcela, dtvencimento, "
           "dtfaturamento, acertado, historico, codconta, avulso, numcheque, numbanco, codcor, StatusCH, "
           "Custodiado, TransfFornec) values (10, 0, 10, 2, '2', 100, '1', '2026-04-10', '2026-03-10', 'S', "
           "'CHEQUE', 9, 'S', '000101', '341', 1, '%1', 'N', 'N')"_s.arg(QString::fromLatin1(state));
}

// After a partial receipt this row holds the part received, not the whole title.
const QString kTitleValue = u"select vlliq from contasreceber where codrec = 9"_s;
const QString kChequeValue = u"select vlliq from contasreceber where codrec = 10"_s;
// Joins the values of the cheque's history lines, so it checks their number too: "150" is one line
// of 150, and a second would read "150,150".
const QString kChequeHistory = u"select group_concat(valor) from extratocheque where codrec = 10"_s;
// Shared by the conciliation, the cheque control and the return to the customer; the deposit and
// custody batches word theirs with the entry's number.
const QString kChequeChanged =
    u"O valor do cheque mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s;

// Builds only texts and functions: no window is opened and no statement run until the test calls
// them. It can therefore be called when the data rows are listed, before init() has seeded
// anything. The map's key is the test row's name, so a repeated name would replace the earlier
// case.
QMap<QString, MoneyAction> moneyActions()
{
    QMap<QString, MoneyAction> cases;
    // Shared by the full and the partial receipts, which start from the same list on the same
    // title.
    const auto receipts = openOn(&TfrmRecebimentoCaixa::qryReceber, "codrec", 9);
    const auto chequeRetyped = statement(u"update contasreceber set vlliq = 150 where codrec = 10"_s);
    // Follows the members of MoneyAction in their order. The list shows 100, B saves 150: A is
    // refused and its list then shows 150. With B first, the title is booked at 150, settled on
    // 2026-03-16 and turned from species 4 into 1, the cash species of the parameters.
    cases[u"recebimento total"_s] = {
        {kTitle},
        receipts,
        [](tests::SecondDesk &desk) { retype(desk, 9, u"150,00"_s); },
        pressing(&TfrmRecebimentoCaixa::btnBaixar),
        u"O valor do título mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s,
        kTitleValue, u"150"_s,
        u"select concat_ws('|', vlliq, dtquitacao, moeda) from contasreceber where codrec = 9"_s,
        u"150|2026-03-16|1"_s, {}, "qryReceber", u"codrec"_s, 9, u"vlliq"_s};
    // 30,00 of the title received while another cash desk raised it, or
    // lowered it below that: told the balance, not that it was received.
    struct Partly
    {
        // `typed` is the new value desk B gives the title; the 30,00 desk A receives is the same
        // in both cases.
        QString name, typed, told, kept, booked;
    };
    // The balance is the title less 30,00: 100 leaves 70 on the screen, 150 leaves 120, and 40
    // leaves 10. Booked after B, title 9 keeps the 30 received and a new title, tied to it by
    // CodRecOrig, carries the rest: "30|120" and "30|10".
    for (const Partly &p :
         {Partly{u"recebimento parcial de título aumentado"_s, u"150,00"_s,
                 u"O saldo em aberto mudou em outra estação (70,00 na tela, 120,00 agora); nada foi gravado."_s,
                 u"150"_s, u"30|120"_s},
          Partly{u"recebimento parcial de título diminuído"_s, u"40,00"_s,
                 u"O saldo em aberto mudou em outra estação (70,00 na tela, 10,00 agora); nada foi gravado."_s,
                 u"40"_s, u"30|10"_s}})
        cases[p.name] = {{kTitle},
                         receipts,
                         [typed = p.typed](tests::SecondDesk &desk) { retype(desk, 9, typed); },
                         [](QWidget *w) { receivePartly(w, u"30,00"_s); },
                         p.told,
                         kTitleValue,
                         p.kept,
                         u"select concat_ws('|', (select vlliq from contasreceber where codrec = 9), "
                         "(select vlliq from contasreceber where CodRecOrig = 9))"_s,
                         p.booked};
    // B lowers the title from 100 to 80. With B first, the titles other than 9 must come to a
    // single one of 80; a split or doubled exchange would show as a list of values.
    cases[u"troca de numerários"_s] = {
        {kTitle},
        [] {
            // Built by hand because prepare() has to hand over the titles before the window is
            // shown.
            auto w = std::make_unique<TfrmTrocaNumerarios>(nullptr);
            w->prepare({.codrecs = {9}, .codcli = 10, .cliente = u"ANA LIMA"_s, .numped = 0, .historico = {},
                        .codvendedor = 5});
            w->show();
            w->DBLookupComboBox1MouseActivate();
            chooseItem(w->DBLookupComboBox1, u"DINHEIRO"_s);
            // The amount is copied from the window's own label, so the exchange always covers the
            // total it shows: 100,00 in the first half, 80,00 when B came first.
            type(w->edtValor, w->lblValor->text());
            w->Button1->click();
            return Window(std::move(w));
        },
        statement(u"update contasreceber set vlliq = 80 where codrec = 9"_s),
        [](QWidget *w) { static_cast<TfrmTrocaNumerarios *>(w)->SpeedButton1->click(); },
        u"O valor dos títulos mudou em outra estação (100,00 na tela, 80,00 agora); nada foi gravado."_s,
        kTitleValue, u"80"_s,
        u"select group_concat(vlliq) from contasreceber where numped = 0 and codrec <> 9"_s, u"80"_s};
    // Order 101 is confirmed with a commission of 10, order 102 pending with 30. The list
    // therefore shows 10,00; confirming 102 makes it 40,00, and giving 101 a percentage of 99
    // makes it 99,00.
    const QStringList settlement{
        u"insert ignore into cadprod (codprod, descricao) values (1, 'ANEL')"_s,
        u"insert into pedido (numped, codfunc, situacao, vlliquido, vlcomissao, PercComiss, dtpedido, codcli, "
        "Estatistica, tipopedido, status) values (101, 5, 'C', 100, 10, 10, '2026-03-10', 10, 'S', 'V', 'V'), "
        "(102, 5, 'P', 300, 30, 10, '2026-03-10', 10, 'S', 'V', 'V')"_s,
        u"insert into pedidoitens (numped, codfunc, vlcomissao, vlliq, codprod, qt, punit, ptabela) values "
        "(101, 5, 10, 100, 1, 1, 100, 100), (102, 5, 30, 300, 1, 1, 300, 300)"_s};
    // The list has a row per salesperson, so the key is the person and not an order.
    const auto settlementList = openOn(&TfrmAcertoComissao::qryLista2, "codfunc", 5);
    const auto generate = pressing(&TfrmAcertoComissao::GerarComisso1);
    // Expects one payable of 40 and both orders stamped with the payment date. The inner select
    // also fails if more than one payable was written, as MySQL allows it a single row.
    cases[u"acerto de comissão com pedido confirmado"_s] = {
        settlement, settlementList, [](tests::SecondDesk &desk) { confirmOrder(desk, 102); }, generate,
        u"A comissão de ANA mudou em outra estação (10,00 na tela, 40,00 agora); nada foi gravado."_s,
        u"select situacao from pedido where numped = 102"_s, u"C"_s,
        u"select concat_ws('|', (select vlpago from contaspagar), "
        "(select count(*) from pedido where DtPagComissInicialVendedor = '2026-03-16'))"_s,
        u"40|2"_s};
    // The same list and action, but here an order already counted changes its figure and no order
    // joins the sum. The stored commission is rounded, so that its decimals do not matter to the
    // comparison.
    cases[u"acerto de comissão aumentada"_s] = {
        settlement, settlementList, [](tests::SecondDesk &desk) { changePercent(desk, 101, u"99"_s); }, generate,
        u"A comissão de ANA mudou em outra estação (10,00 na tela, 99,00 agora); nada foi gravado."_s,
        u"select round(vlcomissao, 2) from pedido where numped = 101"_s, u"99"_s,
        u"select vlpago from contaspagar"_s, u"99"_s};
    // The value compared is a sum over the receipt's lines, so B changes it by adding a line and
    // the header row stays out of it. The total's dataset is checked without a key, and must read
    // 150 after the refusal.
    cases[u"recibo de serviço"_s] = {
        {u"insert into recibo (codrecibo, dtrecibo, codcliente, desconto) values (12, '2026-03-10', 10, 0)"_s,
         u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) values "
         "(12, 'SERVICO', 'UN', 1, 100, 100)"_s},
        [] { return opened<TfrmRecibo>([](auto &w) { w.openReceipt(12, true); }); },
        [](tests::SecondDesk &desk) { addReceiptLine(desk, 12, u"50,00"_s); },
        pressing(&TfrmRecibo::btnQuitar),
        u"O total do recibo mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s,
        u"select sum(total) from reciboitens where codrecibo = 12"_s, u"150"_s,
        u"select vlliq from contasreceber"_s, u"150"_s, {}, "qryTotal", {}, {}, u"total"_s};
    // The refused batch takes the cheque as it now is, for the clerk to check.
    cases[u"depósito de cheques"_s] = {
        {cheque("CP")},
        [] { return opened<TfrmDepositoCheque>([](auto &w) { chequefixture::fillBatch(w, u"341"_s, {10}); }); },
        [](tests::SecondDesk &desk) { retype(desk, 10, u"150,00"_s); },
        pressing(&TfrmDepositoCheque::btnSalvar),
        u"O valor do cheque do lançamento 10 mudou em outra estação (100,00 na tela, 150,00 agora); nada foi "
        "gravado. Confira os cheques e salve novamente."_s,
        kChequeValue, u"150"_s, kChequeHistory, u"150"_s, {u"depositoitens"_s}, "qryItens", u"CodRec"_s, 10,
        u"Valor"_s};
    // The same batch as the deposit, in the custody window and with its own work table. B's change
    // is a plain statement here, and the window's rows are not looked at after the refusal.
    cases[u"custódia de cheques"_s] = {
        {cheque("CP")},
        [] { return opened<TfrmCustodia>([](auto &w) { chequefixture::fillBatch(w, u"341"_s, {10}); }); },
        chequeRetyped,
        pressing(&TfrmCustodia::btnSalvar),
        u"O valor do cheque do lançamento 10 mudou em outra estação (100,00 na tela, 150,00 agora); nada foi "
        "gravado. Confira os cheques e salve novamente."_s,
        kChequeValue, u"150"_s, kChequeHistory, u"150"_s, {u"custodiaitens"_s}};
    // The action hangs on a double click in the grid; emitting its signal spares the test from
    // finding the row's place on the screen. With B first, the cheque is settled at 150 on
    // 2026-03-16.
    cases[u"conciliação de cheque"_s] = {
        {cheque("CDP")},
        openOn(&TfrmConciliacaoCH::qryCheques, "codrec", 10),
        [](tests::SecondDesk &desk) { retype(desk, 10, u"150,00"_s); },
        answeringYes([](QWidget *w) { Q_EMIT static_cast<TfrmConciliacaoCH *>(w)->DBGrid1->rowDoubleClicked(); }),
        kChequeChanged,
        kChequeValue, u"150"_s,
        u"select concat_ws('|', vlliq, dtquitacao) from contasreceber where codrec = 10"_s, u"150|2026-03-16"_s,
        {}, "qryCheques", u"codrec"_s, 10, u"vlliq"_s};
    // The cheque control's moves, each from the state it takes the cheque in.
    const auto control = openOn(&TfrmControleCheques::qryLista, "codrec", 10);
    // One case per move. All three write one history line, so with B first each must leave exactly
    // one, of 150.
    for (const auto &[name, state, move] :
         {std::tuple{u"cheque recebido em mãos"_s, "CP", &TfrmControleCheques::ReceberemMos2},
          std::tuple{u"cheque devolvido pelo banco"_s, "CDP", &TfrmControleCheques::Devolver2},
          std::tuple{u"cheque retirado do depósito"_s, "CDP", &TfrmControleCheques::RetiradadeDepsito1}})
        cases[name] = {{cheque(state)}, control, chequeRetyped, pressing(move), kChequeChanged,
                       kChequeValue, u"150"_s, kChequeHistory, u"150"_s};
    // The cheque is not on a list here but picked through a search dialog, so the figure A is held
    // to is the one taken over from that dialog.
    cases[u"devolução de cheque ao cliente"_s] = {
        {cheque("CP")},
        [] {
            return opened<TfrmDevolucaoChequeCliente>([](auto &w) {
                // The focus goes to the customer's field and then on to another, so the customer's
                // code is entered and left, as a clerk would do it, before the search is opened.
                w.edtCodCli->setFocus();
                type(w.edtCodCli, u"10"_s);
                w.edtHistorico->setFocus();
                // Must be in place before the search button is clicked, since the click opens the
                // dialog and waits for it.
                tests::dialogs().onModal(u"TfrmPesquisaCheque"_s, [](QDialog *d) {
                    auto *search = qobject_cast<TfrmPesquisaCheque *>(d);
                    search->query()->Locate(u"codrec"_s, 10);
                    search->pick();
                    return 0;
                });
                w.btnPesquisar->click();
                // Typed after the search has closed, so the pick cannot overwrite it.
                type(w.edtHistorico, u"devolvido a pedido"_s);
            });
        },
        chequeRetyped,
        pressing(&TfrmDevolucaoChequeCliente::btnProcessar),
        kChequeChanged,
        kChequeValue, u"150"_s, kChequeHistory, u"150"_s};
    // What B changes is the fee, not the card's value, so the window has to compare
    // txadministrativa too. With B first, the entry of 100 with a fee of 5 leaves a payable of 5.
    cases[u"quitação de cartão"_s] = {
        {u"insert into contasreceber (codrec, vlliq, txadministrativa, moeda, moedaorig, dtfaturamento, "
         "dtvencimento, parcela, acertado, codcli) values (20, 100, 2.5, 5, '5', '2026-03-01', '2026-03-16', '1', "
         "'S', 10)"_s},
        [] {
            auto w = std::make_unique<TfrmRelLancCartao>(nullptr);
            // Has to come before the window is shown: species 5 over the whole of 2026, a period
            // that takes in the seeded entry.
            w->prepare(CardOfSummary{5, u"CARTAO"_s, u"01/01/2026"_s, u"31/12/2026"_s, {}, {}, {}});
            w->show();
            locate(w.get(), "qryCartoesDetalhes", "codrec", 20);
            return Window(std::move(w));
        },
        statement(u"update contasreceber set txadministrativa = 5 where codrec = 20"_s),
        [](QWidget *w) {
            // Two replies are queued for one action: the date for the input box and the "Sim" for
            // the question.
            tests::dialogs().answerInput(u"18/03/2026"_s);
            tests::dialogs().answer(Button::Yes);
            static_cast<TfrmRelLancCartao *>(w)->QuitarLancamento1->trigger();
        },
        u"A taxa administrativa do lançamento mudou em outra estação (2,50 na tela, 5,00 agora); nada foi "
        "gravado."_s,
        u"select txadministrativa from contasreceber where codrec = 20"_s, u"5"_s,
        u"select vlpago from contaspagar"_s, u"5"_s};
    // A writes only a due date, while B changes the value: the refusal shows that a shown figure
    // is held to even where the action does not write it.
    cases[u"novo vencimento de cartão"_s] = {
        {u"insert into contasreceber (codrec, vlliq, txadministrativa, moeda, moedaorig, dtfaturamento, "
         "dtvencimento, parcela, acertado, codcli) values (20, 100, 2.5, 5, '5', '2026-03-01', '2026-03-16', '1', "
         "'S', 10)"_s},
        [] {
            auto w = std::make_unique<TfrmRelLancCartao>(nullptr);
            w->prepare(CardOfSummary{5, u"CARTAO"_s, u"01/01/2026"_s, u"31/12/2026"_s, {}, {}, {}});
            w->show();
            locate(w.get(), "qryCartoesDetalhes", "codrec", 20);
            return Window(std::move(w));
        },
        statement(u"update contasreceber set vlliq = 120 where codrec = 20"_s),
        [](QWidget *w) {
            auto *list = static_cast<TfrmRelLancCartao *>(w);
            // The due date is edited in the window itself: the double click starts it, Tab leaves
            // the typed field, and only then is the button pressed.
            list->DBGrid2DblClick();
            QTest::mouseClick(list->edtVencimento, Qt::LeftButton);
            type(list->edtVencimento, u"20/03/2026"_s);
            QTest::keyClick(list->edtVencimento, Qt::Key_Tab);
            QTest::mouseClick(list->Button1, Qt::LeftButton);
        },
        u"O valor do lançamento mudou em outra estação (100,00 na tela, 120,00 agora); nada foi gravado."_s,
        u"select vlliq from contasreceber where codrec = 20"_s, u"120"_s,
        u"select dtvencimento from contasreceber where codrec = 20"_s, u"2026-03-20"_s};
    // A reversal is booked as a payable with the sign turned: a credit raised from 50 to 80 gives
    // -80.
    cases[u"estorno de crédito do cliente"_s] = {
        {u"insert into credcli (CodCred, codcli, valor, dtlancamento, NumPedOrig) values "
         "(30, 10, 50, '2026-03-10', 123)"_s},
        [] { return opened<TfrmRelCredCliente>([](auto &w) { locate(&w, "qryCredito", "CodCred", 30); }); },
        statement(u"update credcli set valor = 80 where CodCred = 30"_s),
        pressing(&TfrmRelCredCliente::EstornarCredito1),
        u"O valor do crédito mudou em outra estação (50,00 na tela, 80,00 agora); nada foi gravado."_s,
        u"select valor from credcli where CodCred = 30"_s, u"80"_s,
        u"select vlpago from contaspagar"_s, u"-80"_s};
    // The settled voucher becomes a receivable of the salesperson, so the result is looked for in
    // contasreceber under codfunc 5, where only 90 may stand.
    cases[u"quitação de vale"_s] = {
        {u"insert into vale (codvale, codfunc, dtvale, dtvenc, valor, historico, quitado) values "
         "(40, 5, '2026-03-01', '2026-03-20', 60, 'ADIANTAMENTO', 'N')"_s},
        openOn(&TfrmBaixaVales::qryVales, "codvale", 40),
        statement(u"update vale set valor = 90 where codvale = 40"_s),
        pressing(&TfrmBaixaVales::btnQuitar),
        u"O valor do vale mudou em outra estação (60,00 na tela, 90,00 agora); nada foi gravado."_s,
        u"select valor from vale where codvale = 40"_s, u"90"_s,
        u"select vlliq from contasreceber where codfunc = 5"_s, u"90"_s};
    // Only settled titles count: the first gives 5, the second, still open, nothing. B leaves the
    // commissions as they are and settles the second title, which takes the sum from 5,00 to 5 +
    // 10 = 15,00.
    cases[u"comissão por quitação"_s] = {
        {u"insert into contasreceber (codrec, codcli, parcela, vlliq, VLCOMISSAO, PERCCOMISS, dtquitacao, "
         "CodVendedor, moeda, moedaorig) values (50, 10, '1', 100, 5, 5, '2026-03-10', 5, 1, '1'), "
         "(51, 10, '2', 200, 10, 5, null, 5, 1, '1')"_s},
        openOn(&TfrmBaixaComissaoQuitacao::qryLista, "codfunc", 5),
        statement(u"update contasreceber set dtquitacao = '2026-03-12' where codrec = 51"_s),
        pressing(&TfrmBaixaComissaoQuitacao::PagarComissao1),
        u"A comissão de ANA mudou em outra estação (5,00 na tela, 15,00 agora); nada foi gravado."_s,
        u"select dtquitacao from contasreceber where codrec = 51"_s, u"2026-03-12"_s,
        u"select vlpago from contaspagar"_s, u"15"_s};
    // B changes the order's line from 5 to 7 and leaves the order's own commission at 5. The
    // expected 7,00 thus holds only if the window takes its figure from the lines, both when it
    // compares and when it books.
    cases[u"formulário de comissão"_s] = {
        {u"insert ignore into cadprod (codprod, descricao) values (1, 'ANEL')"_s,
         u"insert into pedido (numped, codfunc, situacao, vlliquido, vlcomissao, dtpedido, dtfatura, codcli, "
         "tipopedido, status) values (60, 5, 'P', 100, 5, '2026-03-10', '2026-03-10', 10, 'V', 'V')"_s,
         u"insert into pedidoitens (numped, codfunc, vlcomissao, vlliq, codprod, qt, punit, ptabela) values "
         "(60, 5, 5, 100, 1, 1, 100, 100)"_s},
        openOn(&TfrmFormularioComissao::qryRelatorioSintetico, "codfunc", 5),
        statement(u"update pedidoitens set vlcomissao = 7 where numped = 60"_s),
        pressing(&TfrmFormularioComissao::Gerar1),
        u"A comissão de ANA MARIA mudou em outra estação (5,00 na tela, 7,00 agora); nada foi gravado."_s,
        u"select vlcomissao from pedidoitens where numped = 60"_s, u"7"_s,
        u"select vlpago from contaspagar"_s, u"7"_s};
    // The list showed the title open: another cash desk's receipt since is
    // not undone behind its back.
    cases[u"estorno de baixa de título a receber"_s] = {
        {kTitle},
        openOn(&TfrmManutencaoTitulos::qryReceber, "codrec", 9),
        statement(u"update contasreceber set dtquitacao = '2026-03-16', moeda = 1 where codrec = 9"_s),
        pressing(&TfrmManutencaoTitulos::EstornarBaixa1),
        u"O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: O campo dtquitacao "
        "(vazio na tela, 16/03/2026 agora)."_s,
        u"select dtquitacao from contasreceber where codrec = 9"_s, u"2026-03-16"_s,
        u"select ifnull(dtquitacao, '-') from contasreceber where codrec = 9"_s, u"-"_s, {}, "qryReceber",
        u"codrec"_s, 9, u"dtquitacao"_s};
    // Here the title is already paid and B changes the amount paid. The ifnull matters in the last
    // query: concat_ws skips nulls, so a cleared payment date would otherwise vanish from the text
    // instead of reading "-|N".
    cases[u"estorno de baixa de título a pagar"_s] = {
        {u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, "
         "quitado, coddebitobaixa) values (70, 3, '2026-03-01', '2026-03-15', '2026-03-15', 100, 100, 'S', 70)"_s},
        [] {
            return opened<TfrmManutencaoTitulos>([](auto &w) {
                // Payables are on the second tab; the list is located only after it is in front.
                w.PageControl1->setCurrentIndex(1);
                QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 70));
            });
        },
        statement(u"update contaspagar set vlpago = 90 where coddebito = 70"_s),
        pressing(&TfrmManutencaoTitulos::EstornarBaixa2),
        u"O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: O valor pago do título "
        "(100 na tela, 90 agora)."_s,
        u"select vlpago from contaspagar where coddebito = 70"_s, u"90"_s,
        u"select concat_ws('|', ifnull(dtpagamento, '-'), quitado) from contaspagar where coddebito = 70"_s,
        u"-|N"_s};
    // Of 100, 40 are paid, which leaves 60 on the screen; B's 150 would leave 110. With B first,
    // title 71 stays at 150 with 40 paid and a second, unpaid payable holds the other 110:
    // "150/40,110/-".
    cases[u"pagamento parcial de título a pagar"_s] = {
        {u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, historico) values "
         "(71, 3, '2026-03-01', '2026-03-25', 100, 'NOTA 71')"_s},
        [] {
            auto w = std::make_unique<TfrmBaixaContasPagarParcial>(nullptr);
            w->prepare(PartialPaymentOfTitle{.coddebito = 71, .codfornec = 3, .refreshList = {}});
            w->show();
            // The payment is typed while the window is being opened, so in the first half the
            // balance of 60,00 is already on the screen when B changes the title.
            w->Edit1->setText(u"40"_s);
            w->Edit1Exit();
            return Window(std::move(w));
        },
        statement(u"update contaspagar set valor = 150 where coddebito = 71"_s),
        pressing(&TfrmBaixaContasPagarParcial::btnProcessar),
        u"O saldo do título mudou em outra estação (60,00 na tela, 110,00 agora); nada foi gravado."_s,
        u"select valor from contaspagar where coddebito = 71"_s, u"150"_s,
        u"select group_concat(concat_ws('/', valor, ifnull(vlpago, '-')) order by coddebito) from contaspagar"_s,
        u"150/40,110/-"_s};
    return cases;
}

} // namespace

// One test function run once per money action, each as a row of its own, so a window that fails
// does not keep the others from being tried. Each row walks the action in both orders.
class TestActedAsShown : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();
    void bookedOnlyAsShown_data();
    void bookedOnlyAsShown();
};

// Hides the base class's slot of the same name, so the base has to be called by hand, and first:
// the seeding needs what it sets up.
void TestActedAsShown::init()
{
    tests::TestCase::init();
    seedDesks();
}

// Strictness is restored here as well, so that a row which ended early cannot leave the next one
// with lenient dialogs.
void TestActedAsShown::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

// The login set by seedDesks() is global and would otherwise last beyond these tests.
void TestActedAsShown::cleanupTestCase()
{
    ClearLoginContext();
}

void TestActedAsShown::bookedOnlyAsShown_data()
{
    // Only the name travels in the data row; the test looks the action up again by it, so its
    // functions need not be storable as test data.
    QTest::addColumn<QString>("name");
    for (const QString &name : moneyActions().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestActedAsShown::bookedOnlyAsShown()
{
    QFETCH(QString, name);
    // Built afresh for each row, so no state held in a case's functions passes from one row to the
    // next.
    const MoneyAction action = moneyActions().value(name);
    // One second desk serves both halves, with its connection kept open between them.
    tests::SecondDesk desk;
    for (const QString &sql : action.seed)
        tests::exec(sql);

    // A opens, B changes, A acts: refused, told, nothing written.
    {
        const Window w = action.open();
        // A QVERIFY inside the case's functions returns only from that function; without this
        // check the test would go on with a window on the wrong row.
        QVERIFY(!QTest::currentTestFailed());
        // Drops what was said while opening, and again after B's turn, so that the texts gathered
        // below come from A's action alone.
        tests::dialogs().take();
        action.change(desk);
        QVERIFY(!QTest::currentTestFailed());
        tests::dialogs().take();
        // Taken after B has saved, or B's own writes would be counted as A's.
        const QString before = databaseState(action.workRows);
        // Lenient only around A's action and strict again at once, so the setting does not cover
        // the steps of the test itself.
        tests::dialogs().setLenient(true);
        action.act(w.get());
        tests::dialogs().setLenient(false);
        const QStringList told = tests::dialogs().takeTexts();
        // The dialogs actually shown are put in the failure message, which tells a different
        // wording apart from no refusal at all.
        QVERIFY2(told.contains(action.told), qPrintable(told.join(u" / "_s)));
        // Compares the whole database and not just the row, so a payable, history line or cash
        // movement written before the refusal is caught too.
        const QStringList written = changedTables(before, databaseState(action.workRows));
        QVERIFY2(written.isEmpty(), qPrintable(u"gravou: "_s + written.join(u", "_s)));
        QCOMPARE(value(action.kept), action.keptValue);
        // Checked on the window still open, without opening or searching again: the refusal itself
        // must have brought the row up to date.
        if (action.shownIn)
            QCOMPARE(shownNow(w.get(), action), action.keptValue);
    }

    // B first, then A opens and acts: what A books is what B left.
    seedDesks();
    // The seeds are needed again because seedDesks() has just emptied their tables, which also
    // removes what the first half left.
    for (const QString &sql : action.seed)
        tests::exec(sql);
    // No window of desk A exists at this point, so A can only open on the row as B left it.
    action.change(desk);
    tests::dialogs().take();
    {
        const Window w = action.open();
        tests::dialogs().setLenient(true);
        action.act(w.get());
        tests::dialogs().setLenient(false);
        const QStringList told = tests::dialogs().takeTexts();
        // The guard against refusing too much: a window that refused every time would pass the
        // first half and fail here.
        QVERIFY2(!told.contains(action.told), qPrintable(told.join(u" / "_s)));
    }
    // Read after A's window has been destroyed, so it is what was stored that counts, not what a
    // window still holds.
    QCOMPARE(value(action.booked), action.bookedValue);
}

TARVELO_TEST_MAIN(TestActedAsShown)

#include "tst_actedasshown.moc"
