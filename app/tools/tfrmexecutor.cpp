/*
 * Runs the text of the memo as SQL on the default connection and reports the outcome. Button1Click
 * checks the user, opens the connection, sends the whole text at once and walks through the
 * results, passing a failure to the connection together with the text. The other two buttons clear
 * the memo and close the window.
 */
#include "app/tools/tfrmexecutor.h"

#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/shell/commands.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace {


} // namespace

TfrmExecutor::TfrmExecutor(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExecutor"));
    setWindowTitle(QStringLiteral("EXECUTOR DE COMANDO"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmExecutor::createControls()
{
    Button1 = HeaderButton("Button1", QStringLiteral("Executar"), 8);
    Button3 = HeaderButton("Button3", QStringLiteral("Limpar"), 35);
    Button2 = HeaderButton("Button2", QStringLiteral("Sair"), 6);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QPalette yellow = Memo1->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 128));
    Memo1->setPalette(yellow);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
}

void TfrmExecutor::layOut()
{
    setClientSize(640, 420);
    LayOutHeaderButtons({Button1, Button3, Button2});
    layout::VBox{Memo1}.attachTo(Panel2);
}

void TfrmExecutor::connectHandlers()
{
    onClick(Button1, &TfrmExecutor::Button1Click);
    onClick(Button2, &TfrmExecutor::Button2Click);
    onClick(Button3, &TfrmExecutor::Button3Click);
}

void TfrmExecutor::Button1Click()
{
    // The main window opens the console for user 1 alone; the console asks
    // again, as any statement at all runs here.
    if (!shell::sqlConsoleAllowed(CurrentUserCode)) {
        platform::Warn(this, QStringLiteral("Somente o administrador do sistema (usuário 1) pode "
                                            "executar comandos."), platform::titles::Atencao);
        return;
    }
    platform::Connection *connection = platform::Connection::defaultConnection();
    // The connection has to be open before the query is built on its database handle.
    connection->ensureOpen();
    // Read once, so that the text reported on a failure is the text that was run.
    const QString statement = Memo1->toPlainText();
    {
        // The inner block ends the query's life before the success message appears, so no result
        // set is held while the message is up.
        QSqlQuery query(connection->database_());
        // Statements separated by ";" go as one text; the server answers each
        // in turn, and a later one refused is a refusal too.
        bool ok = query.exec(statement);
        // nextResult returns false both at the end and on an error, which is why lastError is
        // tested afterwards. If the second of three statements is refused, exec has returned true
        // and the loop stops at once, but lastError is valid.
        while (ok && query.nextResult()) {
        }
        if (!ok || query.lastError().isValid())
            connection->fail(query.lastError(), statement);
    }
    platform::Inform(this, QStringLiteral("Comando executado com sucesso"), platform::titles::Atencao);
}

void TfrmExecutor::Button2Click()
{
    close();
}

void TfrmExecutor::Button3Click()
{
    Memo1->clear();
}

TARVELO_REGISTER_WINDOW(TfrmExecutor)
