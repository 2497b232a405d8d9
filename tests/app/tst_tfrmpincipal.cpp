/*
 * Drives the program's main window through its start, shortcut keys, toolbar, exit and logoff,
 * against a test database and a program folder made afresh for each test. A test first puts its
 * files and rows in place and then builds shelltest::MainWindow, because the start runs while that
 * object is built; started() tells afterwards whether it got through. Message boxes are modal, so
 * their answers are queued in tests::dialogs() before the step that raises them, and the boxes
 * shown are taken and compared after it. The window registry, the calculator starter and login
 * values such as CurrentLogin are shared by the whole process, which is why init() resets the
 * program state.
 */
#include "tests/app/shellfixture.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/statuspanels.h"
#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using platform::Button;
using platform::Icon;

namespace {

class FakeTool : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

// Stand-ins for the windows the main window's keys open; the real ones
// register the same class names in their own libraries.
const bool fakeToolsRegistered = [] {
    for (const char *name : {"TfrmConsultaProdutos", "TfrmGeradorNFServico", "TfrmNomenclatura",
                             "TfrmCalculaTroco"})
        platform::WindowRegistry::instance().replace(QString::fromLatin1(name),
                                                 [](QWidget *owner) { return new FakeTool(owner); });
    return true;
}();

// The class a registered name makes: the stand-in, or the real window once
// its library registers it first.
QString classMadeFor(const QString &name)
{
    const auto window = platform::WindowRegistry::instance().create(name, nullptr);
    return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, with init() and cleanup() around
// each one and around each row of a data-driven one. A slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestTfrmPincipal : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startWithoutConfigurationFile();
    void configurationFromTheBackupFolder();
    void unreachableServer_data();
    void unreachableServer();
    void startupCorrections();
    void startupCorrectionsFillOnlyRegisteredCodes();
    void failedCorrectionShowsTheServerAndGoesOn();
    void newerDatabaseIsRefused();
    void windowAfterStart();
    void removedConfigurationKeepsServer();
    void keysOpenTheirWindowsWithAnyShiftState_data();
    void keysOpenTheirWindowsWithAnyShiftState();
    void f3StartsTheCalculatorOrSaysThereIsNone();
    void exitAsksAndTakesTheSnapshotTwice();
    void closingWithoutLoginTakesNoSnapshot();
    void logoffCancelledEndsTheProgram();
    void failedClickToldOnce();

private:
    // Made in init() and released in cleanup(), so files that one test removes or rewrites do not
    // reach the next.
    std::unique_ptr<tests::ProgramFolder> m_folder;
};

void TestTfrmPincipal::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
    tests::truncate({QStringLiteral("estoque"), QStringLiteral("estoquedias"), QStringLiteral("contasreceber"), QStringLiteral("extratoitens")});
    tests::exec(QStringLiteral("delete from cadprod"));
    // GeraEstoque 'N' keeps the stock snapshot out of tests that log in for another reason. The
    // two tests about the snapshot set it to 'S' themselves, before they build the window.
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'N', UltBackup = null"));
    m_folder = std::make_unique<tests::ProgramFolder>();
}

void TestTfrmPincipal::cleanup()
{
    // The folder goes first and the base class cleans up last, the reverse of the order in init().
    m_folder.reset();
    tests::TestCase::cleanup();
}

void TestTfrmPincipal::startWithoutConfigurationFile()
{
    m_folder->remove(QStringLiteral("sys.txt"));
    // Queued before the window is built, since the box comes up during the start. One box in all,
    // and a connection still closed, show that the start ended at the missing file.
    tests::dialogs().answer(Button::Ok);
    shelltest::MainWindow window;
    QVERIFY(!window->started());
    QVERIFY(!window->UniConnection1->isOpen());
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Está faltando o arquivo de configuração do sistema "
                                           "procure o responsável pelo sistema."));
    QCOMPARE(shown[0].title, QStringLiteral("Atenção!"));
    QCOMPARE(shown[0].icon, Icon::Error);
}

