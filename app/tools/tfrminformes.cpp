/*
 * Shows a read-only about box with the program's version and, when the settings name a developer
 * address, a contact line and a working mail button. The constructor builds the whole window and
 * decides both from one reading of the address. Button1Click reads the setting again and hands a
 * mailto URL to the desktop.
 */
#include "app/tools/tfrminformes.h"

#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "platform/windowplace.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Trimming makes a setting of nothing but spaces count as empty, which disables the button and
// leaves out the contact line.
QString developerAddress()
{
    return platform::setting(QStringLiteral("email/desenvolvedor")).trimmed();
}

} // namespace

TfrmInformes::TfrmInformes(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInformes"));
    setWindowTitle(QStringLiteral("Informações sobre o sistema"));
    // A fixed border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    platform::centreOnScreenWhenShown(this);

    auto *header = new QFrame(this);
    header->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("Corvane Sistemas"), header);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    Button1 = new QPushButton(TfrmModelo::Imagens(9), QStringLiteral("Mande um E-mail"), header);
    Button1->setObjectName(QStringLiteral("Button1"));
    const QString address = developerAddress();
    Button1->setEnabled(!address.isEmpty());
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only still lets the user select and copy the text, such as the version or the address.
    Memo1->setReadOnly(true);
    QPalette sky = Memo1->palette();
    sky.setColor(QPalette::Base, QColor(166, 202, 240));
    Memo1->setPalette(sky);
    // The empty strings become blank lines when the list is joined: six lines in all, or seven
    // with the contact.
    QStringList text{QStringLiteral("Tarvelo - Gestão Empresarial"),
                     QStringLiteral("Versão: ") + TfrmPincipal::VersaoDoSistema(), QString(),
                     QStringLiteral("Corvane Sistemas"), QString(),
                     QStringLiteral("Desenvolvimento: Corvane Sistemas")};
    if (!address.isEmpty())
        text << QStringLiteral("Contato: ") + address;
    Memo1->setPlainText(text.join(u'\n'));

    setFixedSize(463, 309);
    auto *top = new QHBoxLayout(header);
    top->addWidget(Label1, 1);
    top->addWidget(Button1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(header);
    all->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button1Click(); }); });
}

void TfrmInformes::Button1Click()
{
    QUrl mail(QStringLiteral("mailto:") + developerAddress());
    // QUrl accepts the spaces as they stand and encodes them as %20. setQuery replaces the whole
    // query, so a "?" part written in the setting does not survive.
    mail.setQuery(QStringLiteral("subject=A respeito do sistema."));
    platform::openWithDesktop(mail);
}

TARVELO_REGISTER_WINDOW(TfrmInformes)
