/*
 * Works out the figures and decisions of a product sale from the values passed in, with no
 * database access and no state kept between calls. Line amounts, profit and commission are
 * computed separately, and the profit then feeds the price check. Rates are percents throughout,
 * and only some results are rounded to the cent.
 */
#include "sales/entry/productsalerules.h"

namespace productsale {

namespace {

Money percentOf(Money rate, Money base)
{
    return rate * base / 100;
}

} // namespace

Money atTheCent(Money value)
{
    return value.atTheCent();
}

QDate deliveryForecast(const QDate &today)
{
    QDate day = today;
    int counted = 0;
    // Today counts as the first of eight days, Sundays left out, and the result is the day after
    // the eighth. From a Monday, the next Tuesday is the eighth, so the forecast is that
    // Wednesday.
    while (counted < 8) {
        if (day.dayOfWeek() != Qt::Sunday)
            ++counted;
        day = day.addDays(1);
    }
    return day;
}

QDate typedForecast(const QDate &typed)
{
    return typed.dayOfWeek() == Qt::Sunday ? typed.addDays(1) : typed;
}

LineValues lineValues(const LineInput &line)
{
    LineValues values;
    values.net = line.price - percentOf(line.discount, line.price);
    // A chain is totalled on its gram index and its quantity plays no part. At 50 less 10 percent
    // the net is 45: three pieces total 135, a chain of index 2 totals 90.
    values.total = atTheCent(line.chain ? line.gramIndex * values.net : values.net * line.quantity);
    values.subtotal = line.price * line.quantity;
    return values;
}

Money servicePricePerGram(Money orderIndex, Money plating, Money labour)
{
    return orderIndex * (plating + labour);
}

Money weightTotal(Money kgIn, Money kgOut, Money pricePerGram)
{
    return atTheCent((kgOut.isZero() ? kgIn : kgOut) * pricePerGram);
}

Profit profitOf(const ProductCosts &product, Money price, Money quantity, Money commissionRate)
{
    Profit p;
    p.commission = percentOf(commissionRate, price);
    const Money base = product.competitorPrice;
    // Taxes are taken on the competitor price, while commission and operating cost follow the
    // selling price. With cost 60, taxes 8, commission 5 and operating cost 10, a piece sold at
    // 100 costs 83 and earns 17, or 27 without the operating cost.
    const Money taxes = percentOf(product.iss, base) + percentOf(product.inss, base) +
                        percentOf(product.csll, base) + percentOf(product.irpj, base) +
                        percentOf(product.cofins, base) + percentOf(product.pisCofinsDebit, base) +
                        percentOf(product.icmsDebit, base);
    const Money operational = percentOf(product.operationalCost, price);
    p.totalCost = product.cost + taxes + p.commission + operational;
    p.costWithoutOperational = p.totalCost - operational;
    p.vllucro = price * quantity - p.totalCost * quantity;
    p.vllucroreal = price * quantity - p.costWithoutOperational * quantity;
    // A line at no price makes no percentage.
    if (!price.isZero()) {
        p.perlucro = (price - p.totalCost) * 100 / price;
        p.perlucroreal = (price - p.costWithoutOperational) * 100 / price;
    }
    return p;
}

Money commissionRate(bool hasSalesperson, const QString &tipovendedor, Money percomis,
                     Money perComissExt)
{
    if (!hasSalesperson)
        return Money();
    return tipovendedor == u"I" ? percomis : perComissExt;
}

Money lineCommission(Money price, Money quantity, Money rate, Money percomis)
{
    // The product's own percomis decides whether there is a commission at all, even when `rate` is
    // the external one.
    if (percomis <= Money())
        return Money();
    return price * quantity * rate / 100;
}

PriceCheck checkPrice(const Profit &profit, Money price, Money minimumPrice)
{
    // Loss is tested first, so a price failing both tests is reported as below cost. Breaking
    // even, or matching the minimum exactly, passes.
    if (profit.vllucro.isNegative())
        return PriceCheck::BelowCost;
    if (price < minimumPrice)
        return PriceCheck::BelowMinimum;
    return PriceCheck::Covered;
}

bool overConsumerLimit(Money limit, bool consumer, Money lineTotal, Money orderTotal)
{
    // Reaching the limit exactly is allowed, and a limit of zero or less checks nothing.
    return limit > Money() && consumer && limit < lineTotal + orderTotal;
}

HeaderTotals headerTotals(Money net, Money discount, Money commission, bool hasLines)
{
    HeaderTotals t;
    t.vlliquido = atTheCent(net);
    t.vldesconto = atTheCent(discount);
    // The gross adds the two rounded figures, so the three header amounts agree to the cent.
    t.vltotal = t.vlliquido + (hasLines ? t.vldesconto : Money());
    if (!net.isZero())
        t.percComiss = commission * 100 / net;
    return t;
}

Money couponSubtotal(double quantity, double price)
{
    return Money::fromDouble(quantity * price);
}

bool saveLowersStock(const QString &kind, const QString &verEstoque, const QString &saveLowersStock)
{
    // An external sale needs only the setting; other kinds also need verEstoque to be 'S'.
    return saveLowersStock == u"S" && (kind == External || verEstoque == u"S");
}

bool billedAtSave(const QString &kind)
{
    return kind == External || kind == PreSale;
}

} // namespace productsale
