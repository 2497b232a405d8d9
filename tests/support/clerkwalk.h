#pragma once

// The clerk of the connection-loss walks: a clerk at the screen answering
// every box and working the windows a command opens by their scripts, each
// click or key an action of his whose boxes are held against what the
// tables hold before and after it. tst_palavradaacao drops the connection
// at every statement of the commands that open a window; tst_retomadadaperda
// walks the money windows' buttons on, as the clerk does after a loss.

#include "tests/support/widgets.h"

#include "platform/connection.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace clerkwalk {

using namespace Qt::StringLiterals;
using platform::Button;

// A clerk at the screen: every question answered "Sim" (the work goes on),
// every notice "OK", each window opened handled by the script of its class,
// any other (a printout's preview) closed at once.
class ClerkDialogs : public tests::ScriptedDialogs
{
public:
    std::map<QString, std::function<void(QDialog *)>> windows;
    std::function<void(const QString &)> shown;

    Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
        if (shown)
            shown(request.text);
        if (request.buttons.testFlag(Button::Yes))
            return Button::Yes;
        return request.buttons.testFlag(Button::Ok) ? Button::Ok : platform::safeAnswer(request.buttons);
    }
    QString inputBox(QWidget *, const QString &, const QString &prompt, const QString &, bool) override
    {
        if (shown)
            shown(prompt);
        return {};
    }
    int execModal(QDialog *window) override
    {
        const auto script = windows.find(QString::fromLatin1(window->metaObject()->className()));
        if (script == windows.end())
            return QDialog::Rejected;
        window->setResult(0);
        window->show();
        script->second(window);
        window->hide();
        return window->result();
    }
};

inline ClerkDialogs &clerkDialogs()
{
    return static_cast<ClerkDialogs &>(platform::DialogService::current());
}

// Runs `step` from an event loop one level deeper than the caller's, once
// that loop has waited for the clerk: the main window's loop for a
// command, a modal window's for a click in it.
inline void fromEventLoop(const std::function<void()> &step)
{
    QEventLoop loop;
    QTimer::singleShot(2, &loop, [&] {
        step();
        loop.quit();
    });
    loop.exec();
}

// Every table of the database but the one the connection keeps its commits
// in, one checksum each.
inline QString tables(platform::Connection &reader)
{
    static QString list;
    if (list.isEmpty()) {
        platform::StatementResult names = reader.execute(
            u"select group_concat(table_name order by table_name) from information_schema.tables "
            "where table_schema = database() and table_type = 'BASE TABLE' "
            "and table_name <> 'confirmacao_gravacao'"_s,
            {});
        if (names.next())
            list = names.value(0).toString();
    }
    platform::StatementResult r = reader.execute(u"checksum table "_s + list, {});
    QStringList sums;
    while (r.next())
        sums << r.value(0).toString().section(u'.', -1) + u'=' + r.value(1).toString();
    return sums.join(u' ');
}

// The tables whose rows differ between two readings.
inline QString changed(const QString &before, const QString &after)
{
    const QStringList a = before.split(u' '), b = after.split(u' ');
    QStringList names;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            names << a[i].section(u'=', 0, 0);
    return names.join(u", "_s);
}

