/*
 * Tests the whole program in two ways: as a separate process watched through its log output, and
 * inside the test as a main window with a real login. Both work from a temporary program folder.
 * The second also creates a demo database named after the test database, and the order of its
 * scopes makes sure the window is gone before that database is dropped.
 */
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "app/statuspanels.h"
#include "app/tfrmpincipal.h"
#include "app/tlogin.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "tests/app/shellfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

// The program as it is run: the built executable, and the database the run
// command creates.
class TestPrograma : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void programReachesItsLogin();
    void administratorLogsIntoTheDemoCompany();
};

// The executable is copied into a folder of its own with the configuration
// files, as an installation has them beside the program.
void TestPrograma::programReachesItsLogin()
{
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvelo");
    QVERIFY2(QFileInfo::exists(built), qPrintable(built));
    tests::ProgramFolder folder;
    const QString program = folder.path() + QStringLiteral("/tarvelo");
    QVERIFY(QFile::copy(built, program));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The loop below recognises the login window by a line of this log category, so its info
    // messages have to be switched on.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvelo.janelas.info=true"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(program, {});
    QVERIFY(process.waitForStarted(10000));
    QByteArray output;
    QDeadlineTimer deadline(60000);
    // Output is collected across reads because the awaited text can arrive in pieces. The loop
    // also ends when the program exits or 60 seconds have passed.
    while (!output.contains("tarvelo.janelas: TLogin") && !deadline.hasExpired()
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(500);
        output += process.readAllStandardError();
    }
    // Read before kill(), which would otherwise hide whether the program was still alive after
    // showing its login.
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(10000);
    QVERIFY2(output.contains("tarvelo.janelas: TLogin"), output.constData());
    QVERIFY(running);
}

// The starting rows and the demo company let the administrator in with the
// documented password, and the main window shows.
void TestPrograma::administratorLogsIntoTheDemoCompany()
{
    const QString demo = tests::TestDatabase::name() + QStringLiteral("_demo");
    {
        platform::Connection connection(QStringLiteral("demo"));
        connection.setServer(tests::TestDatabase::host());
        connection.setPort(tests::TestDatabase::port());
        connection.setPassword(tests::TestDatabase::password());
        db::createDatabase(connection, demo, db::Contents::StartRowsAndDemo, true);
    }
    // Runs on every way out, failed checks included. Locals are destroyed in reverse order, so the
    // window and the folder declared below go before the database is dropped.
    const auto dropDemo = qScopeGuard([&] {
        tests::exec(QStringLiteral("drop database if exists `%1`").arg(demo));
    });
    tests::ProgramFolder folder;
    folder.useDatabase(demo);
    {
        shelltest::MainWindow window;
        QVERIFY(window->started());
        QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->StatusBar1->panelText(5), QStringLiteral("JOIAS DEMONSTRAÇÃO"));
        QCOMPARE(window->Label3->text(), QStringLiteral("Bom dia ADMIN !!!"));
        platform::Connection &c = *window->UniConnection1;
        QSqlQuery q(c.database_());
        // One snapshot row per resale product of the demo.
        QVERIFY(q.exec(QStringLiteral(
            "select (select count(*) from estoque where dtestoque = current_date),"
            " (select count(*) from cadprod where revenda = 'S')")));
        QVERIFY(q.next());
        // Without this, an empty demo would pass the next comparison as 0 equal to 0.
        QVERIFY(q.value(1).toInt() > 0);
        QCOMPARE(q.value(0).toInt(), q.value(1).toInt());
    }
    ClearLoginContext();
}

TARVELO_TEST_MAIN(TestPrograma)
#include "tst_programa.moc"
