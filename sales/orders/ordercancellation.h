#pragma once

#include <QString>

// The cancellation of a sales order that is not yet split at the cash desk:
// its pending title goes, the stock its sale or billing lowered comes back,
// and the order is deleted with its lines and movement rows, or, when it
// already has an invoice, only taken out of the statistics. All of it is one
// transaction that first locks the order, so two workstations cancelling
// (or a cash desk splitting) the same order cannot both write.
namespace ordercancellation {

// The orders that may be cancelled, whose customer's name begins with
// :texto: not billed, or billed and waiting for the payment split.
QString listSql();

enum class Outcome {
    Deleted,   // header, lines and movement rows are gone
    Withdrawn, // the invoiced order stays, out of the statistics
    Changed,   // another workstation got there first: nothing written
    Netted,    // its billing used up an exchange or a credit: nothing written
};

// The box the user sees when the order changed under them.
extern const QString kChanged;
// The box of an order whose billing netted an exchange or a credit: only
// the cash desk's reversal gives those back, so it is undone there first.
extern const QString kNetted;

// `invoiceConfirmed`: the user was asked about an invoice and said yes; an
// order found invoiced now without that answer is left alone (Changed).
Outcome cancelOrder(qint64 numped, bool invoiceConfirmed);

} // namespace ordercancellation
