/*
 * Drives the account-holder register and the received-cheque windows against a MySQL database and
 * checks what they show and what they store. Before each test init reloads the same few customers,
 * holders, banks and receivables, so the expected keys and row lists hold for any test run alone.
 * A test queues the answers to the message boxes first, then performs the click, key or focus
 * change that raises them, and reads the box texts afterwards. Stored results are read back with
 * SQL through small helpers and not taken from the widgets alone. One test adds a second
 * connection on its own thread to play another workstation.
 */
#include "tests/support/droppedbefore.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cheques/chequecolours.h"
#include "finance/cheques/tfrmcadcorrentista.h"
#include "finance/cheques/tfrmdadoscheque.h"
#include "finance/cheques/tfrmmanutencaocheques.h"
#include "finance/cheques/tfrmpesqcliente.h"
#include "finance/cheques/tfrmpesqcorrentista.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The lists expected in cadastroNovoCorrentista name the enabled buttons in this same order.
const QStringList kRegisterButtons{u"btnNovo"_s,     u"btnAlterar"_s, u"btnSalvar"_s,
                                   u"btnCancelar"_s, u"btnExcluir"_s, u"btnSair"_s};

// codcor|correntista|cpf|cnpj of every holder.
QStringList holders()
{
    QStringList out;
    // The rows are fetched one at a time, as scalar gives a single value: row i is offset i.
    // Ordering by the key is what keeps the offsets from repeating or skipping a holder. concat_ws
    // drops nulls, hence the coalesce: a holder without a CNPJ still ends in its separator, as in
    // "5|PEDRO ALVES|111.444.777-35|".
    const int count = tests::scalar(u"select count(*) from cadcorrentista"_s).toInt();
    for (int i = 0; i < count; ++i)
        out << tests::scalar(u"select concat_ws('|', codcor, correntista, coalesce(cpf, ''), "
                             "coalesce(cnpj, '')) from cadcorrentista order by codcor limit 1 "
                             "offset "_s + QString::number(i))
                   .toString();
    return out;
}

// The fixture writes 0 for a cheque without a holder, so 0 here means none is linked.
int holderOf(int codrec)
{
    return tests::scalar(u"select codcor from contasreceber where codrec = ?"_s, {codrec}).toInt();
}

