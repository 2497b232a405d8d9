/*
 * Drives the cheque control window and the move functions behind it against a MySQL test database,
 * then compares what the user sees with what each move left in the tables. A typical test inserts
 * cheques, opens TfrmControleCheques, puts the list on one title, queues the answers to the coming
 * dialogs and triggers an action. The title, its holder rows and its history rows are then read
 * back, so a refused move must show its message and write nothing. Answers have to be queued
 * before the trigger, because the dialogs open inside it. One test moves a cheque while a second
 * thread holds its row locked, and the last ones compare the printed list line by line and reread
 * the list after maintenance.
 */
#include "tests/app/shellfixture.h"
#include "tests/finance/chequefixture.h"
#include "tests/support/seed.h"
#include "tests/support/paper.h"

#include "finance/cheques/chequemoves.h"
#include "finance/cheques/tfrmcontrolecheques.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "finance/cheques/tfrmdetalhescheque.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace chequefixture;
using platform::Button;

namespace {

// Ending shared by the expected holder rows. It holds an exact date, time and user, so the
// comparisons work only while the test clock stands at 16/03/2026 10:30:00 and MARIA is the user.
const QString kTail = u" dia 16/03/2026 às 10:30:00 por MARIA"_s;

// Puts the list on the title that the next action will work on. A failed QVERIFY leaves only this
// helper, not the calling test: the test is marked as failed but runs on with the list wherever it
// was.
void choose(TfrmControleCheques &w, int codrec)
{
    QVERIFY(w.qryLista->Locate(u"codrec"_s, codrec));
}

// Another workstation receives cheque `codrec` in hand: it locks the title,
// changes it and keeps its transaction open for a moment after `locked`
// turns true, then commits. Runs on a thread with a connection of its own.
void otherWorkstationReceivesInHand(int codrec, std::atomic<bool> *locked)
{
    // A QSqlDatabase connection may be used only in the thread that created it, so this one gets
    // its own name instead of sharing the default connection.
    const QString name = u"outra_estacao"_s;
    {
        // The inner block ends the life of the connection handle and of the query before
        // removeDatabase is called. Qt warns and leaves queries unusable when a connection is
        // removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
        db.setHostName(tests::TestDatabase::host());
        db.setPort(tests::TestDatabase::port());
        db.setUserName(u"root"_s);
        db.setPassword(tests::TestDatabase::password());
        db.setDatabaseName(tests::TestDatabase::name());
        if (db.open() && db.transaction()) {
            QSqlQuery q(db);
            // The for update read takes the row lock, and the commit releases it. Between the two,
            // another transaction that wants to lock or change this title has to wait.
            q.exec(u"select StatusCH from contasreceber where codrec = %1 for update"_s.arg(codrec));
            q.exec(u"update contasreceber set StatusCH = 'RM' where codrec = %1"_s.arg(codrec));
            *locked = true;
            // The pause keeps the lock long enough for the test thread, which polls every 5 ms, to
            // start its own move while the change to 'RM' is still uncommitted.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            db.commit();
        }
        *locked = true;
        // By now the flag is set on the failure path too. Without that, a connection that can't be
        // opened would leave the test waiting forever; as it is, the test goes on and fails on its
        // own checks.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// The cheque control: the list and its filters, the moves of one cheque with
// the rows each writes, the history and the printed list.
class TestControleCheques : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, not just around each function, so the
    // rows of a table don't see each other's cheques.
    void init();
    void cleanup();

    void aberturaClassificaOsChequesSemSituacao_data();
    void aberturaClassificaOsChequesSemSituacao();
    void listaPorNomeSituacaoEPeriodo();
    void coresDasLinhas_data();
    void coresDasLinhas();
    void caminhoDeUmChequeAteADevolucao();
    void devolucaoRecusada_data();
    void devolucaoRecusada();
    void naoDevolveQuandoOClienteNaoConfirma();
    void recebimentoEmMaosBaixaComoDinheiro();
    void recebimentoEmMaosRecusado_data();
    void recebimentoEmMaosRecusado();
    void retiradaDeDepositoSoDeChequeDepositado();
    void usuarioSemFuncionarioMovimenta();
    void duasEstacoesNoMesmoCheque_data();
    void duasEstacoesNoMesmoCheque();
    void detalhesMostramOExtratoDoCheque();
    void impressaoDaLista();
    void impressaoDeListaVazia();
    void listaLidaDeNovoAposAManutencao();
};

// This slot takes the place of the base class's init, which therefore has to be called by hand. It
// comes first, and the seed rows are written after it.
void TestControleCheques::init()
{
    tests::TestCase::init();
    seed();
}

// Undoes init in reverse: this class's part first, then the base class. One test overwrites
// CurrentEmployeeCode, so login values must not be carried into the next test.
void TestControleCheques::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Only a title with moeda 2 and no state is classified. Against the billing date of 10/03/2026, a
// due date on the same day gives 'CA', while a later or an earlier one gives 'CP'. A state already
// set is kept, and moeda 1 or 3 stays without one, shown as "-".
void TestControleCheques::aberturaClassificaOsChequesSemSituacao_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("moeda");
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QString>("after");
    QTest::newRow("pre_datado") << u"2026-04-10"_s << 2 << QVariant() << u"CP"_s;
    QTest::newRow("vencido_antes_do_faturamento") << u"2026-03-01"_s << 2 << QVariant() << u"CP"_s;
    QTest::newRow("a_vista_no_faturamento") << u"2026-03-10"_s << 2 << QVariant() << u"CA"_s;
    QTest::newRow("ja_classificado") << u"2026-03-10"_s << 2 << QVariant(u"CC"_s) << u"CC"_s;
    QTest::newRow("recebido_em_dinheiro") << u"2026-04-10"_s << 1 << QVariant() << u"-"_s;
    QTest::newRow("cartao") << u"2026-04-10"_s << 3 << QVariant() << u"-"_s;
}

void TestControleCheques::aberturaClassificaOsChequesSemSituacao()
{
    QFETCH(QString, due);
    QFETCH(int, moeda);
    QFETCH(QVariant, state);
    QFETCH(QString, after);
    cheque(10, 1, 1, "2026-04-10", "100", "000101", state);
    // The due date and moeda must be in place before the window is built, since building it is
    // what classifies the titles.
    tests::exec(u"update contasreceber set dtvencimento = ?, moeda = ? where codrec = 10"_s,
                {due, moeda});
    TfrmControleCheques w;
    QCOMPARE(titleState(10).section(u'|', 0, 0), after);
    // Classifying on opening is not a move of the cheque, so it must leave no holder row.
    QCOMPARE(holderRows(), QString());
}

// Walks one window through its filters in sequence. Each step starts from the filters the steps
// before it left, so changing their order changes the expected lists.
void TestControleCheques::listaPorNomeSituacaoEPeriodo()
{
    cheque(10, 1, 1, "2026-04-10", "100", "000101");
    cheque(11, 2, 2, "2026-03-20", "250.5", "000202", u"CDP"_s);
    cheque(12, 3, 1, "2026-05-01", "80", "000303", u"CC"_s);
    cheque(13, 1, 0, "2026-04-01", "70", "000404"); // no account holder
    cheque(14, 1, 1, "2026-04-02", "60", "000505");
    // Billed on 10/01/2025, before the period's start of 16/03/2025, so title 14 stays hidden
    // until the period filter is lifted.
    tests::exec(u"update contasreceber set dtfaturamento = '2025-01-10' where codrec = 14"_s);
    TfrmControleCheques w;
    w.show();
    QCOMPARE(w.Label1->text(), u"Digite o nome do Cliente:"_s);
    QCOMPARE(w.d1->text(), u"16/03/2025"_s);
    // Rows come in order of due date, not of code: 20/03, 10/04, 01/05. Title 13 is missing
    // because it has no account holder, and title 14 because of its billing date.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"20/03/2026|MARIA SOUZA|SOUZA COMERCIO LTDA|511|1|250,50|000202|CDP|"
                          "10/03/2026||341||11.222.333/0001-81|CHEQUE DO PEDIDO"_s,
                          u"10/04/2026|JOAO DA SILVA|JOAO DA SILVA|510|1|100,00|000101|CP|"
                          "10/03/2026||341|123.456.789-09||CHEQUE DO PEDIDO"_s,
                          u"01/05/2026|JOSE PEREIRA|JOAO DA SILVA|512|1|80,00|000303|CC|"
                          "10/03/2026||341|123.456.789-09||CHEQUE DO PEDIDO"_s}));
    // Joins the codes in the order of the list, so a comparison checks the sorting as well as the
    // filtering. It reads by row index instead of stepping through the list.
    const auto codes = [&] {
        QStringList list;
        for (int r = 0; r < w.qryLista->RecordCount(); ++r)
            list << w.qryLista->valueAt(r, w.qryLista->FieldByName(u"codrec"_s).index()).toString();
        return list.join(u',');
    };
    // "JO" finds JOAO and JOSE by customer name. After the switch to account holder the same two
    // remain, because both cheques are drawn by JOAO DA SILVA.
    type(w.Edit1, u"JO"_s);
    QCOMPARE(codes(), u"10,12"_s);
    // Buttons are found by object name, the group's name followed by a number: RadioGroup10 is a
    // button inside RadioGroup1, not a tenth group.
    w.RadioGroup1->findChild<QAbstractButton *>(u"RadioGroup10"_s)->click(); // Correntista
    QCOMPARE(w.Label1->text(), u"Digite o nome do Correntista:"_s);
    QCOMPARE(codes(), u"10,12"_s);
    w.RadioGroup2->findChild<QAbstractButton *>(u"RadioGroup20"_s)->click(); // Custodiado
    QCOMPARE(codes(), u"12"_s);
    w.RadioGroup2->findChild<QAbstractButton *>(u"RadioGroup24"_s)->click(); // Todos
    w.RadioGroup1->findChild<QAbstractButton *>(u"RadioGroup14"_s)->click(); // Nº Cheque
    type(w.Edit1, u"0002"_s);
    QCOMPARE(codes(), u"11"_s);
    w.Edit1->clear();
    w.RadioGroup3->findChild<QAbstractButton *>(u"RadioGroup32"_s)->click(); // no period
    // Without a period title 14 appears, placed by its due date of 02/04 between 11 and 10. Title
    // 13 is still left out, so the missing account holder excludes it whatever the period.
    QCOMPARE(codes(), u"11,14,10,12"_s);
    w.RadioGroup3->findChild<QAbstractButton *>(u"RadioGroup31"_s)->click(); // by due date
    // A widget gets keyboard focus only in the active window, so the window is activated before
    // the focus moves into d2 and on to Edit1.
    QApplication::setActiveWindow(&w);
    w.d2->setFocus();
    type(w.d2, u"01042026"_s);
    w.Edit1->setFocus();
    // With due dates up to 01/04/2026 only title 11, due on 20/03, remains. Title 14 is due one
    // day too late, and title 13, due on the last day itself, has no account holder.
    QCOMPARE(codes(), u"11"_s);

    // The legend, and the CNPJ column shown and hidden by F5 and F8.
    QCOMPARE(w.ListBox2->count(), 9);
    QCOMPARE(w.ListBox2->item(0)->text(), u"CP = cheque pre-datado"_s);
    QCOMPARE(w.ListBox2->item(8)->text(), u"RM = cheque recebido em mãos"_s);
    // Column 12, counted from zero, is the one that shows 11.222.333/0001-81 in the rows above. F8
    // hides it and F5 brings it back.
    QTest::keyClick(w.DBGrid1, Qt::Key_F8);
    QVERIFY(w.DBGrid1->isColumnHidden(12));
    QTest::keyClick(w.DBGrid1, Qt::Key_F5);
    QVERIFY(!w.DBGrid1->isColumnHidden(12));
}

