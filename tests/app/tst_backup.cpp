// The backup: a consistent copy of the database with the server's dump tool and
// the pictures and documents in the day's folder; its restoring into a new
// database by the restore command; no success told for a copy that failed.
#include "tests/support/widgets.h"

#include "app/tools/backupfiles.h"
#include "app/tools/tfrmbackup.h"
#include "platform/connection.h"
#include "platform/databasecopy.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using platform::Button;

namespace {

// Creates the parent folders first, since QFile does not make them. A failed QVERIFY returns from
// this helper alone: the failure is recorded, but the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The fixed order lets the lists of two databases be compared directly. A database that does not
// exist gives an empty list, not an error.
QStringList tablesOf(const QString &database)
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.prepare(QStringLiteral("select table_name from information_schema.tables where "
                             "table_schema = ? order by table_name"));
    q.addBindValue(database);
    q.exec();
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

// Every table's rows, as the server's checksum of them.
QStringList checksumsOf(const QString &database)
{
    QStringList sums;
    for (const QString &table : tablesOf(database)) {
        QSqlQuery q(tests::TestDatabase::connection().database_());
        // Table and database names cannot be bound as parameters, so they are written into the
        // statement between backticks.
        q.exec(QStringLiteral("checksum table `%1`.`%2`").arg(database, table));
        q.next();
        // Column 1 of the answer holds the checksum. With the table's name in front of it, a
        // mismatch shows which table differs.
        sums << table + u'=' + q.value(1).toString();
    }
    return sums;
}

} // namespace

// Each test works in a temporary program folder, where windows/c takes the place of drive C:, and
// may restore into a second database on the same server. init() and cleanup() both drop that
// database, so a run that broke off does not disturb the next one.
class TestBackup : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void copiaERestauraNumBancoNovo();
    void outroServidorNaoCopia();
    void copiaQueFalhaNaoDizSucesso();
    void semAPastaDasFotosNaoDizSucesso();
    void restauracaoNaoCaiSobreUmBancoComTabelas();

private:
    void seedRows();
    // The folder name is a constant, so the tests rely on the backup seeing this one day as today.
    QString day() const { return m_dir->filePath(QStringLiteral("windows/c/bkp/16032026")); }
    QString pictures() const
    {
        return m_dir->filePath(QStringLiteral("windows/c/Arquivos de programas/MySQL"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_restored;
};

void TestBackup::init()
{
    tests::TestCase::init();
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setProgramFolder(m_dir->path());
    // Set again before each test, which also undoes the wrong password that
    // copiaQueFalhaNaoDizSucesso() leaves here.
    qputenv("TARVELO_BANCO_SENHA", tests::TestDatabase::password().toUtf8());
    m_restored = tests::TestDatabase::name() + QStringLiteral("_restaurado");
    tests::exec(QStringLiteral("drop database if exists `%1`").arg(m_restored));
}

// Qt Test runs this after a failed test as well. The program folder is unset before m_dir deletes
// the directory, so the setting does not point at a path that is gone.
void TestBackup::cleanup()
{
    tests::exec(QStringLiteral("drop database if exists `%1`").arg(m_restored));
    platform::setProgramFolder(QString());
    qunsetenv("TARVELO_BANCO_SENHA");
    m_dir.reset();
    tests::TestCase::cleanup();
}

// The rows hold characters that a dump has to escape or encode: quotes, a semicolon, a backslash
// and an accented letter. A copy that mishandles one of them shows up in the checksums or in the
// descriptions read back.
void TestBackup::seedRows()
{
    tests::truncate({QStringLiteral("cadgrupoconta"), QStringLiteral("cadcontagerencial")});
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values "
                               "(1, 'VENDAS'), (2, 'DESPESAS ''FIXAS''')"));
    // The backslash is escaped twice, for C++ and for SQL: four in the source are two in the
    // statement and one in the stored text.
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, codgrupoconta, descricao, "
                               "CodContaN4) values (7, 2, 'ÁGUA; LUZ E \\\\ TELEFONE', '4.01')"));
}

