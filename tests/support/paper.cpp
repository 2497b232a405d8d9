#include "tests/support/paper.h"

#include "platform/print/epson.h"
#include "platform/print/graphicreport.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "tests/support/testsupport.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tests {

namespace {

// The printer's state, as ESC @ leaves it: 10 cpi, nothing else.
struct Head
{
    int pitch = 10; // 10, 12 or 15
    bool condensed = false;
    bool expandedLine = false; // SO: until the line ends
    bool expanded = false;     // ESC W 1
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int margin = 0; // units
    int x = 0;

    int units() const
    {
        int u = pitch == 12 ? 10 : pitch == 15 ? 8 : 12;
        if (condensed && pitch == 10)
            u = 7; // 17.14 cpi
        else if (condensed && pitch == 12)
            u = 6; // 20 cpi
        return expandedLine || expanded ? 2 * u : u;
    }
    int style() const
    {
        int bits = 0;
        switch (units()) {
        case 24: bits = 8; break;
        case 12: bits = 16; break;
        case 10: bits = 32; break;
        case 7: bits = 64; break;
        case 6: bits = 128; break;
        case 8: bits = 256; break;
        default: bits = 1000 + units(); break; // no pitch of the printouts
        }
        return bits + (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
    }
};

// Blanks at the ends of a run print nothing.
void trim(PaperText &run)
{
    if (run.isImage() || (run.style & 4))
        return;
    qsizetype first = 0;
    while (first < run.text.size() && run.text.at(first) == u' ')
        ++first;
    qsizetype last = run.text.size();
    while (last > first && run.text.at(last - 1) == u' ')
        --last;
    run.x += int(first) * run.units;
    run.text = run.text.mid(first, last - first);
}

void finish(PaperPage &page)
{
    QList<PaperText> kept;
    for (PaperText run : page.texts) {
        trim(run);
        if (run.isImage() || !run.text.isEmpty())
            kept.append(run);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PaperText &a, const PaperText &b) {
        return a.line != b.line ? a.line < b.line : a.x < b.x;
    });
    page.texts = kept;
}

QString place(int units, int columnUnits, bool end)
{
    // A start counts from the left edge of its column, an end from the right edge.
    const int column = end ? units / columnUnits : units / columnUnits + 1;
    const int rest = units % columnUnits;
    return rest ? QStringLiteral("%1+%2").arg(column).arg(rest) : QString::number(column);
}

} // namespace

QList<PaperPage> readEpson(const QByteArray &bytes)
{
    QList<PaperPage> pages(1);
    Head head;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    auto byte = [&](qsizetype at) { return at < n ? int(uchar(bytes.at(at))) : -1; };
    auto fault = [&](const QString &what) { pages.last().faults << what; };
    auto strike = [&](QChar c) {
        PaperPage &page = pages.last();
        const int units = head.units();
        const int style = head.style();
        if (!page.texts.isEmpty()) {
            PaperText &last = page.texts.last();
            if (!last.isImage() && last.line == line && last.style == style &&
                last.units == units && last.end() == head.x) {
                last.text += c;
                head.x += units;
                return;
            }
        }
        page.texts.append(PaperText{line, head.x, units, style, QString(c)});
        head.x += units;
    };

    while (i < n) {
        const int c = byte(i++);
        if (c >= 32 && c != 127) {
            strike(QChar(c));
            continue;
        }
        switch (c) {
        case 13: head.x = head.margin; break;
        case 10:
            ++line;
            head.expandedLine = false;
            break;
        case 12:
            pages.append(PaperPage());
            line = 1;
            head.x = head.margin;
            head.expandedLine = false;
            break;
        case 14: head.expandedLine = true; break;
        case 15: head.condensed = true; break;
        case 18: head.condensed = false; break;
        case 20: head.expandedLine = false; break;
        case 27: {
            const int code = byte(i++);
            auto arg = [&] { return byte(i++); };
            switch (code) {
            case '@': head = Head(); break;
            case 'P': head.pitch = 10; break;
            case 'M': head.pitch = 12; break;
            case 'g': head.pitch = 15; break;
            case 15: head.condensed = true; break;
            case 14: head.expandedLine = true; break;
            case 'W': head.expanded = (arg() % 48) == 1; break;
            case 'E': head.bold = true; break;
            case 'F': head.bold = false; break;
            case '4': head.italic = true; break;
            case '5': head.italic = false; break;
            case '-': head.underline = (arg() % 48) == 1; break;
            case '0':
            case '2': break; // line spacing: lines are counted by line feeds
            case '3':
            case 'A': arg(); break;
            case 'C':
                if (arg() == 0)
                    arg(); // page length in inches
                break;
            case 'l': {
                // Set at the start of a line, the margin is where the line starts.
                const bool atStart = head.x == head.margin;
                head.margin = arg() * head.units();
                if (atStart)
                    head.x = head.margin;
                break;
            }
            case '$': {
                const int low = arg();
                head.x = head.margin + 2 * (low + 256 * arg());
                break;
            }
            case '\\': {
                const int low = arg();
                const int step = low + 256 * arg();
                head.x += step >= 32768 ? step - 65536 : step;
                break;
            }
            case 'L': {
                const int low = arg();
                const int dots = low + 256 * arg();
                i += dots;
                PaperText image{line, head.x, 1, -1};
                image.dots = dots;
                pages.last().texts.append(image);
                head.x += dots;
                break;
            }
            default:
                fault(QStringLiteral("ESC %1").arg(code));
            }
            break;
        }
        default:
            fault(QStringLiteral("%1").arg(c));
        }
    }
    if (pages.size() > 1 && pages.last().texts.isEmpty() && pages.last().faults.isEmpty())
        pages.removeLast();
    for (PaperPage &page : pages)
        finish(page);
    return pages;
}

