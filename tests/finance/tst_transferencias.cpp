/*
 * Drives the transfer and the deposit windows through their own widgets and judges them by the
 * dialogs raised, the buttons left enabled and the rows found in MovCaixa and depositodinheiro.
 * init() lays out the same boxes, banks, transfer account and login before a test, and some tests
 * then change the account or add a trigger. Answers to dialogs are queued before the click that
 * raises them, since the click runs the whole operation. Written money is read back as two
 * movements, a credit on the destination followed by a debit on the origin.
 */
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/transfers/tfrmdepositodinheiro.h"
#include "finance/transfers/tfrmtransferencianumerarios.h"
#include "platform/dateedit.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The expected lists in the deposit tests name the buttons in this same order; moving an entry
// here means reordering them too.
const QStringList kDepositButtons{u"btnSair"_s, u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s};

// The cash box's and the bank's movements, oldest first.
QString moves()
{
    // concat_ws skips nulls, so a missing column shortens the row and fails the comparison instead
    // of showing a blank. Date and time are reduced to a 1 when both are filled, which keeps the
    // expected text free of the clock. With no movements group_concat gives null, read here as an
    // empty string.
    return tests::scalar(u"select group_concat(concat_ws('|', DebCred, CodBanco, Valor, CodConta, CodUsuario, "
                         "Usuario, Historico, DtMov is not null and HrMov is not null) order by codmov "
                         "separator '\\n') from MovCaixa"_s)
        .toString();
}

// A table name cannot be bound as a parameter, so it is joined into the statement; callers pass
// literals.
int count(const char *table)
{
    return tests::scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt();
}

// Leaves the deposit open and unsaved: btnNovo has already stored its row, while the typed values
// wait for btnSalvar or btnCancelar. Both endings start from this state.
void typeDeposit(TfrmDepositoDinheiro &w)
{
    w.btnNovo->click();
    type(w.edtNumBanco, u"341"_s);
    w.edtNumBancoExit();
    // The lower-case x is deliberate input: deposito() expects 0123X in the table.
    type(w.edtAgencia, u"0123x"_s);
    type(w.edtContaCorrente, u"45678-9"_s);
    type(w.edtValor, u"1250,40"_s);
    type(w.edtOrigem, u"1"_s);
    w.edtOrigemExit();
    type(w.edtDestino, u"2"_s);
    w.edtDestinoExit();
    // Lower case and an accent exercise two results at once: the deposit keeps DEPÓSITO DO CAIXA,
    // its movements carry DEPOSITO DO CAIXA.
    type(w.edtHistorico, u"depósito do caixa"_s);
}

} // namespace

// Money moved between own cash boxes and bank accounts.
class TestTransferencias : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this pair around each data row, not once per function, so one row's account
    // setting or movements do not reach the next.
    void init();
    void cleanup();

    // Qt Test finds the rows of a test by the _data suffix; renaming one slot without the other
    // leaves QFETCH with no data.
    void transferencia_data();
    void transferencia();
    void transferenciaRecusada_data();
    void transferenciaRecusada();
    void transferenciaComCommitRecusado();
    void deposito();
    void depositoSemMovimentosNaoGrava();
    void depositoSemContaDeTransferenciaNaoGrava_data();
    void depositoSemContaDeTransferenciaNaoGrava();
    void depositoCancelado();
};

