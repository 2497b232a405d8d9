#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QGroupBox;
class QRadioButton;
class QWidget;

// Small controls the finance screens build alike.

// An item of a control's pop-up menu, named as the screen names it, whose
// click runs the handler through the error box. A null caption adds a
// separator.
QAction *popupItem(QWidget *control, const char *name, const QString &caption,
                   std::function<void()> handler);

// A radio group of exclusive choices laid out in a row: each choice goes into
// its member, named as the screen names it; `chosen` is checked at first and a
// click runs the handler through the error box.
struct Choice
{
    QRadioButton **into;
    const char *name;
    QString caption;
};
QGroupBox *choiceGroup(QWidget *parent, const char *name, const QString &title,
                       const QList<Choice> &choices, int chosen, std::function<void()> clicked);
