#include "platform/application.h"

#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/hooknote.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QPushButton>
#include <QToolButton>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QTranslator>
#include <QWidget>

#include <optional>

namespace platform {

KeyPreviewWindow::~KeyPreviewWindow() = default;

bool KeyPreviewWindow::buttonPressed(QAbstractButton *, Press)
{
    return true;
}

namespace {

// A drop-down list opens below its box, as on the desktop the shop used, not
// over it with the item chosen where the box was: a list of one item laid
// over its box looked like a box that did not open, and took a second click.
class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The press Qt is handing out now (spontaneous, to a widget) and how many
// boxes had been shown when it came.
struct PressUnderWay
{
    const QEvent *event = nullptr;
    unsigned long long boxes = 0;
};
PressUnderWay g_press;

// A click on a control first moves the focus there, and leaving the field
// that had it may ask something (a box, a search window). The click was then
// spent on that box: answered, the press does not go on to the control,
// which would drop its list or tick it behind the person's back, the list
// then taking the next click (a "Cancelar" or a "Sair" that did nothing).
// The focus stays where the click put it. Qt moves the focus between the
// application's notify and the control's own filters, so the press is
// stopped here, as the first filter the control's press meets.
class SpentPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event == g_press.event && boxesShown() != g_press.boxes;
    }
};

} // namespace

// Qt's own texts (the standard dialogs, the edit menus, the calendar's months
// and days) in Brazilian Portuguese, from the translations the set-up installs.
Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto *qt = new QTranslator(this);
    if (qt->load(brazil, QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    else
        delete qt;
    installEventFilter(new SpentPresses(this));
}

namespace {

// A click or a key the person gave a window: one action of the clerk.
bool clerkInput(const QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return receiver->isWidgetType();
    default:
        return false;
    }
}

} // namespace

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        // What the connection tells of a lost statement is this action's.
        std::optional<ClerkAction> action;
        const PressUnderWay outer = g_press;
        const auto restore = qScopeGuard([outer] { g_press = outer; });
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && receiver->isWidgetType())
            g_press = {event, boxesShown()};
        if (clerkInput(receiver, event))
            action.emplace();
        // A key that writes into a line edit marks it typed by the clerk
        // (app/fieldsteps.cpp), before any window's handler takes the key to
        // lay the text out itself (a mask, a figure).
        if (event->type() == QEvent::KeyPress) {
            if (auto *edit = qobject_cast<QLineEdit *>(receiver); edit && !edit->isReadOnly()) {
                const auto *key = static_cast<QKeyEvent *>(event);
                const bool control = key->modifiers() & Qt::ControlModifier;
                const bool writes = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                                    || (control && (key->key() == Qt::Key_V || key->key() == Qt::Key_X))
                                    || (!key->text().isEmpty() && key->text().at(0).isPrint()
                                        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
                if (writes)
                    edit->setProperty("tarveloTyped", true);
            }
        }
        // Called once per key, before Qt hands it up the parent chain.
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(receiver);
            if (auto *preview = dynamic_cast<KeyPreviewWindow *>(widget->window())) {
                if (preview->previewKey(widget, static_cast<QKeyEvent *>(event)))
                    return true;
            }
        }
        // Before Qt gives a focus-taking button the focus, so that the window
        // sees every press alike: the mouse's, on an enabled button or on one
        // that the field being typed would enable when left; the Alt
        // mnemonic's, which Qt hands the button as a shortcut; and Space on
        // the button that has the keyboard, which Qt would turn into a click
        // of its own when the key comes up.
        const bool mousePress = event->type() == QEvent::MouseButtonPress
                                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        const bool mnemonic = event->type() == QEvent::Shortcut
                              && !static_cast<QShortcutEvent *>(event)->isAmbiguous();
        const bool space = event->type() == QEvent::KeyPress
                           && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                           && !(static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::KeypadModifier);
        auto *push = qobject_cast<QPushButton *>(receiver);
        auto *tool = qobject_cast<QToolButton *>(receiver);
        // A button that drops a menu down opens it, as Qt does.
        const bool dropsMenu = (push && push->menu()) || (tool && tool->menu());
        if ((mousePress || mnemonic || (space && !dropsMenu)) && (push || tool)) {
            auto *button = static_cast<QAbstractButton *>(receiver);
            if (button->isEnabled() || mousePress) {
                if (auto *preview = dynamic_cast<KeyPreviewWindow *>(button->window())) {
                    // Space held down presses once.
                    if (space && static_cast<QKeyEvent *>(event)->isAutoRepeat())
                        return true;
                    const auto how = mousePress ? KeyPreviewWindow::Press::Mouse
                                     : mnemonic ? KeyPreviewWindow::Press::Mnemonic
                                                : KeyPreviewWindow::Press::Space;
                    if (!preview->buttonPressed(button, how))
                        return true;
                }
            }
        }
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError &e) {
        // Unless the error hook has shown the message already.
        showUncaughtError(e.message());
    } catch (const std::exception &e) {
        showUncaughtError(QString::fromUtf8(e.what()));
    }
    return false;
}

namespace {

// The message the error hook showed last, until a box of a click takes it.
QString &shownByHook()
{
    static QString message;
    return message;
}

} // namespace

void noteShownByHook(const QString &message)
{
    shownByHook() = message;
}

void Application::showUncaughtError(const QString &message)
{
    // One failed click, one box: the hook has told this one already.
    if (!shownByHook().isNull() && shownByHook() == message) {
        shownByHook().clear();
        return;
    }
    shownByHook() = QString();
    platform::ShowError(nullptr, message, platform::Title(applicationName()));
}

} // namespace platform