// Two things colour a row: a history text of a returned cheque gives red, and the state 'CDC'
// gives blue. When both apply, blue wins.
void TestControleCheques::coresDasLinhas_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("colours"); // background/foreground, "-" for the grid's own
    QTest::newRow("comum") << u"CHEQUE DO PEDIDO"_s << u"CP"_s << u"-/-"_s;
    QTest::newRow("historico_devolvido")
        << u"CHEQUE DEVOLVIDO"_s << u"CP"_s << u"#ff0000/#ffffff"_s;
    QTest::newRow("devolvido_ao_cliente")
        << u"CHEQUE DO PEDIDO"_s << u"CDC"_s << u"#0000ff/#ffffff"_s;
    QTest::newRow("os_dois_vale_o_cliente")
        << u"CHEQUE DEVOLVIDO"_s << u"CDC"_s << u"#0000ff/#ffffff"_s;
}

void TestControleCheques::coresDasLinhas()
{
    QFETCH(QString, historico);
    QFETCH(QString, state);
    QFETCH(QString, colours);
    cheque(10, 1, 1, "2026-04-10", "100", "000101", state);
    tests::exec(u"update contasreceber set historico = ? where codrec = 10"_s, {historico});
    TfrmControleCheques w;
    // Asks the grid's model for the brush of the first row instead of looking at pixels. An
    // invalid value means that the row sets no colour of its own, written here as "-".
    const auto colour = [&](int role) {
        const QVariant brush = w.DBGrid1->model()->index(0, 1).data(role);
        return brush.isValid() ? brush.value<QBrush>().color().name() : u"-"_s;
    };
    QCOMPARE(colour(Qt::BackgroundRole) + u'/' + colour(Qt::ForegroundRole), colours);
}

