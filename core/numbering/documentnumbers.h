#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform {
class Connection;
}

// Document numbering: the next number of a series is taken from the counter
// that keeps it, read under a lock of the counter's row and advanced in the
// same transaction (the caller's, when it has one), so two workstations
// taking a number at the same moment take two numbers, and a document that
// fails and rolls back gives its number back. Never max(...) + 1 over the
// documents: two workstations could both read the same max.
//
// Every series lives here: the outgoing invoice's number and fiscal seal, the
// product screen's barcode counter, and any later one (a block of Serie D
// slips numbered by the system, a receipt's own number) as another Counter.
namespace numbering {

// A counter: columns of a table's row, all taken together and each advanced
// by one. The row read is the first by `key`; the advance changes that row,
// or every row of the table when `everyRow` (the parameters' invoice
// counters, kept alike in every row).
struct Counter
{
    QString table;
    QString key;
    QStringList columns;
    bool everyRow = false;
    // The advance writes the value taken plus one (into every row the advance
    // changes) instead of raising each row by one: the rows agree after it.
    bool nextAsValue = false;
};

// The parameters' invoice counters: numnota and SeloFiscal.
const Counter &invoiceCounter();
// The parameters' invoice number alone, written back as the next value: the
// NF-e made from an order takes no fiscal seal.
const Counter &invoiceNumberOnlyCounter();
// The parameters' barcode counter: BarrasAtual.
const Counter &barcodeCounter();

// The values the counter's columns hold, taken, the counter then advanced.
// None, and nothing advanced, when the table has no row or `usable` refuses
// the values (a number that makes no valid document).
std::optional<QVariantList> take(const Counter &counter,
                                 const std::function<bool(const QVariantList &)> &usable = {},
                                 platform::Connection *connection = nullptr);

// An outgoing invoice's number and fiscal seal: those the parameters hold,
// with their series (serienf); the parameters then hold the next ones.
struct InvoiceNumber
{
    qint64 number = 0;
    qint64 seal = 0;
    QString series;
};
std::optional<InvoiceNumber> takeInvoiceNumber(platform::Connection *connection = nullptr);
// The number alone (seal 0): the parameters' numnota, every row then holding
// the next one; the seal is left as it is.
std::optional<InvoiceNumber> takeInvoiceNumberOnly(platform::Connection *connection = nullptr);

// The next number of the barcode counter when `usable` takes it (the product
// screen and the product register make an EAN-13 of it).
std::optional<qint64> takeBarcodeNumber(const std::function<bool(qint64)> &usable,
                                        platform::Connection *connection = nullptr);

} // namespace numbering
