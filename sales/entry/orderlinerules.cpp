/*
 * Holds the price, discount, cost and commission arithmetic of an order line, working on the
 * values passed in and keeping no state. Two product flags steer it: cormiudeza "C" marks a chain,
 * and vendaemouro "S" a product sold by gold. proposePrice suggests a unit price and the
 * customer's discount, applyDiscount turns them into a net unit and a total, and the remaining
 * functions judge or cost the result.
 */
#include "sales/entry/orderlinerules.h"
#include "sales/entry/productsalerules.h"

namespace orderlines {

namespace {

using platform::RoundingMode;

bool is(const QString &value, const char *letter)
{
    return value == QLatin1String(letter);
}

Money percentOf(Money rate, Money base)
{
    return rate * base / 100;
}

Money rounded(Money value, int decimals)
{
    return value.roundTo(decimals, RoundingMode::HalfAwayFromZero);
}

} // namespace

bool chainByWeight(const QString &referencia)
{
    return referencia.startsWith(QLatin1String("PU")) || referencia.startsWith(QLatin1String("CO")) ||
           referencia.startsWith(QLatin1String("TE"));
}

PriceProposal proposePrice(const PricedProduct &product, const CustomerDiscounts &customer,
                           Money goldPrice, Money goldIndex)
{
    const bool chain = is(product.cormiudeza, "C");
    const bool byGold = is(product.vendaemouro, "S");
    const Money byWeight = rounded(goldPrice * goldIndex, 3);
    // A product that is no chain takes the customer's miudeza discount, whichever way it is
    // priced.
    if (!chain)
        return {customer.miudeza, false, byGold ? byWeight : rounded(product.punit, 3)};
    // Tested before the reference, so a chain sold by gold is priced by gold even when its
    // reference starts with PU, CO or TE.
    if (byGold)
        return {customer.corrente, false, byWeight};
    if (chainByWeight(product.referencia))
        return {customer.corrente, true, rounded(product.punit, 3)};
    // A chain neither sold by gold nor known by its reference gets an empty proposal.
    return {};
}

DiscountedLine applyDiscount(const PricedProduct &product, Money unit, Money discount,
                             Money quantity, Money goldIndex)
{
    const Money netUnit = rounded(unit - percentOf(discount, unit), 3);
    const bool chain = is(product.cormiudeza, "C");
    const bool byGold = is(product.vendaemouro, "S");
    if (!chain && !byGold) {
        // Shown to the thousandth as the form's mask has it, but a total the
        // cash desk collects stops at the cent.
        const Money gross = quantity * product.punit;
        // The total starts from the product's own price, whereas netUnit starts from the unit
        // passed in.
        return {netUnit, productsale::atTheCent(gross - percentOf(discount, gross)), 3};
    }
    // A chain not sold by gold is totalled on the gold index: 9.500 * 2.5 = 23.75.
    const Money measure = chain && !byGold ? goldIndex : quantity;
    return {netUnit, rounded(netUnit * measure, 2), 2};
}

bool belowCost(const QString &referencia, Money pcusto, Money unit)
{
    // A DV reference counts as costing nothing, so a price of zero or more is not below cost.
    const Money cost = referencia.startsWith(QLatin1String("DV")) ? Money() : pcusto;
    return cost > unit;
}

Money commissionRate(const CostRates &rates, const QString &tipovendedor)
{
    return is(tipovendedor, "I") ? rates.percomis : rates.PerComissExt;
}

Profit lineProfit(const CostRates &rates, const QString &tipovendedor, Money unit, Money quantity)
{
    const Money commission = percentOf(commissionRate(rates, tipovendedor), unit);
    Money taxes;
    // Taxes are taken on prconcorrente, commission and operating cost on the unit price.
    for (const Money rate : {rates.iss, rates.percdebicms, rates.percdebpiscofins, rates.perinss,
                             rates.perirpj, rates.percsll, rates.percofins})
        taxes += percentOf(rate, rates.prconcorrente);
    const Money operating = percentOf(rates.percustoop, unit);
    const Money cost = rates.pcusto + taxes + commission + operating;
    const Money realCost = cost - operating;
    const Money sold = unit * quantity;
    // With a cost of 80, 15 of it operating, two units at 100 give a profit of 40 and a real
    // profit of 70, or 20 and 35 percent.
    Profit profit{sold - quantity * cost, {}, sold - quantity * realCost, {}};
    // A zero price would divide by zero, so the percentages keep their defaults.
    if (!unit.isZero()) {
        profit.percent = (unit - cost) * 100 / unit;
        profit.realPercent = (unit - realCost) * 100 / unit;
    }
    return profit;
}

Money lineCommission(const CostRates &rates, const QString &tipovendedor, Money unit,
                     Money quantity)
{
    if (rates.percomis <= Money())
        return {};
    return percentOf(commissionRate(rates, tipovendedor), unit * quantity);
}

bool creditCovers(Money limit, Money openTitles, Money lineTotal)
{
    // A limit of zero or less means no limit. Using it up exactly is refused: 100 less 60 open and
    // 40 new leaves 0.
    return limit <= Money() || limit - (lineTotal + openTitles) > Money();
}

Money truncated(Money value, int decimals)
{
    if (decimals >= 4)
        return value;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // Raw values carry four decimals: 1.2399 is 12399, and at two decimals the step of 100 gives
    // 12300, or 1.23. Negative values are cut toward zero.
    return Money::fromRaw(value.raw() / step * step);
}

} // namespace orderlines
