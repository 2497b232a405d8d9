/*
 * Builds a character-mode printout in memory as pages of items placed by line and column, then
 * hands the finished job to the preview or the default printer. Every item passes through place(),
 * which opens the job on first use and adds to the last page. Page breaks come from advance(),
 * which runs the footer on the old page and the header on the new one. Placeholders stay in the
 * stored text until resolvedText() replaces them, so the page count it prints is right only once
 * all pages exist.
 */
#include "platform/print/printjob.h"

#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printer.h"
#include "platform/print/roomtext.h"

#include <QRegularExpression>

namespace platform {

// The range is clamped to the pages that exist, and a first page past the last gives an empty
// list. Pages 2 to 3 in two copies give 1, 2, 1, 2 collated and 1, 1, 2, 2 otherwise.
QList<int> PageSelection::order(int pageCount) const
{
    const int first = std::max(1, firstPage);
    const int last = lastPage > 0 ? std::min(lastPage, pageCount) : pageCount;
    const int times = std::max(1, copies);
    QList<int> pages;
    if (collate) {
        for (int copy = 0; copy < times; ++copy) {
            for (int p = first; p <= last; ++p)
                pages.append(p - 1);
        }
    } else {
        for (int p = first; p <= last; ++p) {
            for (int copy = 0; copy < times; ++copy)
                pages.append(p - 1);
        }
    }
    return pages;
}

PrintJob::PrintJob(const PrintProfile &profile, const char *file, int line)
    : m_profile(profile), m_madeAt{file, line}
{
}

void PrintJob::open()
{
    if (isOpen())
        return;
    // A moment given by setNow() beforehand is kept; the clock is read only when there is none.
    if (!m_now.isValid())
        m_now = Clock::now();
    newPage();
}

// May be called without open(), hence its own reading of the clock. The page is appended before
// the header runs, so that what the header places lands on it and isOpen() is already true;
// otherwise place() would open the job again from inside the header.
void PrintJob::newPage()
{
    if (!m_now.isValid())
        m_now = Clock::now();
    m_pages.append(PrintPage());
    // A header that runs past its own page must not start another one.
    if (m_header && !m_inHeader) {
        // What the header places is marked as the header's: the tests tell a
        // page's body from its furniture by it.
        m_inHeader = true;
        m_header(page());
        m_inHeader = false;
    }
}

// Leaves the counter where it is; the new limits count from the next advance() or breakPage().
void PrintJob::setBody(int first, int last)
{
    m_bodyFirst = first;
    m_bodyLast = last;
}

bool PrintJob::advance(int lines)
{
    m_line += lines;
    if (m_line <= m_bodyLast)
        return false;
    breakPage();
    return true;
}

// The footer must run before newPage(), while its items still go to the old page. It must not call
// advance(), since the counter is still past the body and that would break the page again without
// end. The counter is reset last, so a header that moves it does not shift the body.
void PrintJob::breakPage()
{
    if (m_footer)
        m_footer(m_line);
    newPage();
    m_line = m_bodyFirst;
}

// The reference holds only until another page is added, which may move the list's storage.
PrintPage &PrintJob::currentPage()
{
    if (!isOpen())
        open();
    return m_pages.last();
}

void PrintJob::place(PrintItem item)
{
    // A flag the caller has set is kept, even outside the header.
    item.header = item.header || m_inHeader;
    currentPage().items.append(std::move(item));
}

void PrintJob::field(int line, int column, int room, const QString &text, int style, Align align,
                     const QColor &colour)
{
    if (text.isEmpty())
        return;
    PrintItem item;
    item.line = line;
    item.column = column;
    item.align = align;
    // A text with a placeholder is kept to its room as it prints
    // (resolvedText): "&page&" is not yet the number of pages.
    item.text = hasPlaceholder(text) ? text : inRoom(text, room);
    if (item.text != text)
        item.whole = text;
    item.style = style;
    item.colour = colour;
    // Marks the item so that resolvedText() cuts it to its room after replacing placeholders.
    item.data = true;
    item.room = room;
    place(std::move(item));
}

// The fitting may change text, style and room together, so all three go on to field() as fitted.
void PrintJob::figureText(int line, int column, int room, const QString &shown, int style, Align align,
                          const QColor &colour, int lead)
{
    const FittedFigure fitted = fitFigure(shown, room, style, m_profile.cpi, lead);
    field(line, column, fitted.room, fitted.text, fitted.style, align, colour);
    // A row of '*', and a code cut with its mark, keep what they stand for,
    // for the paper's reader.
    const bool lost = (fitted.text.contains(u'*') && !shown.contains(u'*')) ||
                      (fitted.text.endsWith(QChar(0x2026)) && !shown.endsWith(QChar(0x2026)));
    // field() saw only the fitted text, so the original is put in here. A lost figure has at least
    // its mark, never an empty text, so field() did place an item and the last one is it.
    if (lost && !currentPage().items.isEmpty())
        currentPage().items.last().whole = shown;
}

void PrintJob::codeText(int line, int column, int room, const QString &text, int style, Align align,
                        const QColor &colour, int lead)
{
    const FittedFigure fitted = fitText(text, room, style, m_profile.cpi, lead);
    field(line, column, fitted.room, fitted.text, fitted.style, align, colour);
    if (fitted.text != text && !currentPage().items.isEmpty() && fitted.text.endsWith(QChar(0x2026)))
        currentPage().items.last().whole = text;
}

void PrintJob::figure(int line, int column, int room, const QString &mask, Money value, int style,
                      Align align, const QColor &colour)
{
    // A left-aligned figure is padded in front: its digits end where the
    // mask's do.
    figureText(line, column, room, align == Align::Left ? maskedFigure(mask, value, room) : FormatFloat(mask, value),
               style, align, colour);
}

void PrintJob::figure(int line, int column, int room, const QString &mask, double value, int style,
                      Align align, const QColor &colour)
{
    // A left-aligned figure is padded in front: its digits end where the
    // mask's do.
    figureText(line, column, room, align == Align::Left ? maskedFigure(mask, value, room) : FormatFloat(mask, value),
               style, align, colour);
}

// Not marked as data, so it is never cut to a room; unlike field(), an empty text still places an
// item.
void PrintJob::text(int line, int column, const QString &text, int style, const QColor &colour)
{
    PrintItem item;
    item.line = line;
    item.column = column;
    item.text = text;
    item.style = style;
    item.colour = colour;
    place(std::move(item));
}

void PrintJob::centred(int line, int column, const QString &text, int style, const QColor &colour)
{
    PrintItem item;
    item.line = line;
    item.column = column;
    item.align = Align::Centre;
    item.text = text;
    item.style = style;
    item.colour = colour;
    place(std::move(item));
}

void PrintJob::right(int line, int column, const QString &text, int style, const QColor &colour)
{
    PrintItem item;
    item.line = line;
    item.column = column;
    item.align = Align::Right;
    item.text = text;
    item.style = style;
    item.colour = colour;
    place(std::move(item));
}

void PrintJob::horizontalRule(int line, int firstColumn, int lastColumn)
{
    PrintItem item;
    item.kind = PrintItem::Kind::HorizontalRule;
    item.line = item.lastLine = line;
    item.column = firstColumn;
    item.lastColumn = lastColumn > 0 ? lastColumn : m_profile.columns;
    place(std::move(item));
}

void PrintJob::verticalRule(int column, int firstLine, int lastLine)
{
    PrintItem item;
    item.kind = PrintItem::Kind::VerticalRule;
    item.column = item.lastColumn = column;
    item.line = firstLine;
    item.lastLine = lastLine;
    place(std::move(item));
}

// Give `right` explicitly: 0 would carry the horizontal rules to the page's last column but put
// the vertical one on column 0.
void PrintJob::frame(int top, int left, int bottom, int right)
{
    horizontalRule(top, left, right);
    horizontalRule(bottom, left, right);
    verticalRule(left, top, bottom);
    verticalRule(right, top, bottom);
}

void PrintJob::raw(int line, int column, const QString &codes)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Raw;
    item.line = line;
    item.column = column;
    item.text = codes;
    const QStringList numbers = codes.split(u' ', Qt::SkipEmptyParts);
    // "27 51 24" becomes three bytes. A part that is no number, or lies outside 0 to 255, is
    // skipped with a warning and the bytes around it close up.
    for (const QString &number : numbers) {
        bool ok = false;
        const int byte = number.toInt(&ok);
        if (ok && byte >= 0 && byte <= 255)
            item.bytes.append(char(byte));
        else
            qWarning("PrintJob::raw: código ignorado: %s", qUtf8Printable(number));
    }
    place(std::move(item));
}

