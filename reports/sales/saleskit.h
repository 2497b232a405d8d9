#pragma once

#include "platform/print/chart.h"

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QChart;
class QChartView;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace platform {
class Query;
}

// What the sales analyses share: their radio groups, tab pages, charts drawn
// from a query's rows and the bold maroon totals bound to a query.

// A titled group of radio buttons in one row, the choice read and set by
// position. A click on a button emits itemClicked; setting it in code does not.
class ChoiceGroup : public QGroupBox
{
    Q_OBJECT

public:
    ChoiceGroup(const char *name, const QString &title, const QStringList &items, QWidget *parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const; // the caption chosen, empty while none is
    QRadioButton *button(int index) const;

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
};

// A list that runs a step (reading its rows again) each time the user drops it down.
class RefreshingCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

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

// A total in bold maroon: the field of the query through its display format.
QLabel *totalLabel(QWidget *parent, const char *name, platform::Query *query, const QString &field,
                   const QString &format);

// The analyses' one message: a warning titled "Atenção" with an OK button.
void warnBox(const QString &text, QWidget *parent);
