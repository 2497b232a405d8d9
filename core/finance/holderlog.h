#pragma once

#include "platform/numbers/money.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace platform {
class Connection;
}

// The holder log (portador): one row each time a receivable title or a
// received cheque is received, changes hands or moves, never changed or
// deleted afterwards. Every cash and cheque operation writes its rows through
// HolderLog, so the texts and the rule on who may write are the same
// everywhere. An operation that asks for the user's employee code (see
// employeeCodeRequired) opens its writer with open():
//
//     std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
//     if (!log)
//         return;                  // the user was told: no employee code
//     platform::Transaction transaction;
//     ...                          // the operation's own statements
//     log->write({.codrec = codrec, .event = finance::HolderEvent::FullReceipt});
//     transaction.commit();
//
// open() runs before the operation writes anything, so a refused user leaves
// nothing half-done; write() runs inside the caller's transaction. The other
// operations write for every user:
//
//     const finance::HolderLog log = finance::HolderLog::forEveryUser();
//     log.write({.codrec = codrec, .event = finance::HolderEvent::ChequeToCustody,
//                .detail = QString::number(batch), .holder = finance::Holder::bank(numbanco)});
namespace finance {

// Who holds the title after the event: exactly one column of the row.
struct Holder
{
    enum class Kind { Employee, Bank, Customer, Supplier };
    Kind kind = Kind::Employee;
    qint64 code = 0;

    // The logged-in user's employee; 0 for the administrator without one.
    static Holder employee();
    // A bank: the bank's number (bancos) for custody and deposits, an own
    // account (cadbanco) for a transfer.
    static Holder bank(qint64 code) { return {Kind::Bank, code}; }
    static Holder customer(qint64 codcli) { return {Kind::Customer, codcli}; }
    static Holder supplier(qint64 codfornec) { return {Kind::Supplier, codfornec}; }
};

// What happened to the title. The comment gives what `detail` carries and the
// holder when it is not the user's employee.
enum class HolderEvent {
    FullReceipt,           // receipt of an open title at the cash desk
    PartialReceipt,        // the title partly received
    PartialReceiptBalance, // the new title of the balance; detail: the received title's key
    SpeciesExchange,       // each title the exchange creates
    CashClosing,           // each title of the cash day closed
    LooseReceivable,       // a receivable typed by hand
    ChequeConciliation,
    ChequeToCustody,       // detail: the custody batch; holder: the batch's bank
    ChequeToDeposit,       // detail: the deposit batch; holder: the deposit's bank
    FirstReturn,           // returned by the bank
    SecondReturn,
    ReceiptInHand,         // the customer paid the cheque in cash
    WithdrawalFromDeposit, // detail: the deposit
    WithdrawalFromCustody, // detail: the custody batch
    HandBackToCustomer,    // detail: the typed history; holder: the customer
    SupplierPayment,       // detail: the payable's key; holder: the supplier
    Transfer,              // detail: the typed history; holder: the one chosen
};

// The row's history: the event's words and the moment ("dia 16/03/2026 às
// 10:30:00 por MARIA"), as `at` on the workstation and `login` give them.
QString holderHistory(HolderEvent event, const QString &detail, const QDateTime &at,
                      const QString &login);

// Whether the event's holder is the user's employee (else the caller names it).
bool holderIsEmployee(HolderEvent event);

// Whether the operation writing the event asks for the user's employee code:
// the receipts (whole and partial), the cash closing, the receivable typed by
// hand, the supplier payments and the transfer to another holder. The cheque
// movements, custody, deposits, conciliation, the species exchange and the
// hand-back to the customer write for every user; a user without an employee
// is then written as the employee 0.
bool employeeCodeRequired(HolderEvent event);

struct HolderEntry
{
    qint64 codrec = 0; // the title; 0 for a cash line of a supplier payment
    HolderEvent event = HolderEvent::FullReceipt;
    QString detail = {};
    std::optional<Holder> holder = {}; // required unless holderIsEmployee(event)
};

// Refusal of a user who is not the administrator and has no employee code.
extern const QString kMissingEmployeeMessage;

// Thrown by write() when the user may not write the event (the login changed
// since open()); the caller's transaction is rolled back.
class HolderLogRefused : public std::runtime_error
{
public:
    HolderLogRefused();
};

class HolderLog
{
public:
    // The writer of an operation that asks for the employee code: refuses a
    // user other than the administrator (user code "1") whose employee code is
    // "0" or empty, telling them with kMissingEmployeeMessage ("Atenção"), and
    // gives nullopt.
    static std::optional<HolderLog> open(QWidget *parent,
                                         platform::Connection *connection = nullptr);
    // The writer of an operation open to every user.
    static HolderLog forEveryUser(platform::Connection *connection = nullptr);
    // Whether the user has what open() asks for, without telling anybody.
    static bool userMayWrite();

    // Inserts one row on the connection, inside its open transaction when it
    // has one: the server's date and time, the holder, the history made with
    // the clock's moment and the login, the user's code and login. Throws
    // std::logic_error for a missing holder, HolderLogRefused (an event whose
    // operation asks for the employee code, for a user without one), and
    // platform::DatabaseError.
    void write(const HolderEntry &entry) const;
    // The same row for every title a query of the program lists, in its
    // order, in one statement: `key` the title's key column and `from` the
    // query from its FROM on (without values to bind; ending in "for update"
    // it locks the titles it reads); entry.codrec is not used. Gives the rows
    // written.
    int writeEach(const QString &key, const QString &from, const HolderEntry &entry) const;

private:
    explicit HolderLog(platform::Connection *connection) : m_connection(connection) {}
    platform::Connection *m_connection;
};

// ---- The cheque history (extratocheque): one row per event of a received
// cheque, beside its holder-log row.

enum class ChequeEvent {
    SentToCustody,         // detail: the bank's name
    Deposited,             // detail: the bank's name
    FirstReturn,
    SecondReturn,
    PaidInHand,
    WithdrawnFromDeposit,  // detail: the deposit
    WithdrawnFromCustody,  // detail: the custody batch
    HandedToCustomer,      // detail: the customer's name (the login follows)
    PaidToSupplier,        // detail: the supplier's name
};

QString chequeHistory(ChequeEvent event, const QString &detail, const QString &login);

// Inserts the cheque's row with the server's date and time, the user's code
// and login; inside the caller's transaction.
void writeChequeHistory(qint64 codrec, platform::Money valor, ChequeEvent event,
                        const QString &detail, platform::Connection *connection = nullptr);

} // namespace finance
