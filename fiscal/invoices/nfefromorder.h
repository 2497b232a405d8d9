#pragma once

#include "core/fiscal/outgoinginvoice.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QHash>
#include <QList>
#include <QString>

#include <stdexcept>

namespace platform {
class Connection;
}

// The model-55 NF-e made from a counted sales order: one line per order line
// with the NF-e's own columns, the header's totals from those lines, one
// payment row for the outside issuer program, the fiscal stock lowered, the
// order stamped with the number and the parameters holding the next one, all
// in one transaction through the invoice writer.
namespace invoicing::nfe {

// The CFOP of the invoice: a person (a CPF with a digit other than zero)
// buys for consumption (5107 in the company's state, 6107 outside it), a
// company for resale (5101, 6101).
int cfopFor(const QString &customerCpf, const QString &customerUf, const QString &companyUf);

// Whether the text's digits make a number above zero (a CPF really typed,
// not a mask of blanks or zeros).
bool hasDigitsAboveZero(const QString &text);

// One order line as the invoice reads it.
struct LineInput
{
    double qt = 0;
    double punit = 0; // as stored: a unit price may carry more decimals than money

    platform::Money vlliq; // the line's net value
    double vldesc = 0;     // the line's discount; only whether it is above 0 counts
    QString cst;
};

// What the invoice writes of the line. Money keeps four decimals, as the
// figures are worked out; the price, the total and the discount are cut to
// the cent where the invoice shows them.
struct LineFigures
{
    platform::Money price;    // round(punit, 2), once, on the stored figure's exact decimal
    platform::Money total;    // round(price x qt, 2)
    platform::Money discount; // qt x punit - vlliq, to the cent, when the line has a discount
    platform::Money stBase;
    platform::Money stValue;
    double icmsRate = 0;
};

// `footwearSt`: a footwear product sold inside Ceará by a company of Ceará,
// which carries its ICMS-ST on the invoice.
LineFigures lineFigures(const LineInput &line, bool footwearSt);

// The approximate taxes of a line (the law of transparency): the line's
// amount at the cent price times the rate, to the cent.
platform::Money approximateTax(platform::Money price, double qt, double ratePercent);

// The order is not a counted sale (or no longer exists): nothing was written.
class OrderNotFound : public std::runtime_error
{
public:
    OrderNotFound() : std::runtime_error("order not found") {}
};

// The order has no line with a product: nothing was written.
class NoLines : public std::runtime_error
{
public:
    NoLines() : std::runtime_error("order without lines") {}
};

// Writes the NF-e of the order, reading the order again under its lock.
// Throws OrderNotFound, NoLines, OrderAlreadyInvoiced (it has a number, given
// on another workstation a moment ago), NumberInUse, NoInvoiceNumber or
// platform::DatabaseError, having written nothing.
IssuedInvoice generate(qint64 numped, platform::Connection *connection = nullptr);

// An order's lines as the list read them with the order, in the order the
// invoice numbers them: what the clerk's invoice is made of.
using ListedLines = QList<platform::sql::RowAsRead>;

// The lines of each of the orders, read at once.
QHash<qint64, ListedLines> linesAsListed(const QList<qint64> &numpeds,
                                         platform::Connection *connection = nullptr);

// As generate, for the order row the clerk confirmed and its lines as
// listed: under its lock the order must still be as listed (its value above
// all) and have those lines, each with the figures the invoice takes, else
// nothing is written and platform::sql::RowChanged names what changed.
IssuedInvoice generate(qint64 numped, const platform::sql::RowAsRead &confirmed,
                       const ListedLines &lines, platform::Connection *connection = nullptr);

// The order's number is not cleared while an invoice of the order stands
// (not cancelled): a second invoice would take the order's goods and fiscal
// stock again. Its cancellation gives them back and sets the order free.
class InvoiceStands : public platform::sql::RowChanged
{
public:
    explicit InvoiceStands(qint64 numnota);
    qint64 numnota;
};

// The order may be invoiced again: its number is cleared, when no invoice of
// the order stands (else InvoiceStands, nothing written: an order whose
// number names an invoice no longer valid is set free). A new invoice takes
// the next number of the parameters. Only the number the list showed
// (`shown`) is cleared: one given meanwhile at another workstation throws
// platform::sql::RowChanged, nothing written.
void clearInvoiceNumber(qint64 numped, const QVariant &shown, platform::Connection *connection = nullptr);
// The same from the list's row of the order (`order`, its figures told):
// the order changed in any other way meanwhile is not cleared either, and
// RowChanged names what changed.
void clearInvoiceNumber(const platform::sql::RowAsRead &order, const QVariant &shown,
                        platform::Connection *connection = nullptr);

} // namespace invoicing::nfe
