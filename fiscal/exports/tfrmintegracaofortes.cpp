/*
 * Lets the clerk export a period's incoming and outgoing invoices to a file for the Fortes
 * accounting system. The constructor builds the controls, ties the buttons to their handlers and
 * starts the period at the current month. A press of Button1 asks for confirmation, has the period
 * checked and hands the dates and boxes to fortes::write, which does the gathering and the
 * writing. Its result and a reason text come back, and the window turns them into a warning or a
 * notice.
 */
#include "fiscal/exports/tfrmintegracaofortes.h"

#include "app/windownames.h"
#include "fiscal/exports/fortesfile.h"
#include "fiscal/exports/periodcheck.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFile = QStringLiteral("C:\\bkp\\SistemaForte.fs");
}

TfrmIntegracaoFortes::TfrmIntegracaoFortes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmIntegracaoFortes"));
    setWindowTitle(QStringLiteral("Integração com o Sistema Fortes"));
    d1 = new platform::DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new platform::DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    // The group belongs to Panel2 and the boxes to the group, so Qt deletes them with the window
    // and nothing here frees them.
    auto *kinds = new QGroupBox(QStringLiteral("Tipos de Registros:"), Panel2);
    chkEntradas = new QCheckBox(QStringLiteral("Entradas"), kinds);
    chkEntradas->setObjectName(QStringLiteral("chkEntradas"));
    chkEntradas->setChecked(true);
    chkSaidas = new QCheckBox(QStringLiteral("Saídas"), kinds);
    chkSaidas->setObjectName(QStringLiteral("chkSaidas"));
    chkSaidas->setChecked(true);
    Button1 = button("Button1", QStringLiteral("Gerar Arquivo"));
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);

    setClientSize(520, 170);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(Button1);
    header->addStretch();
    header->addWidget(btnSair);
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->addWidget(chkEntradas);
    kindsLayout->addWidget(chkSaidas);
    kindsLayout->addStretch();
    auto *body = new QVBoxLayout(Panel2);
    // Created without a parent: addLayout below hands it to body, which owns it from then on.
    auto *dates = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Informe o Período:"), Panel2);
    caption->setBuddy(d1);
    dates->addWidget(caption);
    dates->addWidget(d1);
    dates->addWidget(new QLabel(QStringLiteral("a"), Panel2));
    dates->addWidget(d2);
    dates->addStretch();
    body->addLayout(dates);
    body->addWidget(kinds);
    body->addStretch();

    onClick(Button1, &TfrmIntegracaoFortes::Button1Click);
    onClick(btnSair, &TfrmIntegracaoFortes::btnSairClick);
    FormCreate();
    // The dates are set after FormCreate, so nothing done there replaces them. The period runs
    // from the first of the server's month to its today: opened on 17 May, it shows 1 May to 17
    // May.
    const QDate today = platform::ServerClock::today();
    d1->setDate(QDate(today.year(), today.month(), 1));
    d2->setDate(today);
}

void TfrmIntegracaoFortes::Button1Click()
{
    if (!platform::Ask(this, QStringLiteral("Deseja gerar o arquivo para o Sistema Fortes?"), platform::titles::Atencao))
        return;
    // A false answer ends the press with no message from this handler, before any writing starts.
    if (!exportfiles::periodTyped(this, {d1, d2}))
        return;
    // The file's numbers carry their own decimal point; nothing of the
    // program's number format changes.
    QString reason;
    const auto written = fortes::write({.first = d1->date(),
                                        .last = d2->date(),
                                        .incoming = chkEntradas->isChecked(),
                                        .outgoing = chkSaidas->isChecked(),
                                        // Written into a file for another program, not stored: the workstation's clock.
                                        .today = platform::Clock::today()},
                                       platform::windowsPath(kFile), &reason);
    // The return keeps the success notice below from following a failed write.
    if (!written) {
        platform::Warn(this, QStringLiteral("Não foi possível gravar o arquivo %1: %2. Nada foi gravado.").arg(kFile, reason),
                       platform::titles::Atencao);
        return;
    }
    platform::Inform(this, QStringLiteral("Arquivo C:\\bkp\\SistemaFortes.fs gravado com sucesso."),
                     platform::Title(QStringLiteral("Inforamção")));
}

void TfrmIntegracaoFortes::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmIntegracaoFortes)
