#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of radio buttons laid out in columns, the choice read and
// set by position. A click on a button emits itemClicked; setting the choice
// in code does not.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const char *name, const QString &title, const QStringList &items, int columns,
               QWidget *parent);

    int itemIndex() const; // -1 while none is chosen
    void setItemIndex(int index);
    QRadioButton *button(int index) const;
    int count() const;

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
};