QString paperText(const QList<PaperPage> &pages, int columnUnits)
{
    QString out;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("== página %1 de %2 ==\n").arg(p + 1).arg(pages.size());
        for (const PaperText &run : pages.at(p).texts) {
            const QString where = place(run.x, columnUnits, false) + QStringLiteral("..") +
                                  place(run.end(), columnUnits, true);
            const QString style =
                run.isImage() ? QStringLiteral("img") : QString::number(run.style);
            const QString text =
                run.isImage() ? QStringLiteral("%1 pontos").arg(run.dots) : run.text;
            out += QStringLiteral("%1  %2 %3  %4\n")
                       .arg(run.line, 2, 10, QChar(u'0'))
                       .arg(where, -14)
                       .arg(style, 3)
                       .arg(text);
        }
        for (const QString &fault : pages.at(p).faults)
            out += QStringLiteral("?? código desconhecido: %1\n").arg(fault);
    }
    return out;
}

QList<PaperPage> paperPages(const platform::PrintJob &job)
{
    checkPaper(job);
    return readEpson(platform::epsonBytes(job));
}

namespace {

// The letters a laid-out text strikes: one span of paper each, in 1/120 inch.
struct Struck
{
    int from = 0;
    int to = 0;
};

// A letter leaves the last 1/120 inch of its place blank, the gap to the
// next: a bar struck there touches it and spoils nothing.
QList<Struck> struck(const platform::matrix::Segment &segment)
{
    const int units = platform::matrix::charUnits(segment.cpi);
    QList<Struck> spans;
    for (qsizetype i = 0; i < segment.text.size(); ++i) {
        if (segment.text.at(i) != u' ' || segment.underline)
            spans.append({segment.x + int(i) * units, segment.x + int(i + 1) * units - 1});
    }
    return spans;
}

bool strikeTogether(const QList<Struck> &a, const QList<Struck> &b)
{
    for (const Struck &x : a) {
        for (const Struck &y : b) {
            if (x.from < y.to && y.from < x.to)
                return true;
        }
    }
    return false;
}

// A rule, a bar, a fold or a row of dots: where two of them cross they draw
// a box, which spoils nothing.
bool isRule(const QString &text)
{
    static const QString marks = QStringLiteral("|-_:.=+");
    const QString letters = text.trimmed();
    return !letters.isEmpty() &&
           std::all_of(letters.cbegin(), letters.cend(), [](QChar c) { return marks.contains(c); });
}

// A text as a fault names it: its first letters, enough to find it.
QString shown(const QString &text)
{
    const QString letters = text.trimmed();
    return u'"' + (letters.size() > 60 ? letters.left(57) + QStringLiteral("...") : letters) + u'"';
}

// What was told last, so that a job read again (its preview, then its
// paper) is told once.
const void *g_lastChecked = nullptr;
QStringList g_lastFaults;

void fail(const void *printout, const QStringList &faults)
{
    if (faults.isEmpty() || (printout == g_lastChecked && faults == g_lastFaults))
        return;
    g_lastChecked = printout;
    g_lastFaults = faults;
    QTest::qFail(qPrintable(QStringLiteral("papel estragado:\n    ") +
                            faults.join(QStringLiteral("\n    "))),
                 __FILE__, __LINE__);
}

// A device of the resolution (dots per inch) to measure letters on.
const QPaintDevice *deviceAt(int dpi)
{
    static QHash<int, QImage> devices;
    auto it = devices.find(dpi);
    if (it == devices.end()) {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(dpi / 0.0254); // not a money figure
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        it = devices.insert(dpi, image);
    }
    return &it.value();
}

} // namespace

