#pragma once

#include <QList>
#include <QString>

#include <optional>

// The arithmetic of a purchase order's lines, apart from the window.
namespace purchases {

// The unit price less the discount, a percentage of it; three decimals, as
// the net value box shows it.
double netUnitPrice(double unitPrice, double discountPercent);

// The net unit price times the quantity, at the cent.
double lineTotal(double netUnitPrice, double quantity);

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
