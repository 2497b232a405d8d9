#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "platform/data/rowasread.h"

namespace finance {
class HolderLog;
}

// Customer credits (credcli): what the company owes a customer, used up at the
// next billing, and the cheques handed back to their customers.
namespace finance::credit {

// Reverses an available credit, in one transaction: the paid payable of minus
// its value on the reversal account, and the credit closed by the user and
// pointing at that payable. The credit is locked and read again first, so a
// credit another workstation used or reversed meanwhile writes nothing; and
// it is reversed only as the list showed it (`credit`,
// platform/data/rowasread.h): one changed since throws
// platform::sql::RowChanged, its value named.
enum class Reversal { Done, AlreadyClosed, Gone };
Reversal reverseCredit(platform::sql::RowAsRead credit);

// Why a credit may not be changed in the typed-credit window: one a billing
// used or that was reversed; nullopt when it may.
std::optional<QString> creditEditRefusal(const QString &dtBaixaCredito);

extern const QString kAlreadyReversed; // "Este crédito já está estornado."

// What the clerk gives back to the customer.
struct ChequeReturn
{
    qint64 codrec = 0;
    qint64 codcli = 0;
    QString history; // as typed
    // The cheque as the window shows it; none: as it is now.
    std::optional<platform::sql::RowAsRead> asShown = std::nullopt;
};

extern const QString kHandedBack; // a cheque already with its customer
extern const QString kNotACheque; // a title of another species
extern const QString kTitleGone;

// Why a title may not be handed back as a cheque (its state and the type of
// the species it was created in); nullopt when it may.
std::optional<QString> chequeReturnRefusal(const QString &statusCH, const QString &speciesType);

// Hands the cheque back, in one transaction: the holder-log row naming the
// customer, the cheque-history row, and the title settled as 'CDC'. The title
// is locked and judged again as it is now; a refusal (its text) writes
// nothing. Then it must still be the cheque as the window showed it, its
// value named: one changed meanwhile throws platform::sql::RowChanged.
std::optional<QString> returnChequeToCustomer(const ChequeReturn &handBack, const HolderLog &log);

} // namespace finance::credit
