/*
 * Exercises the platform layer through Qt Test: script splitting, path and code-page conversion,
 * error reporting, transactions, the window registry, dialogs and the date field. Database cases
 * share the connection from tests::TestDatabase, so a handler put on it is taken off again by a
 * scope guard even when a check returns early. Window cases register what the user would do with
 * tests::dialogs() before opening a window by name, because the open call returns only once the
 * window has its result. Two message box cases use the real dialog service instead, and a timer
 * closes each box from inside its own event loop.
 */
#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/sqlscript.h"
#include "platform/textfile.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Has no Takes base, and that is what makes OpenWindowWith refuse it in
// windowTakesTypedValuesFromItsOpener. Giving it one would break that case.
class ProbeWindow : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Written by the modal handler and read by the callback given to OpenWindowModal, so it shows
    // that both see the same window.
    QString picked;
};

// What a window is given by its opener, typed.
struct ProbeArgs
{
    QString code;
};

// Takes ProbeArgs from its opener. The modal handler reads the stored value, which proves that
// prepare ran before the window went modal.
class TakingWindow : public QDialog, public platform::Takes<ProbeArgs>
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void prepare(const ProbeArgs &args) override { given = args.code; }
    QString given;
};

} // namespace

// The registered name is the string given here, and the tests open windows by this exact text.
TARVELO_REGISTER_WINDOW_AS(ProbeWindow, QStringLiteral("ProbeWindow"))
TARVELO_REGISTER_WINDOW_AS(TakingWindow, QStringLiteral("TakingWindow"))

class TestPlatformCore : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in declaration order. A slot ending in _data is not a test of its
    // own: it supplies the rows for the slot named before the suffix, which then runs once per
    // row.
    void splitSqlScript_data();
    void splitSqlScript();
    void windowsPath_data();
    void windowsPath();
    void windows1252FilesKeepAccentsAndCrLf();
    void statementErrorShowsServerMessageAndFails();
    void failedChangeInTransactionLeavesNothingWritten();
    void nestedTransactionRollbackSpoilsOuterCommit();
    void registryOpensWindowsByClassName();
    void registryRefusesSecondWindowOfOneName();
    void windowTakesTypedValuesFromItsOpener();
    void qtOwnTextsInPortuguese();
    void dateFieldTypesFromItsFirstBlank_data();
    void dateFieldTypesFromItsFirstBlank();
    void boxGoesOverTheWindowShown();
    void boxClosedWithoutClickSaysNo_data();
    void boxClosedWithoutClickSaysNo();
    void inputBoxTakesNoMoreThanItsLetters();
};

void TestPlatformCore::splitSqlScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("dois_comandos") << "create table a (x int);\ninsert into a values (1);"
                                   << QStringList{"create table a (x int)", "insert into a values (1)"};
    QTest::newRow("ponto_e_virgula_em_texto")
        << "insert into a values ('x;y');" << QStringList{"insert into a values ('x;y')"};
    // Two ways to put a quote inside a text: doubled, and after a backslash (the C++ literal
    // 'a\\'b' is 'a\'b' in the script). Neither ends the text, so the split comes at the semicolon
    // after it. The last statement has no semicolon and still counts.
    QTest::newRow("aspas_dobradas_e_escape")
        << "select 'd''agua', 'a\\'b'; select 2" << QStringList{"select 'd''agua', 'a\\'b'", "select 2"};
    // Each of the three comment styles holds or is followed by a semicolon that must not produce a
    // statement of its own.
    QTest::newRow("comentarios")
        << "-- cabeçalho; ignorado\nselect 1; # fim;\n/* bloco; */ select 2;"
        << QStringList{"select 1", "select 2"};
    // In MySQL two dashes open a comment only when a blank or control character follows, so this
    // is 5 minus -1 and must arrive whole.
    QTest::newRow("menos_menos_sem_espaco_nao_e_comentario")
        << "select 5--1;" << QStringList{"select 5--1"};
    // Pieces holding nothing but blanks are dropped, so the list is empty rather than two empty
    // strings.
    QTest::newRow("vazio") << " ;\n; " << QStringList{};
    // While the delimiter is // the semicolons in the trigger body are plain text, and the body
    // stays one statement up to "end if//". The comment inside it is still removed, semicolon and
    // all. The command works in either case, and the same word within quotes is left alone.
    QTest::newRow("delimitador_trocado_e_de_volta")
        << "select 1;\ndelimiter //\ncreate trigger t after update on a for each row\n"
           "if NEW.x <> OLD.x then\n  insert into b values (NEW.x);\n  delete from c; -- fim; não\nend if//\n"
           "DELIMITER ;\nselect 'delimiter //'; select 2;"
        << QStringList{"select 1",
                       "create trigger t after update on a for each row if NEW.x <> OLD.x then insert into b "
                       "values (NEW.x); delete from c; end if",
                       "select 'delimiter //'", "select 2"};
    QTest::newRow("palavra_delimiter_no_meio_nao_troca")
        << "select a delimiter from t; select 2;" << QStringList{"select a delimiter from t", "select 2"};
}

