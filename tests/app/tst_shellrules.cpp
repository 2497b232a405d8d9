/*
 * Checks small rules of the program's shell without opening a window. Most take the date, time or
 * text as an argument and are fed from tables of rows, so the real clock plays no part. The search
 * for configuration files is the exception: it works on disk, in a temporary folder that stands as
 * the program folder while the test runs.
 */
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/password.h"
#include "app/shellrules.h"
#include "platform/settings.h"

// A slot ending in _data feeds the slot of the same name, which runs once per row. The names and
// types in QFETCH must match the columns added there.
class TestShellRules : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void versionText_data();
    void versionText();
    void captionScrollsBackAfterAsManyTicksAsCharacters();
    void greeting_data();
    void greeting();
    void backupNote_data();
    void backupNote();
    void birthday_data();
    void birthday();
    void serverPanel();
    void configurationFiles_data();
    void configurationFiles();
    void passwordHashIgnoresCaseAndBlanks();
};

// Each number shows its last two digits, padded with a zero: 6 gives 06, 112 gives 12 and 100
// gives 00.
void TestShellRules::versionText_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("versao_do_programa") << QList<int>{6, 2, 2, 40} << QStringLiteral("06.02.02.40");
    QTest::newRow("numero_de_tres_digitos") << QList<int>{112, 0, 1, 9} << QStringLiteral("12.00.01.09");
    QTest::newRow("centena_exata") << QList<int>{100, 10, 99, 0} << QStringLiteral("00.10.99.00");
}

void TestShellRules::versionText()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, expected);
    QCOMPARE(shell::versionText(numbers[0], numbers[1], numbers[2], numbers[3]), expected);
}

void TestShellRules::captionScrollsBackAfterAsManyTicksAsCharacters()
{
    // 29 characters of text and 151 blanks make the 180.
    const QString caption = QStringLiteral("Tarvelo - Versão: 06.02.02.40") + QString(151, u' ');
    QCOMPARE(caption.size(), 180); // 90 seconds at two ticks a second
    QString shown = shell::scrollCaption(caption);
    QCOMPARE(shown, caption.mid(1) + u'T');
    // One tick was made before the loop and 179 follow in it, 180 in all. The check comes before
    // each tick, so the caption may not return to its start any earlier.
    for (int tick = 1; tick < caption.size(); ++tick) {
        QVERIFY2(shown != caption, qPrintable(QString::number(tick)));
        shown = shell::scrollCaption(shown);
    }
    QCOMPARE(shown, caption);
}

// The rows sit on the edges: noon is already afternoon, 18:00:00 still is, and one second later it
// is evening. Half past midnight counts as morning.
void TestShellRules::greeting_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("manha") << QTime(8, 0) << QStringLiteral("Bom dia ANA !!!");
    QTest::newRow("um_segundo_antes_do_meio_dia") << QTime(11, 59, 59)
                                                  << QStringLiteral("Bom dia ANA !!!");
    QTest::newRow("meio_dia") << QTime(12, 0) << QStringLiteral("Boa tarde ANA !!!");
    QTest::newRow("dezoito_horas") << QTime(18, 0) << QStringLiteral("Boa tarde ANA !!!");
    QTest::newRow("um_segundo_depois_das_dezoito")
        << QTime(18, 0, 1) << QStringLiteral("Boa noite ANA !!!");
    QTest::newRow("madrugada") << QTime(0, 30) << QStringLiteral("Bom dia ANA !!!");
}

void TestShellRules::greeting()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(shell::greeting(QStringLiteral("ANA"), time), expected);
}

// Five days without a backup are tolerated and the sixth shows the note. A null date, meaning no
// backup, shows it as well, while a date in the future does not.
void TestShellRules::backupNote_data()
{
    QTest::addColumn<QDate>("lastBackup");
    QTest::addColumn<bool>("visible");
    const QDate today(2026, 3, 16);
    QTest::newRow("hoje") << today << false;
    QTest::newRow("cinco_dias") << today.addDays(-5) << false;
    QTest::newRow("seis_dias") << today.addDays(-6) << true;
    QTest::newRow("sem_backup") << QDate() << true;
    QTest::newRow("data_futura") << today.addDays(3) << false;
}

void TestShellRules::backupNote()
{
    QFETCH(QDate, lastBackup);
    QFETCH(bool, visible);
    // Must stay the same day as today in backupNote_data, from which the rows count.
    QCOMPARE(shell::backupNoteVisible(QDate(2026, 3, 16), lastBackup), visible);
}

