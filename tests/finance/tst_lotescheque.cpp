/*
 * Drives custody and deposit batches through the clerk's windows and checks what reaches the
 * titles, the batch tables, the holder log and the cheque history. Both kinds share a base window,
 * so several tests run twice, with a custody flag choosing the window and the table names. Dialog
 * answers are queued before the step that raises the dialogs, and their texts are taken
 * afterwards, so the order of these calls matters. Other tests bring in a second connection that
 * competes for the same cheques or numbers, and the conciliation tests settle single cheques
 * without a batch.
 */
#include "tests/finance/chequefixture.h"
#include "tests/support/refusedcommits.h"

#include "finance/cheques/chequemoves.h"
#include "finance/cheques/chequesearches.h"
#include "finance/cheques/tfrmconciliacaoch.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "platform/connection.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;
using namespace chequefixture;
using platform::Button;

namespace {

// The expected lists of enabled buttons in the tests are written in this same order.
const QStringList kBatchButtons{u"btnNovo"_s,     u"btnAlterar"_s, u"btnExcluir"_s, u"btnSalvar"_s,
                                u"btnCancelar"_s, u"btnSair"_s,    u"btnInserir"_s};

std::unique_ptr<ChequeBatchWindow> batchWindow(bool custody)
{
    if (custody)
        return std::make_unique<TfrmCustodia>();
    return std::make_unique<TfrmDepositoCheque>();
}

// Supplies the table, key and column names that the tests put into their SQL. The flag must be the
// one given to batchWindow, or a test would look for its rows in the other kind's tables.
const finance::cheques::BatchKind &kindOf(bool custody)
{
    return custody ? finance::cheques::Custody : finance::cheques::Deposit;
}

} // namespace

// Custody and deposit batches as the clerk builds them, their searches, two
// workstations at once, and the conciliation of single cheques.
class TestLotesCheque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void salvarMoveOsChequesDoLote_data();
    void salvarMoveOsChequesDoLote();
    void chequeQuePodeIrParaOLote_data();
    void chequeQuePodeIrParaOLote();
    void inserirRecusado_data();
    void inserirRecusado();
    void chequeMudadoAntesDeInserir_data();
    void chequeMudadoAntesDeInserir();
    void cliqueEmInserirLevaOChequeDigitado_data();
    void cliqueEmInserirLevaOChequeDigitado();
    void bancoEChequeProcuradosNaLista();
    void excluirItemECancelarOLote();
    void loteVazioGravaSoOLote();
    void bancoRedigitadoInexistenteRecusadoAoSalvar_data();
    void bancoRedigitadoInexistenteRecusadoAoSalvar();
    void doisPostosAbremLotesAoMesmoTempo();
    void chequeLevadoPorOutroLoteSaiAoSalvar();
    void conciliacaoBaixaUmChequeAberto_data();
    void conciliacaoBaixaUmChequeAberto();
    void conciliacaoDeChequeBaixadoPorOutro();
};

void TestLotesCheque::chequeMudadoAntesDeInserir_data()
{
    QTest::addColumn<bool>("custody");
    QTest::newRow("custodia") << true;
    QTest::newRow("deposito") << false;
}

// The batch takes the cheque at the value the window showed when its code
// was typed: another workstation's change before "Inserir" is told, nothing
// goes on the batch, and the window shows the cheque as it now is.
void TestLotesCheque::chequeMudadoAntesDeInserir()
{
    QFETCH(bool, custody);
    // Title 10 of customer 1, due on 10/04/2026, worth 150, with cheque number 000101 and state
    // CP.
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    const auto w = batchWindow(custody);
    w->show();
    fillBatch(*w, u"1"_s, {});
    tests::dialogs().take();
    w->edtCodigo->setFocus();
    type(w->edtCodigo, u"10"_s);
    // The cheque is looked up when its field loses the focus, not while the code is typed. From
    // here on the window holds the value 150,00.
    w->DBGrid1->setFocus();
    // The update has to fall between the lookup and the click, the interval in which the screen
    // and the row can differ.
    tests::OtherWorkstation other([](platform::Connection &connection, tests::OtherWorkstation &) {
        (void)connection.execute(u"update contasreceber set vlliq = 151 where codrec = 10"_s, {});
    });
    QCOMPARE(other.finish(), QString());
    // The click does not return while the dialog it raises is open, so the answer has to be
    // waiting beforehand.
    tests::dialogs().answer(Button::Ok);
    w->btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor do cheque mudou em outra estação (150,00 na tela, 151,00 agora); nada foi gravado."_s});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from %1").arg(kindOf(custody).items)).toInt(), 0);
    // The refusal also refreshes the window, so the clerk sees the new value before deciding
    // whether to insert the cheque again.
    QCOMPARE(w->DBText10->text(), u"151,00"_s);
}

