#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

class QWidget;

namespace platform {
class Connection;
}

// Where money is booked when the action takes it from the login or the
// parameters, not from a field the clerk typed. The schema refuses a money
// row on a code its register has no row for, whichever writer sends it
// (db/89); what it cannot tell is an empty code, which it takes for "none",
// nor where the code came from. An action that moves money through the
// user's cash box or a parameter's account asks here first, and is refused,
// with nothing written, in words saying where to mend it.
namespace finance {

// The cash box every company starts with (its starting rows), which
// employees' purchases in the shop and delivery trips' expenses are paid
// from: its register row is never deleted, and a company that lost it gets
// it back with the schema's checks (db/89).
constexpr qint64 kCompanyCashBox = 1;

// The words of a refusal; the caller's transaction is rolled back.
class PlaceRefused : public std::runtime_error
{
public:
    explicit PlaceRefused(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

// The user's cash box (the login's, `CurrentCashAccount`) as money rows record
// it. Throws PlaceRefused when the login has none (empty or 0) or names a
// cash box the register does not have.
qint64 userCashBox(platform::Connection *connection = nullptr);

// The same, a refusal told in a box ("Atenção") over `window`, which then
// gets nullopt and goes on as it was.
std::optional<qint64> userCashBoxOrTell(QWidget *window);

// Whether the login names a cash box, without asking the register: a window
// that warns as it opens.
bool userHasCashBox();

// A code as the login or the parameters row holds it: 0 when there is none.
qint64 codeOf(const QVariant &value);

// A management account the action takes from the parameters row: `value` as
// read there, `field` how the parameters window names it. Throws
// PlaceRefused when it is empty, 0 or names no account.
qint64 parameterAccount(const QVariant &value, const QString &field,
                        platform::Connection *connection = nullptr);

// A payment species (`cadmoeda`) the action takes from the parameters row:
// `value` as read there, `field` how the parameters window names it. Throws
// PlaceRefused when it is empty, 0 or names no species: money booked on a
// species nobody has is counted under no species in the cash desk's
// receipts, its conference and the open titles.
qint64 parameterSpecies(const QVariant &value, const QString &field,
                        platform::Connection *connection = nullptr);

// The same, a refusal told in a box ("Atenção") over `window`, which then
// gets nullopt and goes on as it was.
std::optional<qint64> parameterSpeciesOrTell(QWidget *window, const QVariant &value, const QString &field);

// How the parameters window names the cash species.
inline const QString kCashSpeciesField = QStringLiteral("Moeda do Dinheiro");

// A column of a table a clerk's action books money in that names a row of a
// register: the schema refuses a code the register has no row for
// (db/89_finance_money_registers.sql holds the same list), and a register's
// row that one names is not deleted.
struct MoneyColumn
{
    const char *table;
    const char *column;
    const char *registerTable; // cadcliente, cadfunc, cadfornec, cadcontagerencial, cadbanco, bancos, cadmoeda
    const char *rows;          // what its rows are, for a refusal: "contas a pagar"
    bool zeroIsNone;           // 0 means none, as null does; else 0 is a code like any other
};
const std::vector<MoneyColumn> &moneyColumns();

} // namespace finance
