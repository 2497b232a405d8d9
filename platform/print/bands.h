#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {

// What a cell reads while it prints: the current row of the rows a listing
// goes through, then the record the printout is about (a form's customer, the
// header's filters), and the page.
class PrintContext
{
public:
    PrintContext() = default;
    // Row `row` of the rows; a dataset's current row is QueryRows::current().
    PrintContext(const ReportRows &rows, int row) : rows(&rows), row(row) {}

    // The field of the current row, else of the record; nothing when neither has it.
    QVariant field(const QString &name) const;
    QString text(const QString &name) const; // as printed without a mask
    Money money(const QString &name) const;
    qint64 integer(const QString &name) const;

    // Over the rows a band closes: a group's rows for its subtotal, all the
    // rows for the end total.
    Money sum(const QString &field) const;
    int count() const { return last - first; }

    const ReportRows *rows = nullptr;
    int row = -1;
    const PrintContext *record = nullptr;
    int first = 0; // the rows closed: [first, last)
    int last = 0;
    int page = 0;     // the page being printed
    QDateTime now{};  // the job's moment (PrintJob::now)
};

using CellValue = std::function<QVariant(const PrintContext &)>;

// One text of a printout. It prints `text` followed by the value of `field` or
// of `value` through `mask`; a cell whose whole text is empty prints nothing.
// A masked number printed from its column (left) is padded with blanks in front
// to the mask's length, so that numbers of one mask line up on the right; a
// number mask shows a null as zero.
//
//     {.line = 3, .column = 1, .style = Style::Cpi12, .text = u"Cliente.: "_s, .field = u"cliente"_s}
//     {.line = 0, .column = 87, .style = Style::Cpi12, .field = u"vlliq"_s, .mask = u"##,##0.00"_s}
//     {.line = 0, .column = 70, .align = Align::Right, .value = [](const PrintContext &c) { ... }}
struct Cell
{
    int line = 0; // the page's line (page cells); in a band, lines below its first (0: its first)
    int column = 1;
    Align align = Align::Left;
    int style = Style::Default;
    QString text{};   // a literal, or what comes before the value
    QString field{};  // read from the context
    CellValue value{}; // worked out from the context
    QString mask{};   // FormatFloat mask for numbers, date format for dates
    // The most letters it prints, its text and value together: the room its
    // place has before the next field, a bar or the page's edge. A text is cut
    // there; a figure (a number through a number mask, or a value marked
    // `figure`) keeps whole after the cell's text by the figure rule
    // (platform::fitFigure, roomtext.h): smaller, else "*" over the room. A
    // cell that reads a field or works out a value must have one: without,
    // its item is data without a room, which the tests' paper reader names as
    // a fault (PrintItem::room).
    int room = 0;
    bool figure = false; // the value is a figure already written as text
    // The value is a text or a code that reads wrong cut short (phones, a
    // reference): kept to the room smaller, down to 20 cpi (platform::fitText).
    bool code = false;
};

// The text a cell prints, and its style (a figure may print smaller), in a
// job whose default pitch is `defaultCpi`.
struct PrintedCell
{
    QString text;
    int style = 0;
    QString whole{}; // the cell's text as it was before its room cut it
    int room = 0;    // the letters its room holds at the style printed (0: the cell's)
};
PrintedCell printedCell(const Cell &cell, const PrintContext &context, int defaultCpi = 12);
// The text a cell prints.
QString cellText(const Cell &cell, const PrintContext &context);

// Cells printed together in the body: `lead` lines down from the counter,
// cells from that line on, and the counter left on the line under the band.
// A band whose first line falls past the body starts the next page instead
// (at the body's first line, without its lead); a band is not kept whole: one
// that starts on the body's last line runs on below it.
struct Band
{
    QList<Cell> cells{};
    int lead = 0;   // blank lines above it
    int height = 0; // lines it takes; 0: down to its lowest cell
    std::function<QColor(const PrintContext &)> ink{}; // colour of its texts; black without

    bool isEmpty() const { return cells.isEmpty() && lead == 0 && height == 0; }
    int lines() const;
};

// Cells on the page's lines, `top` lines down (a form, a page header).
void printCells(PrintJob &job, const QList<Cell> &cells, const PrintContext &context, int top = 0,
                const QColor &ink = Qt::black);
// A band in the body, from the job's counter (see Band).
void printBand(PrintJob &job, const Band &band, const PrintContext &context);

// Consecutive rows with one value of `field` form a group.
struct ListingGroup
{
    QString field{};
    Band heading{};  // before the group's rows, reading its first row
    Band subtotal{}; // after them, reading its last row; sum() and count() cover the group
};

// A listing: rows fed from a dataset through bands.
//
//     Listing listing;
//     listing.pageHeader = {...};       // on every page, at the page's lines
//     listing.columns = {.cells = {...}};
//     listing.detail = {.cells = {...}};
//     listing.total = {.cells = {...}, .lead = 1};
//     printListing(job, listing, QueryRows(*qryLista));
//
// A job that is not open yet is opened (page 1 and its header) with the
// counter on the body's first line; an open job goes on from its counter, so
// several listings and bands can share one job. When a band would start past
// the body's last line, the continuation prints under the last line printed,
// a new page starts with its header and the band goes on at the body's first
// line. An empty page header or continuation leaves the job's own.
struct Listing
{
    QList<Cell> pageHeader{}; // the page's lines; the context's page is the page's number
    int bodyFirst = 6;        // the lines the body takes on each page
    int bodyLast = 63;
    Band continuation{};      // under the last line of a page the body goes on from
    Band columns{};           // before the rows
    QList<ListingGroup> groups{}; // outermost first
    Band detail{};            // once per row
    Band total{};             // after the rows; sum() and count() cover them all
};

// `record` is what cells read besides the rows. The job keeps the page header
// and the continuation, which read the record's rows: they must outlive the job.
void printListing(PrintJob &job, const Listing &listing, const ReportRows &rows,
                  const PrintContext *record = nullptr);

// The page header of the job from cells (the context's page set for each page).
void setPageHeader(PrintJob &job, const QList<Cell> &cells, const PrintContext *record = nullptr);

} // namespace platform
