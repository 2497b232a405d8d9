/*
 * Exercises customer credits, kept in credcli, through two windows: TfrmRelCredCliente lists them
 * and reverses one by writing a payable in contaspagar, and TfrmLancCredCliAvulso types, finds and
 * corrects one by hand. The tests put rows in with credit(), work the widgets, and read the result
 * back with credits(), rowsOf() or a direct query. A credit with DtBaixaCredito filled is closed,
 * and both windows refuse to touch it; some tests close it behind an open window to check that the
 * write looks at the row again. init() sets the login, cash box, species and account that the
 * reversal writes. Answers and search handlers are queued before the click that needs them.
 */
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/credit/creditlookups.h"
#include "finance/credit/tfrmlanccredcliavulso.h"
#include "finance/credit/tfrmrelcredcliente.h"
#include "platform/radiogroup.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

const QStringList kCreditButtons{u"btnNovo"_s,     u"btnAlterar"_s,  u"btnSalvar"_s,
                                 u"btnCancelar"_s, u"btnLocaliza"_s, u"btnSair"_s};
// The states of the typed-credit window. Here nothing is open and no credit is loaded; "Novo"
// leads to kEntering, and a save leads back here.
const QStringList kIdle{u"btnNovo"_s, u"btnLocaliza"_s, u"btnSair"_s};
const QStringList kEntering{u"btnSalvar"_s, u"btnCancelar"_s};
// A credit was loaded by the search: the same as idle plus "Alterar", which also leads to
// kEntering.
const QStringList kPicked{u"btnNovo"_s, u"btnAlterar"_s, u"btnLocaliza"_s, u"btnSair"_s};

// A table name cannot be bound as a parameter, so it is joined into the statement; the callers
// pass literals.
int rowsOf(const char *table)
{
    return tests::scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt();
}

// The credits as stored: CodCred|codcli|valor|Historico|Avulso|baixa|usuário da baixa|débito.
QString credits()
{
    // One line per credit in key order, so a test can take a credit by its line. Nulls become '-'
    // because concat_ws would skip them and shift the rest. With no credits group_concat gives
    // null, which is read here as an empty string.
    return tests::scalar(
               u"select group_concat(concat_ws('|', CodCred, codcli, valor, coalesce(Historico, "
               u"'-'), "
               "coalesce(Avulso, '-'), coalesce(DtBaixaCredito, '-'), "
               "coalesce(UsuarioBaixaCredito, '-'), "
               "coalesce(CodUsuarioBaixaCredito, '-'), coalesce(CodDebitoBaixaCredito, '-')) "
               "order by CodCred separator '\\n') from credcli"_s)
        .toString();
}

// An empty order stores null, a credit that came from no order; a date in closed makes it one
// already used or reversed; "S" in avulso makes it one typed by hand.
void credit(int codcred, int codcli, const char *valor, const char *day, const QVariant &order,
            const QVariant &closed = {}, const char *avulso = "N")
{
    tests::exec(
        u"insert into credcli (CodCred, codcli, valor, dtlancamento, hrlancamento, NumPedOrig, "
        "DtBaixaCredito, Avulso, usuario, codusuario, Historico) "
        "values (?, ?, ?, ?, '09:15:00', ?, ?, ?, 'JOANA', 3, 'TROCO DO PEDIDO')"_s,
        {codcred, codcli, QString::fromLatin1(valor), QString::fromLatin1(day), order, closed,
         QString::fromLatin1(avulso)});
}

// Picks the credit in the credit search the typed-credit window opens.
void pickCredit(int codcred, QStringList *listed = nullptr)
{
    // This just registers the handler, which runs later, when the search opens. The key and the
    // pointer are therefore captured by value, and the list behind the pointer must outlive that
    // click.
    tests::dialogs().onModal(u"TfrmProcCredito"_s, [codcred, listed](QDialog *d) {
        auto *search = qobject_cast<TfrmProcCredito *>(d);
        if (listed)
            *listed = gridRows(search->DBGrid1);
        // pick() takes the row under the cursor, so the cursor is moved to the credit first.
        search->query()->Locate(u"CodCred"_s, codcred);
        search->pick();
        return 0;
    });
}

} // namespace

