/*
 * Builds a titled box of radio buttons and keeps the choice in the button group alone, with no
 * copy of its own to update. The constructor does all the setup, and the reading and setting
 * methods ask the group by position.
 */
#include "platform/radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace platform {

RadioGroup::RadioGroup(const char *name, const QString &title, const QStringList &items,
                       int columns, QWidget *parent, Margins margins)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    // Comes before the loop, which builds the buttons' names from it.
    setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(this);
    if (margins == Margins::Tight)
        grid->setContentsMargins(6, 2, 6, 2);
    // Rounds up: 5 items in 2 columns make (5 + 1) / 2 = 3 rows, items 3 and 4 going to the second
    // column. The divisor's floor covers the 0 columns radioGroup passes for an empty list.
    const int rows = std::max(1, int((items.size() + columns - 1) / std::max(1, columns)));
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), this);
        radio->setObjectName(objectName() + QString::number(i));
        m_group->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button, -1 included, leaves the choice as it was.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

QString RadioGroup::itemText() const
{
    const QAbstractButton *b = m_group->checkedButton();
    return b ? b->text() : QString();
}

QRadioButton *RadioGroup::button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      const QStringList &items, QButtonGroup **group, Qt::Orientation orientation)
{
    const int columns = orientation == Qt::Horizontal ? int(items.size()) : 1;
    auto *box = new RadioGroup(name, title, items, columns, parent, RadioGroup::Margins::Style);
    // The group is a child of the box and is deleted with it.
    if (group)
        *group = box->group();
    return box;
}

} // namespace platform
