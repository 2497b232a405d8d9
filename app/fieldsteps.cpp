#include "app/fieldsteps.h"

#include "app/fieldkit.h"
#include "app/leavewriting.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Set while a button a key pressed finishes the field.
bool finishingForButton = false;

// Set while a press hands the keyboard back to the field it finished: the
// clerk does not enter the field anew, so its entry step does not run (a
// step that clears the field for a new code would throw the typing away).
bool givingFocusBack = false;

void giveFocusBack(QWidget *field)
{
    const bool was = std::exchange(givingFocusBack, true);
    field->setFocus(Qt::OtherFocusReason);
    givingFocusBack = was;
}

// The control a focus move whose exit step failed was going to: its entry
// step does not run in that move (one box, not a second about the same
// cause).
QPointer<QWidget> exitFailedFor;

// Whether the clerk typed into the field since it last took the keyboard or
// its exit step last ran whole: a "0", an empty field or a figure the
// program put there is no figure of the clerk's. A line edit is marked
// typed by a key that writes into it (a mask may lay the text out itself)
// and by an edit of its text (a paste); the mark goes when the field takes
// the keyboard again (a box handing it back keeps it). Any other kind of
// field counts as typed.
const char *const kTyped = "tarveloTyped";
const char *const kFollowed = "tarveloFollowed";
// A typed figure its step refused (a box, the focus handed back) stays the
// clerk's to mend, wherever the step put the keyboard: it is judged again
// when the field is left. A figure nobody typed that its step refused (the
// "0" Tab looked up) stays nobody's.
const char *const kRefused = "tarveloRefused";
// A figure the program proposed (propose()) and nobody has changed since.
const char *const kProposed = "tarveloProposed";

// The reason of the focus move under way, from the moment a control hears it
// lost the focus until the next one hears it gained it (or a key comes): the
// exit steps of the field left, and its end of typing, read it.
Qt::FocusReason movingFor = Qt::OtherFocusReason;
bool moving = false;

void followTyping(QLineEdit *edit)
{
    if (edit->property(kFollowed).toBool())
        return;
    edit->setProperty(kFollowed, true);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyped, true); });
    // Any other text, the program's or the clerk's, is no proposal; the
    // program's text put into a field the keyboard is not in replaces what
    // the clerk had typed there (a line emptied for the next one). The text
    // a field's binder lays out as the keyboard leaves it is still the
    // clerk's figure, waiting for its step.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        edit->setProperty(kProposed, false);
        if (!edit->hasFocus() && !moving) {
            edit->setProperty(kTyped, false);
            edit->setProperty(kRefused, false);
        }
    });
}

// A key that writes into a line edit: a character, or one that takes text
// away or brings it (Backspace, Delete, Ctrl+V, Ctrl+X).
bool writingKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_V:
    case Qt::Key_X:
        if (key->modifiers() & Qt::ControlModifier)
            return true;
        break;
    default:
        break;
    }
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool typedInto(const QWidget *field)
{
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    return !edit || edit->property(kTyped).toBool() || edit->property(kRefused).toBool()
           || edit->property(kProposed).toBool();
}

// Taken as it stands: left again untouched it is no new typing.
void takenAsTyped(QWidget *field)
{
    field->setProperty(kTyped, false);
    field->setProperty(kRefused, false);
    field->setProperty(kProposed, false);
}

// The steps of a window that failed half-way, kept by the window, each with
// the turn it failed at.
struct PendingStep
{
    QPointer<QWidget> field;
    std::function<void()> step;
    quint64 turn = 0;
};
quint64 failedTurns = 0;

class PendingSteps : public QObject
{
public:
    using QObject::QObject;
    QList<PendingStep> steps;

    static PendingSteps *of(QWidget *window, bool make)
    {
        for (QObject *child : window->children()) {
            if (auto *pending = dynamic_cast<PendingSteps *>(child))
                return pending;
        }
        return make ? new PendingSteps(window) : nullptr;
    }
};

