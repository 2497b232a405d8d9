/*
 * Places a page's items on a grid of lines and columns, measuring across in whole units so that
 * texts of different pitches share one scale. The layout first sorts each item into rules, raw
 * codes, pictures or texts, then joins the rules into segments and puts the texts after them. The
 * size helpers use the same character widths, so the paper's width and the point where texts are
 * cut agree.
 */
#include "platform/print/matrixlayout.h"

namespace platform::matrix {

int charUnits(int cpi)
{
    switch (cpi) {
    case 5:
        return 24;
    case 10:
        return 12;
    case 15:
        return 7;
    case 17:
        return 7;
    case 20:
        return 6;
    // 12 cpi lands here (120 / 12 = 10), and so does a pitch not listed, so the width is never
    // zero for the divisions that use it.
    default:
        return 10;
    }
}

double pageWidthInches(const PrintProfile &profile)
{
    return double(profile.columns * charUnits(profile.cpi)) / UnitsPerInch;
}

double pageHeightInches(const PrintProfile &profile)
{
    // A line density of zero or less counts as 6, so 66 lines give 11 inches instead of a division
    // by zero.
    return double(profile.lines) / (profile.linesPerInch > 0 ? profile.linesPerInch : 6);
}

int printableUnits(const PrintProfile &profile)
{
    // 80 columns at 12 cpi take 800 units; 8-inch paper raises that to 960. The small addition
    // keeps a product just under a whole number from losing a unit.
    return std::max(profile.columns * charUnits(profile.cpi),
                    int(profile.paperInches * UnitsPerInch + 1e-6));
}

QSizeF paperInches(const PrintProfile &profile)
{
    return QSizeF(double(printableUnits(profile)) / UnitsPerInch + 2 * MarginInches,
                  pageHeightInches(profile) + 2 * MarginInches);
}

static int startUnits(const PrintItem &item, int width, int columnUnits)
{
    const int columnStart = (item.column - 1) * columnUnits;
    switch (item.align) {
    case Align::Left:
        return columnStart;
    case Align::Centre:
        // Centred on the middle of its column: 4 letters of 10 units at column 10 start at (180 +
        // 10 - 40) / 2 = 75.
        return (2 * columnStart + columnUnits - width) / 2;
    case Align::Right:
        return item.column * columnUnits - width;
    }
    return columnStart;
}

QList<Line> layoutPage(const PrintJob &job, int pageIndex)
{
    const PrintProfile &profile = job.profile();
    const int lines = profile.lines;
    const int columns = profile.columns;
    const int columnUnits = charUnits(profile.cpi);
    const int paperUnits = printableUnits(profile);

    QList<Line> result(lines);
    // Rules are drawn into a grid of the default pitch so that crossings meet.
    QList<QString> rules(lines, QString(columns, u' '));
    auto rule = [&](int line, int column, QChar c) {
        if (line < 1 || line > lines || column < 1 || column > columns)
            return;
        QChar &cell = rules[line - 1][column - 1];
        // A crossing stays a plus sign whichever rule comes first, and further rules over it keep
        // it.
        const bool crossing = (c == u'-' && (cell == u'|' || cell == u'+')) ||
                              (c == u'|' && (cell == u'-' || cell == u'+'));
        cell = crossing ? QChar(u'+') : c;
        result[line - 1].used = true;
    };

    QList<QList<Segment>> texts(lines);
    for (const PrintItem &item : job.pages().at(pageIndex).items) {
        if (item.kind == PrintItem::Kind::HorizontalRule) {
            for (int c = item.column; c <= item.lastColumn; ++c)
                rule(item.line, c, u'-');
            continue;
        }
        if (item.kind == PrintItem::Kind::VerticalRule) {
            for (int l = item.line; l <= item.lastLine; ++l)
                rule(l, item.column, u'|');
            continue;
        }
        if (item.line < 1 || item.line > lines)
            continue;
        Line &line = result[item.line - 1];
        if (item.kind == PrintItem::Kind::Raw) {
            line.raw += item.bytes;
            line.used = true;
            continue;
        }
        if (item.kind == PrintItem::Kind::Picture) {
            // Only the item's address is kept, so the line must not outlive the item.
            line.pictures.append(&item);
            line.used = true;
            continue;
        }
        Segment segment;
        segment.text = printableText(job.resolvedText(item));
        segment.cpi = pitchOf(item.style, profile.cpi);
        segment.bold = item.style & Style::Bold;
        segment.italic = item.style & Style::Italic;
        segment.underline = item.style & Style::Underline;
        segment.colour = item.colour;
        const int units = charUnits(segment.cpi);
        segment.x = std::max(0, startUnits(item, int(segment.text.size()) * units, columnUnits));
        // Whole letters only: from 900 on paper of 960 units, 5 letters of 12 fit. A start past
        // the paper gives 0.
        const int fits = std::max(0, (paperUnits - segment.x) / units);
        // Lost trailing blanks are not reported; the full text is recorded before it is shortened.
        if (segment.text.size() > fits && !QStringView(segment.text).mid(fits).trimmed().isEmpty())
            line.cut.append(segment.text);
        segment.text.truncate(fits);
        line.used = true;
        if (!segment.text.isEmpty())
            texts[item.line - 1].append(segment);
    }

    for (int l = 0; l < lines; ++l) {
        const QString &row = rules.at(l);
        // Each unbroken run of rule characters becomes one segment; blanks only separate runs.
        for (int c = 0; c < columns;) {
            if (row.at(c) == u' ') {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && row.at(end) != u' ')
                ++end;
            Segment segment;
            segment.x = c * columnUnits;
            segment.text = row.mid(c, end - c);
            segment.cpi = profile.cpi;
            result[l].segments.append(segment);
            c = end;
        }
        result[l].segments += texts.at(l);
    }
    return result;
}

} // namespace platform::matrix
