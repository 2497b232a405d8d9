/*
 * Opens URLs through one shared, replaceable function, by default QDesktopServices; when that
 * function is empty, opening does nothing.
 */
#include "platform/desktop.h"

#include <QDesktopServices>

namespace platform {

std::function<void(const QUrl &)> &desktopOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

void openWithDesktop(const QUrl &url)
{
    if (desktopOpener())
        desktopOpener()(url);
}

} // namespace platform