namespace {

// What is left of a shortened text, past a caption of its own, is digits and
// their marks without a letter: a date, a number or a figure cut, which
// reads as another ("03/03/2", "999", "Data: 9.999.99", "(99) 99999-99").
bool cutNumber(const QString &kept)
{
    static const QRegularExpression caption(QStringLiteral("^[^:]*\\p{L}[^:]*:\\s*"));
    const QString rest = QString(kept).remove(caption).trimmed();
    return std::none_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetter(); }) &&
           std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); });
}

// A text whose value, past a caption of its own, is a row of '*': what it
// stood for is lost. The caption kept in front, or nothing when the text is
// no such row.
std::optional<QString> starredCaption(const QString &text)
{
    static const QRegularExpression starred(QStringLiteral("^([^*]*?)\\s*\\*{2,}\\s*$"));
    const QRegularExpressionMatch m = starred.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// A formatted number placed as a plain text, at the end of its text after a
// caption: "9.999.999,99", "Total: 1.234,5", "19.999.999".
bool plainNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("(^|[\\s:$])-?(\\d{1,3}(\\.\\d{3})+(,\\d+)?|\\d+,\\d+)-?$"));
    return number.match(text.trimmed()).hasMatch();
}

// The paper a text takes on its line, in 1/120 inch: a text from data its
// whole room, whatever it holds this time; any other text its letters.
struct Place
{
    int from = 0;
    int to = 0;
    QString text;
    bool room = false;
    int reach = 0; // how far right its room may go: the page's last column, or past it the column it is placed at
};

// Where each text and bar of a page's line stands, by line.
QMap<int, QList<Place>> placesOf(const platform::PrintJob &job, int pageIndex)
{
    using namespace platform;
    const PrintProfile &profile = job.profile();
    const int columnUnits = matrix::charUnits(profile.cpi);
    QMap<int, QList<Place>> lines;
    for (const PrintItem &item : job.pages().at(pageIndex).items) {
        if (item.kind == PrintItem::Kind::VerticalRule) {
            for (int l = item.line; l <= item.lastLine; ++l)
                lines[l].append({(item.column - 1) * columnUnits, item.column * columnUnits, QStringLiteral("|")});
            continue;
        }
        if (item.kind != PrintItem::Kind::Text)
            continue;
        const QString text = printableText(job.resolvedText(item));
        const int units = matrix::charUnits(pitchOf(item.style, profile.cpi));
        const bool room = item.data && item.room > 0;
        if (!room && text.trimmed().isEmpty())
            continue;
        const int width = (room ? item.room : int(text.size())) * units;
        const int column = (item.column - 1) * columnUnits;
        int from = item.align == Align::Left    ? column
                   : item.align == Align::Right ? item.column * columnUnits - width
                                                : (2 * column + columnUnits - width) / 2;
        int to = from + width;
        // Blanks in front of a text strike nothing: a text placed after its
        // caption's column by blanks has its room from its first letter, or
        // from its blanks' end when its data is empty this time.
        if (room && item.align == Align::Left) {
            qsizetype lead = 0;
            while (lead < text.size() && text.at(lead) == u' ')
                ++lead;
            from += int(lead) * units;
        }
        if (!room) {
            // Blanks at a text's ends strike nothing.
            qsizetype lead = 0;
            while (lead < text.size() && text.at(lead) == u' ')
                ++lead;
            from += int(lead) * units;
            to = from + int(text.trimmed().size()) * units;
        }
        // A text placed past the page's last column (a page number at
        // column 100) stands in the paper's margin by its place, up to the
        // paper's edge.
        const int reach = item.column > profile.columns ? matrix::printableUnits(profile)
                                                        : profile.columns * columnUnits;
        lines[item.line].append({from, to, text.trimmed(), room, reach});
    }
    return lines;
}

