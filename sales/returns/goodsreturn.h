#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Goods a customer gives back, kept as one `troca` header with its lines in
// `trocaitens`: the merchandise exchange (which credits the customer and puts
// the goods back into stock) and the warranty return (which only records
// them). Each change here is one transaction; a sale line is locked while
// what it has given back is counted, so two workstations returning the same
// line cannot both pass the check.
namespace goodsreturn {

// A new header, stored at once: today, now, the logged-in user, order 0,
// still being typed (EmDigitacao 'S') until its Save.
qint64 open();

// The header and every line of it, or nothing.
void discard(qint64 codtroca);

// Takes out the line `lines` stands on, of a return or exchange still being
// typed, only as its grid shows it (quantity and price).
// platform::sql::RowChanged, with nothing written, tells what another
// workstation changed meanwhile; `savedElsewhere` when it saved the whole.
void removeLine(const platform::Query &lines, qint64 codtroca, const QString &savedElsewhere);

// A returned quantity as typed, decimal comma ("1,5" is one and a half), up
// to the thousandth a sale line keeps. Nothing, with `refusal` set to what the
// user reads, for text that is no number, for 0 and for less, and for a
// quantity with more decimals or beyond what a quantity may be.
std::optional<double> typedQuantity(const QString &text, QString *refusal = nullptr);

enum class Refusal {
    None,
    AlreadyReturned, // the exchange: the line has given something back before
    AboveSold,       // more than the line sold
    LineGone,        // the sale line is no longer there
};

struct ReturnedLine
{
    qint64 codtroca = 0;
    qint64 coditem = 0; // the sale line
    double qtde = 0;
    // The sale line as the window showed it: under its lock it must still
    // be so (platform::sql::RowChanged, nothing written, names what changed).
    const platform::sql::RowAsRead *asShown = nullptr;
    // Its order as the window listed it, locked before the line.
    const platform::sql::RowAsRead *orderAsShown = nullptr;
};

// The exchange takes a line back once only, at most what it sold, at the
// price the customer paid for it: the line's total after its discount over
// its quantity.
Refusal exchangeLine(const ReturnedLine &line);

// The warranty return takes back, over any number of returns, at most what
// the line sold, at the line's unit price.
Refusal warrantyLine(const ReturnedLine &line);

// What the lines of a return or exchange are worth (quantity times price), in cents.
platform::Money returnTotal(qint64 codtroca);

// The warranty return saved: it records its lines, as typed, and no longer
// counts as being typed.
// False, with nothing written, when another return of one of its lines was
// saved meanwhile and the two together give back more than was sold.
bool saveWarranty(qint64 codtroca);

// ReturnedElsewhere: a line of it was given back meanwhile by another
// exchange or return, saved first; nothing is written.
enum class SaveResult { Saved, Gone, ReturnedElsewhere };

// The exchange as its window showed it: the order's row (its customer, its
// value, and the billing and counting that let it give goods back) and the
// sale line of each line given back, each as read.
struct ExchangeAsShown
{
    platform::sql::RowAsRead order;
    QList<platform::sql::RowAsRead> lines;
};

// Stores the exchange for its order, books the customer's credit of the
// returned lines' worth and puts the returned quantities back into stock
// (resale products; every line gets its 'EN' row of the order). Under the
// order's lock, the order and the sale lines given back must still be as
// shown, and the order have a customer: else nothing is written and
// platform::sql::RowChanged tells what changed.
SaveResult saveExchange(qint64 codtroca, const ExchangeAsShown &shown);

} // namespace goodsreturn
