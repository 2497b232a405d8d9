#pragma once

#include "app/tfrmpincipal.h"
#include "tests/support/testsupport.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class TLogin;

namespace shelltest {

// The main window as the program creates it, on a connection of its own to
// the test database; the harness's connection is the default again once it goes.
class MainWindow
{
public:
    MainWindow();
    ~MainWindow();
    TfrmPincipal *operator->() const { return m_window.get(); }
    TfrmPincipal *get() const { return m_window.get(); }

private:
    std::unique_ptr<TfrmPincipal> m_window;
};

// A handler for the login window that types the name and password and
// presses OK once; the window's own result is kept.
std::function<int(QDialog *)> typeLogin(const QString &name, const QString &password,
                                        std::function<void(TLogin *)> after = {});

// Queues the login handler and runs the login of the main window.
bool login(TfrmPincipal *window, const QString &name, const QString &password);

// The message boxes shown since the last take (windows left out), forgotten.
QList<tests::RecordedDialog> takeBoxes();

// Forgets every value a previous test left in the program's globals.
void resetProgramState();

} // namespace shelltest