void TestPlatformCore::splitSqlScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QStringList got = platform::splitSqlScript(script);
    // Runs of blanks and line breaks become one space, so the rows need not spell out the line
    // breaks of a script or the gaps left by removed comments. It does the same inside quoted
    // texts, so a row here cannot check the spacing within quotes.
    for (QString &s : got)
        s = s.simplified();
    QCOMPARE(got, statements);
}

void TestPlatformCore::windowsPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // relative to the root, or absolute
    QTest::newRow("drive_c") << "C:\\bkp\\banco.txt" << "c/bkp/banco.txt";
    // The test creates c/bkp beforehand, so BKP must resolve to the folder that exists, in its own
    // spelling.
    QTest::newRow("drive_minusculo_acha_pasta_existente") << "c:\\BKP\\sys.txt" << "c/bkp/sys.txt";
    // With no drive letter, a leading backslash means drive C.
    QTest::newRow("raiz_do_drive_do_windows") << "\\bkp\\sys.txt" << "c/bkp/sys.txt";
    // No such folder exists under the temporary root, so the name keeps its capitals, and the
    // trailing separator survives as a slash.
    QTest::newRow("pasta_com_barra_final") << "C:\\SYSPDV\\" << "c/SYSPDV/";
    QTest::newRow("outro_drive") << "D:/Fotos/ab0001.jpg" << "d/Fotos/ab0001.jpg";
    // A leading forward slash marks a path that is already native: it gets no root in front.
    QTest::newRow("caminho_linux_intacto") << "/tmp/x.txt" << "/tmp/x.txt";
}

void TestPlatformCore::windowsPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("c/bkp"));
    // The variable puts the drives under the temporary folder: C:\bkp\banco.txt becomes
    // c/bkp/banco.txt below it. The guard unsets it even if the comparison fails, or later tests
    // would resolve against a deleted folder.
    qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", root.path().toUtf8());
    auto restore = qScopeGuard([] { qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS"); });
    const QString want = expected.startsWith(QLatin1Char('/')) ? expected
                                                                : root.path() + u'/' + expected;
    QCOMPARE(platform::windowsPath(path), want);
}

void TestPlatformCore::windows1252FilesKeepAccentsAndCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nota.txt"));
    QVERIFY(platform::writeWindowsTextFile(path, {QStringLiteral("AÇÃO|€ 10,00"), QStringLiteral("fim")}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Opened without the Text flag, so the bytes are compared exactly as stored: Ç is C7, Ã is C3,
    // the euro sign is 80, and each line, the last included, ends in CR LF. A hex escape in a C++
    // literal swallows any hex digits after it; here the letter O and the blank end it.
    QCOMPARE(f.readAll(), QByteArray("A\xC7\xC3O|\x80 10,00\r\nfim\r\n"));
    QCOMPARE(platform::readWindowsTextFile(path),
             (QStringList{QStringLiteral("AÇÃO|€ 10,00"), QStringLiteral("fim")}));
    // A character outside the code page becomes a single question mark instead of being dropped.
    QCOMPARE(platform::toWindows1252(QStringLiteral("雪")), QByteArray("?"));
    // A character of two units (an emoji) is still one character the code page lacks.
    QCOMPARE(platform::toWindows1252(QStringLiteral("a🍺b€")), QByteArray("a?b\x80"));
}

void TestPlatformCore::statementErrorShowsServerMessageAndFails()
{
    auto &c = tests::TestDatabase::connection();
    QStringList shown;
    c.onError = [&](const QString &m) { shown << m; };
    // The handler refers to a local list while the connection lives on after this test, so it must
    // be removed on every way out.
    auto restore = qScopeGuard([&] { c.onError = nullptr; });
    QSqlQuery q(c.database_());
    // A plain QSqlQuery only returns false on error. It is c.fail that passes the message to
    // onError and then throws, which is why one message is expected, not two.
    QVERIFY(!q.exec(QStringLiteral("select * from tabela_que_nao_existe")));
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.fail(q.lastError(), q.lastQuery()));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("tabela_que_nao_existe")), qPrintable(shown.first()));
}

