// The test harness itself, seen from outside: the sample test class
// (suportetestes_amostra.cpp) run as a test program of its own, as ctest
// runs one.
#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

namespace {

// The sample test program, started with `functions` (all when empty) and,
// when given, a model database of its own.
class Sample
{
public:
    explicit Sample(const QStringList &functions, const QString &model = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!model.isEmpty())
            env.insert(QStringLiteral("TARVELO_TEST_MODEL"), model);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("suportetestes_amostra")} + functions);
    }

    // Waits for it to end: its exit code, -1 when it did not end by itself.
    int finish()
    {
        m_process.waitForFinished(-1);
        m_output = QString::fromUtf8(m_process.readAll());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QString output() const { return m_output; }
    // The lines QtTest wrote with that beginning ("PASS   : ").
    QStringList lines(const QString &start) const
    {
        QStringList found;
        for (const QString &line : m_output.split(u'\n'))
            if (line.startsWith(start))
                found << line.mid(start.size()).trimmed();
        return found;
    }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestSuporteTestes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void excecaoFalhaSoASuaFuncao();
    void modeloEsperadoEReleitoQuandoOEsquemaMuda();
};

// A function that throws fails with what it threw; its cleanup runs and so
// does every function after it, the other rows of its table too.
void TestSuporteTestes::excecaoFalhaSoASuaFuncao()
{
    Sample sample({});
    // QtTest's exit code: the functions that failed.
    QVERIFY2(sample.finish() == 2, qPrintable(sample.output()));
    const QString c = QStringLiteral("SuporteTestesAmostra::");
    QCOMPARE(sample.lines(QStringLiteral("PASS   : ")),
             (QStringList{c + u"initTestCase()", c + u"excecaoNumaLinha(passa)", c + u"depois()",
                          c + u"cleanupTestCase()"}));
    const QStringList failed = sample.lines(QStringLiteral("FAIL!  : "));
    QCOMPARE(failed.size(), 2);
    QVERIFY2(failed[0].startsWith(c + u"erroDoBanco() exceção não tratada: ")
                 && failed[0].contains(u"tabela_que_nao_existe"),
             qPrintable(sample.output()));
    QCOMPARE(failed[1], c + u"excecaoNumaLinha(lanca) exceção não tratada: parou no meio");
    QCOMPARE(sample.lines(QStringLiteral("QINFO  : ")),
             (QStringList{c + u"erroDoBanco() limpeza", c + u"excecaoNumaLinha(passa) limpeza",
                          c + u"excecaoNumaLinha(lanca) limpeza", c + u"depois() limpeza"}));
}

// A test that starts while another makes the model waits for it longer than
// the program lets a statement take, and then copies it. A model an older
// build made (another fingerprint, triggers since changed) is made again
// from the schema files before any test copies it.
void TestSuporteTestes::modeloEsperadoEReleitoQuandoOEsquemaMuda()
{
    const QString model = QStringLiteral("tst_modelo_prova_%1").arg(QCoreApplication::applicationPid());
    const auto dropModel = qScopeGuard([&] { tests::exec(QStringLiteral("drop database if exists `%1`").arg(model)); });
    const auto inModel = [&](const char *sql) {
        return tests::scalar(QString::fromLatin1(sql).arg(QStringLiteral("`%1`").arg(model)));
    };

    {
        // Another test making the model: its lock held.
        platform::Connection maker(QStringLiteral("faz_modelo"));
        tests::TestDatabase::pointAt(maker);
        maker.open();
        QCOMPARE(platform::sql::value("select get_lock(:nome, 0)", {{"nome", model}}, &maker).toInt(), 1);
        Sample waiting({QStringLiteral("depois")}, model);
        QElapsedTimer timer;
        timer.start();
        while (tests::scalar(QStringLiteral("select count(*) from information_schema.processlist "
                                            "where state = 'User lock' and info like concat('%', ?, '%')"),
                             {model})
                   .toInt()
               == 0) {
            QVERIFY2(timer.elapsed() < 600000, "a amostra não chegou a esperar pelo modelo");
            QThread::msleep(100);
        }
        QThread::sleep(platform::Connection::kInteractiveSeconds + 2);
        platform::sql::value("select release_lock(:nome)", {{"nome", model}}, &maker);
        QVERIFY2(waiting.finish() == 0, qPrintable(waiting.output()));
    }
    const QString fingerprint = inModel("select impressao from %1.modelo_impressao").toString();
    QCOMPARE(fingerprint.size(), 64);
    const int triggers = inModel("select count(*) from %1.modelo_gatilhos").toInt();
    QVERIFY(triggers > 0);

    tests::exec(QStringLiteral("update `%1`.modelo_impressao set impressao = 'de uma compilação anterior'").arg(model));
    tests::exec(QStringLiteral("delete from `%1`.modelo_gatilhos").arg(model));
    Sample after({QStringLiteral("depois")}, model);
    QVERIFY2(after.finish() == 0, qPrintable(after.output()));
    QCOMPARE(inModel("select impressao from %1.modelo_impressao").toString(), fingerprint);
    QCOMPARE(inModel("select count(*) from %1.modelo_gatilhos").toInt(), triggers);
}

TARVELO_TEST_MAIN(TestSuporteTestes)
#include "tst_suportetestes.moc"