// The names and codes the tests expect, such as customer JOAO DA SILVA, bank 341 ITAU and user 7
// MARIA, rest on what these two calls put in place.
void TestLotesCheque::init()
{
    tests::TestCase::init();
    seed();
}

// Some tests set CurrentEmployeeCode, which is global; clearing the login keeps that value out of
// the next test.
void TestLotesCheque::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestLotesCheque::bancoRedigitadoInexistenteRecusadoAoSalvar_data()
{
    QTest::addColumn<bool>("custody");
    QTest::newRow("custodia") << true;
    QTest::newRow("deposito") << false;
}

// The batch's bank retyped, after its cheque went in, as a code that names no
// bank, and "Não" to the search: Salvar checks the bank again and writes
// nothing, so no cheque is held by a bank that does not exist; the bank
// mended, the batch is saved.
void TestLotesCheque::bancoRedigitadoInexistenteRecusadoAoSalvar()
{
    QFETCH(bool, custody);
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    const auto w = batchWindow(custody);
    w->show();
    // The cheque goes in while bank 341 is still valid, so the bank retyped later is the only
    // thing that can stop the save.
    fillBatch(*w, u"341"_s, {10});
    // Leaving edtNumBanco makes the window check the bank. For a code that names no bank this asks
    // about a search at once, so the answer must be queued before the call.
    const auto retype = [&](const QString &bank) {
        w->edtNumBanco->setFocus();
        type(w->edtNumBanco, bank);
        w->edtAgencia->setFocus();
    };
    tests::dialogs().answer(Button::No); // no search
    retype(u"999"_s);
    // Yes confirms the save and Ok closes the refusal. With the No given to the search earlier,
    // that makes the three texts counted below.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w->btnSalvar->click();
    const QStringList texts = tests::dialogs().takeTexts();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.last(), u"Não foi encontrado o banco 999. Por favor, informe um banco cadastrado e salve "
                           "novamente."_s);
    // In this text the third field is the settlement date and the last two are the custody and
    // deposit numbers. The dashes show a cheque that is still in hand.
    QCOMPARE(titleState(10), u"CP|-|-|-|-"_s);
    QCOMPARE(holderRows(), QString());
    QCOMPARE(chequeRows(), QString());
    // The batch stays open after the refusal, which is what lets the same window save it below.
    QVERIFY(w->btnSalvar->isEnabled());

    retype(u"341"_s);
    tests::dialogs().answer(Button::Yes);
    w->btnSalvar->click();
    tests::dialogs().take();
    // A single history row after two attempts shows that the refused save left nothing behind.
    QCOMPARE(chequeRows(), custody ? u"10|150|CHEQUE CUSTODIADO PARA O ITAU"_s
                                   : u"10|150|CHEQUE DEPOSITADO PARA O ITAU"_s);
    // The batch row must carry the bank as it was mended, not the 999 typed in between.
    QCOMPARE(tests::scalar(QStringLiteral("select NumBanco from %1").arg(kindOf(custody).table)).toInt(), 341);
}

void TestLotesCheque::salvarMoveOsChequesDoLote_data()
{
    QTest::addColumn<bool>("custody");
    QTest::addColumn<QString>("settle"); // the parameter
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QString>("employee"); // the user's employee code
    QTest::newRow("custodia_com_baixa") << true << u"S"_s << true << u"12"_s;
    QTest::newRow("custodia_sem_baixa") << true << u"N"_s << false << u"12"_s;
    QTest::newRow("custodia_parametro_vazio") << true << u""_s << true << u"12"_s;
    QTest::newRow("deposito_com_baixa") << false << u"S"_s << true << u"12"_s;
    QTest::newRow("deposito_sem_baixa") << false << u"N"_s << false << u"12"_s;
    // Custody and deposits ask for no employee code.
    QTest::newRow("custodia_usuario_sem_funcionario") << true << u"S"_s << true << QString();
    QTest::newRow("deposito_usuario_funcionario_zero") << false << u"S"_s << true << u"0"_s;
}

