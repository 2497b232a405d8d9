/*
 * Gives tests a main window they can build, log into and tear down, and sorts the dialogs recorded
 * meanwhile. login() queues the handler made by typeLogin() before it calls ShowLogin(), because
 * the handler has to be waiting when the dialog opens.
 */
#include "tests/app/shellfixture.h"

#include "app/logincontext.h"
#include "app/tlogin.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>

namespace shelltest {

MainWindow::MainWindow() : m_window(std::make_unique<TfrmPincipal>(QStringLiteral("frmPincipal")))
{
    // The program's own connection sees the server's clock where the test
    // connection's stands (the test's day unless a test set it apart).
    platform::Connection *own = m_window->UniConnection1;
    if (!own)
        return;
    // Copied before the open check, so a connection that is still closed keeps the hook too; the
    // call below covers one that is already open.
    own->afterConnect = tests::TestDatabase::connection().afterConnect;
    if (own->afterConnect && own->isOpen())
        own->afterConnect(*own);
}

MainWindow::~MainWindow()
{
    m_window.reset();
    platform::Connection::setDefaultConnection(&tests::TestDatabase::connection());
}

std::function<int(QDialog *)> typeLogin(const QString &name, const QString &password,
                                        std::function<void(TLogin *)> after)
{
    // The captures are copies because the handler runs after typeLogin() has returned, when
    // references to its arguments could dangle.
    return [name, password, after](QDialog *window) {
        auto *login = static_cast<TLogin *>(window);
        login->ValorNome->setText(name);
        login->ValorSenha->setText(password);
        login->BitBtn1->click();
        if (after)
            after(login);
        return -1;
    };
}

bool login(TfrmPincipal *window, const QString &name, const QString &password)
{
    tests::dialogs().onModal(QStringLiteral("TLogin"), typeLogin(name, password));
    return window->ShowLogin();
}

QList<tests::RecordedDialog> takeBoxes()
{
    QList<tests::RecordedDialog> boxes;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        if (d.kind == tests::RecordedDialog::Kind::Box)
            boxes << d;
    return boxes;
}

void resetProgramState()
{
    ClearLoginContext();
    LiberaPrecoVenda.clear();
    NomeLoteAtual.clear();
    BaixaEstoqueVenda.clear();
}

} // namespace shelltest
