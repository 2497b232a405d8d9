#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class Connection;
}

// A supplier bill paid in installments, booked as a run of open payables.
namespace finance {

enum class InstallmentStep {
    Days,  // each due date a fixed number of days after the one before
    Month, // each one calendar month after the one before
};

// The due dates of `count` installments from the first one. A month step
// starts from the date before it, so a day the month lacks stays shortened
// (31/01, 28/02, 28/03 ...). No dates for a count below one.
QList<QDate> installmentDueDates(QDate first, int count, InstallmentStep step, int days = 0);

// One open payable per due date, each of the whole value typed.
struct InstallmentRun
{
    qint64 codfornec = 0;
    qint64 codconta = 0;
    QString historico;
    platform::Money valor;
    qint64 numnota = 0;
    QDate dtemissaonf;
    QString duplicata;
    QString tipo;
    QVariant codfilial;
    QList<QDate> dueDates;
};

// Writes the run in one transaction: every installment or none. The entry
// date and the user are today's and the logged-in user's. Throws
// platform::DatabaseError, having written nothing.
void writeInstallments(const InstallmentRun &run, platform::Connection *connection = nullptr);

} // namespace finance