void TestLotesCheque::salvarMoveOsChequesDoLote()
{
    QFETCH(bool, custody);
    QFETCH(QString, settle);
    QFETCH(bool, settled);
    QFETCH(QString, employee);
    CurrentEmployeeCode = employee;
    tests::exec(u"update cadparametos set BaixaCHCustodia = ?, BaixaCHDeposito = ?"_s,
                {settle, settle});
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    cheque(11, 2, 2, "2026-03-16", "49.9", "000202", u"CA"_s);
    cheque(12, 3, 1, "2026-05-01", "80", "000303", u"CP"_s); // stays in hand
    const auto w = batchWindow(custody);
    w->show();
    QCOMPARE(enabledButtons(w.get(), kBatchButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w->edtNumBanco->isEnabled());
    // The cheques go in against the order of their codes, so the grid, the holder rows and the
    // history can be seen to follow the order of insertion.
    fillBatch(*w, u"341"_s, {11, 10});
    QCOMPARE(enabledButtons(w.get(), kBatchButtons),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s, u"btnInserir"_s}));
    QCOMPARE(w->DBText1->text(), u"1"_s);
    QCOMPARE(w->DBText4->text() + u'|' + w->DBText5->text(), u"7|MARIA"_s);
    QCOMPARE(w->DBText7->text(), u"ITAU"_s);
    QCOMPARE(w->edtData->text(), u"16/03/2026"_s);
    // The cheque looked up last, 10, stays on display after it has gone into the batch.
    QCOMPARE(w->DBText6->text() + u'|' + w->DBText8->text() + u'|' + w->DBText9->text() + u'|' +
                 w->DBText10->text(),
             u"JOAO DA SILVA|341|000101|150,00"_s);
    QCOMPARE(gridRows(w->DBGrid1), (QStringList{u"11|MARIA SOUZA|341|000202|49,90"_s,
                                                u"10|JOAO DA SILVA|341|000101|150,00"_s}));
    // Two cheques, 49,90 + 150,00 = 199,90.
    QCOMPARE(w->DBText2->text() + u'|' + w->DBText3->text(), u"2|199,90"_s);
    // A batch date other than today tells the typed date apart from DtReal and from the settlement
    // date, which both stay at the 16th.
    w->edtData->setText(u"17/03/2026"_s);

    // A commit the server refuses once is run again unseen: every row below
    // is written once.
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w->btnSalvar->click();
        // Without this count the test would also pass if no commit had been refused, and the
        // second run would go unchecked.
        QCOMPARE(refused.refused(), 1);
    }
    // The question appears once although the commit ran twice, so the repeat must not go through
    // the confirmation again.
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{custody ? u"Deseja salvar esta custódia?"_s
                                 : u"Deseja salvar este depósito?"_s});
    QCOMPARE(enabledButtons(w.get(), kBatchButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w->edtNumBanco->isEnabled());

    const finance::cheques::BatchKind &kind = kindOf(custody);
    // The first date is the one typed, the 17th; DtReal and the time are those of the save itself,
    // the 16th at 10:30.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', %1, NumBanco, Agencia, "
                                          "ContaCorrente, %2, DtReal, %3, CodUsuario, Usuario) "
                                          "from %4")
                               .arg(kind.key, kind.dateColumn, kind.timeColumn, kind.table))
                 .toString(),
             u"1|341|1234-X|99887-1|2026-03-17|2026-03-16|10:30:00|7|MARIA"_s);
    const QString state = custody ? u"CC"_s : u"CDP"_s;
    // A custody fills only the title's custody number and a deposit only its deposit number; the
    // other one stays unset.
    const QString batches = custody ? u"|1|-"_s : u"|-|1"_s;
    for (const int codrec : {10, 11})
        QCOMPARE(titleState(codrec),
                 state + u"|-|" + (settled ? u"2026-03-16"_s : u"-"_s) + batches);
    QCOMPARE(titleState(12), u"CP|-|-|-|-"_s);
    // coalesce keeps the places of unset columns, which concat_ws would otherwise drop. A settled
    // title gets bank 1, cash box 1 and user 7; with settlement turned off all three stay null.
    QCOMPARE(
        tests::scalar(u"select concat_ws('|', coalesce(codbanco, '-'), coalesce(codcaixa, "
                      "'-'), coalesce(codusurbaixa, '-')) from contasreceber where codrec = 10"_s)
            .toString(),
        settled ? u"1|1|7"_s : u"-|-|-"_s);
    const QString tail = u" dia 16/03/2026 às 10:30:00 por MARIA"_s;
    const QString to = custody ? u"Cheque enviado para Custódia ref. Custódia: 1"_s
                               : u"Cheque enviado para Depósito ref. Depósito: 1"_s;
    // The holder is written as B and the number of the batch's bank, here 341, whereas the
    // conciliation writes F and the employee code.
    QCOMPARE(holderRows(), u"11|B341|"_s + to + tail + u"\n10|B341|" + to + tail);
    const QString history =
        custody ? u"CHEQUE CUSTODIADO PARA O ITAU"_s : u"CHEQUE DEPOSITADO PARA O ITAU"_s;
    QCOMPARE(chequeRows(), u"11|49.9|"_s + history + u"\n10|150|" + history);
}

