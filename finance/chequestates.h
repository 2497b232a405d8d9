#pragma once

#include "app/chequestates.h"

// The cheque states (app/chequestates.h) and what the cheque screens of the
// cash desk make of them.
namespace finance::chequestate {

using ::chequestate::PreDated;
using ::chequestate::ForToday;
using ::chequestate::InCustody;
using ::chequestate::Deposited;
using ::chequestate::FirstReturn;
using ::chequestate::SecondReturn;
using ::chequestate::ReceivedInHand;
using ::chequestate::HandedBack;
using ::chequestate::PaidToSupplier;
using ::chequestate::ReceivedByDeposit;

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
// a cheque species still here without a state: taken at the cash desk on a
// day whose cash is not closed yet ("Encerrar Caixa" gives it its state).
extern const QString kAwaitingCashClosing;

} // namespace finance::chequestate