// Delivers the focus-out event directly, with no need for an active window. sendEvent returns only
// after the handlers have run, so the answer to a box they raise must be queued before this call,
// and its text can be read right after it.
void leave(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Reads the colour from the first column's cell. "-" means the model gave no brush for the role,
// which keeps an uncoloured row apart from a black or white one.
QString colourOf(platform::DBGrid *grid, int row, int role)
{
    const QVariant brush = grid->model()->index(row, 0).data(role);
    return brush.isValid() ? brush.value<QBrush>().color().name() : u"-"_s;
}

// Another workstation links a customer with the CPF `cpf` at the same
// moment: it looks the holder up, creates it and keeps its transaction open
// until the connection `waiting` has been on one statement for a moment
// (waiting for one of its locks) or this workstation's link has `finished`;
// then it commits. Runs on a thread with a connection of its own.
void otherWorkstationCreatesHolder(const QString &cpf, qint64 waiting, std::atomic<bool> *created,
                                   const std::atomic<bool> *finished)
{
    // A Qt SQL connection may be used only by the thread that opened it, so this thread registers
    // one under its own name and leaves the default connection alone.
    const QString name = u"outra_estacao"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
        db.setHostName(tests::TestDatabase::host());
        db.setPort(tests::TestDatabase::port());
        db.setUserName(u"root"_s);
        db.setPassword(tests::TestDatabase::password());
        db.setDatabaseName(tests::TestDatabase::name());
        // The locks last as long as the transaction. If the connection or the transaction cannot
        // be opened the body is skipped, but the flag is still set below, so the test's wait for
        // it ends.
        if (db.open() && db.transaction()) {
            QSqlQuery q(db);
            // Locks the look-up for this CPF although no row has it yet, the same position the
            // link on the other side will want.
            q.prepare(u"select codcor from cadcorrentista where cpf = ? for update"_s);
            q.addBindValue(cpf);
            q.exec();
            // The fixture's highest holder key is 6, so this row gets 7, the key the test looks
            // for.
            q.prepare(u"insert into cadcorrentista (correntista, cpf) values ('JOAO DA SILVA', ?)"_s);
            q.addBindValue(cpf);
            q.exec();
            *created = true;
            // No more than a minute, should neither ever come.
            for (int i = 0; i < 6000 && !*finished; ++i) {
                // A row comes back only while the watched connection has been running one
                // statement for more than 300 ms. A look-up that is answered at once does not
                // match, so a match means the link is held up.
                q.prepare(u"select count(*) from information_schema.processlist "
                          "where id = ? and info is not null and time_ms > 300"_s);
                q.addBindValue(waiting);
                if (q.exec() && q.next() && q.value(0).toInt() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Makes the new holder visible and releases the locks, which lets the waiting look-up
            // go on and find it.
            db.commit();
        }
        *created = true;
        db.close();
    }
    // Must come after the inner block: the connection object and its query have to be gone before
    // the name is removed, or Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Account holders and the data of received cheques.
class TestCorrentistas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function, and for a data-driven one
    // around each of its rows.
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the test of the same name and is not run
    // as a test itself.
    void cores_data();
    void cores();
    void manutencaoListaOsCheques();
    void clienteComoCorrentista_data();
    void clienteComoCorrentista();
    void duasEstacoesOMesmoCpf();
    void cadastroNovoCorrentista();
    void alterarNaoContaOProprioCpf();
    void importarDoCadastroDeClientes();
    void dadosDoCheque();
    void documentoVazioNaoAchaCorrentista();
    void pesquisaDeCorrentista();
    void correntistaNaoEncontradoNaoEGravado();
    void espacoNoSairTerminaOPassoQueFalhou();
};

// Each row stands for a case. Customer 10 has a CPF that no holder has, 11 only a CNPJ, 12
// neither, and 13 the CPF of holder 5. Of the receivables, 304 lacks its cheque number, 305 is
// settled, and 306 has another moeda and so must stay out of the cheque list.
void TestCorrentistas::init()
{
    tests::TestCase::init();
    // Emptying the tables also matters for the keys: with 5 and 6 inserted below, the next holder
    // is expected to be 7.
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadcorrentista"_s, u"bancos"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente, cpf, cnpj, endereco, bairro, cidade, "
                "uf, cep, tel1, rg) values "
                "(10, 'JOÃO DA SILVA', '529.982.247-25', '', 'RUA A, 1', 'CENTRO', 'RECIFE', "
                "'PE', '50000-000', '3333-1111', '123456'), "
                "(11, 'ANA COMERCIO', '', '11.222.333/0001-81', 'RUA B', '', 'OLINDA', 'PE', '', "
                "'', ''), "
                "(12, 'SEM DOCUMENTO', '', '', '', '', '', '', '', '', ''), "
                "(13, 'PEDRO ALVES', '111.444.777-35', '', '', '', '', '', '', '', '')"_s);
    // Holder 6 has both documents blank on purpose: a search for an empty document by plain
    // equality would find it.
    tests::exec(u"insert into cadcorrentista (codcor, correntista, cpf, cnpj) values "
                "(5, 'PEDRO ALVES', '111.444.777-35', ''), (6, 'SEM CPF LTDA', '', '')"_s);
    // A bank code that already exists gets its name rewritten instead of failing the insert.
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), "
                "(341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // Cheques (species 2); the 16th of March is today.
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, dtfaturamento, "
                "codcor, numcheque, numbanco, moeda, moedaorig, dtquitacao) values "
                "(301, 10, 100, '2026-03-15', '2026-03-01', 0, '000301', '001', 2, '2', null), "
                "(302, 13, 200, '2026-03-17', '2026-03-01', 5, '000302', '341', 2, '2', null), "
                "(303, 13, 300, '2026-03-16', '2026-03-01', 5, '000303', '341', 2, '2', null), "
                "(304, 11, 400, '2026-03-10', '2026-03-01', 0, '', '001', 2, '2', null), "
                "(305, 12, 500, '2026-03-20', '2026-03-01', 0, '000305', '001', 2, '2', "
                "'2026-03-12'), "
                "(306, 10, 600, '2026-03-20', '2026-03-01', 0, null, null, 1, '1', null)"_s);
    // The register stamps new holders with this login: cadastroNovoCorrentista expects "7|MARIA"
    // at the end of the saved row. That 7 is the user's code, not the holder's key.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestCorrentistas::cleanup()
{
    // The login is global state, so it is cleared here and does not carry over into the next test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// The rows fix the precedence of the colours: missing data wins over a missing holder, and a
// missing holder over an overdue date. With all three set the row is blue with white text; overdue
// and without a holder it is yellow with black.
void TestCorrentistas::cores_data()
{
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<bool>("withoutHolder");
    QTest::addColumn<bool>("missingData");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // A default QColor is invalid, which stands for "leave the grid's own colours".
    QTest::newRow("sem_problemas") << false << false << false << QColor() << QColor();
    QTest::newRow("vencido") << true << false << false << QColor(Qt::red) << QColor(Qt::yellow);
    QTest::newRow("sem_correntista") << false << true << false << QColor(Qt::yellow)
                                     << QColor(Qt::black);
    QTest::newRow("vencido_sem_correntista") << true << true << false << QColor(Qt::yellow)
                                             << QColor(Qt::black);
    QTest::newRow("falta_dados") << false << false << true << QColor(Qt::blue) << QColor(Qt::white);
    QTest::newRow("tudo_junto") << true << true << true << QColor(Qt::blue) << QColor(Qt::white);
}

void TestCorrentistas::cores()
{
    QFETCH(bool, overdue);
    QFETCH(bool, withoutHolder);
    QFETCH(bool, missingData);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    const ChequeRowColours colours = chequeRowColours(overdue, withoutHolder, missingData);
    QCOMPARE(colours.background, background);
    QCOMPARE(colours.text, text);
}

// Checks the list's order, day count and colours, then how the two check boxes and the name search
// narrow it together.
void TestCorrentistas::manutencaoListaOsCheques()
{
    TfrmManutencaoCheques w;
    // Rows come by due date. The fifth column is today minus the due date: on the 16th a cheque
    // due on the 10th shows 6, one due today 0, and one due on the 20th -4.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"10/03/2026|01/03/2026|11|ANA COMERCIO|6|400,00"_s,
                          u"15/03/2026|01/03/2026|10|JOÃO DA SILVA|1|100,00"_s,
                          u"16/03/2026|01/03/2026|13|PEDRO ALVES|0|300,00"_s,
                          u"17/03/2026|01/03/2026|13|PEDRO ALVES|-1|200,00"_s,
                          u"20/03/2026|01/03/2026|12|SEM DOCUMENTO|-4|500,00"_s}));
    QCOMPARE(w.lblQuantidade->text(), u"05"_s);
    // Missing number; no holder; due today; due later; settled without a holder.
    QStringList colours;
    // Several conditions meet in one row here. Cheque 304 is also overdue and without a holder,
    // yet is blue for its missing number; 301 is overdue, yet yellow for its missing holder.
    // Cheque 303, due today, already has the overdue colours.
    for (int row = 0; row < 5; ++row)
        colours << colourOf(w.DBGrid1, row, Qt::BackgroundRole) + u'/' +
                       colourOf(w.DBGrid1, row, Qt::ForegroundRole);
    QCOMPARE(colours, (QStringList{u"#0000ff/#ffffff"_s, u"#ffff00/#000000"_s,
                                   u"#ff0000/#ffff00"_s, u"-/-"_s, u"#ffff00/#000000"_s}));

    // The first click leaves out the settled cheque 305, so five become four. The caption changes
    // with the state.
    w.CheckBox1->click();
    QCOMPARE(w.CheckBox1->text(), u"Mostrar somente em aberto"_s);
    QCOMPARE(w.lblQuantidade->text(), u"04"_s);
    w.CheckBox2->click();
    QCOMPARE(w.qryCheques->RecordCount(), 2);
    // Typed on top of both check boxes. João's only cheque in the list is 301, so the one row left
    // shows that the search narrows the filtered list and does not replace it.
    type(w.Edit1, u"JO"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(w.lblQuantidade->text(), u"01"_s);
    w.CheckBox1->click();
    QCOMPARE(w.CheckBox1->text(), u"Mostrar todos"_s);
}