void TestTfrmPincipal::configurationFromTheBackupFolder()
{
    // Both files must leave the program folder, otherwise the start could find its settings there
    // and never look in the backup folder. The backup sys.txt carries the server and banco.txt the
    // database name.
    m_folder->remove(QStringLiteral("sys.txt"));
    m_folder->remove(QStringLiteral("banco.txt"));
    m_folder->write(QStringLiteral("windows/c/bkp/sys.txt"), {tests::TestDatabase::host()});
    m_folder->write(QStringLiteral("windows/c/bkp/banco.txt"), {tests::TestDatabase::name()});
    shelltest::MainWindow window;
    QVERIFY(window->started());
    // Just the end of the path is compared, because the program folder in front of it belongs to
    // the test run.
    QVERIFY(ArquivoConfiguracao.endsWith(QLatin1String("/windows/c/bkp/sys.txt")));
    QCOMPARE(window->UniConnection1->database(), tests::TestDatabase::name());
}

void TestTfrmPincipal::unreachableServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("databasePassword");
    // Each row spoils one thing: this one the server, with the right password kept, and the next
    // one the password, with the right server kept. A failure then points to a single cause.
    QTest::newRow("servidor_errado") << QStringLiteral("127.0.0.2") << tests::TestDatabase::password();
    QTest::newRow("senha_do_banco_errada") << tests::TestDatabase::host()
                                           << QStringLiteral("nao-e-a-senha");
}

// The server's own message first, then the program's; nothing else runs.
void TestTfrmPincipal::unreachableServer()
{
    QFETCH(QString, server);
    QFETCH(QString, databasePassword);
    m_folder->write(QStringLiteral("sys.txt"), {server});
    // The port stays the test database's own, so the server or password from the data row is the
    // only wrong setting. Both files have to be written before the window reads them.
    m_folder->write(QStringLiteral("tarvelo.ini"),
                    {QStringLiteral("[banco]"),
                     QStringLiteral("porta=%1").arg(tests::TestDatabase::port()),
                     QStringLiteral("senha=") + databasePassword});
    // One answer for each of the two boxes, in the order they appear.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    shelltest::MainWindow window;
    QVERIFY(!window->started());
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].title, QStringLiteral("Atenção"));
    QCOMPARE(shown[0].icon, Icon::Warning);
    // The wording of the first box depends on how the connection failed and differs between the
    // rows, so the test asks only that there is some text.
    QVERIFY(!shown[0].text.isEmpty());
    QCOMPARE(shown[1].text, QStringLiteral("Não posso conectar ao servidor"));
    QCOMPARE(shown[1].title, QStringLiteral("Atenção"));
    QCOMPARE(shown[1].icon, Icon::Warning);
}

void TestTfrmPincipal::startupCorrections()
{
    // One product for each case: a service (revenda 'N') with stock 5 must go to 0, a resale
    // product with null stock must become 0, and a resale product with stock 7 must stay as it is.
    // The service's change is 0 - 5, hence the movement of -5 checked below.
    tests::exec(QStringLiteral(
        "insert into cadprod (codprod, descricao, revenda, qtestoque) values "
        "(1, 'SERVICO', 'N', 5), (2, 'SEM ESTOQUE', 'S', null), (3, 'ANEL', 'S', 7)"));
    tests::registered(tests::Register::Customer, {1});
    // Code 1 is what the start fills in. Codes 3 and 4 are the bank and cash box of the second
    // title, both taken from this register, and account 5 is registered for the same title.
    tests::registered(tests::Register::CashBox, {1, 3, 4});
    tests::registered(tests::Register::Account, {1, 5});
    // Title 1 has its three codes empty and must end as 1/1/1. Title 2 has all three set and must
    // keep 3/4/5, which shows that a code already chosen is not overwritten.
    tests::exec(QStringLiteral(
        "insert into contasreceber (codrec, codcli, vlliq, codbanco, codcaixa, codconta) values "
        "(1, 1, 10, null, null, null), (2, 1, 20, 3, 4, 5)"));
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 1")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 2")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 3")).toInt(), 7);
    // The service's stock set back is a movement of its own, logged; the
    // null stock was unknown, no movement.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws(':', codprod, tipo, qt)) "
                                          "from extratoitens")).toString(),
             QStringLiteral("1:SI:-5"));
    // concat_ws leaves out null arguments, so a code still empty would shorten the text, to "1/1"
    // for example, and the comparison would fail.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('/', codbanco, codcaixa, codconta) "
                                          "from contasreceber where codrec = 1")).toString(),
             QStringLiteral("1/1/1"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('/', codbanco, codcaixa, codconta) "
                                          "from contasreceber where codrec = 2")).toString(),
             QStringLiteral("3/4/5"));
}

