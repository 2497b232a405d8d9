#include "registers/customers/browser.h"

#include <QDesktopServices>

std::function<void(const QUrl &)> &browserOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

void openInBrowser(const QUrl &url)
{
    if (browserOpener())
        browserOpener()(url);
}
