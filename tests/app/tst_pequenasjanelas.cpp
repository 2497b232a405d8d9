// The SQL console (user 1 only), the indicators view, the about box and the
// device test.
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tools/devicefigures.h"
#include "app/tools/tfrmdolar.h"
#include "app/tools/tfrmexecutor.h"
#include "app/tools/tfrminformes.h"
#include "app/tools/tfrmtestehardware.h"
#include "platform/desktop.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>

using platform::Button;

namespace {

// Binary units: kGb is 1024 * 1048576 = 1073741824 bytes. Both are quint64 because the sizes built
// from them, such as 400 * kGb, don't fit in 32 bits.
constexpr quint64 kMb = 1048576;
constexpr quint64 kGb = 1024 * kMb;

} // namespace

// Every test function, and every row of a data-driven one, runs between init() and cleanup(). Each
// therefore starts as user 1, with an empty program folder, no console_teste table and an empty
// list of opened addresses.
class TestPequenasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void executorExecutaParaOUsuario1();
    void executorRecusaOutrosUsuarios_data();
    void executorRecusaOutrosUsuarios();
    void executorErroDoServidorSemSucesso();
    void dolarEscrevePaginaEAbreNoNavegador();
    void dolarSemSiteConfigurado();
    void informesMandaEmail();
    void numerosDoTesteDeHardware_data();
    void numerosDoTesteDeHardware();
    void medidoresSobemAteOsNumeros();
    void apagaOsTemporariosDoProgramaAposPerguntar();

private:
    // Held by pointer so that init() can make a new folder for each test and cleanup() can choose
    // when the old one is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Addresses the windows asked the desktop to open. The opener set in init() records them here,
    // so no browser or mail program starts during the tests.
    QList<QUrl> m_opened;
};

void TestPequenasJanelas::init()
{
    tests::TestCase::init();
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setProgramFolder(m_dir->path());
    m_opened.clear();
    // The lambda captures this object, so cleanup() has to replace it with an empty opener before
    // the object goes away.
    platform::desktopOpener() = [this](const QUrl &url) { m_opened << url; };
    CurrentUserCode = QStringLiteral("1");
    // A run that crashed never reached cleanup() and can leave the table behind, which would make
    // the "create table" statements fail.
    tests::exec(QStringLiteral("drop table if exists console_teste"));
}

// QtTest calls this even when a check has ended the test early, so the environment variables set
// halfway through a test are removed here and not in the test itself. The program folder setting
// is emptied before m_dir is reset, so it doesn't name a deleted directory.
void TestPequenasJanelas::cleanup()
{
    tests::exec(QStringLiteral("drop table if exists console_teste"));
    platform::desktopOpener() = {};
    platform::setProgramFolder(QString());
    qunsetenv("TARVELO_INDICADORES_ENDERECO");
    qunsetenv("TARVELO_EMAIL_DESENVOLVEDOR");
    CurrentUserCode.clear();
    m_dir.reset();
    tests::TestCase::cleanup();
}

void TestPequenasJanelas::executorExecutaParaOUsuario1()
{
    TfrmExecutor w;
    QCOMPARE(w.windowTitle(), QStringLiteral("EXECUTOR DE COMANDO"));
    w.Memo1->setPlainText(QStringLiteral("create table console_teste (n int)"));
    // The answer has to be queued before the click, because the box is opened and closed inside
    // click().
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Comando executado com sucesso"));
    QCOMPARE(boxes.first().icon, platform::Icon::Information);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from console_teste")).toInt(), 0);

    // Texts that look like parameters go to the server as typed.
    w.Memo1->setPlainText(QStringLiteral("insert into console_teste values (length(':n'))"));
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    // Taking the boxes also empties the record, so a later count sees only new ones.
    tests::dialogs().take();
    // length(':n') is 2, one for the colon and one for the letter. A stored 2 shows that the
    // literal wasn't treated as a placeholder and replaced on the way.
    QCOMPARE(tests::scalar(QStringLiteral("select n from console_teste")).toInt(), 2);

    w.Button3->click();
    QCOMPARE(w.Memo1->toPlainText(), QString());
}