// A title is put only on a code its register has: a company without
// account 1 keeps its titles' empty account, and starts without a word.
void TestTfrmPincipal::startupCorrectionsFillOnlyRegisteredCodes()
{
    // Empties the account register while customer 1 and cash box 1 exist, so of the three codes
    // only the account has nothing to be filled with.
    tests::exec(QStringLiteral("delete from cadcontagerencial"));
    tests::registered(tests::Register::Customer, {1});
    tests::registered(tests::Register::CashBox, {1});
    tests::exec(QStringLiteral("insert into contasreceber (codrec, codcli, vlliq) values (1, 1, 10)"));
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QCOMPARE(shelltest::takeBoxes().size(), 0);
    // The ifnull is needed because concat_ws skips nulls: without it an empty account would read
    // "1/1", and the text would not say which of the codes is missing.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('/', codbanco, codcaixa, ifnull(codconta, '-')) "
                                          "from contasreceber where codrec = 1")).toString(),
             QStringLiteral("1/1/-"));
}

// The corrections' table is out of reach: the server's message, then the
// program starts all the same.
void TestTfrmPincipal::failedCorrectionShowsTheServerAndGoesOn()
{
    tests::exec(QStringLiteral("rename table contasreceber to contasreceber_fora"));
    // A failed QVERIFY or QCOMPARE returns from the test at once, so a guard puts the table back.
    // Left renamed, it would break the truncate in init() for the tests that follow. The guard is
    // declared before the window, so the window is destroyed first.
    auto restore = qScopeGuard(
        [] { tests::exec(QStringLiteral("rename table contasreceber_fora to contasreceber")); });
    tests::dialogs().answer(Button::Ok);
    shelltest::MainWindow window;
    QVERIFY(window->started());
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Atenção"));
    // The server's message names the table it could not find, which ties the box to the correction
    // and not to some other failure.
    QVERIFY2(shown[0].text.contains(QStringLiteral("contasreceber")), qPrintable(shown[0].text));
}

void TestTfrmPincipal::newerDatabaseIsRefused()
{
    tests::exec(QStringLiteral("insert into versao_esquema (numero, arquivo, aplicado_em) "
                               "values (9999, '9999_futuro.sql', now())"));
    // init() does not touch versao_esquema, so without this guard the row would outlive a failed
    // check and later tests would find their start refused as well.
    auto restore = qScopeGuard(
        [] { tests::exec(QStringLiteral("delete from versao_esquema where numero = 9999")); });
    tests::dialogs().answer(Button::Ok);
    shelltest::MainWindow window;
    QVERIFY(!window->started());
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    // Compares the message up to the number 9999, which comes from the row inserted above; what
    // follows the number is left open.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("O banco de dados foi atualizado por uma "
                                                      "versão mais nova do sistema (alteração 9999")),
             qPrintable(shown[0].text));
}

