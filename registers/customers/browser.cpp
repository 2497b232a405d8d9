#include "registers/customers/browser.h"

#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QStandardPaths>

namespace {

// A browser the desktop can hand a page to: the one the user named, the
// system's choice, or one of the usual ones.
bool browserInstalled()
{
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char *name : {"x-www-browser", "firefox", "firefox-esr", "chromium", "google-chrome",
                             "epiphany-browser", "konqueror", "falkon"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

} // namespace

std::function<bool(const QUrl &)> &browserOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) {
        return browserInstalled() && QDesktopServices::openUrl(url);
    };
    return opener;
}

void openInBrowser(const QUrl &url, QWidget *parent)
{
    if (browserOpener() && browserOpener()(url))
        return;
    platform::Inform(parent, QStringLiteral("Não há um navegador de internet neste computador para "
                                        "abrir a página:\n%1")
                             .arg(url.isLocalFile() ? url.toLocalFile() : url.toString()), platform::titles::Atencao);
}
