#pragma once

#include "core/finance/holderlog.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QList>
#include <QString>

#include <stdexcept>

namespace platform {
class Connection;
}

// The moves of a received cheque (a receivable title of a cheque species)
// between the company, the bank and the customer: each is one transaction that
// locks the title, checks its state again as it is now (another workstation
// may have moved it since the screen read it), changes it and writes the
// cheque history and the holder log beside it. A move is made only over the
// cheque as its screen showed it (`cheque`, platform/data/rowasread.h): its
// state is judged first by the move's own rule, in its words, and then every
// other column it showed, its value named, must still hold.
namespace finance::cheques {

// Why a move may not run: the box's text and icon ("Atenção"). Empty: it may.
struct Refusal
{
    QString text{};
    platform::Icon icon = platform::Icon::Warning;
    explicit operator bool() const { return !text.isEmpty(); }
};

// A move refused when it ran: the state was no longer what the screen showed.
class MoveRefused : public std::runtime_error
{
public:
    explicit MoveRefused(const Refusal &refusal);
    const Refusal &refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

// A custody batch or a bank deposit: the same life in two pairs of tables.
struct BatchKind
{
    QString table;           // custodia / deposito
    QString items;           // custodiaitens / depositoitens
    QString key;             // CodCustodia / CodDeposito, also the title's column
    QString dateColumn;      // DtCustodia / DtDeposito
    QString timeColumn;      // HrCustodia / HrDeposito
    QString state;           // what saving the batch makes of its cheques
    QString settleParameter; // 'N' there leaves the cheques open
    HolderEvent toBatch;
    ChequeEvent chequeToBatch;
    HolderEvent outOfBatch;
    ChequeEvent chequeOutOfBatch;
    QString alreadyOnBatch; // the refusal of a cheque added twice
    QString notOnBatch;     // the refusal of a withdrawal of a cheque not there
    QString thisBatch;      // "desta custódia"
    QString total;          // "O total da custódia"
};
extern const BatchKind Custody;
extern const BatchKind Deposit;

// ---- The rules, on the cheque's state and its returns so far.

Refusal returnRefusal(const QString &state, int returns);
Refusal receiptInHandRefusal(const QString &state);
Refusal withdrawalRefusal(const QString &state, const BatchKind &from);

// ---- The moves, open to every user. Each throws MoveRefused or
// platform::DatabaseError and then leaves nothing written.

// Every cheque without a state gets one: 'CP' when its due date is not its
// billing date, 'CA' when they are equal.
void classifyUnstatedCheques(platform::Connection *connection = nullptr);

// Returned by the bank: the title is open again. Gives which return it was.
int returnCheque(const HolderLog &log, const platform::sql::RowAsRead &cheque,
                 platform::Connection *connection = nullptr);

// The customer paid the cheque's value in cash: the title settled as cash.
void receiveInHand(const HolderLog &log, const platform::sql::RowAsRead &cheque,
                   platform::Connection *connection = nullptr);

// Out of the batch that holds it, back to 'CP': its row on the batch goes, the
// settlement and the batch number stay on the title.
void withdraw(const HolderLog &log, const platform::sql::RowAsRead &cheque, const BatchKind &from,
              platform::Connection *connection = nullptr);

// An open cheque settled as cleared into the user's cash account; its state
// stays.
void conciliate(const HolderLog &log, const platform::sql::RowAsRead &cheque,
                platform::Connection *connection = nullptr);

// ---- Batches. A batch exists from its opening; saving makes it final and
// moves its cheques, cancelling deletes it with its rows.

// A new batch of the user, dated today; its number.
qint64 openBatch(const BatchKind &kind, platform::Connection *connection = nullptr);

// The cheque onto the open batch, with its value, number and bank. Refused
// when it may not go on a batch or already stands on this one. The cheque as
// a window showed it (`cheque`, its key the codrec) is compared under the
// batch's lock: changed elsewhere since it was read, platform::sql::RowChanged
// is thrown with nothing written.
void addToBatch(const BatchKind &kind, qint64 batch, const platform::sql::RowAsRead &cheque,
                platform::Connection *connection = nullptr);
void addToBatch(const BatchKind &kind, qint64 batch, qint64 codrec,
                platform::Connection *connection = nullptr);
// The batch's line as its grid showed it, compared under its lock: a change
// meanwhile throws platform::sql::RowChanged with nothing written.
void removeFromBatch(const BatchKind &kind, qint64 batch, const platform::sql::RowAsRead &item,
                     platform::Connection *connection = nullptr);
void cancelBatch(const BatchKind &kind, qint64 batch, platform::Connection *connection = nullptr);

struct BatchHeader
{
    qint64 numBanco = 0; // bancos.codbanco
    QString agencia;
    QString contaCorrente;
    QDate date;
};

// Writes the header, moves every cheque of the batch into the batch's state
// (settling them unless the parameter says 'N') and writes each one's holder
// row (the batch's bank) and history row. A cheque that meanwhile went
// elsewhere is taken off the batch and the save refused, so that the clerk
// sees what is left and saves again. Saved only as the batch shows it: its
// total (`shownTotal`) and each cheque's value, number and bank as the batch
// holds them must still be the cheque's; one changed at another workstation
// refuses the save, and the batch takes the cheque as it now is, to be
// checked and saved again. A bank code that names no bank refuses a batch
// with cheques.
void saveBatch(const BatchKind &kind, qint64 batch, const BatchHeader &header, const HolderLog &log,
               platform::Money shownTotal, platform::Connection *connection = nullptr);

} // namespace finance::cheques
