// Every write a registered window makes on the way out ("Sair", "Fechar",
// the close box, Esc), with what the clerk typed, and every step of a field
// that writes when the field is left, walked with the connection lost just
// before each of its statements in turn (killed from another client, as
// tests/support/droppedbefore.h does): once with the server back at once,
// once with it still gone until the clerk's next step. The program stays
// up; what the clerk is told is true (a box that says the work is saved only
// when the tables hold what a run without a loss leaves, one that says
// nothing was written only when nothing was); the tables hold either what
// that run leaves or what they held before; and the clerk's next step, the
// same press again (the window reopened when it had closed), with the
// server still gone and then back, ends as a run without a loss does. The
// log names every registered window's leaving writes and field steps that
// write, each walked, and says for the others why there was none to walk.

#include "tests/screens/demorows.h"
#include "tests/screens/walk_firstfield.h"
#include "tests/screens/walk_handed.h"
#include "tests/screens/walk_opened.h"
#include "tests/screens/walk_period.h"
#include "tests/screens/walk_typing.h"
#include "tests/support/clerkwalk.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/tablecopy.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

const QString kLeaveUnwritten = u"As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s;

// The clerk at the screen: "Sim" to every question (the work goes on) but
// the one that gives the typing up, which he answers as `stay` says; "OK"
// to every notice; a window a press opens closed at once. Every text is
// kept, in order.
class LossDialogs : public tests::ScriptedDialogs
{
public:
    bool stay = true;
    QStringList told;

    Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        told << request.text;
        // The question may first name what stood in the way.
        if (request.text.endsWith(kLeaveUnwritten))
            return stay ? Button::No : Button::Yes;
        return tests::ScriptedDialogs::messageBox(parent, request);
    }
};

LossDialogs &lossDialogs()
{
    return static_cast<LossDialogs &>(platform::DialogService::current());
}

// The tables as the walk found them, copied once: every run starts from them.
tests::TableCopy &copy()
{
    static tests::TableCopy c;
    return c;
}

// The statements the program sends meanwhile, and the tables they write.
// The program's main window shows the connection's errors in a box: so here.
class Recorder
{
public:
    Recorder()
    {
        platform::Connection &c = tests::TestDatabase::connection();
        m_statement = c.onStatement;
        c.onStatement = [this](const QString &sql, const QVariantList &values) {
            if (m_statement)
                m_statement(sql, values);
            ++statements;
            const QSet<QString> tables = copy().writtenBy(sql);
            written += tables;
            since += tables;
        };
        m_error = c.onError;
        c.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    }
    ~Recorder()
    {
        tests::TestDatabase::connection().onStatement = m_statement;
        tests::TestDatabase::connection().onError = m_error;
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    int statements = 0;
    QSet<QString> written;
    QSet<QString> since; // the tables written since mark()
    void mark() { since.clear(); }

private:
    std::function<void(const QString &, const QVariantList &)> m_statement;
    std::function<void(const QString &)> m_error;
};

// How the clerk leaves a window, or the field whose step he runs.
enum class Way { Button, CloseBox, Escape, FieldStep };

struct Step
{
    Way way;
    QString control; // the button pressed, or the field left
    QString label;
};

// The field the clerk types into before leaving: a field of a row being
// edited (or that typing starts editing), a text before a figure, never the
// row's key. The text typed is one its column takes and the field does not
// hold.
struct Typing
{
    QString field;
    QString text;
};

std::optional<Typing> typingOf(QWidget *window)
{
    std::optional<Typing> figure;
    for (platform::EditBinder *binder : window->findChildren<platform::EditBinder *>()) {
        auto *edit = qobject_cast<QLineEdit *>(binder->parent());
        platform::Query *q = binder->query();
        platform::Field *f = binder->field();
        if (!edit || edit->window() != window || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()
            || edit->objectName().isEmpty() || !q || !f || !q->Active() || q->IsEmpty() || q->updateTable().isEmpty()
            || !(q->Editing() || q->autoEdit()))
            continue;
        const std::optional<platform::ColumnInfo> column = q->columnOf(*f);
        if (!column || column->primaryKey || column->autoIncrement || column->generated
            || platform::isKeptColumn(q->updateTable(), column->name))
            continue;
        if ((column->dataType == u"varchar" || column->dataType == u"char") && column->maxChars >= 2
            && !column->name.startsWith(u"cod"_s, Qt::CaseInsensitive)) {
            const QString text = u"PERDA"_s.left(int(column->maxChars));
            if (edit->text() != text)
                return Typing{edit->objectName(), text};
        }
        if (!figure && (column->dataType == u"double" || column->dataType == u"decimal"))
            figure = Typing{edit->objectName(), edit->text() == u"85,50"_s ? u"86,50"_s : u"85,50"_s};
        if (!figure && (column->dataType == u"int" || column->dataType == u"smallint")
            && !column->name.startsWith(u"cod"_s, Qt::CaseInsensitive))
            figure = Typing{edit->objectName(), edit->text() == u"18"_s ? u"17"_s : u"18"_s};
    }
    return figure;
}

void typeInto(QWidget *window, const QString &field, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return;
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, text);
}