// Customer credits: the list with its reversal and the credit typed by hand.
class TestCreditoCliente : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void relacaoDosUltimos60Dias();
    void estorno();
    void estornoRecusado_data();
    void estornoRecusado();
    void creditoAvulso();
    void creditoAvulsoRecusado_data();
    void creditoAvulsoRecusado();
    void valorAteOCentavo();
    void alteracao();
    void alteracaoDeCreditoBaixado();
    void procuraClientes_data();
    void procuraClientes();
};

void TestCreditoCliente::init()
{
    tests::TestCase::init();
    tests::truncate({u"credcli"_s, u"contaspagar"_s, u"cadcliente"_s});
    // Emptying a table leaves its triggers in place. One left by a run that stopped halfway would
    // make updates of credcli fail in later tests, so it is dropped here as well as in cleanup().
    tests::exec(u"drop trigger if exists tst_credcli_falha"_s);
    // Customers 1 and 3 have a CPF and 2 has a CNPJ, the other number being null. MARIA and MARCOS
    // share their first letters, so MAR finds two customers and MARI one.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, cpf, cnpj, cidade, uf) values "
                "(1, 'JOAO DA SILVA', 'MERCADO SOL', '123.456.789-09', null, 'CURITIBA', 'PR'), "
                "(2, 'MARIA SOUZA', 'ATELIE MARIA', null, '11.222.333/0001-81', 'LONDRINA', 'PR'), "
                "(3, 'MARCOS LIMA', 'LIMA E FILHOS', '987.654.321-00', null, 'MARINGA', 'PR')"_s);
    tests::exec(u"update cadparametos set moedadinheiro = 1, ContaEstornoCredito = 44"_s);
    // Account 44 and cash box 3 are the ones the reversal's payable is expected to carry, as
    // codconta and codbanco.
    tests::registered(tests::Register::Account, {44});
    tests::registered(tests::Register::CashBox, {3});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"3"_s;
}