void TestTransferencias::init()
{
    tests::TestCase::init();
    // Empty tables are what let the tests compare absolute counts and expect the first deposit to
    // be number 1.
    tests::truncate({u"MovCaixa"_s, u"depositodinheiro"_s, u"cadbanco"_s, u"bancos"_s});
    // A run killed half-way skips cleanup() and leaves the trigger in the schema, where it would
    // refuse debits in the other tests and make its own creation fail.
    tests::exec(u"drop trigger if exists tst_movcaixa_falha"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S'), "
                "(2, 'BANCO ROXO', 'N')"_s);
    // Code 1 is CAIXA in cadbanco but BANCO DO BRASIL here, so a label looked up in the wrong
    // table shows the wrong name.
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // The account must be both set here and present in cadcontagerencial. The refusal tests break
    // one half each: 0 sets none, 16 is a code this setup does not register.
    tests::exec(u"update cadparametos set ContaTransfNumerario = 15"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (15, 'TRANSFERÊNCIAS') on duplicate key update descricao = values(descricao)"_s);
    // These two values come back in the movements as 7|MARIA.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestTransferencias::cleanup()
{
    // A failed QCOMPARE returns from the test at once, but cleanup() still runs, so the trigger
    // goes even when the test never reached its own drop.
    tests::exec(u"drop trigger if exists tst_movcaixa_falha"_s);
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestTransferencias::transferencia_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("rows");
    // The dot groups thousands and the comma is the decimal mark: 1.500,25 is stored as 1500.25.
    // The history is upper-cased, loses its accent, and its apostrophe becomes a space.
    QTest::newRow("caixa_para_banco")
        << u"1.500,25"_s << u"1"_s << u"2"_s << u"sangria d'agua à noite"_s
        << u"C|2|1500.25|15|7|MARIA|SANGRIA D AGUA A NOITE|1\nD|1|1500.25|15|7|MARIA|SANGRIA D AGUA A NOITE|1"_s;
    // The text the window opens with, 0,00, is accepted and writes two movements of 0, while a
    // plain 0 or an empty field is refused in transferenciaRecusada(). Five letters are enough for
    // the history, and its outer spaces are stored.
    QTest::newRow("zero_inicial_passa") << u"0,00"_s << u"2"_s << u"1"_s << u"  abcde  "_s
                                        << u"C|1|0|15|7|MARIA|  ABCDE  |1\nD|2|0|15|7|MARIA|  ABCDE  |1"_s;
    // Equal origin and destination are allowed; the credit and the debit cancel out on box 1.
    QTest::newRow("mesma_conta") << u"10"_s << u"1"_s << u"1"_s << u"ACERTO"_s
                                 << u"C|1|10|15|7|MARIA|ACERTO|1\nD|1|10|15|7|MARIA|ACERTO|1"_s;
}

void TestTransferencias::transferencia()
{
    QFETCH(QString, value);
    QFETCH(QString, origin);
    QFETCH(QString, destination);
    QFETCH(QString, history);
    QFETCH(QString, rows);
    TfrmTransferenciaNumerarios w;
    w.show();
    QCOMPARE(w.edtValor->text(), u"0,00"_s);
    QCOMPARE(w.edtOrigem->text(), u"0"_s);
    w.edtValor->setText(value);
    w.edtOrigem->setText(origin);
    // The handler is called directly because the label is checked before the window is processed.
    w.edtOrigemExit();
    QCOMPARE(w.lblOrigem->text(), origin == u"1" ? u"CAIXA"_s : u"BANCO ROXO"_s);
    w.edtDestino->setText(destination);
    type(w.edtHistorico, history);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnProcessar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja realizar esta transferência?"_s,
                                                        u"Transferência feita com sucesso!!!"_s}));
    QCOMPARE(moves(), rows);
    QVERIFY(!w.btnProcessar->isEnabled()); // one transfer per opening
}

// A commit the server refuses once (another node's transaction beat it to its
// rows) is run again unseen: the two movements are written once and the clerk
// hears only of the success.
void TestTransferencias::transferenciaComCommitRecusado()
{
    TfrmTransferenciaNumerarios w;
    w.show();
    w.edtValor->setText(u"75,50"_s);
    w.edtOrigem->setText(u"1"_s);
    w.edtDestino->setText(u"2"_s);
    type(w.edtHistorico, u"TROCO DO DIA"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        // Lives just for this block, so the refusal covers the one click; its count has to be read
        // before the block ends.
        const tests::RefusedCommits refused(1);
        w.btnProcessar->click();
        // Proves the refusal really happened; without it the test would also pass when nothing had
        // to be run again.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja realizar esta transferência?"_s,
                                                        u"Transferência feita com sucesso!!!"_s}));
    // A second run that kept the first one's rows would show four lines here.
    QCOMPARE(moves(), u"C|2|75.5|15|7|MARIA|TROCO DO DIA|1\nD|1|75.5|15|7|MARIA|TROCO DO DIA|1"_s);
}