// Only a cheque in hand with a state, neither with a supplier nor in
// custody, may go on a batch; the rest is treated as not found.
void TestLotesCheque::chequeQuePodeIrParaOLote_data()
{
    // Holds the set clause of an update run on a cheque that could otherwise go on a batch, so
    // each row tests one condition alone.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("eligible");
    QTest::newRow("pre_datado") << u"StatusCH = 'CP'"_s << true;
    QTest::newRow("a_vista") << u"StatusCH = 'CA'"_s << true;
    QTest::newRow("devolvido") << u"StatusCH = 'CD1'"_s << true;
    QTest::newRow("sem_situacao") << u"StatusCH = null"_s << false;
    QTest::newRow("depositado") << u"StatusCH = 'CDP'"_s << false;
    QTest::newRow("custodiado") << u"StatusCH = 'CC'"_s << false;
    QTest::newRow("recebido_em_maos") << u"StatusCH = 'RM'"_s << false;
    QTest::newRow("pago_a_fornecedor") << u"StatusCH = 'PF'"_s << false;
    // In this row and the two after it the state stays CP, so the flag or the moeda must exclude
    // the cheque without help from StatusCH.
    QTest::newRow("marcado_custodiado") << u"Custodiado = 'S'"_s << false;
    QTest::newRow("transferido") << u"TransfFornec = 'S'"_s << false;
    QTest::newRow("especie_dinheiro") << u"moeda = 1"_s << false;
}

void TestLotesCheque::chequeQuePodeIrParaOLote()
{
    QFETCH(QString, change);
    QFETCH(bool, eligible);
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    tests::exec(u"update contasreceber set "_s + change + u" where codrec = 10");
    TfrmDepositoCheque w;
    w.show();
    fillBatch(w, u"341"_s, {});
    w.edtCodigo->setFocus();
    type(w.edtCodigo, u"10"_s);
    // Only a failed lookup asks about the search. The answer is queued just for those rows, and
    // the texts compared below show that an eligible cheque asks nothing.
    if (!eligible)
        tests::dialogs().answer(Button::No);
    w.DBGrid1->setFocus();
    QCOMPARE(w.btnInserir->isEnabled(), eligible);
    QCOMPARE(tests::dialogs().takeTexts(),
             eligible ? QStringList()
                      : QStringList{u"Não foi encontrado esse cheque. Deseja procurar em uma "
                                    "lista?"_s});
    QStringList listed;
    // The handler runs while the search window is open and copies its rows. It returns 0, the
    // value of QDialog::Rejected, so no cheque is picked.
    tests::dialogs().onModal(u"TfrmBuscaCheque4"_s, [&](QDialog *d) {
        listed = gridRows(static_cast<TfrmBuscaCheque4 *>(d)->DBGrid1);
        return 0;
    });
    tests::dialogs().answer(Button::Yes);
    w.edtCodigo->setFocus();
    // No title has code 0, so this lookup fails for an eligible cheque too and leads to the list.
    type(w.edtCodigo, u"0"_s);
    w.DBGrid1->setFocus();
    tests::dialogs().take();
    // The list must follow the same rule as the typed code: the table holds one title, so it shows
    // either that one or none.
    QCOMPARE(listed.size(), eligible ? 1 : 0);
}