void PrintJob::picture(int line, int column, const QImage &picture)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Picture;
    item.line = line;
    item.column = column;
    item.picture = picture;
    place(std::move(item));
}

static const QRegularExpression &placeholders()
{
    static const QRegularExpression placeholder(QStringLiteral("&(PAGE|DATA|HORA|TITULO)&"),
                                                QRegularExpression::CaseInsensitiveOption);
    return placeholder;
}

bool hasPlaceholder(const QString &text)
{
    return text.contains(u'&') && placeholders().match(text).hasMatch();
}

// Copies the stretches between matches and puts values in their place: with 12 pages "1/&page&"
// gives "1/" and then "12". Inserted values are not searched again, so a title holding "&DATA&"
// prints as it stands.
QString PrintJob::resolvedText(const PrintItem &item) const
{
    if (item.kind != PrintItem::Kind::Text || !hasPlaceholder(item.text))
        return item.text;
    QString result;
    qsizetype from = 0;
    auto it = placeholders().globalMatch(item.text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(item.text).mid(from, match.capturedStart() - from);
        const QString name = match.captured(1).toUpper();
        if (name == u"PAGE")
            result += QString::number(pageCount());
        else if (name == u"DATA")
            result += m_now.date().toString(QStringLiteral("dd/MM/yyyy"));
        else if (name == u"HORA")
            result += m_now.time().toString(QStringLiteral("HH:mm"));
        else
            result += m_profile.title;
        from = match.capturedEnd();
    }
    result += QStringView(item.text).mid(from);
    return item.data ? inRoom(result, item.room) : result;
}