// Each row gives the cheque to link, the refusal expected (empty for none), the holder code the
// cheque must end with, and the whole holder table afterwards, so a holder too many fails the test
// as well.
void TestCorrentistas::clienteComoCorrentista_data()
{
    QTest::addColumn<int>("codrec");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("holder");
    QTest::addColumn<QStringList>("holdersAfter");
    // The server refuses the link's commit once: it is run again unseen, and
    // the holder it makes is made once (under the next key: the undone
    // insert had used 7).
    QTest::addColumn<bool>("commitRefused");
    const QStringList before{u"5|PEDRO ALVES|111.444.777-35|"_s, u"6|SEM CPF LTDA||"_s};
    // Customer 13 has the CPF of holder 5, so the cheque takes code 5 and no holder is added.
    QTest::newRow("cpf_ja_correntista") << 302 << QString() << 5 << before << false;
    // The holder made from the customer is named as the customer was typed,
    // accents and all: it is a person's name, printed and searched as such.
    QTest::newRow("cpf_novo_correntista")
        << 301 << QString() << 7 << before + QStringList{u"7|JOÃO DA SILVA|529.982.247-25|"_s}
        << false;
    QTest::newRow("cpf_novo_correntista_commit_recusado")
        << 301 << QString() << 8 << before + QStringList{u"8|JOÃO DA SILVA|529.982.247-25|"_s}
        << true;
    // Customer 11 has no CPF, so the holder is made from the CNPJ and its CPF stays empty.
    QTest::newRow("empresa_pelo_cnpj")
        << 304 << QString() << 7 << before + QStringList{u"7|ANA COMERCIO||11.222.333/0001-81"_s}
        << false;
    QTest::newRow("sem_documento")
        << 305 << u"Este cliente não tem CPF nem CNPJ no cadastro. Informe o correntista nos dados "
                  "do cheque."_s
        << 0 << before << false;
}

