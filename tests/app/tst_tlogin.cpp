/*
 * Drives the login window against a test database and checks what a login leaves behind: the
 * current user's globals, the status panels, the rewritten password, the stock snapshot of the day
 * and the rows its clean-ups delete. Test bodies seed tables, queue answers and handlers for the
 * dialogs to come, then run the login on a main window and read the database back. Queuing must
 * come first, because the login runs modally and returns only when its window has closed. Some
 * snapshot tests skip the windows and call the snapshot functions directly, with a second
 * connection acting as another workstation. The fixed time is 16 March 2026, 10:30, and expected
 * dates, hours and greetings derive from it.
 */
#include "tests/app/shellfixture.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "tests/support/testsupport.h"
#include "core/finance/moneyplaces.h"

#include "app/housekeeping.h"
#include "core/stock/daysnapshot.h"
#include "app/logincontext.h"
#include "app/password.h"
#include "app/statuspanels.h"
#include "app/tfrmaniversario.h"
#include "app/tlogin.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using platform::Button;
using platform::Icon;

namespace {

// Reads one field of the query's current row as text. The field name is a plain char literal, so
// it is widened as Latin-1 before the lookup.
QString text(platform::Query *query, const char *field)
{
    return query->FieldByName(QString::fromLatin1(field)).AsString();
}

// Runs a query that yields one number. A null result would become 0 here, so where null and 0 must
// be told apart the tests use tests::scalar with isNull instead.
int count(const QString &sql)
{
    return tests::scalar(sql).toInt();
}

// Rows the login may write or delete, to show that a refused login leaves them.
void seedHousekeepingRows()
{
    // This reaches the parameter rows of every company, so a caller that wants one company without
    // a snapshot must set its GeraEstoque back to 'N' after calling this function.
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'S'"));
    // The null pcusto is a trap: a snapshot replaces it in cadprod itself, so a value found there
    // later shows that a snapshot ran even if its own rows are gone.
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque, quota, "
                               "pcusto, custocont) values (1, 'ANEL', 'S', 4, 3, null, 9.5)"));
    tests::registered(tests::Register::Customer, {1});
    // A title without a value is one the login deletes. Customer 1 is registered first so that the
    // title names a customer that exists.
    tests::exec(QStringLiteral("insert into contasreceber (codrec, codcli, vlliq) values (1, 1, 0)"));
    // A customer with no name that no other row refers to is deleted by a login that goes through.
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (90, null)"));
    // A login that goes through fills an empty cnpj, so the null shows whether that step was
    // written.
    tests::exec(QStringLiteral("update cadempresa set cnpj = null"));
}

// Whether every row seeded by seedHousekeepingRows is as it was.
bool housekeepingUntouched()
{
    // There is one condition for each seeded trap: no snapshot row, the cost still null, the title
    // without value and the nameless customer still there, and no company given a cnpj. The last
    // one counts the rows that are not null, so a single company filled in is enough to fail it.
    return count(QStringLiteral("select count(*) from estoque")) == 0
           && tests::scalar(QStringLiteral("select pcusto from cadprod where codprod = 1")).isNull()
           && count(QStringLiteral("select count(*) from contasreceber")) == 1
           && count(QStringLiteral("select count(*) from cadcliente where codcli = 90")) == 1
           && count(QStringLiteral("select count(*) from cadempresa where cnpj is not null")) == 0;
}

} // namespace

// Qt Test runs the private slots as tests, and calls init before and cleanup after each one, once
// per data row. A slot ending in _data only fills the table for the slot of the same name and must
// declare its columns in the types that QFETCH reads. Both init and cleanup hide the base class's
// versions, so they call them explicitly.
class TestTLogin : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginByNameOrCode_data();
    void loginByNameOrCode();
    void wrongPasswordKeepsTheWindowOpen();
    void typedKeysAndEnterSubmit();
    void oldPasswordFormsAreAcceptedOnceAndRewritten_data();
    void oldPasswordFormsAreAcceptedOnceAndRewritten();
    void refusedUserChangesNothing();
    void failureInTheLastStepWritesNothing();
    void refusedCommitRunsTheLoginsWritesAgain_data();
    void refusedCommitRunsTheLoginsWritesAgain();
    void branchChoice_data();
    void branchChoice();
    void birthday_data();
    void birthday();
    void greetingAtTheBoundaries_data();
    void greetingAtTheBoundaries();
    void backupNote_data();
    void backupNote();
    void snapshot_data();
    void snapshot();
    void snapshotOfTwoWorkstationsAtOnce();
    void snapshotReadsTheProductsChangedSince_data();
    void snapshotReadsTheProductsChangedSince();
    void snapshotKeepsAChangeMadeWhileItRuns();
    void cleanUpsSpareReferencedCustomers();
    void cleanUpsSpareCustomersMoneyNames_data();
    void cleanUpsSpareCustomersMoneyNames();
    void cleanUpsTakeTheUsersEmptyOrderHeaders();
    void cleanUpsTakeTheUsersLeftDocuments();
    void loginOffersTheWorkstationsUnsavedOrder();
    void logoffThenAnotherUser();
    void cancelEndsTheProgram();

private:
    // Held by pointer so that init can build a new folder for each test and cleanup can destroy it
    // at a chosen moment, before the base class cleans up.
    std::unique_ptr<tests::ProgramFolder> m_folder;
};

