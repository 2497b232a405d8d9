#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

// The keys a register's statement reads (its one column), spelt out as
// placeholders ":<prefix>N" for a statement's "in (...)", their values put in
// `values`; with none, a null that nothing matches. A period's hundreds of
// thousands of titles are checked against the handful of registered keys
// instead of being looked up in the register one by one (for the species and
// the salespeople, from a third to a half of a total's time).
QString registeredKeys(const char *sql, const QString &prefix, QVariantMap &values);

// The species' codes (":especieN"). A title's original species is text naming
// a species by its number: compared with these numbers it matches the titles
// a join to the species would (text against a number compares as a number
// both ways).
QString speciesCodes(QVariantMap &values);

// The salespeople's (employees') codes (":funcionarioN").
QString salespeopleCodes(QVariantMap &values);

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
