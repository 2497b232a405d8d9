/*
 * Shows message, input, file and modal dialogs through one replaceable DialogService. The free
 * functions at the end count the box and pass the request to DialogService::current(), which
 * creates the widget-based service on first use. That service finds a visible owner window, runs
 * the dialog modally and, for message and input boxes, gives the focus back to the field that had
 * it. Text keys typed at a message box are held back while it stands and replayed into that field
 * afterwards, so they neither press a button nor get lost.
 */
#include "platform/dialogs.h"

#include "platform/connection.h"
#include "platform/settings.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

// Raised before the dialog runs, so a box already counts while it is open. Ask, Warn, Inform,
// ShowError and ShowMessage are counted once, through MessageBox.
unsigned long long shown = 0;

// Null until current() fills it, and again after a null service is installed.
std::unique_ptr<DialogService> &slot()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

struct ButtonInfo
{
    Button button;
    QMessageBox::StandardButton standard;
    // UTF-8, with "&" before the letter that works as the shortcut. The order of the table below
    // also matters: it is the order in which buttons are added and the first match becomes the
    // default.
    const char *caption;
};

// Portuguese captions: the platform's own ones follow the machine's locale.
const ButtonInfo kButtons[] = {
    {Button::Yes, QMessageBox::Yes, "&Sim"},         {Button::No, QMessageBox::No, "&Não"},
    {Button::Ok, QMessageBox::Ok, "OK"},             {Button::Cancel, QMessageBox::Cancel, "Cancelar"},
    {Button::Abort, QMessageBox::Abort, "&Anular"},  {Button::Retry, QMessageBox::Retry, "&Repetir"},
    {Button::Ignore, QMessageBox::Ignore, "&Ignorar"},
};

} // namespace

DialogService::~DialogService() = default;

// Without a file dialog of its own, a service asks for the path as plain text, with the filter as
// the prompt; the folder is not used.
QString DialogService::openFileName(QWidget *parent, const QString &title, const QString &filter,
                                    const QString &)
{
    return inputBox(parent, title, filter, {}, false);
}

QString DialogService::input(QWidget *parent, const InputRequest &request)
{
    const QString answer = inputBox(parent, request.title, request.prompt, request.defaultText, false);
    // The limit is applied after the answer, as inputBox takes none: with a maxLength of 3, "abcd"
    // comes back as "abc". Zero or less means no limit.
    return request.maxLength > 0 ? answer.left(request.maxLength) : answer;
}

DialogService &DialogService::current()
{
    if (!slot())
        slot() = std::make_unique<WidgetDialogService>();
    return *slot();
}

void DialogService::install(std::unique_ptr<DialogService> service)
{
    // The previous service is destroyed here, so a reference obtained from current() must not be
    // kept across this call. Installing null brings the widget service back at the next use.
    slot() = std::move(service);
}

namespace {

// A box belongs to the window the user is working in, so that closing it
// gives that window and its field the keyboard back. A window that speaks up
// while it opens has no place on the screen yet: its box goes over the first
// of its owners that is shown.
QWidget *ownerOf(QWidget *parent)
{
    // Each step goes from a widget's window to the widget that owns that window, so the walk
    // climbs windows rather than every parent in between.
    for (QWidget *w = parent; w; w = w->window()->parentWidget()) {
        if (w->window()->isVisible())
            return w;
    }
    return QApplication::activeWindow();
}

void giveBackFocus(const QPointer<QWidget> &field)
{
    // The QPointer has become null if the field was destroyed while the box was open.
    if (!field)
        return;
    field->window()->activateWindow();
    // With this reason a line edit does not select its whole content, as it does when tabbed into;
    // the keys replayed next would otherwise overwrite it.
    field->setFocus(Qt::OtherFocusReason);
}

// A key that types text: printable characters, with no Ctrl, Alt or Meta.
bool typesText(const QKeyEvent *key)
{
    // Shift is left out, so capitals count as text. Enter and Escape carry control characters,
    // fail isPrint below and still reach the box; a space is printable and is held back.
    constexpr Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key->text().isEmpty() || (key->modifiers() & commands))
        return false;
    for (const QChar c : key->text()) {
        if (!c.isPrint())
            return false;
    }
    return true;
}

// Holds the text keys typed at a box while it stands (see WidgetDialogService)
// and gives them to the field afterwards.
class TypedAhead : public QObject
{
public:
    TypedAhead(const QWidget *box, QPointer<QWidget> field) : m_box(box), m_field(std::move(field))
    {
        // Installed on the application, the filter sees key events before whichever button of the
        // box has the focus.
        qApp->installEventFilter(this);
    }