// Day and month must both match and the year is ignored; a null birth date matches no day.
void TestShellRules::birthday_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("expected");
    QTest::newRow("mesmo_dia_e_mes") << QDate(1980, 3, 16) << QDate(2026, 3, 16) << true;
    QTest::newRow("dia_seguinte") << QDate(1980, 3, 17) << QDate(2026, 3, 16) << false;
    QTest::newRow("outro_mes") << QDate(1980, 4, 16) << QDate(2026, 3, 16) << false;
    QTest::newRow("sem_data") << QDate() << QDate(2026, 3, 16) << false;
    QTest::newRow("29_de_fevereiro_em_ano_bissexto") << QDate(1996, 2, 29) << QDate(2028, 2, 29)
                                                     << true;
}

void TestShellRules::birthday()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, today);
    QFETCH(bool, expected);
    QCOMPARE(shell::isBirthday(birth, today), expected);
}

void TestShellRules::serverPanel()
{
    const QString text = shell::serverPanelText(QStringLiteral("localhost"));
    QCOMPARE(text, QStringLiteral("Servidor: localhost"));
    QCOMPARE(text.size(), 19);
    // 19 characters at 7 each make 133.
    QCOMPARE(shell::panelWidth(text), 133);
}

// Where sys.txt and banco.txt are looked for: beside the program first, then
// in \bkp of the Windows drive (mapped under the program folder here).
void TestShellRules::configurationFiles_data()
{
    // An empty configuration column means that no file is to be found. The database column is the
    // name read from banco.txt, or the built-in one when there is no such file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("database");
    QTest::newRow("ao_lado_do_programa")
        << QStringList{QStringLiteral("sys.txt"), QStringLiteral("banco.txt")}
        << QStringLiteral("sys.txt") << QStringLiteral("ao_lado");
    // The two files are looked for separately: sys.txt beside the program wins over its copy in
    // bkp, yet banco.txt is still taken from bkp, the only place that has it.
    QTest::newRow("ao_lado_vence_o_bkp")
        << QStringList{QStringLiteral("sys.txt"), QStringLiteral("windows/c/bkp/sys.txt"),
                       QStringLiteral("windows/c/bkp/banco.txt")}
        << QStringLiteral("sys.txt") << QStringLiteral("bkp");
    // Folder and file are matched whatever their case, and the path returned keeps the case found
    // on disk.
    QTest::newRow("so_no_bkp_com_outra_caixa")
        << QStringList{QStringLiteral("windows/c/BKP/SYS.TXT")}
        << QStringLiteral("windows/c/BKP/SYS.TXT") << QStringLiteral("norvik");
    QTest::newRow("nenhum") << QStringList{} << QString() << QStringLiteral("norvik");
}

void TestShellRules::configurationFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, configuration);
    QFETCH(QString, database);
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    // The program folder outlives this function, and a failing QVERIFY or QCOMPARE returns at
    // once, so the guard resets it on every way out. Declared after dir, it runs before the
    // temporary folder is removed.
    const auto restore = qScopeGuard([] { platform::setProgramFolder(QString()); });
    for (const QString &file : files) {
        // Opening a file for writing does not create its folders, so windows/c/bkp has to be made
        // first.
        QDir().mkpath(QFileInfo(dir.filePath(file)).path());
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content of banco.txt names the place it was written to, which shows which copy was
        // read. The line ending must be dropped in reading, as the expected names have none.
        f.write(file.endsWith(QLatin1String("banco.txt"))
                    ? (file.startsWith(QLatin1String("windows")) ? "bkp\r\n" : "ao_lado\r\n")
                    : " servidor \r\n");
    }
    const QString found = shell::configurationFile();
    // filePath of an empty name would give the folder itself, so the case without a file is
    // compared with an empty string.
    QCOMPARE(found, configuration.isEmpty() ? QString() : dir.filePath(configuration));
    QCOMPARE(shell::configuredDatabase(), database);
}

// The salt makes two hashes of one password differ, so a stored hash can only be checked through
// verify, never by comparing it with a new one.
void TestShellRules::passwordHashIgnoresCaseAndBlanks()
{
    const QString stored = password::hash(QStringLiteral("ABC12"));
    QVERIFY(password::isHash(stored));
    QVERIFY(!stored.contains(QLatin1String("ABC12")));
    QVERIFY(password::verify(stored, QStringLiteral("abc12")));
    QVERIFY(password::verify(stored, QStringLiteral(" ABC12 ")));
    QVERIFY(!password::verify(stored, QStringLiteral("abc13")));
    // A stored text that is not a hash is refused even when it spells the password itself.
    QVERIFY(!password::verify(QStringLiteral("ABC12"), QStringLiteral("abc12")));
    QVERIFY(stored != password::hash(QStringLiteral("ABC12"))); // salted
}

TARVELO_TEST_MAIN(TestShellRules)
#include "tst_shellrules.moc"
