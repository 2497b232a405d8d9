#pragma once

#include "platform/print/printjob.h"

#include <QList>
#include <QSizeF>

// Where a laid-out job's texts fall on the paper: the one layout the Epson
// stream and the drawn pages are made from, so that paper and preview agree.
namespace platform::matrix {

// Horizontal positions count in 1/120 inch: every pitch the printer has is a
// whole number of them.
constexpr int UnitsPerInch = 120;

// Width of one character: 5 cpi 24, 10 cpi 12, 12 cpi 10, 17 cpi 7 (17.14 cpi,
// the printer's condensed 10 cpi), 20 cpi 6. The printer has no 15 cpi code, so
// 15 cpi texts print condensed like 17 cpi.
int charUnits(int cpi);

struct Segment
{
    int x = 0; // left edge, in units from the left margin
    QString text;
    int cpi = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
};

struct Line
{
    QByteArray raw;          // codes sent first, in the order placed
    QList<Segment> segments; // in the order placed, rules first
    QList<const PrintItem *> pictures;
    QStringList cut;   // texts that reached past the paper, as they were laid out
    bool used = false; // anything at all on the line
};

// The lines of one page (index 0 is line 1), placeholders replaced and texts as
// the printer gets them. A text is placed by its alignment to the exact unit
// (a centred text may start half a column in) and runs on past the page's last
// column up to the paper's width; letters beyond the paper are cut.
QList<Line> layoutPage(const PrintJob &job, int pageIndex);

// Size of the page grid (lines x columns of the default pitch), in inches.
double pageWidthInches(const PrintProfile &profile);
double pageHeightInches(const PrintProfile &profile);
// How far a line may print from the left margin, in units: the paper's width,
// never less than the page's.
int printableUnits(const PrintProfile &profile);
// The drawn page leaves a margin of 10 mm around the printed area, as the paper
// does; it is as wide as the paper's printable width.
constexpr double MarginInches = 10.0 / 25.4;
QSizeF paperInches(const PrintProfile &profile);

} // namespace platform::matrix