    // Into the field, as if typed there; none when the field is gone or takes
    // no text (a button would take a blank for a click).
    void giveToField()
    {
        qApp->removeEventFilter(this);
        const QPointer<QWidget> field = m_field;
        // Widgets that take text input set WA_InputMethodEnabled, which is how a field is told
        // from a button here.
        if (!field || !field->isEnabled() || !field->testAttribute(Qt::WA_InputMethodEnabled))
            return;
        for (const Key &key : std::as_const(m_keys)) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Checked before each event, because handling the previous one may have destroyed
                // the field.
                if (!field)
                    return;
                QKeyEvent event(type, key.key, key.modifiers, key.text);
                QApplication::sendEvent(field, &event);
            }
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        // Key events also pass through the native window object, which is not a widget; the type
        // check must come before the cast. Keys meant for other windows go through untouched.
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType() ||
            static_cast<QWidget *>(watched)->window() != m_box)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!typesText(key))
            return false;
        // Only the press is recorded, since giveToField makes both events from it, but the release
        // is swallowed too: typing "a" leaves one entry, and the box sees neither event.
        if (press)
            m_keys.append({key->key(), key->modifiers(), key->text()});
        return true;
    }

private:
    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Not owned and only compared as an address, so the box must outlive the filter; messageBox
    // declares it first for that reason.
    const QWidget *m_box;
    QPointer<QWidget> m_field;
    QList<Key> m_keys;
};

} // namespace

Button WidgetDialogService::messageBox(QWidget *parent, const MessageBoxRequest &request)
{
    // Read before the box opens, because the box takes the focus for itself.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(ownerOf(parent));
    box.setWindowTitle(request.title.text());
    box.setText(request.text);
    switch (request.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    const Button safe = safeAnswer(request.buttons);
    bool defaultSet = false;
    for (const ButtonInfo &info : kButtons) {
        if (!request.buttons.testFlag(info.button))
            continue;
        QPushButton *b = box.addButton(info.standard);
        b->setText(QString::fromUtf8(info.caption));
        // With no default asked for, the first offered button in table order gets it: Yes and No
        // without a default gives Yes.
        if (info.button == request.defaultButton || (!defaultSet && request.defaultButton == Button::None)) {
            box.setDefaultButton(b);
            defaultSet = true;
        }
        // Escape or the window's close button then counts as a click on the safe answer.
        if (info.button == safe)
            box.setEscapeButton(b);
    }
    placeOverWhenShown(&box, box.parentWidget());
    TypedAhead typed(&box, focused);
    box.exec();
    // The window and the field get the focus back before the keys are replayed, so the field
    // handles them as the focused one.
    giveBackFocus(focused);
    typed.giveToField();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonInfo &info : kButtons)
        if (info.standard == clicked && request.buttons.testFlag(info.button))
            return info.button;
    // Reached when no offered button matches the click, for example when the box ended without
    // any.
    return safe;
}

std::unique_ptr<QInputDialog> inputDialog(QWidget *parent, const QString &title, const QString &prompt,
                                          const QString &defaultText, bool password, int maxLength)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setTextValue(defaultText);
    // Set after the default text, which is cut to the limit as well: "abcd" with a limit of 3
    // shows "abc".
    if (auto *field = dialog->findChild<QLineEdit *>(); field && maxLength > 0)
        field->setMaxLength(maxLength);
    dialog->setOkButtonText(QStringLiteral("OK"));
    dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    // The title, the frame's icon and its three buttons. The dialog's layout
    // sets its own minimum, so the prompt is made as wide as that needs.
    const int titleRoom = dialog->fontMetrics().horizontalAdvance(title) + 110;
    // For a title 200 pixels wide the label asks for at least 310.
    if (auto *label = dialog->findChild<QLabel *>())
        label->setMinimumWidth(titleRoom);
    // Of a fixed size, as the program's other boxes: a box the window
    // manager may resize gets a resize handle drawn along its bottom.
    if (QLayout *layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    placeOverWhenShown(dialog.get(), parent);
    return dialog;
}

namespace {

QString askInput(QWidget *parent, const InputRequest &request, bool password)
{
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const std::unique_ptr<QInputDialog> dialog = inputDialog(ownerOf(parent), request.title, request.prompt,
                                                             request.defaultText, password, request.maxLength);
    const bool ok = dialog->exec() == QDialog::Accepted;
    const QString text = dialog->textValue();
    giveBackFocus(focused);
    // Cancel gives a null string, which also tests as empty, so a caller that checks isEmpty
    // treats it like an empty answer.
    return ok ? text : QString();
}

} // namespace