void TestBackup::copiaERestauraNumBancoNovo()
{
    seedRows();
    writeFile(pictures() + QStringLiteral("/produto1.JPG"), "jpeg");
    writeFile(pictures() + QStringLiteral("/nota.pdf"), QByteArray(100000, 'p'));
    // The file that must stay behind: the copied folder is expected to hold the JPG and the PDF
    // but not this text file.
    writeFile(pictures() + QStringLiteral("/leiame.txt"), "texto");
    TfrmBackup w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Backup do Sistema"));
    // Queued before the click, because click() does not return until the message box has been
    // answered.
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Processo concluído com sucesso!"));
    QCOMPARE(boxes.first().title, QStringLiteral("Informação"));

    const QString copy = day() + u'/' + tests::TestDatabase::name() + QStringLiteral(".sql");
    QVERIFY(platform::dumpComplete(copy));
    QCOMPARE(QDir(day() + QStringLiteral("/FotosDocumentos")).entryList(QDir::Files),
             (QStringList{QStringLiteral("nota.pdf"), QStringLiteral("produto1.JPG")}));
    QCOMPARE(QFileInfo(day() + QStringLiteral("/FotosDocumentos/nota.pdf")).size(), 100000);

    // A second backup of the day replaces the first one.
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values "
                               "(3, 'BANCOS')"));
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Processo concluído com sucesso!")});

    // The restore command, as an administrator runs it, into a new database.
    QProcess restore;
    restore.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/tarvelo-restaura"));
    // The copy is named by its Windows path. With the root variable set below, C:\bkp stands for
    // windows/c/bkp in the temporary folder, which is where day() points.
    restore.setArguments({tests::TestDatabase::host(), QString::number(tests::TestDatabase::port()),
                          QStringLiteral("C:\\bkp\\16032026\\") + tests::TestDatabase::name() +
                              QStringLiteral(".sql"),
                          m_restored, QStringLiteral("--fotos")});
    // Starting from the current environment passes on the password that init() put there; an
    // environment built from nothing would lack it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVELO_CAMINHOS_RAIZ_WINDOWS"), m_dir->filePath(QStringLiteral("windows")));
    restore.setProcessEnvironment(env);
    // With the originals gone, the files listed at the end can come only from the restore.
    QDir(pictures()).removeRecursively();
    restore.start();
    // Waits up to 120000 ms, two minutes. The result is also false when the command could not be
    // started.
    QVERIFY(restore.waitForFinished(120000));
    QVERIFY2(restore.exitCode() == 0, restore.readAllStandardError().constData());

    QCOMPARE(tablesOf(m_restored), tablesOf(tests::TestDatabase::name()));
    QCOMPARE(checksumsOf(m_restored).join(u'\n'), checksumsOf(tests::TestDatabase::name()).join(u'\n'));
    // BANCOS was added after the first backup, so finding it here proves that the second copy was
    // the one restored.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(descricao order by codgrupoconta "
                                          "separator '|') from `%1`.cadgrupoconta")
                               .arg(m_restored))
                 .toString(),
             QStringLiteral("VENDAS|DESPESAS 'FIXAS'|BANCOS"));
    QCOMPARE(QDir(pictures()).entryList(QDir::Files),
             (QStringList{QStringLiteral("nota.pdf"), QStringLiteral("produto1.JPG")}));
}

void TestBackup::outroServidorNaoCopia()
{
    platform::Connection &connection = tests::TestDatabase::connection();
    const QString server = connection.server();
    connection.setServer(QStringLiteral("192.168.0.10"));
    // A failed check returns from the test at once; the guard still gives the shared connection
    // its server back for the tests that follow.
    const auto restore = qScopeGuard([&] { connection.setServer(server); });
    TfrmBackup w;
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Não posso fazer o backup de seu banco de dados "
                                                "somente na máquina de IP 192.168.0.10"));
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    // The refusal comes before the day's folder is made.
    QVERIFY(!QFileInfo::exists(day()));
}

void TestBackup::copiaQueFalhaNaoDizSucesso()
{
    // The pictures folder exists here, so the wrong password is what makes the backup fail.
    writeFile(pictures() + QStringLiteral("/produto1.jpg"), "jpeg");
    qputenv("TARVELO_BANCO_SENHA", "senha errada");
    TfrmBackup w;
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.startsWith(QStringLiteral("O backup não foi feito: mariadb-dump "
                                                          "terminou com erro")),
             qPrintable(boxes.first().text));
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    // No partial dump may stay behind. The list is also empty if the folder was not created, so
    // either outcome passes.
    QCOMPARE(QDir(day()).entryList(QDir::Files), QStringList());
}

// Nothing creates pictures() in this test and m_dir is new, so the folder is missing. The dump
// itself must still be complete, which is why a warning is expected and not an error.
void TestBackup::semAPastaDasFotosNaoDizSucesso()
{
    TfrmBackup w;
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.startsWith(QStringLiteral("Backup incompleto: o banco de dados foi "
                                                          "copiado, mas a pasta das fotos")),
             qPrintable(boxes.first().text));
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    QVERIFY(platform::dumpComplete(day() + u'/' + tests::TestDatabase::name() +
                                   QStringLiteral(".sql")));
}

// Calls the copy functions directly, without the window. The first target is the database just
// dumped, which is sure to have tables.
void TestBackup::restauracaoNaoCaiSobreUmBancoComTabelas()
{
    const QString copy = m_dir->filePath(QStringLiteral("copia.sql"));
    const platform::ServerAccount account{tests::TestDatabase::host(), tests::TestDatabase::port(),
                                          QStringLiteral("root"), tests::TestDatabase::password()};
    QVERIFY(platform::dumpDatabase(account, tests::TestDatabase::name(), {}, copy).ok);
    const platform::CopyOutcome over =
        platform::restoreDatabase(account, copy, tests::TestDatabase::name());
    QVERIFY(!over.ok);
    QVERIFY2(over.error.contains(QStringLiteral("já tem tabelas")), qPrintable(over.error));

    // A cut copy is refused before anything is created.
    QFile cut(copy);
    // ReadWrite opens the file without emptying it, so size() is still that of the whole dump and
    // the resize cuts off its second half.
    QVERIFY(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 2);
    cut.close();
    QVERIFY(!platform::restoreDatabase(account, copy, m_restored).ok);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from information_schema.schemata where "
                                          "schema_name = ?"),
                           {m_restored})
                 .toInt(),
             0);
}

TARVELO_TEST_MAIN(TestBackup)
#include "tst_backup.moc"
