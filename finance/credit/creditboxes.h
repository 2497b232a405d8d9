#pragma once

#include <QString>

class QLabel;
class QWidget;

// The boxes and shown values the customer credit windows use alike.
namespace finance::credit {

// A warning titled "Atenção" with its OK.
void warn(const QString &text, QWidget *parent);
// A question titled "Atenção"; No is the default.
bool yes(const QString &question, QWidget *parent);
// A value shown in a sunken frame at least `width` wide.
QLabel *shownValue(QLabel *label, int width);

} // namespace finance::credit