void TestLotesCheque::inserirRecusado_data()
{
    QTest::addColumn<bool>("custody");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("refusal");
    // Bank 999 is not registered and the clerk declines the search, so the batch has no bank when
    // the first cheque is to be inserted.
    QTest::newRow("custodia_sem_banco") << true << u"999"_s
                                        << u"Não foi encontrado banco. Por favor, informe o "
                                           "banco "_s;
    QTest::newRow("custodia_cheque_repetido")
        << true << u"1"_s << u"Cheque já incluso na custódia"_s;
    QTest::newRow("deposito_cheque_repetido")
        << false << u"1"_s << u"Cheque já incluso no depósito"_s;
}

void TestLotesCheque::inserirRecusado()
{
    QFETCH(bool, custody);
    QFETCH(QString, bank);
    QFETCH(QString, refusal);
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    const auto w = batchWindow(custody);
    w->show();
    // With bank 1 the batch already receives cheque 10 while it is filled, and the insertion below
    // repeats it. With 999 the batch starts empty and the same insertion is the first.
    const bool knownBank = bank == u"1";
    if (!knownBank)
        tests::dialogs().answer(Button::No); // no list of banks
    fillBatch(*w, bank, knownBank ? QList<int>{10} : QList<int>{});
    // Drops the question about the missing bank, so that only the refusal is compared below.
    tests::dialogs().take();
    w->edtCodigo->setFocus();
    type(w->edtCodigo, u"10"_s);
    w->DBGrid1->setFocus();
    tests::dialogs().answer(Button::Ok);
    w->btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    // The refused insertion changes nothing: the repeated cheque is still there once, and the
    // batch without a bank has no item.
    QCOMPARE(
        tests::scalar(QStringLiteral("select count(*) from %1").arg(kindOf(custody).items)).toInt(),
        knownBank ? 1 : 0);
}