QString WidgetDialogService::inputBox(QWidget *parent, const QString &title, const QString &prompt,
                                      const QString &defaultText, bool password)
{
    return askInput(parent, {title, prompt, defaultText}, password);
}

QString WidgetDialogService::input(QWidget *parent, const InputRequest &request)
{
    return askInput(parent, request, false);
}

int WidgetDialogService::execModal(QDialog *window)
{
    placeOverWhenShown(window, window->parentWidget());
    return window->exec();
}

QString WidgetDialogService::openFileName(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &folder)
{
    const QString start = folder.isEmpty() ? QString() : windowsPath(folder);
    // A folder that does not exist is replaced by an empty path, which leaves the starting place
    // to the file dialog.
    return QFileDialog::getOpenFileName(parent, title, QDir(start).exists() ? start : QString(), filter);
}

Button safeAnswer(Buttons buttons)
{
    // The order is the rule: the first of these that is offered wins. Yes, No and Cancel give
    // Cancel, Yes and No give No, and a lone OK gives OK. Yes and Retry are not in the list, so a
    // box with only those gives None.
    for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ignore, Button::Ok})
        if (buttons.testFlag(b))
            return b;
    return Button::None;
}

bool offersRefusal(Buttons buttons)
{
    // Boxes without Yes pass, whatever they offer; Yes alone fails, and Yes with No or Cancel
    // passes.
    return !buttons.testFlag(Button::Yes) || buttons.testFlag(Button::No)
           || buttons.testFlag(Button::Cancel);
}

Button MessageBox(QWidget *parent, const MessageBoxRequest &request)
{
    // Both checks are active only where Qt's assertions are compiled in; they stop a wrong request
    // during development.
    Q_ASSERT_X(offersRefusal(request.buttons), "platform::MessageBox",
               "a question offering Sim offers Não or Cancelar");
    Q_ASSERT_X(request.defaultButton == Button::None || request.buttons.testFlag(request.defaultButton),
               "platform::MessageBox", "the default answer is one of the buttons");
    ++shown;
    return DialogService::current().messageBox(parent, request);
}

bool Ask(QWidget *parent, const QString &question, const Title &title, Preset preset)
{
    // Any preset other than Yes puts the default on No. Closing the box also answers No, through
    // safeAnswer, so true needs an explicit Yes.
    const MessageBoxRequest request{question, title, Icon::Question, Button::Yes | Button::No,
                                    preset == Preset::Yes ? Button::Yes : Button::No};
    return MessageBox(parent, request) == Button::Yes;
}

namespace {

void tell(QWidget *parent, Icon icon, const QString &text, const Title &title)
{
    // OK is the only button, so closing the box and clicking it come to the same answer, which is
    // dropped.
    MessageBox(parent, MessageBoxRequest{text, title, icon, Button::Ok, Button::Ok});
}

} // namespace

void Warn(QWidget *parent, const QString &text, const Title &title)
{
    tell(parent, Icon::Warning, text, title);
}

void Inform(QWidget *parent, const QString &text, const Title &title)
{
    tell(parent, Icon::Information, text, title);
}

void ShowError(QWidget *parent, const QString &text, const Title &title)
{
    tell(parent, Icon::Error, text, title);
}

void ShowMessage(const QString &text, QWidget *parent)
{
    MessageBox(parent, MessageBoxRequest{text, Title(QApplication::applicationName())});
}

QString InputBox(const QString &title, const QString &prompt, const QString &defaultText,
                 QWidget *parent)
{
    ++shown;
    return DialogService::current().inputBox(parent, title, prompt, defaultText, false);
}

QString InputBox(const InputRequest &request, QWidget *parent)
{
    ++shown;
    return DialogService::current().input(parent, request);
}

QString PasswordBox(const QString &title, const QString &prompt, QWidget *parent)
{
    ++shown;
    return DialogService::current().inputBox(parent, title, prompt, {}, true);
}

int ShowModal(QDialog *window)
{
    // The clicks and keys in it are actions of their own.
    const ModalLevel level;
    ++shown;
    return DialogService::current().execModal(window);
}

QString OpenFileName(const QString &filter, QWidget *parent, const QString &title, const QString &folder)
{
    ++shown;
    return DialogService::current().openFileName(parent, title, filter, folder);
}

unsigned long long boxesShown()
{
    // The count only grows, so comparing it before and after an action tells whether that action
    // opened a box.
    return shown;
}

} // namespace platform