// Runs again the window's steps that failed up to `turn` and have not run
// since (a field left meanwhile ran its own); true when none fails now.
bool runPendingSteps(QWidget *window, quint64 turn)
{
    PendingSteps *pending = PendingSteps::of(window, false);
    if (!pending)
        return true;
    QList<PendingStep> again;
    pending->steps.removeIf([&](const PendingStep &kept) {
        if (!kept.field)
            return true;
        if (kept.turn > turn)
            return false;
        again << kept;
        return true;
    });
    bool whole = true;
    for (const PendingStep &kept : std::as_const(again)) {
        if (!kept.field)
            continue;
        const bool ran = runFieldStep(kept.field, kept.step);
        // Run whole, its figure waits no more.
        if (ran && kept.field && !kept.field->hasFocus())
            takenAsTyped(kept.field);
        whole = ran && whole;
    }
    return whole;
}

} // namespace

namespace {


class FocusMoves : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            moving = true;
            movingFor = static_cast<QFocusEvent *>(event)->reason();
            break;
        case QEvent::FocusIn:
            moving = false;
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                followTyping(edit);
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    edit->setProperty(kTyped, false);
            }
            break;
        case QEvent::EnabledChange:
            // A field the program closed (a document saved or given up):
            // what it held is no typing waiting for its step any more.
            if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->isEnabled())
                takenAsTyped(edit);
            break;
        case QEvent::KeyPress:
            moving = false;
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                followTyping(edit);
                if (!edit->isReadOnly() && writingKey(static_cast<QKeyEvent *>(event)))
                    edit->setProperty(kTyped, true);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

void watchFocusMoves()
{
    // The console tools link this library too: only a program with windows
    // has focus to watch.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app)
        app->installEventFilter(new FocusMoves(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFocusMoves)

// Left by the clerk's keyboard: Tab, Shift+Tab, Enter moving on, or the
// end of typing a key gives (Return), not by a click nor by the program.
static bool leftByKeyboard()
{
    return !finishingForButton
           && (!moving || movingFor == Qt::TabFocusReason || movingFor == Qt::BacktabFocusReason
               || movingFor == Qt::ShortcutFocusReason);
}

bool leftByClick()
{
    // The button is still down while the press moves the focus; the focus
    // moved by a click says so itself.
    return finishingForButton || QGuiApplication::mouseButtons() != Qt::NoButton
           || (moving && movingFor == Qt::MouseFocusReason);
}

void pendingStep(QWidget *field, bool failed, std::function<void()> step)
{
    if (!field)
        return;
    PendingSteps *pending = PendingSteps::of(field->window(), failed);
    if (!pending)
        return;
    pending->steps.removeIf([field](const PendingStep &kept) { return !kept.field || kept.field == field; });
    if (failed)
        pending->steps.append({field, std::move(step), ++failedTurns});
}

bool runFieldStep(QWidget *field, const std::function<void()> &step)
{
    bool whole = false;
    platform::guarded([&] {
        step();
        whole = true;
    });
    pendingStep(field, !whole, step);
    return whole;
}

// A figure the clerk typed that reads no way is refused, with its reason,
// before the field's step reads or writes the field: the step does not run,
// so no default or proposal of it is written over the typing, which stays to
// be mended and is judged again when the field is left. A bound field's
// binder tells the reason as its typing ends; any other field is told here.
static bool refusedBeforeStep(QWidget *field)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit || !(edit->property(kTyped).toBool() || edit->property(kRefused).toBool()))
        return false;
    const QString refusal = unreadableFigure(edit);
    if (refusal.isEmpty())
        return false;
    edit->setProperty(kRefused, true);
    exitFailedFor = QApplication::focusWidget();
    QTimer::singleShot(0, [] { exitFailedFor = nullptr; });
    if (!refusedByBinder(edit)) {
        platform::Warn(edit->window(), refusal, platform::titles::Atencao);
        if (edit->isEnabled() && edit->isVisible())
            edit->setFocus(Qt::ActiveWindowFocusReason);
    }
    return true;
}

static void runExitStepNow(QWidget *field, const std::function<void()> &step)
{
    markExitStep(field);
    if (refusedBeforeStep(field))
        return;
    const bool typed = typedInto(field);
    const unsigned long long boxes = platform::boxesShown();
    // Qt has given the focus to where it goes before the field hears it lost it.
    const QPointer<QWidget> goingTo = QApplication::focusWidget();
    if (!runFieldStep(field, step)) {
        exitFailedFor = goingTo;
        // Only the move under way: the next turn of the event loop starts another.
        QTimer::singleShot(0, [] { exitFailedFor = nullptr; });
    } else if (platform::boxesShown() == boxes && QApplication::focusWidget() != field) {
        takenAsTyped(field);
    } else if (typed && qobject_cast<QLineEdit *>(field)) {
        field->setProperty(kRefused, true);
    }
}

