#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QVariant>

namespace platform {
class Connection;
class Query;
} // namespace platform

// The order a typed invoice is made of: created billed ('S') by the typing
// window and dated billed by its invoice's build, a line written as soon as
// it is typed with the order's totals beside it, dropped whole when the
// typing is cancelled. Each step is one transaction
// that first locks the order, so an order another workstation invoiced
// meanwhile is not changed.
namespace invoicing::typedorder {

// A new billed order of the customer, of today; gives its number.
qint64 create(qint64 codcli, platform::Connection *connection = nullptr);

struct TypedLine
{
    qint64 codprod = 0;
    double qt = 0;
    platform::Money punit;
    platform::Money vlliq; // quantity x unit price
    // The line's profit figures, where the window works them out (else 0).
    double vllucro = 0;
    double perlucro = 0;
    double vllucroreal = 0;
    double perlucroreal = 0;
    // The product as the window showed it: the line takes its table price
    // and cost, and a product changed elsewhere since writes no line
    // (platform::sql::RowChanged tells what changed).
    QList<platform::sql::RowAsRead> shown = {};
};

// The product row a window read (`product`: cadprod's codprod, punit and
// pcusto among its fields), for TypedLine::shown.
platform::sql::RowAsRead productAsShown(const platform::Query &product);
// The line of order `numped` the lines' dataset (pedidoitens as "i": coditem,
// qt, punit and vlliq among its fields) is on, as read, for deleteLine and
// dropLinesAfter.
platform::sql::RowAsRead lineAsShown(const platform::Query &lines, qint64 numped);

// Why a step wrote nothing.
enum class Outcome { Done, Gone, Invoiced };

// What a line typed marks besides, in its transaction: the product's last sale
// date and the customer's last visit, today.
struct LineMarks
{
    bool lastSale = false;
    bool lastVisit = false;
};

// The line at the end of the order (next numitem), its discount against the
// product's table price and its commission; then the order's totals.
Outcome addLine(qint64 numped, qint64 codcli, const TypedLine &line, LineMarks marks = {},
                platform::Connection *connection = nullptr);
// Today as the product's last sale and as the customer's last visit, in the
// caller's transaction.
void markLastSale(const QVariant &codprod, platform::Connection *connection = nullptr);
void markLastVisit(const QVariant &codcli, platform::Connection *connection = nullptr);
// One line off, as the grid showed it (compared under its lock: a change
// meanwhile throws platform::sql::RowChanged, nothing written), then the
// order's totals.
Outcome deleteLine(qint64 numped, const platform::sql::RowAsRead &line,
                   platform::Connection *connection = nullptr);
// The order, its lines and whatever its movement rows took from the stock.
Outcome drop(qint64 numped, platform::Connection *connection = nullptr);

// An order taken over ("Importar pedido") is someone else's saved order: until
// the invoice's build it stays as saved, and what the typing changes is this
// workstation's and login's typing (db pedidotomado). The lines typed go
// into the typing's own order (billed, never dated billed: no reader counts
// it), its number given here, of the order's customer; a line of the order
// taken off is only marked. "Cancelar" (dropTyping), and the next login at
// the workstation that stopped (core/session/leftdocuments.h), give them
// back; the build keeps them (keepTyping).
qint64 takeOver(qint64 numped, qint64 codcli, platform::Connection *connection = nullptr);
// A line of the order taken over marked taken off by the typing `typing`, as
// the grid showed it (else platform::sql::RowChanged, nothing written).
Outcome takeOffLine(qint64 numped, qint64 typing, const platform::sql::RowAsRead &line,
                    platform::Connection *connection = nullptr);
// The typing dropped whole: the lines typed among those the grid showed
// (`shown`, the others are the order's own) each compared as shown (else
// platform::sql::RowChanged, nothing written), its order and its marks gone.
Outcome dropTyping(qint64 typing, const QList<platform::sql::RowAsRead> &shown,
                   platform::Connection *connection = nullptr);
// In the caller's transaction, over the order it locked: the lines typed
// moved into the order after its own, keeping their keys, the lines taken
// off deleted, the order's totals, the typing's order and marks gone.
void keepTyping(qint64 numped, qint64 typing, platform::Connection *connection = nullptr);

// The order's totals from its lines, in the caller's transaction.
void writeTotals(qint64 numped, platform::Connection *connection = nullptr);


} // namespace invoicing::typedorder
