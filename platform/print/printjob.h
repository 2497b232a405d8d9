#pragma once

#include "platform/numbers/money.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// Style value of a printed text: a pitch bit plus any of bold, italic and
// underline, added up as the printouts write them (33 = 12 cpi bold, 258 = 15 cpi
// italic). A value without a pitch bit takes the job's default pitch.
namespace Style {
enum : int {
    Default = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    Expanded = 8, // 5 characters per inch
    Cpi10 = 16,
    Cpi12 = 32,
    Cpi17 = 64,
    Cpi20 = 128,
    Cpi15 = 256,
};
} // namespace Style

// The page a character-mode job is laid out on. Its shape follows from its
// lines and columns: a page wider than tall prints across the sheet.
struct PrintProfile
{
    QString title{};      // preview caption, spooler job name and "&TITULO&"
    int lines = 66;       // page length
    int columns = 96;     // page width, in characters of the default pitch
    int cpi = 12;         // default pitch: 10, 12, 15, 17 or 20
    int linesPerInch = 6; // 6 or 8
    bool preview = true;  // close() shows the preview; else it prints at once
    // How far a line may print from the left margin: the paper between the
    // tractor strips. Texts reach past the page's last column up to here; what
    // lies beyond is cut, with a warning in the log.
    double paperInches = 8.5;
};

enum class Align { Left, Centre, Right };

// A place in the sources: where a printout made its job or showed its report,
// given by default arguments (__builtin_FILE, __builtin_LINE) at its call. The
// tests' walk of every printout tells by it which printouts it reached.
struct SourcePlace
{
    const char *file = "";
    int line = 0;
};

// The pages that go to paper and how many times, as the print dialog asks.
struct PageSelection
{
    int firstPage = 1; // counted from 1
    int lastPage = 0;  // 0: the last page
    int copies = 1;
    bool collate = true; // whole sets one after the other; else each page its copies in turn

    // Page indexes (from 0) in the order they print.
    QList<int> order(int pageCount) const;
};

// One thing placed on a page, kept as the printout gave it: texts keep their
// placeholders until the job is rendered, when the page count is known.
struct PrintItem
{
    enum class Kind { Text, HorizontalRule, VerticalRule, Raw, Picture };
    Kind kind = Kind::Text;
    int line = 1;
    int column = 1;
    int lastLine = 1;   // vertical rule: down to this line
    int lastColumn = 1; // horizontal rule: across to this column
    Align align = Align::Left;
    int style = Style::Default;
    QColor colour = Qt::black;
    QString text{};     // text, or the raw codes as decimal numbers
    QByteArray bytes{}; // raw codes
    QImage picture{};
    // A text taken from a register, a typed field or a worked-out figure, and
    // the most letters it may print (its room): up to the next field of its
    // line with a blank between, a bar, a box or the page's last column. The tests' paper reader names a
    // text of data placed without one, and one whose room is wider than its
    // place (tests/support/paper.h: roomFaults, paperFaults).
    bool data = false;
    int room = 0;
    QString whole{};     // a data text its room cut: the text as it was given
    bool header = false; // placed by the page header (onNewPage)
};

struct PrintPage
{
    QList<PrintItem> items{};
};

// A character-mode printout for a dot-matrix printer: pages of lines x columns
// filled at (line, column), both counted from 1. The job only lays out; where
// each text falls on paper is worked out once (matrixlayout.h), and the Epson
// byte stream and the drawn pages are made from that (epson.h, printer.h).
// Printouts of the usual shapes are declared as cells and bands (bands.h).
//
//     PrintJob job(profile);
//     job.onNewPage([&](int page) { job.centred(1, 48, title, Style::Expanded); ... });
//     job.open();                       // page 1 and its header
//     job.setLine(6);
//     for (...) {
//         job.text(job.line(), 1, code, Style::Cpi17);
//         job.figure(job.line(), 80, 14, "##,##0.00", value, Style::Cpi17);
//         job.advance();                // next line; a new page after line 63
//     }
//     job.close(this);                  // preview, from which the user prints
//
// In any text "&PAGE&" (any letter case) becomes the number of pages, "&DATA&"
// the job's date as dd/mm/yyyy, "&HORA&" its time as hh:mm and "&TITULO&" the
// profile's title; alignment is worked out on the text as it prints.
class PrintJob
{
public:
    // `file` and `line` are where the printout made its job (madeAt).
    explicit PrintJob(const PrintProfile &profile = {}, const char *file = __builtin_FILE(),
                      int line = __builtin_LINE());
    // The page header usually captures the job itself: a copy would print on
    // the original.
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    const PrintProfile &profile() const { return m_profile; }
    SourcePlace madeAt() const { return m_madeAt; }
    QString title() const { return m_profile.title; }

    // The page header: called with the page number by open() and newPage().
    void onNewPage(std::function<void(int page)> header) { m_header = std::move(header); }
    // The foot of a page the body goes on from ("Continua"): called by advance()
    // with the counter's line, past the body, before it starts the next page.
    void onContinue(std::function<void(int line)> footer) { m_footer = std::move(footer); }

    // Starts page 1 and prints its header. Placing anything opens the job too.
    void open();
    // Starts the next page and prints its header.
    void newPage();
    bool isOpen() const { return !m_pages.isEmpty(); }
    int page() const { return int(m_pages.size()); } // the page being filled
    int pageCount() const { return int(m_pages.size()); }