// The "11" row catches a check that only looks at the first character of the code, and the empty
// row stands for nobody logged in.
void TestPequenasJanelas::executorRecusaOutrosUsuarios_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("usuario_2") << QStringLiteral("2");
    QTest::newRow("usuario_11") << QStringLiteral("11");
    QTest::newRow("ninguem") << QString();
}

void TestPequenasJanelas::executorRecusaOutrosUsuarios()
{
    QFETCH(QString, user);
    // Replaces the "1" from init() before the window is built, so the result doesn't depend on
    // whether the window reads the code when it is created or when the button is clicked.
    CurrentUserCode = user;
    TfrmExecutor w;
    w.Memo1->setPlainText(QStringLiteral("create table console_teste (n int)"));
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Somente o administrador do sistema (usuário 1) "
                                                "pode executar comandos."));
    // Looks the table up in the catalogue, since selecting from a table that shouldn't exist would
    // itself be an error. A count of 0 shows the refusal came before the statement reached the
    // server, and database() keeps tables of other schemas out.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from information_schema.tables where "
                                          "table_schema = database() and table_name = "
                                          "'console_teste'"))
                 .toInt(),
             0);
}

// Runs three texts through one window: two good statements, a good one followed by a bad one, and
// a syntax error. Rows add up across them: the first text leaves 1 row and the second adds another
// before its failing half. The final count of 2 shows that the insert is kept when the statement
// after it fails.
void TestPequenasJanelas::executorErroDoServidorSemSucesso()
{
    TfrmExecutor w;
    // Two statements go as one text; the server runs both.
    w.Memo1->setPlainText(
        QStringLiteral("create table console_teste (n int); insert into console_teste values (1)"));
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Comando executado com sucesso")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from console_teste")).toInt(), 1);

    // The second one refused: no success is told.
    w.Memo1->setPlainText(QStringLiteral("insert into console_teste values (2); "
                                         "insert into tabela_que_nao_existe values (1)"));
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    // Exactly one box means the error isn't accompanied by a success message for the first
    // statement. The failure belongs to the second statement, so the results of the whole text
    // must be read before success is told.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    QVERIFY2(boxes.first().text.contains(QStringLiteral("tabela_que_nao_existe")),
             qPrintable(boxes.first().text));

    w.Memo1->setPlainText(QStringLiteral("selec 1"));
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains(QStringLiteral("SQL syntax")), qPrintable(boxes.first().text));
    // The connection goes on working.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from console_teste")).toInt(), 2);
}

// Building the window does all the work: the page is written and opened without a click or a
// show().
void TestPequenasJanelas::dolarEscrevePaginaEAbreNoNavegador()
{
    // The customer map's page of the same name is replaced.
    QFile old(TfrmDolar::pagePath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("<html>mapa</html>");
    old.close();
    // Set before the window is built, and without a final slash. The expected page has exactly one
    // slash after the host, both in the link and before indicadores.php.
    qputenv("TARVELO_INDICADORES_ENDERECO", "https://indicadores.example.com.br");
    TfrmDolar w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Consulta o Dollar"));
    QFile page(TfrmDolar::pagePath());
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Compares the whole file, so any remainder of the older page would fail here. The accents are
    // HTML entities, which keeps the page plain ASCII whatever encoding the browser assumes.
    QCOMPARE(QString::fromUtf8(page.readAll()),
             QStringLiteral("<a href=\"https://indicadores.example.com.br/\" target=\"_blank\">"
                            "<img src=\"https://indicadores.example.com.br/indicadores.php\" "
                            "alt=\"Corre&ccedil;&atilde;o monet&aacute;ria e c&aacute;lculos "
                            "trabalhistas\" title=\"Corre&ccedil;&atilde;o monet&aacute;ria e "
                            "c&aacute;lculos trabalhistas\" border=\"0\"></a>"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(TfrmDolar::pagePath())});
    w.btnSair->click();
    QVERIFY(!w.isVisible());
}

// With no address in the environment and a new program folder, the window opens nothing and writes
// no page. Its label names the setting that has to be filled in.
void TestPequenasJanelas::dolarSemSiteConfigurado()
{
    TfrmDolar w;
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!QFile::exists(TfrmDolar::pagePath()));
    QVERIFY(w.lblPagina->text().contains(QStringLiteral("indicadores/endereco")));
}

