#pragma once

#include <QFlags>
#include <QString>

#include <memory>
#include <utility>

class QDialog;
class QInputDialog;
class QWidget;

namespace platform {

enum class Icon { None, Information, Warning, Error, Question };

enum class Button {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)

// The title of a box. The repeated ones are the constants in `titles`; a
// title of its own is written Title(u"..."_s), so that a call cannot take a
// text for a title or a title for a text.
class Title
{
public:
    explicit Title(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

namespace titles {
inline const Title Atencao{QStringLiteral("Atenção")};
inline const Title AtencaoExclamacao{QStringLiteral("Atenção!")};
inline const Title Aviso{QStringLiteral("Aviso")};
inline const Title Informacao{QStringLiteral("Informação")};
inline const Title Pergunta{QStringLiteral("Pergunta")};
} // namespace titles

// A box with buttons of its own, for what Ask, Warn, Inform and ShowError do
// not say: named fields, so that the text, the buttons and the default answer
// cannot change places.
struct MessageBoxRequest
{
    QString text;
    Title title;
    Icon icon = Icon::None;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::None; // None: the first of the buttons
};

// Which answer of a yes/no question Enter gives.
enum class Preset { Yes, No };

// An input box's question, and the most letters its field takes (0: no
// limit), as a field bound to a column takes no more than the column.
struct InputRequest
{
    QString title{};
    QString prompt{};
    QString defaultText{};
    int maxLength = 0;
};

// Every message box, input box and modal window goes through the installed
// service: the program shows real dialogs, the tests answer them from a script.
class DialogService
{
public:
    virtual ~DialogService();
    virtual Button messageBox(QWidget *parent, const MessageBoxRequest &request) = 0;
    // Cancel gives the empty text.
    virtual QString inputBox(QWidget *parent, const QString &title, const QString &prompt,
                             const QString &defaultText, bool password) = 0;
    // A box whose field takes no more than the request's letters. A service
    // without a box of its own asks through inputBox() and keeps what was
    // answered to that many letters, as the field refuses the rest.
    virtual QString input(QWidget *parent, const InputRequest &request);
    // Shows the window modally and gives its result (QDialog::Accepted, ...).
    virtual int execModal(QDialog *window) = 0;
    // A file to open, the dialog starting in `folder` (a Windows path, see
    // windowsPath; the last folder used when it is empty or missing); the
    // empty text when the user gives up. A service without a file dialog of
    // its own asks for the name as an input box.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &folder);

    static DialogService &current();
    // Takes ownership; the previous service is destroyed.
    static void install(std::unique_ptr<DialogService> service);
};

// The input box the service shows: wide enough for its title, which the
// window manager would cut ("Inform… idade") on a box as narrow as its field,
// placed over its window when it shows.
std::unique_ptr<QInputDialog> inputDialog(QWidget *parent, const QString &title, const QString &prompt,
                                          const QString &defaultText, bool password, int maxLength = 0);

// The program's service, over QMessageBox, QInputDialog and QDialog::exec.
//
// A message box often comes up while the person is typing: a step of the
// field left by a click on the next one asks something, and the typing goes
// on into the box. Keys typed at a box as text (a letter, a digit, a blank)
// do not answer it, as the box's underlined letters and a blank on its button
// would without the question being read; the box is answered on purpose
// (Enter, Esc, a click, Alt and the underlined letter). What was typed is not
// lost either: once the box is answered it reaches, in order, the field that
// had the keyboard when the box came up.
class WidgetDialogService : public DialogService
{
public:
    Button messageBox(QWidget *parent, const MessageBoxRequest &request) override;
    QString inputBox(QWidget *parent, const QString &title, const QString &prompt,
                     const QString &defaultText, bool password) override;
    QString input(QWidget *parent, const InputRequest &request) override;
    int execModal(QDialog *window) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter,
                         const QString &folder) override;
};

// The calls the screens use. Each names the window the box belongs to (or
// nullptr for none). A box closed without a click answers No, or Cancel where
// the box offers it, never Yes; a box offering Yes must offer No or Cancel.
//
// The answer a box gives when closed without a click: Cancel, No, ... OK.
Button safeAnswer(Buttons buttons);
// False for a box offering Yes with neither No nor Cancel.
bool offersRefusal(Buttons buttons);

// A question with "Sim" and "Não": true for "Sim".
bool Ask(QWidget *parent, const QString &question, const Title &title, Preset preset = Preset::Yes);
// A box with OK only.
void Warn(QWidget *parent, const QString &text, const Title &title);
void Inform(QWidget *parent, const QString &text, const Title &title);
void ShowError(QWidget *parent, const QString &text, const Title &title);
// Any other box; gives the button clicked.
Button MessageBox(QWidget *parent, const MessageBoxRequest &request);
// A plain box titled with the application's name.
void ShowMessage(const QString &text, QWidget *parent = nullptr);
QString InputBox(const QString &title, const QString &prompt, const QString &defaultText = {},
                 QWidget *parent = nullptr);
QString InputBox(const InputRequest &request, QWidget *parent = nullptr);
QString PasswordBox(const QString &title, const QString &prompt, QWidget *parent = nullptr);
int ShowModal(QDialog *window);
QString OpenFileName(const QString &filter, QWidget *parent = nullptr, const QString &title = {},
                     const QString &folder = {});

// How many boxes and modal windows the program has put before the person so
// far. A step that raised one (a message, a question, a search) stopped to
// tell or ask something: what was to follow it waits for the next gesture.
unsigned long long boxesShown();

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::Buttons)
