#pragma once

#include "app/refreshingcombo.h"

#include <QComboBox>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAction;

namespace platform {
class DateEdit;
class DBGrid;
class PrintContext;
class Query;
} // namespace platform

// Pieces the sales lists share: the period a list searches and the drop-down
// lists of salespeople and cities.
namespace sales {

struct Period
{
    QDate first;
    QDate last;
};

// The period typed in the two fields. A field that does not hold a date is
// told in plain words, with the focus put on it, and gives nothing: the
// caller leaves the list as it was.
std::optional<Period> typedPeriod(platform::DateEdit *first, platform::DateEdit *last);

// The sales lists' drop-down of codes and names, as wide as its longest
// name and never narrower than twenty characters.
class ListCombo : public RefreshingCombo
{
    Q_OBJECT

public:
    explicit ListCombo(QWidget *parent = nullptr);
};

// An item of the grid's popup menu (the grid shows its actions as its popup)
// that runs the handler through the error box.
QAction *popupItem(platform::DBGrid *grid, const char *name, const QString &caption,
                   std::function<void()> handler);

// The salespeople (employees who earn commission), by name: the nickname, or
// the name when there is none.
platform::Query *salespeopleList(QObject *owner);

// "Impresso em: " with the job's date and time, as a listing's header shows it.
QString printedAt(const platform::PrintContext &c);

} // namespace sales

