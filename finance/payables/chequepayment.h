#pragma once

#include "core/finance/holderlog.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Connection;
class Query;
}

// Paying payables with received customer cheques and cash: the payment is
// built as lines of pagtitulo while the dialog is open; processing hands the
// cheques over to the supplier and settles the titles.
//
// A payment's lines and its supplier credit are kept under its settlement
// code, the key its titles get as coddebitobaixa and the holder log names:
// the payable's own key for one title, the highest selected key for several
// (settlementCode). Whatever reads them back (the supplier cheque report, the
// payment's undo, the credits list) finds them under that one key.
namespace finance {

// The settlement code of a payment of these payables: the highest key; 0 for none.
qint64 settlementCode(const QList<qint64> &coddebitos);

// What is left to pay of a debt once the lines and the discount are taken off;
// negative when the lines pass the debt.
platform::Money paymentBalance(platform::Money due, platform::Money paid,
                               platform::Money discount = {});

// Names one bound value per key (":k0, :k1, ...") for an "in (...)" list and
// binds them on the query, whose text takes the list as %1.
void setKeyList(platform::Query &query, const QString &sqlWithList, const QList<qint64> &keys);

// The lines of a payable are written only under its row lock and while it is
// open: a payment being processed, which locks its payables first, never sees
// them change, and no line goes to a title already settled (its cheque would
// be kept from every other payment). Each write is one transaction, run again
// whole when the server gives its place to another workstation's.

// A received cheque's line added to a payment, unless the cheque is no longer
// usable or already pays in a line (of this payment or of another one).
// False when the line was not added; throws SettlementRefused
// (kAlreadySettled) when the payable is settled or gone.
struct ChequeLine
{
    qint64 codrec = 0;
    qint64 coddebito = 0; // the payable the line belongs to
};
bool addChequeLine(const ChequeLine &line, platform::Connection *connection = nullptr);

// A cash line (codrec 0) of the amount; throws as addChequeLine.
void addCashLine(qint64 coddebito, platform::Money valor, platform::Connection *connection = nullptr);

// What is left of a payment paid in cash: the debt less the lines of its
// payables, read under their locks, and the discount, written as a cash line
// under `lineKey`. The amount written, or nothing when nothing is left to pay;
// throws as addChequeLine.
struct CashBalance
{
    QList<qint64> payables;
    qint64 lineKey = 0;
    platform::Money due;
    platform::Money discount;
};
std::optional<platform::Money> payBalanceInCash(const CashBalance &payment,
                                                platform::Connection *connection = nullptr);

// Processing hands a payment's cheques to the supplier in the transaction
// that settles its payables, so the lines of a payable settled or deleted by
// other means (paid in cash at the settlement window, in part, deleted)
// paid nothing, and a cheque in one of them could never pay anything else.

// Run in the transaction that settles or deletes a payable by other means;
// it locks the payable first, so a line being added meanwhile waits for it
// and then finds it settled. Its lines go, except a line whose cheque went to
// the supplier (a payable reopened after it was paid with cheques).
void dropLinesPayingNothing(qint64 coddebito, platform::Connection *connection = nullptr);

// One line deleted, or every line of a payable, while its payable is open.
// Once it is settled or gone, only a cheque's line whose cheque is still in
// hand goes, freeing the cheque; the others are the record of how it was
// paid. Each is false when it kept a line.
// A line goes only as the grid showed it: compared under its lock, a change
// meanwhile throws platform::sql::RowChanged with nothing written.
bool deleteLine(const platform::sql::RowAsRead &line, platform::Connection *connection = nullptr);
bool deleteLinesOf(qint64 coddebito, platform::Connection *connection = nullptr);

// Whether every one of the payables is there and still open, as read now.
bool payablesOpen(const QList<qint64> &coddebitos, platform::Connection *connection = nullptr);

// For each of the payables settled or gone, its cheques' lines whose cheque
// is still in hand are deleted: what a payment refused because a payable was
// settled meanwhile leaves behind. Open payables keep their lines.
void releaseChequesOfSettled(const QList<qint64> &coddebitos,
                             platform::Connection *connection = nullptr);

// The lines' sum.
platform::Money linesTotal(const QList<qint64> &coddebitos,
                           platform::Connection *connection = nullptr);

// What processing writes for the lines of a payment: the supplier's credit,
// and for each line, cash lines included, the holder-log row naming the
// supplier, the cheque passed to the supplier and its history row. Runs in the
// caller's transaction; the payables are locked, their lines read again and the
// cheques locked and checked still usable first.
struct ChequeHandOver
{
    QList<qint64> coddebitos;   // the payables whose lines are handed over
    qint64 logKey = 0;          // the payable the holder log names
    qint64 codfornec = 0;
    QString fornecedor;         // for the cheques' history
    platform::Money credit;     // the excess of the lines over the debt; zero for none
    qint64 creditKey = 0;       // the payable the credit is booked under
    bool settleCheques = false; // the handed-over cheques are settled as receivables
    // The lines' sum the clerk processed: lines added or deleted since, at
    // another workstation, change what the credit and the settlement stand on.
    platform::Money confirmedTotal;
    // What the payables are booked as paid with this payment: it must be
    // what the lines pay, less the credit. None when nothing is booked.
    std::optional<platform::Money> settles = std::nullopt;
};
// Throws SettlementRefused for a cheque no longer usable or no longer worth
// what its line shows (naming the cheque and both figures), for lines that
// no longer add up to the confirmed total (kPaymentChangedElsewhere), and
// for a payment that does not pay what is booked (settlementNotThePayment).
void handOverCheques(const HolderLog &log, const ChequeHandOver &handOver,
                     platform::Connection *connection = nullptr);

// Several titles of one supplier paid together: each is settled at its value
// with the first cheque species and the user's cash box, all under the
// settlement code; a discount becomes a settled row with a negative paid
// amount; then the hand-over, whose log and credit name the settlement code,
// and every line of the titles (one left under another selected title by a
// one-title payment included) is kept under it. One transaction, the titles
// locked and read again while it runs: what it writes stands on whether they
// are open, their values and their supplier, as they are then.
// Throws SettlementRefused when a title was settled or deleted meanwhile,
// (kTitleOfAnotherSupplier) when one is no longer the hand-over's supplier's,
// and (kPaymentChangedElsewhere) when their values no longer add up to `due`.
struct TitlesPayment
{
    QList<qint64> coddebitos;
    platform::Money due; // the titles' values the payment was built on
    platform::Money discount;
    ChequeHandOver handOver; // its logKey and creditKey become the settlement code
};
void payTitlesWithCheques(const HolderLog &log, const TitlesPayment &payment,
                          platform::Connection *connection = nullptr);

// Why the settlement of this payable may not be reversed alone: it was paid
// together with other payables in one payment by cheques, whose lines and
// handed-over cheques stand under the payment's settlement code for them all
// (reopened alone, it could be paid again with its cheques already with the
// supplier). Empty when it may. Read in the caller's transaction, the payable
// locked.
QString reversalRefusal(qint64 coddebito, platform::Connection *connection = nullptr);

extern const QString kChequeNoLongerUsable; // %1: the cheque's title
extern const QString kTitleOfAnotherSupplier;
extern const QString kPaymentChangedElsewhere;
extern const QString kChequeValueChanged; // what to do, after the figure changed
// The amount a settlement books (`settled`) is not what its payment pays.
QString settlementNotThePayment(platform::Money paid, platform::Money settled);

} // namespace finance