void TestTLogin::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
    // The environment outlives a test, so a key set by one row of the old password test would
    // still be there for the next. The row without a configured key would then find one and be
    // accepted instead of refused.
    qunsetenv("TARVELO_LOGIN_CHAVE_AES");
    tests::truncate({QStringLiteral("estoque"), QStringLiteral("estoquedias"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadusurfilial"), QStringLiteral("pedido"),
                     QStringLiteral("nfsaidas"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod")});
    // Rows with code 1 are the common base and stay: user ADMIN, profile 1 and company 1. The
    // tests log in as ADMIN without seeding him, so a test that changes these rows relies on the
    // updates below, or on its own, to bring back the values it needs.
    tests::exec(QStringLiteral("delete from cadusuario where codusur <> 1"));
    tests::exec(QStringLiteral("delete from cadperfil where codperfil <> 1"));
    tests::exec(QStringLiteral("delete from cadempresa where codempresa <> 1"));
    tests::exec(QStringLiteral("delete from cadparametos where codempresa <> 1"));
    tests::exec(QStringLiteral("delete from cadfunc where codfunc <> 1"));
    // The housekeeping seed sets this column to null. Putting a value back keeps the next test
    // from starting with a company whose cnpj the login would fill.
    tests::exec(QStringLiteral("update cadempresa set cnpj = '00.000.000/0000-00' where codempresa = 1"));
    // These values make a plain login quiet: 'N' takes no stock snapshot, and a backup dated today
    // keeps the backup note hidden. Tests about either one override the value after init.
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'N', UltBackup = ?"),
                {tests::kNow.date()});
    m_folder = std::make_unique<tests::ProgramFolder>();
}

void TestTLogin::cleanup()
{
    // Cleanup undoes init in reverse order, the folder made last going first.
    m_folder.reset();
    tests::TestCase::cleanup();
}

void TestTLogin::loginByNameOrCode_data()
{
    QTest::addColumn<QString>("typed");
    // The same user is reached by name and by code, so the body compares both rows with the same
    // results. In particular, CurrentLogin must be ADMIN even when "1" was typed.
    QTest::newRow("pelo_nome") << QStringLiteral("ADMIN");
    QTest::newRow("pelo_codigo") << QStringLiteral("1");
}

void TestTLogin::loginByNameOrCode()
{
    QFETCH(QString, typed);
    tests::seedEmployee(5, QStringLiteral("JOANA SILVA"));
    // The links to an employee and a cash account are set before the login, since the login copies
    // them into the globals compared below and opens the cash account's row in qryCaixa.
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 5, codcaixa = 1 where codusur = 1"));
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), typed, QStringLiteral("admin")));

    QCOMPARE(CurrentLogin, QStringLiteral("ADMIN"));
    QCOMPARE(CurrentUserCode, QStringLiteral("1"));
    QCOMPARE(CurrentCashAccount, QStringLiteral("1"));
    QCOMPARE(CurrentEmployeeCode, QStringLiteral("5"));
    QCOMPARE(CurrentProfileCode, QStringLiteral("1"));
    QCOMPARE(CurrentMensagensFinanc, QStringLiteral("S"));
    QCOMPARE(CurrentExcluiPedido, QStringLiteral("S"));
    QCOMPARE(CurrentCompanyCode, QStringLiteral("1"));
    QVERIFY(window->QueryLogin->Active());
    QCOMPARE(text(window->QueryLogin, "cadusuario"), QStringLiteral("S")); // a right of profile 1
    QCOMPARE(text(window->qryCaixa, "banco"), QStringLiteral("CAIXA"));
    // The status panel pads the user's code with zeros to five digits, so 1 reads 00001, while
    // CurrentUserCode keeps the bare "1".
    QCOMPARE(window->pstatus->panelText(2), QStringLiteral("00001"));
    QCOMPARE(window->pstatus->panelText(3), QStringLiteral("ADMIN"));
    // The login writes the user's code and name; the other panels keep their texts.
    QCOMPARE(window->pstatus->panelText(5), QStringLiteral("nome_computador"));
    QCOMPARE(window->pstatus->panelText(7), QStringLiteral("000.000.000.000"));
    QCOMPARE(window->pstatus->panelText(11), QString());
    QCOMPARE(window->pstatus->panelText(12), QStringLiteral("Data do Sistema :"));
    QCOMPARE(window->pstatus->panelText(13), QStringLiteral("Servidor :"));
    QCOMPARE(window->btnLogoff->text(), QStringLiteral("Logoff de: ADMIN"));
    QCOMPARE(window->Logoff1->text(), QStringLiteral("Logoff de: ADMIN"));
    // The fixed clock reads 10:30, which gives the morning greeting. The boundaries at noon and in
    // the evening have their own test.
    QCOMPARE(window->Label3->text(), QStringLiteral("Bom dia ADMIN !!!"));
    QVERIFY(!window->Label3->isHidden());
    QCOMPARE(window->Label3->pos(), window->Label2->pos() + QPoint(0, 13));
    QVERIFY(window->Label2->text().startsWith(QLatin1String("Atualizado em ")));
    QVERIFY(!window->endRequested());
}

void TestTLogin::wrongPasswordKeepsTheWindowOpen()
{
    shelltest::MainWindow window;
    bool stayedOpen = false;
    // The answer for the warning box is queued before the window opens, because the box appears
    // inside the click on BitBtn1, while the handler is still running.
    tests::dialogs().answer(Button::Ok);
    // The handler tries twice in one run of the window: first with a wrong password, then with the
    // right one. It returns -1 here and in the cancel test, where ShowLogin yields true and false,
    // so the outcome comes from the button clicked and not from this value.
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *w) {
        auto *login = static_cast<TLogin *>(w);
        login->ValorNome->setText(QStringLiteral("ADMIN"));
        login->ValorSenha->setText(QStringLiteral("errada"));
        login->BitBtn1->click();
        const auto shown = shelltest::takeBoxes();
        // The window's state can only be read while it is open, so it is gathered into a flag and
        // verified after ShowLogin. QVERIFY cannot be used here, since on failure it returns
        // without a value and this lambda returns an int. A wrong password must clear the password
        // field, keep the name and leave the dialog's result at 0.
        stayedOpen = shown.size() == 1 && shown[0].text == QStringLiteral("Senha ou login errado.")
                     && shown[0].title == QStringLiteral("Informação")
                     && shown[0].icon == Icon::Warning && login->isVisible()
                     && login->result() == 0 && login->ValorSenha->text().isEmpty()
                     && login->ValorNome->text() == QStringLiteral("ADMIN");
        login->ValorSenha->setText(QStringLiteral("admin"));
        login->BitBtn1->click();
        return -1;
    });
    QVERIFY(window->ShowLogin());
    QVERIFY(stayedOpen);
    QCOMPARE(CurrentLogin, QStringLiteral("ADMIN"));
}

// The name is forced to upper case, the password to lower case, and
// leaving the password with Enter submits the login.
void TestTLogin::typedKeysAndEnterSubmit()
{
    shelltest::MainWindow window;
    QString typedName;
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *w) {
        auto *login = static_cast<TLogin *>(w);
        // Focus changes are only delivered to an active window. Without waiting for activation,
        // leaving the password field with Enter might not be noticed and the login would not be
        // submitted.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return -1;
        login->ValorNome->setFocus();
        QTest::keyClicks(login->ValorNome, QStringLiteral("admin"));
        // The name is read before Enter is pressed, so the comparison shows that upper case is
        // forced during typing and not on leaving the field.
        typedName = login->ValorNome->text();
        QTest::keyClick(login->ValorNome, Qt::Key_Return);
        // Typed in capitals while the accepted password is "admin", so the login succeeds only if
        // the field turns the letters to lower case. No button is clicked after this: the Enter
        // that follows must submit by itself.
        QTest::keyClicks(login->ValorSenha, QStringLiteral("ADMIN"));
        QTest::keyClick(login->ValorSenha, Qt::Key_Return);
        return -1;
    });
    QVERIFY(window->ShowLogin());
    QCOMPARE(typedName, QStringLiteral("ADMIN"));
    QCOMPARE(CurrentLogin, QStringLiteral("ADMIN"));
}

void TestTLogin::oldPasswordFormsAreAcceptedOnceAndRewritten_data()
{
    // This column holds an SQL expression, not a value, which is why the plain text rows carry
    // their own quotes. It lets the server build the encrypted form with aes_encrypt.
    QTest::addColumn<QString>("storedSql");
    QTest::addColumn<QString>("aesKey");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("texto_claro_sem_caixa") << QStringLiteral("'ABC'") << QString()
                                           << QStringLiteral("abc") << true;
    QTest::newRow("texto_claro_com_espacos_digitados") << QStringLiteral("'ABC'") << QString()
                                                       << QStringLiteral(" abc ") << true;
    QTest::newRow("forma_aes_com_a_chave") << QStringLiteral("aes_encrypt('abc', '4821')")
                                           << QStringLiteral("4821") << QStringLiteral("abc")
                                           << true;
    // The typed password is right, yet without the key in the environment the encrypted form
    // cannot be matched, so the login is refused. The next row does the same with a wrong key.
    QTest::newRow("forma_aes_sem_chave_configurada")
        << QStringLiteral("aes_encrypt('abc', '4821')") << QString() << QStringLiteral("abc")
        << false;
    QTest::newRow("forma_aes_com_outra_chave") << QStringLiteral("aes_encrypt('abc', '4821')")
                                               << QStringLiteral("1111") << QStringLiteral("abc")
                                               << false;
    QTest::newRow("texto_claro_errado") << QStringLiteral("'ABC'") << QString()
                                        << QStringLiteral("abd") << false;
    // A character the single-byte password column cannot hold: refused, not a server error.
    QTest::newRow("senha_fora_do_latin1") << QStringLiteral("'ABC'") << QString()
                                          << QStringLiteral("abcω") << false;
}