// Each table's part of contents(), by table.
inline const std::map<QString, QString> &contentParts(platform::Connection &reader)
{
    static std::map<QString, QString> parts;
    if (parts.empty()) {
        platform::StatementResult columns = reader.execute(
            u"select c.table_name, c.column_name, c.extra like '%auto_increment%' "
            "from information_schema.columns c "
            "join information_schema.tables t on t.table_schema = c.table_schema "
            "and t.table_name = c.table_name "
            "where c.table_schema = database() and t.table_type = 'BASE TABLE' "
            "and c.table_name <> 'confirmacao_gravacao' "
            "order by c.table_name, c.ordinal_position"_s,
            {});
        std::map<QString, QList<std::pair<QString, bool>>> tables;
        std::map<QString, QStringList> numbered; // a key's name: the tables numbering it
        std::map<QString, QString> keyOf;        // a table: its numbered key
        while (columns.next()) {
            const QString table = columns.value(0).toString(), column = columns.value(1).toString();
            const bool key = columns.value(2).toInt() != 0;
            tables[table] << std::pair{column, key};
            if (key) {
                numbered[column.toLower()] << table;
                keyOf[table] = column;
            }
        }
        const auto place = [](const QString &table, const QString &key, const QString &value) {
            return u"concat('#', (select count(*) from `%1` n where n.`%2` <= %3))"_s.arg(table, key, value);
        };
        for (const auto &[table, list] : tables) {
            QStringList values;
            for (const auto &[column, key] : list) {
                const QString value = u"x.`"_s + column + u'`';
                const auto owners = numbered.find(column.toLower());
                if (key) {
                    values << place(table, column, value);
                } else if (owners != numbered.end() && owners->second.size() == 1) {
                    const QString &owner = owners->second.first();
                    const QString &ownerKey = keyOf[owner];
                    values << u"if(%1 in (select `%2` from `%3`), %4, quote(%1))"_s.arg(
                        value, ownerKey, owner, place(owner, ownerKey, value));
                } else {
                    values << u"quote("_s + value + u')';
                }
            }
            parts[table] = u"select '%1', count(*), coalesce(sum(crc32(concat_ws('|', %2))), 0) from `%1` x"_s
                               .arg(table, values.join(u", "_s));
        }
    }
    return parts;
}

inline QString readSums(platform::Connection &reader, const QString &statement)
{
    platform::StatementResult r = reader.execute(statement, {});
    QStringList sums;
    while (r.next())
        sums << r.value(0).toString() + u'=' + r.value(1).toString() + u':' + r.value(2).toString();
    return sums.join(u' ');
}

// What every table holds, row by row, one "table=rows:sum" for each. The
// keys the server numbers itself count by their place among their table's
// keys, and so do the columns of the same name elsewhere that hold one of
// them: a statement undone still takes its number, so a run that was told
// "nada foi gravado" and did it again numbers its rows further on than a
// run without a loss, with the same rows.
inline QString contents(platform::Connection &reader)
{
    static QString statement;
    if (statement.isEmpty()) {
        QStringList all;
        for (const auto &[table, part] : contentParts(reader))
            all << part;
        statement = all.join(u" union all "_s);
    }
    return readSums(reader, statement);
}

// The same for some tables alone (lower case): where a run can have
// written only these, far less for the server to read.
inline QString contents(platform::Connection &reader, const QSet<QString> &tables)
{
    QStringList some;
    for (const auto &[table, part] : contentParts(reader)) {
        if (tables.contains(table.toLower()))
            some << part;
    }
    return some.isEmpty() ? QString() : readSums(reader, some.join(u" union all "_s));
}

// A reading of contents() with some of its tables read again since
// (contents(reader, tables)).
inline QString withContents(const QString &whole, const QString &some)
{
    QHash<QString, QString> again;
    for (const QString &sum : some.split(u' ', Qt::SkipEmptyParts))
        again.insert(sum.section(u'=', 0, 0), sum);
    QStringList sums;
    for (const QString &sum : whole.split(u' ', Qt::SkipEmptyParts))
        sums << again.value(sum.section(u'=', 0, 0), sum);
    return sums.join(u' ');
}

// The offscreen desktop has no window manager to raise a menu or a list
// dropped down, or grab the keyboard for it: said once a popup, it says
// nothing of the program. Installed with qInstallMessageHandler, the
// handler it replaces kept in g_nextHandler.
inline QtMessageHandler g_nextHandler = nullptr;

inline void quietAboutMenus(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"_s))
        g_nextHandler(type, context, message);
}

// The next number each table's own key takes, by table.
inline std::map<QString, qint64> numbersAhead(platform::Connection &reader)
{
    platform::StatementResult r = reader.execute(
        u"select table_name, auto_increment from information_schema.tables "
        "where table_schema = database() and auto_increment is not null"_s,
        {});
    std::map<QString, qint64> ahead;
    while (r.next())
        ahead[r.value(0).toString()] = r.value(1).toLongLong();
    return ahead;
}

// The numbers the statements of an action that wrote nothing took are
// given back: done again, it numbers its rows as a run without the loss.
inline void giveBackNumbers(platform::Connection &reader, const std::map<QString, qint64> &before)
{
    for (const auto &[table, next] : numbersAhead(reader)) {
        const auto was = before.find(table);
        if (was != before.end() && next > was->second)
            reader.execute(u"alter table `%1` auto_increment = %2"_s.arg(table).arg(was->second), {});
    }
}