// A cheque from the cash desk into custody, out again, deposited and settled,
// then returned by the bank twice: each move with its state, its holder row
// and its history row.
void TestControleCheques::caminhoDeUmChequeAteADevolucao()
{
    // With this parameter at 'N', sending the cheque to custody leaves the settlement date empty,
    // as the 'CC' check below expects.
    tests::exec(u"update cadparametos set BaixaCHCustodia = 'N'"_s);
    cheque(10, 1, 1, "2026-04-10", "150", "000101");
    {
        // Opened and closed at once, just to have the new cheque classified as 'CP' before it goes
        // into a custody batch.
        TfrmControleCheques w;
    }
    // The fields of titleState are, in order: state, number of returns, settlement date, custody
    // number and deposit number, with "-" where nothing is set.
    QCOMPARE(titleState(10), u"CP|-|-|-|-"_s);

    {
        TfrmCustodia custody;
        custody.show();
        fillBatch(custody, u"341"_s, {10});
        tests::dialogs().answer(Button::Yes);
        custody.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar esta custódia?"_s});
    }
    QCOMPARE(titleState(10), u"CC|-|-|1|-"_s);

    TfrmControleCheques w;
    w.show();
    choose(w, 10);
    tests::dialogs().answer(Button::Yes);
    w.RetirardeCusttidia1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja retirar da Custódia?"_s});
    // Withdrawal deletes the item row of the custody but leaves the custody number on the title,
    // so the fourth field still reads 1.
    QCOMPARE(titleState(10), u"CP|-|-|1|-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from custodiaitens"_s).toInt(), 0);

    {
        TfrmDepositoCheque deposit;
        deposit.show();
        fillBatch(deposit, u"1"_s, {10});
        tests::dialogs().answer(Button::Yes);
        deposit.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este depósito?"_s});
    }
    // The deposit settles the title with the day's date. The old custody number 1 stays beside the
    // new deposit number 1.
    QCOMPARE(titleState(10), u"CDP|-|2026-03-16|1|1"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codbanco, codcaixa, codusurbaixa) from "
                           "contasreceber where codrec = 10"_s)
                 .toString(),
             u"1|1|7"_s);

    // The deposit was saved in another window, so this list still holds the state it read earlier.
    // Clicking the filter reads it again, and the title has to be chosen anew.
    w.RadioGroup2->findChild<QAbstractButton *>(u"RadioGroup24"_s)->click(); // read again
    choose(w, 10);
    QCOMPARE(w.qryLista->FieldByName(u"StatusCH"_s).AsString(), u"CDP"_s);
    // The second pass does not choose the title again: after each move the list must still stand
    // on title 10. The first return leads to 'CD1' and the second to 'CD2'.
    for (int time = 1; time <= 2; ++time) {
        tests::dialogs().answer(Button::Yes);
        w.Devolver2->trigger();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Deseja colocar este cheque como devolvido?"_s});
        QCOMPARE(w.qryLista->FieldByName(u"codrec"_s).AsInteger(), 10);
    }
    // A return takes the settlement date away again, so the title is open once more, while both
    // batch numbers stay.
    QCOMPARE(titleState(10), u"CD2|2|-|1|1"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtDevolucao, UsuarioDevolucao, "
                           "CodUsuarioDevolucao) from contasreceber where codrec = 10"_s)
                 .toString(),
             u"2026-03-16|MARIA|7"_s);
    // The third attempt is refused before any question is asked, so the one box is a message that
    // takes Ok instead of Yes.
    tests::dialogs().answer(Button::Ok);
    w.Devolver2->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este cheque foi devolvido duas vezes."_s});

    // The holder is "B" with the bank code given to the batch, 341 or 1, or "F" with the employee
    // code, 12 here. The user code 7 is a different number and is kept on the title itself.
    QCOMPARE(holderRows(),
             QStringList({u"10|B341|Cheque enviado para Custódia ref. Custódia: 1"_s + kTail,
                          u"10|F12|Cheque retirado da Custódia: 1"_s + kTail,
                          u"10|B1|Cheque enviado para Depósito ref. Depósito: 1"_s + kTail,
                          u"10|F12|Cheque devolvido pela 1ª vez. "_s + kTail,
                          u"10|F12|Cheque devolvido pela 2ª vez. "_s + kTail})
                 .join(u'\n'));
    QCOMPARE(chequeRows(), QStringList({u"10|150|CHEQUE CUSTODIADO PARA O ITAU"_s,
                                        u"10|150|CHEQUE RETIRADO DA CUSTODIA: 1"_s,
                                        u"10|150|CHEQUE DEPOSITADO PARA O BANCO DO BRASIL"_s,
                                        u"10|150|CHEQUE DEVOLVIDO PELA 1ª VEZ"_s,
                                        u"10|150|CHEQUE DEVOLVIDO PELA 2ª VEZ"_s})
                               .join(u'\n'));
}