// A text from data placed with a room wider than its place: reaching over
// the next text or bar of its line, or up to it without a blank between, or
// past the page's last column. Its room is its place whatever it holds: too
// wide is a fault before any text long enough comes to show it.
QStringList placeFaults(const platform::PrintJob &job, int pageIndex)
{
    QStringList faults;
    // Only a text is cut by its room: a date or a number so cut is another.
    // A code of digits past every pitch of its room, at 20 cpi, is cut as a
    // text is, with its mark.
    for (const platform::PrintItem &item : job.pages().at(pageIndex).items) {
        const bool pastEveryPitch = item.text.endsWith(QChar(0x2026)) &&
                                    platform::matrix::charUnits(platform::pitchOf(item.style, job.profile().cpi)) <=
                                        platform::matrix::charUnits(20);
        if (!item.whole.isEmpty() && !pastEveryPitch && cutNumber(item.text))
            faults << QStringLiteral("página %1, linha %2: %3 é data ou número cortado a %4")
                          .arg(pageIndex + 1)
                          .arg(item.line)
                          .arg(shown(item.whole), shown(item.text));
    }
    // A row of '*' stands only for a figure of decimals that no smaller
    // pitch of its room holds, even without its dots: never for a text, a
    // code or a number, nor for a figure that fits smaller.
    for (const platform::PrintItem &item : job.pages().at(pageIndex).items) {
        if (item.kind != platform::PrintItem::Kind::Text)
            continue;
        const QString text = job.resolvedText(item);
        const std::optional<QString> caption = starredCaption(text);
        if (!caption)
            continue;
        const QString where = QStringLiteral("página %1, linha %2: ").arg(pageIndex + 1).arg(item.line);
        const QString value = item.whole.startsWith(*caption) ? item.whole.mid(caption->size()).trimmed() : QString();
        if (value.isEmpty()) {
            faults << where + shown(text) + QStringLiteral(" é uma fila de '*' por um valor que não se lê");
            continue;
        }
        if (!platform::isDecimalFigure(value)) {
            faults << where + shown(text) + QStringLiteral(" é o texto ou código ") + shown(item.whole) +
                          QStringLiteral(" impresso como '*'");
            continue;
        }
        const int room = item.room > 0 ? item.room : int(text.size());
        const int units = platform::matrix::charUnits(platform::pitchOf(item.style, job.profile().cpi));
        const int smallest = std::min(units, platform::matrix::charUnits(20));
        if (caption->size() + QString(value).remove(u'.').size() <= room * units / smallest)
            faults << where + shown(text) + QStringLiteral(" é o valor ") + shown(item.whole) +
                          QStringLiteral(" impresso como '*', que cabe menor");
    }
    const int pageUnits = job.profile().columns * platform::matrix::charUnits(job.profile().cpi);
    const QMap<int, QList<Place>> lines = placesOf(job, pageIndex);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const QString where = QStringLiteral("página %1, linha %2: ").arg(pageIndex + 1).arg(it.key());
        const QList<Place> &places = it.value();
        for (qsizetype a = 0; a < places.size(); ++a) {
            const Place &mine = places.at(a);
            if (!mine.room)
                continue;
            if (mine.from < 0 || mine.to > std::max(pageUnits, mine.reach))
                faults << where + shown(mine.text) + QStringLiteral(" tem espaço (room) além da página");
            for (qsizetype b = 0; b < places.size(); ++b) {
                const Place &other = places.at(b);
                // Two rooms are told once.
                if (b == a || (other.room && b < a))
                    continue;
                // A blank between, at least a hair of paper: a room up to the
                // next text runs its last letter into that text's first. A
                // bar may stand right against a text, as in a table's cells,
                // even on the last 1/120 inch a letter leaves blank (struck).
                const int blank = isRule(other.text) ? -1 : 1;
                if (mine.from < other.to + blank && other.from < mine.to + blank)
                    faults << where + shown(mine.text) + QStringLiteral(" tem espaço (room) até ") +
                                  shown(other.text);
            }
        }
    }
    return faults;
}

} // namespace

