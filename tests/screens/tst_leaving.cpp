// A window left while what was typed into it cannot be written: every window
// the program registers is opened with rows to show (the demo company's and a
// few more), and where it opens a row for typing, that row's save is refused
// as a figure its column cannot take refuses it, and the window is closed by
// its close box (which presses its "Sair", or its "Cancelar"). A check of a
// typed field never keeps the user in, nor does the window drop the typing
// unasked: once the refusal is told, the window asks before giving it up,
// stays on "Não" and leaves on "Sim". A window added later is walked too.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QPointer>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

const QString kRefused = u"'1,5' não é um valor válido para este campo."_s;

bool offersYes(const tests::RecordedDialog &box)
{
    return box.kind == tests::RecordedDialog::Kind::Box && box.buttons.testFlag(Button::Yes);
}

} // namespace

class TestLeaving : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void refusedTypingAsksOnTheWayOut_data();
    void refusedTypingAsksOnTheWayOut();
};

void TestLeaving::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    seedRowsToEdit();
}

void TestLeaving::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestLeaving::refusedTypingAsksOnTheWayOut_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestLeaving::refusedTypingAsksOnTheWayOut()
{
    QFETCH(QString, name);
    tests::dialogs().setLenient(true);
    const OpenedWindow window(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    tests::dialogs().take();
    // The rows being typed into: those the window opened for typing, and
    // those its open fields start editing when typed into.
    QList<platform::Query *> typing;
    for (platform::EditBinder *binder : window->findChildren<platform::EditBinder *>()) {
        auto *field = qobject_cast<QWidget *>(binder->parent());
        platform::Query *dataset = binder->query();
        if (!dataset || !dataset->Active() || dataset->IsEmpty() || dataset->updateTable().isEmpty()
            || !field->isVisible() || !field->isEnabled() || typing.contains(dataset))
            continue;
        if (dataset->autoEdit() && !dataset->Editing())
            dataset->Edit();
        if (dataset->Editing())
            typing << dataset;
    }
    for (platform::Query *dataset : window->findChildren<platform::Query *>()) {
        if (dataset->Editing() && !typing.contains(dataset))
            typing << dataset;
    }
    for (platform::Query *dataset : std::as_const(typing)) {
        dataset->addInputCheck(window, [] {
            platform::Warn(nullptr, kRefused, platform::titles::Atencao);
            return false;
        });
    }
    if (typing.isEmpty())
        return;
    // "Não" (the lenient answer) keeps the window and what was typed.
    closeByWindowManager(window);
    const auto told = tests::dialogs().take();
    const qsizetype refusal =
        std::find_if(told.begin(), told.end(), [](const auto &box) { return box.text == kRefused; }) - told.begin();
    if (refusal == told.size())
        return; // nothing of the typing was to be written: it was given up by the user's own choice
    QVERIFY2(std::any_of(told.begin() + refusal + 1, told.end(), offersYes),
             qPrintable(name + u": a gravação recusada não perguntou se sai sem gravar"_s));
    QVERIFY2(window && window->isVisible(), qPrintable(name + u": saiu depois do \"Não\""_s));
    for (platform::Query *dataset : std::as_const(typing))
        QVERIFY(dataset->Editing());
    // "Sim" leaves.
    tests::dialogs().setLenient(false);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Yes);
    closeByWindowManager(window);
    QVERIFY2(!window || !window->isVisible(), qPrintable(name + u": não saiu com o \"Sim\""_s));
}

TARVELO_TEST_MAIN(TestLeaving)
#include "tst_leaving.moc"
