#pragma once

#include <QUrl>

#include <functional>

class QWidget;

// Opens an outside web page or a local page in the desktop's default browser;
// false when there is no browser to open it in. Tests put their own function
// in its place.
std::function<bool(const QUrl &)> &browserOpener();
// The page in the browser, or a box telling the user there is none.
void openInBrowser(const QUrl &url, QWidget *parent = nullptr);