// Linking a customer who already has a holder with the same CPF reuses it;
// otherwise exactly one holder is created.
void TestCorrentistas::clienteComoCorrentista()
{
    QFETCH(int, codrec);
    QFETCH(QString, refusal);
    QFETCH(int, holder);
    QFETCH(QStringList, holdersAfter);
    QFETCH(bool, commitRefused);
    // Cheque 302 starts with holder 5 in the fixture. Without this reset its row would pass even
    // if the link did nothing. It runs before the window is built, so the list is loaded with the
    // cleared codes.
    tests::exec(u"update contasreceber set codcor = 0"_s);
    TfrmManutencaoCheques w;
    // The action works on the list's current record, so the cheque must be selected first.
    QVERIFY(w.qryCheques->Locate(u"codrec"_s, codrec));
    // Answers are used in the order the boxes appear: Yes to the question, then Ok to the refusal
    // if one is expected.
    tests::dialogs().answer(Button::Yes);
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    {
        // Kept to this block so that only the link's commit is refused. The count checked below
        // proves that the refusal really took place; otherwise the row could pass without trying
        // the retry.
        const tests::RefusedCommits refused(commitRefused ? 1 : 0);
        w.InformarComoCorrentista1->trigger();
        QCOMPARE(refused.refused(), commitRefused ? 1 : 0);
    }
    const QStringList boxes = tests::dialogs().takeTexts();
    QCOMPARE(boxes.first(), u"Deseja informar como correntista o próprio cliente?"_s);
    // A refused commit must not show: one box in that row means the clerk is not asked a second
    // time when the link is run again.
    QCOMPARE(boxes.size(), refusal.isEmpty() ? 1 : 2);
    if (!refusal.isEmpty())
        QCOMPARE(boxes.last(), refusal);
    QCOMPARE(holderOf(codrec), holder);
    QCOMPARE(holders(), holdersAfter);
    // The list is still on the linked cheque afterwards, so the clerk does not lose the place.
    QCOMPARE(w.qryCheques->FieldByName(u"codrec"_s).AsInteger(), codrec);

    // No leaves everything as it is.
    tests::dialogs().answer(Button::No);
    w.InformarComoCorrentista1->trigger();
    tests::dialogs().take();
    QCOMPARE(holders(), holdersAfter);
}

