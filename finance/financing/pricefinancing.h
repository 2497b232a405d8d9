#pragma once

#include "platform/numbers/money.h"

#include <QString>

namespace finance {

// A loan or a sale financed under the PRICE (French) system: equal monthly
// instalments that pay the month's interest on the balance and the rest of
// the principal.
struct PriceFinancing
{
    double coefficient = 0;       // i / (1 - 1 / (1 + i)^n): the instalment of each real financed
    platform::Money instalment;   // amount x coefficient
    platform::Money interest;     // instalment x n - amount
    platform::Money finalAmount;  // instalment x n
};

// Why the figures cannot be worked out, "" when they can: a monthly rate or a
// number of instalments of zero or below leaves the coefficient undefined.
QString priceFinancingRefusal(double ratePercent, double instalments);

// The figures of `amount` financed at `ratePercent` a month in `instalments`
// (fractions too). The coefficient is a ratio, worked out in floating point;
// each amount comes from the unrounded instalment and is rounded once, half
// away from zero, to the cent, as the screen shows it. Throws
// std::domain_error when priceFinancingRefusal refuses the figures, and
// std::overflow_error for amounts beyond Money's range.
PriceFinancing priceFinancing(platform::Money amount, double ratePercent, double instalments);

} // namespace finance
