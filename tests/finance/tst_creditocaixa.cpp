/*
 * Puts money into a cash box in two ways and checks what is stored: a cash credit typed in
 * TfrmCredDinheiroCaixa, which becomes a contasreceber row, and an own cheque picked in
 * TfrmCredCHProprio and filled in TfrmAlteraCHProprio, which updates its cadchequeproprio row. The
 * tests work the real widgets, then compare buttons, labels, message texts and values read back by
 * SQL. init() lays the same data before each test and data row, so codes such as employee 12, bank
 * 1, account 8 and cheques 1 to 3 refer to it. Answers to message boxes and handlers for modal
 * searches are registered before the action that opens them, because that action does not return
 * until the dialog is closed.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/creditsearches.h"
#include "finance/cashdesk/tfrmalterachproprio.h"
#include "finance/cashdesk/tfrmcredchproprio.h"
#include "finance/cashdesk/tfrmcreddinheirocaixa.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "platform/connection.h"

#include <QFocusEvent>
#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Shared by two tests: the use is found at "Alterar" in one and at "Salvar" in the other, and the
// clerk reads the same text in both.
const QString kUsedElsewhere = u"Este cheque já foi usado em outra estação e não está mais disponível."_s;
// The expected lists in the tests name the buttons in this same order, so a button added or moved
// here may have to be moved there too.
const QStringList kCreditButtons{u"btnSair"_s, u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s};

// Sends the focus-out itself, so the field's exit step (the lookup of a code, the check of a
// value) runs without the window having to be active or the focus really moving.
void typeAndLeave(QLineEdit *field, const QString &text)
{
    type(field, text);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack;
    // when it returns, the exit step and a search it opened are over.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// A credit typed as the clerk does, on the management account 8 unless named.
void typeCredit(TfrmCredDinheiroCaixa &w, const QString &employee, const QString &value,
                const QString &history, const QString &bank, const QString &account = u"8"_s)
{
    // "Novo" comes first because the fields are disabled until then. The fields are left in the
    // order employee, value, history, account, bank, and their dialogs come in that order. The
    // entry is still open on return: the caller ends it with Salvar or Cancelar.
    w.btnNovoClick();
    typeAndLeave(w.edtCodFunc, employee);
    typeAndLeave(w.edtValor, value);
    typeAndLeave(w.edtHistorico, history);
    typeAndLeave(w.edtConta, account);
    typeAndLeave(w.edtBanco, bank);
}

// Counts the whole table, which init() has emptied, so the result is the number of credits saved
// by the running test.
int credits()
{
    return tests::scalar(u"select count(*) from contasreceber"_s).toInt();
}

} // namespace

// Money and own cheques put into a cash box outside any sale.
class TestCreditoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void creditoEmDinheiro();
    void creditoRecusado_data();
    void creditoRecusado();
    void pesquisaPreencheOCampo();
    void cancelarNaoGrava();
    void semMoedaDoDinheiroNaoComeca_data();
    void semMoedaDoDinheiroNaoComeca();
    void creditosNoLivroCaixa();
    void chequeProprioParaOCaixa();
    void chequeProprioUsadoAntesDeAlterar();
    void chequeProprioUsadoPorOutro();
};

void TestCreditoCaixa::init()
{
    tests::TestCase::init();
    // portador is emptied too, so a count of 0 there after a cash credit means that the credit
    // wrote nothing to it.
    tests::truncate({u"contasreceber"_s, u"cadfunc"_s, u"cadcontagerencial"_s, u"cadbanco"_s,
                     u"portador"_s, u"cadchequeproprio"_s, u"bancos"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido) values (12, 'CARLOS PEREIRA', "
                "'CARLOS'), (13, 'BEATRIZ LIMA', 'BIA')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco) values (1, 'CAIXA LOJA'), "
                "(2, 'BANCO DO BRASIL')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (8, 'SUPRIMENTOS')"_s);
    tests::exec(u"update cadparametos set moedadinheiro = 1"_s);
    // The cheque list shows these codes with three digits: 1 is expected as 001, 341 as it stands.
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // Leaf 1 is number 50 of bank 341; leaves 2 and 3 are numbers 70 and 71 of bank 1. The tests
    // expect bank 001 before 341, although its leaves have the higher codes.
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque) values "
                "(1, 341, 50), (2, 1, 70), (3, 1, 71)"_s);
    // A payment date marks a leaf as used: number 71 is missing from the lists expected below,
    // which start with 70 and 50.
    tests::exec(u"update cadchequeproprio set DtPagamento = '2026-03-01' where CodCheque = 3"_s);
    // The login is global to the process. MARIA is expected in the cheque's history and user name
    // and 7 in the credit's codusur; cleanup() clears both so that they do not leak into the next
    // test.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestCreditoCaixa::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestCreditoCaixa::semMoedaDoDinheiroNaoComeca_data()
{
    // A QVariant column, because the parameter must be able to be null as well as a number. The
    // rows are the three ways of naming no species: null, zero and a code without a row.
    QTest::addColumn<QVariant>("moeda");
    QTest::newRow("vazia") << QVariant();
    QTest::newRow("0") << QVariant(0);
    QTest::newRow("sem cadastro") << QVariant(99);
}

// The credit is received in the cash species of the parameters: one naming
// no species is told, naming the parameter, before anything is typed.
void TestCreditoCaixa::semMoedaDoDinheiroNaoComeca()
{
    QFETCH(QVariant, moeda);
    // init() does not empty cadmoeda, so code 99 is removed here to be sure that nobody has it.
    tests::exec(u"delete from cadmoeda where codmoeda = 99"_s);
    // Replaces the 1 set by init(), and does so before the window exists, so it holds whether the
    // parameter is read at opening or at "Novo".
    tests::exec(u"update cadparametos set moedadinheiro = ?"_s, {moeda});
    TfrmCredDinheiroCaixa w;
    w.show();
    tests::dialogs().answer(Button::Ok);
    w.btnNovoClick();
    const QStringList told = tests::dialogs().takeTexts();
    // The size is checked first: QCOMPARE leaves the function on failure, so at(0) is not reached
    // with an empty list.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.at(0).contains(u"\"Moeda do Dinheiro\""_s), qPrintable(told.at(0)));
    QCOMPARE(enabledButtons(&w, kCreditButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
}

void TestCreditoCaixa::creditoEmDinheiro()
{
    TfrmCredDinheiroCaixa w;
    w.show();
    // The window has two states: idle, with Sair and Novo, and entering, with Salvar and Cancelar.
    // Novo opens the entry, and a save goes back to idle with the fields disabled again.
    QCOMPARE(enabledButtons(&w, kCreditButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QVERIFY(!w.edtValor->isEnabled());
    typeCredit(w, u"12"_s, u"150,50"_s, u"suprimento de caixa"_s, u"1"_s);
    QCOMPARE(enabledButtons(&w, kCreditButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.lblFunc->text(), u"CARLOS PEREIRA"_s);
    QCOMPARE(w.lblBanco->text(), u"CAIXA LOJA"_s);
    QCOMPARE(w.lblConta->text(), u"SUPRIMENTOS"_s);
    w.btnSalvar->click();
    QCOMPARE(enabledButtons(&w, kCreditButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QVERIFY(!w.edtValor->isEnabled());
    // One string holds the whole row. concat_ws skips nulls, which would shift the later values,
    // so the columns expected to be null go through coalesce and show as '-'. The typed 150,50 is
    // in vlliq as 150.5 while vltotal is 0, the three dates are the same day, so the credit is
    // born settled, and the history comes back in capitals.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, vltotal, vlliq, dtfaturamento, "
                           "dtvencimento, dtquitacao, moeda, moedaorig, codcaixa, codbanco, "
                           "codconta, historico, codusur, avulso, coalesce(codcli, '-'), "
                           "coalesce(numped, '-'), coalesce(nomeusur, '-')) from contasreceber"_s)
                 .toString(),
             u"12|0|150.5|2026-03-16|2026-03-16|2026-03-16|1|1|1|1|8|SUPRIMENTO DE CAIXA|7|S|-|-|-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestCreditoCaixa::creditoRecusado_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("refusal"); // empty: saved; the boxes shown, split by '|'

    const QString history = u"Por favor digite um histório com mais de 10 caracteres"_s;
    const QString employee = u"Por favor digite o código do funcionário"_s;
    const QString bank = u"Por favor digite o código do caixa ou do banco que recebe o dinheiro"_s;
    const QString value = u"Por favor digite o valor do lançamento"_s;
    // Nine characters are refused and the ten of the next row are saved, so ten is the shortest
    // history accepted, whatever else is typed.
    QTest::newRow("historico_de_nove") << u"12"_s << u"10"_s << u"123456789"_s << u"1"_s << u"8"_s << history;
    QTest::newRow("historico_de_dez_passa") << u"12"_s << u"10"_s << u"1234567890"_s << u"1"_s << u"8"_s
                                           << QString();
    QTest::newRow("funcionario_vazio") << QString() << u"10"_s << u"SUPRIMENTO X"_s << u"1"_s << u"8"_s
                                       << employee;
    QTest::newRow("caixa_vazio") << u"12"_s << u"10"_s << u"SUPRIMENTO X"_s << QString() << u"8"_s << bank;
    // The cash book reads a credit through its account: none, or one nobody
    // has (the search left without a pick), would be money no report shows.
    const QString account = u"Por favor, informe uma conta gerencial cadastrada."_s;
    QTest::newRow("conta_vazia") << u"12"_s << u"10"_s << u"SUPRIMENTO X"_s << u"1"_s << QString() << account;
    QTest::newRow("conta_zero") << u"12"_s << u"10"_s << u"SUPRIMENTO X"_s << u"1"_s << u"0"_s << account;
    QTest::newRow("conta_inexistente") << u"12"_s << u"10"_s << u"SUPRIMENTO X"_s << u"1"_s << u"9"_s << account;
    QTest::newRow("valor_vazio") << u"12"_s << QString() << u"SUPRIMENTO X"_s << u"1"_s << u"8"_s << value;
    // Refused by its field as it is left, and again at Salvar: what was typed
    // stays there to be mended, and nothing is saved.
    const QString negative = u"'-5' não é um valor válido: o valor não pode ser negativo."_s;
    const QString fraction = u"'12,345' não é um valor válido: informe o valor com até duas casas decimais."_s;
    QTest::newRow("valor_negativo") << u"12"_s << u"-5"_s << u"SUPRIMENTO X"_s << u"1"_s << u"8"_s
                                    << negative + u'|' + negative;
    QTest::newRow("fracao_de_centavo") << u"12"_s << u"12,345"_s << u"SUPRIMENTO X"_s << u"1"_s << u"8"_s
                                       << fraction + u'|' + fraction;
}

void TestCreditoCaixa::creditoRecusado()
{
    QFETCH(QString, employee);
    QFETCH(QString, value);
    QFETCH(QString, history);
    QFETCH(QString, bank);
    QFETCH(QString, account);
    QFETCH(QString, refusal);
    TfrmCredDinheiroCaixa w;
    w.show();
    // Account 9 is the one account value here that needs a handler for the search. Empty and 0 go
    // to the refusal at Salvar with none registered, unlike an empty employee or bank.
    if (account == u"9")
        tests::dialogs().onModal(u"TfrmProcContaCred"_s, [](QDialog *) { return 0; });
    // An empty code asks for a search, left without a pick.
    if (employee.isEmpty())
        tests::dialogs().onModal(u"TfrmProcFuncCred"_s, [](QDialog *) { return 0; });
    if (bank.isEmpty())
        tests::dialogs().onModal(u"TfrmProcBanco5"_s, [](QDialog *) { return 0; });
    // Splitting an empty string gives one empty element, not an empty list, hence the test for the
    // saved case. A negative value gives two texts, so two answers are queued below.
    const QStringList boxes = refusal.isEmpty() ? QStringList() : refusal.split(u'|');
    for (qsizetype i = 0; i < boxes.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    typeCredit(w, employee, value, history, bank, account);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(credits(), refusal.isEmpty() ? 1 : 0);
    // A refusal keeps the entry open, with Salvar enabled for another try; a save closes it.
    QCOMPARE(w.btnSalvar->isEnabled(), !refusal.isEmpty());
}

// A code nobody has opens the search; its pick fills the field and shows the name.
void TestCreditoCaixa::pesquisaPreencheOCampo()
{
    TfrmCredDinheiroCaixa w;
    w.show();
    w.btnNovoClick();
    // Runs inside the search's own event loop, while typeAndLeave() below is still waiting. BEA
    // narrows the employees 12 and 13 to BEATRIZ LIMA, and Return on the grid picks her, code 13.
    tests::dialogs().onModal(u"TfrmProcFuncCred"_s, [](QDialog *dialog) {
        auto *search = static_cast<TfrmProcFuncCred *>(dialog);
        type(search->searchEdit, u"BEA"_s);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    // init() registers employees 12 and 13, so leaving the field with 99 opens the search.
    typeAndLeave(w.edtCodFunc, u"99"_s);
    QCOMPARE(w.edtCodFunc->text(), u"13"_s);
    QCOMPARE(w.lblFunc->text(), u"BEATRIZ LIMA"_s);

    // Left without a pick, the typed code stays and Salvar refuses it.
    tests::dialogs().onModal(u"TfrmProcBanco5"_s, [](QDialog *) { return 0; });
    typeAndLeave(w.edtBanco, u"77"_s);
    QCOMPARE(w.edtBanco->text(), u"77"_s);
    // Account 8 is the single row of the table, so Return picks it without a name being typed.
    tests::dialogs().onModal(u"TfrmProcContaCred"_s, [](QDialog *dialog) {
        auto *search = static_cast<TfrmProcContaCred *>(dialog);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    typeAndLeave(w.edtConta, u"5"_s);
    QCOMPARE(w.lblConta->text(), u"SUPRIMENTOS"_s);
    typeAndLeave(w.edtValor, u"10"_s);
    typeAndLeave(w.edtHistorico, u"TROCO DO DIA"_s);
    // By now the employee is 13, the account 8, the value 10 and the history has 12 characters.
    // The bank is the one thing left to refuse, so a single answer is enough.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Por favor digite o código do caixa ou do banco que recebe o dinheiro"_s});
    QCOMPARE(credits(), 0);
}

void TestCreditoCaixa::cancelarNaoGrava()
{
    TfrmCredDinheiroCaixa w;
    w.show();
    // The same kind of values that Salvar accepts in other tests, so the count of 0 below is the
    // work of Cancelar and not of a refusal.
    typeCredit(w, u"12"_s, u"10"_s, u"SUPRIMENTO X"_s, u"1"_s);
    w.btnCancelar->click();
    QCOMPARE(enabledButtons(&w, kCreditButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QCOMPARE(credits(), 0);
    QCOMPARE(w.lblFunc->text(), QString());
}

// Credits of 40 typed on no account, on one nobody has and on account 8:
// the cash book reads credits through their account, so only the one it
// can show is saved, and what the cash desk took is what the book says.
void TestCreditoCaixa::creditosNoLivroCaixa()
{
    TfrmCredDinheiroCaixa w;
    w.show();
    for (const QString &account : {u"0"_s, u"9"_s, u"8"_s}) {
        if (account == u"9")
            tests::dialogs().onModal(u"TfrmProcContaCred"_s, [](QDialog *) { return 0; });
        // Accounts 0 and 9 end in a refusal box, 8 in a save without one.
        if (account != u"8")
            tests::dialogs().answer(Button::Ok);
        typeCredit(w, u"12"_s, u"40,00"_s, u"SUPRIMENTO DO DIA"_s, u"1"_s, account);
        w.btnSalvar->click();
        // A refused entry is still open and has to be cancelled before the next turn presses Novo.
        // After the save on account 8, Cancelar is disabled and this is skipped.
        if (w.btnCancelar->isEnabled())
            w.btnCancelar->click();
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList(2, u"Por favor, informe uma conta gerencial cadastrada."_s));
    // Opened after the saves, so that it reads them. Three credits of 40 were typed and one was
    // stored: the table sums to 40, not 120, and the book must show the same 40,00.
    TfrmLivroCaixa book;
    book.show();
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber"_s).toDouble(), 40.0);
    QCOMPARE(book.lblEntradas->text(), u"40,00"_s);
}

void TestCreditoCaixa::chequeProprioParaOCaixa()
{
    TfrmCredCHProprio w;
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"001|BANCO DO BRASIL|70"_s, u"341|ITAU|50"_s}));
    tests::dialogs().onModal(u"TfrmAlteraCHProprio"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmAlteraCHProprio *>(dialog);
        // QVERIFY and QCOMPARE return without a value when they fail, which a handler that returns
        // an int cannot do. This inner lambda returns void and gives them a place to leave from;
        // the handler then still returns its result.
        [&] {
            QVERIFY(!d->btnSalvar->isEnabled());
            QVERIFY(!d->edtHistorico->isEnabled());
            d->btnAlterar->click();
            QCOMPARE(enabledButtons(d, {u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                        u"btnSair"_s}),
                     (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
            // "Alterar" fills in the payee and a history made from the login and the current date
            // and time; the value is left for the clerk.
            QCOMPARE(d->edtFavorecido->text(), u"CAIXA EMPRESA"_s);
            QCOMPARE(d->edtHistorico->text(), u"CHEQUE USADO PARA ALIMENTAR CAIXA DA EMPRESA POR "
                                              "MARIA EM 16/03/2026 10:30:00"_s);
            // Salvar is first pressed without a value: it is refused and the dialog stays open.
            // With 500 typed the second press saves and closes it.
            tests::dialogs().answer(Button::Ok);
            d->btnSalvar->click();
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"Por favor informe um valor válido para o cheque."_s});
            type(d->edtValor, u"500"_s);
            d->btnSalvar->click();
            QVERIFY(!d->isVisible());
        }();
        return 1;
    });
    // Return opens the dialog on the current row, the first of the list, which is number 70, leaf
    // 2. The handler above runs before this call returns.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtPagamento, DtEmissaoCheque, Valor, Favorecido, "
                           "UsuarioPagamento, coalesce(CodUsuarioPagamento, '-')) from "
                           "cadchequeproprio where CodCheque = 2"_s)
                 .toString(),
             u"2026-03-16|2026-03-16|500|CAIXA EMPRESA|MARIA|-"_s);
    // The list is read again once the dialog closes, and leaf 2, now with a payment date, has left
    // it.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"341|ITAU|50"_s});
}

// A leaf used at another workstation after the list was read: "Alterar"
// refuses it, says so and goes back to the list, which no longer shows it;
// the other workstation's use stays as it wrote it.
void TestCreditoCaixa::chequeProprioUsadoAntesDeAlterar()
{
    TfrmCredCHProprio w;
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"001|BANCO DO BRASIL|70"_s, u"341|ITAU|50"_s}));
    // Must come after the list was read and before Return is pressed: the list still shows leaf 2
    // as free while the table already has it used.
    tests::exec(u"update cadchequeproprio set DtPagamento = '2026-03-16', Valor = 300, "
                "Favorecido = 'ACME LTDA' where CodCheque = 2"_s);
    tests::dialogs().onModal(u"TfrmAlteraCHProprio"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmAlteraCHProprio *>(dialog);
        tests::dialogs().answer(Button::Ok);
        d->btnAlterar->click();
        [&] { QVERIFY(!d->isVisible()); }();
        return 1;
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kUsedElsewhere});
    QCOMPARE(tests::scalar(u"select concat_ws('|', Valor, Favorecido) from cadchequeproprio "
                           "where CodCheque = 2"_s)
                 .toString(),
             u"300|ACME LTDA"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"341|ITAU|50"_s});
}

// Two workstations on one leaf: the other's use, not committed yet when
// "Salvar" is pressed, holds the leaf; the save then finds it used.
void TestCreditoCaixa::chequeProprioUsadoPorOutro()
{
    TfrmAlteraCHProprio d;
    d.show();
    // The dialog is opened straight on leaf 1, without its list and not as a modal, so the test
    // itself can go on pressing its buttons. "Alterar" is accepted here because the leaf is still
    // free.
    d.prepare({.codcheque = 1});
    d.btnAlterar->click();
    type(d.edtValor, u"80"_s);
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(u"update cadchequeproprio set DtPagamento = '2026-03-15', Valor = 30 "
                           "where CodCheque = 1"_s,
                           {});
    }));
    // Without this wait the save could reach the row first and win, and the test would pass or
    // fail by chance.
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    d.btnSalvar->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kUsedElsewhere});
    QVERIFY(!d.isVisible());
    // The other workstation wrote the 15th and 30, this dialog had 80 typed, so the row tells
    // whose write stayed.
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtPagamento, Valor) from cadchequeproprio where "
                           "CodCheque = 1"_s)
                 .toString(),
             u"2026-03-15|30"_s);
}

TARVELO_TEST_MAIN(TestCreditoCaixa)
#include "tst_creditocaixa.moc"
