/*
 * Works out a negotiated discount in percent and chooses the commission rate of a line.
 */
#include "sales/entry/countersalerules.h"

namespace countersale {

std::optional<Money> discountPercent(Money listPrice, Money price)
{
    // Past this guard the list price is above zero, so the division is defined: 80 sold at 60
    // gives 20 * 100 / 80 = 25.
    if (listPrice <= Money() || price >= listPrice)
        return std::nullopt;
    return (listPrice - price) * 100 / listPrice;
}

std::optional<Money> commissionRate(std::optional<Money> specialRate, Money productRate)
{
    if (!specialRate || specialRate->isZero())
        return productRate;
    if (specialRate->isNegative())
        return std::nullopt;
    return *specialRate;
}

} // namespace countersale
