/*
 * Sends a typed message with the user's name and the company row appended, and with a zipped file
 * if one was prepared. The attach handler writes the archive to a fixed path and the send handler
 * attaches whatever exists there, so the file on disk is the link between the two buttons. Sending
 * runs in one pass on the window's thread: refresh the company row, compose, read the server
 * settings, call sendMail, report, remove the archive. The constructor creates the controls before
 * the steps that place, connect and fill them.
 */
#include "app/tools/tfrmemail.h"

#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/settings.h"
#include "platform/windowplace.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr auto kCompany = "select * from cadempresa";

const QString kName = QStringLiteral("Corvane - Sistemas");

// Callers go on when the answer equals Yes, so whatever else the box returns counts as a refusal.
platform::Button ask(const QString &text, const platform::Title &title, QWidget *parent)
{
    return platform::MessageBox(parent, {.text = text, .title = title, .icon = platform::Icon::Question, .buttons = platform::Button::Yes | platform::Button::No});
}

} // namespace

TfrmEmail::TfrmEmail(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("Enviar E-mail"));
    // A fixed border without a close box: Sair closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    createControls();
    platform::centreOnScreenWhenShown(this);
    layOut();
    connectHandlers();
    FormCreate();
}

void TfrmEmail::createControls()
{
    qryEmpresa = new platform::Query(this);
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    qryEmpresa->setObjectName(QStringLiteral("qryEmpresa"));
    qryEmpresa->setSql(QString::fromLatin1(kCompany));
    // Names the widget and hands it back with its own type, so that creating, naming and assigning
    // fit in one expression.
    const auto make = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    lblEmitente = make(new QLabel(this), "lblEmitente");
    lblEmpresa = make(new QLabel(this), "lblEmpresa");
    edtAssunto = make(new QLineEdit(this), "edtAssunto");
    setCharCase(edtAssunto, CharCase::Upper);
    Memo1 = make(new QPlainTextEdit(this), "Memo1");
    // Tab moves on from the message, as from every field of the program.
    Memo1->setTabChangesFocus(true);
    SpeedButton1 = make(new QPushButton(TfrmModelo::Imagens(8), QStringLiteral("Enviar"), this),
                        "SpeedButton1");
    SpeedButton2 = make(new QPushButton(TfrmModelo::Imagens(17), QStringLiteral("Anexar Arquivos"),
                                        this),
                        "SpeedButton2");
    btnSair = make(new QPushButton(TfrmModelo::Imagens(6), QStringLiteral("Sair"), this),
                   "btnSair");
    Panel3 = make(new QLabel(this), "Panel3");
    // A label does not fill its own background by default; without this the navy Window colour
    // would not show.
    Panel3->setAutoFillBackground(true);
    QPalette navy = Panel3->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    Panel3->setPalette(navy);
    Panel3->setMinimumHeight(24);
    Panel3->setContentsMargins(8, 0, 8, 0);
    QFont bold = lblEmitente->font();
    bold.setBold(true);
    lblEmitente->setFont(bold);
    lblEmpresa->setFont(bold);
}

void TfrmEmail::layOut()
{
    setFixedSize(749, 488);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Emitente:"), lblEmitente);
    form->addRow(QStringLiteral("Empresa:"), lblEmpresa);
    form->addRow(QStringLiteral("Assunto:"), edtAssunto);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch(1);
    buttons->addWidget(btnSair);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(form);
    body->addWidget(Memo1, 1);
    body->addLayout(buttons);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(body, 1);
    all->addWidget(Panel3);
}

void TfrmEmail::connectHandlers()
{
    // Takes a member function and runs it on the click inside platform::guarded, so the handlers
    // themselves need no wrapper.
    const auto handler = [this](QPushButton *b, void (TfrmEmail::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([this, step] { (this->*step)(); }); });
    };
    handler(SpeedButton1, &TfrmEmail::SpeedButton1Click);
    handler(SpeedButton2, &TfrmEmail::SpeedButton2Click);
    handler(btnSair, &TfrmEmail::btnSairClick);
}

void TfrmEmail::FormCreate()
{
    // Closing first lets FormCreate run again and read the company row afresh.
    qryEmpresa->Close();
    qryEmpresa->Open();
    lblEmitente->setText(CurrentLogin);
    lblEmpresa->setText(qryEmpresa->FieldByName(QStringLiteral("fantasia")).AsString());
    Memo1->clear();
}

QString TfrmEmail::attachmentPath()
{
    return platform::windowsPath(QStringLiteral("C:\\Arquivos.zip"));
}

// The send handler holds the event loop while it works, so a plain setText would not be painted
// until it returned. repaint draws the text at once, and the pause keeps each text up for at least
// 20 ms.
void TfrmEmail::status(const QString &text)
{
    Panel3->setText(text);
    Panel3->repaint();
    QThread::msleep(20);
}

// A refusal or a cancelled file choice returns before the archive path is touched.
void TfrmEmail::SpeedButton2Click()
{
    if (ask(QStringLiteral("Deseja anexar arquivos?"), platform::titles::Atencao, this) !=
        platform::Button::Yes)
        return;
    const QString file = platform::OpenFileName(QStringLiteral("Todos os arquivos (*)"), this);
    if (file.isEmpty())
        return;
    // The folder that stands for the drive may not be there yet.
    QDir().mkpath(QFileInfo(attachmentPath()).path());
    platform::createZip(attachmentPath(), {file});
}

