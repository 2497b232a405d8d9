/*
 * Recalculates the dependent price figures of a jewellery product and decides which price fields
 * its class may type in. Each step takes the figures by value and returns a changed copy, so
 * nothing is kept between calls. The gross step reads the plating that the plated step writes, and
 * the plated step reads the cost that the gross step writes, so their order and number of runs
 * affect the result.
 */
#include "registers/products/priceconfig.h"

#include "platform/numbers/format.h"
#include "registers/products/priceformation.h"

namespace priceconfig {

using platform::RoundingMode;

namespace {

Money shown(Money value, int decimals)
{
    return value.roundTo(decimals, RoundingMode::HalfAwayFromZero);
}

// A dollar purchase is converted afresh on each call, so it replaces the stored purchase: 10
// dollars at 5,4321 give 54,32. A purchase in reais passes through unrounded.
Money purchaseOf(const Figures &f, const Rates &rates)
{
    return f.inDollars ? shown(priceformation::times(f.dollarPurchase, rates.dollar), 2)
                       : f.purchase;
}

} // namespace

PriceClass classOf(const QString &reference)
{
    // The trim keeps leading blanks from hiding the prefix. The match is case-sensitive, and an
    // empty reference ends up as gross-and-plated.
    const QString prefix = reference.trimmed().left(2);
    if (prefix == u"AC" || prefix == u"DV")
        return PriceClass::Accessory;
    if (prefix == u"SE")
        return PriceClass::Service;
    return PriceClass::GrossPlated;
}

std::optional<std::pair<PageField, PageField>> purchaseFields(PriceClass priceClass)
{
    switch (priceClass) {
    case PriceClass::Accessory:
        return std::pair{PDollar, compra};
    case PriceClass::GrossPlated:
        return std::pair{PDollarBR, pcompra2};
    case PriceClass::Service:
        break;
    }
    return std::nullopt;
}

PageAccess enablingRule(PriceClass priceClass, bool soldInGold, bool inDollars)
{
    // Every field starts locked, so a field not opened below stays locked and silver.
    PageAccess access{};
    auto open = [&](std::initializer_list<PageField> fields) {
        for (PageField f : fields)
            access[f] = {true, true};
    };
    switch (priceClass) {
    case PriceClass::Accessory:
        open({MObra, Pedra, outros, MargemAC, PrFinalAC});
        break;
    case PriceClass::GrossPlated:
        open({MObraBruto, PredraBruto, OutrosBruto, MargemPrBruto, PrBruto, margemdelucro,
              vendaindice, camada, folheacao1});
        // A piece sold by its weight in gold has no price of its own to type.
        if (!soldInGold)
            open({ValorFolheado});
        break;
    case PriceClass::Service:
        if (soldInGold) {
            open({BanhoS, MObraS});
            access[PrFinalSE] = {true, false}; // typed in, yet shown as worked out
        } else {
            open({PrFinalSE});
        }
        break;
    }
    if (const auto pair = purchaseFields(priceClass))
        open({inDollars ? pair->first : pair->second});
    return access;
}

Figures accessoryStep(Figures f, const Rates &rates)
{
    f.purchase = purchaseOf(f, rates);
    f.cost = shown(f.purchase + f.labour + f.stone + f.others, 2);
    f.price = shown(priceformation::withMargin(f.cost, f.margin), 2);
    return f;
}

Figures grossStep(Figures f, const Rates &rates)
{
    f.purchase = purchaseOf(f, rates);
    f.grossCost = shown(f.purchase + f.labour + f.stone + f.others, 3);
    // The plating added here is the one already in the figures, not one worked out for the current
    // layer: 12,345 plus 1,234 gives 13,58.
    f.cost = shown(f.grossCost + f.plating, 2);
    f.grossPrice = shown(priceformation::withMargin(f.grossCost, f.grossMargin), 2);
    return f;
}

Figures platedStep(Figures f, const Rates &rates)
{
    // Only an empty layer takes the section's; a layer of 0 is kept.
    if (!f.layer)
        f.layer = f.sectionLayer.value_or(Money());
    f.piecesPerKg = priceformation::piecesPerKilogramShown(f.weight);
    const Money gold = shown(rates.gold, 2);
    // Layer 5, gold at 300 and 333 pieces (3 g each) give 1500 / 333 = 4,505. The test above 0
    // also covers pieces over 2000 g, whose count rounds to 0 and would make the division throw.
    f.plating = f.piecesPerKg && *f.piecesPerKg > 0
                    ? shown(priceformation::dividedBy(priceformation::times(*f.layer, gold),
                                                      Money(*f.piecesPerKg)),
                            3)
                    : Money();
    // The cost still holds the earlier plating; the plating just worked out enters it only at the
    // next gross step.
    const Money price = shown(priceformation::withMargin(f.cost, f.margin), 2);
    f.platedPrice = price;
    f.price = price;
    f.suggestedIndex =
        rates.gold.isZero() ? Money() : shown(priceformation::dividedBy(price, rates.gold), 3);
    // An index already present is kept; only a 0 takes the suggestion.
    if (f.saleIndex.isZero())
        f.saleIndex = f.suggestedIndex;
    // An accessory leaves here, so its price is not cleared even when it is sold in gold.
    if (f.priceClass == PriceClass::Accessory)
        return f;
    // A piece sold by its weight in gold has no price of its own.
    f.realValueOpen = !f.soldInGold;
    if (f.soldInGold)
        f.price = Money();
    return f;
}

Figures accessoryMarginFromPrice(Figures f)
{
    if (f.cost.isZero())
        return f;
    // The reverse of the accessory step: a price of 18,90 over a cost of 13,50 gives 40.
    f.margin = shown(priceformation::dividedBy((f.price - f.cost) * 100, f.cost), 2);
    return f;
}

Figures grossMarginFromPrice(Figures f, const Rates &rates)
{
    // Exact halves go to the even neighbour here: 8,97 over 8,00 is 12,125 and becomes 12,12.
    f.grossMargin =
        f.grossCost.isZero()
            ? Money()
            : priceformation::dividedBy((f.grossPrice - f.grossCost) * 100, f.grossCost)
                  .roundTo(2, RoundingMode::Bankers);
    return platedStep(f, rates);
}

Figures goldWeightStep(Figures f, const Rates &rates)
{
    if (f.soldInGold && f.weight && !f.weight->isZero())
        f.piecesPerKg = piecesPerKilogram(f.weight);
    // Cleared before the gross step so that the cost equals the gross cost; the plated step then
    // fills in the new plating without adding it to the cost.
    f.plating = Money();
    return platedStep(grossStep(f, rates), rates);
}

Figures layerStep(Figures f, const Rates &rates)
{
    // The first pass works out the new plating and the second carries it into the cost and price.
    // The plating does not depend on the cost, so a third pass would not change it.
    for (int pass = 0; pass < 2; ++pass)
        f = platedStep(grossStep(f, rates), rates);
    return f;
}

QString pieceWeightText(std::optional<Money> weight)
{
    return weight ? platform::FormatFloat(QStringLiteral("0.00"), *weight) : QStringLiteral("0,00");
}

std::optional<qint64> piecesPerKilogram(std::optional<Money> weight)
{
    return priceformation::piecesPerKilogram(weight);
}

} // namespace priceconfig