void TestCreditoCliente::cleanup()
{
    tests::exec(u"drop trigger if exists tst_credcli_falha"_s);
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// The list opens on the sixty days up to today; the name narrows it as typed.
void TestCreditoCliente::relacaoDosUltimos60Dias()
{
    // Sixty days back from 16/03/2026: 16 days reach 28/02, 28 more 31/01, and the last 16 reach
    // 15/01. This credit is on the first day of the period and is listed; credit 3, of 14/01, is
    // not.
    credit(1, 2, "50", "2026-01-15", 123);
    credit(2, 1, "20.5", "2026-03-16", 124, u"2026-03-16"_s);
    credit(3, 3, "10", "2026-01-14", 125); // a day too old
    credit(4, 3, "7.25", "2026-02-01", {});
    TfrmRelCredCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.D1->text(), u"15/01/2026"_s);
    QCOMPARE(w.D2->text(), u"16/03/2026"_s);
    // Newest first, with closed credits among them: the 20,50 shows its closing date. The credit
    // of 01/02 came from no order and has that column empty.
    QCOMPARE(
        gridRows(w.DBGrid1),
        (QStringList{
            u"16/03/2026|09:15:00|124|20,50|1|JOAO DA SILVA|TROCO DO PEDIDO|3|JOANA|16/03/2026||||"_s,
            u"01/02/2026|09:15:00||7,25|3|MARCOS LIMA|TROCO DO PEDIDO|3|JOANA|||||"_s,
            u"15/01/2026|09:15:00|123|50,00|2|MARIA SOUZA|TROCO DO PEDIDO|3|JOANA|||||"_s}));
    type(w.Edit1, u"mar"_s);
    QCOMPARE(w.Edit1->text(), u"MAR"_s);
    // MARCOS LIMA has two credits, but the one of 14/01 stays out: the name narrows the period and
    // does not replace it. Two rows are left, one of his and one of MARIA SOUZA.
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    type(w.Edit1, u"MARI"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

// 50,00 reversed: a paid payable of -50,00 on the reversal account, the
// credit closed pointing at it; a second reversal is refused.
void TestCreditoCliente::estorno()
{
    // Stays untouched through the whole test, which shows that the reversal closes one credit and
    // not the list.
    credit(1, 3, "10", "2026-03-01", 120);
    credit(2, 2, "50", "2026-03-10", 123);
    TfrmRelCredCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The menu action works on the record under the query's cursor.
    w.qryCredito->Locate(u"CodCred"_s, 2);
    tests::dialogs().answer(Button::Yes);
    {
        // The server refuses the first commit: the reversal runs again
        // unseen and is written once.
        const tests::RefusedCommits refused(1);
        w.EstornarCredito1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    // The work ran twice but the question was asked once, so the repeat does not go back to the
    // user.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja estornar este crédito."_s});
    // Written as already paid: valor and vlpago are both -50, the three dates are the same day and
    // quitado is S. The key is 2 because an auto-increment number used in a rolled back
    // transaction is not given back.
    QCOMPARE(tests::scalar(u"select concat_ws('|', coddebito, codcli, dtlancamento, dtvencimento, "
                           u"dtpagamento, valor, "
                           "vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, "
                           "codbanco, codusurbaixa) "
                           "from contaspagar"_s)
                 .toString(),
             // key 1 went with the refused run
             u"2|2|2026-03-16|2026-03-16|2026-03-16|-50|-50|1|ESTORNO DE CRÉDITO REFERENTE AO "
             u"PEDIDO 123|44|S|7|"
             "MARIA|3|7"_s);
    // The last four fields of credit 2 are the closing date, the user, the user's code and the key
    // of the payable, here the 2 seen above.
    QCOMPARE(credits(), u"1|3|10|TROCO DO PEDIDO|N|-|-|-|-\n"
                        "2|2|50|TROCO DO PEDIDO|N|2026-03-16|MARIA|7|2"_s);
    QCOMPARE(w.qryCredito->FieldByName(u"CodCred"_s).AsInteger(), 2); // the cursor back on it
    QCOMPARE(w.qryCredito->FieldByName(u"DtBaixaCredito"_s).AsString(), u"16/03/2026"_s);

    // A single Ok is queued: a credit listed as closed is refused before the question is asked.
    tests::dialogs().answer(Button::Ok);
    w.EstornarCredito1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este crédito já está estornado."_s});
    QCOMPARE(rowsOf("contaspagar"), 1);

    // The money goes back from the user's cash box: a user without one
    // reverses nothing, and is told where to mend it.
    CurrentCashAccount.clear();
    w.qryCredito->Locate(u"CodCred"_s, 1);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.EstornarCredito1->trigger();
    // The question is asked first and answered Yes, so the refusal is the last of the texts. It
    // comes before anything is written: the counts below have not moved.
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de novo no "
             u"sistema. Nada foi gravado."_s);
    QCOMPARE(rowsOf("contaspagar"), 1);
    QCOMPARE(credits(), u"1|3|10|TROCO DO PEDIDO|N|-|-|-|-\n"
                        "2|2|50|TROCO DO PEDIDO|N|2026-03-16|MARIA|7|2"_s);
}

void TestCreditoCliente::estornoRecusado_data()
{
    QTest::addColumn<QVariant>("closed");   // the credit's DtBaixaCredito as listed
    QTest::addColumn<QString>("meanwhile"); // run after the list was read
    QTest::addColumn<int>("answer");        // to the question, when asked
    QTest::addColumn<QStringList>("boxes");
    const QString question = u"Deseja estornar este crédito."_s;
    const QString reversed = u"Este crédito já está estornado."_s;
    QTest::newRow("resposta_nao") << QVariant() << QString() << int(Button::No)
                                  << QStringList{question};
    // Closed when the list was read, so it is refused at once; the answer 0 means that no question
    // is expected.
    QTest::newRow("usado_num_faturamento")
        << QVariant(u"2026-03-12"_s) << QString() << 0 << QStringList{reversed};
    // Closed after the list was read: the list still shows it open, so the question is asked, and
    // the refusal comes from looking at the row again after the Yes.
    QTest::newRow("usado_noutro_caixa_enquanto_listado")
        << QVariant() << u"update credcli set DtBaixaCredito = '2026-03-16', NumPedDest = 900"_s
        << int(Button::Yes) << QStringList{question, reversed};
    // A missing row is told apart from a closed one and has its own text.
    QTest::newRow("excluido_enquanto_listado")
        << QVariant() << u"delete from credcli"_s << int(Button::Yes)
        << QStringList{question, u"Este crédito foi excluído por outro usuário."_s};
    // The credit's update fails after the payable was written: neither stays.
    QTest::newRow("falha_ao_baixar_o_credito")
        << QVariant()
        << u"create trigger tst_credcli_falha before update on credcli for each row "
           "signal sqlstate '45000' set message_text = 'falha'"_s
        << int(Button::Yes) << QStringList{question};
}

// Each refusal writes nothing: no payable, the credit as it was.
void TestCreditoCliente::estornoRecusado()
{
    QFETCH(QVariant, closed);
    QFETCH(QString, meanwhile);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    credit(1, 2, "50", "2026-03-10", 123, closed);
    TfrmRelCredCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Runs once the window has read its list, so the list is out of date when the reversal starts.
    if (!meanwhile.isEmpty())
        tests::exec(meanwhile);
    // Taken after the other user's change: the reversal must leave the credits as that change left
    // them, which for the deleted one is an empty string.
    const QString before = credits();
    if (answer)
        tests::dialogs().answer(Button(answer));
    // An Ok is needed for a refusal, which is either the second box or the single box of a credit
    // already closed. A No needs nothing more.
    if (boxes.size() > 1 || closed.isValid())
        tests::dialogs().answer(Button::Ok);
    tests::dialogs().setLenient(QString::fromLatin1(QTest::currentDataTag()).startsWith(u"falha"));
    w.EstornarCredito1->trigger();
    tests::dialogs().setLenient(false);
    // The failing update may add an error box after the question. mid() cuts the texts to the
    // number expected, so the wording of that error is not part of the test.
    QCOMPARE(tests::dialogs().takeTexts().mid(0, boxes.size()), boxes);
    // In the failure row the payable had been written before the credit's update failed, so 0 here
    // shows that both writes share one transaction.
    QCOMPARE(rowsOf("contaspagar"), 0);
    QCOMPARE(credits(), before);
}

void TestCreditoCliente::creditoAvulso()
{
    TfrmLancCredCliAvulso w;
    w.show();
    // Qt moves the keyboard focus just in the active window. The steps below rely on setFocus()
    // really taking the focus from the field before it, since that runs the field's exit step.
    QApplication::setActiveWindow(&w);
    QCOMPARE(enabledButtons(&w, kCreditButtons), kIdle);
    QVERIFY(!w.edtValor->isEnabled());
    // The number is not known until the credit is stored: the label is empty here and shows 1
    // after the save.
    QCOMPARE(w.lblCodCred->text(), QString());
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kCreditButtons), kEntering);
    QCOMPARE(w.lblUsuario->text(), u"MARIA"_s);
    QCOMPARE(w.lblDtLancamento->text(), u"16/03/2026"_s);
    type(w.edtValor, u"1234,56"_s);
    w.edtCodCli->setFocus();
    type(w.edtCodCli, u"2"_s);
    w.edtHistorico->setFocus(); // the customer is looked up
    QCOMPARE(w.lblCliente->text(), u"MARIA SOUZA"_s);
    type(w.edtHistorico, u"devolução"_s + u" 10"_s); // 12 letters
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este crédito agora?"_s});
    QCOMPARE(enabledButtons(&w, kCreditButtons), kIdle);
    // The comma value 1234,56 is stored as 1234.56 and the history in capitals, accented letters
    // included. The last two fields are "is null" tests: 1 and 1 mean that the credit is open and
    // came from no order.
    QCOMPARE(tests::scalar(
                 u"select concat_ws('|', CodCred, codcli, valor, Historico, Avulso, dtlancamento, "
                 "hrlancamento, usuario, codusuario, DtBaixaCredito is null, NumPedOrig is null) "
                 "from credcli"_s)
                 .toString(),
             u"1|2|1234.56|DEVOLUÇÃO 10|S|2026-03-16|10:30:00|MARIA|7|1|1"_s);
    QCOMPARE(w.lblCodCred->text(), u"1"_s);
}

