#include "reports/sales/saleskit.h"

#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;

QString choiceText(const RadioGroup *group)
{
    const int index = group->itemIndex();
    return index < 0 ? QString() : group->button(index)->text();
}

QWidget *addPage(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

QChartView *chartView(QWidget *parent, const char *name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 200);
    return view;
}

void showChart(QChartView *view, QChart *chart)
{
    QChart *old = view->chart();
    if (chart == old)
        return;
    view->setChart(chart);
    deleteChart(old);
}

QList<PieSlice> pieSlices(const Query &query, const QString &labelField, const QString &valueField)
{
    QList<PieSlice> slices;
    const QueryRows rows(query);
    for (int row = 0; row < rows.count(); ++row)
        slices.append({rows.value(row, labelField).toString(),
                       printNumber(rows.value(row, valueField)).value_or(0)});
    return slices;
}

QList<DatePoint> datePoints(const Query &query, const QString &dateField, const QString &valueField)
{
    QList<DatePoint> points;
    const QueryRows rows(query);
    for (int row = 0; row < rows.count(); ++row)
        points.append({rows.value(row, dateField).toDate(),
                       printNumber(rows.value(row, valueField)).value_or(0)});
    return points;
}

double columnSum(const Query &query, const QString &field)
{
    double sum = 0;
    const QueryRows rows(query);
    for (int row = 0; row < rows.count(); ++row)
        sum += printNumber(rows.value(row, field)).value_or(0);
    return sum;
}

void openFigures(Query *query, const QList<std::pair<QString, QVariant>> &figures)
{
    QStringList columns;
    for (int i = 0; i < figures.size(); ++i)
        columns << QStringLiteral(":v%1 `%2`").arg(i).arg(figures.at(i).first);
    query->Close();
    query->setSql(QStringLiteral("select ") + columns.join(QStringLiteral(", ")));
    for (int i = 0; i < figures.size(); ++i)
        query->bind(QStringLiteral("v%1").arg(i), figures.at(i).second);
    query->Open();
}

QLabel *boldLabel(QWidget *parent, const char *name, int minimumWidth, bool maroon)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (maroon) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
        label->setPalette(palette);
    }
    if (minimumWidth > 0)
        label->setMinimumWidth(minimumWidth);
    return label;
}

QLabel *totalLabel(QWidget *parent, const char *name, Query *query, const QString &field,
                   const QString &format)
{
    QLabel *label = boldLabel(parent, name, 0, true);
    query->setDisplayFormat(field, format);
    new LabelBinder(label, query, field);
    return label;
}

