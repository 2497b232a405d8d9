#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QWidget;

// A titled box of radio choices side by side, named as the screen names it.
// Each choice is named after the box and its position ("RGComissao0") and has
// that position as its id in `group`; without a group (nullptr) the choices
// stand alone.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      const QStringList &captions, QButtonGroup **group);