void TestCreditoCliente::creditoAvulsoRecusado_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("answer"); // to the question, when asked
    QTest::addColumn<QString>("box");
    const QString history = u"Por favor, informe o histórico deste lançamento."_s;
    const QString value = u"Por favor, informe um valor para este lançamento."_s;
    const QString customer = u"Por favor, informe um cliente para este lançamento."_s;
    QTest::newRow("historico_de_nove") << u"10"_s << u"1"_s << u"ABCDEFGHI"_s << 0 << history;
    // Blanks at the ends do not count: the text has 12 characters but 8 without them, so it is
    // refused like the nine above. The ten letters of the later rows pass this check and reach the
    // others.
    QTest::newRow("historico_de_dez_com_brancos")
        << u"10"_s << u"1"_s << u"  ABCDEFGH  "_s << 0 << history;
    // Zero, a negative and an empty value share one refusal: the value must be above zero.
    QTest::newRow("valor_zero") << u"0"_s << u"1"_s << u"ABCDEFGHIJ"_s << 0 << value;
    QTest::newRow("valor_negativo") << u"-10"_s << u"1"_s << u"ABCDEFGHIJ"_s << 0 << value;
    QTest::newRow("valor_vazio") << u""_s << u"1"_s << u"ABCDEFGHIJ"_s << 0 << value;
    QTest::newRow("cliente_vazio") << u"10"_s << u""_s << u"ABCDEFGHIJ"_s << 0 << customer;
    QTest::newRow("cliente_inexistente") << u"10"_s << u"99"_s << u"ABCDEFGHIJ"_s << 0 << customer;
    // Everything typed is valid here, so the box is the question itself, and the No alone keeps
    // the credit from being written.
    QTest::newRow("resposta_nao") << u"10"_s << u"1"_s << u"ABCDEFGHIJ"_s << int(Button::No)
                                  << u"Deseja salvar este crédito agora?"_s;
}