// Gives, for each state and count of returns, the refusal expected. A cheque at sight, in custody,
// on deposit, paid to a supplier or returned once may be returned; the rest each have their own
// message.
void TestControleCheques::devolucaoRecusada_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("returns");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("a_vista") << u"CA"_s << 0 << QString();
    QTest::newRow("custodiado") << u"CC"_s << 0 << QString();
    QTest::newRow("depositado") << u"CDP"_s << 0 << QString();
    QTest::newRow("pago_a_fornecedor") << u"PF"_s << 0 << QString();
    QTest::newRow("devolvido_uma_vez") << u"CD1"_s << 1 << QString();
    QTest::newRow("pre_datado") << u"CP"_s << 0
                                << u"Este cheque não está em depósito ou em custódia"_s;
    QTest::newRow("recebido_em_maos") << u"RM"_s << 0 << u"Este cheque já foi recebido em mãos."_s;
    QTest::newRow("recebido_por_deposito")
        << u"RDP"_s << 0 << u"Este cheque já foi recebido em forma de depósito."_s;
    QTest::newRow("devolvido_ao_cliente")
        << u"CDC"_s << 0 << u"Este cheque foi devolvido para o cliente."_s;
    QTest::newRow("devolvido_duas_vezes")
        << u"CD2"_s << 2 << u"Este cheque foi devolvido duas vezes."_s;
}

