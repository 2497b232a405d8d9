#pragma once

#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace platform {

// A text of the page furniture or a fixed label: plain text, or an expression
// of quoted texts, report values and parameters joined by "+":
// "'Página '+Report.CurrentPage+' de '+Report.TotalPages", "Param.D1".
// Report values: CurrentPage, TotalPages, DateShort (dd/mm/yyyy), DateLong,
// TimeShort (hh:mm), TimeLong (hh:mm:ss). Parameter names ignore letter case.
struct ReportText
{
    ReportText(const QString &text = {}, bool bold = false, bool italic = false)
        : text(text), bold(bold), italic(italic)
    {
    }
    QString text{};
    bool bold = false;
    bool italic = false;
};

// What a column's values are. Only a text is shortened, with its "…", where
// its column ends; a date, a number that identifies (an invoice, an order, a
// code, an EAN) and a figure never are: their column is laid out wide enough
// for the widest of them the report prints (its sums under it too), and where
// the page cannot hold them all a figure follows the figure rule
// (roomtext.h): smaller, then without its thousands' dots, else a row of '*',
// plainly no figure. A column says what it holds, or leaves it to its values:
// a date or a time is a date, a whole number a number, a number through a
// mask or a fraction a figure, anything else a text (a code kept as text, an
// EAN, says it is a number).
enum class ReportValue { ByValue, Text, Date, Number, Figure };

// A column of the data band: its caption over the values of a field.
struct ReportColumn
{
    QString caption{};
    QString field{};
    QString format{}; // FormatFloat mask for numbers; a date format for dates (dd/MM/yyyy)
    Qt::Alignment alignment = Qt::AlignLeft;
    double width = 10; // share of the line, counted in characters
    // A value worked out from the row, in place of the field.
    std::function<QVariant(const ReportRows &rows, int row)> value{};
    bool memo = false; // wraps over as many lines as it needs
    ReportValue holds = ReportValue::ByValue;
};

// A line of a closing band: a label and a sum, a count or a text.
struct ReportTotal
{
    enum class Kind { Sum, Count, Text };
    QString label{};
    Kind kind = Kind::Sum;
    QString field{};   // what Sum adds up; its value stands under that column when there is one
    QString format{};  // mask of the value ("##,##0.00", "00")
    QString text{};    // Kind::Text: a text or an expression ("Param.TOT")
    bool memo = false; // the text on lines of its own under the label, wrapped
};

// Consecutive rows with one value of the field form a group, with a heading
// before it and totals after it.
struct ReportGroup
{
    QString field{};
    QString caption{}; // before the value in the heading
    QList<ReportTotal> totals{};
};

// The rows as cards side by side (a detail grid of `across` columns): each
// card a picture at its left, stretched to its size, with its lines beside it,
// each caption before its value.
struct ReportCards
{
    int across = 2;
    QSizeF pictureSize{70, 63}; // points
    std::function<QImage(const ReportRows &rows, int row)> picture{};
    QList<ReportColumn> lines{};
};

struct ReportPicture
{
    QString file{}; // read when the report is laid out
    QImage image{}; // or given here
    bool ownPage = false;
    QString pageTitle{};   // title of its own page (else the report's)
    bool fillBody = false; // stretched over the free body; else across the width, in proportion
};

// One draw call of a laid-out report, in points (1/72 inch) on the page.
struct ReportDrawing
{
    enum class Kind { Text, Line, Picture };
    Kind kind = Kind::Text;
    QRectF rect{}; // a line runs from topLeft to bottomRight
    QString text{};
    int flags = 0; // Qt::Alignment of the text; with Qt::TextWordWrap it wraps in its rect
    QFont font{};
    QImage picture{};
    Qt::PenStyle penStyle = Qt::SolidLine; // of a line
    bool furniture = false; // the page's title, header and foot, not the report's rows
    ReportValue holds = ReportValue::Text; // what a text of the rows or their totals shows
    // A value of the rows or their totals: as it was given, and the size of
    // letters its place meant it at (drawn smaller, or as '*', where it needs).
    QString whole{};
    double points = 0;
};

// The reports' typeface (the stand-in for Arial) at a size in points.
QFont reportFont(double points, bool bold = false, bool italic = false);
// The text as it fits in `width` points of a drawn page in the font: whole,
// or cut with an ellipsis; and how wide it is there, in points.
// Both measure at every resolution a page is drawn at (the preview's screen,
// printers, the PDF) and keep to the widest, in points: a hinted face rounds
// its letters' advances to the device's pixels.
QString elidedText(const QString &text, const QFont &font, double width);
double textWidth(const QString &text, const QFont &font);
const QList<int> &drawnResolutions(); // dots per inch
double drawnWidth(const QString &text, const QFont &font);

