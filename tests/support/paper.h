#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

namespace platform {
class PrintJob;
class ReportDocument;
}

namespace tests {

// One run of print on paper, read back from the printer bytes: letters struck
// side by side in one style, or a bit image.
struct PaperText
{
    int line = 1;   // counted by line feeds from the top of the page, from 1
    int x = 0;      // left edge, in 1/120 inch from the left margin
    int units = 0;  // width of one letter, in 1/120 inch
    int style = 0;  // as printouts write it: the pitch's bit plus bold 1, italic 2, underline 4
    QString text{}; // the letters, blanks inside kept
    int dots = 0;   // a bit image: its columns of dots, 1/120 inch each

    bool isImage() const { return dots > 0; }
    int end() const { return x + (isImage() ? dots : int(text.size()) * units); }
};

struct PaperPage
{
    QList<PaperText> texts{}; // by line, then from the left
    QStringList faults{};     // codes the printer would not understand
};

// Reads an Epson ESC/P byte stream as a 9-pin printer prints it: the pitch
// (ESC P, ESC M, SI, DC2), expanded (SO, DC4, ESC W), bold, italic, underline,
// the head's moves (ESC $, ESC \, CR, ESC l), line and form feeds and 8-dot
// bit images (ESC L). Blanks print nothing: a run starts at its first letter
// and ends at its last, unless it is underlined.
QList<PaperPage> readEpson(const QByteArray &bytes);

// The pages as text, one run a row:
//     == página 1 de 2 ==
//     19  40..51+9       64  Total em Aberto.:
//     19  62+1..66+3     64  100,00
// the line, where the run starts and ends, its style, its letters. Places are
// columns of `columnUnits` (10 for a page at 12 cpi): "62+1" starts 1/120 inch
// into column 62, "66+3" ends 3/120 inch past the end of column 66. A bit image
// shows "img" and its columns of dots.
QString paperText(const QList<PaperPage> &pages, int columnUnits);

// What the job puts on paper, through its Epson bytes. Colours are not on
// paper: a printout that colours its texts is checked on job.pages().
QString paperText(const platform::PrintJob &job);
QList<PaperPage> paperPages(const platform::PrintJob &job);
// A ruled printout's paper for a golden that stays readable: its runs of a
// lone "|" (table bars, vertical rules) gathered per line into their columns
// in `bars`, lines with the same columns one after the other in one row,
//     == página 1 de 1 ==
//     15-49: 1 5 11 45 48 56 64 72 80 88 96
// and the bit images of a line as one row with their dots in `text`, with the
// rest of the paper as it came.
struct RuledPaper
{
    QString text;
    QString bars;
};
RuledPaper splitRules(const QString &paper);

// Where a printout spoils its paper, one row a fault, "página 1, linha 5: ..."
// with the texts as laid out: a letter struck over another letter, over a
// bar or over a box's rule (rules, bars and folds crossing one another draw a
// box; blanks strike nothing), a text cut at the paper's edge, a text placed
// below the page's last line; a text from data whose room (PrintItem::room)
// is wider than its place, whatever it holds this time: reaching past the
// page's last column, or over or up to the next text or bar of its line
// without a blank between; a date or a number of data cut by its room (only
// a text is cut). The drawn document's: a text whose letters reach
// into another text, across a line drawn through it, or past the page's
// edge, and a date, a number or a figure shortened with "…".
QStringList paperFaults(const platform::PrintJob &job);
QStringList paperFaults(const platform::ReportDocument &document);
// The texts of a job taken from data and placed without their room
// (PrintItem::room): every text of the body from a field, a figure or a
// cell that reads data, and any text that carries a register's fill (`fill`,
// the letters fillToFullWidth pads with, tests/support/seed.h), in the body
// or the page's header. One row a text, "página 1, linha 5, coluna 3: ...".
QStringList roomFaults(const platform::PrintJob &job, const QString &fill);
// Whether the body of the job's pages (what its page header did not place)
// or the document's rows (not its page furniture) print any of the fill.
bool bodyCarries(const platform::PrintJob &job, const QString &fill);
bool bodyCarries(const platform::ReportDocument &document, const QString &fill);
// As above, and a drawn text that a narrow column shortened with "…" counts
// when what it kept is the start of one of `filled` (the register texts as
// they were filled): the column cut the fill off, the row still came from
// the full registers.
bool bodyCarries(const platform::ReportDocument &document, const QString &fill, const QStringList &filled);

// Whether a text carries the fill, or, shortened with "…" by a narrow drawn
// column, is the start of one of `filled` (the register texts as filled).
bool carriesFill(const QString &text, const QString &fill, const QStringList &filled = {});
// What of a printout's body carries the fill (`carries` tells a text that
// does): `rows`, the most lines one place of the body carries it on (a job's
// column, alignment and style; a drawn page's left edge, alignment and size
// of letters), so a listing that prints only the first of its rows carries it
// once, whatever that row's other texts; `lines`, the lines that carry any.
struct BodyFill
{
    int rows = 0;
    int lines = 0;
};
BodyFill bodyFill(const platform::PrintJob &job, const std::function<bool(const QString &)> &carries);
BodyFill bodyFill(const platform::ReportDocument &document, const std::function<bool(const QString &)> &carries);

// Fails the running test with the faults of the job or document, if any. The
// paper reader (paperPages, paperText) and every print preview a test opens
// (ScriptedDialogs) call it, so every printout a test reaches is looked at; a
// job is looked at once however many times it is read.
void checkPaper(const platform::PrintJob &job);
void checkPaper(const platform::ReportDocument &document);

// The job a print preview shows.
const platform::PrintJob &previewJob(QDialog *preview);

// What reaches paper when `print` runs a printout that opens its preview
// (the preview is answered and closed); the empty text when none opened.
QString previewedPaper(const std::function<void()> &print);
// Whether `print` opened a print preview, of a job or of a drawn report, whose
// body prints `fill` (bodyCarries); the preview is looked at (checkPaper) and
// closed.
bool previewCarries(const std::function<void()> &print, const QString &fill);

// The letters of a paper's runs (paperText's rows without their places), in
// the order they were printed.
QStringList printedTexts(const QString &paper);

// A paper's lines, each as the letters of its runs joined by '|'.
QStringList printedLines(const QString &paper);

} // namespace tests
