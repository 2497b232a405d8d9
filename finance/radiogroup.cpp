/*
 * Keeps each radio button in a QButtonGroup under its position in the list, so the same number
 * serves to read the choice, set it and report a click.
 */
#include "finance/radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const char *name, const QString &title, const QStringList &items,
                       int columns, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    // Filled down the columns, as the list reads.
    const int rows = int((items.size() + columns - 1) / columns);
    // Five items in two columns make three rows: item 2 lands on row 2 of column 0, item 3 on row
    // 0 of column 1. Without items, rows is 0 but the loop never divides by it.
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
    // A position without a button, such as -1, leaves the choice as it is.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

QRadioButton *RadioGroup::button(int index) const
{
    // The cast holds because the constructor adds nothing but QRadioButtons; an unknown position
    // gives null.
    return static_cast<QRadioButton *>(m_group->button(index));
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}