void TestTLogin::oldPasswordFormsAreAcceptedOnceAndRewritten()
{
    QFETCH(QString, storedSql);
    QFETCH(QString, aesKey);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // The key must be in the environment before the login runs. An empty aesKey leaves the
    // variable unset, as init left it, instead of setting it to an empty text.
    if (!aesKey.isEmpty())
        qputenv("TARVELO_LOGIN_CHAVE_AES", aesKey.toUtf8());
    tests::seedUser(7, QStringLiteral("PEDRO"), {});
    // The stored form is the server's own expression; it is test text, not input.
    tests::exec(QStringLiteral("update cadusuario set senha = %1 where codusur = 7").arg(storedSql));
    // Compared as hex because the encrypted form is raw bytes, which could be altered or lost on
    // the way through a text conversion. A refused login must leave exactly the same bytes.
    const QVariant before = tests::scalar(QStringLiteral("select hex(senha) from cadusuario where codusur = 7"));

    shelltest::MainWindow window;
    bool refused = false;
    tests::dialogs().onModal(QStringLiteral("TLogin"),
                             shelltest::typeLogin(QStringLiteral("PEDRO"), typed, [&](TLogin *login) {
                                 // The callback runs after the name and password have been
                                 // submitted. An accepted login has already ended the window, but
                                 // a refused one leaves it open, so the callback takes the message
                                 // and rejects the window. Otherwise ShowLogin would never return.
                                 if (login->result() == QDialog::Accepted)
                                     return;
                                 refused = tests::dialogs().takeTexts()
                                           == QStringList{QStringLiteral("Senha ou login errado.")};
                                 login->reject();
                             }));
    // An answer is queued only where a box is expected. The accepted rows have none waiting.
    if (!accepted)
        tests::dialogs().answer(Button::Ok);
    QCOMPARE(window->ShowLogin(), accepted);
    const QString stored =
        tests::scalar(QStringLiteral("select senha from cadusuario where codusur = 7")).toString();
    if (!accepted) {
        QVERIFY(refused);
        QCOMPARE(tests::scalar(QStringLiteral("select hex(senha) from cadusuario where codusur = 7")),
                 before);
        return;
    }
    // After one accepted login the old form is gone and a hash stands in its place. The hash is
    // verified with the password as typed, so in the row with spaces around "abc" it must match
    // with those spaces too.
    QVERIFY(password::isHash(stored));
    QVERIFY(password::verify(stored, typed));
}

void TestTLogin::refusedUserChangesNothing()
{
    seedHousekeepingRows();
    // The last argument, 'N', withholds permission to use the system. The password typed below
    // does match the stored 'XYZ', since case is ignored for plain text, so the refusal comes from
    // the permission and not from the password.
    tests::seedUser(8, QStringLiteral("BLOQUEADO"), QStringLiteral("XYZ"), 1, QStringLiteral("N"));
    shelltest::MainWindow window;
    tests::dialogs().answer(Button::Ok);
    QVERIFY(!shelltest::login(window.get(), QStringLiteral("BLOQUEADO"), QStringLiteral("xyz")));
    // Unlike a wrong password, which leaves the window open for another try, a user without
    // permission ends the program.
    QVERIFY(window->endRequested());
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Você está cadastrado no sistema, mas, não \n"
                                           "possui autorização para usá-lo neste momento. \n\n"
                                           "Consulte o administrador do sistema."));
    QCOMPARE(shown[0].title, QStringLiteral("Login não autorizado"));
    QCOMPARE(shown[0].icon, Icon::Error);
    QVERIFY(housekeepingUntouched());
    // Rewriting an old plain password as a hash is also a write of the login, so the stored text
    // must still be the plain one after a refusal.
    QCOMPARE(tests::scalar(QStringLiteral("select senha from cadusuario where codusur = 8")).toString(),
             QStringLiteral("XYZ"));
}

void TestTLogin::failureInTheLastStepWritesNothing()
{
    seedHousekeepingRows();
    tests::seedUser(7, QStringLiteral("PEDRO"), {});
    tests::exec(QStringLiteral("update cadusuario set senha = 'ABC' where codusur = 7"));
    // The trigger makes any update of cadempresa fail. The seed left the cnpj null, so the login
    // does try to fill it and runs into the error, after the password and the other housekeeping
    // have had their turn.
    tests::exec(QStringLiteral("create trigger tst_falha before update on cadempresa for each row "
                               "signal sqlstate '45000' set message_text = 'falha forçada'"));
    // The guard drops the trigger even when a check below returns early. If it stayed, the update
    // of cadempresa in init would fail for every test that follows.
    auto drop = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger tst_falha")); });

    shelltest::MainWindow window;
    QStringList shown;
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TLogin"),
                             shelltest::typeLogin(QStringLiteral("PEDRO"), QStringLiteral("abc"),
                                                  [&](TLogin *login) {
                                                      // The server's own message is shown to the user. It
                                                      // is taken here, and the window is then rejected,
                                                      // because a failed login leaves the window open and
                                                      // ShowLogin would go on waiting.
                                                      shown = tests::dialogs().takeTexts();
                                                      login->reject();
                                                  }));
    QVERIFY(!window->ShowLogin());
    QCOMPARE(shown, QStringList{QStringLiteral("falha forçada")});
    // The login's writes stand or fall together: neither the snapshot, the deletions nor the new
    // password hash may remain once the company update has failed.
    QVERIFY(housekeepingUntouched());
    QCOMPARE(tests::scalar(QStringLiteral("select senha from cadusuario where codusur = 7")).toString(),
             QStringLiteral("ABC"));
}

void TestTLogin::refusedCommitRunsTheLoginsWritesAgain_data()
{
    QTest::addColumn<bool>("products");
    QTest::newRow("com_produtos") << true;
    QTest::newRow("sem_produtos") << false;
}

// The server refuses the commit of the login's writes once, as when another
// workstation takes the same snapshot at the same moment: they run again
// unseen and are written once, and the notice of a snapshot without products
// shows once, after the commit.
void TestTLogin::refusedCommitRunsTheLoginsWritesAgain()
{
    QFETCH(bool, products);
    seedHousekeepingRows();
    // With its resale mark at 'N' the only product is left out of the snapshot, so the login finds
    // nothing to write and shows the notice about missing products.
    if (!products)
        tests::exec(QStringLiteral("update cadprod set revenda = 'N'"));
    tests::seedUser(7, QStringLiteral("PEDRO"), {});
    tests::exec(QStringLiteral("update cadusuario set senha = 'ABC' where codusur = 7"));

    shelltest::MainWindow window;
    QVERIFY(window->started());
    if (!products)
        tests::dialogs().answer(Button::Ok);
    int refused = 0;
    {
        // The refusal covers just this block, so the queries below run on a connection that
        // commits normally. The number of refusals is copied out before the object is destroyed.
        const tests::RefusedCommits refusal(1, window->UniConnection1);
        QVERIFY(shelltest::login(window.get(), QStringLiteral("PEDRO"), QStringLiteral("abc")));
        refused = refusal.refused();
    }
    // One refusal must really have happened. Without this check the test would also pass if the
    // login never met the refused commit.
    QCOMPARE(refused, 1);
    // A notice shown from inside the repeated work would appear twice, once for each run. One
    // text, or none when there is a product, shows that it waits for the commit.
    QCOMPARE(tests::dialogs().takeTexts(),
             products ? QStringList()
                      : QStringList{QStringLiteral("Não há produtos cadastrados para gerar estoque.")});
    // The one product gives exactly one row. Two would mean that the refused run had left its row
    // behind as well.
    QCOMPARE(count(QStringLiteral("select count(*) from estoque where dtestoque = current_date")),
             products ? 1 : 0);
    QCOMPARE(count(QStringLiteral("select count(*) from contasreceber")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from cadcliente where codcli = 90")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from cadempresa where cnpj is null")), 0);
    QVERIFY(password::verify(
        tests::scalar(QStringLiteral("select senha from cadusuario where codusur = 7")).toString(),
        QStringLiteral("abc")));
}