// A value of a drawn page in `width` points, as its kind allows: a text
// whole or cut with an ellipsis; a date or a number whole, a point or two
// smaller where it needs; a figure by the figure rule of roomtext.h, on
// paper drawn: whole, else smaller, else smaller without its thousands'
// dots, else a row of '*' across the width.
struct FittedValue
{
    QString text;
    QFont font;
};
// `lead` letters of its own caption in front stay as they are.
FittedValue fittedValue(const QString &text, ReportValue holds, const QFont &font, double width, int lead = 0);
// What a value is when its column leaves it to the value (ReportValue::ByValue).
ReportValue valueKind(const QVariant &value, const QString &format);

// A report laid out on pages: what the preview, the printer and the PDF draw,
// and what tests read back.
class ReportDocument
{
public:
    QString title;
    QSizeF pageSize; // points
    QList<QList<ReportDrawing>> pages;

    int pageCount() const { return int(pages.size()); }
    void paint(QPainter &painter, int page) const;
    // The modal preview, from which the user prints or saves a PDF: for a
    // document drawn by the screen itself (a form of its own, not a listing).
    // `file` and `line` are where the printout showed it (SourcePlace).
    int preview(QWidget *parent = nullptr, const char *file = __builtin_FILE(),
                int line = __builtin_LINE()) const;
    QStringList texts(int page) const; // the texts drawn on the page, in drawing order
    QStringList allTexts() const;
    bool savePdf(const QString &path, QString *error = nullptr) const;

    // The preview also saves the pages as text: plain (TXT) and rich (RTF).
    bool textExports = false;
    // The pages as lines of characters: each text at the column its place on
    // the page gives (right-aligned and centred texts keep their alignment),
    // a horizontal rule as dashes; the texts of one height share a line.
    QList<QStringList> textPages() const;
    // Windows-1252, CR LF line ends, a form feed between pages.
    bool saveText(const QString &path, QString *error = nullptr) const;
    // The same lines in a fixed-pitch face, a page break between pages.
    bool saveRtf(const QString &path, QString *error = nullptr) const;
};

// A graphical report described once and drawn on A4 pages:
//
//     GraphicReport rv;
//     rv.title = u"Relação de Estoque"_s;
//     rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
//     rv.columns = {{u"Código"_s, u"codprod"_s},
//                   {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
//                   {u"Vl Estoque"_s, u"valor"_s, u"##,##0.00"_s, Qt::AlignRight}};
//     QueryRows rows(*qryLista);
//     rv.rows = &rows;
//     rv.totals = {{u"Total:"_s, ReportTotal::Kind::Sum, u"valor"_s, u"##,##0.00"_s}};
//     rv.setParam(u"Usuario"_s, CurrentLogin);
//     rv.preview(this);
//
// Each page: the title in bold, centred, with headerRight stacked at the top
// right, headerCentre and then headerLeft under the title, and the column
// captions in bold over a rule. Then the rows (a group's heading and totals
// around its rows), the closing totals over a rule, and the pictures.
struct GraphicReport
{
    QString title{};
    bool landscape = false;
    QList<ReportText> headerLeft{};
    QList<ReportText> headerCentre{};
    QList<ReportText> headerRight{};
    QList<ReportColumn> columns{};
    QList<QList<ReportColumn>> moreLines{}; // further lines per row, each caption before its value
    std::optional<ReportCards> cards{};     // the rows as cards instead of lines
    bool columnRules = false;               // vertical rules between the columns of the rows
    bool rowRule = false;                   // a rule under each row
    const ReportRows *rows = nullptr;
    std::optional<ReportGroup> group{};
    QList<ReportTotal> totals{};
    QList<ReportPicture> pictures{};

    void setParam(const QString &name, const QString &value);
    QString param(const QString &name) const;
    const QMap<QString, QString> &params() const { return m_params; }

    // Laid out at the clock's current moment (Report.DateShort and the like).
    ReportDocument layout() const;
    // The modal preview, from which the user prints or saves a PDF (and,
    // with textExports, an RTF or TXT file).
    int preview(QWidget *parent = nullptr, const char *file = __builtin_FILE(),
                int line = __builtin_LINE()) const;
    bool exportPdf(const QString &path, QString *error = nullptr) const;
    bool textExports = false;

private:
    QMap<QString, QString> m_params{}; // keys in lower case
};

// The value of a furniture text or label: the expression worked out, or the
// text itself when it is no expression.
struct ReportContext
{
    int page = 1;
    int totalPages = 1;
    QDateTime now{};
    const GraphicReport *report = nullptr;
};
QString evaluateReportText(const QString &text, const ReportContext &context);

} // namespace platform