void TestControleCheques::devolucaoRecusada()
{
    QFETCH(QString, state);
    QFETCH(int, returns);
    QFETCH(QString, refusal);
    // The rule is checked by itself first, as a function of state and count. The rest of the test
    // checks that the move applies the same rule to the stored title.
    QCOMPARE(finance::cheques::returnRefusal(state, returns).text, refusal);

    // Moved meanwhile by another workstation: the move finds it as it is now.
    cheque(10, 1, 1, "2026-04-10", "100", "000101", u"CA"_s);
    TfrmControleCheques w;
    choose(w, 10);
    // Changes the title behind the open window, which read it as 'CA'. A move that trusted the
    // list would accept all these rows, since 'CA' may be returned.
    tests::exec(u"update contasreceber set StatusCH = ?, QtDevolucao = ? where codrec = 10"_s,
                {state, returns});
    const auto log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    if (refusal.isEmpty()) {
        // The move gives back the count after it: 0 becomes 1, and a cheque returned once becomes
        // 2. Accepted rows end here, as the checks below are for moves that wrote nothing.
        QCOMPARE(finance::cheques::returnCheque(*log, chequefixture::asNow(10)), returns + 1);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(finance::cheques::MoveRefused,
                             finance::cheques::returnCheque(*log, chequefixture::asNow(10)));
    QCOMPARE(titleState(10).section(u'|', 0, 0), state);
    QCOMPARE(holderRows(), QString());
    QCOMPARE(chequeRows(), QString());
}

void TestControleCheques::naoDevolveQuandoOClienteNaoConfirma()
{
    cheque(10, 1, 1, "2026-04-10", "100", "000101", u"CDP"_s);
    // A settlement date is set because a return would clear it. Finding it unchanged after the No
    // shows that the title was not touched.
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-12' where codrec = 10"_s);
    TfrmControleCheques w;
    choose(w, 10);
    tests::dialogs().answer(Button::No);
    w.Devolver2->trigger();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(titleState(10), u"CDP|-|2026-03-12|-|-"_s);
    QCOMPARE(holderRows(), QString());
}

void TestControleCheques::recebimentoEmMaosBaixaComoDinheiro()
{
    cheque(10, 1, 1, "2026-04-10", "100", "000101", u"CC"_s);
    tests::exec(u"insert into custodiaitens (CodCustodia, CodRec, Valor) values (4, 10, 100)"_s);
    TfrmControleCheques w;
    choose(w, 10);
    // The answers are used in the order they are queued: Yes for the question, then Ok for the
    // message that reports success.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ReceberemMos2->trigger();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, u"Tem de que quer receber este título em mãos?"_s);
    QCOMPARE(boxes[1].text, u"Título baixado com sucesso."_s);
    QCOMPARE(boxes[1].title, u"Informação"_s);
    // The title is settled as cash: moeda turns from 2 to 1, while moedaorig keeps the 2 it came
    // with. The date, user 7 and the new history text are written in the same move.
    QCOMPARE(tests::scalar(u"select concat_ws('|', moeda, moedaorig, StatusCH, codbanco, codcaixa, "
                           "dtquitacao, CODUSURBAIXA, codconta, historico) from contasreceber "
                           "where codrec = 10"_s)
                 .toString(),
             u"1|2|RM|1|1|2026-03-16|7|30|CHEQUE RECEBIDO EM MÃOS POR MARIA"_s);
    // Still a cheque of the list; its custody row stays.
    QCOMPARE(w.qryLista->FieldByName(u"StatusCH"_s).AsString(), u"RM"_s);
    QCOMPARE(tests::scalar(u"select count(*) from custodiaitens"_s).toInt(), 1);
    QCOMPARE(holderRows(), u"10|F12|Cheque recebido em mãos"_s + kTail);
    QCOMPARE(chequeRows(), u"10|100|CHEQUE PAGO EM MÃOS"_s);
}

// A cheque already received, or on a deposit the bank credits, is not
// received in hand again, besides a cheque handed back to the customer
// ('CDC'): taking the money in hand for a cheque the bank credits too, or
// twice, would count it twice as received.
void TestControleCheques::recebimentoEmMaosRecusado_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("devolvido_ao_cliente")
        << u"CDC"_s << u"Este cheque foi devolvido para o cliente."_s;
    QTest::newRow("ja_recebido_em_maos") << u"RM"_s << u"Este cheque já foi recebido em mãos."_s;
    QTest::newRow("depositado") << u"CDP"_s
                                << u"Este cheque está depositado. Retire-o do depósito antes de "
                                   "recebê-lo em mãos."_s;
}

void TestControleCheques::recebimentoEmMaosRecusado()
{
    QFETCH(QString, state);
    QFETCH(QString, refusal);
    cheque(10, 1, 1, "2026-04-10", "100", "000101", state);
    TfrmControleCheques w;
    choose(w, 10);
    tests::dialogs().answer(Button::Ok);
    w.ReceberemMos2->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    // The four dashes after the state show that the refusal set no return count, settlement date
    // or batch number.
    QCOMPARE(titleState(10), state + u"|-|-|-|-"_s);
    QCOMPARE(chequeRows(), QString());
}

