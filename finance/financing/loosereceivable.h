#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>

namespace platform {
class PrintJob;
}

// The rules and printouts of a receivable typed by hand, one that no sales
// order produced.
namespace finance {

// The cheque state a new cheque title is born with: "CA" when it is due today,
// "CP" on any other day; "" without a due date.
QString chequeStateOfNewTitle(QDate dueDate, QDate today);

// The accounting account a new title takes from its management account: the
// account's code when it is longer than 5 characters once trimmed, else none.
QString accountingAccountTaken(const QString &codContaN4);

// The date as the printed receipts write it: " segunda-feira , 16 de março de 2026".
QString longWrittenDate(QDate date);

// The pre-printed simple bank slip of one title (24 x 80).
struct BankSlip
{
    QDate dueDate;
    bool onPresentation = false; // "CONTRA APRESENTAÇÃO" instead of the due date
    QDate billingDate;
    QString document;
    platform::Money value;
    QString customer, cpf, cnpj;
    QString address, district, city, state, postalCode;
};
void printBankSlip(platform::PrintJob &job, const BankSlip &slip);

// The receipt of one listed title (33 x 96).
struct TitleReceipt
{
    platform::Money value;
    QString customer;
    QDate today;
    QString companyName; // razaosocial
    QString companyCnpj;
};
void printTitleReceipt(platform::PrintJob &job, const TitleReceipt &receipt);

} // namespace finance