void TestTLogin::branchChoice_data()
{
    QTest::addColumn<QList<int>>("branches"); // the user's cadusurfilial rows
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("refused");
    // A user with one branch enters that branch, and one without any enters company 1. With two
    // branches the result is company 1 although branch 2 is inserted first. A branch code of 0 is
    // a row that exists but gives access to nothing, so it is refused instead of being treated
    // like no row.
    QTest::newRow("uma_filial") << QList<int>{2} << QStringLiteral("2") << false;
    QTest::newRow("sem_filial") << QList<int>{} << QStringLiteral("1") << false;
    QTest::newRow("duas_filiais") << QList<int>{2, 1} << QStringLiteral("1") << false;
    QTest::newRow("filial_zero_recusada") << QList<int>{0} << QStringLiteral("0") << true;
}

void TestTLogin::branchChoice()
{
    QFETCH(QList<int>, branches);
    QFETCH(QString, company);
    QFETCH(bool, refused);
    tests::seedCompany(2, QStringLiteral("FILIAL CENTRO"));
    // The backup date 30 days back belongs to branch 2 only. Company 1 keeps today's date from
    // init, so the backup note tells which company's parameters were read.
    tests::seedParameters(2, QStringLiteral("S"), tests::kNow.date().addDays(-30));
    for (int branch : branches)
        tests::exec(QStringLiteral("insert into cadusurfilial (codusur, codfilial) values (1, ?)"),
                    {branch});
    seedHousekeepingRows();
    // Must come after the housekeeping seed, which sets GeraEstoque to 'S' in every row and would
    // undo this.
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = 'N' where codempresa = 2"));

    shelltest::MainWindow window;
    if (refused)
        tests::dialogs().answer(Button::Ok);
    QCOMPARE(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")), !refused);
    // The company code is compared before the refused case is split off: even there it has been
    // set, to "0".
    QCOMPARE(CurrentCompanyCode, company);
    if (refused) {
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{QStringLiteral("Seu usuário não tem acesso a nenhuma filial da empresa, "
                                            "solicite a liberação ao administrador!")});
        QVERIFY(window->endRequested());
        QVERIFY(housekeepingUntouched());
        return;
    }
    const bool branch = company == u"2";
    QCOMPARE(text(window->qryParametros, "codempresa"), company);
    QCOMPARE(text(window->qryEmpresa, "fantasia"),
             branch ? QStringLiteral("FILIAL CENTRO") : QStringLiteral("MINHA EMPRESA"));
    QCOMPARE(window->StatusBar1->panelText(5), text(window->qryEmpresa, "fantasia"));
    // The branch's parameters decide: its GeraEstoque is 'N' and its backup old.
    QCOMPARE(count(QStringLiteral("select count(*) from estoque")), branch ? 0 : 1);
    QCOMPARE(window->Label4->isHidden(), !branch);
}

void TestTLogin::birthday_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QVariant>("nickname");
    QTest::addColumn<QString>("shown"); // the name on the window, or empty for none
    // Only day and month count: 16 March 1990 matches the fixed date of 16 March 2026. The row for
    // 17 March shows that the month alone is not enough.
    QTest::newRow("aniversario_com_apelido") << QDate(1990, 3, 16) << QVariant(QStringLiteral("JO"))
                                             << QStringLiteral("JO");
    // A nickname made of blanks counts as none, and the employee's full name is shown.
    QTest::newRow("aniversario_apelido_em_branco")
        << QDate(1990, 3, 16) << QVariant(QStringLiteral("  ")) << QStringLiteral("JOANA SILVA");
    QTest::newRow("outro_dia") << QDate(1990, 3, 17) << QVariant(QStringLiteral("JO")) << QString();
    QTest::newRow("sem_data_de_nascimento") << QDate() << QVariant() << QString();
}

void TestTLogin::birthday()
{
    QFETCH(QDate, birth);
    QFETCH(QVariant, nickname);
    QFETCH(QString, shown);
    tests::seedEmployee(5, QStringLiteral("JOANA SILVA"), nickname, birth);
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 5 where codusur = 1"));
    shelltest::MainWindow window;
    QString name;
    QString owner;
    tests::dialogs().onModal(QStringLiteral("TLogin"),
                             shelltest::typeLogin(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // The card's handler is registered only where a card is expected. In the other rows name stays
    // empty and must equal the empty expected text.
    if (!shown.isEmpty())
        tests::dialogs().onModal(QStringLiteral("TfrmAniversario"), [&](QDialog *w) {
            auto *card = static_cast<TfrmAniversario *>(w);
            name = card->lblNome->text();
            // The class name of the card's parent is recorded while the card is open. It shows
            // that the card belongs to the login window and not to the main window behind it.
            owner = QString::fromLatin1(card->parent()->metaObject()->className());
            card->btnOK->click();
            return -1;
        });
    QVERIFY(window->ShowLogin());
    QCOMPARE(name, shown);
    if (!shown.isEmpty())
        QCOMPARE(owner, QStringLiteral("TLogin"));
}

void TestTLogin::greetingAtTheBoundaries_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("greeting");
    // Noon itself already counts as afternoon, and one second past 18:00 is evening. The morning
    // greeting is covered by the login test at 10:30.
    QTest::newRow("meio_dia") << QTime(12, 0) << QStringLiteral("Boa tarde ADMIN !!!");
    QTest::newRow("dezoito_e_um_segundo") << QTime(18, 0, 1) << QStringLiteral("Boa noite ADMIN !!!");
}

void TestTLogin::greetingAtTheBoundaries()
{
    QFETCH(QTime, time);
    QFETCH(QString, greeting);
    // Only the time changes; the date stays the fixed one, so the backup date set by init is still
    // today. The clock is declared before the window and therefore outlives it.
    platform::FixedClock clock(QDateTime(tests::kNow.date(), time));
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QCOMPARE(window->Label3->text(), greeting);
}

void TestTLogin::backupNote_data()
{
    QTest::addColumn<int>("daysAgo"); // -1: no backup date
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("note");
    // The note shows once the last backup is more than five days old. From 16 March, five days
    // back is 11 March and stays hidden, while six days back is 10 March and is shown. Without a
    // date it is shown too, with nothing after the words.
    QTest::newRow("cinco_dias") << 5 << false
                                << QStringLiteral("Última Cópia de Segurança feita foi em 11/03/2026");
    QTest::newRow("seis_dias") << 6 << true
                               << QStringLiteral("Última Cópia de Segurança feita foi em 10/03/2026");
    QTest::newRow("sem_data") << -1 << true << QStringLiteral("Última Cópia de Segurança feita foi em ");
}

void TestTLogin::backupNote()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, visible);
    QFETCH(QString, note);
    // A negative daysAgo binds a null, which stores no date at all instead of a date in the
    // future.
    tests::exec(QStringLiteral("update cadparametos set UltBackup = ?"),
                {daysAgo < 0 ? QVariant() : QVariant(tests::kNow.date().addDays(-daysAgo))});
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // The label's text is filled in even when the label stays hidden, so it is compared in every
    // row and separately from the visibility.
    QCOMPARE(window->Label4->text(), note);
    QCOMPARE(!window->Label4->isHidden(), visible);
}

