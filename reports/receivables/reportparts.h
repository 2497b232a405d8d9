#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QButtonGroup;
class QRadioButton;

namespace platform {
class DateEdit;
class Query;
}

namespace receivables {

// The rule line of these listings: 96 dashes, the page's whole width.
inline const QString Rule96 = QString(96, u'-');
inline const QString MoneyMask = QStringLiteral("##,##0.00");

// Period fields keep room for their whole date, however full their row is.
void keepDatesWhole(std::initializer_list<platform::DateEdit *> dates);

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
