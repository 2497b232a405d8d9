#pragma once

#include <QString>
#include <QStringView>

// A text column's width counts characters (code points), as the server
// counts them; a QString counts UTF-16 units, two for a character outside
// the basic plane (an emoji, some ideographs). QString::left(n) on a text
// bound for a column keeps fewer characters than the column holds when such
// characters come before the cut, and one falling on the cut is split in
// half, a broken character stored. A text the program cuts to its column is
// cut here, by characters.
namespace platform {

// How many characters a text column counts in `text`.
qsizetype characterCount(QStringView text);

// The first `chars` characters of `text`: what a text column of that width
// keeps of it, never half of a character.
QString cutToChars(const QString &text, qsizetype chars);

} // namespace platform
