#include "tests/support/widgets.h"

#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "registers/tfrmcadsecao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::Button;

// A private server of its own (the shared test server must stay up for the
// other tests): restarted and frozen under an open window, and closed to the
// machine's other users.
namespace {

const QString kLost = QStringLiteral("A conexão com o servidor foi perdida");

int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("tempo esgotado: ") + program;
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// kill -STOP returns before the kernel has stopped every thread of the
// server; a statement that reaches a thread still running gets through. True
// once every thread shows as stopped ('T' in its stat line).
bool allThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return false;
    for (const QString &thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // a thread that ended meanwhile
        const QByteArray line = stat.readAll();
        // The state follows the command name, which is in parentheses.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || line.size() < close + 3 || line.at(close + 2) != 'T')
            return false;
    }
    return true;
}

} // namespace

class TestConexao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void servidorReiniciadoSobJanelaAberta();
    void servidorCongeladoNaoPrendeOPrograma();
    void trabalhoLongoEsperaAlemDoLimite();
    void soODonoAlcancaOServidor();
    void partidaLogoAposMorte();

private:
    bool server(const QString &command);
    qint64 serverPid() const;
    void editSection(TfrmCadSecao &w);
    QString storedSection();

    // mariadb-install-db cannot take a folder with blanks in its name. The
    // test command names a folder in memory when it has one: the server is
    // made, filled with a whole schema and restarted here, each slow on a
    // busy disk.
    QTemporaryDir m_dir{qEnvironmentVariable("TARVELO_TEST_SERVER_ROOT", QDir::tempPath()) +
                        QStringLiteral("/tst_conexao-XXXXXX")};
    int m_port = 0;
    QString m_password;
    std::unique_ptr<platform::Connection> m_connection;
};

bool TestConexao::server(const QString &command)
{
    const QString script =
        qEnvironmentVariable("TARVELO_SOURCE_DIR") + QStringLiteral("/scripts/dbserver");
    QStringList arguments{command, m_dir.path()};
    if (command == u"start")
        arguments << QString::number(m_port);
    const Run r = run(script, arguments);
    if (r.exitCode != 0)
        qWarning("%s", qPrintable(r.output));
    return r.exitCode == 0;
}

qint64 TestConexao::serverPid() const
{
    QFile file(m_dir.filePath(QStringLiteral("run/mysqld.pid")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

void TestConexao::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARVELO_SOURCE_DIR"), "TARVELO_SOURCE_DIR não definido");
    QVERIFY(m_dir.isValid());
    m_port = freePort();
    qputenv("TARVELO_DB_FAST", "1");
    QVERIFY(server(QStringLiteral("start")));
    QFile secret(m_dir.filePath(QStringLiteral("root-password")));
    QVERIFY(secret.open(QIODevice::ReadOnly));
    m_password = QString::fromLatin1(secret.readAll().trimmed());

    m_connection = std::make_unique<platform::Connection>(QStringLiteral("privada"));
    m_connection->setServer(QStringLiteral("127.0.0.1"));
    m_connection->setPort(m_port);
    m_connection->setPassword(m_password);
    db::createDatabase(*m_connection, QStringLiteral("tst_conexao"), db::Contents::Schema, true);
}

void TestConexao::cleanupTestCase()
{
    platform::Connection::setDefaultConnection(&tests::TestDatabase::connection());
    m_connection.reset();
    if (serverPid() > 0)
        ::kill(pid_t(serverPid()), SIGCONT);
    server(QStringLiteral("stop"));
}

void TestConexao::init()
{
    tests::TestCase::init();
    platform::Connection::setDefaultConnection(m_connection.get());
    m_connection->setTimeouts(5, platform::Connection::kInteractiveSeconds);
    m_connection->open();
    QSqlQuery q(m_connection->database_());
    QVERIFY(q.exec(QStringLiteral("delete from cadsecao")));
    QVERIFY(q.exec(QStringLiteral("insert into cadsecao (codsecao, secao) values (1, 'ANEIS')")));
}

void TestConexao::cleanup()
{
    platform::Connection::setDefaultConnection(&tests::TestDatabase::connection());
    tests::TestCase::cleanup();
}

void TestConexao::editSection(TfrmCadSecao &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.DBGrid1->dataset()->Locate(QStringLiteral("codsecao"), 1));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    type(w.edtSecao, QStringLiteral("aneis finos"));
}

QString TestConexao::storedSection()
{
    m_connection->ensureOpen();
    QSqlQuery q(m_connection->database_());
    if (!q.exec(QStringLiteral("select secao from cadsecao where codsecao = 1")) || !q.next())
        return q.lastError().text();
    return q.value(0).toString();
}

void TestConexao::servidorReiniciadoSobJanelaAberta()
{
    TfrmCadSecao w;
    editSection(w);
    QVERIFY(server(QStringLiteral("stop")));
    QVERIFY(server(QStringLiteral("start")));

    // The connection the restart dropped while the clerk typed held nothing
    // of his: it is opened anew before the save sends anything, and the save
    // goes through at the first press.
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!w.isEditing());
    QCOMPARE(storedSection(), QStringLiteral("ANEIS FINOS"));
}