QStringList paperFaults(const platform::PrintJob &job)
{
    QStringList faults;
    const int lines = job.profile().lines;
    for (int p = 0; p < job.pageCount(); ++p) {
        const auto where = [p](int line) {
            return QStringLiteral("página %1, linha %2: ").arg(p + 1).arg(line);
        };
        for (const platform::PrintItem &item : job.pages().at(p).items) {
            if (item.kind == platform::PrintItem::Kind::Text && (item.line < 1 || item.line > lines) &&
                !job.resolvedText(item).trimmed().isEmpty())
                faults << where(item.line) + QStringLiteral("%1 abaixo da página de %2 linhas")
                                                 .arg(shown(job.resolvedText(item)))
                                                 .arg(lines);
        }
        faults += placeFaults(job, p);
        const QList<platform::matrix::Line> page = platform::matrix::layoutPage(job, p);
        for (int l = 0; l < page.size(); ++l) {
            for (const QString &text : page.at(l).cut)
                faults << where(l + 1) + shown(text) + QStringLiteral(" cortado na borda do papel");
            const QList<platform::matrix::Segment> &segments = page.at(l).segments;
            QList<QList<Struck>> spans;
            for (const platform::matrix::Segment &segment : segments)
                spans.append(struck(segment));
            for (qsizetype a = 0; a < segments.size(); ++a) {
                for (qsizetype b = a + 1; b < segments.size(); ++b) {
                    if (!(isRule(segments.at(a).text) && isRule(segments.at(b).text)) &&
                        strikeTogether(spans.at(a), spans.at(b)))
                        faults << where(l + 1) + shown(segments.at(b).text) + QStringLiteral(" sobre ") +
                                      shown(segments.at(a).text);
                }
            }
        }
    }
    return faults;
}

namespace {

// Only a text is shortened with "…": a date, a number or a figure cut so is
// another. Told by what the layout says the text shows, and by the text
// itself (cutNumber).
bool shortenedValue(const platform::ReportDrawing &d)
{
    const QChar ellipsis(0x2026);
    const qsizetype at = d.text.lastIndexOf(ellipsis);
    if (at < 0)
        return false;
    if (d.holds != platform::ReportValue::Text && d.holds != platform::ReportValue::ByValue)
        return true;
    return cutNumber(d.text.left(at));
}

} // namespace

namespace {

// A value drawn smaller than its place meant it, or as a row of '*', where
// its row did not force it: the row's texts down to a few letters and its
// values at their full size would have fitted the line the row spans, so
// its column was laid out too narrow for it.
QStringList smallerValues(const QList<platform::ReportDrawing> &drawings, const QString &page)
{
    using platform::ReportDrawing;
    constexpr double Padding = 2; // each side of a drawn cell
    QStringList faults;
    const auto isStars = [](const ReportDrawing &d) { return starredCaption(d.text).has_value(); };
    for (const ReportDrawing &d : drawings) {
        if (d.kind != ReportDrawing::Kind::Text || d.furniture || d.points <= 0)
            continue;
        const bool smaller = d.font.pointSizeF() < d.points - 0.01;
        if (!smaller && !isStars(d))
            continue;
        // The row is the cells side by side with it, each a padding either
        // side of its neighbours: a card's line beside another card's is no
        // neighbour of it, a picture between.
        QList<const ReportDrawing *> row;
        for (const ReportDrawing &other : drawings) {
            if (other.kind == ReportDrawing::Kind::Text && !other.furniture &&
                std::abs(other.rect.top() - d.rect.top()) <= 0.5 && std::abs(other.rect.height() - d.rect.height()) <= 0.5)
                row << &other;
        }
        double left = d.rect.left();
        double right = d.rect.right();
        for (bool grew = true; grew;) {
            grew = false;
            for (const ReportDrawing *other : std::as_const(row)) {
                if (other->rect.left() < left && std::abs(other->rect.right() + 2 * Padding - left) <= 0.5) {
                    left = other->rect.left();
                    grew = true;
                }
                if (other->rect.right() > right && std::abs(other->rect.left() - 2 * Padding - right) <= 0.5) {
                    right = other->rect.right();
                    grew = true;
                }
            }
        }
        double needs = 0;
        for (const ReportDrawing *cell : std::as_const(row)) {
            const ReportDrawing &other = *cell;
            if (other.rect.left() < left - 0.5 || other.rect.right() > right + 0.5)
                continue;
            QFont meant = other.font;
            if (other.points > 0)
                meant.setPointSizeF(other.points);
            const double few = platform::drawnWidth(QStringLiteral("WWW") + QChar(0x2026), meant);
            needs += 2 * Padding + (other.holds == platform::ReportValue::Text
                                        ? std::min(other.rect.width(), few)
                                        : platform::drawnWidth(other.whole.isEmpty() ? other.text : other.whole, meant));
        }
        // A hair either way is the line shared out to the last point.
        if (needs + 0.5 < right - left + 2 * Padding)
            faults << page + shown(d.text) +
                          (smaller ? QStringLiteral(" desenhado a %1 pt, e a linha tinha espaço para %2 pt")
                                         .arg(d.font.pointSizeF())
                                         .arg(d.points)
                                   : QStringLiteral(" é o valor %1 como '*', e a linha tinha espaço para ele")
                                         .arg(shown(d.whole))) +
                          QStringLiteral(" (%1 de %2 pt)").arg(qRound(needs)).arg(qRound(right - left + 2 * Padding));
    }
    return faults;
}

} // namespace

