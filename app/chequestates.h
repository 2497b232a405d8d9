#pragma once

#include <QString>

// The states of a received cheque (contasreceber.StatusCH): a received cheque
// is a receivable title of a species of tipo 'CH'. Null until the cash closing
// or the cheque control classifies it. The cash desk moves cheques through
// these states and the reports read them, so they are kept here, below both.
namespace chequestate {

inline const QString PreDated = QStringLiteral("CP");       // held, due after today
inline const QString ForToday = QStringLiteral("CA");       // held, due today or earlier
inline const QString InCustody = QStringLiteral("CC");
inline const QString Deposited = QStringLiteral("CDP");
inline const QString FirstReturn = QStringLiteral("CD1");   // returned by the bank, open again
inline const QString SecondReturn = QStringLiteral("CD2");  // returned twice, no further return
inline const QString ReceivedInHand = QStringLiteral("RM"); // paid in cash by the customer
inline const QString HandedBack = QStringLiteral("CDC");    // the paper back with the customer
inline const QString PaidToSupplier = QStringLiteral("PF"); // TransfFornec 'S'
inline const QString ReceivedByDeposit = QStringLiteral("RDP"); // never set; refuses a return

} // namespace chequestate
