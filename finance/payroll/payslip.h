#pragma once

#include "platform/numbers/money.h"

#include <QHash>
#include <QList>
#include <QString>

// The payslip: the amounts the clerk types, the net pay they give and the
// lines its printout shows.
namespace finance {

enum class PayslipSide { Earning, Deduction };

struct PayslipItem
{
    QString code;
    QString description;
    QString column; // of contaspagar
    PayslipSide side;
};

// Every amount that makes the net pay, in the printout's order. The bonus
// (Premio) is in the net pay, so it has a line of its own: what the slip
// prints then adds up to the net pay it prints.
const QList<PayslipItem> &payslipItems();

// The amounts of a payslip by column name; a column missing reads as zero.
using PayslipAmounts = QHash<QString, platform::Money>;

// Earnings less deductions, unrounded. The FGTS deposit and the counts of
// hours and absences take no part.
platform::Money netPay(const PayslipAmounts &amounts);

// The description of an item on a payslip of that type: the base salary of an
// advance ("D") is printed as the advance.
QString itemDescription(const PayslipItem &item, const QString &tipo);

} // namespace finance
