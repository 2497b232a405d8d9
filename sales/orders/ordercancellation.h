#pragma once

#include <QString>

// The cancellation of a sales order that is not yet split at the cash desk:
// its pending title goes, the stock its sale or billing lowered comes back,
// and the order is deleted with its lines and movement rows, or, when it
// already has an invoice, only taken out of the statistics. All of it is one
// transaction that first locks the order, so two workstations cancelling
// (or a cash desk splitting) the same order cannot both write.
namespace platform::sql {
struct RowAsRead;
}

namespace ordercancellation {

// The orders that may be cancelled, whose customer's name begins with
// :texto: not billed, or billed and waiting for the payment split.
QString listSql();

enum class Outcome {
    Deleted,   // header, lines and movement rows are gone
    Withdrawn, // the invoiced order stays, out of the statistics
    Changed,   // another workstation got there first: nothing written
    Netted,    // its billing used up an exchange or a credit: nothing written
    Kept,      // another document made of it still stands: nothing written
};

// The box the user sees when the order changed under them.
extern const QString kChanged;
// The box of an order whose billing netted an exchange or a credit: only
// the cash desk's reversal gives those back, so it is undone there first.
extern const QString kNetted;

// What other documents made of the order and still keep, in the words the
// clerk reads, or empty: a credit its exchange gave the customer, a warranty
// return of its goods, a commission paid on it. Those stand for money or
// goods that changed hands on the strength of the sale, so the order stays
// while they do. (A delivery load only lists its orders: one cancelled
// simply leaves it.) Read under the order's lock.
QString keptByOthers(qint64 numped);

// `invoiceConfirmed`: the user was asked about an invoice and said yes; an
// order found invoiced now without that answer is left alone (Changed). On
// Kept, `kept` gets keptByOthers' words. With `listed`, the order as the
// list showed it: changed meanwhile, nothing is deleted and
// platform::sql::RowChanged names what changed.
Outcome cancelOrder(qint64 numped, bool invoiceConfirmed, QString *kept = nullptr,
                    const platform::sql::RowAsRead *listed = nullptr);

// What changed in the order since the list read it, under the order's lock,
// in the clerk's words ("O pedido 12 foi alterado…", a figure by its name);
// empty when it is as listed.
QString listedOrderChanged(const platform::sql::RowAsRead &listed);

} // namespace ordercancellation