void TestPlatformCore::failedChangeInTransactionLeavesNothingWritten()
{
    auto &c = tests::TestDatabase::connection();
    // InnoDB is needed because an engine without transactions would keep the first row after the
    // rollback. The table is made before the transaction begins, since MySQL commits implicitly on
    // create table.
    tests::exec(QStringLiteral("create table if not exists t_tx (id int primary key) engine=InnoDB"));
    tests::exec(QStringLiteral("delete from t_tx"));
    try {
        platform::Transaction tx(&c);
        QSqlQuery q(c.database_());
        QVERIFY(q.exec(QStringLiteral("insert into t_tx values (1)")));
        // The first insert succeeds and the second hits the primary key. The throw leaves the
        // block before commit, so destroying tx must undo the first row as well, and the count
        // ends at 0.
        if (!q.exec(QStringLiteral("insert into t_tx values (1)")))
            throw platform::DatabaseError(q.lastError().text());
        tx.commit();
        QFAIL("a chave duplicada devia falhar");
    } catch (const platform::DatabaseError &) {
    }
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from t_tx")).toInt(), 0);
}

void TestPlatformCore::nestedTransactionRollbackSpoilsOuterCommit()
{
    auto &c = tests::TestDatabase::connection();
    tests::exec(QStringLiteral("create table if not exists t_tx (id int primary key) engine=InnoDB"));
    tests::exec(QStringLiteral("delete from t_tx"));
    // The failing commit below is expected, so whatever is reported through onError is swallowed.
    c.onError = [](const QString &) {};
    auto restore = qScopeGuard([&] { c.onError = nullptr; });
    platform::Transaction outer(&c);
    QSqlQuery(c.database_()).exec(QStringLiteral("insert into t_tx values (7)"));
    {
        platform::Transaction inner(&c); // left without commit
    }
    // The inner transaction ended without commit, so the outer one can no longer be committed: it
    // throws, and row 7, inserted before the inner one began, is gone too.
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, outer.commit());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from t_tx")).toInt(), 0);
}

void TestPlatformCore::registryOpensWindowsByClassName()
{
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("ProbeWindow")));
    // The handler plays the user: it gets the opened window, and what it returns becomes the modal
    // result. It must be set before the open call below.
    tests::dialogs().onModal(QStringLiteral("ProbeWindow"), [](QDialog *w) {
        static_cast<ProbeWindow *>(w)->picked = QStringLiteral("AN0001");
        return int(QDialog::Accepted);
    });
    QString readBack;
    const int result = platform::OpenWindowModal(
        QStringLiteral("ProbeWindow"), nullptr, {},
        [&](QDialog *w) { readBack = static_cast<ProbeWindow *>(w)->picked; });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(readBack, QStringLiteral("AN0001"));
    // A mistyped name is told, never a silent nothing.
    tests::dialogs().answer(platform::Button::Ok);
    // The value -1 differs from both QDialog::Accepted (1) and QDialog::Rejected (0), so a caller
    // can tell a window that never opened from one that was cancelled.
    QCOMPARE(platform::OpenWindowModal(QStringLiteral("TfrmQueNaoExiste"), nullptr), -1);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Esta tela não está disponível nesta versão do programa.")});
}

