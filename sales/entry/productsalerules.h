#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>

// The arithmetic of the product sales form, apart from its window: the
// delivery forecast, a line's net price and totals, the jewellery service
// figures, the price check's costs and profit, the commission and the
// order's totals as the header keeps them.
namespace productsale {

using platform::Money;

// A money figure the order keeps for the cash desk (a line's total, the
// header's totals) stops at the cent, an exact half going away from zero as
// the forms' masks show it: a total of 3 x 30,935 is 92,81, and the parts the
// cashier types for it can cover it exactly. Unit prices keep their decimals.
Money atTheCent(Money value);

// Counting from today (today included), the eighth day that is not a Sunday;
// the forecast is the day after it, even when that day is a Sunday.
QDate deliveryForecast(const QDate &today);
// A forecast typed on a Sunday moves to the Monday after it.
QDate typedForecast(const QDate &typed);

// A line being typed: unit price, quantity, discount percent and, for chains
// (cormiudeza 'C'), the index per gram typed on the line.
struct LineInput
{
    Money price;
    Money quantity;
    Money discount;
    Money gramIndex;
    bool chain = false;
};

struct LineValues
{
    Money net;      // the unit price after the discount
    Money total;    // the line's total
    Money subtotal; // price x quantity, before the discount
};

// A chain's total is the net price times the index per gram, whatever the
// quantity; any other product's is the net price times the quantity; either
// at the cent.
LineValues lineValues(const LineInput &line);

// The price per gram of a plating service: the order's gold index times the
// plating and labour indexes.
Money servicePricePerGram(Money orderIndex, Money plating, Money labour);
// The service line's total: the weight out when there is one, else the
// weight in, times the price per gram, at the cent.
Money weightTotal(Money kgIn, Money kgOut, Money pricePerGram);

// The rates (percent) and prices the price check reads from the product.
struct ProductCosts
{
    Money cost;            // pcusto
    Money competitorPrice; // prconcorrente: the base of the tax rates
    Money iss;
    Money inss;
    Money csll;
    Money irpj;
    Money cofins;
    Money pisCofinsDebit;
    Money icmsDebit;
    Money operationalCost; // percustoop, taken on the sale price
};

// The line's costs and profit at price P and quantity Q.
struct Profit
{
    Money commission;   // per unit
    Money totalCost;    // per unit, everything included
    Money costWithoutOperational;
    Money vllucro;      // P x Q - total cost x Q
    Money perlucro;     // (P - total cost) x 100 / P
    Money vllucroreal;  // the same without the operating cost
    Money perlucroreal;
};
Profit profitOf(const ProductCosts &product, Money price, Money quantity, Money commissionRate);

// The commission rate of the line: an internal salesperson's ('I') is the
// product's percomis, any other salesperson's its PerComissExt. An order
// without a salesperson pays no commission.
Money commissionRate(bool hasSalesperson, const QString &tipovendedor, Money percomis,
                     Money perComissExt);
// The commission written on a line: price x quantity x rate / 100, when the
// product pays a commission at all (percomis above 0).
Money lineCommission(Money price, Money quantity, Money rate, Money percomis);

// What the price check asks about a line.
enum class PriceCheck { Covered, BelowCost, BelowMinimum };
PriceCheck checkPrice(const Profit &profit, Money price, Money minimumPrice);

// The consumer customer may buy up to the limit per order (0: no limit).
bool overConsumerLimit(Money limit, bool consumer, Money lineTotal, Money orderTotal);

// The order's header totals from the sums of its lines.
struct HeaderTotals
{
    Money vltotal;
    Money vlliquido;
    Money vldesconto;
    Money percComiss;
};
// `discount` is the header's own discount, kept; `hasLines` false leaves the
// gross total at the net one (0 when the last line was deleted). The three
// amounts at the cent.
HeaderTotals headerTotals(Money net, Money discount, Money commission, bool hasLines);

// A line of the printed coupon: quantity x price, to four decimals.
Money couponSubtotal(double quantity, double price);

// Kinds of sale.
inline const QString Internal = QStringLiteral("I");
inline const QString External = QStringLiteral("E");
inline const QString PreSale = QStringLiteral("P");

// Whether Save lowers the stock of the order's lines: an external sale
// always, any other when the stock is checked at the sale; never from the
// order edit window (saveLowersStock 'N').
bool saveLowersStock(const QString &kind, const QString &verEstoque, const QString &saveLowersStock);
// External sales and pre-sales are billed at their Save.
bool billedAtSave(const QString &kind);

} // namespace productsale