// Fills in everything that comes from the settings. The connected callback is left to the send
// handler, because it needs the window and this method is static.
platform::MailServer TfrmEmail::configuredServer()
{
    platform::MailServer server;
    server.url = platform::setting(QStringLiteral("email/servidor"));
    server.user = platform::setting(QStringLiteral("email/usuario"));
    server.password = platform::setting(QStringLiteral("email/senha"));
    server.caFile = platform::setting(QStringLiteral("email/ca_arquivo"));
    server.greeting = kName;
    return server;
}

// Reads the current row of qryEmpresa, so the query must be open; the send handler refreshes it
// just before the call.
platform::MailMessage TfrmEmail::composeMessage() const
{
    const auto company = [this](const char *field) {
        return qryEmpresa->FieldByName(QString::fromLatin1(field)).AsString();
    };
    // An empty message still yields one empty line, so the signature block below starts on the
    // second line.
    QStringList lines = Memo1->toPlainText().split(u'\n');
    // The clock is read once so that date and time belong to the same moment; two reads around
    // midnight could pair the old date with the new day's time.
    const QDateTime now = platform::Clock::now();
    // "+" binds tighter than "<<", so a label and its values form one line: endereco "Rua A" and
    // numero "10" give "Endereço: Rua A, 10".
    lines << QStringLiteral(" ") << CurrentLogin << QStringLiteral(" ") << QString()
          << QStringLiteral("Empresa:") << company("fantasia")
          << QStringLiteral("Endereço: ") + company("endereco") + QStringLiteral(", ") +
                 company("numero")
          << QStringLiteral("Bairro: ") + company("bairro")
          << QStringLiteral("Cidade: ") + company("cidade") << company("email")
          << company("telefone") << company("telefone2")
          << QStringLiteral("Enviado em ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" às ") + now.toString(QStringLiteral("hh:mm:ss"));

    platform::MailMessage message;
    message.fromAddress = platform::setting(QStringLiteral("email/remetente"));
    message.fromName = CurrentLogin + QStringLiteral(" - ") + company("fantasia");
    // Addresses are separated by ";". SkipEmptyParts drops empty pieces and the trimmed test drops
    // blank ones, so "a; ;b;" gives a and b.
    for (const QString &address :
         platform::setting(QStringLiteral("email/destinatarios")).split(u';', Qt::SkipEmptyParts)) {
        if (!address.trimmed().isEmpty())
            message.to << address.trimmed();
    }
    message.subject = edtAssunto->text();
    message.organisation = u' ' + kName;
    message.highPriority = true;
    message.body = lines.join(u'\n') + u'\n';
    return message;
}

void TfrmEmail::SpeedButton1Click()
{
    if (ask(QStringLiteral("Deseja enviar e-mail agora?"), platform::titles::Pergunta, this) !=
        platform::Button::Yes)
        return;
    status(QStringLiteral("Preparando para enviar e-mail..."));
    // Reads the company row again, so that a change made since the window opened reaches the
    // signature.
    qryEmpresa->Refresh();
    platform::MailMessage message = composeMessage();
    status(QStringLiteral("Conectando com o servidor..."));
    platform::MailServer server = configuredServer();
    const QString archive = attachmentPath();
    if (QFile::exists(archive))
        message.attachments << archive;
    // Has to be set before sendMail, which keeps this thread until it is done; the callback moves
    // the status line on from connecting to sending.
    server.connected = [this] { status(QStringLiteral("Enviando E-mail...")); };

    platform::MailResult result;
    QString error;
    // A MailError becomes a Failed result, so the closing steps below still run. Other exceptions
    // leave through the guarded wrapper and skip those steps.
    try {
        result = platform::sendMail(server, message);
    } catch (const platform::MailError &e) {
        result.status = platform::MailResult::Status::Failed;
        error = e.message();
    }
    // There are three outcomes. Sent and NotConnected set a status text and leave error empty; any
    // other result keeps the exception's message or, if there was none, takes result.error.
    const bool sent = result.status == platform::MailResult::Status::Sent;
    if (sent)
        status(QStringLiteral("Enviado com Sucesso..."));
    else if (result.status == platform::MailResult::Status::NotConnected)
        status(QStringLiteral("Não conectou ao Servidor de E-Mail!"));
    else if (error.isEmpty())
        error = result.error;

    // Whatever happened: the connection ends and the archive goes.
    status(QStringLiteral("Desconectando..."));
    platform::ShowMessage(sent ? QStringLiteral("E-Mail enviado com Sucesso!")
                               : QStringLiteral("E-Mail não enviado"),
                          this);
    status(QString());
    // The archive is removed after a failed send as well, so a new attempt needs the file attached
    // again. Removing a file that does not exist merely returns false. The error is shown after
    // this, once the cleanup is done.
    QFile::remove(archive);
    if (!error.isEmpty())
        platform::Application::showUncaughtError(error);
}

void TfrmEmail::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmEmail)