void TestTfrmPincipal::windowAfterStart()
{
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tarvelo - Versão: 06.02.02.40")
                                        + QString(19, u' ')
                                        + QStringLiteral("As melhores soluções em software para as "
                                                         "melhores empresas - Corvane Sistemas, "
                                                         "nossos clientes recomendam.")
                                        + QString(22, u' '));
    QCOMPARE(window->StatusBar1->panelText(0), QStringLiteral("10:30:00"));
    QCOMPARE(window->StatusBar1->panelText(4), QStringLiteral("Servidor: 127.0.0.1"));
    QCOMPARE(window->StatusBar1->panel(4)->minimumWidth(), 133);
    QCOMPARE(window->StatusBar1->panelText(5), QStringLiteral("MINHA EMPRESA"));
    QCOMPARE(CodLoteAtual, QStringLiteral("0"));
    QCOMPARE(CodFuncLoteAtual, QStringLiteral("0"));
    // The query holding the user's rights stays closed until a login;
    // logoffCancelledEndsTheProgram() sees it active after one.
    QVERIFY(!window->QueryLogin->Active());

    {
        // Moves the clock one second on, from 10:30:00 to 10:30:01, for this block only, so the
        // text of the first panel must change when the timer's handler runs.
        platform::FixedClock later(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 1)));
        const QString before = window->windowTitle();
        // Called directly, so the test need not wait for a real timer. One tick also turns the
        // title by one character: the leading "T" of "Tarvelo" goes to the end and the title then
        // starts with "arvelo". The blanks at the end of the title keep its end apart from its
        // beginning as it turns.
        window->Timer1Timer();
        QCOMPARE(window->StatusBar1->panelText(0), QStringLiteral("10:30:01"));
        QCOMPARE(window->windowTitle(), before.mid(1) + before.at(0));
    }
    // The test does not show the window, so it calls the activation handler itself; that handler
    // writes the date panel.
    window->FormActivate();
    QCOMPARE(window->StatusBar1->panelText(1),
             QStringLiteral(" Hoje é segunda-feira , 16 de março de 2026"));

    // The menu carries Logoff and Exit under "Cadastros"; the toolbar its buttons.
    auto *cadastros = window->MainMenu1->findChild<QMenu *>(QStringLiteral("Cadastros1"));
    // Stops the test here if the menu was not found, before the pointer is used.
    QVERIFY(cadastros);
    QVERIFY(cadastros->actions().contains(window->Logoff1));
    QCOMPARE(window->Logoff1->text(), QStringLiteral("Logoff:"));
    QVERIFY(cadastros->actions().contains(window->Sair1));
    QCOMPARE(window->btnSair->text(), QStringLiteral("Sair [ESC]"));
    QCOMPARE(window->AdvGlowButton3->text(), QStringLiteral("Vendas"));
    // The toolbar's buttons are clicked, never left holding the keyboard: a
    // blank or Enter meant for the window opened would press them again.
    for (QAbstractButton *b : window->Panel6->findChildren<QAbstractButton *>())
        QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
    // With no buttons at all the loop above would pass without checking anything, so the toolbar
    // must hold at least one.
    QVERIFY(!window->Panel6->findChildren<QAbstractButton *>().isEmpty());
    // The reports, analyses, fiscal and integrations menus are shown.
    for (const char *menu : {"Relatorios1", "Analises1", "Fiscal1", "Integracoes1"})
        QVERIFY2(window->MainMenu1->findChild<QMenu *>(QString::fromLatin1(menu))
                     ->menuAction()->isVisible(), menu);
}

void TestTfrmPincipal::removedConfigurationKeepsServer()
{
    shelltest::MainWindow window;
    QVERIFY(window->started());
    // From here on the server and database can come only from what the window kept at its start.
    // Closing the connection and running the query again forces a new connection with those kept
    // values.
    m_folder->remove(QStringLiteral("sys.txt"));
    window->UniConnection1->close();
    window->qryEmpresa->Close();
    window->qryEmpresa->Open(); // opens the connection again on demand
    QVERIFY(window->UniConnection1->isOpen());
    QCOMPARE(window->UniConnection1->database(), tests::TestDatabase::name());
}

void TestTfrmPincipal::keysOpenTheirWindowsWithAnyShiftState_data()
{
    // Key and modifiers travel as int and are cast back in the test. The window column holds the
    // registered name, which the test turns into the class really made.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("window");
    QTest::newRow("F7_consulta_de_produtos") << int(Qt::Key_F7) << int(Qt::NoModifier)
                                             << QStringLiteral("TfrmConsultaProdutos");
    QTest::newRow("F5_com_shift") << int(Qt::Key_F5) << int(Qt::ShiftModifier)
                                  << QStringLiteral("TfrmGeradorNFServico");
    QTest::newRow("F2_com_ctrl") << int(Qt::Key_F2) << int(Qt::ControlModifier)
                                 << QStringLiteral("TfrmNomenclatura");
    QTest::newRow("F9_com_alt") << int(Qt::Key_F9) << int(Qt::AltModifier)
                                << QStringLiteral("TfrmCalculaTroco");
}