// Two workstations link customers of one CPF at the same moment: the
// second's look-up waits for the first's new holder and takes it, so the
// CPF has one holder and both cheques carry it.
void TestCorrentistas::duasEstacoesOMesmoCpf()
{
    const QString cpf = u"529.982.247-25"_s;
    TfrmManutencaoCheques w;
    // The checks that can end the test early stand before the thread starts or after it is joined.
    // Returning in between would destroy a running std::thread, which ends the whole program.
    QVERIFY(w.qryCheques->Locate(u"codrec"_s, 301));
    tests::dialogs().answer(Button::Yes);
    // The server's id for this side's connection, by which the other thread finds it in the
    // process list.
    const qint64 self = tests::scalar(u"select connection_id()"_s).toLongLong();
    // Shared by both threads, hence atomic. They live on this stack, so the thread must be joined
    // before the function returns.
    std::atomic<bool> created = false;
    std::atomic<bool> finished = false;
    std::thread other(otherWorkstationCreatesHolder, cpf, self, &created, &finished);
    // The link may start only once the other side's insert is done and not yet committed; earlier,
    // the two would not meet.
    while (!created)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Runs on this thread and is held up in its look-up until the other side commits.
    w.InformarComoCorrentista1->trigger();
    // Lets the other thread out of its loop at once if the link came back without ever being seen
    // waiting.
    finished = true;
    other.join();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Deseja informar como correntista o próprio cliente?"_s});
    // A second holder with the same CPF would show up here as a list such as "7,8".
    QCOMPARE(tests::scalar(u"select group_concat(codcor) from cadcorrentista where cpf = ?"_s, {cpf}).toString(),
             u"7"_s);
    QCOMPARE(holderOf(301), 7);
}

// Follows a new holder from the list to the details page and back. The set of enabled buttons
// shows whether the window is browsing or editing.
void TestCorrentistas::cadastroNovoCorrentista()
{
    TfrmCadCorrentista w;
    w.show();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(w.PageControl1->indexOf(w.tsListagem), 0);
    // The details page cannot be reached by its tab while the list is shown; btnNovo below opens
    // it.
    QVERIFY(!w.PageControl1->isTabEnabled(w.PageControl1->indexOf(w.tsDetalhes)));
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    QCOMPARE(enabledButtons(&w, kRegisterButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));

    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(enabledButtons(&w, kRegisterButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // Typed in small letters and expected in capitals in the saved row.
    type(w.edtCorrentista, u"maria souza"_s);
    // A wrong CPF: Yes keeps it to mend, No clears it.
    type(w.edtCpf, u"111.111.111-12"_s);
    // The check digits of 111.111.111 work out as 11 (the weighted sums 54 and 65 both leave 10
    // when divided by 11, and 11 - 10 = 1), so 12 is wrong in its last digit.
    tests::dialogs().answer(Button::Yes);
    leave(w.edtCpf);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este CPF está incorreto deseja conserta-lo agora?"_s});
    QCOMPARE(w.edtCpf->text(), u"111.111.111-12"_s);
    tests::dialogs().answer(Button::No);
    leave(w.edtCpf);
    tests::dialogs().take();
    QCOMPARE(w.edtCpf->text(), QString());
    // A CPF another holder has: Salvar waits for another one.
    type(w.edtCpf, u"111.444.777-35"_s);
    tests::dialogs().answer(Button::Ok);
    leave(w.edtCpf);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este CPF já está presente em um dos correntistas cadastrasdos."_s});
    // The duplicate CPF stays in the field after the message; what blocks it is the disabled
    // button.
    QVERIFY(!w.btnSalvar->isEnabled());
    // A CNPJ of nobody does not make up for it.
    type(w.edtCnpj, u"11.222.333/0001-81"_s);
    // Leaving the CNPJ field runs a check of its own, and its good result must not lift the block
    // set by the CPF.
    leave(w.edtCnpj);
    QVERIFY(!w.btnSalvar->isEnabled());
    type(w.edtCpf, u"529.982.247-25"_s);
    leave(w.edtCpf);
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    // The key is the next after the fixture's 6, and the date is the test's today.
    QCOMPARE(tests::scalar(u"select concat_ws('|', correntista, cpf, cnpj, dtcadastro, codusuario, "
                           "usuario) from cadcorrentista where codcor = 7"_s)
                 .toString(),
             u"MARIA SOUZA|529.982.247-25|11.222.333/0001-81|2026-03-16|7|MARIA"_s);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    QVERIFY(!w.btnExcluir->isEnabled());
}

// Leaving the CPF field looks for other holders with the same CPF. When an existing holder is
// changed, the only match is the holder itself, which must not disable Salvar.
void TestCorrentistas::alterarNaoContaOProprioCpf()
{
    TfrmCadCorrentista w;
    w.show();
    QVERIFY(w.list()->Locate(u"codcor"_s, 5));
    // Enter on a row of the list opens that holder's details, still to be released for typing by
    // btnAlterar.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.edtCpf->text(), u"111.444.777-35"_s);
    w.btnAlterar->click();
    leave(w.edtCpf);
    QVERIFY(w.btnSalvar->isEnabled());
    type(w.edtCorrentista, u"PEDRO ALVES FILHO"_s);
    w.btnSalvar->click();
    QCOMPARE(holders().first(), u"5|PEDRO ALVES FILHO|111.444.777-35|"_s);
}

// The customer search stays open while it offers a customer already a holder.
void TestCorrentistas::importarDoCadastroDeClientes()
{
    TfrmCadCorrentista w;
    w.show();
    w.btnNovo->click();
    // Set up before the action is triggered, since the handler works inside the dialog while the
    // trigger is still waiting for it.
    tests::dialogs().onModal(u"TfrmPesqCliente"_s, [&](QDialog *dialog) {
        auto *search = static_cast<TfrmPesqCliente *>(dialog);
        type(search->searchEdit, u"PEDRO"_s);
        tests::dialogs().answer(Button::Ok);
        // PEDRO is customer 13, whose CPF holder 5 already has: the choice is refused with a
        // message and the search stays open for another.
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        // The check macros leave the enclosing function with a plain return, which a handler that
        // returns an int does not allow. A lambda without a result, called on the spot, holds
        // them, and the handler still reaches its own return if a check fails.
        [&] {
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"Este cliente já está cadastrado com este CPF como "
                                 "correntista."_s});
            QVERIFY(search->isVisible());
        }();
        // Customer 10 has no holder yet, so this choice is accepted and closes the search.
        type(search->searchEdit, u"JO"_s);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        [&] { QVERIFY(!search->isVisible()); }();
        return 1;
    });
    w.ImportardoCadastrodeClientes1->trigger();
    QCOMPARE(w.edtCorrentista->text(), u"JOÃO DA SILVA"_s);
    QCOMPARE(w.edtCpf->text(), u"529.982.247-25"_s);
    QCOMPARE(w.edtEndereco->text(), u"RUA A, 1"_s);
    QCOMPARE(w.edtCep->text(), u"50000-000"_s);
    QCOMPARE(w.edtRg->text(), u"123456"_s);
    // The import only fills the fields; saving goes through the same button as a holder typed by
    // hand.
    w.btnSalvar->click();
    QCOMPARE(holders().last(), u"7|JOÃO DA SILVA|529.982.247-25|"_s);
}