void TestTLogin::snapshot_data()
{
    QTest::addColumn<QString>("geraEstoque");
    QTest::addColumn<bool>("taken");
    QTest::newRow("S_maiusculo") << QStringLiteral("S") << true;
    // The comparison is sensitive to case: a lower case 's' is not a yes and takes no snapshot.
    QTest::newRow("s_minusculo") << QStringLiteral("s") << false;
    QTest::newRow("N") << QStringLiteral("N") << false;
}

void TestTLogin::snapshot()
{
    QFETCH(QString, geraEstoque);
    QFETCH(bool, taken);
    tests::exec(QStringLiteral("update cadparametos set GeraEstoque = ?"), {geraEstoque});
    // Product 1 has no accounting cost, product 2 has no stock figures or cost, and product 3 is
    // not for resale. Between them they show how nulls are written and which products are left
    // out.
    tests::exec(QStringLiteral(
        "insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) values "
        "(1, 'ANEL', 'S', 4.5, 3, 12.25, null), (2, 'BRINCO', 'S', null, null, null, 7.125), "
        "(3, 'BANHO', 'N', 0, 0, 10, 10)"));
    // Yesterday's rows stay; a row of today from an earlier snapshot would stop a new one.
    tests::exec(QStringLiteral("insert into estoque (codprod, qt, dtestoque) "
                               "values (1, 99, current_date - interval 1 day)"));
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));

    // Products 1 and 2 give two rows for today and product 3 gives none. With yesterday's seeded
    // row that makes three in total, and just that one row when no snapshot is taken.
    QCOMPARE(count(QStringLiteral("select count(*) from estoque where dtestoque = current_date")),
             taken ? 2 : 0);
    QCOMPARE(count(QStringLiteral("select count(*) from estoque")), taken ? 3 : 1);
    // The snapshot also changes the product itself: the null cost of product 2 is replaced in
    // cadprod. Without a snapshot it stays null.
    QCOMPARE(tests::scalar(QStringLiteral("select pcusto is null from cadprod where codprod = 2"))
                 .toInt(),
             taken ? 0 : 1);
    if (!taken)
        return;
    // Null figures are written as 0, as product 2 shows with 0 for qt, quota and vlcusto.
    // concat_ws skips nulls, so a column left null would shorten the text and fail the comparison
    // instead of passing as an empty place.
    QCOMPARE(tests::scalar(QStringLiteral(
                 "select group_concat(concat_ws('|', codprod, qt, codusur, usuario, hora, quota, "
                 "vlcusto, custocont) order by codprod separator ';') from estoque "
                 "where dtestoque = current_date")).toString(),
             QStringLiteral("1|4.5|1|ADMIN|10:30:00|3|12.25|0;2|0|1|ADMIN|10:30:00|0|0|7.125"));

    // A second snapshot the same day writes nothing more.
    window->GeraEstoqueDoDia();
    QCOMPARE(count(QStringLiteral("select count(*) from estoque where dtestoque = current_date")), 2);
}

// Two workstations starting at once: the second waits for the first's
// snapshot of the day and writes none of its own, so the day reads one row
// per product.
void TestTLogin::snapshotOfTwoWorkstationsAtOnce()
{
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, "
                               "custocont) values (1, 'ANEL', 'S', 4, 3, 2, 1), (2, 'BRINCO', 'S', 1, 1, 1, 1)"));
    // The first workstation runs the snapshot on its own connection and keeps its work open until
    // somebody waits for it. A failure there is thrown, since the checks of the test framework
    // belong to the test's own function.
    tests::OtherWorkstation first(tests::heldUntilWaitedFor([](platform::Connection &c) {
        if (shell::takeStockSnapshot(c, QStringLiteral("2"), QStringLiteral("ANA")) != shell::SnapshotOutcome::Taken)
            throw std::runtime_error("snapshot not taken");
    }));
    // Without this wait the second snapshot could run first, and ADMIN would be the one to take
    // it.
    first.waitUntilReached();
    QCOMPARE(shell::takeStockSnapshot(tests::TestDatabase::connection(), QStringLiteral("1"), QStringLiteral("ADMIN")),
             shell::SnapshotOutcome::AlreadyTaken);
    QCOMPARE(first.finish(), QString());
    // Every row carries ANA, the first user's name, and each product appears once, so the second
    // snapshot added nothing.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codprod, usuario) order by codprod) "
                                          "from estoque where dtestoque = current_date")).toString(),
             QStringLiteral("1|ANA,2|ANA"));
}

// The next day's snapshot writes a row for each product whose figures or
// resale mark changed since the last one, however they changed (the stock
// writer, a plain update of a cost, a new product), and none for the others.
void TestTLogin::snapshotReadsTheProductsChangedSince_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("written");
    // This lists the products given a row on the second day. The next column lists those whose
    // latest row is still open, whichever day it was written on.
    QTest::addColumn<QString>("stillHolding");
    // The values "qtestoque" and "quota" are marks that the body turns into calls of the stock
    // writers. The other rows hold a statement to be run as it stands.
    QTest::newRow("estoque") << QStringLiteral("qtestoque") << QStringLiteral("1") << QStringLiteral("1,2");
    QTest::newRow("estoque_fiscal") << QStringLiteral("quota") << QStringLiteral("1") << QStringLiteral("1,2");
    QTest::newRow("custo") << QStringLiteral("update cadprod set pcusto = 8 where codprod = 1")
                           << QStringLiteral("1") << QStringLiteral("1,2");
    QTest::newRow("custo_contabil") << QStringLiteral("update cadprod set custocont = 0.5 where codprod = 1")
                                    << QStringLiteral("1") << QStringLiteral("1,2");
    // Product 3 was not for resale on the first day and had no row then, so its return writes its
    // first one and adds it to the open rows.
    QTest::newRow("de_volta_a_revenda") << QStringLiteral("update cadprod set revenda = 'S' where codprod = 3")
                                        << QStringLiteral("3") << QStringLiteral("1,2,3");
    // A product that leaves resale gets no new row, but its open row is closed, which leaves only
    // product 2 holding.
    QTest::newRow("fora_da_revenda") << QStringLiteral("update cadprod set revenda = 'N' where codprod = 1")
                                     << QString() << QStringLiteral("2");
    QTest::newRow("produto_novo")
        << QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) "
                          "values (4, 'COLAR', 'S', 1, 1, 1, 1)")
        << QStringLiteral("4") << QStringLiteral("1,2,4");
    // The description is not one of the snapshot's figures, so changing it writes nothing.
    QTest::newRow("so_a_descricao") << QStringLiteral("update cadprod set descricao = 'ANEL DOURADO' where codprod = 1")
                                    << QString() << QStringLiteral("1,2");
}

