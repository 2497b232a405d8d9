#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Hands an address to the desktop: a web page or a local page to the default
// browser, a "mailto:" address to the default mail program. Tests put their
// own function in its place.
std::function<void(const QUrl &)> &desktopOpener();
void openWithDesktop(const QUrl &url);

} // namespace platform
