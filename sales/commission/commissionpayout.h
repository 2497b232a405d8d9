#pragma once

#include "platform/numbers/money.h"
#include "sales/reportfields.h"

#include <QList>
#include <QString>
#include <QVariant>

// Commission is due to a salesperson only once the customer has settled the
// title: the settled installments (never the pending title of a billed
// order) whose commission has not been paid yet.
namespace sales {

// Per salesperson, by name (the nickname, else the name): the settled
// titles' value, commission and average percentage, with the CPF.
extern const char *const kCommissionList;
// The same over all salespeople.
extern const char *const kCommissionTotals;
// The titles behind one salesperson's line, by settlement date.
extern const char *const kCommissionTitles;

// What a salesperson is paid for the commissions of the titles counted: the
// sum, in cents (half a cent up), as the list shows it.
platform::Money commissionToPay(const QList<platform::Money> &commissions);

// A salesperson's line of the list, as the clerk confirmed it: the
// commission and the sales value listed (none for a payment no list showed).
struct CommissionPayee
{
    qint64 codfunc = 0;
    QString nome;
    std::optional<platform::Money> commission = std::nullopt;
    std::optional<platform::Money> sales = std::nullopt;
};

// Pays the salesperson the commission of the titles counted in the period,
// today: one payable booked as paid (account `codconta`) and each title
// counted marked as paid, all or nothing. Titles are locked while counted,
// so another workstation paying at the same time pays each title once; and
// they must still add up to the commission and sales value listed, which is
// what is paid: titles settled, changed or paid elsewhere since the list was
// read write nothing (platform::sql::RowChanged names the figure).
// Returns the amount paid; nothing when no title was left to pay.
std::optional<platform::Money> payCommission(const CommissionPayee &payee, const Period &period,
                                             const QVariant &codconta);

// "Lançamento ref. comissão de " and the salesperson's name.
QString commissionHistory(const QString &nome);

} // namespace sales