void TestPequenasJanelas::informesMandaEmail()
{
    {
        // Built in a scope of its own while no address is set. The second window is created after
        // qputenv, because the button's state and the address are checked on a new window.
        TfrmInformes w;
        QVERIFY(!w.Button1->isEnabled());
    }
    qputenv("TARVELO_EMAIL_DESENVOLVEDOR", "dev@corvane.test");
    TfrmInformes w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Informações sobre o sistema"));
    QCOMPARE(w.Label1->text(), QStringLiteral("Corvane Sistemas"));
    w.Button1->click();
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().scheme(), QStringLiteral("mailto"));
    QCOMPARE(m_opened.first().path(), QStringLiteral("dev@corvane.test"));
    // The spaces are percent-encoded inside the address, so the query is decoded before it is
    // compared.
    QCOMPARE(m_opened.first().query(QUrl::FullyDecoded),
             QStringLiteral("subject=A respeito do sistema."));
}

// The gauges are listed as memory in use, memory free, disk free and disk used, in percent. The
// texts follow the order in which numerosDoTesteDeHardware() collects them.
void TestPequenasJanelas::numerosDoTesteDeHardware_data()
{
    QTest::addColumn<int>("load");
    QTest::addColumn<quint64>("diskFree");
    QTest::addColumn<quint64>("disk");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("gauges");
    // 100 of 400 GB free gives 25 % free and 75 % used, and a load of 37 leaves 63 % of memory
    // free.
    QTest::newRow("carga_37") << 37 << 100 * kGb << 400 * kGb
                              << QStringList{QStringLiteral("Em uso : 37 %"),
                                             QStringLiteral("Livre : 63 %"),
                                             QStringLiteral("100,00 GB Livres no HD"),
                                             QStringLiteral("400,00 GB Tamanho do HD"),
                                             QStringLiteral("300,00 GB Usados do HD")}
                              << QList<int>{37, 63, 25, 75};
    // A disk size of zero must give zero gauges, not a division by zero. Used stays at 0 as well,
    // not 100 minus the free share.
    QTest::newRow("disco_ilegivel") << 90 << quint64(0) << quint64(0)
                                    << QStringList{QStringLiteral("Em uso : 90 %"),
                                                   QStringLiteral("Livre : 10 %"),
                                                   QStringLiteral("0,00 GB Livres no HD"),
                                                   QStringLiteral("0,00 GB Tamanho do HD"),
                                                   QStringLiteral("0,00 GB Usados do HD")}
                                    << QList<int>{90, 10, 0, 0};
    // Sizes in bytes, to force rounding: 2 of 3 is 66.67 %, shown as 67, and the used share is 33.
    // Cutting off the decimals would give 66.
    QTest::newRow("disco_arredonda") << 0 << quint64(2) << quint64(3)
                                     << QStringList{QStringLiteral("Em uso : 0 %"),
                                                    QStringLiteral("Livre : 100 %"),
                                                    QStringLiteral("0,00 GB Livres no HD"),
                                                    QStringLiteral("0,00 GB Tamanho do HD"),
                                                    QStringLiteral("0,00 GB Usados do HD")}
                                     << QList<int>{0, 100, 67, 33};
}