// From the maintenance: a holder by CPF, a bank from the list, saved on Sair.
void TestCorrentistas::dadosDoCheque()
{
    TfrmManutencaoCheques w;
    QVERIFY(w.qryCheques->Locate(u"codrec"_s, 301));
    // The handler plays the clerk's whole visit to the dialog and ends with Sair, so the checks
    // after the Enter below see the saved cheque.
    tests::dialogs().onModal(u"TfrmDadosCheque"_s, [&](QDialog *dialog) {
        auto *d = static_cast<TfrmDadosCheque *>(dialog);
        [&] {
            QCOMPARE(d->lblCliente->text(), u"JOÃO DA SILVA"_s);
            QCOMPARE(d->Label15->text(), u"Digite o CPF do(a) correntista desejado(a):"_s);
            QCOMPARE(d->lblBanco->text(), u"BANCO DO BRASIL"_s);
            QCOMPARE(d->lblCorrentista->text(), QString());
            // Typed as the clerk does, each field left by a click on the next.
            d->show();
            // Clicks move the focus, and so run the steps on leaving a field, only in an active
            // window.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTest::mouseClick(d->MaskEdit1, Qt::LeftButton);
            // Typed as bare digits, while the holder is stored with dots and dash; the look-up
            // must still find holder 5.
            type(d->MaskEdit1, u"11144477735"_s);
            QTest::mouseClick(d->DBEdit4, Qt::LeftButton);
            QCOMPARE(d->edtCodCor->text(), u"5"_s);
            QCOMPARE(d->lblCorrentista->text(), u"PEDRO ALVES"_s);
            type(d->DBEdit4, u"999"_s);
            // Bank 999 does not exist. No declines the list, and the bank's name is cleared so
            // that the old one does not stand beside the new code.
            tests::dialogs().answer(Button::No);
            QTest::mouseClick(d->edtNumCheque, Qt::LeftButton);
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"Nãi foi encontrado esse banco. Deseja procurá-lo em uma "
                                 "lista?"_s});
            QCOMPARE(d->lblBanco->text(), QString());
            // Second round with the same wrong code: going back into the field and leaving it
            // again repeats the question, this time answered Yes.
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().onModal(u"TfrmProcuraBanco"_s, [](QDialog *search) {
                auto *grid = search->findChild<platform::DBGrid *>(u"DBGrid1"_s);
                // The list opens on bank 1, so one step down reaches 341.
                QTest::keyClick(grid, Qt::Key_Down);
                QTest::keyClick(grid, Qt::Key_Return);
                return 1;
            });
            QTest::mouseClick(d->DBEdit4, Qt::LeftButton);
            QTest::mouseClick(d->edtNumCheque, Qt::LeftButton);
            QCOMPARE(d->DBEdit4->text(), u"341"_s);
            QCOMPARE(d->lblBanco->text(), u"ITAU"_s);
            // Puts the focus in the cheque number before typing, whatever the bank list left it
            // on.
            QTest::mouseClick(d->edtNumCheque, Qt::LeftButton);
            type(d->edtNumCheque, u"777"_s);
            pressTab(d);
            QTest::mouseClick(d->btnSair, Qt::LeftButton);
        }();
        return 1;
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codcor, numcheque, numbanco) from contasreceber "
                           "where codrec = 301"_s)
                 .toString(),
             u"5|777|341"_s);
    // The maintenance list must have been read again, as it shows the new holder, and must still
    // be on the same cheque.
    QCOMPARE(w.qryCheques->FieldByName(u"codrec"_s).AsInteger(), 301);
    QVERIFY(w.qryCheques->FieldByName(u"codcor"_s).AsInteger() == 5);
}