void TestPlatformCore::registryRefusesSecondWindowOfOneName()
{
    auto &registry = platform::WindowRegistry::instance();
    // The refused factory would build a plain QDialog. The class name checked below would then
    // read "QDialog", so it proves that the first registration is still in force.
    QVERIFY(!registry.add(QStringLiteral("ProbeWindow"),
                          [](QWidget *owner) -> QDialog * { return new QDialog(owner); }));
    const auto window = registry.create(QStringLiteral("ProbeWindow"), nullptr);
    QCOMPARE(window->metaObject()->className(), "ProbeWindow");
}

void TestPlatformCore::windowTakesTypedValuesFromItsOpener()
{
    QString given;
    tests::dialogs().onModal(QStringLiteral("TakingWindow"), [&](QDialog *w) {
        given = static_cast<TakingWindow *>(w)->given;
        return int(QDialog::Accepted);
    });
    QCOMPARE(platform::OpenWindowWith(QStringLiteral("TakingWindow"), nullptr,
                                      ProbeArgs{QStringLiteral("AN0001")}),
             int(QDialog::Accepted));
    QCOMPARE(given, QStringLiteral("AN0001"));
    // A window that takes no such values is not shown with half its input.
    tests::dialogs().answer(platform::Button::Ok);
    // ProbeWindow is registered but does not take ProbeArgs, so the user gets the same message as
    // for an unknown name, and the result is -1.
    QCOMPARE(platform::OpenWindowWith(QStringLiteral("ProbeWindow"), nullptr,
                                      ProbeArgs{QStringLiteral("AN0001")}),
             -1);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Esta tela não está disponível nesta versão do programa.")});
}

// The standard dialogs, the edit menu and the calendar speak Portuguese.
void TestPlatformCore::qtOwnTextsInPortuguese()
{
    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // Each text loses its mnemonic ampersand and the shortcut after the tab. Separators have no
    // text and give the empty entries in the expected list.
    for (const QAction *action : menu->actions())
        items << action->text().remove(u'&').section(u'\t', 0, 0);
    QPrinter printer;
    QPrintDialog print(&printer);
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 12, 7));
    QCOMPARE(items, (QStringList{"Desfazer", "Refazer", "", "Recortar", "Copiar", "Colar",
                                 "Excluir", "", "Selecionar tudo"}));
    QCOMPARE(print.windowTitle(), QStringLiteral("Imprimir"));
    QCOMPARE(calendar.locale().monthName(12), QStringLiteral("dezembro"));
    QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("seg."));
}

void TestPlatformCore::dateFieldTypesFromItsFirstBlank_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("focusedBefore"); // the click comes into a field that has the focus
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("vazio") << QString() << false << "15051990" << "15/05/1990";
    QTest::newRow("vazio_com_foco") << QString() << true << "15051990" << "15/05/1990";
    // Day and month are already filled, so the first blank is the year: typing 1990 must give
    // 15/05/1990.
    QTest::newRow("meio_digitado") << "1505" << false << "1990" << "15/05/1990";
    QTest::newRow("meio_digitado_com_foco") << "1505" << true << "1990" << "15/05/1990";
}

// A click at the far end of a date field and the digits typed go on from its
// first blank, whether the click brings the focus or the field had it.
void TestPlatformCore::dateFieldTypesFromItsFirstBlank()
{
    QFETCH(QString, start);
    QFETCH(bool, focusedBefore);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QDialog window;
    auto *other = new QLineEdit(&window);
    auto *date = new platform::DateEdit(&window);
    date->move(0, 40);
    window.show();
    // Focus goes to a widget only in the active window, and without it neither the focus changes
    // nor the click would be tested as intended.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    date->setText(start);
    // Puts the focus elsewhere, so that the first click on the date field is the one that brings
    // it.
    other->setFocus();
    const auto click = [date] {
        // Four pixels from the right edge is well past the first blank, so the digits land
        // correctly only if the field moves the cursor itself. Pending events are then run, so
        // that anything the click left queued happens before the keys.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
        QCoreApplication::processEvents();
    };
    // This extra click gives the field the focus, so that the next one arrives in a field that
    // already has it.
    if (focusedBefore)
        click();
    click();
    QTest::keyClicks(date, keys);
    QCOMPARE(date->displayText(), shown);
}

