#pragma once

#include "core/fiscal/outgoinginvoice.h"

#include <stdexcept>

namespace platform {
class Connection;
}

// Goods going back to a supplier: the return typed as a billed order of its
// own (pedido.devolucao 'S', the typed-order steps of invoice typing), and its
// save. A total return takes the goods out of the physical stock with one 'SD'
// row per line; either kind issues the return invoice, whose lines lower the
// fiscal stock, pointing to the supplier's purchase invoice. All of it one
// transaction on the locked order.
namespace invoicing::supplierreturn {

// A new return order, billed today, for customer 1 until the supplier is
// typed; gives its number.
qint64 create(platform::Connection *connection = nullptr);

struct Save
{
    qint64 numped = 0;
    qint64 supplier = 0;      // the supplier's customer code
    qint64 purchaseNote = 0;  // the number of the supplier's invoice returned
    bool total = true;        // "Total": the physical stock moves as well
};

// The return order has no lines: nothing is written.
class NoLines : public std::runtime_error
{
public:
    NoLines() : std::runtime_error("return without lines") {}
};

// The supplier, read again under lock at the Save, is no longer a supplier
// (deleted or unmarked meanwhile) or has no state: nothing is written.
class SupplierRefused : public std::runtime_error
{
public:
    enum Reason { Gone, NoState };
    SupplierRefused(Reason reason, qint64 supplier)
        : std::runtime_error("supplier refused"), reason(reason), supplier(supplier)
    {
    }
    Reason reason;
    qint64 supplier;
};

// Writes the order's supplier and purchase invoice, moves the stock and issues
// the invoice. The ICMS rate is the supplier's PercICMS, its base reduced by
// the supplier's reducaoicms; the CFOP the parameters' return CFOP within or
// across the company's state. Throws NoLines, SupplierRefused, OrderAlreadyInvoiced,
// NoInvoiceNumber or platform::DatabaseError having written nothing.
IssuedInvoice save(const Save &save, platform::Connection *connection = nullptr);

} // namespace invoicing::supplierreturn
