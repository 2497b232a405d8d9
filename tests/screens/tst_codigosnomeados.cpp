// A code that names nothing (a supplier, customer, employee, account or
// species its register has no row for) is refused by the database's own
// checks; the clerk who typed it reads the code and the caption of the field
// he typed it in, not the column's name nor only "could not be saved". Every
// registered window is opened, and every edit bound to a column the schema
// checks against a register is given, by key presses, a code its register
// lacks; its row is then written: the refusal names the code and the field's
// caption, and nothing is stored. A window's own statements (not a
// dataset's Post) that write such a column are found in the sources, from
// the window's files through the files they include: a refusal of each, told
// while a press of the window runs, names a caption, not the column. The
// checked columns are read from the schema's triggers, so a check, a
// statement or a window added later is swept too.
// An edit bound to the code of a register the schema keeps while money or a
// document names it is given, on a row so named, another code: the refusal
// names the code and what names it, and the code stays.

#include "tests/db/sourcescan.h"
#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/namedcolumns.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/valuerefusal.h"
#include "platform/windowregistry.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

// A column the schema checks: the register and the register's key.
struct Checked
{
    QString reg;
    QString key;
};

// "table.column" in lower case -> its register, from the triggers' text:
// "... not exists (select 1 from cadfornec r where r.codfornec = NEW.codfornec)
// then concat('Sem cadastro: contaspagar.codfornec = ' ...".
QHash<QString, Checked> checkedColumns()
{
    QHash<QString, Checked> found;
    static const QRegularExpression check(
        uR"re(from\s+(\w+)\s+r\s+where\s+r\.(\w+)\s*=\s*NEW\.(\w+)\s*\)\s*then\s+concat\('Sem cadastro: (\w+)\.(\w+) =)re"_s,
        QRegularExpression::CaseInsensitiveOption);
    QSqlQuery rows(tests::TestDatabase::connection().database_());
    rows.exec(u"select action_statement from information_schema.triggers where trigger_schema = database()"_s);
    while (rows.next()) {
        const QString body = rows.value(0).toString();
        for (auto m = check.globalMatch(body); m.hasNext();) {
            const auto hit = m.next();
            if (hit.captured(3).compare(hit.captured(5), Qt::CaseInsensitive) != 0)
                continue;
            found.insert((hit.captured(4) + u'.' + hit.captured(5)).toLower(), {hit.captured(1), hit.captured(2)});
        }
    }
    return found;
}

// "register.key" in lower case -> the columns that name it ("table.column"),
// from the guards of the registers' codes: "... from pedido x where
// x.codcli = OLD.codcli) then concat('Em uso: cadcliente.codcli = ' ...".
QHash<QString, QStringList> guardedKeys()
{
    QHash<QString, QStringList> found;
    static const QRegularExpression says(uR"re('Em uso: (\w+)\.(\w+) = ')re"_s);
    static const QRegularExpression read(
        uR"re(from (\w+) x\s+where (?:x\.(\w+) =|trim\(leading '0' from trim\(x\.(\w+)\)\)))re"_s,
        QRegularExpression::CaseInsensitiveOption);
    QSqlQuery rows(tests::TestDatabase::connection().database_());
    rows.exec(u"select action_statement from information_schema.triggers where trigger_schema = database() "
              "and event_manipulation = 'UPDATE'"_s);
    while (rows.next()) {
        const QString body = rows.value(0).toString();
        const auto guard = says.match(body);
        if (!guard.hasMatch())
            continue;
        QStringList &naming = found[(guard.captured(1) + u'.' + guard.captured(2)).toLower()];
        for (auto m = read.globalMatch(body); m.hasNext();) {
            const auto hit = m.next();
            naming << (hit.captured(1) + u'.' + (hit.captured(2).isEmpty() ? hit.captured(3) : hit.captured(2)))
                          .toLower();
        }
    }
    return found;
}

// The texts of the window's labels as a person reads them ("Cód. Fornecedor").
QStringList captions(QWidget *window)
{
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        QString text = label->text().remove(u'&').simplified();
        while (text.endsWith(u':') || text.endsWith(u'.'))
            text.chop(1);
        if (!text.isEmpty())
            texts << text.trimmed();
    }
    return texts;
}

// A statement of the program that writes a checked column.
struct Writing
{
    QString column; // "table.column", lower case
    QString where;  // "path:line"
};

