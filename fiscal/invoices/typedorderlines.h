#pragma once

#include <QString>

namespace platform {
class Connection;
}

namespace invoicing {

struct IssuedInvoice;

// The invoice lines of an order typed into a screen of its own (a return to a
// supplier, a "nota a negociar").
struct TypedOrderLines
{
    qint64 numped = 0;
    qint64 codcli = 0; // the invoice's customer (the supplier of a return)
    QString cfop;
    double rate = 0;      // ICMS rate in percent; 0 for none
    double reduction = 0; // percent taken off the ICMS base
};

// One invoice line per order line, in the order typed: ICMS at the rate over
// the base less its reduction, truncated to three places on the exact decimal
// base; PIS and COFINS by the product. Gives the lines written.
int writeTypedOrderLines(const IssuedInvoice &issued, const TypedOrderLines &lines,
                         platform::Connection *connection);

} // namespace invoicing