QStringList paperFaults(const platform::ReportDocument &document)
{
    using platform::ReportDrawing;
    // A hair of a point either way is where two neighbours touch, not overlap.
    constexpr double Touch = 0.5;
    QStringList faults;
    for (int p = 0; p < document.pageCount(); ++p) {
        const QList<ReportDrawing> &drawings = document.pages.at(p);
        QList<std::pair<QRectF, QString>> inked;
        const QString page = QStringLiteral("página %1: ").arg(p + 1);
        for (const ReportDrawing &d : drawings) {
            if (d.kind != ReportDrawing::Kind::Text || d.text.trimmed().isEmpty())
                continue;
            const int flags = (d.flags & Qt::TextWordWrap) ? d.flags : d.flags | Qt::TextSingleLine;
            // Where its letters reach at every resolution the page is drawn
            // at (the preview's screen, printers, the PDF): a hinted face is
            // wider at some than at others.
            QRectF ink;
            for (const int dpi : platform::drawnResolutions()) {
                const double scale = dpi / 72.0;
                const QRectF box(d.rect.x() * scale, d.rect.y() * scale, d.rect.width() * scale,
                                 d.rect.height() * scale);
                const QFontMetricsF metrics(d.font, const_cast<QPaintDevice *>(deviceAt(dpi)));
                QRectF here = metrics.boundingRect(box, flags, d.text);
                // Blanks at the ends of a text strike nothing.
                const QString trimmed = d.text.trimmed();
                if (!(d.flags & Qt::TextWordWrap) && trimmed != d.text) {
                    const double lead = metrics.horizontalAdvance(d.text.left(d.text.indexOf(trimmed)));
                    const double width = metrics.horizontalAdvance(trimmed);
                    here = QRectF(here.left() + lead, here.top(), width, here.height());
                }
                here = QRectF(here.x() / scale, here.y() / scale, here.width() / scale, here.height() / scale);
                ink = ink.isNull() ? here : ink.united(here);
            }
            // Drawn into its box, a text is clipped at the box's edges: what
            // passes them is lost (an ellipsis among it).
            if (!(d.flags & Qt::TextDontClip) && !d.rect.isEmpty() &&
                (ink.left() < d.rect.left() - Touch || ink.right() > d.rect.right() + Touch))
                faults << page + shown(d.text) + QStringLiteral(" cortado na sua caixa");
            if (shortenedValue(d))
                faults << page + shown(d.text) + QStringLiteral(" é data, número ou valor encurtado com \"…\"");
            if (ink.left() < -Touch || ink.right() > document.pageSize.width() + Touch ||
                ink.bottom() > document.pageSize.height() + Touch)
                faults << page + shown(d.text) + QStringLiteral(" passa da borda da página");
            inked.append({ink, d.text});
        }
        faults += smallerValues(drawings, page);
        for (qsizetype a = 0; a < inked.size(); ++a) {
            for (qsizetype b = a + 1; b < inked.size(); ++b) {
                const QRectF both = inked.at(a).first.intersected(inked.at(b).first);
                if (both.width() > Touch && both.height() > Touch)
                    faults << page + shown(inked.at(b).second) + QStringLiteral(" sobre ") +
                                  shown(inked.at(a).second);
            }
        }
        for (const ReportDrawing &d : drawings) {
            if (d.kind == ReportDrawing::Kind::Text)
                continue;
            for (const auto &[ink, text] : inked) {
                // A rule under or over a text, or beside it, leaves it whole;
                // one through its letters does not.
                const QRectF letters = ink.adjusted(Touch, ink.height() / 4, -Touch, -ink.height() / 4);
                bool crosses = false;
                if (d.kind == ReportDrawing::Kind::Picture) {
                    const QRectF both = d.rect.normalized().intersected(letters);
                    crosses = both.width() > Touch && both.height() > Touch;
                } else {
                    const QLineF rule(d.rect.topLeft(), d.rect.bottomRight());
                    const QRectF span = QRectF(rule.p1(), rule.p2()).normalized();
                    crosses = span.left() <= letters.right() && span.right() >= letters.left() &&
                              span.top() <= letters.bottom() && span.bottom() >= letters.top();
                }
                if (crosses)
                    faults << page + shown(text) +
                                  (d.kind == ReportDrawing::Kind::Picture
                                       ? QStringLiteral(" sobre uma figura")
                                       : QStringLiteral(" cortado por uma linha"));
            }
        }
    }
    return faults;
}