void markExitStep(QWidget *field)
{
    if (field)
        field->setProperty("tarveloExitStep", true);
}

bool hasExitStep(const QWidget *field)
{
    return field && field->property("tarveloExitStep").toBool();
}

void runExitStep(QWidget *field, const std::function<void()> &step)
{
    markExitStep(field);
    // The figure is the program's own, not the clerk's: only the clerk's
    // own move on by the keyboard asks about it.
    if (field && (typedInto(field) || leftByKeyboard()))
        runExitStepNow(field, step);
}

void propose(QLineEdit *field, const QString &text)
{
    followTyping(field);
    field->setText(text);
    field->setProperty(kProposed, true);
}

namespace {

// The steps of a window's fields declared through FieldSteps, kept by the
// window: a press runs the step of a field the keyboard is not in.
QList<std::function<void()>> exitStepsOf(QWidget *window, QWidget *field)
{
    QList<std::function<void()>> steps;
    for (QObject *child : window->children()) {
        if (auto *fieldSteps = dynamic_cast<FieldSteps *>(child))
            steps << fieldSteps->exitSteps(field);
    }
    return steps;
}

// A figure waiting for its step: typed or proposed and not finished since.
bool unfinished(const QWidget *field)
{
    return field->property(kTyped).toBool() || field->property(kProposed).toBool();
}

// The next field of the window, in its tab order, whose figure waits for
// its step, other than those this press ran already.
QWidget *nextUnfinished(QWidget *window, const QList<QPointer<QWidget>> &done)
{
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (!edit || edit->window() != window || !edit->isEnabled() || !edit->isVisible() || !unfinished(edit)
            || done.contains(edit) || exitStepsOf(window, edit).isEmpty())
            continue;
        return edit;
    }
    return nullptr;
}

} // namespace

// A field the keyboard is in, left for the button as the press leaves it:
// its exit step runs as the focus goes. A button still disabled takes no
// focus, so the field is left for nobody.
static void leaveFor(QAbstractButton *button, QWidget *field)
{
    const bool wasFinishing = std::exchange(finishingForButton, true);
    if (button->isEnabled())
        button->setFocus(Qt::MouseFocusReason);
    else
        field->clearFocus();
    finishingForButton = wasFinishing;
}