// The ways out the window offers: its "Sair" and "Fechar", the close box, Esc.
QList<Step> waysOut(QWidget *window)
{
    QList<Step> ways;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QString caption = platform::plainCaption(b->text());
        if ((caption == u"Sair" || caption == u"Fechar") && b->window() == window && b->isVisible()
            && b->isEnabled() && !b->objectName().isEmpty()
            && (qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)))
            ways << Step{Way::Button, b->objectName(), u'"' + caption + u'"'};
    }
    ways << Step{Way::CloseBox, {}, u"a caixa de fechar"_s} << Step{Way::Escape, {}, u"Esc"_s};
    return ways;
}

// The fields of the window a clerk types into, in the order Tab passes them.
QStringList fieldsOf(QWidget *window)
{
    QStringList fields;
    QWidget *first = window->nextInFocusChain();
    for (QWidget *w = first; w && w != window; w = w->nextInFocusChain()) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (edit && edit->window() == window && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()
            && !edit->objectName().isEmpty() && !fields.contains(edit->objectName()))
            fields << edit->objectName();
        if (w->nextInFocusChain() == first)
            break;
    }
    return fields;
}

// A registered window opened on its rows as its opener hands them.
struct Opened
{
    explicit Opened(const QString &name) : window(name)
    {
        if (window)
            walk::handRow(window);
        if (window)
            (void)QTest::qWaitForWindowActive(window);
    }
    OpenedWindow window;
};

// Does the step on the window; false when the window no longer offers it.
bool take(QWidget *window, const Step &step, const std::optional<Typing> &typing)
{
    if (step.way == Way::FieldStep) {
        auto *edit = window->findChild<QLineEdit *>(step.control);
        if (!edit || !edit->isVisible() || !edit->isEnabled())
            return false;
        QTest::mouseClick(edit, Qt::LeftButton);
        type(edit, typing ? typing->text : u"1"_s);
        pressTab(edit);
        return true;
    }
    if (typing)
        typeInto(window, typing->field, typing->text);
    switch (step.way) {
    case Way::Button: {
        auto *b = window->findChild<QAbstractButton *>(step.control);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    case Way::CloseBox:
        closeByWindowManager(window);
        return true;
    case Way::Escape: {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Escape);
        return true;
    }
    case Way::FieldStep:
        break;
    }
    return false;
}

// What one run of a step left.
struct Run
{
    bool reached = false;
    int statements = 0;
    QSet<QString> written; // by the step, not by the window's opening
    QStringList told;
    bool open = false; // the window still up after it
    QString before;    // the tables as the step began
    QString contents;  // and as it ended
    QString dropped;   // the statement the connection was lost before
};

// A box that tells the clerk his work is saved.
bool saysSaved(const QString &text)
{
    static const QRegularExpression saved(u"está gravada|gravad[oa]s? com sucesso|salv[oa]s? com sucesso"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return saved.match(text).hasMatch();
}

bool saysNothingWritten(const QString &text)
{
    return text.contains(u"nada foi gravado"_s) || text.contains(u"não foi gravada"_s);
}

// The boxes shown, each by its opening words.
QString toldShort(const QStringList &told)
{
    QStringList shortened;
    for (const QString &text : told)
        shortened << (text.size() > 120 ? text.left(120) + u'…' : text);
    return shortened.join(u" / "_s);
}

} // namespace

