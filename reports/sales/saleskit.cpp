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

void warnBox(const QString &text, QWidget *parent)
{
    Warn(parent, text, titles::Atencao);
}