void TestLotesCheque::bancoEChequeProcuradosNaLista()
{
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    cheque(11, 2, 2, "2026-03-20", "90", "000202", u"CA"_s);
    // This number also begins with 0001, so the search typed below would find it if the list
    // admitted deposited cheques.
    cheque(12, 3, 1, "2026-05-01", "80", "000103", u"CDP"_s);
    TfrmCustodia w;
    w.show();
    // Qt hands the keyboard focus only to widgets of the active window, and the lookups in this
    // test start from focus changes.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();

    QStringList seen;
    tests::dialogs().answer(Button::Yes);
    // The handler must be in place before the focus moves, because setFocus returns only once the
    // question and the search window are done.
    tests::dialogs().onModal(u"TfrmProcBanco"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcBanco *>(d);
        seen << search->windowTitle() << gridRows(search->DBGrid1).join(u',');
        type(search->searchEdit, u"B"_s);
        seen << gridRows(search->DBGrid1).join(u',');
        // Typing B leaves banks 001 and 237. Down goes from the first row to the second and Return
        // picks it, so 237 must replace the 999 typed in the batch.
        QTest::keyClick(search->DBGrid1, Qt::Key_Down);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.edtNumBanco->setFocus();
    type(w.edtNumBanco, u"999"_s);
    w.edtAgencia->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado este banco. Deseja procurar em uma lista?"_s});
    QCOMPARE(seen, (QStringList{u"Procura Banco"_s, u"001|BANCO DO BRASIL,237|BRADESCO,341|ITAU"_s,
                                u"001|BANCO DO BRASIL,237|BRADESCO"_s}));
    QCOMPARE(w.edtNumBanco->text(), u"237"_s);
    QCOMPARE(w.DBText7->text(), u"BRADESCO"_s);

    // The list is used again for the second search and must not carry the bank rows into that
    // comparison.
    seen.clear();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBuscaCheque3"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmBuscaCheque3 *>(d);
        seen << search->promptLabel->text() << gridRows(search->DBGrid1).join(u',');
        // 0001 begins 000101 but not 000202, so only JOAO's cheque remains.
        type(search->searchEdit, u"0001"_s);
        seen << gridRows(search->DBGrid1).join(u',');
        // The click switches the search from the cheque number to the customer's name. The prompt
        // changes with it, and MA then finds MARIA SOUZA.
        search->RadioGroup1->findChild<QAbstractButton *>(u"RadioGroup10"_s)->click();
        type(search->searchEdit, u"MA"_s);
        seen << search->promptLabel->text() << gridRows(search->DBGrid1).join(u',');
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.edtCodigo->setFocus();
    type(w.edtCodigo, u"77"_s);
    w.DBGrid1->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse cheque. Deseja procurar em uma lista?"_s});
    QCOMPARE(seen, (QStringList{u"Digite o Número do Cheque desejado:"_s,
                                u"10/04/2026|1|JOAO DA SILVA|150,00|000101|341,"
                                "20/03/2026|2|MARIA SOUZA|90,00|000202|341"_s,
                                u"10/04/2026|1|JOAO DA SILVA|150,00|000101|341"_s,
                                u"Digite o Nome do Cliente desejado:"_s,
                                u"20/03/2026|2|MARIA SOUZA|90,00|000202|341"_s}));
    // The cheque picked in the list replaces the unknown code 77 and is looked up as if it had
    // been typed, which turns the insert button on.
    QCOMPARE(w.edtCodigo->text(), u"11"_s);
    QCOMPARE(w.DBText6->text(), u"MARIA SOUZA"_s);
    QVERIFY(w.btnInserir->isEnabled());
}

void TestLotesCheque::excluirItemECancelarOLote()
{
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    cheque(11, 2, 2, "2026-03-20", "90", "000202", u"CA"_s);
    TfrmCustodia w;
    w.show();
    fillBatch(w, u"341"_s, {10, 11});
    // The deletion acts on the current row of qryItens, so the cursor is placed on cheque 10
    // first.
    QVERIFY(w.qryItens->Locate(u"CodRec"_s, 10));
    tests::dialogs().answer(Button::No);
    w.ExcluirItem1->trigger();
    // After No both cheques are still there; only the second trigger, answered with Yes, removes
    // one.
    QCOMPARE(w.qryItens->RecordCount(), 2);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente excluir este cheque?"_s,
                          u"Deseja realmente excluir este cheque?"_s}));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"11|MARIA SOUZA|341|000202|90,00"_s});
    // The totals follow the deletion: 2 cheques worth 240,00 become 1 worth 90,00.
    QCOMPARE(w.DBText2->text() + u'|' + w.DBText3->text(), u"1|90,00"_s);

    // The title bar does not leave the open batch behind.
    tests::dialogs().answer(Button::Ok);
    w.close();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Salve ou cancele o lote antes de sair."_s});
    QVERIFY(w.isVisible());

    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    // The batch has its row in custodia before any save, so cancelling has to delete that row and
    // its items, not just clear the window.
    QCOMPARE(tests::scalar(u"select count(*) from custodia"_s).toInt(), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente cancelar esta operação?"_s,
                          u"Deseja realmente cancelar esta operação?"_s}));
    QCOMPARE(tests::scalar(u"select count(*) from custodia"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from custodiaitens"_s).toInt(), 0);
    QCOMPARE(enabledButtons(&w, kBatchButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    // Being on an open batch does not change the title; its state moves only with the save.
    QCOMPARE(titleState(10), u"CP|-|-|-|-"_s);
}

void TestLotesCheque::loteVazioGravaSoOLote()
{
    TfrmDepositoCheque w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    tests::dialogs().take();
    // No bank was typed, so NumBanco is 0, and the batch takes the current date.
    QCOMPARE(tests::scalar(u"select concat_ws('|', CodDeposito, NumBanco, DtDeposito) from "
                           "deposito"_s)
                 .toString(),
             u"1|0|2026-03-16"_s);
    QCOMPARE(holderRows(), QString());
    QCOMPARE(chequeRows(), QString());
}

// The numbers come from the database's key: a second workstation opening a
// batch while the first is still writing its own gets the next number.
void TestLotesCheque::doisPostosAbremLotesAoMesmoTempo()
{
    // A connection of its own gives the second workstation a transaction of its own on the same
    // test database.
    platform::Connection other(u"outro_posto"_s);
    tests::TestDatabase::pointAt(other);
    for (const bool custody : {true, false}) {
        const finance::cheques::BatchKind &kind = kindOf(custody);
        // The transaction stays open across both calls, so the other connection cannot see the
        // first batch. A number worked out as the highest visible key plus one would come out as 1
        // twice.
        platform::Transaction first;
        const qint64 mine = finance::cheques::openBatch(kind);
        const qint64 theirs = finance::cheques::openBatch(kind, &other);
        first.commit();
        QCOMPARE(mine, 1);
        QCOMPARE(theirs, 2);
        QCOMPARE(tests::scalar(QStringLiteral("select group_concat(%1 order by %1) from %2")
                                   .arg(kind.key, kind.table))
                     .toString(),
                 u"1,2"_s);
    }
}

// A cheque put on two open batches goes with the first saved; the second
// loses it on its save and can be saved again with the rest.
void TestLotesCheque::chequeLevadoPorOutroLoteSaiAoSalvar()
{
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    cheque(11, 2, 2, "2026-03-20", "90", "000202", u"CA"_s);
    TfrmDepositoCheque w;
    w.show();
    fillBatch(w, u"341"_s, {10, 11});
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    // The custody is opened, filled and saved through the batch functions while the deposit window
    // still holds the same cheque 10, as a second clerk would do.
    const qint64 custody = finance::cheques::openBatch(finance::cheques::Custody);
    finance::cheques::addToBatch(finance::cheques::Custody, custody, 10);
    finance::cheques::saveBatch(finance::cheques::Custody, custody,
                                {.numBanco = 1, .date = QDate(2026, 3, 16)}, *log,
                                chequefixture::storedTotal(finance::cheques::Custody, custody));

    // Yes confirms the save and Ok closes the notice about the cheque that was taken.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar este depósito?"_s,
                          u"Os cheques destes lançamentos já foram movimentados por outra "
                          "operação e foram retirados deste depósito: 10. Confira os cheques e "
                          "salve novamente."_s}));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"11|MARIA SOUZA|341|000202|90,00"_s});
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(titleState(10), u"CC|-|2026-03-16|1|-"_s);
    // The interrupted save does not move cheque 11 either: the batch is saved whole or not at all,
    // and the clerk has to confirm the reduced one.
    QCOMPARE(titleState(11), u"CA|-|-|-|-"_s);

    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(titleState(10), u"CC|-|2026-03-16|1|-"_s);
    QCOMPARE(titleState(11), u"CDP|-|2026-03-16|-|1"_s);
    // The single holder row is the custody's; neither of the deposit's two saves may add another
    // for cheque 10.
    QCOMPARE(tests::scalar(u"select count(*) from portador where CodRec = 10"_s).toInt(), 1);
}