class TestSaidasEmPerda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saidaComAConexaoPerdida_data();
    void saidaComAConexaoPerdida();

private:
    QStringList m_walked;
    QStringList m_none;
    platform::Connection m_reader{u"Leitor"_s};
};

void TestSaidasEmPerda::initTestCase()
{
    platform::DialogService::install(std::make_unique<LossDialogs>());
    clerkwalk::g_nextHandler = qInstallMessageHandler(clerkwalk::quietAboutMenus);
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The seeds bill and receive as ADMIN does, through the cash box the
    // login gives it.
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    CurrentCashAccount = u"1"_s;
    seedRowsToEdit();
    walk::seedRowsToType();
    walk::seedChequeInHand();
    walk::seedTripAccounts();
    walk::seedRowsToAskFor();
    QVERIFY(walk::seedHanded());
    copy().make(u"_saidas"_s);
    tests::TestDatabase::pointAt(m_reader);
}

void TestSaidasEmPerda::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    tests::dialogs().setLenientAgrees(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
    CurrentCashAccount = u"1"_s;
}

void TestSaidasEmPerda::cleanup()
{
    tests::dialogs().setLenientAgrees(false);
    tests::dialogs().setLenient(false);
    tests::TestDatabase::connection().ensureOpen();
    tests::TestCase::cleanup();
}

void TestSaidasEmPerda::cleanupTestCase()
{
    copy().drop();
    qInfo("saídas e passos de campo que gravam, caminhados com a conexão perdida: %lld",
          qsizetype(m_walked.size()));
    for (const QString &line : std::as_const(m_walked))
        qInfo("  %s", qPrintable(line));
    qInfo("janelas sem saída nem passo de campo que grave, e por quê: %lld", qsizetype(m_none.size()));
    for (const QString &line : std::as_const(m_none))
        qInfo("  %s", qPrintable(line));
}

void TestSaidasEmPerda::saidaComAConexaoPerdida_data()
{
    QTest::addColumn<QString>("name");
    // The part of the registry this run walks ("2/4": every fourth window
    // from the second), so that the parts run side by side.
    const QStringList part = qEnvironmentVariable("TARVELO_WALK_PART", u"1/1"_s).split(u'/');
    const int at = part.value(0).toInt() - 1;
    const int parts = std::max(1, part.value(1).toInt());
    int i = 0;
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        if (i++ % parts == at)
            QTest::newRow(qPrintable(name)) << name;
    }
}

