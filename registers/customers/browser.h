#pragma once

#include <QUrl>

#include <functional>

// Opens an outside web page or a local page in the desktop's default browser.
// Tests put their own function in its place.
std::function<void(const QUrl &)> &browserOpener();
void openInBrowser(const QUrl &url);
