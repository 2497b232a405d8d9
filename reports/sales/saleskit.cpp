#include "reports/sales/saleskit.h"

#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;

ChoiceGroup::ChoiceGroup(const char *name, const QString &title, const QStringList &items,
                         QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(this);
    for (const QString &item : items) {
        auto *radio = new QRadioButton(item, this);
        row->addWidget(radio);
        m_group->addButton(radio, int(m_group->buttons().size()));
    }
    connect(m_group, &QButtonGroup::idClicked, this, &ChoiceGroup::itemClicked);
}

int ChoiceGroup::itemIndex() const
{
    return m_group->checkedId();
}

void ChoiceGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

QString ChoiceGroup::itemText() const
{
    const QAbstractButton *b = m_group->checkedButton();
    return b ? b->text() : QString();
}

QRadioButton *ChoiceGroup::button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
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
    MessageBox(text, QStringLiteral("Atenção"), Icon::Warning, Button::Ok, Button::None, parent);
}