void TestSaidasEmPerda::saidaComAConexaoPerdida()
{
    QFETCH(QString, name);
    LossDialogs &dialogs = lossDialogs();
    const QString start = clerkwalk::contents(m_reader);
    // The tables as they are now. During a run, only those the program
    // wrote since it began, and the sums the triggers keep, are read again:
    // every run starts from the tables put back as the walk found them, and
    // the others are still so (a table written out of the program's sight
    // would be left apart from the copy, which the reading of every table
    // after the walk of the window finds).
    const Recorder *running = nullptr;
    const auto tablesNow = [&] {
        if (!running)
            return clerkwalk::contents(m_reader);
        return clerkwalk::withContents(start, clerkwalk::contents(m_reader, running->written + copy().kept));
    };
    // One run of a step on a fresh window: the connection dropped before its
    // `at`th statement (none when 0), the server then back at once or gone.
    const auto runStep = [&](const Step &step, const std::optional<Typing> &typing, int at, bool gone,
                             const std::function<void(Run &, QPointer<QDialog>)> &next = {}) {
        Run run;
        Recorder recorder;
        running = &recorder;
        {
            Opened opened(name);
            QPointer<QDialog> window = static_cast<QDialog *>(opened.window);
            if (!window)
                return run;
            tests::dialogs().take();
            dialogs.told.clear();
            dialogs.stay = true;
            run.before = tablesNow();
            // The program waits for the clerk: what the walk's own putting
            // back committed is no work of his.
            tests::TestDatabase::connection().waitsForUser();
            recorder.mark();
            const int before = recorder.statements;
            {
                std::optional<tests::DroppedBefore> drop;
                if (at > 0)
                    drop.emplace(tests::DroppedBefore::FromNow{}, at, gone);
                run.reached = take(window, step, typing);
                if (drop) {
                    drop->stop();
                    run.dropped = drop->statement();
                    run.reached = run.reached && !run.dropped.isEmpty();
                }
                run.statements = recorder.statements - before;
                run.written = recorder.since;
                run.told = dialogs.told;
                run.open = window && window->isVisible();
                run.contents = tablesNow();
                if (next && run.reached)
                    next(run, window);
            }
        }
        tests::dialogs().take();
        running = nullptr;
        copy().putBack(recorder.written);
        return run;
    };
    // The steps that write, found by a run of each without a loss.
    QList<std::pair<Step, std::optional<Typing>>> writing;
    QStringList silent;
    {
        QList<Step> steps;
        std::optional<Typing> typing;
        {
            Recorder recorder;
            {
                Opened opened(name);
                if (!opened.window) {
                    m_none << name + u": o registro não a abriu"_s;
                    return;
                }
                steps = waysOut(opened.window);
                typing = typingOf(opened.window);
            }
            tests::dialogs().take();
            copy().putBack(recorder.written);
        }
        // The fields whose step writes: each typed and left in turn on one
        // window; each found so is then run alone on a window of its own.
        {
            Recorder recorder;
            {
                Opened opened(name);
                QPointer<QDialog> window = static_cast<QDialog *>(opened.window);
                const QStringList fields = window ? fieldsOf(window) : QStringList();
                for (const QString &field : fields) {
                    if (!window || !window->isVisible())
                        break;
                    recorder.mark();
                    const Step step{Way::FieldStep, field, u"o passo de "_s + field};
                    if (take(window, step, std::nullopt) && !recorder.since.isEmpty())
                        steps << step;
                }
            }
            tests::dialogs().take();
            copy().putBack(recorder.written);
        }
        for (const Step &step : std::as_const(steps)) {
            const std::optional<Typing> typed = step.way == Way::FieldStep ? std::nullopt : typing;
            const Run clean = runStep(step, typed, 0, false);
            if (!clean.reached)
                silent << step.label + u" (fora de alcance numa janela nova)"_s;
            else if (clean.written.isEmpty())
                silent << step.label;
            else
                writing.append({step, typed});
        }
        const QString after = clerkwalk::contents(m_reader);
        QVERIFY2(after == start,
                 qPrintable(u"as passagens sem perda deixaram mudadas: "_s + clerkwalk::changed(start, after)));
    }
    if (writing.isEmpty()) {
        m_none << name + u": nada grava ao sair nem ao deixar um campo ("_s + silent.join(u", "_s) + u')';
        return;
    }
    QStringList faults;
    for (const auto &found : std::as_const(writing)) {
        const Step &step = found.first;
        const std::optional<Typing> &typing = found.second;
        const QString where = name + u'/' + step.label
                              + (typing ? u" depois de \""_s + typing->text + u"\" em "_s + typing->field : QString());
        // What a run without a loss leaves and tells.
        const Run clean = runStep(step, typing, 0, false);
        const QString &nothing = clean.before;
        const QString &cleanAfter = clean.contents;
        int walked = 0;
        for (int at = 1; at <= clean.statements + 1; ++at) {
            for (const bool gone : {false, true}) {
                QString fault;
                const Run lost = runStep(step, typing, at, gone, [&](Run &run, QPointer<QDialog> window) {
                    const QString said = u" (disse: "_s + toldShort(run.told) + u')';
                    const bool kept = run.contents == cleanAfter;
                    if (run.before != nothing) {
                        fault = u"a janela abriu sobre outras linhas que numa passagem sem perda: "_s
                                + clerkwalk::changed(nothing, run.before);
                        return;
                    }
                    if (run.contents != nothing && !kept) {
                        fault = u"gravou parte: "_s + clerkwalk::changed(nothing, run.contents) + said;
                        return;
                    }
                    for (const QString &text : std::as_const(run.told)) {
                        if (saysSaved(text) && !kept)
                            fault = u"disse que gravou e não gravou"_s + said;
                        if (saysNothingWritten(text) && run.contents != nothing)
                            fault = u"disse que nada gravou e gravou"_s + said;
                    }
                    if (!fault.isEmpty())
                        return;
                    // A way out that writes the typing, told that nothing
                    // was written, keeps it: the window stays with the
                    // typing in its field and asks whether to leave without
                    // it (answered "Não" here). A way out the clerk chose as
                    // a cancel of the document gives the typing up by his
                    // choice.
                    const auto toldAny = [&](const auto &test) {
                        return std::any_of(run.told.cbegin(), run.told.cend(), test);
                    };
                    const bool toldNothing = toldAny([](const QString &t) { return saysNothingWritten(t); });
                    const bool cancelChosen = toldAny([](const QString &t) { return t.startsWith(u"Deseja cancelar"_s); });
                    if (step.way != Way::FieldStep && typing && toldNothing && !cancelChosen) {
                        auto *edit = window ? window->findChild<QLineEdit *>(typing->field) : nullptr;
                        if (!run.open)
                            fault = u"disse que nada gravou e fechou a janela, perdendo o que foi digitado"_s + said;
                        else if (!edit || !edit->text().contains(typing->text.trimmed()))
                            fault = u"disse que nada gravou e tirou o que foi digitado de "_s + typing->field + said;
                        else if (!toldAny([](const QString &t) { return t.endsWith(kLeaveUnwritten); }))
                            fault = u"disse que nada gravou sem perguntar se sai sem gravar"_s + said;
                        if (!fault.isEmpty())
                            return;
                    }
                    // The clerk's next step: the same press again (the window
                    // opened again when it closed), with the server still
                    // gone, then back.
                    QDialog *again = window;
                    std::optional<Opened> reopened;
                    const auto pressAgain = [&] {
                        // A new action of the clerk, after the program has
                        // waited for him: what the lost one committed is not
                        // its work.
                        tests::TestDatabase::connection().waitsForUser();
                        if (!again || !again->isVisible()) {
                            reopened.reset();
                            // Opened from the menu, whose click shows what
                            // stopped the opening (the server gone) in a box.
                            try {
                                reopened.emplace(name);
                                again = static_cast<QDialog *>(reopened->window);
                            } catch (const platform::DatabaseError &e) {
                                lossDialogs().told << e.message();
                                again = nullptr;
                            }
                        }
                        if (again)
                            take(again, step, typing);
                    };
                    if (gone) {
                        lossDialogs().told.clear();
                        pressAgain();
                        const QString now = tablesNow();
                        if (now != run.contents)
                            fault = u"com o servidor fora do ar, o passo seguinte mudou "_s
                                    + clerkwalk::changed(run.contents, now);
                    }
                    tests::TestDatabase::connection().setPort(tests::TestDatabase::port());
                    lossDialogs().told.clear();
                    pressAgain();
                    const QString now = tablesNow();
                    if (fault.isEmpty() && now != cleanAfter && now != nothing)
                        fault = u"o passo seguinte, com o servidor de volta, gravou parte: "_s
                                + clerkwalk::changed(cleanAfter, now) + u" (disse: "_s
                                + toldShort(lossDialogs().told) + u')';
                });
                if (!lost.reached)
                    continue;
                ++walked;
                if (!fault.isEmpty())
                    faults << u"%1, perdida antes da instrução %2 \"%3\" (%4): %5"_s.arg(
                        where, QString::number(at), lost.dropped.simplified().left(80),
                        gone ? u"servidor fora do ar"_s : u"servidor de volta"_s, fault);
            }
        }
        m_walked << u"%1: %2 instruções, cada uma perdida com o servidor de volta e fora do ar (%3 passagens)"_s.arg(
            where, QString::number(clean.statements), QString::number(walked));
    }
    const QString after = clerkwalk::contents(m_reader);
    QVERIFY2(after == start,
             qPrintable(u"as passagens com perda deixaram mudadas: "_s + clerkwalk::changed(start, after)));
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestSaidasEmPerda)
#include "tst_saidasemperda.moc"
