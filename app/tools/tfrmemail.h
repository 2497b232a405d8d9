#pragma once

#include "platform/mail.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}

// The support e-mail: a message to the maker's support mailboxes, signed with
// the user and the company's address, with the last file chosen as a zipped
// attachment. The server, the account and the mailboxes come from the
// settings (email/...), and the message goes only over TLS.
class TfrmEmail : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEmail(QWidget *owner = nullptr);

    QLabel *lblEmitente = nullptr;
    QLabel *lblEmpresa = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // Enviar
    QPushButton *SpeedButton2 = nullptr; // Anexar Arquivos
    QPushButton *btnSair = nullptr;
    QLabel *Panel3 = nullptr; // the status bar
    platform::Query *qryEmpresa = nullptr;

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btnSairClick();

    // The archive the attachment goes into: C:\Arquivos.zip.
    static QString attachmentPath();
    // The message as it goes out, from the window's fields and the company row.
    platform::MailMessage composeMessage() const;
    static platform::MailServer configuredServer();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void status(const QString &text);
};