void TestLotesCheque::conciliacaoBaixaUmChequeAberto_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("holder");
    QTest::newRow("usuario_com_funcionario") << u"12"_s << u"F12"_s;
    // The conciliation asks for no employee code.
    QTest::newRow("usuario_sem_funcionario") << u"0"_s << u"F0"_s;
}

void TestLotesCheque::conciliacaoBaixaUmChequeAberto()
{
    QFETCH(QString, employee);
    QFETCH(QString, holder);
    CurrentEmployeeCode = employee;
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CDP"_s);
    cheque(11, 2, 2, "2026-03-20", "90", "000202", u"CA"_s);
    cheque(12, 3, 1, "2026-05-01", "80", "000303", u"CP"_s);
    cheque(13, 1, 1, "2026-05-02", "70", "000404", u"CP"_s);
    // The three changes above and below set up one cheque for each filter: 11 is avulso, 13 is
    // already settled and must not be listed, and 10 and 12 stay open.
    tests::exec(u"update contasreceber set avulso = 'S' where codrec = 11"_s);
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-12' where codrec = 13"_s);
    TfrmConciliacaoCH w;
    w.show();
    // Open cheques come in order of due date, 20/03, 10/04 and 01/05, and a deposited one such as
    // 10 is still among them.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"10/03/2026|20/03/2026|511|2|MARIA SOUZA|90,00"_s,
                          u"10/03/2026|10/04/2026|510|1|JOAO DA SILVA|150,00"_s,
                          u"10/03/2026|01/05/2026|512|3|JOSE PEREIRA|80,00"_s}));
    w.tipos->button(0)->click(); // Avulso
    QCOMPARE(w.qryCheques->RecordCount(), 1);
    w.tipos->button(1)->click(); // Não Avulso
    // The text narrows the chosen type further: of the cheques that are not avulso, JOAO's and
    // JOSE's begin with JO.
    type(w.Edit1, u"JO"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);

    QVERIFY(w.qryCheques->Locate(u"codrec"_s, 10));
    tests::dialogs().answer(Button::No);
    // The signal is raised directly in place of a mouse double click, and the window acts on the
    // row located above.
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(titleState(10), u"CDP|-|-|-|-"_s);
    tests::dialogs().answer(Button::Yes);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Conciliar este cheque?"_s, u"Conciliar este cheque?"_s}));
    // The conciliation sets the settlement date and leaves the state at CDP, unlike a batch, which
    // changes the state as well.
    QCOMPARE(titleState(10), u"CDP|-|2026-03-16|-|-"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codbanco, codcaixa, codusurbaixa) from "
                           "contasreceber where codrec = 10"_s)
                 .toString(),
             u"1|1|7"_s);
    QCOMPARE(holderRows(),
             u"10|"_s + holder + u"| Conciliação de Cheques dia 16/03/2026 às 10:30:00 por MARIA"_s);
    // The list is read again with both filters still on: 10 has left it as settled, and only
    // JOSE's cheque remains.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|01/05/2026|512|3|JOSE PEREIRA|80,00"_s});
}