// The columns a statement writes: an insert's list, an update's assignments
// (a qualified one's table, else the statement's first).
QList<QString> writtenColumns(const QString &statement)
{
    QList<QString> columns;
    const QString text = statement.simplified().toLower();
    static const QRegularExpression insert(uR"re(\b(?:insert|replace)\s+(?:ignore\s+)?into\s+(\w+)\s*\(([^)]*)\))re"_s);
    for (auto m = insert.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        for (const QString &column : hit.captured(2).split(u',', Qt::SkipEmptyParts))
            columns << hit.captured(1) + u'.' + column.trimmed();
    }
    static const QRegularExpression update(uR"re(\bupdate\s+(\w+)\b(.*?)\bset\b(.*?)(?:\bwhere\b|$))re"_s);
    static const QRegularExpression assignment(uR"re((?:^|,)\s*(?:(\w+)\.)?(\w+)\s*=)re"_s);
    for (auto m = update.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        for (auto a = assignment.globalMatch(hit.captured(3)); a.hasNext();) {
            const auto set = a.next();
            const QString table = set.captured(1).isEmpty() ? hit.captured(1) : set.captured(1);
            columns << table + u'.' + set.captured(2);
        }
    }
    return columns;
}

// "app/x.h" for every #include "app/x.h" of the source.
QStringList includesOf(const sourcescan::Source &source)
{
    QStringList found;
    static const QRegularExpression include(u"^\\s*#\\s*include\\s+\"([^\"]+)\""_s,
                                            QRegularExpression::MultilineOption);
    for (auto m = include.globalMatch(source.text); m.hasNext();)
        found << m.next().captured(1);
    return found;
}

} // namespace

class TestCodigosNomeados : public WindowSweep
{
    Q_OBJECT

public:
    TestCodigosNomeados()
        : WindowSweep("campos de código conferidos pelo banco")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void everyCheckedCode_data();
    void everyCheckedCode();
    void everyOwnStatement_data();
    void everyOwnStatement();

private:
    // A register's code typed over in `edit`, on the window's row once money
    // or a document names it: what is wrong, or nothing.
    QString codeChanged(QLineEdit *edit, QWidget *window, const QString &where, const QString &reg,
                        const QStringList &naming);

    QHash<QString, Checked> m_checked;
    QHash<QString, QStringList> m_keys;
    // Registered window -> the checked columns its own statements write.
    QHash<QString, QList<Writing>> m_writings;
    void findOwnStatements();
};

void TestCodigosNomeados::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    m_checked = checkedColumns();
    QVERIFY2(m_checked.contains(u"contaspagar.codfornec"_s), "the schema's checks were not read");
    m_keys = guardedKeys();
    QVERIFY2(m_keys.value(u"cadcliente.codcli"_s).contains(u"pedido.codcli"_s), "the codes' guards were not read");
    findOwnStatements();
}

QString TestCodigosNomeados::codeChanged(QLineEdit *edit, QWidget *window, const QString &where, const QString &reg,
                                         const QStringList &naming)
{
    platform::EditBinder *binder = binderOf(edit);
    platform::Query *query = binder->query();
    const QString key = binder->field()->fieldName();
    if (!query->Active())
        query->Open();
    if (query->Editing())
        query->Cancel();
    if (query->IsEmpty() || binder->field()->value().isNull()) {
        m_found.last() += u" (sem linha com código)"_s;
        return {};
    }
    const QString code = binder->field()->AsString().trimmed();
    // Named by the first of the rows its guard reads that takes it, unless
    // one already names it.
    QString madeIn;
    bool named = false;
    for (const QString &n : naming) {
        const QString table = n.section(u'.', 0, 0), column = n.section(u'.', 1);
        if (tests::scalar(u"select count(*) from %1 where %2 = ?"_s.arg(table, column), {code}).toInt() > 0) {
            named = true;
            break;
        }
    }
    for (auto n = naming.cbegin(); !named && n != naming.cend(); ++n) {
        QSqlQuery insert(tests::TestDatabase::connection().database_());
        insert.prepare(u"insert into %1 set %2 = ?"_s.arg(n->section(u'.', 0, 0), n->section(u'.', 1)));
        insert.addBindValue(code);
        if (insert.exec()) {
            madeIn = *n;
            named = true;
        }
    }
    const auto unname = qScopeGuard([&] {
        if (!madeIn.isEmpty())
            tests::exec(u"delete from %1 where %2 = ?"_s.arg(madeIn.section(u'.', 0, 0), madeIn.section(u'.', 1)),
                        {code});
    });
    if (!named)
        return u"%1: nenhuma linha que nomeia %2 pôde ser gravada"_s.arg(where, reg);

    const qint64 other = tests::scalar(u"select coalesce(max(%2), 0) + 1 from %1"_s.arg(reg, key)).toLongLong();
    query->Edit();
    reachable(edit, window);
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::number(other));
    if (binder->field()->AsString().trimmed() != QString::number(other)) {
        query->Cancel();
        return u"%1: o código digitado não chegou à linha (%2)"_s.arg(where, binder->field()->AsString());
    }
    QStringList told;
    platform::Connection &connection = tests::TestDatabase::connection();
    auto hook = std::move(connection.onError);
    connection.onError = [&told](const QString &message) { told << message; };
    bool posted = false;
    try {
        posted = query->Post();
    } catch (const platform::DatabaseError &) {
        // What the clerk was told is judged below.
    }
    connection.onError = std::move(hook);
    told << tests::dialogs().takeTexts();
    if (query->Editing())
        query->Cancel();
    const QString words = told.join(u" | "_s);
    if (posted || tests::scalar(u"select count(*) from %1 where %2 = ?"_s.arg(reg, key), {code}).toInt() != 1)
        return u"%1: o código %2 de %3, em uso, foi mudado para %4"_s.arg(where, code, reg).arg(other);
    if (!words.contains(code) || !words.contains(u"não pode ser alterado"_s))
        return u"%1: a recusa não nomeia o código %2 e o que o usa: %3"_s.arg(where, code, words);
    return {};
}

