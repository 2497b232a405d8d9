/*
 * Turns a print job into the byte stream of an Epson character printer. The page setup goes out
 * once; then the selected pages are laid out one by one and their lines sent as raw codes, head
 * moves, style codes and Latin-1 text. Two running values steer a line: where the head stands, in
 * units of 1/120 inch, and which style is on. A move or a style switch is sent where the next
 * segment differs from them, and a line hands the base style on to the next.
 */
#include "platform/print/epson.h"

#include "platform/print/matrixlayout.h"
#include "platform/print/printjob.h"

#include <QDebug>

namespace platform {

namespace {

struct PrinterStyle
{
    int cpi = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const PrinterStyle &, const PrinterStyle &) = default;
};

QByteArray pitchCode(int cpi)
{
    // 5 cpi takes the 10 cpi code because switchTo adds the expanded code to it, which doubles the
    // width. A pitch not listed prints at 12.
    switch (cpi) {
    case 5:
    case 10:
        return EpsonCode::Cpi10;
    case 15:
    case 17:
        return EpsonCode::Cpi17;
    case 20:
        return EpsonCode::Cpi20;
    default:
        return EpsonCode::Cpi12;
    }
}

// The reset clears every attribute, so a change of style is always the reset
// followed by what the new style needs.
QByteArray switchTo(const PrinterStyle &style)
{
    // The reset itself selects a pitch, so the wanted pitch has to follow it.
    QByteArray codes = EpsonCode::Reset + pitchCode(style.cpi);
    if (style.bold)
        codes += EpsonCode::Bold;
    if (style.italic)
        codes += EpsonCode::Italic;
    if (style.underline)
        codes += EpsonCode::Underline;
    if (style.cpi == 5)
        codes += EpsonCode::Expanded;
    return codes;
}

// Blanks print nothing, so a text is sent from its first to its last letter;
// underlined blanks do print a line and are kept.
void trimBlanks(matrix::Segment &segment)
{
    if (segment.underline)
        return;
    const int units = matrix::charUnits(segment.cpi);
    qsizetype first = 0;
    // A text of blanks alone ends up empty and epsonBytes drops it. With characters of 10 units,
    // two leading blanks at x = 100 move the text to x = 120.
    while (first < segment.text.size() && segment.text.at(first) == u' ')
        ++first;
    qsizetype last = segment.text.size();
    while (last > first && segment.text.at(last - 1) == u' ')
        --last;
    segment.x += int(first) * units;
    segment.text = segment.text.mid(first, last - first);
}

QByteArray twoBytes(int value)
{
    // Low byte first: 300 goes out as 44, 1.
    QByteArray out;
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    return out;
}

// The head to `x` units from the left margin: the absolute position counts in
// 1/60 inch, so an odd unit takes one step of 1/120 more.
QByteArray moveTo(int x)
{
    // For x = 75 the position is 37 (74/120 inch) and one step makes up the rest.
    QByteArray codes = EpsonCode::Position + twoBytes(x / 2);
    if (x % 2)
        codes += EpsonCode::Step + twoBytes(1);
    return codes;
}

void warnCut(const matrix::Line &line, int page, int lineNumber)
{
    for (const QString &text : line.cut)
        qWarning().noquote() << QStringLiteral("Impressão: texto além do papel, cortado (página %1, "
                                               "linha %2): %3")
                                    .arg(page)
                                    .arg(lineNumber)
                                    .arg(text);
}

} // namespace

QByteArray epsonBytes(const PrintJob &job, const PageSelection &selection)
{
    const PrintProfile &profile = job.profile();
    const PrinterStyle base{profile.cpi};

    QByteArray out = EpsonCode::Initialise;
    // The length is a single byte, held to 1..127: a profile of 0 lines sends 1.
    out += EpsonCode::PageLength + char(qBound(1, profile.lines, 127));
    out += profile.linesPerInch == 8 ? EpsonCode::LineSpacing8 : EpsonCode::LineSpacing6;
    out += pitchCode(profile.cpi);

    for (const int p : selection.order(job.pageCount())) {
        const QList<matrix::Line> lines = matrix::layoutPage(job, p);
        // Lines after the last used one are not sent, as the form feed skips them; an unused page
        // is a form feed alone.
        int lastUsed = 0;
        for (int l = 0; l < lines.size(); ++l) {
            if (lines.at(l).used)
                lastUsed = l + 1;
        }
        for (int l = 0; l < lastUsed; ++l) {
            const matrix::Line &line = lines.at(l);
            warnCut(line, p + 1, l + 1);
            out += line.raw;

            QList<matrix::Segment> segments;
            for (matrix::Segment segment : line.segments) {
                trimBlanks(segment);
                if (!segment.text.isEmpty())
                    segments.append(segment);
            }
            // Sorted after trimming, which moves x; segments at the same x keep their layout
            // order.
            std::stable_sort(segments.begin(), segments.end(),
                             [](const auto &a, const auto &b) { return a.x < b.x; });

            // After raw codes the head may be anywhere: the first text is placed.
            int head = line.raw.isEmpty() ? 0 : -1;
            PrinterStyle current = base;
            for (const matrix::Segment &segment : segments) {
                // A text starting exactly where the last one ended needs no move.
                if (segment.x != head)
                    out += moveTo(segment.x);
                const PrinterStyle wanted{segment.cpi, segment.bold, segment.italic,
                                          segment.underline};
                if (!(wanted == current)) {
                    out += switchTo(wanted);
                    current = wanted;
                }
                out += segment.text.toLatin1();
                head = segment.x + int(segment.text.size()) * matrix::charUnits(segment.cpi);
            }
            if (!(current == base))
                out += switchTo(base);
            out += l + 1 < lastUsed ? QByteArray("\r\n") : QByteArray("\r");
        }
        out += EpsonCode::FormFeed;
    }
    out += EpsonCode::Reset;
    return out;
}

} // namespace platform
