#pragma once

#include "platform/numbers/money.h"

#include <QList>
#include <QString>

#include <optional>

// The arithmetic of a purchase order's lines, apart from the window.
namespace purchases {

// The unit price less the discount, a percentage of it, worked out on the
// figures as typed and rounded once to three decimals, halves away from zero,
// as the net value box shows it.
platform::Money netUnitPrice(double unitPrice, double discountPercent);

// The net unit price times the quantity, worked out exactly and rounded once
// to the cent, halves away from zero, as the total box shows it.
platform::Money lineTotal(double netUnitPrice, double quantity);

// A line as the printed order reads it.
struct PrintedLine
{
    QString und;
    double qtde = 0;
    double vlunit = 0;
    double vlliq = 0;
};

// The printed order's totals: quantities by unit (kilograms take 'KG' and
// 'G', grams 'GR', pieces any other unit), the discount given and the net.
struct PrintedTotals
{
    int lines = 0;
    double kilograms = 0;
    double grams = 0;
    double pieces = 0;
    double discount = 0;
    double net = 0;
    double gross() const { return net + discount; }
};

PrintedTotals printedTotals(const QList<PrintedLine> &lines);

} // namespace purchases
