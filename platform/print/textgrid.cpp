/*
 * Draws a print job onto a grid of characters and writes that grid out as text. textPages lays
 * each page's items over one another in list order, so a later letter or rule takes the cell, then
 * reads the grid line by line into text and runs of style. Pictures and raw codes leave the grid
 * alone and become notes. textDump numbers and joins what textPages gives back, relying on lines,
 * spans and notes sharing one index per line.
 */
#include "platform/print/textgrid.h"

#include "platform/print/printjob.h"

namespace platform {

namespace {

// One column of one line while a page is drawn. In its starting state it counts as unstyled and
// adds nothing to the spans.
struct Cell
{
    QChar c = u' ';
    int style = 0;
    QColor colour = Qt::black;
};

// Columns count from 1. Centred on column 40, 5 letters run from 38 to 42; aligned right there,
// from 36 to 40. When either would start before column 1, the text starts at 1 and runs further
// right instead.
int startColumn(const PrintItem &item, int length)
{
    switch (item.align) {
    case Align::Left:
        return item.column;
    case Align::Centre:
        return std::max(1, item.column - length / 2);
    case Align::Right:
        return std::max(1, item.column - length + 1);
    }
    return item.column;
}

} // namespace

QList<TextPage> textPages(const PrintJob &job)
{
    const int lines = job.profile().lines;
    const int columns = job.profile().columns;
    QList<TextPage> pages;

    for (const PrintPage &page : job.pages()) {
        // Made anew for each page. Its indexes count from 0, the items' lines and columns from 1,
        // hence the - 1 at each access.
        QList<QList<Cell>> grid(lines, QList<Cell>(columns));
        TextPage out;
        out.notes = QStringList(lines, QString());
        auto inside = [&](int line, int column) {
            return line >= 1 && line <= lines && column >= 1 && column <= columns;
        };
        auto rule = [&](int line, int column, QChar c) {
            // Checked cell by cell, so a rule that runs past the edge still shows its part on the
            // page.
            if (!inside(line, column))
                return;
            Cell &cell = grid[line - 1][column - 1];
            // Only the character is looked at, so a '-' or '|' left by a text makes a crossing
            // too.
            const bool crossing = (c == u'-' && (cell.c == u'|' || cell.c == u'+')) ||
                                  (c == u'|' && (cell.c == u'-' || cell.c == u'+'));
            // The whole cell is replaced: the style and colour of a text beneath go with its
            // letter, which splits its run there.
            cell = Cell{crossing ? QChar(u'+') : c};
        };
        auto note = [&](int line, const QString &text) {
            if (line < 1 || line > lines)
                return;
            QString &n = out.notes[line - 1];
            n += (n.isEmpty() ? QString() : QStringLiteral("  ")) + text;
        };

        for (const PrintItem &item : page.items) {
            switch (item.kind) {
            case PrintItem::Kind::HorizontalRule:
                for (int c = item.column; c <= item.lastColumn; ++c)
                    rule(item.line, c, u'-');
                break;
            case PrintItem::Kind::VerticalRule:
                for (int l = item.line; l <= item.lastLine; ++l)
                    rule(l, item.column, u'|');
                break;
            case PrintItem::Kind::Raw:
                // Only the number of bytes shows: other codes of the same length give the same
                // note.
                note(item.line,
                     QStringLiteral("códigos(%1)@%2").arg(item.bytes.size()).arg(item.column));
                break;
            case PrintItem::Kind::Picture:
                note(item.line, QStringLiteral("figura %1x%2@%3")
                                    .arg(item.picture.width())
                                    .arg(item.picture.height())
                                    .arg(item.column));
                break;
            case PrintItem::Kind::Text: {
                const QString text = printableText(job.resolvedText(item));
                qsizetype first = 0;
                while (first < text.size() && text.at(first) == u' ')
                    ++first;
                // A text of blanks alone ends here, which also gives the backward search below a
                // letter to stop at.
                if (first == text.size() || item.line < 1 || item.line > lines)
                    break;
                qsizetype last = text.size() - 1;
                while (text.at(last) == u' ')
                    --last;
                // The length includes blanks at both ends, though they are not drawn: "12 "
                // aligned right on column 10 puts the 2 in column 9.
                const int start = startColumn(item, int(text.size()));
                for (qsizetype i = first; i <= last; ++i) {
                    const int column = start + int(i);
                    if (column > columns)
                        break;
                    Cell &cell = grid[item.line - 1][column - 1];
                    // A blank inside the text keeps the letter beneath but takes the style, so "A
                    // B" in style 8 is one run of three columns.
                    if (text.at(i) != u' ')
                        cell.c = text.at(i);
                    cell.style = item.style;
                    cell.colour = item.colour;
                }
                break;
            }
            }
        }

        for (int l = 0; l < lines; ++l) {
            QString text;
            QList<TextSpan> spans;
            for (int c = 0; c < columns; ++c) {
                const Cell &cell = grid[l][c];
                text += cell.c;
                // Colour counts by itself: red text in style 0 gets a span too.
                const bool styled = cell.style != 0 || cell.colour != QColor(Qt::black);
                if (!styled)
                    continue;
                // c counts from 0 and lastColumn from 1, so they are equal when the run ended just
                // before this cell: a run ending at column 5 meets c = 5, which is column 6, and
                // grows to 6.
                if (!spans.isEmpty() && spans.last().lastColumn == c &&
                    spans.last().style == cell.style && spans.last().colour == cell.colour)
                    spans.last().lastColumn = c + 1;
                else
                    spans.append(TextSpan{c + 1, c + 1, cell.style, cell.colour});
            }
            while (text.endsWith(u' '))
                text.chop(1);
            // Empty lines are appended too, or the index would no longer match the notes.
            out.lines.append(text);
            out.spans.append(spans);
        }
        pages.append(out);
    }
    return pages;
}

QString textDump(const PrintJob &job)
{
    const QList<TextPage> pages = textPages(job);
    const int width = QString::number(job.profile().lines).size() < 2
                          ? 2
                          : int(QString::number(job.profile().lines).size());
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        const TextPage &page = pages.at(p);
        out += QStringLiteral("== página %1 de %2 ==\n").arg(p + 1).arg(pages.size());
        for (int l = 0; l < page.lines.size(); ++l) {
            QStringList notes;
            for (const TextSpan &span : page.spans.at(l)) {
                QString style = QString::number(span.style);
                if (span.colour != QColor(Qt::black))
                    style += u'/' + span.colour.name();
                notes << QStringLiteral("%1@%2-%3")
                             .arg(style)
                             .arg(span.firstColumn)
                             .arg(span.lastColumn);
            }
            if (!page.notes.at(l).isEmpty())
                notes << page.notes.at(l);
            // Skipped lines make the numbers jump; a line with only notes still prints its number
            // first.
            if (page.lines.at(l).isEmpty() && notes.isEmpty())
                continue;
            // The number is filled in before the text is joined on, so a "%1" in the text stays as
            // it is.
            out +=
                QStringLiteral("%1|").arg(l + 1, width, 10, QChar(u'0')) + page.lines.at(l) + u'\n';
            if (!notes.isEmpty())
                out += QString(width, u' ') + u'|' + notes.join(QStringLiteral("  ")) + u'\n';
        }
    }
    return out;
}

} // namespace platform