// Another workstation settles the listed cheque, its transaction still open
// when this one confirms: the conciliation waits for it, then refuses, and
// the cheque stays as the other left it.
void TestLotesCheque::conciliacaoDeChequeBaixadoPorOutro()
{
    cheque(12, 3, 1, "2026-05-01", "80", "000303", u"CP"_s);
    TfrmConciliacaoCH w;
    // The window has to list the cheque while it is still open, before the other workstation
    // settles it.
    w.show();
    QVERIFY(w.qryCheques->Locate(u"codrec"_s, 12));
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(u"update contasreceber set dtquitacao = '2026-03-15', codusurbaixa = 9 "
                           "where codrec = 12"_s,
                           {});
    }));
    // The other update must already hold the row, or this conciliation could get there first and
    // succeed.
    other.waitUntilReached();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Conciliar este cheque?"_s, u"Este cheque já foi baixado por outro usuário."_s}));
    // The 15th is the other workstation's date; a conciliation that went through would have left
    // the 16th and user 7.
    QCOMPARE(titleState(12), u"CP|-|2026-03-15|-|-"_s);
    QCOMPARE(tests::scalar(u"select codusurbaixa from contasreceber where codrec = 12"_s).toInt(), 9);
    QCOMPARE(holderRows(), QString());
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
}

// A cheque looked up ("Inserir" on), another typed over it and "Inserir"
// clicked with the mouse at once: the click inserts the cheque typed, as Tab
// and then the click do, in one click.
void TestLotesCheque::cliqueEmInserirLevaOChequeDigitado_data()
{
    QTest::addColumn<bool>("custody");
    QTest::newRow("custodia") << true;
    QTest::newRow("deposito") << false;
}

void TestLotesCheque::cliqueEmInserirLevaOChequeDigitado()
{
    QFETCH(bool, custody);
    cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CP"_s);
    cheque(11, 2, 2, "2026-03-16", "49.9", "000202", u"CA"_s);
    const auto w = batchWindow(custody);
    w->show();
    fillBatch(*w, u"341"_s, {});
    // The mouse clicks and the Tab below move the focus as a user would, which needs the window to
    // be active.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(w->edtCodigo, Qt::LeftButton);
    type(w->edtCodigo, u"10"_s);
    pressTab(w.get());
    // The button is already enabled by cheque 10, so the later click is accepted even though the
    // code in the field has changed.
    QVERIFY(w->btnInserir->isEnabled());
    QTest::mouseClick(w->edtCodigo, Qt::LeftButton);
    type(w->edtCodigo, u"11"_s);
    // The press takes the focus from edtCodigo, and the lookup of 11 has to finish before the
    // click inserts anything. Acting on the earlier lookup would put cheque 10 on the batch.
    QTest::mouseClick(w->btnInserir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(gridRows(w->DBGrid1), QStringList{u"11|MARIA SOUZA|341|000202|49,90"_s});
}

// The class uses Q_OBJECT inside a .cpp file, so the moc file included below must come after its
// definition.
TARVELO_TEST_MAIN(TestLotesCheque)
#include "tst_lotescheque.moc"
