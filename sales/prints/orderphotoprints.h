#pragma once

#include "platform/print/bands.h"
#include "platform/print/graphicreport.h"

#include <QImage>
#include <QString>

// The printouts of an order with product pictures, and the quote re-priced
// by the customer's mark-up.

// The order's lines as the photo printouts read them: plated descriptions,
// the photo file by reference (folder + reference + ".jpg").
platform::TableRows readPhotoLines(qint64 numped, const QString &photoFolder);

// The picture a card shows for a product without a photo.
QImage placeholderPhoto();
// A product picture from a Windows path; a null picture when it cannot be read.
QImage loadPicture(const QString &windowsFile);

// The quote with photos: two cards a row from line 2, five lines a row, the
// odd lines of the order on the left and the even ones on the right.
platform::PrintProfile photoQuoteProfile();
void printPhotoQuote(platform::PrintJob &job, const platform::TableRows &lines,
                     const QImage &placeholder);

// The sale with photos: a graphical report of two cards a row. The report
// reads the lines, which must outlive it.
platform::GraphicReport photoSaleReport(const platform::TableRows &lines);

// The quote at the customer's prices: each product's price raised by the
// mark-up (a whole amount), or its kit price when the mark-up is 0.
struct MarkUpQuote
{
    // One row per line: codprod, referencia, descricao, und, qt, preco, total.
    platform::TableRows lines{QStringList{}};
    // numped, dtpedido, obs2, the customer's columns, vendedor, the totals.
    platform::TableRows record{QStringList{}};
};
MarkUpQuote readMarkUpQuote(qint64 numped, double markUp);
platform::PrintProfile markUpProfile();
void printMarkUpQuote(platform::PrintJob &job, const MarkUpQuote &quote);

// The showcase sheet: the company's logo at the top, then nine cards a page
// (three rows of three) with the product's picture, reference and price.
platform::TableRows readShowcaseLines(qint64 numped);
platform::PrintProfile showcaseProfile();
void printShowcase(platform::PrintJob &job, const platform::TableRows &lines,
                   const QString &logoFolder, const QString &pictureFolder);