void TestControleCheques::retiradaDeDepositoSoDeChequeDepositado()
{
    cheque(10, 1, 1, "2026-04-10", "100", "000101", u"CC"_s);
    cheque(11, 1, 1, "2026-04-11", "200", "000102", u"CDP"_s);
    tests::exec(u"update contasreceber set CodDeposito = 3, dtquitacao = '2026-03-12' "
                "where codrec = 11"_s);
    // The same cheque also has an item row in deposit 5. A delete by title code alone would remove
    // both rows, so the withdrawal has to match the deposit number too.
    tests::exec(u"insert into depositoitens (CodDeposito, CodRec, Valor) values (3, 11, 200), "
                "(5, 11, 200)"_s);
    TfrmControleCheques w;
    choose(w, 10);
    tests::dialogs().answer(Button::Ok);
    w.RetiradadeDepsito1->trigger();
    const QList<tests::RecordedDialog> refused = tests::dialogs().take();
    // A single box means that the refusal came in place of the question, not after it.
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, u"Este cheque não está em depósito."_s);
    QCOMPARE(refused[0].icon, platform::Icon::Information);

    choose(w, 11);
    tests::dialogs().answer(Button::Yes);
    w.RetiradadeDepsito1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja retirar do Depósito?"_s});
    // Back in hand, settlement and batch number kept; only the row of its
    // deposit goes.
    QCOMPARE(titleState(11), u"CP|-|2026-03-12|-|3"_s);
    QCOMPARE(tests::scalar(u"select group_concat(CodDeposito) from depositoitens"_s).toString(),
             u"5"_s);
    QCOMPARE(holderRows(), u"11|F12|Cheque retirado de Depósito: 3"_s + kTail);
    QCOMPARE(chequeRows(), u"11|200|CHEQUE RETIRADO DO DEPÓSITO: 3"_s);
    QCOMPARE(w.qryLista->FieldByName(u"codrec"_s).AsInteger(), 11);
}

// Two workstations move the same cheque at once: the move waits for the
// other's lock, finds the cheque as the other left it and is refused, instead
// of moving it a second time.
void TestControleCheques::duasEstacoesNoMesmoCheque_data()
{
    QTest::addColumn<int>("move"); // 0 return, 1 receipt in hand, 2 withdrawal from deposit
    QTest::addColumn<QString>("state");
    QTest::newRow("devolucao") << 0 << u"CC"_s;
    QTest::newRow("recebimento_em_maos") << 1 << u"CC"_s;
    QTest::newRow("retirada_do_deposito") << 2 << u"CDP"_s;
}

void TestControleCheques::duasEstacoesNoMesmoCheque()
{
    QFETCH(int, move);
    QFETCH(QString, state);
    cheque(10, 1, 1, "2026-04-10", "100", "000101", state);
    // The item row is inserted for all three moves, though only the withdrawal from deposit
    // concerns it.
    tests::exec(u"insert into depositoitens (CodDeposito, CodRec, Valor) values (3, 10, 100)"_s);
    const auto log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    std::atomic<bool> locked = false;
    std::thread other(otherWorkstationReceivesInHand, 10, &locked);
    // The move must not start before the other thread holds the row, or it could get there first
    // and succeed.
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool refused = false;
    try {
        if (move == 0)
            finance::cheques::returnCheque(*log, chequefixture::asNow(10));
        else if (move == 1)
            finance::cheques::receiveInHand(*log, chequefixture::asNow(10));
        else
            finance::cheques::withdraw(*log, chequefixture::asNow(10), finance::cheques::Deposit);
    } catch (const finance::cheques::MoveRefused &) {
        refused = true;
    }
    // The join comes before any check, because a failed QVERIFY returns from the function at once,
    // and destroying a thread that is still joinable ends the whole program.
    other.join();
    QVERIFY(refused);
    // The state must be the other workstation's 'RM'. That thread writes only the title, so a
    // holder or history row found here could come only from the refused move.
    QCOMPARE(titleState(10).section(u'|', 0, 0), u"RM"_s);
    QCOMPARE(holderRows(), QString());
    QCOMPARE(chequeRows(), QString());
}