QStringList roomFaults(const platform::PrintJob &job, const QString &fill)
{
    QStringList faults;
    for (int p = 0; p < job.pageCount(); ++p) {
        for (const platform::PrintItem &item : job.pages().at(p).items) {
            if (item.kind != platform::PrintItem::Kind::Text)
                continue;
            const QString where =
                QStringLiteral("página %1, linha %2, coluna %3: ").arg(p + 1).arg(item.line).arg(item.column);
            // What the full registers and the largest figures a shop meets
            // print fits its place: none of it as '*'.
            if (starredCaption(job.resolvedText(item)))
                faults << where + shown(job.resolvedText(item)) + QStringLiteral(" é um valor impresso como '*'") +
                              (item.whole.isEmpty() ? QString() : QStringLiteral(" (") + shown(item.whole) + u')');
            if (item.room > 0)
                continue;
            const QString text = job.resolvedText(item);
            // A formatted number reaches paper as a figure, through its
            // room: placed as a plain text nothing keeps it whole.
            if (!item.header && plainNumber(text)) {
                faults << where + shown(text) + QStringLiteral(" é número sem espaço (room)");
                continue;
            }
            // The page's own furniture (its number, the moment it was printed)
            // keeps to its place by its length; a register's text in it does not.
            if (!(item.data && !item.header) && !text.contains(fill))
                continue;
            faults << where + shown(text) + QStringLiteral(" sem espaço (room)");
        }
    }
    return faults;
}

bool bodyCarries(const platform::PrintJob &job, const QString &fill)
{
    for (const platform::PrintPage &page : job.pages()) {
        for (const platform::PrintItem &item : page.items) {
            if (item.kind == platform::PrintItem::Kind::Text && !item.header &&
                job.resolvedText(item).contains(fill))
                return true;
        }
    }
    return false;
}

namespace {

// The rows and the lines of a body whose texts carry the fill: a place of
// the body (a job's column, alignment and style; a drawn page's left edge,
// alignment and size of letters) and the lines it carries it on.
BodyFill tally(const QHash<QString, QSet<QString>> &places)
{
    BodyFill fill;
    QSet<QString> lines;
    for (const QSet<QString> &on : places) {
        fill.rows = std::max(fill.rows, int(on.size()));
        lines.unite(on);
    }
    fill.lines = int(lines.size());
    return fill;
}

} // namespace

BodyFill bodyFill(const platform::PrintJob &job, const std::function<bool(const QString &)> &carries)
{
    QHash<QString, QSet<QString>> places;
    for (int p = 0; p < job.pageCount(); ++p) {
        for (const platform::PrintItem &item : job.pages().at(p).items) {
            if (item.kind == platform::PrintItem::Kind::Text && !item.header && carries(job.resolvedText(item)))
                places[QStringLiteral("%1|%2|%3").arg(item.column).arg(int(item.align)).arg(item.style)]
                    << QStringLiteral("%1|%2").arg(p).arg(item.line);
        }
    }
    return tally(places);
}

BodyFill bodyFill(const platform::ReportDocument &document, const std::function<bool(const QString &)> &carries)
{
    QHash<QString, QSet<QString>> places;
    for (int p = 0; p < document.pageCount(); ++p) {
        for (const platform::ReportDrawing &d : document.pages.at(p)) {
            if (d.kind == platform::ReportDrawing::Kind::Text && !d.furniture && carries(d.text))
                places[QStringLiteral("%1|%2|%3")
                           .arg(qRound(d.rect.left()))
                           .arg(d.flags & Qt::AlignHorizontal_Mask)
                           .arg(d.font.pointSizeF())]
                    << QStringLiteral("%1|%2").arg(p).arg(qRound(d.rect.top()));
        }
    }
    return tally(places);
}

bool carriesFill(const QString &text, const QString &fill, const QStringList &filled)
{
    if (text.contains(fill))
        return true;
    const QString trimmed = text.trimmed();
    if (!trimmed.endsWith(QChar(0x2026)) || trimmed.size() < 2)
        return false;
    const QString kept = trimmed.chopped(1);
    return std::any_of(filled.cbegin(), filled.cend(),
                       [&](const QString &whole) { return whole.trimmed().startsWith(kept); });
}

bool bodyCarries(const platform::ReportDocument &document, const QString &fill)
{
    return bodyCarries(document, fill, {});
}

