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

void RefreshingCombo::showPopup()
{
    if (beforePopup)
        guarded(beforePopup);
    QComboBox::showPopup();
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
    view->setChart(chart);
    delete old;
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

QLabel *totalLabel(QWidget *parent, const char *name, Query *query, const QString &field,
                   const QString &format)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    label->setPalette(palette);
    query->setDisplayFormat(field, format);
    new LabelBinder(label, query, field);
    return label;
}

QString productTotals(SalesDate date, SalesCounted counted)
{
    // Rows whose lines are all gone hold only zeros and are left out, so that
    // a product appears as it does over the lines.
    return QStringLiteral(
               "select t.codprod, if(sum(t.nqt) > 0, sum(t.qt), null) qt, if(sum(t.nvl) > 0, sum(t.vlliq), null) vl, "
               "sum(t.linhas) n "
               "from resumovendas t "
               "where t.tipodata = '%1' %2 and t.linhas <> 0 "
               "and (t.periodo = 'A' and t.data between :a1 and :a2 "
               "or t.periodo = 'M' and (t.data between :m1 and :m2 or t.data between :m3 and :m4) "
               "or t.periodo = 'D' and (t.data between :d1 and :e1 or t.data between :s2 and :d2)) "
               "group by t.codprod")
        .arg(date == SalesDate::Billing ? QStringLiteral("F") : QStringLiteral("P"))
        .arg(counted == SalesCounted::InStatistics ? QStringLiteral("and t.Estatistica = 'S'") : QString());
}

namespace {

QDate monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// A part of a period as its whole months (the first days of the first and of
// the last one) and the days outside them, before and after. A part without a
// whole month is all days; with daysLast they are counted after, else before.
// An empty range runs backwards (its first day after its last).
struct MonthsAndDays
{
    QDate months1, months2;
    QDate lastDayBefore;  // the days before run from the part's first day to this one
    QDate firstDayAfter;  // the days after run from this one to the part's last day
};

MonthsAndDays splitMonths(const QDate &first, const QDate &last, bool daysLast)
{
    QDate months1 = first.day() == 1 ? first : monthStart(first).addMonths(1);
    QDate months2 = last.addDays(1).day() == 1 ? monthStart(last) : monthStart(last).addMonths(-1);
    if (months1 > months2) {
        if (daysLast)
            return {first, first.addDays(-1), first.addDays(-1), first};
        return {first, first.addDays(-1), last, last.addDays(1)};
    }
    return {months1, months2, months1.addDays(-1), months2.addMonths(1)};
}

} // namespace

QVariantMap productTotalsValues(const QDate &d1, const QDate &d2)
{
    QVariantMap values{{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}};
    const auto range = [&](const char *first, const char *last, const QDate &from, const QDate &to) {
        values.insert(QLatin1String(first), from);
        values.insert(QLatin1String(last), to);
    };
    if (!d1.isValid() || !d2.isValid() || d1 > d2) {
        // Nothing to read: every range empty.
        range("a1", "a2", d1, d1.addDays(-1));
        range("m1", "m2", d1, d1.addDays(-1));
        range("m3", "m4", d1, d1.addDays(-1));
        range("e1", "s2", d1.addDays(-1), d2.addDays(1));
        return values;
    }
    // The whole years inside the period from the yearly rows; the months and
    // days before them from the part before, those after from the part after.
    // The days before the first whole month run from d1 to e1, those after the
    // last one from s2 to d2.
    const QDate year1 = d1.dayOfYear() == 1 ? d1 : QDate(d1.year() + 1, 1, 1);
    const QDate year2 = d2.addDays(1).dayOfYear() == 1 ? QDate(d2.year(), 1, 1) : QDate(d2.year() - 1, 1, 1);
    if (year1 <= year2) {
        const MonthsAndDays before = splitMonths(d1, year1.addDays(-1), false);
        const MonthsAndDays after = splitMonths(year2.addYears(1), d2, true);
        range("a1", "a2", year1, year2);
        range("m1", "m2", before.months1, before.months2);
        range("m3", "m4", after.months1, after.months2);
        range("e1", "s2", before.lastDayBefore, after.firstDayAfter);
    } else {
        const MonthsAndDays all = splitMonths(d1, d2, false);
        range("a1", "a2", d1, d1.addDays(-1));
        range("m1", "m2", all.months1, all.months2);
        range("m3", "m4", d1, d1.addDays(-1));
        range("e1", "s2", all.lastDayBefore, all.firstDayAfter);
    }
    return values;
}

void warnBox(const QString &text, QWidget *parent)
{
    Warn(parent, text, titles::Atencao);
}