// Each registered window's files (those that define its members), and what
// they include, file by file, each header with its own .cpp, into every
// file but the platform's and another window's: the statements among them
// are those a press of the window can run.
void TestCodigosNomeados::findOwnStatements()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR");
    const QList<sourcescan::Source> sources =
        sourcescan::programSources(root, {u"db/"_s, u"platform/"_s}, sourcescan::Joins::Added);
    QVERIFY(sources.size() > 100);
    QHash<QString, const sourcescan::Source *> byPath;
    for (const sourcescan::Source &source : sources)
        byPath.insert(source.path, &source);
    QHash<QString, QList<Writing>> writingsOf;
    for (const sourcescan::Source &source : sources) {
        for (const sourcescan::Literal &literal : source.literals) {
            for (const QString &column : writtenColumns(literal.text)) {
                if (m_checked.contains(column))
                    writingsOf[source.path] << Writing{column, u"%1:%2"_s.arg(source.path).arg(literal.line)};
            }
        }
    }
    QVERIFY2(!writingsOf.isEmpty(), "no statement writing a checked column was found");
    const QStringList windows = platform::WindowRegistry::instance().names();
    // A file that defines a window's members is that window's.
    QHash<QString, QSet<QString>> windowsOfFile;
    for (const sourcescan::Source &source : sources) {
        for (const QString &window : windows) {
            const QRegularExpression member(u"\\b"_s + window + u"::"_s);
            if (source.code.contains(member))
                windowsOfFile[source.path].insert(window);
        }
    }
    for (const QString &window : windows) {
        QStringList queue;
        for (auto it = windowsOfFile.cbegin(); it != windowsOfFile.cend(); ++it) {
            if (it.value().contains(window))
                queue << it.key();
        }
        QSet<QString> seen(queue.begin(), queue.end());
        while (!queue.isEmpty()) {
            const QString path = queue.takeFirst();
            for (const Writing &writing : writingsOf.value(path))
                m_writings[window] << writing;
            const sourcescan::Source *source = byPath.value(path);
            if (!source)
                continue;
            for (const QString &header : includesOf(*source)) {
                for (const QString &next : QStringList{header, header.chopped(2) + u".cpp"_s}) {
                    if (!byPath.contains(next) || seen.contains(next) ||
                        (windowsOfFile.contains(next) && !windowsOfFile.value(next).contains(window)))
                        continue;
                    seen.insert(next);
                    queue << next;
                }
            }
        }
    }
}

void TestCodigosNomeados::everyOwnStatement_data()
{
    rowPerWindow();
}