void TestTransferencias::transferenciaRecusada_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("refusal"); // empty: the question was answered No
    const QString value = u"Por favor, informe um valor válido para o campo de valor."_s;
    const QString origin = u"Por favor, informe um valor válido para o campo de Origem."_s;
    const QString destination = u"Por favor, informe um valor válido para o campo Destino."_s;
    const QString history = u"Por favor, informe um histórico válido."_s;
    // With No there is no second box, and the empty refusal stands for that.
    QTest::newRow("resposta_nao") << u"10"_s << u"1"_s << u"2"_s << u"ACERTO"_s << 15 << QString();
    QTest::newRow("valor_zero") << u"0"_s << u"1"_s << u"2"_s << u"ACERTO"_s << 15 << value;
    QTest::newRow("valor_vazio") << u""_s << u"1"_s << u"2"_s << u"ACERTO"_s << 15 << value;
    // Text that is no number gets the conversion message, not the one for a zero or empty value.
    QTest::newRow("valor_ilegivel") << u"12x"_s << u"1"_s << u"2"_s << u"ACERTO"_s << 15
                                    << u"'12x' não é um valor numérico válido"_s;
    QTest::newRow("origem_zero") << u"10"_s << u"0"_s << u"2"_s << u"ACERTO"_s << 15 << origin;
    // Code 99 is not among the boxes init() inserts.
    QTest::newRow("origem_inexistente") << u"10"_s << u"99"_s << u"2"_s << u"ACERTO"_s << 15 << origin;
    QTest::newRow("destino_vazio") << u"10"_s << u"1"_s << u""_s << u"ACERTO"_s << 15 << destination;
    // Eight characters with the spaces, four without: the length is judged on the trimmed text.
    QTest::newRow("historico_de_quatro") << u"10"_s << u"1"_s << u"2"_s << u"  ABCD  "_s << 15 << history;
    QTest::newRow("sem_conta_de_transferencia")
        << u"10"_s << u"1"_s << u"2"_s << u"ACERTO"_s << 0
        << u"Por favor, informe no cadastro de parâmetros uma conta para a transferência de numerários."_s;
    // An account the register does not hold names nothing either: the cash
    // book reads the moves through it.
    QTest::newRow("conta_de_transferencia_inexistente")
        << u"10"_s << u"1"_s << u"2"_s << u"ACERTO"_s << 16
        << u"Por favor, informe no cadastro de parâmetros uma conta para a transferência de numerários."_s;
}

void TestTransferencias::transferenciaRecusada()
{
    QFETCH(QString, value);
    QFETCH(QString, origin);
    QFETCH(QString, destination);
    QFETCH(QString, history);
    QFETCH(int, account);
    QFETCH(QString, refusal);
    tests::exec(u"update cadparametos set ContaTransfNumerario = ?"_s, {account});
    TfrmTransferenciaNumerarios w;
    w.show();
    w.edtValor->setText(value);
    w.edtOrigem->setText(origin);
    w.edtDestino->setText(destination);
    w.edtHistorico->setText(history);
    // The question comes before the checks, so a refused transfer needs Yes first and then Ok for
    // the refusal itself.
    tests::dialogs().answer(refusal.isEmpty() ? Button::No : Button::Yes);
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.btnProcessar->click();
    QStringList boxes = tests::dialogs().takeTexts();
    // value(1) gives an empty string when the list holds only the question, which matches the
    // empty refusal of resposta_nao without reading past the end.
    QCOMPARE(boxes.value(1), refusal);
    QCOMPARE(count("MovCaixa"), 0);
    // A refusal leaves the window ready for another try, unlike a completed transfer, which
    // disables the button.
    QVERIFY(w.btnProcessar->isEnabled());
}

void TestTransferencias::deposito()
{
    TfrmDepositoDinheiro w;
    w.show();
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QVERIFY(!w.edtValor->isEnabled());
    typeDeposit(w);
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.lblCodigo->text(), u"1"_s); // the first deposit on an empty table
    QCOMPARE(w.lblBanco->text(), u"ITAU"_s);
    QCOMPARE(w.lblOrigem->text(), u"CAIXA"_s);
    QCOMPARE(w.lblDestino->text(), u"BANCO ROXO"_s);
    QCOMPARE(w.lblUsuario->text(), u"MARIA"_s);
    // Date and time are compared exactly here and in the stored row, so the test depends on a
    // clock standing at 16/03/2026 10:30:00.
    QCOMPARE(w.edtDtDeposito->text(), u"16/03/2026"_s);
    QCOMPARE(count("depositodinheiro"), 1); // stored from Novo on
    QCOMPARE(count("MovCaixa"), 0);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QCOMPARE(tests::scalar(u"select concat_ws('|', CodDeposito, NumBanco, Agencia, ContaCorrente, DtDeposito, "
                           "DtReal, HrDeposito, Valor, CodBancoOrig, CodBancoDest, Historico, CodUsuario, "
                           "Usuario) from depositodinheiro"_s).toString(),
             u"1|341|0123X|45678-9|2026-03-16|2026-03-16|10:30:00|1250.4|1|2|DEPÓSITO DO CAIXA|7|MARIA"_s);
    QCOMPARE(moves(), u"C|2|1250.4|15|7|MARIA|DEPOSITO DO CAIXA|1\nD|1|1250.4|15|7|MARIA|DEPOSITO DO CAIXA|1"_s);

    // the next deposit takes the next number
    w.btnNovo->click();
    QCOMPARE(w.lblCodigo->text(), u"2"_s);
}

