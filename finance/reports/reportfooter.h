#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

// A figure of a report's footer that the window works out itself (a balance,
// a total of several sums): its caption, then the amount in bold, maroon
// unless told otherwise.
QLabel *footerAmount(QWidget *parent, QHBoxLayout *footer, const QString &caption, const char *name,
                     bool maroon = true);
