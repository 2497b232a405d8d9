#pragma once

#include "platform/print/bands.h"
#include "platform/print/graphicreport.h"
#include "sales/orders/orderdata.h"

// Printouts of an order that the orders list carries besides its menus: a
// receipt for a 48-column receipt printer, a service-order form that is
// valid only as a quote, a compact quote on a third of a sheet, and a
// graphical mirror of the order.
struct OrderExtra
{
    // The lines query (orderLinesSql), one row per line.
    platform::TableRows lines{QStringList{}};
    // One row: the order and its customer, its totals, the company (emp_...),
    // who typed it (digitador) and its salesperson (vendedor).
    platform::TableRows record{QStringList{}};
    // parcela, valor, dtvencimento, documento.
    platform::TableRows installments{QStringList{}};
};
OrderExtra readOrderExtra(const ListedOrder &order);

platform::PrintProfile receiptProfile();
void printReceipt(platform::PrintJob &job, const OrderExtra &order);

platform::PrintProfile serviceFormProfile();
void printServiceForm(platform::PrintJob &job, const OrderExtra &order);

// Printed at once, without a preview.
platform::PrintProfile compactQuoteProfile();
void printCompactQuote(platform::PrintJob &job, const OrderExtra &order);

// The report reads the order, which must outlive it.
platform::GraphicReport orderMirrorReport(const OrderExtra &order);
