#pragma once

#include "platform/numbers/money.h"

#include <QString>

#include <optional>

// The arithmetic of a sales order line: the price proposed for a product, the
// net unit and total after the discount, the check against the cost, the
// profit and the commission. Goods come in three classes: small pieces
// ('M'), chains ('C', sold by the gram index typed per line when their
// reference begins with PU, CO or TE) and ordinary goods; a product whose
// vendaemouro is 'S' is priced by gold (the order's gold price x its index).
namespace orderlines {

using platform::Money;

// What the price rule reads of the product.
struct PricedProduct
{
    QString referencia;
    QString cormiudeza;
    QString vendaemouro;
    Money punit;
};

// The customer's own discounts, percent: small pieces and ordinary goods,
// and chains.
struct CustomerDiscounts
{
    Money miudeza;
    Money corrente;
};

// What the price rule changes in the line entry; a field it leaves alone is
// empty.
struct PriceProposal
{
    std::optional<Money> discount;   // percent
    std::optional<bool> indexTyped;  // "INDICE/GR" open for typing
    std::optional<Money> unit;       // three decimals
    friend bool operator==(const PriceProposal &, const PriceProposal &) = default;
};

// `goldPrice` is the order's price of a gram of gold, `goldIndex` the line's
// gram index.
PriceProposal proposePrice(const PricedProduct &product, const CustomerDiscounts &customer,
                           Money goldPrice, Money goldIndex);

// A chain sold by the gram index typed on each line.
bool chainByWeight(const QString &referencia);

struct DiscountedLine
{
    Money netUnit;
    Money total;
    int totalDecimals = 2; // as the total is shown and stored
    friend bool operator==(const DiscountedLine &, const DiscountedLine &) = default;
};

// The net unit and the line total after `discount` percent on `unit`, for
// `quantity` pieces of the product; `goldIndex` is what "INDICE/GR" holds.
// Ordinary goods and small pieces not sold by gold are totalled on the list
// price, chains not sold by gold on their weight.
DiscountedLine applyDiscount(const PricedProduct &product, Money unit, Money discount,
                             Money quantity, Money goldIndex);

// The sale below the product's cost is refused, except for references
// beginning with DV, which have no cost to keep.
bool belowCost(const QString &referencia, Money pcusto, Money unit);

// The product's rates the profit of a line reads, in percent.
struct CostRates
{
    Money pcusto;
    Money prconcorrente; // the base the taxes are worked out on
    Money iss, percdebicms, percdebpiscofins, perinss, perirpj, percsll, percofins;
    Money percustoop;    // operating cost, on the unit price
    Money percomis;      // commission of an internal salesperson
    Money PerComissExt;  // of any other
};

struct Profit
{
    Money value;
    Money percent;
    Money realValue;   // without the operating cost
    Money realPercent;
    friend bool operator==(const Profit &, const Profit &) = default;
};

// The commission rate of the line's salesperson: internal ('I') or not.
Money commissionRate(const CostRates &rates, const QString &tipovendedor);

// Profit of `quantity` pieces sold at `unit`. A line priced at 0 has no
// profit percent to show: its percents are 0.
Profit lineProfit(const CostRates &rates, const QString &tipovendedor, Money unit, Money quantity);

// The line's commission: unit x quantity x the salesperson's rate, for
// products that carry a commission at all (percomis above 0).
Money lineCommission(const CostRates &rates, const QString &tipovendedor, Money unit,
                     Money quantity);

// Whether a credit limit still covers a line: what is left of `limit` after
// the open titles and the line must stay above 0. A limit of 0 checks nothing.
bool creditCovers(Money limit, Money openTitles, Money lineTotal);

// The value cut (not rounded) to `decimals` places, as the database's
// truncate() cuts the figures a line stores.
Money truncated(Money value, int decimals);

} // namespace orderlines
