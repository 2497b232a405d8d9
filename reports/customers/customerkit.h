#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class QLabel;
class QTabWidget;
class QWidget;

namespace platform {
class DBGrid;
class Query;
}

// What the customer reports share.
namespace customers {

inline const QString MoneyMask = QStringLiteral("##,##0.00");

// A day of the year as month * 100 + day, read from the first five characters
// of a date typed as dd/mm/yyyy (the year is not read): 29/02 is a day of the
// year. Nothing when they name no day.
std::optional<int> birthdayKey(const QString &typed);

// Whether a birthday falls in the days from `from` to `to` (birthdayKey),
// both included; a range whose end comes before its start runs across the
// turn of the year (20/12 to 10/01).
bool inBirthdayRange(int birthday, int from, int to);

// The SQL condition over `column` (a date) of the same range, with the bound
// values ":de" and ":ate".
QString birthdayCondition(const QString &column, int from, int to);

// The grid's rows drawn alternately: odd rows (counted from 1) white on grey,
// the others black on white, each text two pixels from its cell's left edge.
void stripeRows(platform::DBGrid *grid);

// Read-only fields showing the current row of the list: each caption beside
// the field's text, one under the other, on the page given.
struct DetailField
{
    const char *name;
    QString caption;
    QString field;
};
void addDetailFields(QWidget *page, platform::Query *list, std::initializer_list<DetailField> fields);

// The footer's figures of a list that holds every row found: its count and
// the sum of `field` (null while there is no row), under "qtde" and "total".
void openListFigures(platform::Query *totals, const platform::Query &list, const QString &field);

} // namespace customers