// A real box, raised by a window that is still opening (not shown yet), goes
// over its owner on the screen; one raised by a shown window, over that window.
// An input box given the most letters it takes refuses the rest as they are
// typed or pasted, as a field bound to a column does.
void TestPlatformCore::inputBoxTakesNoMoreThanItsLetters()
{
    const auto box = platform::inputDialog(nullptr, QStringLiteral("Histórico"), QStringLiteral("Informe:"), {},
                                           false, 10);
    auto *field = box->findChild<QLineEdit *>();
    QVERIFY(field);
    // Fifteen letters are typed against a limit of ten: A to J stay and K to O are refused.
    QTest::keyClicks(field, QStringLiteral("ABCDEFGHIJKLMNO"));
    QCOMPARE(box->textValue(), QStringLiteral("ABCDEFGHIJ"));
}

void TestPlatformCore::boxGoesOverTheWindowShown()
{
    QDialog owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Never shown, so a box raised from its field must take the shown owner as parent instead.
    QDialog opening(&owner);
    auto *field = new QLineEdit(&opening);
    QList<QWidget *> parents;
    QTimer closer;
    // messageBox blocks until the box is answered, so the check has to run from a timer inside the
    // box's event loop. Ticks with no box up do nothing. The parent is noted before the click,
    // which closes the box and lets messageBox return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parents << box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    platform::WidgetDialogService real;
    const platform::MessageBoxRequest request{QStringLiteral("Aviso"), platform::titles::Atencao};
    real.messageBox(field, request);
    real.messageBox(&owner, request);
    // One entry for each box, in call order: the first raised from the field in the unshown
    // window, the second from owner itself.
    QCOMPARE(parents, (QList<QWidget *>{&owner, &owner}));
}

// A real box closed without a click (Esc, the title bar's close) answers No
// or Cancel, never the first button: Esc on "Deseja excluir?" keeps the item.
void TestPlatformCore::boxClosedWithoutClickSaysNo_data()
{
    // Flags and buttons travel as int, which Qt Test can store and print without further
    // registration. The test casts them back.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("expected");
    using platform::Button;
    const int yesNo = int(Button::Yes | Button::No);
    const int yesNoCancel = int(Button::Yes | Button::No | Button::Cancel);
    // Yes is the preset button, so this also shows that Esc does not fall back on the default.
    QTest::newRow("sim_nao_esc") << yesNo << int(Button::Yes) << true << int(Button::No);
    QTest::newRow("sim_nao_fechar") << yesNo << int(Button::Yes) << false << int(Button::No);
    // With both No and Cancel on the box, Cancel is the answer.
    QTest::newRow("sim_nao_cancelar_esc") << yesNoCancel << int(Button::Yes) << true << int(Button::Cancel);
    QTest::newRow("sim_nao_cancelar_fechar") << yesNoCancel << int(Button::None) << false
                                             << int(Button::Cancel);
    // With Ok alone there is nothing to refuse with, so closing the box answers Ok.
    QTest::newRow("ok_esc") << int(Button::Ok) << int(Button::None) << true << int(Button::Ok);
}

void TestPlatformCore::boxClosedWithoutClickSaysNo()
{
    QFETCH(int, buttons);
    QFETCH(int, preset);
    QFETCH(bool, byEscape);
    QFETCH(int, expected);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped first, so that no later tick acts on a box that is already closing.
            closer.stop();
            // Esc arrives as a key press and close() as a close event, as from the title bar. Both
            // must end in the same answer.
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        }
    });
    closer.start(10);
    platform::WidgetDialogService real;
    // Designated initialisers must keep the order in which the struct declares its members.
    const platform::MessageBoxRequest request{
        .text = QStringLiteral("Deseja excluir este item?"),
        .title = platform::titles::Atencao,
        .icon = platform::Icon::Question,
        .buttons = platform::Buttons(buttons),
        .defaultButton = platform::Button(preset)};
    QCOMPARE(int(real.messageBox(nullptr, request)), expected);
}

// The moc output is included after this line because the Q_OBJECT classes are defined in this
// source and not in a header.
TARVELO_TEST_MAIN(TestPlatformCore)
#include "tst_platform_core.moc"