void TestCodigosNomeados::everyOwnStatement()
{
    QFETCH(QString, name);
    const QList<Writing> writings = m_writings.value(name);
    if (writings.isEmpty())
        return;
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    const QWidget *own = window.get();
    QStringList faults;
    QSet<QString> told;
    for (const Writing &writing : writings) {
        const auto checked = m_checked.constFind(writing.column);
        const QString table = writing.column.section(u'.', 0, 0);
        const QString column = writing.column.section(u'.', 1);
        // The words the clerk would read, told as a press of the window
        // tells them: the window's own finder in scope.
        const platform::CaptionsWhileWriting press(&namedcolumns::captionDuringPress, own);
        const QString words = platform::valueRefusal(
            1644, u"Sem cadastro: %1.%2 = 987654321 (%3)"_s.arg(table, column, checked->reg));
        const platform::ColumnShown shown = platform::captionInScope(table, column);
        m_found << u"%1: %2 (%3) como \"%4\""_s.arg(name, writing.column, writing.where, shown.caption);
        if (shown.caption.isEmpty() || !words.contains(u'"' + shown.caption + u'"')) {
            if (!told.contains(writing.column))
                faults << u"%1: %2 (%3) seria recusado nomeando só a coluna: %4"_s.arg(name, writing.column,
                                                                                        writing.where, words);
            told.insert(writing.column);
        }
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

void TestCodigosNomeados::everyCheckedCode_data()
{
    rowPerWindow();
}

void TestCodigosNomeados::everyCheckedCode()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    platform::Connection &connection = tests::TestDatabase::connection();
    QStringList faults;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        platform::EditBinder *binder = binderOf(edit);
        if (!ownEdit(edit) || !binder || !binder->query() || !binder->field())
            continue;
        platform::Query *query = binder->query();
        const QString table = query->updateTable().toLower();
        const QString column = binder->field()->fieldName().toLower();
        if (const auto guarded = m_keys.constFind(table + u'.' + column); guarded != m_keys.cend()) {
            const QString where = name + u'/' + edit->objectName();
            m_found << where + u" (código do cadastro)"_s;
            try {
                if (const QString fault = codeChanged(edit, window.get(), where, table, *guarded); !fault.isEmpty())
                    faults << fault;
            } catch (const std::exception &e) {
                faults << u"%1: %2"_s.arg(where, QString::fromUtf8(e.what()));
            }
            continue;
        }
        const auto checked = m_checked.constFind(table + u'.' + column);
        if (checked == m_checked.cend())
            continue;
        const QString where = name + u'/' + edit->objectName();
        m_found << where;
        try {
            if (!query->Active())
                query->Open();
            if (query->Editing())
                query->Cancel();
            // A row the window shows, changed; else a new one.
            if (query->IsEmpty())
                query->Append();
            else
                query->Edit();
            const qint64 code =
                tests::scalar(u"select coalesce(max(%2), 0) + 1 from %1"_s.arg(checked->reg, checked->key)).toLongLong();
            const qint64 before =
                tests::scalar(u"select count(*) from %1 where %2 = ?"_s.arg(table, column), {code}).toLongLong();
            reachable(edit, window.get());
            QApplication::setActiveWindow(window.get());
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::number(code));
            if (binder->field()->AsString().trimmed() != QString::number(code)) {
                faults << u"%1: o código digitado não chegou à linha (%2)"_s.arg(where, binder->field()->AsString());
                query->Cancel();
                continue;
            }
            QStringList told;
            auto hook = std::move(connection.onError);
            connection.onError = [&told](const QString &message) { told << message; };
            bool posted = false;
            QString server;
            try {
                posted = query->Post();
            } catch (const platform::DatabaseError &e) {
                server = e.serverText();
            }
            connection.onError = std::move(hook);
            told << tests::dialogs().takeTexts();
            const qint64 after =
                tests::scalar(u"select count(*) from %1 where %2 = ?"_s.arg(table, column), {code}).toLongLong();
            if (posted || after != before) {
                faults << u"%1: o código %2, sem cadastro em %3, foi gravado"_s.arg(where).arg(code).arg(checked->reg);
            } else if (!server.startsWith(u"Sem cadastro: %1.%2 "_s.arg(table, column), Qt::CaseInsensitive)) {
                // The row was refused for another of its figures first (a
                // window's own check, another code): this field's words are
                // judged where it is refused.
                m_found.last() += u" (recusado antes por: %1)"_s.arg(server.isEmpty() ? told.join(u" | "_s) : server);
            } else {
                const QString words = told.join(u" | "_s);
                const QStringList shown = captions(window.get());
                const bool namesCaption = std::any_of(shown.begin(), shown.end(), [&](const QString &caption) {
                    return words.contains(u'"' + caption + u'"') || words.contains(u'"' + caption + u":\""_s);
                });
                if (!words.contains(QString::number(code)) || !namesCaption)
                    faults << u"%1: a recusa não nomeia o código %2 e o campo: %3"_s.arg(where).arg(code).arg(words);
            }
            if (query->Editing())
                query->Cancel();
        } catch (const std::exception &e) {
            faults << u"%1: %2"_s.arg(where, QString::fromUtf8(e.what()));
        }
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestCodigosNomeados)

#include "tst_codigosnomeados.moc"
