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
               "and (t.periodo = 'M' and t.data between :m1 and :m2 "
               "or t.periodo = 'D' and (t.data between :d1 and :e1 or t.data between :s2 and :d2)) "
               "group by t.codprod")
        .arg(date == SalesDate::Billing ? QStringLiteral("F") : QStringLiteral("P"))
        .arg(counted == SalesCounted::InStatistics ? QStringLiteral("and t.Estatistica = 'S'") : QString());
}

QVariantMap productTotalsValues(const QDate &d1, const QDate &d2)
{
    // The first whole month starts on d1 or at the next month's start; the
    // last one ends on d2 or at the end of the month before d2's.
    const QDate firstMonth = d1.day() == 1 ? d1 : QDate(d1.year(), d1.month(), 1).addMonths(1);
    const QDate lastMonth = d2.addDays(1).day() == 1 ? QDate(d2.year(), d2.month(), 1)
                                                     : QDate(d2.year(), d2.month(), 1).addMonths(-1);
    QVariantMap values{{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}};
    if (!d1.isValid() || !d2.isValid() || firstMonth > lastMonth) {
        // No whole month: every day from the daily rows (the monthly range
        // and the second daily one are empty).
        values.insert(QStringLiteral("m1"), d1);
        values.insert(QStringLiteral("m2"), d1.addDays(-1));
        values.insert(QStringLiteral("e1"), d2);
        values.insert(QStringLiteral("s2"), d2.addDays(1));
    } else {
        values.insert(QStringLiteral("m1"), firstMonth);
        values.insert(QStringLiteral("m2"), lastMonth);
        values.insert(QStringLiteral("e1"), firstMonth.addDays(-1));
        values.insert(QStringLiteral("s2"), lastMonth.addMonths(1));
    }
    return values;
}

void warnBox(const QString &text, QWidget *parent)
{
    Warn(parent, text, titles::Atencao);
}