// The cheque movements ask for no employee code: a user without an employee
// moves the cheque and is written as the employee 0.
void TestControleCheques::usuarioSemFuncionarioMovimenta()
{
    // Set before the window is built. It replaces the employee code 12 that the other tests find
    // in their holder rows.
    CurrentEmployeeCode = u"0"_s;
    cheque(10, 1, 1, "2026-04-10", "100", "000101", u"CDP"_s);
    cheque(11, 1, 1, "2026-04-10", "100", "000102", u"CC"_s);
    cheque(12, 1, 1, "2026-04-10", "100", "000103", u"CDP"_s);
    cheque(13, 1, 1, "2026-04-10", "100", "000104", u"CC"_s);
    // The withdrawals take the batch number from the title, and it appears in their texts: deposit
    // 3 for title 12 and custody 4 for title 13.
    tests::exec(u"update contasreceber set CodDeposito = 3 where codrec = 12"_s);
    tests::exec(u"update contasreceber set CodCustodia = 4 where codrec = 13"_s);
    tests::exec(u"insert into depositoitens (CodDeposito, CodRec, Valor) values (3, 12, 100)"_s);
    tests::exec(u"insert into custodiaitens (CodCustodia, CodRec, Valor) values (4, 13, 100)"_s);
    TfrmControleCheques w;
    w.show();
    struct Move
    {
        QAction *action;
        int codrec;
        QStringList boxes;
        QString state;
    };
    // One entry for each action of the window: the title it acts on, the boxes it shows and the
    // state it leaves. Both withdrawals end in 'CP' and keep their batch number.
    const QList<Move> moves{
        {w.Devolver2, 10, {u"Deseja colocar este cheque como devolvido?"_s}, u"CD1|1|-|-|-"_s},
        {w.ReceberemMos2, 11,
         {u"Tem de que quer receber este título em mãos?"_s, u"Título baixado com sucesso."_s},
         u"RM|-|2026-03-16|-|-"_s},
        {w.RetiradadeDepsito1, 12, {u"Deseja retirar do Depósito?"_s}, u"CP|-|-|-|3"_s},
        {w.RetirardeCusttidia1, 13, {u"Deseja retirar da Custódia?"_s}, u"CP|-|-|4|-"_s}};
    for (const Move &move : moves) {
        choose(w, move.codrec);
        tests::dialogs().answer(Button::Yes);
        // Only the receipt in hand shows a second box, so only there is an Ok queued; an answer
        // left over would be waiting for the next move's question.
        if (move.boxes.size() > 1)
            tests::dialogs().answer(Button::Ok);
        move.action->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), move.boxes);
        QCOMPARE(titleState(move.codrec), move.state);
    }
    QCOMPARE(holderRows(),
             QStringList({u"10|F0|Cheque devolvido pela 1ª vez. "_s + kTail,
                          u"11|F0|Cheque recebido em mãos"_s + kTail,
                          u"12|F0|Cheque retirado de Depósito: 3"_s + kTail,
                          u"13|F0|Cheque retirado da Custódia: 4"_s + kTail})
                 .join(u'\n'));
}