// One action of the clerk and what came of it.
struct Action
{
    QString name;
    QString before; // the tables as it began
    QString after;  // and as it ended
    QStringList said; // the boxes it showed, not those of the actions inside it
    bool typing = false; // keys typed into a field and the field left
    std::map<QString, qint64> numbers; // numbersAhead as it began, when the tables were read
};

// Typed into a field and left with Tab, which runs its step.
inline void typeAndLeave(QLineEdit *field, const QString &text)
{
    field->setFocus();
    type(field, text);
    pressTab(field);
}

// Whether the clerk was told that the connection went and nothing was
// written, or may not have been (then he looks: the tables as they were).
inline bool toldNothingWritten(const Action &a)
{
    for (const QString &text : a.said) {
        if (text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s) ||
            (text.contains(u"pode ter sido gravada ou não"_s) && a.before == a.after))
            return true;
    }
    return false;
}

// The clerk's actions in one run, each with the boxes it showed.
class Clerk
{
public:
    explicit Clerk(platform::Connection &reader) : m_reader(reader)
    {
        clerkDialogs().shown = [this](const QString &text) {
            if (!m_open.isEmpty())
                actions[m_open.last()].said << text;
        };
    }
    ~Clerk() { clerkDialogs().shown = nullptr; }
    QList<Action> actions;
    // Set, the clerk goes on after a loss as the message tells him: once
    // the server is back (this brings it back), an action told that
    // nothing was written is done again, once.
    std::function<void()> serverBack;
    // Whether the tables are read around the actions begun now (each
    // action's are, when unset): only an action the loss may fall in can
    // be told of it.
    std::function<bool()> watched;

    // A command of the main window (a click, a menu item, a key) as the
    // desktop dispatches it.
    void command(const QString &name, const std::function<void()> &step) { fromEventLoop([&] { act(name, step); }); }
    // A click or keys in a window a command opened.
    void inWindow(const QString &name, const std::function<void()> &step) { command(name, step); }
    // Keys typed into a field, which is then left: the fields' own words
    // (a field left empty) may come at other places of a walk than in a run
    // without a loss.
    void typing(const QString &name, const std::function<void()> &step)
    {
        fromEventLoop([&] { act(name, step, false, true); });
    }
    void typing(const QString &name, QLineEdit *field, const QString &text)
    {
        typing(name, [&] { typeAndLeave(field, text); });
    }

    // The actions and what each was told, for a failure's message.
    QString story() const
    {
        QStringList lines;
        for (const Action &a : actions)
            lines << a.name + (a.said.isEmpty() ? QString() : u": "_s + a.said.join(u" / "_s));
        return lines.join(u"; "_s);
    }

private:
    void act(const QString &name, const std::function<void()> &step, bool again = false,
             bool typing = false)
    {
        const bool watch = !watched || watched();
        m_open << int(actions.size());
        actions << Action{name, watch ? tables(m_reader) : QString(), {}, {}, typing,
                          watch && serverBack ? numbersAhead(m_reader) : std::map<QString, qint64>{}};
        const int at = m_open.last();
        step();
        if (watch)
            actions[at].after = tables(m_reader);
        m_open.removeLast();
        if (!serverBack)
            return;
        const Action &done = actions[at];
        if (std::any_of(done.said.cbegin(), done.said.cend(),
                        [](const QString &text) { return text.contains(u"servidor"_s); }))
            serverBack();
        if (!again && toldNothingWritten(done)) {
            giveBackNumbers(m_reader, done.numbers);
            act(name + u" de novo"_s, step, true, typing);
        }
    }
    platform::Connection &m_reader;
    QList<int> m_open;
};

// A species chosen with the arrows, as a clerk at the keyboard does.
inline void chooseByKeys(QComboBox *box, const QString &species)
{
    if (box->currentText() == species)
        QTest::keyClick(box, Qt::Key_Up);
    for (int i = 0; i < 10 && box->currentText() != species; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// A command: its rows written and its windows made ready, `counting` called
// once the program waits for the clerk's command (set up without an event
// loop, it says so itself), and the command given.
using Command = void (*)(Clerk &, const std::function<void()> &);

} // namespace clerkwalk
