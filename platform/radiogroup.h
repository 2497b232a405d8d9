#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace platform {

// A titled group of radio buttons, the choice read and set by position. Each
// button is named after the group and its position ("RadioGroup10") and has
// that position as its id in group(). A click on a button emits itemClicked;
// setting the choice in code does not.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    // Tight: the narrow frame of the finance screens' groups; Style: the
    // style's own, as the sales screens' rows of choices have it.
    enum class Margins { Tight, Style };

    // Laid out in `columns` columns, filled down as the list reads.
    RadioGroup(const char *name, const QString &title, const QStringList &items, int columns,
               QWidget *parent, Margins margins = Margins::Tight);

    int itemIndex() const; // -1 while none is chosen
    void setItemIndex(int index);
    QString itemText() const; // the caption chosen; empty while none is
    QRadioButton *button(int index) const;
    int count() const;
    QButtonGroup *group() const { return m_group; }

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
};

// A group of choices side by side (or one under the other) with the style's
// frame, for a screen that reads its choice through the button group: when
// `group` is given it gets the buttons' group.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      const QStringList &items, QButtonGroup **group,
                      Qt::Orientation orientation = Qt::Horizontal);

} // namespace platform