namespace {

// What a piece costs to read, in days' rows: a month holds about as many
// product rows as a dozen days of a busy shop, a year as a score of them.
constexpr int kDayCost = 1;
constexpr int kMonthCost = 12;
constexpr int kYearCost = 20;

QDate monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate monthEnd(const QDate &day)
{
    return monthStart(day).addMonths(1).addDays(-1);
}

QDate yearStart(const QDate &day)
{
    return QDate(day.year(), 1, 1);
}

QDate yearEnd(const QDate &day)
{
    return QDate(day.year(), 12, 31);
}

int costOf(const QList<PeriodPiece> &pieces)
{
    int cost = 0;
    for (const PeriodPiece &p : pieces) {
        if (p.level == 'D')
            cost += int(p.first.daysTo(p.last) + 1) * kDayCost;
        else if (p.level == 'M')
            cost += ((p.last.year() - p.first.year()) * 12 + p.last.month() - p.first.month() + 1) * kMonthCost;
        else
            cost += (p.last.year() - p.first.year() + 1) * kYearCost;
    }
    return cost;
}

void addDays(QList<PeriodPiece> &pieces, const QDate &first, const QDate &last, int sign)
{
    if (first <= last)
        pieces.append({'D', first, last, sign});
}

// Days within one month: the days themselves, or the month less the days
// around them, whichever reads fewer rows.
void partOfMonth(QList<PeriodPiece> &pieces, const QDate &first, const QDate &last, int sign)
{
    if (first > last)
        return;
    QList<PeriodPiece> inside, around;
    addDays(inside, first, last, sign);
    around.append({'M', monthStart(first), monthStart(first), sign});
    addDays(around, monthStart(first), first.addDays(-1), -sign);
    addDays(around, last.addDays(1), monthEnd(last), -sign);
    pieces += costOf(around) < costOf(inside) ? around : inside;
}

// Any days: the whole months among them, the parts of months at either end.
void monthsAndDays(QList<PeriodPiece> &pieces, const QDate &first, const QDate &last, int sign)
{
    if (first > last)
        return;
    if (monthStart(first) == monthStart(last)) {
        partOfMonth(pieces, first, last, sign);
        return;
    }
    const QDate months1 = first.day() == 1 ? first : monthStart(first).addMonths(1);
    const QDate months2 = last == monthEnd(last) ? monthStart(last) : monthStart(last).addMonths(-1);
    partOfMonth(pieces, first, months1.addDays(-1), sign);
    if (months1 <= months2)
        pieces.append({'M', months1, months2, sign});
    partOfMonth(pieces, months2.addMonths(1), last, sign);
}

// Days within one year: as months and days, or the year less the days
// around them, whichever reads fewer rows.
void partOfYear(QList<PeriodPiece> &pieces, const QDate &first, const QDate &last)
{
    if (first > last)
        return;
    QList<PeriodPiece> inside, around;
    monthsAndDays(inside, first, last, 1);
    around.append({'A', yearStart(first), yearStart(first), 1});
    monthsAndDays(around, yearStart(first), first.addDays(-1), -1);
    monthsAndDays(around, last.addDays(1), yearEnd(last), -1);
    pieces += costOf(around) < costOf(inside) ? around : inside;
}

} // namespace

QList<PeriodPiece> periodPieces(const QDate &d1, const QDate &d2)
{
    QList<PeriodPiece> pieces;
    if (!d1.isValid() || !d2.isValid() || d1 > d2)
        return pieces;
    if (yearStart(d1) == yearStart(d2)) {
        partOfYear(pieces, d1, d2);
        return pieces;
    }
    const QDate years1 = d1.dayOfYear() == 1 ? d1 : yearStart(d1).addYears(1);
    const QDate years2 = d2 == yearEnd(d2) ? yearStart(d2) : yearStart(d2).addYears(-1);
    partOfYear(pieces, d1, years1.addDays(-1));
    if (years1 <= years2)
        pieces.append({'A', years1, years2, 1});
    partOfYear(pieces, years2.addYears(1), d2);
    return pieces;
}

namespace {

// A period's pieces as conditions on a totals table aliased t: the rows of
// every piece, and the sign each row counts with (-1 in a piece taken away).
struct PieceConditions
{
    QString sign;
    QString rows;
};

PieceConditions pieceConditions(const QDate &d1, const QDate &d2, QVariantMap &values)
{
    QStringList added, takenAway;
    const QList<PeriodPiece> pieces = periodPieces(d1, d2);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PeriodPiece &p = pieces.at(i);
        const QString first = QStringLiteral("p%1a").arg(i), last = QStringLiteral("p%1b").arg(i);
        (p.sign > 0 ? added : takenAway)
            << QStringLiteral("t.periodo = '%1' and t.data between :%2 and :%3")
                   .arg(QChar::fromLatin1(p.level), first, last);
        values.insert(first, p.first);
        values.insert(last, p.last);
    }
    if (added.isEmpty())
        added << QStringLiteral("false");
    const QString sign = takenAway.isEmpty()
                             ? QStringLiteral("1")
                             : QStringLiteral("if(%1, -1, 1)").arg(takenAway.join(QStringLiteral(" or ")));
    return {QStringLiteral("(") + sign + QStringLiteral(")"), (added + takenAway).join(QStringLiteral(" or "))};
}

} // namespace