void TestConexao::servidorCongeladoNaoPrendeOPrograma()
{
    m_connection->setTimeouts(2, 2);
    m_connection->open();
    TfrmCadSecao w;
    editSection(w);
    const qint64 pid = serverPid();
    QVERIFY(pid > 0);
    QVERIFY(::kill(pid_t(pid), SIGSTOP) == 0);
    auto resume = qScopeGuard([&] { ::kill(pid_t(pid), SIGCONT); });
    QTRY_VERIFY_WITH_TIMEOUT(allThreadsStopped(pid), 5000);

    QElapsedTimer clock;
    clock.start();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const qint64 waited = clock.elapsed();
    const QStringList shown = tests::dialogs().takeTexts();
    // What the window was left in tells a save that never reached the server
    // from one that got through.
    QVERIFY2(shown.size() == 1, qPrintable(QStringLiteral("%1 caixas em %2 ms, modo %3, conjunto no estado %4, "
                                                          "texto \"%5\"")
                                               .arg(shown.size())
                                               .arg(waited)
                                               .arg(int(w.mode()))
                                               .arg(int(w.DBGrid1->dataset()->State()))
                                               .arg(w.edtSecao->text())));
    QVERIFY2(shown.first().startsWith(kLost), qPrintable(shown.first()));
    QVERIFY2(waited < 20000, qPrintable(QString::number(waited)));
    QCOMPARE(w.mode(), RegisterWindow::Mode::Editing);

    ::kill(pid_t(pid), SIGCONT);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!w.isEditing());
    QCOMPARE(storedSection(), QStringLiteral("ANEIS FINOS"));
}

// A screen's statement gives up on a frozen server after the interactive
// limit; a long job (a backup, a report over years) waits its own, longer
// one, and the screens after it are back to the short limit.
void TestConexao::trabalhoLongoEsperaAlemDoLimite()
{
    QCOMPARE(platform::Connection::kInteractiveSeconds, 10);
    QCOMPARE(m_connection->readWriteTimeout(), platform::Connection::kInteractiveSeconds);
    m_connection->setTimeouts(2, 2, 30);
    m_connection->open();
    const qint64 pid = serverPid();
    QVERIFY(pid > 0);
    auto resume = qScopeGuard([&] { ::kill(pid_t(pid), SIGCONT); });
    QElapsedTimer clock;
    {
        const platform::LongJob job(m_connection.get());
        QCOMPARE(m_connection->readWriteTimeout(), 30);
        QVERIFY(::kill(pid_t(pid), SIGSTOP) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(allThreadsStopped(pid), 5000);
        // The server wakes after twice the interactive limit.
        std::thread wake([pid] {
            std::this_thread::sleep_for(std::chrono::seconds(4));
            ::kill(pid_t(pid), SIGCONT);
        });
        clock.start();
        const QVariant answer = platform::sql::value("select count(*) from cadsecao");
        const qint64 waited = clock.elapsed();
        wake.join();
        QCOMPARE(answer.toInt(), 1);
        QVERIFY2(waited >= 3000, qPrintable(QString::number(waited)));
    }
    QCOMPARE(platform::sql::value("select count(*) from cadsecao").toInt(), 1);
    QCOMPARE(m_connection->readWriteTimeout(), 2);
}

void TestConexao::soODonoAlcancaOServidor()
{
    // The server never runs as the OS root.
    QFile status(QStringLiteral("/proc/%1/status").arg(serverPid()));
    QVERIFY(status.open(QIODevice::ReadOnly));
    const QString uid = QString::fromLatin1(status.readAll())
                            .section(QStringLiteral("Uid:"), 1)
                            .simplified()
                            .section(u' ', 0, 0);
    QVERIFY2(uid != u"0", qPrintable(uid));

    // Every root account has the password.
    QSqlQuery q(m_connection->database_());
    QVERIFY(q.exec(QStringLiteral("select count(*) from mysql.user where user = 'root' and "
                                  "authentication_string = ''")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.exec(QStringLiteral("select count(*) from mysql.user where user = ''")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);

    const QString socket = m_dir.filePath(QStringLiteral("run/mysqld.sock"));
    const QStringList client{QStringLiteral("--no-defaults"),
                             QStringLiteral("--protocol=socket"),
                             QStringLiteral("--socket=") + socket,
                             QStringLiteral("-uroot"),
                             QStringLiteral("-e"),
                             QStringLiteral("select 1")};
    const Run withoutPassword = run(QStringLiteral("mariadb"), client);
    QVERIFY(withoutPassword.exitCode != 0);
    QVERIFY2(withoutPassword.output.contains(QStringLiteral("Access denied")),
             qPrintable(withoutPassword.output));

    if (::geteuid() != 0)
        QSKIP("só o root age como outro usuário da máquina");
    // Another local user does not even reach the socket, password or not.
    const Run other = run(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                      QStringLiteral("--"), QStringLiteral("mariadb")} +
                              client + QStringList{QStringLiteral("-p") + m_password});
    QVERIFY(other.exitCode != 0);
    QVERIFY2(other.output.contains(QStringLiteral("(13)")), qPrintable(other.output));
}

// Started right after it was killed, while the old process still shuts down:
// the command waits for it to go and starts a server that answers, instead of
// saying it runs and leaving nothing listening.
void TestConexao::partidaLogoAposMorte()
{
    const qint64 pid = serverPid();
    QVERIFY(pid > 0);
    QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QVERIFY(server(QStringLiteral("start")));
    QVERIFY(serverPid() != pid);
    m_connection->open();
    QCOMPARE(storedSection(), QStringLiteral("ANEIS"));
}

TARVELO_TEST_MAIN(TestConexao)
#include "tst_conexao.moc"
