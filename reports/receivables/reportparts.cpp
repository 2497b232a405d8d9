#include "reports/receivables/reportparts.h"

#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/print/printdata.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace receivables {

ChoiceGroup::ChoiceGroup(const QString &name, const QString &title, const QStringList &items,
                         int columns, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    // Filled down the columns, as the list reads.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), this);
        radio->setObjectName(name + QString::number(i));
        m_group->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows);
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

QRadioButton *ChoiceGroup::button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

QString ChoiceGroup::caption() const
{
    const QAbstractButton *b = m_group->checkedButton();
    return b ? b->text() : QString();
}

ListCombo::ListCombo(const QString &name, platform::Query *list, const QString &shownField,
                     QWidget *parent)
    : QComboBox(parent), m_list(list), m_field(shownField)
{
    setObjectName(name);
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void ListCombo::fill()
{
    const QString chosen = currentText();
    const QSignalBlocker quiet(this);
    clear();
    const platform::QueryRows rows(*m_list);
    for (int row = 0; row < rows.count(); ++row)
        addItem(rows.value(row, m_field).toString());
    setCurrentIndex(chosen.isEmpty() ? -1 : findText(chosen));
}

void ListCombo::showPopup()
{
    platform::guarded([this] {
        m_list->Refresh();
        fill();
    });
    QComboBox::showPopup();
}

} // namespace receivables
