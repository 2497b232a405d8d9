/*
 * Lays a report out as pages of texts, lines and pictures placed in points, then paints, previews
 * or saves those pages. Layout does the placing: it fixes the column edges first, fills the pages
 * band by band down a running y, and adds the page headers last, because they can name the number
 * of pages. The resulting ReportDocument holds finished drawings; paint scales them to a device,
 * and textPages turns them into rows of characters for the text and RTF files. Widths are taken as
 * the widest over a list of resolutions, so that a text fitted once fits at each of them.
 */
#include "platform/print/graphicreport.h"

#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/preview.h"
#include "platform/print/printer.h"
#include "platform/savefile.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace platform {

void GraphicReport::setParam(const QString &name, const QString &value)
{
    // Names are lower-cased here and in param(), so their case does not matter, and setting a name
    // again replaces its value.
    m_params.insert(name.toLower(), value);
}

QString GraphicReport::param(const QString &name) const
{
    // A parameter that was not set gives an empty string, which an expression prints as nothing.
    return m_params.value(name.toLower());
}

// --- expressions -----------------------------------------------------------

namespace {

// The values an expression can name after "Report.", in either case. An unknown name gives
// nullopt, which makes evaluate give up on the whole expression.
std::optional<QString> reportValue(const QString &name, const ReportContext &context)
{
    const QString key = name.toLower();
    if (key == u"currentpage")
        return QString::number(context.page);
    if (key == u"totalpages")
        return QString::number(context.totalPages);
    if (key == u"dateshort")
        return context.now.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (key == u"datelong")
        return FormatDateTime(QStringLiteral("dddddd"), context.now.date());
    if (key == u"timeshort")
        return context.now.time().toString(QStringLiteral("HH:mm"));
    if (key == u"timelong")
        return context.now.time().toString(QStringLiteral("HH:mm:ss"));
    return std::nullopt;
}

// Reads quoted strings and Param.x or Report.x words joined by '+', and returns their texts run
// together. On page 3, 'Page ' + Report.CurrentPage gives "Page 3". Whatever breaks this form
// returns nullopt, not a partial result, so that the caller can tell plain text from an
// expression.
std::optional<QString> evaluate(const QString &text, const ReportContext &context)
{
    QString result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    // Terms and '+' must alternate. The flag says which is due, and if it is still set at the end,
    // the text stopped after a '+' and is no expression.
    bool expectTerm = true;
    skipBlanks();
    if (i == n)
        return std::nullopt;
    while (i < n) {
        if (!expectTerm) {
            if (text.at(i) != u'+')
                return std::nullopt;
            ++i;
            expectTerm = true;
            skipBlanks();
            continue;
        }
        if (text.at(i) == u'\'') {
            ++i;
            for (;;) {
                if (i == n)
                    return std::nullopt;
                if (text.at(i) == u'\'') {
                    // A doubled quote inside a string stands for one quote: 'it''s' gives it's. A
                    // string still open at the end of the text fails above.
                    if (i + 1 < n && text.at(i + 1) == u'\'') {
                        result += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                result += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            // On a character that can start no term, such as '(', this loop takes nothing. The
            // empty word then has no dot and the function returns, so the outer loop cannot stand
            // still.
            while (i < n &&
                   (text.at(i).isLetterOrNumber() || text.at(i) == u'.' || text.at(i) == u'_'))
                ++i;
            const QString word = text.mid(start, i - start);
            // The split is at the first dot, so Param.a.b asks for the parameter "a.b". A word
            // without a dot is no term, which is why an unquoted caption such as Total is not an
            // expression.
            const qsizetype dot = word.indexOf(u'.');
            if (dot < 0)
                return std::nullopt;
            const QString owner = word.left(dot).toLower();
            const QString name = word.mid(dot + 1);
            // Without a report in the context, a Param word falls through to the last branch and
            // fails the expression.
            if (owner == u"param" && context.report) {
                result += context.report->param(name);
            } else if (owner == u"report") {
                const std::optional<QString> value = reportValue(name, context);
                if (!value)
                    return std::nullopt;
                result += *value;
            } else {
                return std::nullopt;
            }
        }
        expectTerm = false;
        skipBlanks();
    }
    if (expectTerm)
        return std::nullopt;
    return result;
}

} // namespace

QString evaluateReportText(const QString &text, const ReportContext &context)
{
    // A text that is not an expression is printed as written, so plain headings need no quotes.
    return evaluate(text, context).value_or(text);
}

// --- layout ----------------------------------------------------------------

QFont reportFont(double points, bool bold, bool italic)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {

constexpr double Margin = 10 / 25.4 * 72; // 10 mm in points
constexpr double CellPadding = 2;

// Measures as the page does: one unit is one point.
const QPaintDevice *pointDevice()
{
    // Built once and kept. 72 dots per inch come to 2834.6 per metre, set as 2835, so a measured
    // pixel is a point to within rounding. Font metrics want a non-const device, hence the
    // const_cast where it is used, though they just read its resolution.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(72 / 0.0254); // not a money figure
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

double lineHeight(const QFont &font)
{
    // The extra 15 percent is the space between lines. Row heights, page breaks and header
    // positions all come from this function, so they stay in step when the factor changes.
    return QFontMetricsF(font, const_cast<QPaintDevice *>(pointDevice())).height() * 1.15;
}

} // namespace

// drawnWidth measures a text once per entry, so a longer list slows every layout. A device at a
// resolution missing here can round letters wider than the layout allowed for.
const QList<int> &drawnResolutions()
{
    // The preview shows a page at 96 dots per inch (and its zoom at 100),
    // printers print it at 120 to 600, the PDF at 1200.
    static const QList<int> dpis{96, 100, 120, 150, 200, 300, 600, 1200};
    return dpis;
}

double drawnWidth(const QString &text, const QFont &font)
{
    // A letter's advance is rounded to the device's pixels when the face is
    // hinted, so one text is wider, in points, at one resolution than at
    // another: the widest is what must fit.
    static thread_local QHash<int, QImage> devices;
    // The one-pixel images stand in for the devices and are made once per thread and resolution,
    // so threads share none of them.
    double widest = 0;
    for (const int dpi : drawnResolutions()) {
        auto it = devices.find(dpi);
        if (it == devices.end()) {
            QImage image(1, 1, QImage::Format_RGB32);
            const int dotsPerMeter = qRound(dpi / 0.0254); // not a money figure
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            it = devices.insert(dpi, image);
        }
        // The metrics point into the hash, where a later insert can move the images. They are
        // therefore made anew in each turn and dropped before the next insert.
        const QFontMetricsF metrics(font, &it.value());
        // The advance comes in pixels of that device: 50 pixels at 100 dots per inch are 36
        // points.
        widest = std::max(widest, metrics.horizontalAdvance(text) * 72.0 / dpi);
    }
    return widest;
}

namespace {

// Breaks at line feeds and between words. Runs of blanks shrink to one, an empty paragraph gives
// an empty line, and the result has at least one line, so callers can multiply its size into a
// height. A word wider than the width is not split; it stands alone on its line and sticks out.
QStringList wrap(const QString &text, const QFont &font, double width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (line.isEmpty() || drawnWidth(candidate, font) <= width) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

// Cut with an ellipsis so that it fits at every resolution it is drawn at.
QString elided(const QString &text, const QFont &font, double width)
{
    if (drawnWidth(text, font) <= width)
        return text;
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(pointDevice()));
    QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    // The first cut was measured at one resolution and can be too wide at another. The cut is made
    // again for a target one point narrower each turn, but is still judged against the real width;
    // the loop ends at the latest when the target reaches zero.
    for (double w = width; w > 0 && !cut.isEmpty() && drawnWidth(cut, font) > width; w -= 1)
        cut = metrics.elidedText(text, Qt::ElideRight, w);
    return cut;
}

// As many '*' as fit the width: plainly no figure.
QString stars(const QFont &font, double width)
{
    // The floor of 0.1 avoids a division by zero for a face without a '*', and at least one star
    // is kept even when the width is zero or negative.
    QString row(std::max(1, int(width / std::max(0.1, drawnWidth(QStringLiteral("*"), font)))), u'*');
    // A row of stars can measure wider than the count times one star, so the excess is taken off
    // one by one.
    while (row.size() > 1 && drawnWidth(row, font) > width)
        row.chop(1);
    return row;
}

} // namespace

ReportValue valueKind(const QVariant &value, const QString &format)
{
    // Money is a type of the program, not one of the built-in ids in the switch, so it is tested
    // first.
    if (value.metaType() == QMetaType::fromType<Money>())
        return ReportValue::Figure;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return ReportValue::Date;
    case QMetaType::Double:
    case QMetaType::Float:
        return ReportValue::Figure;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // A whole number without a mask is treated as a number that must not be cut; with a mask
        // it counts as a figure, which fittedValue may replace by stars.
        return format.isEmpty() ? ReportValue::Number : ReportValue::Figure;
    default:
        // Decimal columns come as text: through a mask they are figures.
        return !format.isEmpty() && printNumber(value) ? ReportValue::Figure : ReportValue::Text;
    }
}

// Makes a value fit its width in stages. Texts are cut with an ellipsis. Other values are tried
// whole, then one and two points smaller; a date or number stops there, even if still too wide. A
// figure goes on to lose its dots and at last becomes stars, since a figure with digits missing
// would read as another amount. `lead` counts the characters of a caption in front, which the
// figure steps leave alone.
FittedValue fittedValue(const QString &text, ReportValue holds, const QFont &font, double width, int lead)
{
    if (holds == ReportValue::Text || holds == ReportValue::ByValue)
        return {elided(text, font, width), font};
    // A column laid out to its widest value is that wide give or take the
    // last bit of the sums its edges were added up from.
    width += 0.001;
    if (drawnWidth(text, font) <= width)
        return {text, font};
    // The same value a point or two smaller.
    QFont smaller = font;
    // A 9-point value is tried at 8 and then at 7. After the loop `smaller` stays at the last size
    // tried, and the returns below use it.
    for (double points = font.pointSizeF() - 1; points >= font.pointSizeF() - 2; points -= 1) {
        smaller.setPointSizeF(points);
        if (drawnWidth(text, smaller) <= width)
            return {text, smaller};
    }
    // A date or a number is never cut: its column was laid out for it.
    if (holds != ReportValue::Figure)
        return {text, smaller};
    // With "Total: 1.234,50" and a lead of 7, the result is "Total: 1234,50"; dots inside the
    // caption stay.
    const QString bare = text.left(lead) + text.mid(lead).remove(u'.');
    if (drawnWidth(bare, smaller) <= width)
        return {bare, smaller};
    // The stars go back to the full size and fill what the caption leaves of the width.
    return {text.left(lead) + stars(font, width - drawnWidth(text.left(lead), font)), font};
}

namespace {

class Layout
{
public:
    // The order matters: positions() divides m_width among the columns, so the page size and the
    // width must be set before the column edges are worked out. An A4 page 595 points wide leaves
    // about 538 between the margins.
    Layout(const GraphicReport &report, const QDateTime &now) : m_report(report), m_now(now)
    {
        m_doc.title = report.title;
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        m_doc.pageSize = report.landscape ? a4.transposed() : a4;
        m_width = m_doc.pageSize.width() - 2 * Margin;
        m_bottom = m_doc.pageSize.height() - Margin;
        m_columnX = positions(report.columns);
    }

    ReportDocument run()
    {
        // The bands draw on the current page and move m_y, so a page must exist before the first
        // of them runs. A report with rows prints them either as cards or as table rows, not both.
        // finish() comes last because it needs the final page count.
        startPage(m_report.title, !m_report.columns.isEmpty());
        if (m_report.rows && m_report.cards)
            cardsBand(*m_report.cards);
        else if (m_report.rows)
            rowsBand();
        totalsBand();
        picturesBand();
        finish();
        return m_doc;
    }

private:
    // What finish() needs to draw a page's header later; one entry per page, in page order.
    struct PageInfo
    {
        QString title;
        bool captions = false;
    };

    // What the column's values are: as it says, else as its first value that
    // is not null is.
    ReportValue kindOf(const ReportColumn &column) const
    {
        // Without rows there is no value to judge by, so an undecided column counts as text.
        if (column.holds != ReportValue::ByValue || !m_report.rows)
            return column.holds == ReportValue::ByValue ? ReportValue::Text : column.holds;
        // One value decides how the whole column is laid out, while cells() looks at each value
        // again when it prints. A column whose later values are of another type is still fitted
        // value by value.
        for (int row = 0; row < m_report.rows->count(); ++row) {
            const QVariant value = cellValue(column, row);
            if (value.isValid() && !value.isNull())
                return valueKind(value, column.format);
        }
        return ReportValue::Text;
    }

    static QString inlineText(const ReportColumn &column, const QString &value)
    {
        // Captions "Name" and "Name:" both give "Name: value"; without a caption the value stands
        // alone.
        return column.caption.isEmpty()
                   ? value
                   : column.caption + (column.caption.endsWith(u':') ? u" " : u": ") + value;
    }

    // The widest of the column's values the report prints, with the sums it
    // prints under it, in points.
    double widestValue(const ReportColumn &column, bool inlineCaptions) const
    {
        // Equal texts are collected once, because measuring one means measuring it at every listed
        // resolution.
        QSet<QString> texts;
        for (int row = 0; m_report.rows && row < m_report.rows->count(); ++row) {
            const QString value = formatPrintValue(cellValue(column, row), column.format);
            texts.insert(inlineCaptions ? inlineText(column, value) : value);
        }
        double widest = 0;
        for (const QString &text : std::as_const(texts))
            widest = std::max(widest, drawnWidth(text, reportFont(9)));
        // Sums are printed under the table columns alone, so lines with inline captions and
        // columns without a field stop here.
        if (inlineCaptions || column.field.isEmpty())
            return widest;
        // Sums are measured in bold, as totalLines prints them. Group sums need their own check
        // because they can be wider than the grand total: 1000 and -1000 add up to 0.
        const auto sums = [&](const QList<ReportTotal> &totals, int from, int to) {
            for (const ReportTotal &total : totals) {
                if (total.kind == ReportTotal::Kind::Sum &&
                    total.field.compare(column.field, Qt::CaseInsensitive) == 0)
                    widest = std::max(widest, drawnWidth(totalValue(total, from, to), reportFont(9, true)));
            }
        };
        const int count = m_report.rows ? m_report.rows->count() : 0;
        sums(m_report.totals, 0, count);
        if (m_report.group) {
            for (const auto &[from, to] : groupRanges())
                sums(m_report.group->totals, from, to);
        }
        return widest;
    }

    // The rows of each group, [from, to).
    QList<std::pair<int, int>> groupRanges() const
    {
        // A value is compared with the row before it, so rows A, A, B give [0, 2) and [2, 3), and
        // an A further down would open a third group. rowsBand breaks groups by the same test; the
        // two must agree, or columns are measured for sums that are not printed.
        QList<std::pair<int, int>> ranges;
        if (!m_report.group || !m_report.rows)
            return ranges;
        QString current;
        for (int row = 0; row < m_report.rows->count(); ++row) {
            const QString value = formatPrintValue(m_report.rows->value(row, m_report.group->field), {});
            if (row == 0 || value != current) {
                if (row > 0)
                    ranges.last().second = row;
                // A range is opened up to the last row and shortened when the next group begins,
                // so the last one needs no closing step.
                ranges.append({row, m_report.rows->count()});
                current = value;
            }
        }
        return ranges;
    }

    // Left edges of the columns, and the right edge of the line at the end.
    // Each column takes its share of the line; a date, a number or a figure
    // takes at least what its widest value needs, the width coming from the
    // texts first (down to a few letters and their "…"), then from the
    // columns wider than their values; where the line cannot hold them all,
    // the figures give way, and print by the figure rule.
    QList<double> positions(const QList<ReportColumn> &columns, bool inlineCaptions = false) const
    {
        // Widths are relative: columns of 1 and 3 get a quarter and three quarters of the line.
        // The floor of 0.1 gives a column of width zero a sliver and keeps the sum above zero.
        double shares = 0;
        for (const ReportColumn &c : columns)
            shares += std::max(0.1, c.width);
        const qsizetype n = columns.size();
        QList<double> widths(n);
        QList<double> needs(n, 0);
        QList<ReportValue> kinds(n);
        // The least a text column is squeezed to at first, and a figure column later: room for
        // three wide letters and an ellipsis.
        const double fewLetters = drawnWidth(QStringLiteral("WWW…"), reportFont(9)) + 2 * CellPadding;
        double over = 0;
        for (qsizetype i = 0; i < n; ++i) {
            widths[i] = m_width * std::max(0.1, columns.at(i).width) / shares;
            kinds[i] = kindOf(columns.at(i));
            // Texts can be cut and memos wrapped, so they state no need and keep a need of zero.
            if (kinds.at(i) == ReportValue::Text || columns.at(i).memo)
                continue;
            needs[i] = widestValue(columns.at(i), inlineCaptions) + 2 * CellPadding;
            if (needs.at(i) > widths.at(i)) {
                // `over` adds up what the columns took beyond their shares, which is by how much
                // the line is now too long. The take() passes below bring it back towards zero.
                over += needs.at(i) - widths.at(i);
                widths[i] = needs.at(i);
            }
        }
        // Takes `over` from the columns chosen, each down to the least it keeps, in
        // proportion to what each has above it.
        const auto take = [&](const std::function<double(qsizetype)> &least) {
            // Say the line is 30 points too long and two columns have 40 and 20 to spare. The part
            // is 0.5, so they give 20 and 10. When the spare is less than `over`, it is taken
            // whole and the rest is left to the next pass.
            double spare = 0;
            for (qsizetype i = 0; i < n; ++i)
                spare += std::max(0.0, widths.at(i) - least(i));
            if (over <= 0 || spare <= 0)
                return;
            const double part = std::min(1.0, over / spare);
            for (qsizetype i = 0; i < n; ++i)
                widths[i] -= std::max(0.0, widths.at(i) - least(i)) * part;
            over -= std::min(over, spare);
        };
        const auto isText = [&](qsizetype i) { return kinds.at(i) == ReportValue::Text || columns.at(i).memo; };
        // As the least width of a column this leaves nothing to spare, so a pass does not touch
        // the columns it returns this for.
        const double never = std::numeric_limits<double>::max();
        // The order of the four passes decides who suffers first: texts down to a few letters,
        // then columns wider than their values, then figures down to a few letters, and last the
        // texts again, down to nothing. Dates and whole numbers do not go below what they need
        // here.
        take([&](qsizetype i) { return isText(i) ? std::min(widths.at(i), fewLetters) : never; });
        take([&](qsizetype i) { return isText(i) ? never : needs.at(i); });
        take([&](qsizetype i) { return kinds.at(i) == ReportValue::Figure ? fewLetters : never; });
        take([&](qsizetype i) { return isText(i) ? 0.0 : never; });
        // Figures too many for the line at a few letters each share it: each
        // prints what fits of the figure rule, down to its '*'.
        const double used = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
        if (used > m_width)
            for (double &width : widths)
                width *= m_width / used;
        // One edge more than there are columns, so that column c runs from x[c] to x[c + 1], which
        // the drawing code relies on.
        QList<double> x{Margin};
        for (const double width : std::as_const(widths))
            x << x.last() + width;
        return x;
    }

    // The space kept free at the top of a page: the title with the centre and left lines below it,
    // or the stack at the right if that is taller, plus 6 points. finish() works back from this
    // height to place the captions, so a change here must be matched there.
    double headerHeight(bool captions) const
    {
        const double title = lineHeight(reportFont(14, true));
        const double furniture = lineHeight(reportFont(8));
        const double body = lineHeight(reportFont(9));
        const double under =
            title + body * (m_report.headerCentre.size() + m_report.headerLeft.size());
        double height = std::max(under, furniture * m_report.headerRight.size()) + 6;
        if (captions)
            height += body + 4;
        return height;
    }

    // Opens a page and puts m_y just below the space of its header. The header itself is drawn in
    // finish(), from the title and the captions flag stored here.
    void startPage(const QString &title, bool captions)
    {
        m_doc.pages.append(QList<ReportDrawing>());
        m_page = int(m_doc.pages.size()) - 1;
        m_pageInfo.append({title, captions});
        m_y = Margin + headerHeight(captions);
    }

    void ensureRoom(double height)
    {
        // Breaks the page when the block does not fit, unless nothing has been placed on it yet. A
        // block taller than a whole page would fit no better on the next one, so it stays and runs
        // past the bottom. The half point absorbs rounding in m_y.
        if (m_y + height > m_bottom &&
            m_y > Margin + headerHeight(m_pageInfo.last().captions) + 0.5)
            startPage(m_report.title, !m_report.columns.isEmpty());
    }

    void text(const QRectF &rect, const QString &text, Qt::Alignment alignment, const QFont &font,
              ReportValue holds = ReportValue::Text)
    {
        ReportDrawing d;
        d.rect = rect;
        d.text = text;
        d.flags = int(alignment | Qt::AlignVCenter);
        d.font = font;
        // A drawing must say what it holds, so an undecided kind is stored as text.
        d.holds = holds == ReportValue::ByValue ? ReportValue::Text : holds;
        m_doc.pages[m_page].append(d);
    }

    // A value fitted to its place, kept with what it was given as.
    void value(const QRectF &rect, const FittedValue &fitted, const QString &whole, const QFont &wanted,
               Qt::Alignment alignment, ReportValue holds)
    {
        // text() appends the drawing, so last() right after it is the one to complete. It keeps
        // the unshortened text and the size asked for beside what is shown.
        text(rect, fitted.text, alignment, fitted.font, holds);
        m_doc.pages[m_page].last().whole = whole;
        m_doc.pages[m_page].last().points = wanted.pointSizeF();
    }

    void line(QPointF from, QPointF to)
    {
        ReportDrawing d;
        d.kind = ReportDrawing::Kind::Line;
        d.rect = QRectF(from, to);
        m_doc.pages[m_page].append(d);
    }

    QVariant cellValue(const ReportColumn &column, int row) const
    {
        // A column with a function of its own is asked through it, and its field is then not read.
        // Callers must have checked that the report has rows.
        if (column.value)
            return column.value(*m_report.rows, row);
        return m_report.rows->value(row, column.field);
    }

    // One line of cells; gives its height. Captions stand before the values
    // when inline.
    double cells(const QList<ReportColumn> &columns, const QList<double> &x, int row,
                 bool inlineCaptions, bool draw)
    {
        // Used twice per row: with `draw` false it gives the height, so that the page can be
        // broken first, and with true it draws at m_y. It does not move m_y; the caller adds the
        // height. Memo columns alone can make a line taller, so both calls must get the same
        // columns and edges.
        const QFont font = reportFont(9);
        const double lh = lineHeight(font);
        double height = lh;
        for (int c = 0; c < columns.size(); ++c) {
            const ReportColumn &column = columns.at(c);
            const QVariant raw = cellValue(column, row);
            QString value = formatPrintValue(raw, column.format);
            int lead = 0;
            if (inlineCaptions && !column.caption.isEmpty()) {
                const QString shown = inlineText(column, value);
                // How many characters the caption takes up, colon and blank included, which
                // fittedValue keeps out of its figure steps.
                lead = int(shown.size() - value.size());
                value = shown;
            }
            const ReportValue holds =
                column.holds == ReportValue::ByValue ? valueKind(raw, column.format) : column.holds;
            const double width = x.at(c + 1) - x.at(c) - 2 * CellPadding;
            if (column.memo) {
                const QStringList lines = wrap(value, font, width);
                height = std::max(height, lh * lines.size());
                for (int i = 0; draw && i < lines.size(); ++i)
                    text(QRectF(x.at(c) + CellPadding, m_y + i * lh, width, lh), lines.at(i),
                         column.alignment, font);
                continue;
            }
            // Fitting a value is costly and cannot change the height, so the measuring call skips
            // it.
            if (!draw)
                continue;
            this->value(QRectF(x.at(c) + CellPadding, m_y, width, lh), fittedValue(value, holds, font, width, lead),
                        value, font, column.alignment, holds);
        }
        return height;
    }

    void rowsBand()
    {
        // The edges of the further lines are worked out once, since positions() may read through
        // all the rows to find a column's widest value.
        QList<QList<double>> moreX;
        for (const QList<ReportColumn> &more : m_report.moreLines)
            moreX << positions(more, true);
        QString currentGroup;
        int groupStart = 0;
        for (int row = 0; row < m_report.rows->count(); ++row) {
            if (m_report.group) {
                const QString value =
                    formatPrintValue(m_report.rows->value(row, m_report.group->field), {});
                // The test for row 0 gives the first group its heading even when its value is
                // empty and so equals the initial currentGroup.
                if (row == 0 || value != currentGroup) {
                    // The totals of the group just ended cover its rows up to, not including, this
                    // one, and come before the next heading.
                    if (row > 0)
                        totalLines(m_report.group->totals, groupStart, row);
                    groupHeading(m_report.group->caption + value);
                    currentGroup = value;
                    groupStart = row;
                }
            }
            // The main line and the further lines are measured together, so a record is not split
            // between pages. The 3 points added for the rule are the 1 above and the 2 below it.
            double height = m_report.columns.isEmpty()
                                ? 0
                                : cells(m_report.columns, m_columnX, row, false, false);
            for (int m = 0; m < m_report.moreLines.size(); ++m)
                height += cells(m_report.moreLines.at(m), moreX.at(m), row, true, false);
            ensureRoom(height + (m_report.rowRule ? 3 : 0));

            // Taken after ensureRoom, which may have moved m_y to a new page. The column rules run
            // from here to the end of the main line and leave out the further lines.
            const double top = m_y;
            if (!m_report.columns.isEmpty())
                m_y += cells(m_report.columns, m_columnX, row, false, true);
            const double tableBottom = m_y;
            for (int m = 0; m < m_report.moreLines.size(); ++m)
                m_y += cells(m_report.moreLines.at(m), moreX.at(m), row, true, true);
            if (m_report.columnRules && !m_report.columns.isEmpty()) {
                for (double x : m_columnX)
                    line(QPointF(x, top), QPointF(x, tableBottom));
            }
            if (m_report.rowRule) {
                m_y += 1;
                line(QPointF(Margin, m_y), QPointF(Margin + m_width, m_y));
                m_y += 2;
            }
        }
        // The last group has no following row to close it, so its totals are printed here.
        if (m_report.group && m_report.rows->count() > 0)
            totalLines(m_report.group->totals, groupStart, m_report.rows->count());
    }

    void cardsBand(const ReportCards &cards)
    {
        // At least one card per row; zero would divide by zero here and stop the loop below from
        // advancing.
        const int across = std::max(1, cards.across);
        const double cardWidth = m_width / across;
        const QFont font = reportFont(9);
        const double lh = lineHeight(font);
        constexpr double Gap = 4;
        // One height for all cards, the taller of picture and text lines plus a gap above and
        // below, so the rows of cards line up.
        const double height =
            std::max(cards.pictureSize.height(), lh * cards.lines.size()) + 2 * Gap;
        const int count = m_report.rows->count();
        for (int first = 0; first < count; first += across) {
            ensureRoom(height);
            // The last row can be short: 7 records at 3 across give rows starting at 0, 3 and 6,
            // the last with one card.
            for (int row = first; row < std::min(count, first + across); ++row) {
                const double x = Margin + (row - first) * cardWidth;
                const QRectF pictureRect(QPointF(x + CellPadding, m_y + Gap), cards.pictureSize);
                const QImage image = cards.picture ? cards.picture(*m_report.rows, row) : QImage();
                // Without a picture its place stays blank, and the texts beside it do not shift.
                if (!image.isNull()) {
                    ReportDrawing d;
                    d.kind = ReportDrawing::Kind::Picture;
                    d.rect = pictureRect;
                    d.picture = image;
                    m_doc.pages[m_page].append(d);
                }
                const double textX = pictureRect.right() + 2 * Gap;
                const double width = x + cardWidth - textX - CellPadding;
                for (int l = 0; l < cards.lines.size(); ++l) {
                    const ReportColumn &column = cards.lines.at(l);
                    const QVariant raw = cellValue(column, row);
                    QString value = formatPrintValue(raw, column.format);
                    // The caption and the one blank after it. No colon is added here, so the
                    // length differs from that of inlineText.
                    const int lead = column.caption.isEmpty() ? 0 : int(column.caption.size()) + 1;
                    if (!column.caption.isEmpty())
                        value = column.caption + u' ' + value;
                    const ReportValue holds =
                        column.holds == ReportValue::ByValue ? valueKind(raw, column.format) : column.holds;
                    this->value(QRectF(textX, m_y + Gap + l * lh, width, lh),
                                fittedValue(value, holds, font, width, lead), value, font, column.alignment, holds);
                }
            }
            m_y += height;
        }
    }

    void groupHeading(const QString &heading)
    {
        const QFont font = reportFont(9, true);
        const double lh = lineHeight(font);
        // Room for two lines, so that a heading is not left alone at the foot of a page.
        ensureRoom(2 * lh);
        text(QRectF(Margin, m_y, m_width, lh), heading, Qt::AlignLeft, font);
        m_y += lh;
    }

    // The text of a total over the rows [from, to). widestValue measures with it and totalLines
    // prints with it, so a column is laid out for exactly the sum it will show.
    QString totalValue(const ReportTotal &total, int from, int to) const
    {
        switch (total.kind) {
        case ReportTotal::Kind::Count:
            return FormatFloat(total.format.isEmpty() ? QStringLiteral("0") : total.format,
                               double(to - from));
        case ReportTotal::Kind::Sum: {
            // Null values are passed over, and a report without rows sums to zero.
            Money sum;
            for (int row = from; row < to && m_report.rows; ++row) {
                const QVariant v = m_report.rows->value(row, total.field);
                if (v.isValid() && !v.isNull())
                    sum += Money::fromDouble(v.toDouble());
            }
            return FormatFloat(total.format.isEmpty() ? QStringLiteral("0.##") : total.format, sum);
        }
        case ReportTotal::Kind::Text:
            // The number of pages is not known before finish(), so a text total is evaluated as
            // page 1 of 1.
            return evaluateReportText(total.text, context(1, 1));
        }
        return {};
    }

    void totalLines(const QList<ReportTotal> &totals, int from, int to)
    {
        const QFont labelFont = reportFont(9, true);
        const QFont valueFont = reportFont(9, true);
        const double lh = lineHeight(labelFont);
        for (const ReportTotal &total : totals) {
            const QString value = totalValue(total, from, to);
            // The label takes a line of its own and the wrapped text follows over the full width.
            // Room is asked for the whole block at once, to keep label and text together.
            if (total.memo) {
                const QStringList lines = wrap(value, reportFont(9), m_width);
                ensureRoom(lh * (1 + lines.size()));
                text(QRectF(Margin, m_y, m_width, lh), total.label, Qt::AlignLeft, labelFont);
                m_y += lh;
                for (const QString &l : lines) {
                    text(QRectF(Margin, m_y, m_width, lh), l, Qt::AlignLeft, reportFont(9));
                    m_y += lh;
                }
                continue;
            }
            ensureRoom(lh);
            const double labelWidth = drawnWidth(total.label, labelFont) + 6;
            text(QRectF(Margin, m_y, labelWidth, lh), total.label, Qt::AlignLeft, labelFont);
            const ReportValue holds = total.kind == ReportTotal::Kind::Sum     ? ReportValue::Figure
                                      : total.kind == ReportTotal::Kind::Count ? ReportValue::Number
                                                                               : ReportValue::Text;
            // A sum stands under its column, right-aligned as the values are.
            const qsizetype column = total.field.isEmpty() ? -1 : indexOfField(total.field);
            // The value goes under its column if the label ends before that column begins. A label
            // 80 points wide reaches to about 114 with the margin and the gap of 6; a column
            // starting at 100 would be overprinted, so the value then follows the label.
            if (column >= 0 && m_columnX.at(column) >= Margin + labelWidth) {
                const ReportColumn &c = m_report.columns.at(column);
                const double width = m_columnX.at(column + 1) - m_columnX.at(column) - 2 * CellPadding;
                this->value(QRectF(m_columnX.at(column) + CellPadding, m_y, width, lh),
                            fittedValue(value, holds, valueFont, width), value, valueFont, c.alignment, holds);
            } else {
                // A text total is printed whole here; numbers and figures are fitted to what the
                // label leaves of the line.
                const FittedValue fitted =
                    holds == ReportValue::Text ? FittedValue{value, valueFont}
                                               : fittedValue(value, holds, valueFont, m_width - labelWidth);
                this->value(QRectF(Margin + labelWidth, m_y, m_width - labelWidth, lh), fitted, value, valueFont,
                            Qt::AlignLeft, holds);
            }
            m_y += lh;
        }
    }

    qsizetype indexOfField(const QString &field) const
    {
        // The first column with that field wins, whatever the case of its name. Fields that stand
        // just in the further lines are not found, and their totals follow the label.
        for (qsizetype i = 0; i < m_report.columns.size(); ++i) {
            if (m_report.columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    void totalsBand()
    {
        if (m_report.totals.isEmpty())
            return;
        // Asks for the rule and one line below it, so the rule is not left at the foot of a page
        // without a total.
        ensureRoom(lineHeight(reportFont(9)) + 4);
        m_y += 2;
        line(QPointF(Margin, m_y), QPointF(Margin + m_width, m_y));
        m_y += 2;
        totalLines(m_report.totals, 0, m_report.rows ? m_report.rows->count() : 0);
    }

    void picturesBand()
    {
        for (const ReportPicture &picture : m_report.pictures) {
            // An image already in memory goes before the file, which is read just when there is
            // none.
            QImage image = picture.image;
            if (image.isNull() && !picture.file.isEmpty())
                image.load(picture.file);
            // The page is opened before the image is checked, so a picture that cannot be loaded
            // still leaves its titled page.
            if (picture.ownPage)
                startPage(picture.pageTitle.isEmpty() ? m_report.title : picture.pageTitle, false);
            if (image.isNull() || image.width() == 0)
                continue;
            double free = m_bottom - m_y;
            // Full width, with the height in proportion: a 1000 by 500 image 538 points wide is
            // 269 high. The check above keeps the division from a width of zero.
            QSizeF size(m_width, m_width * image.height() / image.width());
            // A picture too tall for the space left moves to a new page if less than a third of
            // the page's height between the margins is free; with more than that it is shrunk to
            // fit where it is.
            if (!picture.fillBody && size.height() > free && free < (m_bottom - Margin) / 3) {
                startPage(m_report.title, false);
                free = m_bottom - m_y;
            }
            // Filling the body stretches the picture to the space left and ignores its
            // proportions; otherwise it is scaled down evenly and centred across the page.
            if (picture.fillBody)
                size = QSizeF(m_width, free);
            else if (size.height() > free)
                size.scale(m_width, free, Qt::KeepAspectRatio);
            ReportDrawing d;
            d.kind = ReportDrawing::Kind::Picture;
            d.rect = QRectF(QPointF(Margin + (m_width - size.width()) / 2, m_y), size);
            d.picture = image;
            m_doc.pages[m_page].append(d);
            m_y += size.height();
        }
    }

    ReportContext context(int page, int total) const
    {
        return ReportContext{page, total, m_now, &m_report};
    }

    // The page furniture goes in once the number of pages is known.
    void finish()
    {
        const int total = m_doc.pageCount();
        const QFont titleFont = reportFont(14, true);
        const QFont furnitureFont = reportFont(8);
        const double titleHeight = lineHeight(titleFont);
        const double furnitureHeight = lineHeight(furnitureFont);
        for (int p = 0; p < total; ++p) {
            // The body is put aside and the page emptied, so that the header is drawn first and
            // the body goes in behind it. The drawing methods append to the page in m_page, which
            // must therefore follow the loop.
            QList<ReportDrawing> body = m_doc.pages.at(p);
            m_doc.pages[p].clear();
            m_page = p;
            const ReportContext ctx = context(p + 1, total);
            const PageInfo &info = m_pageInfo.at(p);

            // The texts stacked at the top right, and how far in they reach
            // beside a band of the header: the title and the lines under it
            // keep out of their way, centred where they fit, cut where not.
            constexpr double Apart = 6; // points between a heading and a text beside it
            QList<std::pair<QRectF, double>> right;
            double y = Margin;
            for (const ReportText &t : m_report.headerRight) {
                const QString value = evaluateReportText(t.text, ctx);
                // The texts at the right are measured before the title is placed but drawn after
                // it, so that the title comes first in the page's drawings.
                right.append({QRectF(Margin, y, m_width, furnitureHeight),
                              textWidth(value, reportFont(8, t.bold, t.italic)) + Apart});
                y += furnitureHeight;
            }
            // The widest of the right-hand texts that share some height with the given band. Bands
            // that just touch do not count, so lines lower down get the full width back.
            const auto beside = [&right](double top, double height) {
                double reach = 0;
                for (const auto &[band, width] : right) {
                    if (band.top() < top + height && top < band.bottom())
                        reach = std::max(reach, width);
                }
                return reach;
            };
            // Centred on the page where it fits, else in the room left of the
            // texts beside it, cut where even that ends.
            const auto centred = [&](double top, double height, const QString &value, const QFont &font) {
                // With 538 points of line and a reach of 100, a heading up to 338 wide is centred
                // on the page, as 100 is kept free on both sides. A wider one is centred in the
                // 438 points left of the texts and cut if it exceeds them.
                const double reach = beside(top, height);
                if (textWidth(value, font) <= m_width - 2 * reach)
                    text(QRectF(Margin + reach, top, m_width - 2 * reach, height), value, Qt::AlignHCenter, font);
                else
                    text(QRectF(Margin, top, m_width - reach, height), elided(value, font, m_width - reach),
                         Qt::AlignHCenter, font);
            };
            centred(Margin, titleHeight, info.title, titleFont);
            y = Margin;
            for (const ReportText &t : m_report.headerRight) {
                text(QRectF(Margin, y, m_width, furnitureHeight), evaluateReportText(t.text, ctx),
                     Qt::AlignRight, reportFont(8, t.bold, t.italic));
                y += furnitureHeight;
            }
            y = Margin + titleHeight;
            for (const ReportText &t : m_report.headerCentre) {
                const QFont font = reportFont(9, t.bold, t.italic);
                centred(y, lineHeight(font), evaluateReportText(t.text, ctx), font);
                y += lineHeight(font);
            }
            // The left lines go on from the y the centre lines ended at, which is how headerHeight
            // adds them up.
            for (const ReportText &t : m_report.headerLeft) {
                const QFont font = reportFont(9, t.bold, t.italic);
                const double reach = beside(y, lineHeight(font));
                text(QRectF(Margin, y, m_width - reach, lineHeight(font)),
                     elided(evaluateReportText(t.text, ctx), font, m_width - reach), Qt::AlignLeft, font);
                y += lineHeight(font);
            }
            if (info.captions) {
                // The captions take the last line of the header space: the height with captions
                // less the line and the 4 points that headerHeight added for them.
                const double top = Margin + headerHeight(true) - lineHeight(reportFont(9)) - 4;
                const QFont font = reportFont(9, true);
                for (int c = 0; c < m_report.columns.size(); ++c) {
                    const ReportColumn &column = m_report.columns.at(c);
                    const double width = m_columnX.at(c + 1) - m_columnX.at(c) - 2 * CellPadding;
                    // A caption wider than its column at some resolution the
                    // page is drawn at is set a point or two smaller before
                    // it is cut.
                    QFont fitted = font;
                    // Starts at 9 points and tries 8, then 7. A caption still too wide at 7 is cut
                    // below.
                    for (double points = 8; points >= 7 && drawnWidth(column.caption, fitted) > width; points -= 1)
                        fitted = reportFont(points, true);
                    text(QRectF(m_columnX.at(c) + CellPadding, top, width, lineHeight(font)),
                         elided(column.caption, fitted, width), column.alignment, fitted);
                }
                const double ruleY = top + lineHeight(font) + 1;
                line(QPointF(Margin, ruleY), QPointF(Margin + m_width, ruleY));
            } else {
                // A report without columns still closes its header with a rule.
                const double ruleY = Margin + headerHeight(false) - 3;
                line(QPointF(Margin, ruleY), QPointF(Margin + m_width, ruleY));
            }
            // At this point the page holds header drawings alone, so this marks them apart from
            // the body, which is added after the loop.
            for (ReportDrawing &d : m_doc.pages[p])
                d.furniture = true;
            m_doc.pages[p] += body;
        }
    }

    // A reference, so the report must outlive the layout; layout() uses the object within one
    // expression.
    const GraphicReport &m_report;
    QDateTime m_now;
    ReportDocument m_doc;
    QList<PageInfo> m_pageInfo;
    QList<double> m_columnX;
    double m_width = 0;
    double m_bottom = 0;
    // The top of the next thing to draw, in points from the top of the page. Bands move it down
    // and startPage sets it back.
    double m_y = 0;
    int m_page = 0; // the page drawings go to
};

} // namespace

QString elidedText(const QString &text, const QFont &font, double width)
{
    return elided(text, font, width);
}

// Callers that place texts themselves get the same cautious width the layout uses.
double textWidth(const QString &text, const QFont &font)
{
    return drawnWidth(text, font);
}

ReportDocument GraphicReport::layout() const
{
    // Printed, not stored: the workstation's clock.
    ReportDocument document = Layout(*this, Clock::now()).run();
    // Copied because the preview works from the document alone and decides by it which file types
    // to offer.
    document.textExports = textExports;
    return document;
}

// --- drawing ---------------------------------------------------------------

void ReportDocument::paint(QPainter &painter, int page) const
{
    // A page that does not exist paints nothing.
    if (page < 0 || page >= pages.size())
        return;
    // Just the rectangles are scaled, by 600 / 72 = 8.33 at 600 dots per inch. Fonts carry their
    // size in points, which the painter converts for the device itself.
    const double sx = painter.device()->logicalDpiX() / 72.0;
    const double sy = painter.device()->logicalDpiY() / 72.0;
    auto scaled = [&](const QRectF &r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    painter.save();
    painter.fillRect(scaled(QRectF(QPointF(0, 0), pageSize)), Qt::white);
    for (const ReportDrawing &d : pages.at(page)) {
        switch (d.kind) {
        case ReportDrawing::Kind::Text:
            painter.setFont(d.font);
            painter.setPen(Qt::black);
            // Line breaks were settled in the layout, so a text is drawn on one line unless its
            // flags ask for wrapping.
            painter.drawText(scaled(d.rect),
                             (d.flags & Qt::TextWordWrap) ? d.flags : d.flags | Qt::TextSingleLine,
                             d.text);
            break;
        case ReportDrawing::Kind::Line: {
            // A line is 0.7 points thick but at least one pixel: at 96 dots per inch 0.93 is
            // raised to 1, at 600 it is about 5.8.
            QPen pen(Qt::black, std::max(1.0, 0.7 * sx));
            pen.setStyle(d.penStyle);
            painter.setPen(pen);
            // The rectangle was built from the two ends of the line, so these corners give them
            // back.
            painter.drawLine(scaled(d.rect).topLeft(), scaled(d.rect).bottomRight());
            break;
        }
        case ReportDrawing::Kind::Picture:
            painter.drawImage(scaled(d.rect), d.picture);
            break;
        }
    }
    painter.restore();
}

QStringList ReportDocument::texts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    // In drawing order, so the texts of the header come before those of the body.
    for (const ReportDrawing &d : pages.at(page)) {
        if (d.kind == ReportDrawing::Kind::Text && !d.text.isEmpty())
            out << d.text;
    }
    return out;
}

QStringList ReportDocument::allTexts() const
{
    QStringList out;
    for (int p = 0; p < pageCount(); ++p)
        out += texts(p);
    return out;
}

static QPageSize pageSizeOf(const ReportDocument &document)
{
    // The fuzzy match lets a size that is off by a rounding count as the standard paper it is
    // close to.
    return QPageSize(document.pageSize, QPageSize::Point, document.title, QPageSize::FuzzyMatch);
}

// The document's pages, those chosen, as a PDF put in place whole.
static bool writeDocumentPdf(const ReportDocument &document, const QString &path, const PageSelection &selection,
                             QString *error)
{
    // savePdf and printing to a file from the preview both end here, so they give the same file.
    // The size is set before the orientation, and a page wider than high is landscape.
    return writePdf(
        path,
        [&document](QPdfWriter &writer) {
            writer.setTitle(document.title);
            writer.setPageSize(pageSizeOf(document));
            writer.setPageOrientation(document.pageSize.width() > document.pageSize.height()
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait);
        },
        document.pageCount(), selection, [&document](QPainter &p, int page) { document.paint(p, page); }, error);
}

bool ReportDocument::savePdf(const QString &path, QString *error) const
{
    return writeDocumentPdf(*this, path, {}, error);
}

namespace {

// A character of the text pages stands for this width of the page: the
// reports' small faces keep their columns apart at it.
constexpr double kPointsPerCharacter = 5.0;

// The column of the text pages a place on the page, in points, falls on.
int columnAt(double points)
{
    // At 5 points a character the left margin of 28.3 falls on column 6, and the right edge of an
    // upright A4 page on column 113.
    return int(std::lround(points / kPointsPerCharacter)); // not a money figure
}

struct TextPiece
{
    double middle = 0; // vertical centre, points
    int column = 0;
    QString text;
};

} // namespace

// Turns each page into rows of characters. Texts and horizontal rules become pieces with a column
// and a height; these are sorted from top to bottom, gathered into rows and joined with blanks.
// Vertical rules and pictures have no counterpart and drop out. Empty space between rows is not
// kept, and a page without pieces still gives an empty page, so the page count stays the same.
QList<QStringList> ReportDocument::textPages() const
{
    QList<QStringList> out;
    for (const QList<ReportDrawing> &page : pages) {
        QList<TextPiece> pieces;
        for (const ReportDrawing &d : page) {
            if (d.kind == ReportDrawing::Kind::Text && !d.text.trimmed().isEmpty()) {
                // A break inside a text would tear its row apart, so it becomes a blank, which
                // leaves the length unchanged.
                const QString text = QString(d.text).replace(u'\n', u' ').replace(u'\r', u' ');
                const int length = int(text.size());
                // The anchor follows the alignment, so that columns of numbers still end together:
                // a right edge at 200 points is column 40, and 8 characters start at 32. A text
                // too long for its place starts at column 0 at the least.
                int column = columnAt(d.rect.left());
                if (d.flags & Qt::AlignRight)
                    column = columnAt(d.rect.right()) - length;
                else if (d.flags & Qt::AlignHCenter)
                    column = columnAt(d.rect.center().x()) - length / 2;
                pieces.append({d.rect.center().y(), std::max(0, column), text});
            } else if (d.kind == ReportDrawing::Kind::Line && qFuzzyCompare(d.rect.top(), d.rect.bottom())) {
                // A rule across an upright A4 page runs from column 6 to 113, which makes 107
                // dashes. The ends are put in order first, since a line may be drawn from right to
                // left.
                const int from = columnAt(std::min(d.rect.left(), d.rect.right()));
                const int to = columnAt(std::max(d.rect.left(), d.rect.right()));
                if (to > from)
                    pieces.append({d.rect.top(), from, QString(to - from, u'-')});
            }
        }
        // Stable, so pieces at the same height stay in drawing order.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const TextPiece &a, const TextPiece &b) { return a.middle < b.middle; });
        QStringList lines;
        QList<TextPiece> row;
        const auto flush = [&] {
            if (row.isEmpty())
                return;
            std::stable_sort(row.begin(), row.end(),
                             [](const TextPiece &a, const TextPiece &b) { return a.column < b.column; });
            QString line;
            for (const TextPiece &piece : std::as_const(row)) {
                // Texts never run into each other: a blank at least between two.
                const int at = line.isEmpty() ? piece.column : std::max(piece.column, int(line.size()) + 1);
                // If the row is 10 characters long and the next piece wants column 8, it starts at
                // 11; a longer row pushes pieces to the right but loses none of them.
                line += QString(at - line.size(), u' ') + piece.text;
            }
            lines.append(line);
            row.clear();
        };
        for (const TextPiece &piece : std::as_const(pieces)) {
            // Texts of one line differ in face and so a little in height.
            if (!row.isEmpty() && piece.middle - row.first().middle > 4)
                flush();
            row.append(piece);
        }
        // The last row has no following piece to close it.
        flush();
        out.append(lines);
    }
    return out;
}

bool ReportDocument::saveText(const QString &path, QString *error) const
{
    QStringList pagesText;
    for (const QStringList &lines : textPages())
        pagesText.append(lines.join(QStringLiteral("\r\n")));
    // Pages are separated by a form feed at the start of a line, and the file ends with a line
    // break, not a form feed.
    return saveFile(path, toWindows1252(pagesText.join(QStringLiteral("\r\n\f")) + QStringLiteral("\r\n")), error);
}

bool ReportDocument::saveRtf(const QString &path, QString *error) const
{
    // Escapes a line for RTF after turning it into Windows-1252. Backslash and braces are part of
    // the RTF syntax and get a backslash in front; bytes from 0x80 up are written in hex, so ã,
    // byte e3, becomes \'e3.
    const auto escaped = [](const QString &line) {
        QByteArray out;
        for (const char c : toWindows1252(line)) {
            // Plain char can be signed, and the comparison with 0x80 would then fail for accented
            // letters.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\\' || c == '{' || c == '}')
                out += '\\' + QByteArray(1, c);
            else if (byte >= 0x80)
                out += QByteArray("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                out += c;
        }
        return out;
    };
    // The code page named here must be the one escaped() converts to. The margins below, 567
    // twentieths of a point, are the same 10 mm the layout keeps, and \fs14 counts half points,
    // hence 7.
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n");
    // The page as the report's, in twentieths of a point (not a money
    // figure); a 7-point fixed face keeps a line of the text pages within it.
    rtf += "\\paperw" + QByteArray::number(qRound(pageSize.width() * 20)) + "\\paperh"
           + QByteArray::number(qRound(pageSize.height() * 20))
           + "\\margl567\\margr567\\margt567\\margb567\\f0\\fs14\r\n";
    const QList<QStringList> text = textPages();
    for (qsizetype p = 0; p < text.size(); ++p) {
        // The break stands before each page but the first, so the document does not end in an
        // empty page.
        if (p > 0)
            rtf += "\\page\r\n";
        for (const QString &line : text.at(p))
            rtf += escaped(line) + "\\par\r\n";
    }
    rtf += "}\r\n";
    return saveFile(path, rtf, error);
}

bool GraphicReport::exportPdf(const QString &path, QString *error) const
{
    // Lays the report out afresh, so rows and parameters are taken as they are at this moment.
    return layout().savePdf(path, error);
}

int GraphicReport::preview(QWidget *parent, const char *file, int line) const
{
    // The document is a temporary that lives until this call returns. That is long enough because
    // the preview is modal and finished by then.
    return layout().preview(parent, file, line);
}

int ReportDocument::preview(QWidget *parent, const char *file, int line) const
{
    // The functions handed to the preview below refer to this document and do not copy it, so they
    // must not be called once this method has returned.
    const ReportDocument &document = *this;
    PrintPreview::Pages pages;
    pages.count = document.pageCount();
    pages.paperInches = document.pageSize / 72.0;
    pages.paint = [&document](QPainter &painter, int page) { document.paint(painter, page); };
    pages.print = [&document](QWidget *owner) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(document.title);
        // The layout has its own margins, measured from the corner of the paper. Without this the
        // printer's margins would be added to them and shift the page.
        printer.setFullPage(true);
        printer.setPageSize(pageSizeOf(document));
        printer.setPageOrientation(document.pageSize.width() > document.pageSize.height()
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
        // Nothing is printed when the dialog is not confirmed.
        if (!askPrinter(printer, document.pageCount(), owner))
            return;
        // Both ways of printing below use this one selection, so a file and a printer get the same
        // pages.
        const PageSelection selection = takeSelection(printer);
        // Printed to a file: written as every PDF of the program is.
        if (!printer.outputFileName().isEmpty()) {
            QString error;
            if (!writeDocumentPdf(document, printer.outputFileName(), selection, &error))
                platform::Warn(owner, error, platform::titles::Atencao);
            return;
        }
        QPainter painter;
        // If the printer cannot be opened, the user is told its name and the preview stays as it
        // was.
        if (!painter.begin(&printer)) {
            platform::Warn(owner, QStringLiteral("Não foi possível imprimir em %1.").arg(printer.printerName()), platform::titles::Atencao);
            return;
        }
        paintSelection(printer, painter, document.pageCount(), selection,
                       [&document](QPainter &p, int page) { document.paint(p, page); });
    };
    pages.save = [&document](QWidget *owner) {
        const QString pdf = document.textExports ? QStringLiteral("Adobe Acrobat (PDF) (*.pdf)")
                                                 : QStringLiteral("Arquivo PDF (*.pdf)");
        const QString rtf = QStringLiteral("Rich Text Format (RTF) (*.rtf)");
        const QString txt = QStringLiteral("Plain Text (TXT) (*.txt)");
        // Set by the dialog to the type chosen, which counts when the file name does not settle
        // the kind.
        QString filter;
        QString path = chooseSaveFile(owner, document.textExports ? QStringList{pdf, rtf, txt} : QStringList{pdf},
                                      &filter);
        if (path.isEmpty())
            return;
        // The kind by the name's ending, else by the type chosen.
        QString suffix = QFileInfo(path).suffix().toLower();
        // With text exports on, "report.txt" is saved as text whatever type was chosen. "report"
        // with RTF chosen becomes "report.rtf", while "report.v2" keeps its name and is written as
        // RTF. With them off the content is a PDF whatever the ending.
        if (!document.textExports || (suffix != u"rtf" && suffix != u"txt" && suffix != u"pdf")) {
            const QString kind = filter == rtf ? QStringLiteral("rtf") : filter == txt ? QStringLiteral("txt")
                                                                                     : QStringLiteral("pdf");
            if (suffix.isEmpty())
                path += u'.' + kind;
            suffix = document.textExports ? kind : QStringLiteral("pdf");
        }
        QString error;
        // A suffix that is neither rtf nor txt is pdf by now, so the last branch needs no test.
        const bool saved = suffix == u"rtf"   ? document.saveRtf(path, &error)
                           : suffix == u"txt" ? document.saveText(path, &error)
                                              : document.savePdf(path, &error);
        if (!saved)
            platform::Warn(owner, error, platform::titles::Atencao);
    };
    // The paint, print and save functions move into the preview, but the document stays with the
    // caller.
    PrintPreview preview(document.title, std::move(pages), parent);
    preview.setDocument(&document);
    // Passes on the source position the caller gave.
    preview.setMadeAt({file, line});
    return ShowModal(&preview);
}

} // namespace platform
