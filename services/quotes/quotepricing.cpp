/*
 * Pure arithmetic on the arguments, with no state kept between calls. The sale mode and the
 * product's class (chain or not, sold by gold or not) choose which price applies. proposeUnit
 * suggests a unit price, priceLine turns the unit shown into a net price and a total, and the
 * yes-or-no rules leave the caller to act on the answer.
 */
#include "services/quotes/quotepricing.h"

namespace quotes {

namespace {

using platform::RoundingMode;

Money rounded(Money value, int decimals)
{
    return value.roundTo(decimals, RoundingMode::HalfAwayFromZero);
}

// Left unrounded, so each caller chooses where the cents settle: 200 less 15 percent is 170.
Money less(Money amount, Money percent)
{
    return amount - percent * amount / 100;
}

// The product's own price in the mode, before any class rule.
Money modePrice(const Product &product, SaleMode mode)
{
    switch (mode) {
    case SaleMode::Atacado:
        return product.vlkit;
    case SaleMode::Bruto:
        return product.prbruto > Money() ? product.prbruto : product.punit;
    case SaleMode::Folheado:
        break;
    }
    return product.punit;
}

} // namespace

SaleMode saleModeOf(const QString &vendabruto)
{
    if (vendabruto == QLatin1String("S"))
        return SaleMode::Bruto;
    if (vendabruto == QLatin1String("K"))
        return SaleMode::Atacado;
    // Any other text, the empty one included, reads as Folheado, and vendabrutoOf would write it
    // back as "N".
    return SaleMode::Folheado;
}

QString vendabrutoOf(SaleMode mode)
{
    switch (mode) {
    case SaleMode::Bruto:
        return QStringLiteral("S");
    case SaleMode::Atacado:
        return QStringLiteral("K");
    case SaleMode::Folheado:
        break;
    }
    return QStringLiteral("N");
}

bool isChain(const Product &product)
{
    return product.cormiudeza == QLatin1String("C");
}

bool soldByGold(const Product &product)
{
    return product.vendaemouro == QLatin1String("S");
}

bool chainByPiece(const Product &product)
{
    const QString &r = product.referencia;
    return isChain(product) && !soldByGold(product) &&
           (r.startsWith(QLatin1String("PU")) || r.startsWith(QLatin1String("CO")) ||
            r.startsWith(QLatin1String("TE")));
}

// The class branches settle indexTyped and a first unit; the mode rules below then overwrite the
// unit for Bruto and Atacado, so the price by weight survives only in Folheado. A chain that fits
// no branch leaves both fields empty in that mode.
Proposal proposeUnit(const Product &product, SaleMode mode, Money goldValue, Money index)
{
    Proposal p;
    const Money byWeight = rounded(goldValue * index, 3);
    if (!isChain(product)) {
        p.indexTyped = false;
        p.unit =
            soldByGold(product) && mode != SaleMode::Atacado ? byWeight : modePrice(product, mode);
    } else if (soldByGold(product)) {
        p.indexTyped = false;
        p.unit = mode == SaleMode::Atacado ? product.vlkit : byWeight;
    } else if (chainByPiece(product)) {
        p.indexTyped = true;
        p.unit = modePrice(product, mode);
    }
    // Gross gold sells at the gross price whatever the class; wholesale by the kit.
    if (mode == SaleMode::Bruto)
        p.unit = modePrice(product, mode);
    else if (mode == SaleMode::Atacado)
        p.unit = product.vlkit;
    if (p.unit)
        p.unit = rounded(*p.unit, 3);
    return p;
}

bool discountAllowed(Money discount, bool administrator, SaleMode mode)
{
    // Exactly 20 passes; 20.01 needs the administrator or a wholesale quote.
    return administrator || mode == SaleMode::Atacado || discount <= Money(20);
}

PricedLine priceLine(const Product &product, SaleMode mode, Money unit, Money discount,
                     Money quantity, bool atInsertion)
{
    // A total shown to the thousandth, as the form's mask has it, stops at
    // the cent all the same: the quote becomes a sale the cash desk collects.
    PricedLine line{rounded(less(unit, discount), 3), {}, 3};
    if (atInsertion && mode == SaleMode::Atacado) {
        line.total = rounded(quantity * less(rounded(product.vlkit, 4), discount), 2);
        return line;
    }
    if (!isChain(product) && !soldByGold(product)) {
        const Money own =
            mode == SaleMode::Bruto && product.prbruto > Money() ? product.prbruto : product.punit;
        // The discount falls on the whole amount, not on the net unit: 3 at 1.335 less 10% goes
        // 4.005, 3.6045, 3.60, while 3 times the net unit 1.202 would give 3.61.
        line.total = rounded(less(rounded(quantity * own, 4), discount), 2);
        return line;
    }
    line.total = rounded(quantity * line.netUnit, 2);
    line.totalDecimals = 2;
    return line;
}

bool belowCost(const Product &product, SaleMode mode, Money unit)
{
    Money cost = product.referencia.startsWith(QLatin1String("DV")) ? Money() : product.pcusto;
    // Set after the "DV" exemption, so in Bruto those references have a cost too.
    if (mode == SaleMode::Bruto)
        cost = product.prcustobruto;
    return rounded(cost, 4) > rounded(unit, 4);
}

bool creditCovers(Money limit, Money openTitles, Money quoteTotal, Money lineTotal)
{
    // What is left may be exactly zero: a limit of 1000 with 600 open and 300 quoted takes a line
    // of 100.
    return limit <= Money() || limit - (quoteTotal + lineTotal + openTitles) >= Money();
}

} // namespace quotes
