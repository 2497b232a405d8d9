#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>

class QWidget;

namespace platform {
class PrintContext;
class ReportRows;
} // namespace platform

namespace sales {

// The period's fields as typed, for the printouts' titles.
struct PrintedPeriod
{
    QString d1;
    QString d2;
};

// The salespeople's lines with the period's totals (fields Valor and
// comissao of `totals`).
void printCommissionList(QWidget *parent, const platform::ReportRows &lines,
                         const platform::PrintContext &totals, const PrintedPeriod &period);

// The receipt the salesperson signs for the commission paid.
struct CommissionReceipt
{
    QString nome;
    QString cpf;
    platform::Money comissao;
    PrintedPeriod period;
    // The "Data:" the receipt states: the server's day, the day the
    // commission payable is booked on.
    QDate dia;
};
void printCommissionReceipt(QWidget *parent, const CommissionReceipt &receipt);

// The titles behind one salesperson's commission, with their sums.
struct CommissionTitles
{
    QString nome;
    PrintedPeriod period;
    platform::Money venda;
    platform::Money comissao;
};
void printCommissionTitles(QWidget *parent, const platform::ReportRows &titles,
                           const CommissionTitles &summary);

} // namespace sales
