#pragma once

#include <QApplication>

class QAbstractButton;
class QKeyEvent;

namespace platform {

// A window that sees the keys of all its controls before they do. Returns
// true to keep the key from the control.
class KeyPreviewWindow
{
public:
    virtual ~KeyPreviewWindow();
    virtual bool previewKey(QWidget *receiver, QKeyEvent *event) = 0;
    // How a button was pressed: the mouse (on the button, enabled or not),
    // its Alt mnemonic ("&Salvar") or Space while it has the keyboard.
    enum class Press { Mouse, Mnemonic, Space };
    // A press of one of the window's push or tool buttons, before the button
    // (or Qt's focus) hears of it. False keeps the press from the button, so
    // it does not act.
    virtual bool buttonPressed(QAbstractButton *button, Press how);
};

// The program's application object: key preview and the presses of their
// buttons for KeyPreviewWindow windows,
// each click and key the clerk gives a window dispatched as one action of his
// (platform::ClerkAction: what a lost connection is told as), and the last
// safety net for errors nobody caught (the platform's error box).
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the error box for an error that reached the event loop.
    static void showUncaughtError(const QString &message);
};

// Runs a handler, turning an error that escapes it into the platform's error
// box, so errors never unwind through Qt's own frames.
template<typename F>
void guarded(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        Application::showUncaughtError(QString::fromUtf8(e.what()));
    }
}

} // namespace platform
