#pragma once

#include <QFlags>
#include <QString>

#include <memory>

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

struct MessageBoxRequest
{
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::None; // None: the first of the buttons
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
    // Shows the window modally and gives its result (QDialog::Accepted, ...).
    virtual int execModal(QDialog *window) = 0;
    // A file to open; the empty text when the user gives up. A service
    // without a file dialog of its own asks for the name as an input box.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter);

    static DialogService &current();
    // Takes ownership; the previous service is destroyed.
    static void install(std::unique_ptr<DialogService> service);
};

// The input box the service shows: wide enough for its title, which the
// window manager would cut ("Inform… idade") on a box as narrow as its field.
std::unique_ptr<QInputDialog> inputDialog(QWidget *parent, const QString &title, const QString &prompt,
                                          const QString &defaultText, bool password);

// The program's service, over QMessageBox, QInputDialog and QDialog::exec.
class WidgetDialogService : public DialogService
{
public:
    Button messageBox(QWidget *parent, const MessageBoxRequest &request) override;
    QString inputBox(QWidget *parent, const QString &title, const QString &prompt,
                     const QString &defaultText, bool password) override;
    int execModal(QDialog *window) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
};

// Short forms used by the screens.
Button MessageBox(const QString &text, const QString &title, Icon icon,
                  Buttons buttons = Button::Ok, Button defaultButton = Button::None,
                  QWidget *parent = nullptr);
// A plain box titled with the application's name.
void ShowMessage(const QString &text, QWidget *parent = nullptr);
QString InputBox(const QString &title, const QString &prompt, const QString &defaultText = {},
                 QWidget *parent = nullptr);
QString PasswordBox(const QString &title, const QString &prompt, QWidget *parent = nullptr);
int ShowModal(QDialog *window);
QString OpenFileName(const QString &filter, QWidget *parent = nullptr, const QString &title = {});

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::Buttons)
