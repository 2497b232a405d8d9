#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class PrintJob;

// A run of columns printed in one style, for golden tests.
struct TextSpan
{
    int firstColumn = 1;
    int lastColumn = 1;
    int style = 0;
    QColor colour = Qt::black;

    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// One page as a grid of characters: one character per column of the default
// pitch, whatever the pitch of the text, so that a text stands at the column
// the printout gave it and centring and right alignment count characters.
// Blanks are transparent (a later text shows through only where it has
// letters), rules are "-" and "|", "+" where they cross.
struct TextPage
{
    QStringList lines{};            // every line of the page, blanks trimmed on the right
    QList<QList<TextSpan>> spans{}; // per line: the runs of text whose style is not 0
    QStringList notes{};            // per line: pictures and raw codes placed there
};

QList<TextPage> textPages(const PrintJob &job);

// All pages as one text: a heading per page ("== página 1 de 2 =="), then each
// line that holds anything as "NN|text", followed where it has styles, pictures
// or codes by "  |" and its notes: "8@20-47" (style 8 on columns 20 to 47),
// "65/#ff0000@40-52" (in red), "figura 169x65@3", "códigos(412)@1".
QString textDump(const PrintJob &job);

} // namespace platform
