#pragma once

#include "app/tfrmmodelo.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/data/datasetmodel.h"
#include "platform/print/bands.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printjob.h"

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QVariantMap>

#include <functional>
#include <utility>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace platform {
class Query;
}

// The print settings of every character-mode listing of the reports: 66 lines
// of 96 columns at 12 characters per inch, 6 lines per inch, portrait, preview
// first; the title is the preview's caption and the job's name.
platform::PrintProfile MatrixPrintProfile(const QString &title);

// The defaults a report names for its two period edits.
enum class PeriodDefault {
    Last30Days,  // today minus 30 days to today
    MonthToDate, // the first day of the month to today
    Today,       // today to today
    Last60Days,
    Last90Days,
};
std::pair<QDate, QDate> defaultPeriod(PeriodDefault kind, QDate today);

// The period edits of a report.
using platform::DateEdit;

// The usual page header of a listing (printed from the job's page header):
// line 1 the title centred on 48 (expanded), page number ending at 96; line 2
// the subtitle centred on 48 and "Impresso em: " with the job's date and time;
// line 3 the further subtitle and "Impresso por: " + the login; line 4 the
// column headings (17 cpi); line 5 the rule line. Page furniture in 20 cpi.
struct ListingHeader
{
    QString title{};
    QString subtitle{}; // "Período: " + first date + " a " + second date, as a rule
    int subtitleStyle = platform::Style::Cpi12;
    QString subtitle2{}; // a filter's name, where the report has one
    int subtitle2Style = platform::Style::Cpi12 | platform::Style::Bold;
    QList<QPair<int, QString>> headings{}; // column, text
    QString pageLabel = QStringLiteral("Página ");
};
void PrintListingHeader(platform::PrintJob &job, int page, const ListingHeader &header);

// Where the right-hand texts of the usual header start on a page of 96
// columns at 12 cpi, in 1/120 inch: at 20 cpi ending at column 96, "Página 99
// de 99" and "Impresso em: dd/mm/aaaa hh:mm:ss" ("Impresso por: " and the
// login: printedByStart()).
struct HeadingRoom
{
    int pageLabel = 960 - 15 * 6;
    int printedOn = 960 - 32 * 6;
};
inline constexpr HeadingRoom kHeadingRoom{};
int printedByStart();
// The stamp under a document's signature, "Digitado: " who typed it and when,
// " Impresso: " who printed it and when, in `letters` at most: the two logins
// give up their ends, the days and times stay whole.
QString TypedAndPrinted(const QString &typist, const QString &typedAt, const QString &printer,
                        const QString &printedAt, int letters);
// The letters of the stamp from column 49 to the page's last column at 20 cpi,
// and up to a frame's bar at column 96.
inline constexpr int kTypedAndPrintedLetters = (960 - 480) / 6;
inline constexpr int kFramedTypedAndPrintedLetters = (950 - 480) / 6;
// A heading of the page's middle, centred on `column`, kept left of
// `rightEnd` (1/120 inch from the left margin), where the line prints its
// right-hand texts (its last letter's blank edge may reach there): centred
// where it fits, else from the first column, cut where even that room ends.
platform::Cell MiddleHeading(int line, int column, const QString &text, int style, int rightEnd);
void PrintMiddleHeading(platform::PrintJob &job, int line, int column, const QString &text, int style,
                        int rightEnd);
// The same header as cells, for a listing's page header (platform/print/bands.h).
QList<platform::Cell> ListingHeaderCells(const ListingHeader &header);

// The usual furniture of a graphical report: the page number at the top
// right, the period under the title, printed on and printed by, from the
// parameters "D1", "D2" and "Usuario".
void AddUsualFurniture(platform::GraphicReport &report);

// The base of the report windows: a header panel with the period, the
// filters and the buttons; the grid of the list query; a footer of totals in
// bold maroon. A report screen creates its parts with the add... steps (in the
// order they stand in the header), connects its own handlers and ends its
// constructor with openWithSearch(), so that it opens showing the default
// search.
class ReportWindow : public TfrmModelo
{
    Q_OBJECT

public:
    explicit ReportWindow(QWidget *owner = nullptr);

    // A filter pair: a check box ("Filtrar por Banco") and a code edit that is
    // disabled while the box is clear and holds "0" by default, with the name
    // the lookup found for the code beside it.
    struct Filter
    {
        QCheckBox *check = nullptr;
        QLineEdit *code = nullptr;
        QLabel *name = nullptr;
        platform::Query *lookup = nullptr;
        bool active() const;
        // The lookup query's text: one bound value ":codigo" (the typed code).
        QString lookupSql{};
    };

protected:
    QLabel *addLabel(const QString &caption);
    std::pair<DateEdit *, DateEdit *>
    addPeriod(const QString &firstName, const QString &secondName, PeriodDefault kind,
              const QString &caption = QStringLiteral("Período:"));
    // The lookup shows `nameField` of its first row beside the code.
    Filter addFilter(const QString &checkName, const QString &caption, const QString &codeName,
                     const QString &lookupSql, const QString &nameField);
    QPushButton *addButton(const QString &name, const QString &caption);
    platform::DBGrid *addGrid(const QString &name, platform::Query *list,
                              const QList<platform::GridColumn> &columns = {});
    // A footer total: the caption and, in bold maroon, the field of the totals
    // query through its display format.
    QLabel *addTotal(const QString &caption, const QString &name, platform::Query *totals,
                     const QString &field, const QString &format);

    // The usual filter behaviour: the box enables or disables the code (and,
    // with resetOnClear, a cleared box puts the code back to "0" and searches);
    // leaving the code turns an empty text into "0", looks the code up and runs
    // the search. A code no row has leaves the name empty.
    void wireFilter(const Filter &filter, const std::function<void()> &search,
                    bool resetOnClear = false);
    // A double click or Enter on a row runs the action.
    void onRowChosen(platform::DBGrid *grid, const std::function<void()> &action);
    // Connects a button to its handler through the error box.
    void onClick(QPushButton *button, const std::function<void()> &handler);

    // The last step of a report screen's constructor.
    void openWithSearch(QPushButton *pesquisar);

    // Closes the query, gives it the text and the values and opens it.
    static void reopen(platform::Query *query, const QString &sql, const QVariantMap &values = {});

    // "Usuario" = the login, "D1" and "D2" = the period edits as typed.
    static void setUsualParams(platform::GraphicReport &report, const DateEdit *first,
                               const DateEdit *second);

    QHBoxLayout *headerLayout() const { return m_header; }
    QVBoxLayout *bodyLayout() const { return m_body; }
    QHBoxLayout *footerLayout() const { return m_footer; }

private:
    // A report may read years of rows: its statements wait the long limit.
    platform::LongJob m_longJob;
    QHBoxLayout *m_header = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_footer = nullptr;
};