    // The line counter of the printout.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    int nextLine(int lines = 1) { return m_line += lines; }
    // The body of the usual listing: advance() starts a new page when the
    // counter passes `last` and puts it back on `first` (6 and 63 by default).
    void setBody(int first, int last);
    int bodyFirst() const { return m_bodyFirst; }
    int bodyLast() const { return m_bodyLast; }
    // Adds `lines` to the counter; past the body's last line, breaks the page.
    // advance(0) only makes the test. True when a page was started.
    bool advance(int lines = 1);
    // Prints the foot (onContinue) on the counter's line, starts a new page and
    // puts the counter on the body's first line.
    void breakPage();

    // Texts. The style is a sum of Style values.
    void text(int line, int column, const QString &text, int style = Style::Default,
              const QColor &colour = Qt::black);
    // Centred on the column; never starting left of column 1.
    void centred(int line, int column, const QString &text, int style = Style::Default,
                 const QColor &colour = Qt::black);
    // Ending at the column.
    void right(int line, int column, const QString &text, int style = Style::Default,
               const QColor &colour = Qt::black);
    // A text taken from a register, a typed field or a worked-out figure, kept
    // to its room (roomtext.h): at most `room` letters from the column (a left
    // text), up to the column (right) or around it (centred); longer is cut at
    // the room. An empty text places nothing.
    void field(int line, int column, int room, const QString &text, int style = Style::Default,
               Align align = Align::Left, const QColor &colour = Qt::black);
    // A figure through the mask (FormatFloat, decimal comma; from the column,
    // blanks in front up to the mask's length, never past the room, so that
    // figures of one mask line up on the right) kept to `room` letters by the
    // figure rule (platform::fitFigure): smaller when it does not fit, never
    // cut to a figure it is not. Right: ending at the column. A figure has
    // no other way onto the page: every one keeps to a room.
    void figure(int line, int column, int room, const QString &mask, Money value, int style = Style::Default,
                Align align = Align::Left, const QColor &colour = Qt::black);
    void figure(int line, int column, int room, const QString &mask, double value,
                int style = Style::Default, Align align = Align::Left, const QColor &colour = Qt::black);
    // A worked-out figure given as its text, kept to its room by the same rule;
    // `lead` letters of its own caption in front stay as they are.
    void figureText(int line, int column, int room, const QString &shown, int style = Style::Default,
                    Align align = Align::Left, const QColor &colour = Qt::black, int lead = 0);
    // A text or a code that reads wrong cut short (a reference, an account's
    // code, phones, a document's number), kept to its room smaller down to
    // 20 cpi, cut there with its mark only when it is longer still
    // (platform::fitText); `lead` letters of its own caption in front.
    void codeText(int line, int column, int room, const QString &text, int style = Style::Default,
                  Align align = Align::Left, const QColor &colour = Qt::black, int lead = 0);
    // Places an item as given (the cells of bands.h).
    void place(PrintItem item);

    // Rules, printed as "-" and "|" ("+" where they cross). lastColumn 0 means
    // the last column of the page.
    void horizontalRule(int line, int firstColumn = 1, int lastColumn = 0);
    void verticalRule(int column, int firstLine, int lastLine);
    void frame(int top, int left, int bottom, int right);

    // Printer codes given as decimal numbers separated by blanks ("27 51 24"),
    // sent unchanged at the start of the line, in the order they were placed.
    void raw(int line, int column, const QString &codes);
    // A picture at its own size, for the preview and the graphic output; a dot-
    // matrix printer gets it only through raw codes (ImprimeBitmapMatricial).
    void picture(int line, int column, const QImage &picture);

    // The moment "&DATA&" and "&HORA&" print: when the job opened.
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &moment) { m_now = moment; }

    // Ends the job: the preview (modal) when the profile asks for it, else the
    // job goes to the default printer at once.
    void close(QWidget *parent = nullptr);

    const QList<PrintPage> &pages() const { return m_pages; }
    // The text of an item as it prints: placeholders replaced.
    QString resolvedText(const PrintItem &item) const;

private:
    PrintPage &currentPage();

    PrintProfile m_profile;
    SourcePlace m_madeAt;
    std::function<void(int)> m_header;
    std::function<void(int)> m_footer;
    QList<PrintPage> m_pages;
    QDateTime m_now;
    int m_line = 1;
    int m_bodyFirst = 6;
    int m_bodyLast = 63;
    bool m_inHeader = false;
};

// Whether the text holds a placeholder ("&PAGE&", "&DATA&", "&HORA&",
// "&TITULO&"): kept to its room as it prints, once replaced.
bool hasPlaceholder(const QString &text);

// The text as a dot-matrix printer without accented letters gets it: accents
// dropped (ç to c, º to o), control characters as blanks, anything else that
// has no plain letter as "?".
QString printableText(const QString &text);

// Pitch of a style value in a job whose default pitch is `defaultCpi`: 5 for
// expanded, else the pitch bit, else the default.
int pitchOf(int style, int defaultCpi);

// A text broken into lines of at most `letters`, between words where it can
// (a word longer than a line is broken where the line ends).
QStringList wrappedText(const QString &text, int letters);

} // namespace platform