void TestTLogin::snapshotReadsTheProductsChangedSince()
{
    QFETCH(QString, change);
    QFETCH(QString, written);
    QFETCH(QString, stillHolding);
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, "
                               "custocont) values (1, 'ANEL', 'S', 4, 3, 2, 1), (2, 'BRINCO', 'S', 1, 1, 1, 1), "
                               "(3, 'BANHO', 'N', 0, 0, 10, 10)"));
    platform::Connection &connection = tests::TestDatabase::connection();
    // The first day's snapshot is the base for comparison: it writes products 1 and 2 and uses up
    // the changes recorded when they were inserted.
    QCOMPARE(shell::takeStockSnapshot(connection, QStringLiteral("1"), QStringLiteral("ADMIN")),
             shell::SnapshotOutcome::Taken);
    // Moves the server's date forward for the rest of the test. On the same day the second
    // snapshot would answer AlreadyTaken and write nothing.
    const tests::ServerClock tomorrow(tests::kNow.addDays(1));
    if (change == u"qtestoque")
        tests::physicalStockTo({1}, stock::Quantity::parse(QStringLiteral("6"), u'.'), QVariant());
    else if (change == u"quota")
        tests::fiscalStockTo(1, stock::Quantity::parse(QStringLiteral("5"), u'.'));
    else
        tests::exec(change);
    // The outcome is Taken even in the rows where no product changed and no row is written.
    QCOMPARE(shell::takeStockSnapshot(connection, QStringLiteral("1"), QStringLiteral("ADMIN")),
             shell::SnapshotOutcome::Taken);
    // group_concat over no rows gives null, which reads as an empty text and matches the rows
    // whose written column is empty.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codprod order by codprod) from estoque "
                                          "where dtestoque = current_date")).toString(),
             written);
    // A row still in force ends on 9999-12-31. In the stock row product 1 has rows on both days,
    // yet the expected text is "1,2" and not "1,1,2", so writing the new row must also have closed
    // the old one.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codprod order by codprod) from estoque "
                                          "where dtfinal = '9999-12-31'")).toString(),
             stillHolding);
}

// A product changed by another workstation while the day's snapshot is
// being taken waits for it, and the next day's snapshot writes its new
// figures: the snapshot forgets only the changes it read.
void TestTLogin::snapshotKeepsAChangeMadeWhileItRuns()
{
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, "
                               "custocont) values (1, 'ANEL', 'S', 4, 3, 2, 1), (2, 'BRINCO', 'S', 1, 1, 1, 1)"));
    tests::OtherWorkstation first(tests::heldUntilWaitedFor([](platform::Connection &c) {
        if (!stock::snapshot::takeToday(QStringLiteral("2"), QStringLiteral("ANA"), &c))
            throw std::runtime_error("snapshot not taken");
    }));
    first.waitUntilReached();
    // This update runs while the first workstation holds its snapshot open, so it waits. The
    // waiting is what lets the first one finish.
    tests::exec(QStringLiteral("update cadprod set pcusto = 7 where codprod = 2"));
    QCOMPARE(first.finish(), QString());
    // The day's rows hold the costs from before the change: product 2 is written with 1, not 7.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codprod, vlcusto) order by codprod) "
                                          "from estoque where dtestoque = current_date")).toString(),
             QStringLiteral("1|2,2|1"));
    const tests::ServerClock tomorrow(tests::kNow.addDays(1));
    QCOMPARE(shell::takeStockSnapshot(tests::TestDatabase::connection(), QStringLiteral("1"), QStringLiteral("ADMIN")),
             shell::SnapshotOutcome::Taken);
    // Only product 2 is written, with its new cost of 7. Had the first snapshot discarded the
    // change along with those it had read, no row would appear here.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codprod, vlcusto) order by codprod) "
                                          "from estoque where dtestoque = current_date")).toString(),
             QStringLiteral("2|7"));
}

void TestTLogin::cleanUpsSpareReferencedCustomers()
{
    // Each customer stands for one case: 10 is named by an order, 11 by a title with a value, 12
    // by an invoice, 13 by nothing, and 14 has a name.
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values "
                               "(10, null), (11, null), (12, null), (13, null), (14, 'ANA')"));
    tests::exec(QStringLiteral("insert into pedido (numped, codcli) values (1, 10)"));
    // Titles 2 and 3, with a value of 0 and of null, are both deleted. Title 1 has a value, so it
    // stays and keeps customer 11.
    tests::exec(QStringLiteral("insert into contasreceber (codrec, codcli, vlliq) values "
                               "(1, 11, 50), (2, 14, 0), (3, 14, null)"));
    tests::exec(QStringLiteral("insert into nfsaidas (numtranssaida, numnota, codcli) values (1, 1, 12)"));
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // Only 13 goes, being without a name and without any row that refers to it.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codcli order by codcli) from cadcliente"))
                 .toString(),
             QStringLiteral("10,11,12,14"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codrec) from contasreceber")).toString(),
             QStringLiteral("1"));
}

void TestTLogin::cleanUpsSpareCustomersMoneyNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // The rows come from the program's own list of money columns, so a column added to that list
    // for the customer register is tested without a change here. Columns that name other registers
    // are skipped.
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        if (qstrcmp(c.registerTable, "cadcliente") == 0)
            QTest::addRow("%s.%s", c.table, c.column) << QString::fromLatin1(c.table) << QString::fromLatin1(c.column);
}

// A nameless customer any money row names, as the schema's checks list them,
// stays: the row would name nobody.
void TestTLogin::cleanUpsSpareCustomersMoneyNames()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    // The table comes from the data row and may not be among those init empties, so it is cleared
    // before the test and again at the end.
    tests::truncate({table});
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (20, null), (21, null)"));
    // A title with a value: the login deletes one without.
    tests::exec(QStringLiteral("insert into %1 set %2 = 20%3")
                    .arg(table, column, table == u"contasreceber" ? QStringLiteral(", vlliq = 1") : QString()));
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // Customer 21 is the control: it is nameless too but no row names it, so it must go. Had both
    // stayed, the clean-up might simply not have run.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(codcli order by codcli) from cadcliente")).toString(),
             QStringLiteral("20"));
    tests::truncate({table});
}

// New order, quote and service order headers the user left empty (no
// customer, no line, never billed), by a workstation stopped before it could
// remove them, go at his next login; a header of another user, or with
// anything of its own, or of another kind of order, stays.
void TestTLogin::cleanUpsTakeTheUsersEmptyOrderHeaders()
{
    // The order lines are not among the tables init empties. A leftover line with the number of
    // one of these orders would make an empty header look used and keep it.
    tests::exec(QStringLiteral("delete from pedidoitens"));
    tests::registered(tests::Register::Customer, {10});
    tests::registered(tests::Register::Product, {1});
    // Orders 1, 2 and 3 are empty headers of the three kinds and go, whether the customer is 0 or
    // null. Each of the others differs in one point: 4 is another user's, 5 has a customer, 6 gets
    // a line below, 7 is billed and 8 is of another kind.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, codusur, usuariodig, codcli, dtfatura)
        values (1, 'V', '1', 'ADMIN', 0, null), (2, 'O', '1', 'ADMIN', null, null),
               (3, 'S', '1', 'ADMIN', 0, null), (4, 'V', '2', 'MARIA', 0, null),
               (5, 'V', '1', 'ADMIN', 10, null), (6, 'V', '1', 'ADMIN', 0, null),
               (7, 'V', '1', 'ADMIN', 0, '2026-03-16'), (8, 'I', '1', 'ADMIN', 0, null))"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt) values (6, 1, 1)"));
    // Started moments ago or hours ago by the same login elsewhere: the recent
    // one may still be in a clerk's hands and stays; the old one goes.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, codusur, usuariodig, codcli, dtpedido, HrPedido)
        values (9, 'V', '1', 'ADMIN', 0, ?, ?), (10, 'O', '1', 'ADMIN', 0, ?, ?))"),
                {tests::kNow.date(), tests::kNow.time().addSecs(-10 * 60),
                 tests::kNow.date(), tests::kNow.time().addSecs(-3 * 3600)});
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // Order 9 was started at 10:20, ten minutes before the fixed time, and stays. Order 10 was
    // started at 07:30 and goes with the first three, which carry no date at all.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numped order by numped) from pedido")).toString(),
             QStringLiteral("4,5,6,7,8,9"));
}