// The movements fail half-way (the debit): neither movement stays, the typed
// deposit is not written and stays open to save again.
void TestTransferencias::depositoSemMovimentosNaoGrava()
{
    // The credit is inserted before the debit, so failing on D strikes when one movement is
    // already written; a count of 0 then shows it was rolled back.
    tests::exec(u"create trigger tst_movcaixa_falha before insert on MovCaixa for each row "
                "begin if new.DebCred = 'D' then signal sqlstate '45000' set message_text = 'falha'; "
                "end if; end"_s);
    TfrmDepositoDinheiro w;
    w.show();
    typeDeposit(w);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().setLenient(true); // the server's error boxes
    w.btnSalvar->click();
    tests::dialogs().setLenient(false);
    QCOMPARE(count("MovCaixa"), 0);
    // The row btnNovo stored is still there with its zeros; 1250.4|1|2 would mean the deposit was
    // saved without its movements.
    QCOMPARE(tests::scalar(u"select concat_ws('|', Valor, CodBancoOrig, CodBancoDest) "
                           "from depositodinheiro"_s).toString(),
             u"0|0|0"_s);
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));

    tests::exec(u"drop trigger tst_movcaixa_falha"_s);
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    // Nothing is typed again: the 1250.4 found afterwards comes from what the window kept through
    // the failure.
    w.btnSalvar->click();
    QCOMPARE(count("MovCaixa"), 2);
    QCOMPARE(tests::scalar(u"select Valor from depositodinheiro"_s).toDouble(), 1250.4);
}

void TestTransferencias::depositoSemContaDeTransferenciaNaoGrava_data()
{
    QTest::addColumn<int>("account");
    QTest::newRow("sem_conta_de_transferencia") << 0;
    QTest::newRow("conta_de_transferencia_inexistente") << 16;
}

// The deposit's moves are booked on the transfers' account, as the
// transfer's: one that names nothing leaves the money in no report, so the
// deposit is refused as the transfer is, and stays open to save again.
void TestTransferencias::depositoSemContaDeTransferenciaNaoGrava()
{
    QFETCH(int, account);
    tests::exec(u"update cadparametos set ContaTransfNumerario = ?"_s, {account});
    TfrmDepositoDinheiro w;
    w.show();
    typeDeposit(w);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar este depósito?"_s,
                          u"Por favor, informe no cadastro de parâmetros uma conta para a transferência de "
                          "numerários."_s}));
    QCOMPARE(count("MovCaixa"), 0);
    // The refusal must not touch the stored row either: it keeps the zeros it got from btnNovo.
    QCOMPARE(tests::scalar(u"select concat_ws('|', Valor, CodBancoOrig, CodBancoDest) from depositodinheiro"_s)
                 .toString(),
             u"0|0|0"_s);
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

void TestTransferencias::depositoCancelado()
{
    TfrmDepositoDinheiro w;
    w.show();
    typeDeposit(w);
    // Answering No keeps both the editing state and the row; the later Yes deletes the row, since
    // btnNovo had already stored it.
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(count("depositodinheiro"), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(enabledButtons(&w, kDepositButtons), (QStringList{u"btnSair"_s, u"btnNovo"_s}));
    QCOMPARE(count("depositodinheiro"), 0);
    QCOMPARE(count("MovCaixa"), 0);
}

// The moc include that follows is required because the Q_OBJECT class is declared in this source;
// without it the meta-object is missing at link time.
TARVELO_TEST_MAIN(TestTransferencias)
#include "tst_transferencias.moc"
