#pragma once

#include "app/refreshingcombo.h"
#include "platform/print/chart.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QTabWidget;

namespace platform {
class Query;
class RadioGroup;
}

// What the sales analyses share: the caption chosen in a radio group, tab pages, charts drawn
// from a query's rows and the bold maroon totals bound to a query.

// The caption of the choice made, empty while none is.
QString choiceText(const platform::RadioGroup *group);


// A page of the tabs, named for the tests.
QWidget *addPage(QTabWidget *tabs, const char *name, const QString &caption);

// A chart view named for the tests, holding an empty chart until the first search.
QChartView *chartView(QWidget *parent, const char *name);
// Puts the chart into the view and frees the one it held.
void showChart(QChartView *view, QChart *chart);

// The rows of an open dataset as chart points, in the dataset's order.
QList<platform::PieSlice> pieSlices(const platform::Query &query, const QString &labelField,
                                    const QString &valueField);
QList<platform::DatePoint> datePoints(const platform::Query &query, const QString &dateField,
                                      const QString &valueField);

// The sum of a column over the rows of an open dataset (0 when closed or empty).
double columnSum(const platform::Query &query, const QString &field);

// Opens the query on one row of the figures given, each under its name: the
// totals a window works out from the groups it has just read, so that the
// period's rows are summed once and not again for the footer.
void openFigures(platform::Query *query, const QList<std::pair<QString, QVariant>> &figures);

// A figure in bold, named for the tests and at least `minimumWidth` wide; in
// maroon, as the windows show their totals, when `maroon`.
QLabel *boldLabel(QWidget *parent, const char *name, int minimumWidth = 0, bool maroon = false);

// A total in bold maroon: the field of the query through its display format.
QLabel *totalLabel(QWidget *parent, const char *name, platform::Query *query, const QString &field,
                   const QString &format);

// The lines of a period summed per product, read from the totals the orders
// keep of each day, month and year (table resumovendas) rather than from the
// lines. The rows are the products sold, with `qt` and `vl` (empty where every
// line's is) and `n`, the number of lines; the same as summing the period's
// lines joined to their orders.
enum class SalesDate { Billing, Order };
enum class SalesCounted { InStatistics, All };
struct KeptTotals
{
    QString sql;        // a select to use as a derived table
    QVariantMap values; // what it binds
};
using ProductTotals = KeptTotals;
ProductTotals productTotals(SalesDate date, SalesCounted counted, const QDate &d1, const QDate &d2);

// The same lines summed per section and supplier of their products: the rows
// are the pairs with lines in the period (`codsecao`, `codfornec`, `qt`, `vl`,
// `n`), the same as grouping productTotals' rows by their product's section
// and supplier, without a grouping per product. The products are joined by
// a hashed join (see hashedJoin), which the statement using it must ask for.
KeptTotals classTotals(SalesDate date, SalesCounted counted, const QDate &d1, const QDate &d2);

// The select run with a hashed join for the products: a period of a shop of
// 100,000 products reads as many products, and a look-up of each one's row by
// its key costs several times one pass over them all, whose rows are then
// found in a hash of the period's rows held in the join buffer (set large
// enough for them, for this statement alone). A statement asks for it by
// ignoring the products' primary key (`ignore index (primary)`).
QString hashedJoin(const QString &select);

// The select run with each `in (select ...)` of it answered from the
// subquery's rows gathered once into a hash: a period's orders checked one by
// one against the customers' primary key cost a lookup each, some hundreds of
// thousands in a year, where the customers' codes are read once from a small
// index. The server would choose that by its own figures today; this keeps it
// whatever they say.
QString materializedSubqueries(const QString &select);

// The titles billed in a period whose order is counted in statistics, summed
// per customer, read from the totals kept of each day, month and year (table
// resumotitulos). The rows are the customers with such titles, with `vl`
// (empty where every title's value is) and `n`, the number of titles; the same
// as summing the period's titles joined to their orders.
KeptTotals customerTitleTotals(const QDate &d1, const QDate &d2);

// A period as pieces of the totals: whole years, whole months and days, each
// added or taken away, chosen to read few rows (a year less its last two weeks
// rather than eleven months and a half). Every day of the period is counted
// once and no day outside it, net.
struct PeriodPiece
{
    char level; // 'A' years, 'M' months, 'D' days, by their first days
    QDate first, last;
    int sign; // 1 or -1
};
QList<PeriodPiece> periodPieces(const QDate &d1, const QDate &d2);

// The analyses' one message: a warning titled "Atenção" with an OK button.
void warnBox(const QString &text, QWidget *parent);