// A holder registered without a CPF is not found by an empty one. The step
// is run by hand: it is asked what it does with an empty document, which no
// typing gives it (the dialog opens with the field empty and the focus
// elsewhere).
void TestCorrentistas::documentoVazioNaoAchaCorrentista()
{
    TfrmDadosCheque d;
    // Cheque 301 has no holder, so the code starts at 0 and must still be 0 after both attempts.
    d.prepare({.codrec = 301});
    tests::dialogs().answer(Button::No);
    d.MaskEdit1Exit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado este correntista. Deseja cadastrá-lo agora?"_s});
    QCOMPARE(d.edtCodCor->text(), u"0"_s);
    // The check box switches the search from CPF to CNPJ. Both fixture holders have an empty CNPJ,
    // so a plain comparison would match either one.
    d.CheckBox1->click();
    QCOMPARE(d.Label15->text(), u"Digite o CNPJ do(a) correntista desejado(a):"_s);
    tests::dialogs().answer(Button::No);
    d.MaskEdit1Exit();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(d.edtCodCor->text(), u"0"_s);
}

// An unknown code leads to the search list, and the holder picked there replaces the typed code
// and is saved on Sair.
void TestCorrentistas::pesquisaDeCorrentista()
{
    TfrmDadosCheque d;
    d.show();
    d.prepare({.codrec = 302});
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.lblCorrentista->text(), u"PEDRO ALVES"_s);
    QTest::mouseClick(d.edtCodCor, Qt::LeftButton);
    type(d.edtCodCor, u"99"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmPesqCorrentista"_s, [](QDialog *search) {
        auto *grid = search->findChild<platform::DBGrid *>(u"DBGrid1"_s);
        QTest::keyClick(grid, Qt::Key_Down); // the second: SEM CPF LTDA
        QTest::keyClick(grid, Qt::Key_Return); // Enter does not pick
        Q_EMIT grid->rowDoubleClicked();
        return 1;
    });
    // Clicking another field leaves the code field, which raises the question and, after Yes, the
    // search handled above.
    QTest::mouseClick(d.edtNumCheque, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse correntista. Deseja pesquisá-lo em uma lista?"_s});
    QCOMPARE(d.edtCodCor->text(), u"6"_s);
    QCOMPARE(d.lblCorrentista->text(), u"SEM CPF LTDA"_s);
    // Cheque 302 came with holder 5, so reading 6 afterwards proves that the choice was written.
    QTest::mouseClick(d.btnSair, Qt::LeftButton);
    QCOMPARE(holderOf(302), 6);
}

