/*
 * Writes a one-line HTML page for the configured site and has the desktop open it as soon as the
 * window is built. The constructor creates lblPagina before it calls FormCreate, which needs the
 * label for its outcome: a missing setting, a save error or a link to open the page again.
 * pageLine makes the text, and pagePath names the file both for saving and for the URL.
 */
#include "app/tools/tfrmdolar.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/desktop.h"
#include "platform/savefile.h"
#include "platform/settings.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// The letters outside ASCII as entities: the page says nothing of its encoding.
const QString kTitle = QStringLiteral("Corre&ccedil;&atilde;o monet&aacute;ria e "
                                      "c&aacute;lculos trabalhistas");

} // namespace

TfrmDolar::TfrmDolar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDolar"));
    setWindowTitle(QStringLiteral("Consulta o Dollar"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    lblPagina = label("lblPagina");
    lblPagina->setWordWrap(true);
    lblPagina->setAlignment(Qt::AlignCenter);
    setClientSize(286, 237);
    LayOutHeaderButtons({btnSair});
    layout::VBox{lblPagina}.attachTo(Panel2);
    onClick(btnSair, &TfrmDolar::btnSairClick);
    connect(lblPagina, &QLabel::linkActivated, this,
            [](const QString &link) { platform::openWithDesktop(QUrl(link)); });
    FormCreate();
}

QString TfrmDolar::pagePath()
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Mapa.html"));
}

QString TfrmDolar::pageLine(const QString &site)
{
    // Escaping keeps a quote or "&" in the address from breaking the href attribute. kTitle
    // already consists of entities and must not be escaped again.
    const QString home = site.toHtmlEscaped();
    // Both values go in through one arg call, so a "%2" inside the address is not taken for the
    // title's place.
    return QStringLiteral("<a href=\"%1\" target=\"_blank\"><img src=\"%1indicadores.php\" "
                          "alt=\"%2\" title=\"%2\" border=\"0\"></a>")
        .arg(home, kTitle);
}

void TfrmDolar::FormCreate()
{
    QString site = platform::setting(QStringLiteral("indicadores/endereco")).trimmed();
    if (site.isEmpty()) {
        lblPagina->setText(QStringLiteral("O endereço do site de indicadores não está "
                                          "configurado (indicadores/endereco)."));
        return;
    }
    // pageLine appends "indicadores.php" directly to the address, so the slash has to be there.
    if (!site.endsWith(u'/'))
        site += u'/';
    QString error;
    if (!platform::saveFile(pagePath(), pageLine(site).toUtf8(), &error)) {
        lblPagina->setText(error);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(pagePath());
    lblPagina->setText(QStringLiteral("Os indicadores abrem no navegador.<br><br>"
                                      "<a href=\"%1\">Abrir novamente</a>")
                           .arg(url.toString().toHtmlEscaped()));
    platform::openWithDesktop(url);
}

void TfrmDolar::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDolar)