// A sales order this workstation left before its Save (the program killed
// with a line typed) is offered at the next login here, whoever logs in:
// "Não" to finishing it, then "Sim" to removing it, and it goes with its
// line. Another workstation's, started moments ago, may be in hand there.
void TestTLogin::loginOffersTheWorkstationsUnsavedOrder()
{
    tests::exec(QStringLiteral("delete from pedidoitens"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (91, 'ANA LIMA')"));
    // Order 11 belongs to MARIA but carries this workstation's name, while 12 belongs to ADMIN,
    // who logs in, but carries another's. Only 11 is offered, so the workstation decides and not
    // the user.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, codusur, usuariodig, codcli, dtpedido, HrPedido, Estacao)
        values (11, 'V', '2', 'MARIA', 91, ?, ?, ?), (12, 'V', '1', 'ADMIN', 91, ?, ?, 'OUTRA'))"),
                {tests::kNow.date(), tests::kNow.time(), CurrentWorkstation(), tests::kNow.date(),
                 tests::kNow.time()});
    tests::registered(tests::Register::Product, {1});
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, vlliq) values (11, 1, 2, 90), "
                               "(12, 1, 1, 45)"));
    // The answers are used up in the order the questions come: the first declines finishing the
    // order, the second confirms its removal. The other way round would accept finishing it.
    tests::dialogs().answer(platform::Button::No);
    tests::dialogs().answer(platform::Button::Yes);
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QStringList texts;
    for (const tests::RecordedDialog &box : shelltest::takeBoxes())
        texts << box.text;
    // The line's value of 90 is what the first question shows as R$ 90,00. Two texts and no more
    // also show that order 12 brought up no question.
    QCOMPARE(texts, (QStringList{QStringLiteral("O pedido 11 do cliente ANA LIMA, no valor de R$ 90,00, não foi "
                                                "salvo. Deseja terminá-lo agora?"),
                                 QStringLiteral("Deseja excluir o pedido 11, que não foi salvo?")}));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numped) from pedido where numped in (11, 12)"))
                 .toString(),
             QStringLiteral("12"));
    QCOMPARE(count(QStringLiteral("select count(*) from pedidoitens where numped = 11")), 0);
}

// Documents a stopped workstation left half-typed where no list offers them
// go at their user's next login: those started before the hours named (or
// the day before), never saved. One of another user, one started moments ago
// (in hand, perhaps, at another workstation of the same login) and every
// saved one stay. Each table's keys that stay are listed.
void TestTLogin::cleanUpsTakeTheUsersLeftDocuments()
{
    using namespace Qt::StringLiterals;
    const QString yesterday = u"2026-03-15"_s;
    // These tables are not in the list init empties. The keys are compared as whole lists at the
    // end, so a row left by another test would fail them.
    tests::truncate({u"producao"_s, u"producaoitens"_s, u"troca"_s, u"trocaitens"_s, u"custodia"_s,
                     u"custodiaitens"_s, u"deposito"_s, u"depositoitens"_s, u"depositodinheiro"_s, u"recibo"_s,
                     u"reciboitens"_s, u"pedidocompra"_s, u"pedidocompraitens"_s, u"nfsaidasitens"_s,
                     u"pedidoitens"_s, u"vale"_s, u"extratoitens"_s});
    // 1 left, 2 started today, 3 of another user, 4 saved.
    tests::exec(u"insert into producao (codproducao, dtproducao, codusuario, EstoqueFisico) values "
                u"(1, ?, 1, null), (2, ?, 1, null), (3, ?, 2, null), (4, ?, 1, 'S')"_s,
                {yesterday, tests::kNow.date(), yesterday, yesterday});
    // One line belongs to the document that goes and one to a saved document. The lines must
    // follow their header: the first is removed and the second stays.
    tests::exec(u"insert into producaoitens (codproducao, codprod, qt) values (1, 1, 5), (4, 1, 5)"_s);
    // 1 left three hours ago, 2 ten minutes ago, 3 of another user, 4 a saved
    // warranty return (order 0), 5 a saved exchange.
    tests::exec(u"insert into troca (CodTroca, NumPed, DtTroca, HrTroca, CodUsur, EmDigitacao) values "
                u"(1, 0, '2026-03-16', '07:30:00', 1, 'S'), (2, 0, '2026-03-16', '10:20:00', 1, 'S'), "
                u"(3, 0, '2026-03-15', '07:30:00', 2, 'S'), (4, 0, '2026-03-15', '07:30:00', 1, null), "
                u"(5, 800, '2026-03-15', '07:30:00', 1, null)"_s);
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde) values (1, 800, 1, 1), (4, 800, 2, 1)"_s);
    // Batches: 1 left, 2 started moments ago, 3 saved (its bank stored), 4
    // left by another user, whose own login takes it.
    for (const QString &table : {u"custodia"_s, u"deposito"_s}) {
        // The two batch tables have the same shape but name their key and hour columns
        // differently, so one statement serves both with the names filled in. Batch 3 has bank 0,
        // which counts as stored; only a null bank marks a batch as never saved.
        const QString key = table == u"custodia" ? u"CodCustodia"_s : u"CodDeposito"_s;
        const QString hour = table == u"custodia" ? u"HrCustodia"_s : u"HrDeposito"_s;
        tests::exec(u"insert into %1 (%2, DtReal, %3, CodUsuario, NumBanco) values "
                    u"(1, '2026-03-16', '07:30:00', 1, null), (2, '2026-03-16', '10:20:00', 1, null), "
                    u"(3, '2026-03-15', '07:30:00', 1, 0), (4, '2026-03-16', '07:30:00', 2, null)"_s.arg(table, key, hour));
        tests::exec(u"insert into %1itens (%2, CodRec, Valor) values (1, 70, 10), (3, 71, 10), (4, 72, 10)"_s.arg(
            table, key));
    }
    // 1 nothing typed, 2 with its value, 3 of another user.
    tests::registered(tests::Register::CashBox, {1, 2});
    tests::registered(tests::Register::Customer, {2});
    tests::exec(u"insert into depositodinheiro (CodDeposito, DtReal, HrDeposito, CodUsuario, Valor, CodBancoOrig, "
                u"CodBancoDest, NumBanco) values (1, '2026-03-16', '07:30:00', 1, 0, 0, 0, null), "
                u"(2, '2026-03-16', '07:30:00', 1, 10, 1, 2, null), (3, '2026-03-16', '07:30:00', 2, 0, 0, 0, null)"_s);
    // 1 left without customer, 2 of a customer, 3 from today, 4 of another user.
    tests::exec(u"insert into recibo (codrecibo, dtrecibo, codusuario, codcliente) values "
                u"(1, ?, 1, null), (2, ?, 1, 2), (3, ?, 1, null), (4, ?, 2, null)"_s,
                {yesterday, yesterday, tests::kNow.date(), yesterday});
    tests::exec(u"insert into reciboitens (codrecibo, descricao, total) values (1, 'SERVICO', 10)"_s);
    // 1 left without supplier, 2 of a supplier, 3 of another user.
    tests::exec(u"insert into pedidocompra (NumPed, DtPedido, HrPedido, CodUsuario, CodFornec) values "
                u"(1, '2026-03-16', '07:30:00', 1, null), (2, '2026-03-16', '07:30:00', 1, 1), "
                u"(3, '2026-03-16', '07:30:00', 2, null)"_s);
    tests::exec(u"insert into pedidocompraitens (NumPed, codprod, qtde) values (1, 1, 1)"_s);
    // Serie D: 101 left empty yesterday, 102 with its customer. Service
    // invoices: 103 left empty three hours ago, 104 moments ago.
    tests::exec(u"insert into nfsaidas (numtranssaida, tipo, EntSai, serie, codcli, numnota, dtemissao, hremissao, "
                u"codusur) values (101, 'A', 'SAIDA', 'D', 0, 0, ?, null, null), (102, 'A', 'SAIDA', 'D', 2, 9, ?, "
                u"null, null), (103, 'S', 'SAIDA', null, 0, null, '2026-03-16', '07:30:00', 1), "
                u"(104, 'S', 'SAIDA', null, 0, null, '2026-03-16', '10:20:00', 1)"_s,
                {yesterday, yesterday});
    // Orders of no kind of the sales screens: 11 a typed invoice's, left; 12
    // one whose invoice was built; 13 a counter sale as "Novo" left it; 14 a
    // counter sale with its line; 15 a sale to an employee never finished;
    // 16 one finished (its voucher); 17 a typed invoice's of today.
    tests::exec(u"insert into pedido (numped, tipopedido, codusur, codcli, dtpedido, faturado, dtfatura, dtvenc) "
                u"values (11, null, '1', 2, ?, 'S', ?, null), (12, null, '1', 2, ?, 'S', ?, null), "
                u"(13, null, '1', null, ?, null, null, null), (14, null, '1', 2, ?, null, null, null), "
                u"(15, null, '1', null, ?, null, ?, '2026-04-05'), (16, null, '1', null, ?, null, ?, '2026-04-05'), "
                u"(17, null, '1', 2, ?, 'S', ?, null)"_s,
                {yesterday, yesterday, yesterday, yesterday, yesterday, yesterday, yesterday, yesterday, yesterday,
                 yesterday, tests::kNow.date(), tests::kNow.date()});
    tests::registered(tests::Register::Product, {1});
    tests::exec(u"insert into pedidoitens (numped, codprod, qt) values (11, 1, 1), (14, 1, 1), (15, 1, 1), "
                u"(16, 1, 1)"_s);
    // The invoice names order 12, which is all that sets it apart from 11. It keeps the order, and
    // its own customer keeps the invoice.
    tests::exec(u"insert into nfsaidas (numtranssaida, tipo, EntSai, numped, codcli) values (105, 'A', 'SAIDA', 12, 2)"_s);
    // The voucher names order 16, which is what marks that sale to an employee as finished. Order
    // 15 is alike in the rest, its line included, but has no voucher.
    tests::exec(u"insert into vale (codfunc, valor, numped) values (1, 10, 16)"_s);

    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    // Joins the keys left in a table in ascending order. Duplicates would be repeated, but each
    // seeded document has at most one line, so each key appears once. An emptied table gives null,
    // which reads as an empty text.
    const auto keys = [](const QString &table, const QString &key) {
        return tests::scalar(u"select group_concat(%2 order by %2) from %1"_s.arg(table, key)).toString();
    };
    QCOMPARE(keys(u"producao"_s, u"codproducao"_s), u"2,3,4"_s);
    QCOMPARE(keys(u"producaoitens"_s, u"codproducao"_s), u"4"_s);
    // Exchange 1, three hours old, is the only one to go. Exchange 2 is ten minutes old, 3 is
    // another user's, and 4 and 5 are no longer marked as being typed.
    QCOMPARE(keys(u"troca"_s, u"CodTroca"_s), u"2,3,4,5"_s);
    QCOMPARE(keys(u"trocaitens"_s, u"CodTroca"_s), u"4"_s);
    QCOMPARE(keys(u"custodia"_s, u"CodCustodia"_s), u"2,3,4"_s);
    QCOMPARE(keys(u"custodiaitens"_s, u"CodCustodia"_s), u"3,4"_s);
    QCOMPARE(keys(u"deposito"_s, u"CodDeposito"_s), u"2,3,4"_s);
    QCOMPARE(keys(u"depositoitens"_s, u"CodDeposito"_s), u"3,4"_s);
    QCOMPARE(keys(u"depositodinheiro"_s, u"CodDeposito"_s), u"2,3"_s);
    QCOMPARE(keys(u"recibo"_s, u"codrecibo"_s), u"2,3,4"_s);
    QCOMPARE(keys(u"reciboitens"_s, u"codrecibo"_s), QString());
    QCOMPARE(keys(u"pedidocompra"_s, u"NumPed"_s), u"2,3"_s);
    QCOMPARE(keys(u"pedidocompraitens"_s, u"NumPed"_s), QString());
    // Invoice 101 goes as an empty one from yesterday and 103 as one left for three hours. 102 has
    // a customer, 104 is ten minutes old and 105 belongs to order 12.
    QCOMPARE(keys(u"nfsaidas"_s, u"numtranssaida"_s), u"102,104,105"_s);
    // Orders 11, 13 and 15 go. 14 stays for its customer and line, 12 for its invoice, 16 for its
    // voucher, and 17 because it is of today.
    QCOMPARE(keys(u"pedido"_s, u"numped"_s), u"12,14,16,17"_s);
    // The lines of 11 and 15 went with their orders, so having a line does not by itself keep an
    // order of these kinds.
    QCOMPARE(keys(u"pedidoitens"_s, u"numped"_s), u"14,16"_s);
}

