/*
 * Exports a period's incoming invoices to a text file for the Líder accounting system. The window
 * gathers the two dates and asks for confirmation; lider::build then makes the lines in memory and
 * fixedrecord::writeWhole puts them on disk. The clerk is told of success or of the reason for
 * failure.
 */
#include "fiscal/exports/tfrmintegracaolider.h"

#include "app/windownames.h"
#include "fiscal/exports/liderfile.h"
#include "fiscal/exports/periodcheck.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Messages show this path as it stands; the file opened is the one platform::windowsPath makes of
// it.
const QString kFile = QStringLiteral("C:\\bkp\\LiderEntradas.txt");
}

TfrmIntegracaoLider::TfrmIntegracaoLider(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmIntegracaoLider"));
    setWindowTitle(QStringLiteral("Integração com a Líder"));
    d1 = new platform::DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new platform::DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    Button1 = button("Button1", QStringLiteral("Gerar Arquivo"));
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);

    setClientSize(520, 120);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(Button1);
    header->addStretch();
    header->addWidget(btnSair);
    auto *body = new QHBoxLayout(Panel2);
    auto *caption = new QLabel(QStringLiteral("Informe o Período:"), Panel2);
    caption->setBuddy(d1);
    body->addWidget(caption);
    body->addWidget(d1);
    body->addWidget(new QLabel(QStringLiteral("a"), Panel2));
    body->addWidget(d2);
    body->addStretch();

    onClick(Button1, &TfrmIntegracaoLider::Button1Click);
    onClick(btnSair, &TfrmIntegracaoLider::btnSairClick);
    FormCreate();
    // Runs after FormCreate so that these dates are the ones shown: on 9 March by the server's
    // clock, 1 March to 9 March.
    const QDate today = platform::ServerClock::today();
    d1->setDate(QDate(today.year(), today.month(), 1));
    d2->setDate(today);
}

void TfrmIntegracaoLider::Button1Click()
{
    if (!platform::Ask(this, QStringLiteral("Deseja gerar o arquivo para a Líder?"), platform::titles::Atencao))
        return;
    if (!exportfiles::periodTyped(this, {d1, d2}))
        return;
    // All the lines are built before the file is touched, so an exception while building leaves a
    // file from an earlier export as it was.
    const lider::Built built = lider::build(d1->date(), d2->date());
    QString reason;
    if (!fixedrecord::writeWhole(platform::windowsPath(kFile), built.lines, false, &reason)) {
        platform::Warn(this, QStringLiteral("Não foi possível gravar o arquivo %1: %2. Nada foi gravado.").arg(kFile, reason),
                       platform::titles::Atencao);
        return;
    }
    platform::Inform(this, QStringLiteral("Arquivo %1 gravado com sucesso.").arg(kFile),
                     platform::Title(QStringLiteral("Inforamção")));
}

void TfrmIntegracaoLider::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmIntegracaoLider)