namespace {

// Shows the dialog on one cheque with the window active, so that clicks and Tab really move the
// focus. A failed check in here returns only from this helper; the calling test is marked as
// failed but goes on.
void openAtKeyboard(TfrmDadosCheque &d, qint64 codrec)
{
    d.show();
    d.prepare({.codrec = codrec});
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

} // namespace

// A holder code the look-up did not find, left as typed after "Não": "Sair"
// does not write it over the cheque's holder, says why and keeps the window;
// a registered one is written.
void TestCorrentistas::correntistaNaoEncontradoNaoEGravado()
{
    TfrmDadosCheque d;
    openAtKeyboard(d, 301);
    QTest::mouseClick(d.edtCodCor, Qt::LeftButton);
    d.edtCodCor->selectAll();
    type(d.edtCodCor, u"999"_s);
    tests::dialogs().answer(Button::No);
    pressTab(&d);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse correntista. Deseja pesquisá-lo em uma lista?"_s});
    // Sair raises two boxes: Ok closes the message about the code, and No answers the one that
    // follows.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(d.btnSair, Qt::LeftButton);
    const QStringList told = tests::dialogs().takeTexts();
    // value(0) gives an empty text if no box came, so the test fails with a comparison instead of
    // stopping on a bad index.
    QCOMPARE(told.value(0), u"O correntista de código 999 não está cadastrado. Informe o código de um "
                            "correntista cadastrado, ou 0 para nenhum."_s);
    QCOMPARE(told.size(), 2);
    QVERIFY(d.isVisible());
    QCOMPARE(holderOf(301), 0);
    // The focus is back on the code field, so the clerk can type over the wrong code at once.
    QVERIFY(d.edtCodCor->hasFocus());
    d.edtCodCor->selectAll();
    type(d.edtCodCor, u"5"_s);
    // This click also leaves the code field. Code 5 is found, so no box appears and the cheque is
    // saved.
    QTest::mouseClick(d.btnSair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(holderOf(301), 5);
}

// The holder's look-up lost its server half-way: Space on "Sair" is a press
// as the mouse's and Enter's are, so the look-up runs again first and asks
// about the code it does not find, and nothing is written meanwhile.
void TestCorrentistas::espacoNoSairTerminaOPassoQueFalhou()
{
    TfrmDadosCheque d;
    openAtKeyboard(d, 302);
    QTest::mouseClick(d.edtCodCor, Qt::LeftButton);
    d.edtCodCor->selectAll();
    type(d.edtCodCor, u"1"_s);
    {
        // Cuts the connection just before the holder's look-up. The block ends before Space is
        // pressed, so the repeated look-up can reach the server.
        tests::DroppedBefore drop(u"select * from cadcorrentista"_s, true);
        // The boxes a lost server raises are not fixed here, only that there is at least one, so
        // they are let through without queued answers.
        tests::dialogs().setLenient(true);
        pressTab(&d);
        // Proves that the look-up was really the statement cut off; otherwise the rest would test
        // nothing.
        QVERIFY(!drop.statement().isEmpty());
        QVERIFY(!tests::dialogs().takeTexts().isEmpty());
        tests::dialogs().setLenient(false);
    }
    d.btnSair->setFocus();
    // Code 1 belongs to no holder, so the repeated look-up ends in its question. No leaves the
    // code as typed, the cheque keeps holder 5 and the window stays open.
    tests::dialogs().answer(Button::No);
    QTest::keyClick(d.btnSair, Qt::Key_Space);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse correntista. Deseja pesquisá-lo em uma lista?"_s});
    QCOMPARE(holderOf(302), 5);
    QVERIFY(d.isVisible());
}

// The moc output is included right after this because the Q_OBJECT class is declared in a source
// file and not in a header.
TARVELO_TEST_MAIN(TestCorrentistas)
#include "tst_correntistas.moc"