bool bodyCarries(const platform::ReportDocument &document, const QString &fill, const QStringList &filled)
{
    for (const QList<platform::ReportDrawing> &page : document.pages) {
        for (const platform::ReportDrawing &d : page) {
            if (d.kind == platform::ReportDrawing::Kind::Text && !d.furniture && carriesFill(d.text, fill, filled))
                return true;
        }
    }
    return false;
}

void checkPaper(const platform::PrintJob &job)
{
    fail(&job, paperFaults(job));
}

void checkPaper(const platform::ReportDocument &document)
{
    fail(&document, paperFaults(document));
}

QString paperText(const platform::PrintJob &job)
{
    const int cpi = job.profile().cpi > 0 ? job.profile().cpi : 12;
    return paperText(paperPages(job), qRound(120.0 / cpi));
}

const platform::PrintJob &previewJob(QDialog *preview)
{
    return *static_cast<platform::PrintPreview *>(preview)->job();
}

RuledPaper splitRules(const QString &paper)
{
    static const QRegularExpression run(QStringLiteral("^(\\d+)  (\\d+)\\S*\\s+\\d+  \\|$"));
    static const QRegularExpression image(QStringLiteral("^(\\d+)  \\S+\\s+img  (\\d+) pontos$"));
    RuledPaper split;
    QString imageLine;
    int imageDots = 0;
    const auto putImage = [&] {
        if (imageDots > 0)
            split.text += QStringLiteral("%1  img  %2 pontos\n").arg(imageLine).arg(imageDots);
        imageDots = 0;
    };
    QMap<int, QList<int>> columns;
    const auto flush = [&] {
        int first = -1, last = -1;
        QList<int> set;
        const auto put = [&] {
            if (first < 0)
                return;
            QStringList numbers;
            for (int c : set)
                numbers << QString::number(c);
            split.bars += (first == last ? QString::number(first)
                                         : QStringLiteral("%1-%2").arg(first).arg(last)) +
                          QStringLiteral(": ") + numbers.join(u' ') + u'\n';
        };
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            if (first >= 0 && it.key() == last + 1 && it.value() == set) {
                last = it.key();
                continue;
            }
            put();
            first = last = it.key();
            set = it.value();
        }
        put();
        columns.clear();
    };
    for (const QString &row : paper.split(u'\n', Qt::SkipEmptyParts)) {
        if (row.startsWith(QStringLiteral("=="))) {
            flush();
            split.bars += row + u'\n';
            split.text += row + u'\n';
            continue;
        }
        const QRegularExpressionMatch picture = image.match(row);
        if (picture.hasMatch()) {
            if (picture.captured(1) != imageLine)
                putImage();
            imageLine = picture.captured(1);
            imageDots += picture.captured(2).toInt();
            continue;
        }
        putImage();
        const QRegularExpressionMatch m = run.match(row);
        if (m.hasMatch())
            columns[m.captured(1).toInt()] << m.captured(2).toInt();
        else
            split.text += row + u'\n';
    }
    putImage();
    flush();
    return split;
}

QString previewedPaper(const std::function<void()> &print)
{
    QString paper;
    dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = paperText(previewJob(d));
        return 0;
    });
    print();
    return paper;
}

bool previewCarries(const std::function<void()> &print, const QString &fill)
{
    bool carries = false;
    dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        const auto *preview = static_cast<platform::PrintPreview *>(d);
        carries = (preview->job() && bodyCarries(*preview->job(), fill)) ||
                  (preview->document() && bodyCarries(*preview->document(), fill));
        return 0;
    });
    print();
    return carries;
}

namespace {

// Each run of paperText's rows: its line and its letters.
QList<std::pair<QString, QString>> printedRuns(const QString &paper)
{
    static const QRegularExpression run(QStringLiteral("^(\\d+)\\s+\\S+\\s+\\d+  (.*)$"));
    QList<std::pair<QString, QString>> runs;
    for (const QString &row : paper.split(u'\n')) {
        const QRegularExpressionMatch match = run.match(row);
        if (match.hasMatch())
            runs.append({match.captured(1), match.captured(2)});
    }
    return runs;
}

} // namespace

QStringList printedTexts(const QString &paper)
{
    QStringList texts;
    for (const auto &[line, text] : printedRuns(paper))
        texts << text;
    return texts;
}

QStringList printedLines(const QString &paper)
{
    QStringList lines;
    QString current;
    for (const auto &[line, text] : printedRuns(paper)) {
        if (line != current) {
            current = line;
            lines << text;
        } else {
            lines.last() += u'|' + text;
        }
    }
    return lines;
}

} // namespace tests