// Each refusal writes nothing and keeps the entry open.
void TestCreditoCliente::creditoAvulsoRecusado()
{
    QFETCH(QString, value);
    QFETCH(QString, customer);
    QFETCH(QString, history);
    QFETCH(int, answer);
    QFETCH(QString, box);
    TfrmLancCredCliAvulso w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtValor, value);
    w.edtCodCli->setFocus();
    type(w.edtCodCli, customer);
    bool searched = false;
    // An empty code opens the search just as the unregistered 99 does. The flag is declared
    // outside the handler because it is read after the search has closed.
    if (customer != u"1")
        tests::dialogs().onModal(u"TfrmProcCli3"_s, [&searched](QDialog *) {
            searched = true; // left without a pick
            return 0;
        });
    // Taking the focus from the customer field runs its lookup, so the search opens and closes
    // within this call.
    w.edtHistorico->setFocus();
    QCOMPARE(searched, customer != u"1");
    type(w.edtHistorico, history);
    // One box is expected in each row: the question, answered No, or a refusal, closed with Ok.
    tests::dialogs().answer(answer ? Button(answer) : Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{box});
    QCOMPARE(rowsOf("credcli"), 0);
    QCOMPARE(enabledButtons(&w, kCreditButtons), kEntering);
}

// The credit is money: typed or pasted, its value stops at the cent, as
// every amount does; a fraction of a cent is refused, not stored.
void TestCreditoCliente::valorAteOCentavo()
{
    TfrmLancCredCliAvulso w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtCodCli->setFocus();
    type(w.edtCodCli, u"2"_s);
    w.edtHistorico->setFocus();
    type(w.edtHistorico, u"TROCO A MAIOR"_s);
    w.edtValor->setFocus();
    // The value comes last and its field keeps the focus, since click() on a button does not move
    // it. The single box expected is therefore the one raised by Salvar.
    paste(w.edtValor, u"12,345"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'12,345' não é um valor válido: informe o valor com até duas casas decimais."_s});
    QCOMPARE(rowsOf("credcli"), 0);
    QCOMPARE(enabledButtons(&w, kCreditButtons), kEntering);

    // The entry stayed open after the refusal, and typing replaces the refused text. One decimal
    // is within the limit, so 1234,5 reaches the question and is stored.
    type(w.edtValor, u"1234,5"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este crédito agora?"_s});
    QCOMPARE(tests::scalar(u"select valor from credcli"_s).toDouble(), 1234.5);
}

// A credit found with Localizar is corrected; the search lists every credit
// when it opens, then the typed credits still available by name.
void TestCreditoCliente::alteracao()
{
    // One credit of each kind: 1 came from an order and is open, 2 was typed and is open, 3 was
    // typed and is closed.
    credit(1, 2, "50", "2026-03-10", 123);
    credit(2, 1, "30", "2026-03-11", {}, {}, "S");
    credit(3, 3, "12", "2026-03-11", {}, u"2026-03-12"_s, "S");
    TfrmLancCredCliAvulso w;
    w.show();
    QApplication::setActiveWindow(&w);
    QStringList listed;
    pickCredit(2, &listed);
    w.btnLocaliza->click();
    // All three are there, in order of customer name. The columns are the customer's code and
    // name, the credit's key and its date, so the first row is credit 2 of customer 1.
    QCOMPARE(listed,
             (QStringList{u"1|JOAO DA SILVA|2|11/03/2026"_s, u"3|MARCOS LIMA|3|11/03/2026"_s,
                          u"2|MARIA SOUZA|1|10/03/2026"_s}));
    QCOMPARE(w.lblCodCred->text(), u"2"_s);
    QCOMPARE(w.lblCliente->text(), u"JOAO DA SILVA"_s);
    QCOMPARE(enabledButtons(&w, kCreditButtons), kPicked);
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kCreditButtons), kEntering);
    type(w.edtValor, u"35,5"_s);
    w.edtCodCli->setFocus();
    type(w.edtCodCli, u"3"_s);
    w.edtHistorico->setFocus();
    type(w.edtHistorico, u"CREDITO CORRIGIDO"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    tests::dialogs().take();
    // section() counts from zero, so 1 is the second line, credit 2. Customer, value and history
    // have changed; the S of a typed credit is kept.
    QCOMPARE(credits().section(u'\n', 1, 1), u"2|3|35.5|CREDITO CORRIGIDO|S|-|-|-|-"_s);
    // A save unloads the credit and leaves "Alterar" disabled, which is why it is searched for
    // again before the next change.
    QCOMPARE(enabledButtons(&w, kCreditButtons), kIdle);

    // Cancelar drops a change
    pickCredit(2);
    w.btnLocaliza->click();
    w.btnAlterar->click();
    type(w.edtValor, u"99"_s);
    // Cancelar asks before it drops what was typed. After the Yes the field shows the stored value
    // again, with two decimals: 35,50.
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    QCOMPARE(w.edtValor->text(), u"35,50"_s);
    QCOMPARE(tests::scalar(u"select valor from credcli where CodCred = 2"_s).toDouble(), 35.5);

    // the search's name narrows to the typed credits still available
    tests::dialogs().onModal(u"TfrmProcCredito"_s, [&listed](QDialog *d) {
        auto *search = qobject_cast<TfrmProcCredito *>(d);
        // MAR matches MARCOS and MARIA. MARIA's credit came from an order and credit 3 is closed,
        // so what is left is credit 2, which the change above moved to customer 3.
        type(search->Edit1, u"MAR"_s);
        listed = gridRows(search->DBGrid1);
        search->leave();
        return 0;
    });
    w.btnLocaliza->click();
    QCOMPARE(listed, QStringList{u"3|MARCOS LIMA|2|11/03/2026"_s});
}

// A credit used or reversed is not changed: refused when picked, and refused
// at the save when a billing used it meanwhile.
void TestCreditoCliente::alteracaoDeCreditoBaixado()
{
    const QString refusal =
        u"Este crédito já foi utilizado ou estornado e não pode ser alterado."_s;
    // Typed by hand but already closed: the search can still pick it, and it is "Alterar" that
    // refuses and leaves the fields disabled.
    credit(1, 2, "50", "2026-03-10", {}, u"2026-03-12"_s, "S");
    credit(2, 1, "30", "2026-03-11", {}, {}, "S");
    TfrmLancCredCliAvulso w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickCredit(1);
    w.btnLocaliza->click();
    tests::dialogs().answer(Button::Ok);
    w.btnAlterar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QVERIFY(!w.edtValor->isEnabled());

    pickCredit(2);
    w.btnLocaliza->click();
    w.btnAlterar->click();
    type(w.edtValor, u"99"_s);
    // Placed between "Alterar", which accepted the credit as open, and Salvar, which must find it
    // closed by looking at the row again.
    tests::exec(
        u"update credcli set DtBaixaCredito = '2026-03-16', NumPedDest = 77 where CodCred = 2"_s);
    // Read after the billing's update, so the comparison below shows that the refused save did not
    // write over it.
    const QString before = credits();
    // Two boxes in order: Yes to the question, then Ok to the refusal that the save runs into.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar este crédito agora?"_s, refusal}));
    QCOMPARE(credits(), before);
    // The typed 99 is gone and the stored 30,00 is back, with the credit loaded but not in entry:
    // this refusal ends the change, unlike those for a wrong value or customer.
    QCOMPARE(w.edtValor->text(), u"30,00"_s);
    QCOMPARE(enabledButtons(&w, kCreditButtons), kPicked);
}

void TestCreditoCliente::procuraClientes_data()
{
    // The id of the radio button to press: 0 for the name, 1 for the trade name, 2 for the CPF and
    // 3 for the CNPJ.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("codes");
    // Customer 3 comes before 2 because the result follows the name, MARCOS before MARIA, and not
    // the code.
    QTest::newRow("cliente") << 0 << u"MAR"_s << u"Digite o nome do cliente desejado:"_s
                             << QStringList{u"3"_s, u"2"_s};
    QTest::newRow("fantasia") << 1 << u"LIMA"_s << u"Digite o nome fantasia desejado:"_s
                              << QStringList{u"3"_s};
    QTest::newRow("cpf") << 2 << u"987"_s << u"Digite o CPF desejado:"_s << QStringList{u"3"_s};
    QTest::newRow("cnpj") << 3 << u"11.222"_s << u"Digite o CNPJ desejado:"_s
                          << QStringList{u"2"_s};
    // With nothing typed the CPF filter still leaves out customer 2, whose CPF is null, and puts
    // 123 before 987.
    QTest::newRow("cpf_vazio_ordena_por_cpf")
        << 2 << QString() << u"Digite o CPF desejado:"_s << QStringList{u"1"_s, u"3"_s};
}

// The customer searches of both windows, by the filter chosen; the pick goes
// into the customer field and its exit step runs again.
void TestCreditoCliente::procuraClientes()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    QFETCH(QStringList, codes);
    TfrmLancCredCliAvulso w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtCodCli->setFocus();
    type(w.edtCodCli, u"99"_s);
    QStringList found;
    QString shownPrompt;
    tests::dialogs().onModal(u"TfrmProcCli3"_s, [&](QDialog *d) {
        auto *search = qobject_cast<TfrmProcCli3 *>(d);
        // The filter is chosen before the text is typed, so that the typing searches in the right
        // column and the prompt read next is the one of this filter.
        search->RadioGroup1->button(filter)->click();
        shownPrompt = search->promptLabel->text();
        type(search->Edit1, text);
        // The first column of the grid is the customer's code, which is what the expected lists
        // hold.
        for (const QString &row : gridRows(search->DBGrid1))
            found << row.section(u'|', 0, 0);
        search->pick();
        return 0;
    });
    // Leaving the unregistered 99 opens the search; the handler has run in full when this call
    // returns, so its results can be compared.
    w.edtHistorico->setFocus();
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(found, codes);
    QCOMPARE(w.edtCodCli->text(), codes.first());
    // The expected name is read from the table by the picked code. The field had 99 when it was
    // left, so the label can match just if the lookup ran again on the code put in by the pick.
    QCOMPARE(
        w.lblCliente->text(),
        tests::scalar(u"select cliente from cadcliente where codcli = ?"_s, {codes.first().toInt()})
            .toString());
}

// The class uses Q_OBJECT inside a .cpp, so the moc output has to be included after it for the
// test to link.
TARVELO_TEST_MAIN(TestCreditoCliente)
#include "tst_creditocliente.moc"
