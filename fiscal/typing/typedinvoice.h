#pragma once

#include "core/fiscal/outgoinginvoice.h"
#include "platform/data/rowasread.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {
class Connection;
class Query;
}

// The invoice typed by hand on the typing window: its kind, the CFOP and the
// ICMS rate that kind and the customer give it, and its build from the typed
// order through the one invoice writer. Every tax of a line (ICMS truncated
// to three places, the footwear ST of Ceará, PIS and COFINS) is worked out in
// one statement, in decimals, from the order's lines.
namespace invoicing::typed {

// The kinds of the "Tipo Nota:" choice, in its order.
enum Kind {
    Venda = 0,
    RemessaConserto,
    SimplesRemessa,
    Garantia,
    Bonificacao,
    DevolucaoCompra,
    DevolucaoConserto,
    DevolucaoSimplesRemessa,
    DevolucaoGarantia,
    Outras,
};
const QStringList &kindCaptions();

// The parameters' columns holding a kind's CFOP within the company's state
// and to another; empty for "Outras", whose CFOP is typed.
struct CfopColumns
{
    QString within;
    QString across;
};
CfopColumns cfopColumns(Kind kind);

// "Outras" with a typed entry CFOP (invoicing::isEntryCfop) brings the goods
// in: the header is marked as an entry, the fiscal stock rises by the lines
// and the stock check lets any quantity pass. Every other invoice takes them out.
bool bringsGoodsIn(Kind kind, const QString &typedCfop);

// What the invoice's CFOP and rate are chosen from.
struct Facts
{
    QString companyUf;
    QString regime; // cadempresa.regrecolhimento
    QString crt;    // cadempresa.CRT
    QString customerUf;
    QString customerCpf;
    double internalRate = 0;
    double externalRate = 0;
    QString cfopWithin; // the chosen kind's parameters (the typed CFOP for "Outras")
    QString cfopAcross;
};

struct Choice
{
    QString cfop; // trimmed, four characters
    double rate = 0;
};

// The invoice's CFOP is not four characters: nothing is written.
class InvalidCfop : public std::runtime_error
{
public:
    InvalidCfop() : std::runtime_error("invalid cfop") {}
};

// The invoice CFOP by the customer's state and the invoice's ICMS rate;
// throws InvalidCfop.
Choice choose(const Facts &facts);

// The facts of an invoice of this kind for this customer, as the database
// holds them now.
Facts readFacts(Kind kind, const QString &typedCfop, qint64 codcli, platform::Connection *connection = nullptr);

// The typed order has no lines: nothing is written.
class NoLines : public std::runtime_error
{
public:
    NoLines() : std::runtime_error("typed order without lines") {}
};

// Builds the invoice of the typed order: one line per order line (newest
// first), the header summed from them with the ST totals and the order's
// weight, the fiscal stock of every line's product moved once (raised for an
// entry), the order marked, the numbering advanced; all or nothing. Throws
// InvalidCfop, NoLines, OrderAlreadyInvoiced, NoInvoiceNumber or
// platform::DatabaseError having written nothing.
IssuedInvoice build(qint64 numped, qint64 codcli, Kind kind, const QString &typedCfop,
                    platform::Connection *connection = nullptr);

// The order as the typing window showed it: its header (the customer among
// its columns) and its lines as read, and the total it showed under them.
struct OrderAsShown
{
    platform::sql::RowAsRead header;
    QList<platform::sql::RowAsRead> lines;
    platform::Money total;
    // Over an order taken over, the typing's own order (typedorder::takeOver):
    // its lines are among those shown, the lines it took off are not, and the
    // build keeps them (typedorder::keepTyping). 0 otherwise.
    qint64 typing = 0;
    // The order's lines the typing took off, each as the grid showed it then.
    QList<platform::sql::RowAsRead> takenOff = {};
};

// The order's header as the typing window read it (its number, customer,
// discount and net), its customer told by code and name when it changed.
platform::sql::RowAsRead headerAsShown(const platform::Query &header, platform::Connection *connection = nullptr);

// As build, for the order the clerk saw and for the customer its header
// showed: under the order's lock the header must still name that customer
// and hold the discount and net shown, and the lines must still be those
// shown (none added, none gone, each with the product, quantity, prices and
// value shown) and add up to the total shown; else nothing is written (the
// typing kept whole) and platform::sql::RowChanged names what changed. The
// order's totals are then written from the lines invoiced.
IssuedInvoice build(qint64 numped, Kind kind, const QString &typedCfop, const OrderAsShown &shown,
                    platform::Connection *connection = nullptr);

} // namespace invoicing::typed