void TestTfrmPincipal::keysOpenTheirWindowsWithAnyShiftState()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, window);
    const QString className = classMadeFor(window);
    shelltest::MainWindow principal;
    principal->show();
    bool opened = false;
    // Has to be set before the key is pressed, because the window opened is modal and keyClick
    // does not return until it is closed. Checking the parent as well as the arrival proves that
    // the main window was passed as owner; if no window comes, opened stays false.
    tests::dialogs().onModal(className, [&](QDialog *w) {
        opened = w->parentWidget() == principal.get();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(principal.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(opened);
}

void TestTfrmPincipal::f3StartsTheCalculatorOrSaysThereIsNone()
{
    // auto drops the reference, so this is a copy of the starter and stays unchanged while the
    // lines below put their own in its place. The last line of the test sets it back.
    const auto keep = calculatorStarter();
    int started = 0;
    shelltest::MainWindow principal;
    principal->show();
    // The comma expression counts the call and then returns true, meaning that a calculator was
    // started, so no box is expected and no real program runs.
    calculatorStarter() = [&] { return ++started, true; };
    QTest::keyClick(principal.get(), Qt::Key_F3);
    QCOMPARE(started, 1);
    // Returning false stands for a computer without a calculator; that is the case in which the
    // box appears.
    calculatorStarter() = [] { return false; };
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(principal.get(), Qt::Key_F3);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não há uma calculadora instalada neste computador.")});
    calculatorStarter() = keep;
}

void TestTfrmPincipal::exitAsksAndTakesTheSnapshotTwice()
{
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'S'"));
    shelltest::MainWindow window;
    // No resale product: every snapshot says so, which shows how often it runs.
    const QString noProducts = QStringLiteral("Não há produtos cadastrados para gerar estoque.");
    // The login takes a snapshot too, so its message needs an answer before the login starts.
    // Taking the texts right after it keeps that box out of the counts below.
    tests::dialogs().answer(Button::Ok);
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{noProducts});
    window->show();

    // Answering No must leave the window open, and the question must be the only box: a refused
    // exit takes no snapshot.
    tests::dialogs().answer(Button::No);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja fechar o sistema?")});
    QVERIFY(window->isVisible());

    // Three answers in the order of the boxes: Yes to the question, then Ok to the message of each
    // of the two snapshots. A single snapshot on exit would leave two boxes and fail the count of
    // 3.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    window->btnSair->click();
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].title, QStringLiteral("Pergunta"));
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].buttons, Button::Yes | Button::No);
    QCOMPARE(shown[1].text, noProducts);
    QCOMPARE(shown[2].text, noProducts);
    QVERIFY(!window->isVisible());
}

void TestTfrmPincipal::closingWithoutLoginTakesNoSnapshot()
{
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'S'"));
    // The snapshot is switched on and there is a resale product with stock, so a snapshot would
    // have something to write. An empty estoque at the end can then be put down to the missing
    // login.
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque) "
                               "values (1, 'ANEL', 'S', 3)"));
    shelltest::MainWindow window;
    window->show();
    window->Sair1->trigger();
    QVERIFY(!window->isVisible());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from estoque")).toInt(), 0);
}

void TestTfrmPincipal::logoffCancelledEndsTheProgram()
{
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QVERIFY(window->QueryLogin->Active());
    bool rightsRowClosed = false;
    // Runs while the login window opened by the logoff is up, which is the one moment to see that
    // the previous user's rights query was closed and its SQL emptied beforehand. Rejecting the
    // login here is what makes the logoff end the program.
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *login) {
        rightsRowClosed = !window->QueryLogin->Active() && window->QueryLogin->sql().isEmpty();
        login->reject();
        return -1;
    });
    window->btnLogoff->click();
    QVERIFY(rightsRowClosed);
    QVERIFY(window->endRequested());
    // The previous user's values stay until a new login overwrites them.
    QCOMPARE(CurrentLogin, QStringLiteral("ADMIN"));
}

// A refusal the connection's error hook shows leaves the click that met it:
// the clerk reads it once, not again in the error box. An error no hook
// showed still gets its box.
void TestTfrmPincipal::failedClickToldOnce()
{
    shelltest::MainWindow window;
    QVERIFY(window->started());
    // Clears the boxes recorded so far, so that the lists compared below hold only what the two
    // guarded calls show.
    tests::dialogs().take();
    tests::dialogs().answer(Button::Ok);
    // guarded() stands in for a click: it takes the error that escapes and may show it. Here the
    // connection's hook has already done so, and a second box would appear as a second entry in
    // the list.
    platform::guarded([&] { window->UniConnection1->fail(QStringLiteral("A conexão com o servidor caiu.")); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("A conexão com o servidor caiu.")});
    tests::dialogs().answer(Button::Ok);
    // This error does not come from the connection, so no hook has shown it, and guarded() must
    // show its text itself.
    platform::guarded([] { throw std::runtime_error("falhou"); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("falhou")});
}

// The .moc file included below is needed because FakeTool and the test class declare Q_OBJECT in a
// .cpp file; without it their meta-object code would be missing at link time.
TARVELO_TEST_MAIN(TestTfrmPincipal)
#include "tst_tfrmpincipal.moc"