void TestControleCheques::detalhesMostramOExtratoDoCheque()
{
    cheque(10, 2, 2, "2026-04-10", "100", "000101", u"CD1"_s);
    cheque(11, 1, 1, "2026-04-10", "300", "000102", u"CA"_s);
    // The rows go in as 3, 1, 2 so that the order of insertion can't pass for the right one. Row 2
    // belongs to title 11 and must not show among the details of title 10.
    tests::exec(
        u"insert into extratocheque (codextr, valor, codrec, historico, data, hora, "
        "codusuario, usuario) values "
        "(3, 100, 10, 'CHEQUE DEVOLVIDO PELA 1ª VEZ', '2026-03-12', '09:00:00', 7, 'MARIA'), "
        "(1, 100, 10, 'CHEQUE DEPOSITADO PARA O ITAU', '2026-03-11', '08:00:00', 5, 'ANA'), "
        "(2, 300, 11, 'CHEQUE PAGO EM MÃOS', '2026-03-11', '08:30:00', 5, 'ANA')"_s);
    TfrmControleCheques w;
    choose(w, 10);
    QStringList seen;
    // The handler runs while the dialog is open, within the key press below. If the dialog never
    // opens, seen stays empty and the comparison fails.
    tests::dialogs().onModal(u"TfrmDetalhesCheque"_s, [&](QDialog *d) {
        auto *details = static_cast<TfrmDetalhesCheque *>(d);
        seen << details->lblCliente->text() << details->lblCorrentista->text()
             << gridRows(details->DBGrid1);
        return 0;
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(seen,
             (QStringList{u"MARIA SOUZA"_s, u"SOUZA COMERCIO LTDA"_s,
                          u"CHEQUE DEPOSITADO PARA O ITAU|11/03/2026|08:00:00|100,00|5|ANA"_s,
                          u"CHEQUE DEVOLVIDO PELA 1ª VEZ|12/03/2026|09:00:00|100,00|7|MARIA"_s}));
}

namespace {

// The part of the page header that is the same on each printed list. The period's line is left out
// because its text and position depend on the filter.
const char16_t kPrintedColumns[] =
    u"02  85+6..96       128  Impresso por: MARIA\n"
    u"03  43+2..52+7      64  Situacao: Todos\n"
    u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
    u"04  45+3..49+9      64  Cliente:\n"
    u"05  1..7            64  Vencimento\n"
    u"05  10..13+9        64  Cliente\n"
    u"05  31+8..35        64  Pedido\n"
    u"05  41+8..45        64  Cheque\n"
    u"05  47+5..50        64  Banco\n"
    u"05  60..60+4        64  ST\n"
    u"05  65..71+7        64  Faturamento\n"
    u"05  75..79+6        64  Quitacao\n"
    u"05  90..92+5        64  Valor\n"
    u"06  1..96           32  ------------------------------------------------------------------"
    u"------------------------------\n";

// The page header under the period's line.
QString printedHeader(const QString &period)
{
    return u"== página 1 de 1 ==\n"
           u"01  26+9..69+1       8  Relacao de Cheques\n"
           u"01  91+9..100       64  Pagina 1 de 1\n"_s +
           period + QString::fromUtf16(kPrintedColumns);
}

// Prints through the window's own button and reads the page from the preview. The result is an
// empty string if no preview opens, which no expected page matches.
QString printed(TfrmControleCheques &w)
{
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    return paper;
}

} // namespace

// Covers a full page: rows by due date, a name cut to its column, an empty settlement date and the
// totals. The amounts 1234.5 and 250.5 add up to the 1.485,00 at the foot.
void TestControleCheques::impressaoDaLista()
{
    cheque(10, 1, 1, "2026-04-10", "1234.5", "000101");
    cheque(11, 2, 2, "2026-03-20", "250.5", "000202", u"CDP"_s);
    tests::exec(u"update cadcliente set cliente = 'MARIA SOUZA DE ALBUQUERQUE CAVALCANTI NETA' "
                "where codcli = 2"_s);
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-14' where codrec = 11"_s);
    // An order number of eight digits, as a shop's orders reach, prints whole.
    tests::exec(u"update contasreceber set numped = 12345678 where codrec = 11"_s);
    TfrmControleCheques w;
    // The customer stops at 28 letters, a blank short of an order number of
    // eight digits ending at column 35, which a longer name would run into.
    const QString expected =
        printedHeader(u"02  35+9..60+1      64  Faturamento: 16/03/2025 a 16/03/2026\n"_s) +
        QString::fromUtf16(
            u"07  1..7            64  20/03/2026\n"
            u"07  10..28+6        64  MARIA SOUZA DE ALBUQUERQUE C\n"
            u"07  30+4..35        64  12345678\n"
            u"07  41+8..45        64  000202\n"
            u"07  48+9..50        64  341\n"
            u"07  60..61+1        64  CDP\n"
            u"07  65..71          64  10/03/2026\n"
            u"07  75..81          64  14/03/2026\n"
            u"07  92+1..95+3      64  250,50\n"
            u"08  1..7            64  10/04/2026\n"
            u"08  10..18+1        64  JOAO DA SILVA\n"
            u"08  33+9..35        64  510\n"
            u"08  41+8..45        64  000101\n"
            u"08  48+9..50        64  341\n"
            u"08  60..60+4        64  CP\n"
            u"08  65..71          64  10/03/2026\n"
            u"08  90+7..95+3      64  1.234,50\n"
            u"09  1..96           32  ------------------------------------------------"
            u"------------------------------------------------\n"
            u"10  1..9+8          65  Quantidade: 02\n"
            u"10  70..73+2        65  Total:\n"
            u"10  90+7..95+3      65  1.485,00\n");
    // Comparing lists of lines rather than one long text makes a failure name the first line that
    // differs.
    QCOMPARE(printed(w).split(u'\n'), expected.split(u'\n'));
}

void TestControleCheques::impressaoDeListaVazia()
{
    TfrmControleCheques w;
    w.RadioGroup3->findChild<QAbstractButton *>(u"RadioGroup32"_s)->click(); // no period
    const QString expected =
        printedHeader(u"02  37+6..58+3      64  Faturamento sem filtro de datas\n"_s) +
        QString::fromUtf16(
            u"07  1..96           32  ------------------------------------------------"
            u"------------------------------------------------\n"
            u"08  1..9+8          65  Quantidade: 00\n"
            u"08  70..73+2        65  Total:\n"
            u"08  93+5..95+3      65  0,00\n");
    QCOMPARE(printed(w).split(u'\n'), expected.split(u'\n'));
}

// "Manutenção de Cheques" opens the main window's maintenance window; once it
// is closed the list shows what was changed there.
void TestControleCheques::listaLidaDeNovoAposAManutencao()
{
    cheque(10, 1, 1, "2026-04-10", "100", "000101");
    // Declared in this order so that they go away in reverse: first the cheque window, then the
    // main window that is its parent, then the folder. A window on the stack must be destroyed
    // before its parent, which would otherwise try to delete it.
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    // Throws away the boxes recorded during login so that they don't mix with those of the steps
    // that follow.
    tests::dialogs().take();
    TfrmControleCheques w(window.get());
    QVERIFY(w.btnCheque->isEnabled());
    choose(w, 10);
    bool opened = false;
    // Stands in for the user's work in maintenance: the amount goes from 100 to 120 in the
    // database while the window is open, and the handler's return ends it.
    tests::dialogs().onModal(u"TfrmManutencaoCheques"_s, [&opened](QDialog *) {
        opened = true;
        tests::exec(u"update contasreceber set vlliq = 120 where codrec = 10"_s);
        return 0;
    });
    w.btnCheque->click();
    QVERIFY(opened);
    // The reread list must still stand on title 10; otherwise the amount checked next would belong
    // to another row.
    QCOMPARE(w.qryLista->FieldByName(u"codrec"_s).AsInteger(), 10);
    QCOMPARE(w.qryLista->FieldByName(u"vlliq"_s).AsFloat(), 120.0);
    tests::dialogs().take();
}

// The include after this macro brings in the code moc generates for the class. It is needed here
// because a class with Q_OBJECT is declared in a .cpp file and not in a header.
TARVELO_TEST_MAIN(TestControleCheques)
#include "tst_controlecheques.moc"