void PrintJob::close(QWidget *parent)
{
    if (!isOpen())
        open();
    if (m_profile.preview)
        previewJob(*this, parent);
    else
        printJob(*this, parent);
}

// The result can be longer than the text, as ß and Æ give two letters, so widths must be counted
// after the conversion.
QString printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127) {
            out += u' ';
        } else if (u < 127) {
            out += c;
        } else {
            switch (u) {
            case u'º':
            case u'°':
                out += u'o';
                break;
            case u'ª':
                out += u'a';
                break;
            case u'ß':
                out += QLatin1String("ss");
                break;
            case u'Æ':
                out += QLatin1String("AE");
                break;
            case u'æ':
                out += QLatin1String("ae");
                break;
            case u'Ø':
                out += u'O';
                break;
            case u'ø':
                out += u'o';
                break;
            case u'‘':
            case u'’':
            case u'´':
                out += u'\'';
                break;
            case u'“':
            case u'”':
            case u'«':
            case u'»':
                out += u'"';
                break;
            case u'–':
            case u'—':
                out += u'-';
                break;
            case u'\u00A0':
                out += u' ';
                break;
            default: {
                // An accented letter decomposes into its base letter and the accent, and only the
                // first part is kept: ç gives c.
                const QString decomposed = c.decomposition();
                if (!decomposed.isEmpty() && decomposed.at(0).unicode() < 127 &&
                    decomposed.at(0).unicode() >= 32)
                    out += decomposed.at(0);
                else
                    out += u'?';
            }
            }
        }
    }
    return out;
}

// The order of the tests decides when several pitch bits are set: 72 (8 + 64) gives 5, not 17.
// Bold, italic and underline do not matter, so 33 gives 12.
int pitchOf(int style, int defaultCpi)
{
    if (style & Style::Expanded)
        return 5;
    if (style & Style::Cpi10)
        return 10;
    if (style & Style::Cpi12)
        return 12;
    if (style & Style::Cpi17)
        return 17;
    if (style & Style::Cpi20)
        return 20;
    if (style & Style::Cpi15)
        return 15;
    return defaultCpi;
}

// `letters` must be at least 1, for with 0 a word would never get shorter and the loop would not
// end. With 4, "ab cdefgh" gives "ab", "cdef", "gh". Runs of blanks shrink to one, and a blank
// text gives an empty list.
QStringList wrappedText(const QString &text, int letters)
{
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        while (!word.isEmpty()) {
            if (line.isEmpty() && word.size() > letters) {
                lines << word.left(letters);
                word = word.mid(letters);
                continue;
            }
            if (!line.isEmpty() && line.size() + 1 + word.size() > letters) {
                lines << line;
                line.clear();
                // The word is kept and tried again on the empty line, where it may still need
                // breaking.
                continue;
            }
            line += line.isEmpty() ? word : u' ' + word;
            word.clear();
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace platform