void TestPequenasJanelas::numerosDoTesteDeHardware()
{
    QFETCH(int, load);
    QFETCH(quint64, diskFree);
    QFETCH(quint64, disk);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, gauges);
    MachineStatus status;
    // The odd 5 and 7 bytes separate the two ways of printing megabytes. The percentages come from
    // memoryLoad and not from these sizes, which by themselves would give about 63 % in use in
    // every row.
    status.physicalBytes = 8192 * kMb + 5;
    status.availableBytes = 3000 * kMb + 7;
    status.memoryLoad = load;
    status.diskBytes = disk;
    status.diskFreeBytes = diskFree;
    status.screen = QSize(1366, 768);
    const DeviceFigures f = deviceFigures(status);
    QCOMPARE((QStringList{f.inUse, f.freePercent, f.diskFree, f.diskSize, f.diskUsed}), texts);
    QCOMPARE((QList<int>{f.memoryGauge, f.freeMemoryGauge, f.diskFreeGauge, f.diskUsedGauge}),
             gauges);
    QCOMPARE(f.physical, QStringLiteral("Total de memória física : 8192"));
    QCOMPARE(f.used, QStringLiteral("Total de memória utilizada : %1%").arg(load));
    // These three print one more than the whole megabytes they hold, unlike the "física" line,
    // which prints 8192. 8192 MB and 5 bytes gives 8193, and 3000 MB and 7 bytes gives 3001. The
    // difference is 2 bytes short of 5192 MB, so 5191 whole megabytes print as 5192.
    QCOMPARE(f.memoryTotal, QStringLiteral("Memória Total : 8193 MB"));
    QCOMPARE(f.free, QStringLiteral("Livre : 3001 MB"));
    QCOMPARE(f.inUseMb, QStringLiteral("Em uso : 5192 MB"));
    QCOMPARE(f.video, QStringLiteral("Resolução do Vídeo: 1366 X 768"));
}

void TestPequenasJanelas::medidoresSobemAteOsNumeros()
{
    TfrmTesteHardware w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Teste de Hardware"));
    QVERIFY(w.Label4->text().startsWith(QStringLiteral("Total de memória física : ")));
    QVERIFY(w.Label2->text().startsWith(QStringLiteral("Impressora Padrão: ")));
    DeviceFigures figures;
    figures.memoryGauge = 37;
    figures.freeMemoryGauge = 63;
    figures.diskFreeGauge = 5;
    figures.diskUsedGauge = 95;
    w.showFigures(figures);
    // Checked before the event loop runs again, so no timer step can have moved the gauge yet.
    QCOMPARE(w.Gauge1->value(), 0);
    // Waits on the gauge with the highest target. By then the lower ones must have reached theirs
    // and stopped there, so they are compared without waiting.
    QTRY_COMPARE(w.Gauge4->value(), 95);
    QCOMPARE(w.Gauge1->value(), 37);
    QCOMPARE(w.Gauge2->value(), 63);
    QCOMPARE(w.Gauge3->value(), 5);
    QTRY_VERIFY(!w.Timer2->isActive());
}

void TestPequenasJanelas::apagaOsTemporariosDoProgramaAposPerguntar()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // Restores the variable on every way out, including a failed check. Declared after home, it
    // runs before that folder is deleted.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", before); });
    qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Must hold before the button is clicked: if the cache location were not inside the temporary
    // folder, the test would delete the real cache of whoever runs it.
    QVERIFY(cache.startsWith(home.path()));
    QVERIFY(QDir().mkpath(cache + QStringLiteral("/paginas")));
    // One file lies at the top and one in a subfolder, so the deletion has to go into folders as
    // well.
    for (const char *name : {"/mapa.html", "/paginas/indicadores.png"}) {
        QFile file(cache + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Builds a new QDir on each call so that the listing is read from disk again.
    const auto left = [&] {
        return QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    TfrmTesteHardware w;
    QVERIFY(w.SpeedButton2->isEnabled());
    // "No" goes first because "Yes" empties the folder. After "No" the two top entries, mapa.html
    // and paginas, are still there; after "Yes" nothing is.
    for (const Button answer : {Button::No, Button::Yes}) {
        tests::dialogs().answer(answer);
        w.SpeedButton2->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{QStringLiteral("Deseja apagar todos os Arquivos Temporários de Internet?")});
        QCOMPARE(left().size(), answer == Button::No ? 2 : 0);
    }
}

TARVELO_TEST_MAIN(TestPequenasJanelas)
#include "tst_pequenasjanelas.moc"
