#pragma once

#include <QString>

// The states of a received cheque (contasreceber.StatusCH): a received cheque
// is a receivable title of a species of tipo 'CH'. Null until the cash closing
// or the cheque control classifies it.
namespace finance::chequestate {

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

// The legend the cheque screens show ("CP = cheque pre-datado"); "" for a
// state without one.
QString legend(const QString &state);

// Conditions on the columns of contasreceber (not aliased) for the cheque
// pickers, to be put after "where" or "and":
// custody and deposit take a cheque species with a state other than 'RM',
// 'PF', 'CC', 'CDP', 'CDC' (a null state is not offered), neither in custody
// nor passed to a supplier;
extern const QString kCustodyOrDepositPick;
// a supplier payment takes a cheque species with a state other than 'CDP'
// or 'CDC' (a null state is not offered), neither in custody nor passed on.
extern const QString kSupplierPaymentPick;

} // namespace finance::chequestate