bool finishFieldFor(QAbstractButton *button, bool byMouse)
{
    if (!button)
        return true;
    QWidget *window = button->window();
    // The way out gives the typing up, the steps left pending with it.
    if (platform::isWayOut(button)) {
        if (!button->isEnabled())
            return false;
        if (PendingSteps *pending = PendingSteps::of(window, false))
            pending->steps.clear();
        return true;
    }
    const QPointer<QAbstractButton> pressed(button);
    const bool wasEnabled = button->isEnabled();
    const bool wasVisible = button->isVisible();
    QPointer<QWidget> field = QApplication::focusWidget();
    if (field && (field == button || field->window() != window))
        field = nullptr;
    // A button still disabled is waited for only by typing: a line edit
    // the clerk typed into, or one holding the figure the program proposed.
    if (field && !wasEnabled && !(qobject_cast<QLineEdit *>(field) && typedInto(field)))
        field = nullptr;
    // The steps that had failed before this press; one that fails as the
    // field is left now has told so already.
    const quint64 turn = failedTurns;
    const unsigned long long boxes = platform::boxesShown();
    // A step that hands the keyboard back to its own field keeps its figure
    // there to mend; one that moves it on to another field does not stop
    // the press.
    bool refused = false;
    if (field) {
        leaveFor(button, field);
        refused = field && QApplication::focusWidget() == field;
    }
    bool whole = runPendingSteps(window, turn);
    // Then every other field of the window whose figure waits for its step,
    // in the window's tab order, wherever the keyboard is: a figure the
    // program proposed that the keyboard never reached, the field a step
    // moved the keyboard into. Each runs once a press, and the first that
    // says something stops the others.
    QList<QPointer<QWidget>> done{field};
    while (pressed && whole && !refused && platform::boxesShown() == boxes) {
        QWidget *next = nextUnfinished(window, done);
        if (!next)
            break;
        done << next;
        const QPointer<QWidget> guard(next);
        if (QApplication::focusWidget() == next) {
            if (!pressed)
                break;
            leaveFor(pressed, next);
        } else {
            const bool wasFinishing = std::exchange(finishingForButton, true);
            for (const std::function<void()> &step : exitStepsOf(window, next)) {
                if (guard)
                    runExitStepNow(guard, step);
            }
            finishingForButton = wasFinishing;
        }
        if (!guard)
            break;
        // A step that failed has told so with its box.
        refused = QApplication::focusWidget() == guard;
    }
    if (!pressed)
        return false;
    const bool acts = whole && !refused && platform::boxesShown() == boxes && pressed->isEnabled()
                      && (pressed->isVisible() || !wasVisible);
    // A "Sair" that writes, stopped by a step the lost link failed, would
    // keep the clerk in while the server is away: he may leave without his
    // typing, as when the write itself fails.
    if (!acts && platform::writes(pressed) && platform::leavesWindow(pressed)
        && leaving::givenUpAfterLostLink(window)) {
        if (PendingSteps *pending = PendingSteps::of(window, false))
            pending->steps.clear();
        window->close();
        return false;
    }
    QWidget *now = QApplication::focusWidget();
    const bool focusHere = now && now->window() == window;
    if (acts) {
        // A click gives a button that takes the focus the focus, as Qt
        // would; every other press leaves the keyboard where the person was
        // typing, unless a step moved it on itself.
        if (byMouse && (pressed->focusPolicy() & Qt::ClickFocus)) {
            if (!wasEnabled)
                pressed->setFocus(Qt::MouseFocusReason);
        } else if (field && (!focusHere || now == pressed) && field->isEnabled() && field->isVisible()) {
            giveFocusBack(field);
        }
    } else if (focusHere && now == pressed && field && !(byMouse && (pressed->focusPolicy() & Qt::ClickFocus))) {
        // The step stopped the button with the focus on it: nobody holds
        // the focus, so pressed again it acts, and a stray key presses
        // nothing.
        pressed->clearFocus();
    } else if (!focusHere && field && field->isEnabled() && field->isVisible()) {
        // The button stays as it was: the keyboard goes back to the field,
        // unless a step put it somewhere itself.
        giveFocusBack(field);
    }
    if (!wasEnabled) {
        // The press Qt would drop, given to the button when the steps
        // enabled it, whichever way it was pressed.
        if (acts)
            pressed->click();
        return false;
    }
    return acts;
}

QList<std::function<void()>> FieldSteps::exitSteps(QWidget *field) const
{
    QList<std::function<void()>> steps;
    for (const auto &[owner, step] : m_exit) {
        if (owner == field)
            steps << step;
    }
    return steps;
}

void FieldSteps::watch(QWidget *field)
{
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

void FieldSteps::paint(QWidget *field)
{
    watch(field);
    m_painted.append(field);
}

void FieldSteps::onEnter(QWidget *field, std::function<void()> step)
{
    watch(field);
    m_enter.append({field, std::move(step)});
}

void FieldSteps::onExit(QWidget *field, std::function<void()> step)
{
    watch(field);
    markExitStep(field);
    m_exit.append({field, std::move(step)});
}

bool FieldSteps::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    if (field && m_painted.contains(field)) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, in ? QColor(Qt::yellow) : QColor(Qt::white));
        field->setPalette(p);
    }
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (m_inStep || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // Leaving for "Cancelar" or "Sair" gives the typing up: no step of the
    // field may stand in the way out.
    if (!in && platform::leftForWayOut(event))
        return false;
    // A field the program closed while it had the focus (a Save or a
    // Cancel ending the document) was not left by the person: its step does
    // not run after the command that closed it.
    if (!in && field && !field->isEnabled())
        return false;
    // The keyboard given back to the field a press finished.
    if (in && givingFocusBack)
        return false;
    // The entry step of a field reached by a move whose exit step failed.
    if (in && exitFailedFor && field == exitFailedFor) {
        exitFailedFor = nullptr;
        return false;
    }
    // A field the clerk did not type into, left otherwise than by his
    // keyboard, runs no step (runExitStep).
    if (!in && field && !typedInto(field) && !leftByKeyboard())
        return false;
    for (const auto &[owner, step] : std::as_const(in ? m_enter : m_exit)) {
        if (owner != field)
            continue;
        m_inStep = true;
        if (in)
            platform::guarded(step);
        else
            runExitStepNow(field, step);
        m_inStep = false;
    }
    return false;
}