void TestTLogin::logoffThenAnotherUser()
{
    // Profile 2 is given a single right, cadclient, so the rights read after the change of user
    // differ from ADMIN's in both directions of the check below.
    tests::seedProfile(2, QStringLiteral("VENDEDOR"), {QStringLiteral("cadclient")});
    tests::seedUser(2, QStringLiteral("MARIA"), tests::quickHash(QStringLiteral("m1")), 2);
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QCOMPARE(CurrentProfileCode, QStringLiteral("1"));

    // The handler is registered before Logoff1 is triggered, because the login window for the next
    // user opens and closes inside that call.
    tests::dialogs().onModal(QStringLiteral("TLogin"),
                             shelltest::typeLogin(QStringLiteral("MARIA"), QStringLiteral("m1")));
    window->Logoff1->trigger();
    QVERIFY(!window->endRequested());
    QCOMPARE(CurrentLogin, QStringLiteral("MARIA"));
    QCOMPARE(CurrentUserCode, QStringLiteral("2"));
    QCOMPARE(CurrentProfileCode, QStringLiteral("2"));
    // MARIA has no employee, so the code must be empty and not carry over a value from the session
    // before.
    QCOMPARE(CurrentEmployeeCode, QString());
    QCOMPARE(CurrentMensagensFinanc, QStringLiteral("N"));
    QCOMPARE(text(window->QueryLogin, "cadclient"), QStringLiteral("S"));
    // ADMIN's profile has this right and MARIA's does not. An 'N' shows that QueryLogin was read
    // again for the new user.
    QCOMPARE(text(window->QueryLogin, "cadusuario"), QStringLiteral("N"));
    QCOMPARE(window->pstatus->panelText(2), QStringLiteral("00002"));
    QCOMPARE(window->btnLogoff->text(), QStringLiteral("Logoff de: MARIA"));
}

void TestTLogin::cancelEndsTheProgram()
{
    shelltest::MainWindow window;
    tests::dialogs().onModal(QStringLiteral("TLogin"), [](QDialog *w) {
        static_cast<TLogin *>(w)->BitBtn2->click();
        return -1;
    });
    QVERIFY(!window->ShowLogin());
    // Init cleared the program state, so an empty name here means that cancelling set no current
    // user.
    QVERIFY(CurrentLogin.isEmpty());
}

// The test class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has
// to be included at the end, where the class is already known.
TARVELO_TEST_MAIN(TestTLogin)
#include "tst_tlogin.moc"
