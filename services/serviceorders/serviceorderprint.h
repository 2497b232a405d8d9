#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"

#include <QImage>
#include <QString>

namespace platform {
class PrintJob;
}

// What the printed service order shows: its lines (serviceOrderPrintSql), each
// row carrying the order and its customer, and the order's figures.
struct ServiceOrderPrint
{
    const platform::ReportRows *lines = nullptr;
    platform::Money entryGrams;  // the lines' entry weights added up
    platform::Money exitGrams;   // and their exit weights
    platform::Money bathGold;    // gold the bath takes, lines sold by gold alone
    platform::Money labourGold;  // gold the labour takes, likewise
    platform::Money net;         // the order's total
    platform::Money goldValue;   // the order's value of a gram of gold
    QImage barcode;              // the order number in Codabar
    QString printedBy;
};

// The statement of the rows a service order prints, with :numped: by product
// reference, then description.
QString serviceOrderPrintSql();

// The gold the order's value buys: the value over the gold value, truncated
// to the cent; 0 without a gold value.
platform::Money goldOfOrder(platform::Money net, platform::Money goldValue);

// The order on the job (66 x 96 at 12 cpi): a ruled form with the customer on
// every page, 34 lines a page, then on the last page the weight and gold
// totals, the total in words, the order's barcode and the customer's signature.
void printServiceOrder(platform::PrintJob &job, const ServiceOrderPrint &order);

// The picture of an order number's barcode, as the printout places it.
QImage serviceOrderBarcode(qint64 numped);