namespace {

// The kept sales rows of a period, each piece counted with its sign: the
// sums every reader of them takes, and the rows of the date and kind asked.
struct KeptSales
{
    QString sums;
    QString where;
};

KeptSales keptSales(SalesDate date, SalesCounted counted, const QDate &d1, const QDate &d2, QVariantMap &values)
{
    const PieceConditions pieces = pieceConditions(d1, d2, values);
    return {QStringLiteral("if(sum(%1 * t.nqt) > 0, sum(%1 * t.qt), null) qt, "
                           "if(sum(%1 * t.nvl) > 0, sum(%1 * t.vlliq), null) vl, sum(%1 * t.linhas) n")
                .arg(pieces.sign),
            QStringLiteral("t.tipodata = '%1' %2 and t.linhas <> 0 and (%3)")
                .arg(date == SalesDate::Billing ? QStringLiteral("F") : QStringLiteral("P"),
                     counted == SalesCounted::InStatistics ? QStringLiteral("and t.Estatistica = 'S'") : QString(),
                     pieces.rows)};
}

} // namespace

ProductTotals productTotals(SalesDate date, SalesCounted counted, const QDate &d1, const QDate &d2)
{
    ProductTotals totals;
    const KeptSales kept = keptSales(date, counted, d1, d2, totals.values);
    // A piece taken away counts its rows negatively; a product is sold in the
    // period when its lines, so counted, are more than none. Rows whose lines
    // are all gone hold only zeros.
    // Grouped by sorting the rows rather than in a table of the groups: a
    // year holds as many groups as products, which the sort handles in less
    // than half the time.
    totals.sql = QStringLiteral("select sql_big_result t.codprod, %1 "
                                "from resumovendas t "
                                "where %2 "
                                "group by t.codprod "
                                "having n > 0")
                     .arg(kept.sums, kept.where);
    return totals;
}

KeptTotals classTotals(SalesDate date, SalesCounted counted, const QDate &d1, const QDate &d2)
{
    KeptTotals totals;
    const KeptSales kept = keptSales(date, counted, d1, d2, totals.values);
    // A product whose lines are all outside the period adds nothing: its
    // rows, with their signs, sum to zero in every column (decimal sums), so
    // a pair's sums are those of its products that sold.
    totals.sql = QStringLiteral("select straight_join pr.codsecao, pr.codfornec, %1 "
                                "from resumovendas t "
                                "join cadprod pr ignore index (primary) on pr.codprod = t.codprod "
                                "where %2 "
                                "group by pr.codsecao, pr.codfornec "
                                "having n > 0")
                     .arg(kept.sums, kept.where);
    return totals;
}

QString hashedJoin(const QString &select)
{
    return QStringLiteral("set statement join_cache_level = 4, join_buffer_size = 67108864, "
                          "join_buffer_space_limit = 67108864 for ") +
           select;
}

QString materializedSubqueries(const QString &select)
{
    return QStringLiteral("set statement optimizer_switch = 'in_to_exists=off' for ") + select;
}

KeptTotals customerTitleTotals(const QDate &d1, const QDate &d2)
{
    KeptTotals totals;
    const PieceConditions pieces = pieceConditions(d1, d2, totals.values);
    // As for the products: a customer has titles in the period when they,
    // counted with the pieces' signs, are more than none.
    totals.sql = QStringLiteral("select t.codcli, if(sum(%1 * t.nvl) > 0, sum(%1 * t.vlliq), null) vl, "
                                "sum(%1 * t.titulos) n "
                                "from resumotitulos t "
                                "where t.titulos <> 0 and (%2) "
                                "group by t.codcli "
                                "having n > 0")
                     .arg(pieces.sign, pieces.rows);
    return totals;
}

void warnBox(const QString &text, QWidget *parent)
{
    Warn(parent, text, titles::Atencao);
}
