#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QRadioButton;

namespace platform {
class Query;
}

namespace receivables {

// The rule line of these listings: 96 dashes, the page's whole width.
inline const QString Rule96 = QString(96, u'-');
inline const QString MoneyMask = QStringLiteral("##,##0.00");

// A titled group of radio buttons laid out in columns, the choice read and
// set by position. A click on a button emits itemClicked; setting the choice
// in code does not.
class ChoiceGroup : public QGroupBox
{
    Q_OBJECT

public:
    ChoiceGroup(const QString &name, const QString &title, const QStringList &items, int columns,
                QWidget *parent);

    int itemIndex() const; // -1 while none is chosen
    void setItemIndex(int index);
    QRadioButton *button(int index) const;
    QString caption() const; // of the chosen item

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
};

// A drop-down of a list query's names that reads the list again each time it
// is opened, so that names added meanwhile show up.
class ListCombo : public QComboBox
{
    Q_OBJECT

public:
    ListCombo(const QString &name, platform::Query *list, const QString &shownField,
              QWidget *parent);
    // Fills the names from the list as it stands; the choice is kept by name.
    void fill();

protected:
    void showPopup() override;

private:
    platform::Query *m_list;
    QString m_field;
};

} // namespace receivables
