/*
 * Drives the window that settles payables as a clerk would, then reads the stored row back with
 * SQL. init() lays down the same three open titles and the login for each test, startSettling()
 * brings one title to the point where it can be saved, and settlementOf() shows what was written.
 * Answers to the dialogs are queued before the action that opens them, in the order they will be
 * asked, and the recorded texts are taken afterwards. Several tests change a title halfway, by SQL
 * or through the payables register, to check that a settlement is not written over someone else's
 * change.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/payablehandoffs.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Which of these are enabled tells the stage the window is in: Quitar and Sair with a title shown,
// Salvar and Cancelar during a settlement, Sair alone before a title is picked.
const QStringList kCommands{u"btnQuitar"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s};

// dtpagamento|quitado|moeda|codbanco|coddebitobaixa|codusurbaixa|vljuros|vldesconto|vlpago
QString settlementOf(int coddebito)
{
    // concat_ws skips nulls, so each column is coalesced to '-' to keep the nine places fixed. An
    // untouched title reads -|-|-|-|-|-|0|0|-, and one settled in full with interest 5 and
    // discount 2 ends in |5|2|103.
    return tests::scalar(u"select concat_ws('|', coalesce(dtpagamento, '-'), coalesce(quitado, "
                         "'-'), coalesce(moeda, '-'), coalesce(codbanco, '-'), "
                         "coalesce(coddebitobaixa, '-'), coalesce(codusurbaixa, '-'), "
                         "coalesce(vljuros, '-'), coalesce(vldesconto, '-'), coalesce(vlpago, '-')) "
                         "from contaspagar where coddebito = ?"_s,
                         {coddebito})
        .toString();
}

// The title picked from the whole list, its settlement begun.
void startSettling(TfrmBaixaDeTituloAPagar &w, int coddebito)
{
    w.PageControl1->setCurrentWidget(w.tsListagem);
    // The list opens empty, so it has to be filled before Locate can find the title.
    w.btnMostrarTodos->click();
    // A QVERIFY that fails here leaves only this helper. The calling test is marked as failed but
    // runs on with no settlement begun.
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    w.btnQuitar->click();
}

// A stand-in for the payment dialogs, recording what the window handed over.
template <typename Args> class HandOffProbe : public QDialog, public platform::Takes<Args>
{
public:
    using QDialog::QDialog;
    // Only keeps the arguments. They are what the test compares, since the dialog does no payment.
    void prepare(const Args &args) override { received = args; }
    // Static because the window under test creates the dialog itself and the test never holds a
    // pointer to it. The value outlives the dialog, so a test must clear it before relying on it.
    static inline Args received{};
};

} // namespace

// The settlement of payables: the list, a title settled in full with
// interest and discount, and the way to the cheque and partial payments.
class TestBaixaContasPagar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listaVaziaAtePedir();
    void quitarComJurosEDesconto();
    void valorPagoSempreValorMaisJurosMenosDesconto();
    void salvarRecusado_data();
    void salvarRecusado();
    void naoAbortaSemGravar();
    void bancoDesconhecidoAoSair();
    void chequeSemConfirmarNaoQuita();
    void tituloJaQuitadoPorOutro();
    void quitadoPorOutroDuranteABaixa();
    void valorMudadoEmOutraMesaDuranteABaixa();
    void valorMudadoEmOutraMesaAntesDoQuitar_data();
    void valorMudadoEmOutraMesaAntesDoQuitar();
    void variosTitulosComCheque_data();
    void variosTitulosComCheque();
};

void TestBaixaContasPagar::initTestCase()
{
    // From here on this window name yields the probe, for all the tests of the class. The test of
    // several titles can then see what is handed over without a real payment dialog.
    platform::WindowRegistry::instance().replace(u"TfrmPagamentoTitulos"_s, [](QWidget *owner) {
        return new HandOffProbe<ChequePaymentOfTitles>(owner);
    });
}

void TestBaixaContasPagar::init()
{
    tests::TestCase::init();
    // Emptied first, so that the fixed keys inserted below do not clash with rows of an earlier
    // test.
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"cadcontagerencial"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, cgc) values (3, 'ACME LTDA', "
                "'11.222.333/0001-81'), (4, 'BETA COMERCIO', '')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ALUGUEL')"_s);
    // Seen from 16/03/2026, title 1 fell due yesterday, title 2 falls due today and title 3 is
    // more than a year late. Titles 1 and 2 share supplier 3, while title 3 belongs to supplier 4.
    // The checks on period, colour and supplier depend on this spread.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, "
                "dtvencimento, valor, vljuros, vldesconto, historico) values "
                "(1, 3, 4, '2026-01-10', '2026-03-15', 100, 0, 0, 'NOTA 1'), "
                "(2, 3, 4, '2026-01-10', '2026-03-16', 200, 0, 0, 'NOTA 2'), "
                "(3, 4, 4, '2025-01-10', '2025-02-01', 300, 0, 0, 'NOTA 3')"_s);
    // The user code 7 set here is the one the tests expect in codusurbaixa of a settled title.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestBaixaContasPagar::cleanup()
{
    // Runs after each test, so a settlement that leaves the account balances out of step fails the
    // test that made it. It comes before the login and the base fixture are taken down.
    QCOMPARE(tests::accountBalancesDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestBaixaContasPagar::listaVaziaAtePedir()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    // The window opens on the details with no title, so leaving is all that can be done.
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(enabledButtons(&w, kCommands), QStringList{u"btnSair"_s});
    QCOMPARE(w.D1->text(), u"16/03/2025"_s);
    QCOMPARE(w.D2->text(), u"16/03/2026"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);

    // The proposed period runs from 16/03/2025 to 16/03/2026. It takes in titles 1 and 2 and
    // leaves out title 3, due on 01/02/2025.
    w.btnPesquisar->click(); // due within the last year
    QCOMPARE(w.qryDebitosEmAberto->RecordCount(), 2);
    w.btnMostrarTodos->click();
    // Without the period title 3 comes in, and its due date, the oldest, puts it on the first row.
    QCOMPARE(gridRows(w.DBGrid1).first(),
             u"3|01/02/2025|300,00|4|BETA COMERCIO|10/01/2025||0,00|0,00|||NOTA 3|4|"_s);
    QCOMPARE(w.qryDebitosEmAberto->RecordCount(), 3);
    // Typing brings the period back along with the name, so the list is down to the two ACME
    // titles: row 0 is title 1 and row 1 is title 2.
    type(w.Edit1, u"AC"_s); // the name and the period
    QCOMPARE(w.qryDebitosEmAberto->RecordCount(), 2);

    // Past due in red; due today not.
    const auto colour = [&](int row) {
        // A cell without a colour of its own gives a default brush, which is not red, so the
        // comparison below also holds for it.
        return w.DBGrid1->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    QCOMPARE(colour(0), QColor(Qt::red));
    QVERIFY(colour(1) != QColor(Qt::red));

    // A date that does not exist gets one message and leaves the query closed, so the rows of the
    // former search do not pass for the answer to this one.
    w.D1->setText(u"31/02/2026"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QVERIFY(!w.qryDebitosEmAberto->Active());
}

void TestBaixaContasPagar::quitarComJurosEDesconto()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblFornecedor->text(), u"ACME LTDA"_s);
    QCOMPARE(w.lblDescricao->text(), u"ALUGUEL"_s);
    // Quitar and Sair are off during a settlement: it ends by Salvar or Cancelar.
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.edtBanco->text(), u"1"_s);
    QCOMPARE(w.lblBanco->text(), u"CAIXA"_s);
    QCOMPARE(w.lblVlPago->text(), u"100,00"_s);
    type(w.edtJuros, u"5"_s);
    type(w.edtDesconto, u"2"_s);
    // 100,00 + 5,00 of interest - 2,00 of discount. The label follows the typing, before anything
    // is saved.
    QCOMPARE(w.lblVlPago->text(), u"103,00"_s);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    // Yes answers the question whether to settle, Ok the message of success after it.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.first().text, u"Tem certeza de que quer quitar o título?"_s);
    QCOMPARE(boxes.last().text, u"Baixa concluída com sucesso."_s);
    QCOMPARE(settlementOf(1), u"2026-03-16|S|1|1|1|7|5|2|103"_s);
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
    QVERIFY(!w.edtJuros->isEnabled());
    // The list is read again after the save, and a settled title no longer belongs to the open
    // ones.
    QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
}

// An open title may keep a paid amount of an earlier settlement undone: what
// this settlement pays is worked out again.
void TestBaixaContasPagar::valorPagoSempreValorMaisJurosMenosDesconto()
{
    // The old interest of 10 counts and the old paid amount of 40 does not: 200 + 10 - 0 = 210.
    tests::exec(u"update contaspagar set vlpago = 40, vljuros = 10 where coddebito = 2"_s);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 2);
    QCOMPARE(w.lblVlPago->text(), u"210,00"_s);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(settlementOf(2), u"2026-03-16|S|1|1|2|7|10|0|210"_s);
}

void TestBaixaContasPagar::salvarRecusado_data()
{
    // An empty species, discount or interest means the field is left alone. The bank is set in
    // each row, over the one the window proposes.
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("sem_moeda") << QString() << u"1"_s << QString() << QString()
                               << u"Por favor, selecione uma moeda para ser possível executar a "
                                  "baixa do título."_s;
    // Code 0 and a code that names no bank, such as 77 in the next row, are refused with the same
    // words.
    QTest::newRow("banco_zero") << u"DINHEIRO"_s << u"0"_s << QString() << QString()
                                << u"Por favor, selecione um banco para ser possível executar a "
                                   "baixa do título."_s;
    QTest::newRow("banco_inexistente") << u"DINHEIRO"_s << u"77"_s << QString() << QString()
                                       << u"Por favor, selecione um banco para ser possível "
                                          "executar a baixa do título."_s;
    // 100 - 100 leaves 0 to pay and, in the next row, 100 - 150 leaves -50. Both fall under the
    // same rule, that the paid value must be above zero.
    QTest::newRow("desconto_de_tudo") << u"DINHEIRO"_s << u"1"_s << u"100"_s << QString()
                                      << u"O valor pago tem que ser maior que zero. Por favor, "
                                         "corrija o desconto ou os juros."_s;
    QTest::newRow("desconto_acima_do_titulo") << u"DINHEIRO"_s << u"1"_s << u"150"_s << QString()
                                              << u"O valor pago tem que ser maior que zero. Por favor, "
                                                 "corrija o desconto ou os juros."_s;
    // Money stops at the cent: interest of 1,005 was once stored as typed.
    QTest::newRow("juros_alem_do_centavo")
        << u"DINHEIRO"_s << u"1"_s << QString() << u"1,005"_s
        << u"'1,005' não é um valor válido: informe o valor com até duas casas decimais."_s;
}

void TestBaixaContasPagar::salvarRecusado()
{
    QFETCH(QString, species);
    QFETCH(QString, bank);
    QFETCH(QString, discount);
    QFETCH(QString, interest);
    QFETCH(QString, refusal);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    if (!species.isEmpty())
        QVERIFY(chooseItem(w.lkMoeda, species));
    w.edtBanco->setText(bank);
    if (!discount.isEmpty())
        type(w.edtDesconto, discount);
    if (!interest.isEmpty())
        type(w.edtJuros, interest);
    // One answer is enough because the refusal comes before the question whether to settle. The
    // list compared below would hold two texts if that order changed.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-|0|0|-"_s);
    // A refusal keeps the settlement open, so the clerk can correct the field and save again.
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

void TestBaixaContasPagar::naoAbortaSemGravar()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    type(w.edtJuros, u"5"_s);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    // No to the question, then Ok to the message that the process was given up.
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.last().text, u"O Processo foi abortado com sucesso."_s);
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-|0|0|-"_s);
    // Declining ends the settlement, unlike a refused field: the window goes back to showing the
    // title, with nothing written.
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
    QVERIFY(w.edtBanco->isEnabled());
    QVERIFY(!w.lkMoeda->isEnabled());

    // The same title can be begun again without picking it from the list. This time it is given up
    // by Cancelar, which must leave the row untouched as well.
    w.btnQuitar->click();
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Operação cancelada com sucesso."_s});
    QCOMPARE(settlementOf(1), u"-|-|-|-|-|-|0|0|-"_s);
}

// A bank code that names no bank, left: the question comes as an error, and
// Yes puts the clerk back in the field.
void TestBaixaContasPagar::bancoDesconhecidoAoSair()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    // Drops whatever was recorded so far, so that the count of one below speaks only of leaving
    // the field.
    tests::dialogs().take();
    w.edtBanco->setFocus();
    type(w.edtBanco, u"77"_s);
    w.btnCancelar->setFocus();
    // The event is sent by hand, after the focus has been moved to Cancelar. The last check then
    // shows that the answer Yes brought the focus back to the bank, not that it had never left.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    tests::dialogs().answer(Button::Yes);
    QApplication::sendEvent(w.edtBanco, &out);
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Você tem que digitar um código válido para o banco em que vai "
                                 "baixar. Deseja informar agora?"_s);
    QCOMPARE(boxes.first().title, u"Atenção"_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    QCOMPARE(boxes.first().buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(w.focusWidget(), w.edtBanco);
}

void TestBaixaContasPagar::chequeSemConfirmarNaoQuita()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    // Queued before the choice, because picking CHEQUE is itself what asks the question.
    tests::dialogs().answer(Button::No);
    QVERIFY(chooseItem(w.lkMoeda, u"CHEQUE"_s));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Você selecionou a forma de pagamento CHEQUE ou CHEQUE PRÓPRIO, deseja "
                         "continuar?"_s});
    // With the cheque declined but still chosen, Salvar is off, so the title cannot be settled as
    // a cheque without its payment dialog. Cancelar remains as a way out.
    QCOMPARE(enabledButtons(&w, kCommands), QStringList{u"btnCancelar"_s});
    // Another species settles again.
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

void TestBaixaContasPagar::tituloJaQuitadoPorOutro()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    // The title is settled after it was picked, so the window still holds it as open. Quitar has
    // to look at the row again to notice.
    tests::exec(u"update contaspagar set dtpagamento = '2026-03-16', quitado = 'S' where "
                "coddebito = 1"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse título já está quitado"_s});
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
    // The list is refreshed too, so the title cannot be picked from it again.
    QVERIFY(!w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
}

// Two workstations on one title: the second settlement writes nothing.
void TestBaixaContasPagar::quitadoPorOutroDuranteABaixa()
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    startSettling(w, 1);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    // The date, species and missing bank differ from what this window would write, so the row read
    // at the end shows whose settlement stands.
    tests::exec(u"update contaspagar set dtpagamento = '2026-03-14', quitado = 'S', vlpago = 100, "
                "moeda = '9' where coddebito = 1"_s);
    // The question is still asked. The change is noticed only at the write, and the second dialog
    // tells of it.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QVERIFY(tests::dialogs().takeTexts().last().contains(u"alterado por outro usuário"_s));
    QCOMPARE(settlementOf(1), u"2026-03-14|S|9|-|-|-|0|0|100"_s);
}

// Desk B begins settling payable 1 (100,00) while desk A changes its value
// to 120,00 in the payables register: what B worked out from the value it
// read (paid 100,00) is not written over A's, so the title is never closed
// with 20,00 unpaid. Given up, B's window shows the title as it now is and
// settles it in full.
void TestBaixaContasPagar::valorMudadoEmOutraMesaDuranteABaixa()
{
    TfrmBaixaDeTituloAPagar b;
    b.show();
    startSettling(b, 1);
    QCOMPARE(b.lblVlPago->text(), u"100,00"_s);
    {
        // The other desk lives in its own block and is gone before desk B goes on. Its dialog is
        // answered and taken here, so none of it is left among those of B.
        TfrmCadastroContasAPagar a;
        a.show();
        a.PageControl1->setCurrentWidget(a.tsListagem);
        QVERIFY(a.list()->Locate(u"coddebito"_s, 1));
        QTest::keyClick(a.DBGrid1, Qt::Key_Return);
        a.btnAlterar->click();
        type(a.edtValor, u"120,00"_s);
        tests::dialogs().answer(Button::Ok);
        a.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O registro foi salvo com sucesso."_s});
    }
    QCOMPARE(tests::scalar(u"select valor from contaspagar where coddebito = 1"_s).toDouble(), 120.0);
    // Read after A's change and before B's save. Comparing with it later proves that B wrote none
    // of the nine columns, not even the interest or discount.
    const QString open = settlementOf(1);
    QVERIFY(open.startsWith(u"-|"_s));

    QVERIFY(chooseItem(b.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    b.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    // The question and the refusal: a success message would have been the second text instead.
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.last().startsWith(u"O registro foi alterado por outro usuário; nada foi gravado."_s),
             qPrintable(told.last()));
    QCOMPARE(settlementOf(1), open);
    QCOMPARE(tests::scalar(u"select valor from contaspagar where coddebito = 1"_s).toDouble(), 120.0);

    tests::dialogs().answer(Button::Ok);
    // Giving up reads the title again, so the next settlement starts from 120,00 and not from the
    // value B first saw.
    b.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Operação cancelada com sucesso."_s});
    QCOMPARE(b.lblValor->text(), u"120,00"_s);
    b.btnQuitar->click();
    QCOMPARE(b.lblVlPago->text(), u"120,00"_s);
    QVERIFY(chooseItem(b.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    b.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
    QCOMPARE(settlementOf(1), u"2026-03-16|S|1|1|1|7|0|0|120"_s);
}

void TestBaixaContasPagar::variosTitulosComCheque_data()
{
    // The numbers are title codes, not grid rows. The test looks up the row of each one.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("um_so") << QList<int>{1} << u"Não está selecionado mais de um lançamento para "
                                               "que possamos prosseguir."_s;
    // Titles 1 and 3 belong to suppliers 3 and 4, and one cheque payment is for a single supplier.
    QTest::newRow("dois_fornecedores")
        << QList<int>{1, 3} << u"Foi selecionado mais de um fonecedor. Não posso permitir a "
                                 "operação"_s;
    QTest::newRow("um_fornecedor") << QList<int>{1, 2} << QString();
}

void TestBaixaContasPagar::variosTitulosComCheque()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, refusal);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    // The cursor on the last; the others added to the selection as Ctrl+click does.
    QList<int> gridRowsChosen;
    // Done in two passes because Locate moves the cursor. The row numbers are collected first, and
    // the selection is built once the cursor rests on the last title.
    for (int coddebito : rows) {
        QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
        gridRowsChosen << w.qryDebitosEmAberto->currentRow();
    }
    for (int row : gridRowsChosen)
        w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    // The earlier data rows share this static value. Without the reset, a refused case could be
    // judged by what another one left there.
    HandOffProbe<ChequePaymentOfTitles>::received = {};
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    else
        tests::dialogs().onModal(u"QDialog"_s,
                                 [](QDialog *) { return 1; });
    w.BaixarTitulosSelecionados1->trigger();
    if (!refusal.isEmpty()) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
        // Being told is not enough: a refused selection must not reach the payment dialog either.
        QVERIFY(HandOffProbe<ChequePaymentOfTitles>::received.coddebitos.isEmpty());
        return;
    }
    const ChequePaymentOfTitles &received = HandOffProbe<ChequePaymentOfTitles>::received;
    // Both titles arrive in one hand-over, with the supplier they share.
    QCOMPARE(received.coddebitos, (QList<qint64>{1, 2}));
    QCOMPARE(received.codfornec, 3);
}

// The two definitions that follow can stand after the main, since the class already declares them.
// The moc include closes the file because Q_OBJECT is used in a .cpp.
TARVELO_TEST_MAIN(TestBaixaContasPagar)
void TestBaixaContasPagar::valorMudadoEmOutraMesaAntesDoQuitar_data()
{
    QTest::addColumn<bool>("beforeChoosing"); // changed while only the list showed it
    // The two moments at which the screen can be out of date: between reading the list and the
    // double click, and between showing the details and Quitar.
    QTest::newRow("antes_do_duplo_clique") << true;
    QTest::newRow("antes_do_quitar") << false;
}

// The list or the details show title 1 at 100,00 and another desk raises it
// to 120,00 at the payables register before the clerk settles it: the clerk
// is told, with both figures, before settling what the screen did not show.
void TestBaixaContasPagar::valorMudadoEmOutraMesaAntesDoQuitar()
{
    QFETCH(bool, beforeChoosing);
    // A whole edit at the other desk, its window closed again on return. It takes its own dialog
    // off the record, so the lists compared below hold only what the settlement window said.
    const auto raised = [] {
        TfrmCadastroContasAPagar a;
        a.show();
        a.PageControl1->setCurrentWidget(a.tsListagem);
        QVERIFY(a.list()->Locate(u"coddebito"_s, 1));
        QTest::keyClick(a.DBGrid1, Qt::Key_Return);
        a.btnAlterar->click();
        type(a.edtValor, u"120,00"_s);
        tests::dialogs().answer(Button::Ok);
        a.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O registro foi salvo com sucesso."_s});
    };
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
    if (beforeChoosing) {
        raised();
        // Queued before the double click, as that is where the change is noticed in this case.
        tests::dialogs().answer(Button::Ok);
    }
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    if (beforeChoosing) {
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Este título foi alterado em outra estação depois que a lista foi lida "
                             "(o valor: 100,00 na tela, 120,00 agora). Ele é mostrado agora como está."_s});
    } else {
        // An unchanged title opens without a word, still at 100,00. The change is made only now,
        // with the details already on the screen.
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(w.lblValor->text(), u"100,00"_s);
        raised();
        tests::dialogs().answer(Button::Ok);
        w.btnQuitar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Este título foi alterado em outra estação (o valor: 100,00 na tela, "
                             "120,00 agora). Ele é mostrado agora como está: confira e clique em "
                             "Quitar de novo."_s});
        // This first click on Quitar only shows the new value and begins no settlement, so Salvar
        // stays off until the clerk clicks again.
        QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnQuitar"_s, u"btnSair"_s}));
    }
    QCOMPARE(w.lblValor->text(), u"120,00"_s);

    // Settled as it is shown now.
    w.btnQuitar->click();
    // Now that the screen and the row agree on 120,00, Quitar starts at once in both cases.
    QCOMPARE(enabledButtons(&w, kCommands), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.lblVlPago->text(), u"120,00"_s);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
    // Only the paid value matters here: it ends the row, and 120 shows that no 20,00 was left
    // unpaid.
    QVERIFY(settlementOf(1).endsWith(u"|120"_s));
}

#include "tst_baixacontaspagar.moc"
