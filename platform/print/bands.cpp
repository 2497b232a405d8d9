/*
 * Lays out report bands on a print job. printListing() walks the rows, compares each row's group
 * keys with those of the row before and sends headings, details, subtotals and the total through
 * printBand(). That finds room on the page and hands the cells to printCells(), where
 * printedCell() turns each one into text fitted to its room. Page headers and continuations are
 * callbacks the job runs later, so the rows and record they point at must live until the job is
 * done with them.
 */
#include "platform/print/bands.h"

#include "platform/print/roomtext.h"

namespace platform {

QVariant PrintContext::field(const QString &name) const
{
    // The current row wins over the record. A context without a row (row -1, as the total has) or
    // rows lacking the field fall back to the record, and without one the value is invalid.
    if (rows && row >= 0 && row < rows->count() && rows->hasField(name))
        return rows->value(row, name);
    return record ? record->field(name) : QVariant();
}

QString PrintContext::text(const QString &name) const
{
    return formatPrintValue(field(name));
}

Money PrintContext::money(const QString &name) const
{
    return Money::fromDouble(printNumber(field(name)).value_or(0));
}

qint64 PrintContext::integer(const QString &name) const
{
    // A count, a number of days or a code: not a money figure.
    return roundToInteger(printNumber(field(name)).value_or(0));
}

// Adds the rows from `first` up to but not including `last`, as Money and not as doubles; a value
// that is no number counts as zero. Details and headings get an empty range, so a sum there is
// zero.
Money PrintContext::sum(const QString &name) const
{
    Money total;
    for (int r = first; rows && r < last; ++r)
        total += Money::fromDouble(printNumber(rows->value(r, name)).value_or(0));
    return total;
}

PrintedCell printedCell(const Cell &cell, const PrintContext &context, int defaultCpi)
{
    // A cell's own function wins over its field; a cell with neither prints its fixed text alone.
    QVariant value = cell.value ? cell.value(context)
                     : cell.field.isEmpty() ? QVariant()
                                            : context.field(cell.field);
    // A number mask shows a missing value as zero, as a field read as a number does.
    const bool numberMask = cell.mask.contains(u'0') || cell.mask.contains(u'#');
    if (numberMask && (!value.isValid() || value.isNull()) && (cell.value || !cell.field.isEmpty()))
        value = 0.0;
    QString shown = formatPrintValue(value, cell.mask);
    // Pads a left-aligned figure to the width of its mask, so figures line up on the right: five
    // characters under a mask of eight get three blanks in front.
    if (!cell.mask.isEmpty() && cell.align == Align::Left && printNumber(value) &&
        shown.size() < cell.mask.size())
        shown.prepend(QString(cell.mask.size() - shown.size(), u' '));
    // Codes are tested before figures, so a code made of digits is fitted as text. An ellipsis at
    // the end tells that it was cut, and the whole text is then kept beside it.
    if (cell.room > 0 && !shown.isEmpty() && cell.code) {
        const FittedFigure fitted =
            fitText(cell.text + shown, cell.room, cell.style, defaultCpi, int(cell.text.size()));
        return {fitted.text, fitted.style, fitted.text.endsWith(QChar(0x2026)) ? cell.text + shown : QString(),
                fitted.room};
    }
    // A text that happens to read as a number is no figure unless its cell says so or has a number
    // mask.
    if (cell.room > 0 && !shown.isEmpty() &&
        (cell.figure || (printNumber(value) && (numberMask || value.typeId() != QMetaType::QString)))) {
        const FittedFigure fitted =
            fitFigure(cell.text + shown, cell.room, cell.style, defaultCpi, int(cell.text.size()));
        // A row of '*', and a text cut, keep what they stand for, for the paper's reader.
        const bool lost = (fitted.text.contains(u'*') && !shown.contains(u'*')) || fitted.text.endsWith(QChar(0x2026));
        return {fitted.text, fitted.style, lost ? cell.text + shown : QString(), fitted.room};
    }
    const QString whole = cell.text + shown;
    // A placeholder is kept to the room as it prints (PrintJob::resolvedText).
    const QString kept = hasPlaceholder(whole) ? whole : inRoom(whole, cell.room);
    return {kept, cell.style, kept != whole ? whole : QString()};
}

QString cellText(const Cell &cell, const PrintContext &context)
{
    return printedCell(cell, context).text;
}

int Band::lines() const
{
    if (height > 0)
        return height;
    int lowest = -1;
    for (const Cell &cell : cells)
        lowest = std::max(lowest, cell.line);
    return lowest + 1;
}

void printCells(PrintJob &job, const QList<Cell> &cells, const PrintContext &context, int top,
                const QColor &ink)
{
    // Page and time are taken from the job at the moment of printing, so a context stored by a
    // callback shows the right page.
    PrintContext here = context;
    here.page = job.page();
    here.now = job.now();
    for (const Cell &cell : cells) {
        const PrintedCell printed = printedCell(cell, here, job.profile().cpi);
        if (printed.text.isEmpty())
            continue;
        PrintItem item;
        item.line = top + cell.line;
        item.column = cell.column;
        item.align = cell.align;
        item.text = printed.text;
        item.style = printed.style;
        item.colour = ink;
        // A cell that reads a field or works out a value prints data: its room
        // is what keeps it to its place.
        item.data = cell.value || !cell.field.isEmpty();
        // The room that came out of the fitting goes before the cell's own.
        item.room = printed.room > 0 ? printed.room : cell.room;
        item.whole = printed.whole;
        job.place(std::move(item));
    }
}

void printBand(PrintJob &job, const Band &band, const PrintContext &context)
{
    if (band.isEmpty())
        return;
    // A band that does not start in the body goes to the next page, its lead
    // dropped; the continuation stands under the last line printed.
    if (job.line() + band.lead > job.bodyLast())
        job.breakPage();
    else
        job.nextLine(band.lead);
    // Made after the possible page break, so that the band's function for the ink sees the page it
    // prints on.
    PrintContext here = context;
    here.page = job.page();
    const int top = job.line();
    printCells(job, band.cells, here, top, band.ink ? band.ink(here) : QColor(Qt::black));
    // Moves on by the band's full height, even when its last cells were empty and placed nothing.
    job.setLine(top + band.lines());
}

// The job calls its header and foot after the printout's function has returned:
// they keep their own copy of the record (which points at rows the caller owns).
static PrintContext recordOf(const PrintContext *record)
{
    // The row range is not copied, so a sum in a page header or continuation is zero. The rows and
    // the record are still shared through pointers.
    PrintContext context;
    if (record) {
        context.rows = record->rows;
        context.row = record->row;
        context.record = record->record;
    }
    return context;
}

void setPageHeader(PrintJob &job, const QList<Cell> &cells, const PrintContext *record)
{
    job.onNewPage([&job, cells, context = recordOf(record)](int) {
        printCells(job, cells, context);
    });
}

namespace {

QString groupKey(const ReportRows &rows, int row, const ListingGroup &group)
{
    // Groups are compared as printed text, so two values that print alike fall into one group.
    return formatPrintValue(rows.value(row, group.field));
}

} // namespace

void printListing(PrintJob &job, const Listing &listing, const ReportRows &rows,
                  const PrintContext *record)
{
    if (!listing.pageHeader.isEmpty())
        setPageHeader(job, listing.pageHeader, record);
    if (!listing.continuation.isEmpty()) {
        job.onContinue([&job, band = listing.continuation, context = recordOf(record)](int line) {
            printCells(job, band.cells, context, line + band.lead,
                       band.ink ? band.ink(context) : QColor(Qt::black));
        });
    }
    job.setBody(listing.bodyFirst, listing.bodyLast);
    // A job already open keeps its current line, so a listing can follow what was printed before.
    if (!job.isOpen()) {
        job.open();
        job.setLine(listing.bodyFirst);
    }

    PrintContext context(rows, -1);
    context.record = record;
    auto at = [&](int row, int first = 0, int last = 0) {
        PrintContext c = context;
        c.row = row;
        c.first = first;
        c.last = last;
        return c;
    };

    printBand(job, listing.columns, context);
    const qsizetype levels = listing.groups.size();
    QStringList keys(levels);
    QList<int> starts(levels, 0);
    const int count = rows.count();
    for (int row = 0; row < count; ++row) {
        // The outermost level whose key differs from the previous row's; `levels` means that none
        // does. The first row starts at 0, which opens all the groups.
        qsizetype changed = row == 0 ? 0 : levels;
        for (qsizetype g = 0; g < levels && changed == levels; ++g) {
            if (groupKey(rows, row, listing.groups.at(g)) != keys.at(g))
                changed = g;
        }
        if (row > 0) {
            // Closes groups from the inside out, each over its own rows and with the last of them
            // as the current row. With two levels, a change in the outer one closes both, even if
            // the inner key is the same.
            for (qsizetype g = levels - 1; g >= changed; --g)
                printBand(job, listing.groups.at(g).subtotal, at(row - 1, starts.at(g), row));
        }
        // Reopens from the changed level inwards; outer groups that go on keep their key and
        // starting row.
        for (qsizetype g = changed; g < levels; ++g) {
            keys[g] = groupKey(rows, row, listing.groups.at(g));
            starts[g] = row;
            printBand(job, listing.groups.at(g).heading, at(row));
        }
        printBand(job, listing.detail, at(row));
    }
    if (count > 0) {
        // No later row closes the groups still open, so they are closed here, up to the last row.
        for (qsizetype g = levels - 1; g >= 0; --g)
            printBand(job, listing.groups.at(g).subtotal, at(count - 1, starts.at(g), count));
    }
    // Printed without rows too, with sums of zero. Row -1 makes its fields come from the record.
    printBand(job, listing.total, at(-1, 0, count));
}

} // namespace platform
