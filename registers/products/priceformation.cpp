/*
 * Forms jewellery prices in exact integer arithmetic, from purchase and gold value through cost
 * and margin to the gross, plated, accessory and kit prices. The calculating functions take the
 * price row by value and return an updated copy, so each works on what the one before it returned.
 * For pieces the order is plating, gross, plated, then kit, because each stage reads figures the
 * earlier ones wrote. Suggestions are recalculated even while an offer is on, but the offer flags
 * protect the matching prices from being overwritten.
 */
#include "registers/products/priceformation.h"

#include <QStringList>

#include <limits>
#include <stdexcept>

namespace priceformation {

using platform::RoundingMode;

namespace {

// Products of two raw amounts can exceed 64 bits: 1.000.000,00 is 10^10 raw, and its square,
// 10^20, is beyond the qint64 limit of about 9,2 × 10^18.
__extension__ typedef __int128 Wide;

// Narrows back to 64 bits only after a range check, so a result too large throws instead of
// wrapping into a wrong price.
qint64 checkedQuotient(Wide quotient)
{
    if (quotient > std::numeric_limits<qint64>::max()
        || quotient < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    return qint64(quotient);
}

// numerator / denominator, exact halves to the even neighbour.
qint64 divideHalfEven(Wide numerator, Wide denominator)
{
    // The sign moves to the numerator, since the remainder tests below need a positive
    // denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    // C++ division truncates towards zero, so a negative quotient is lowered to the floor and the
    // remainder made positive. For -5 / 2 this turns -2 rest -1 into -3 rest 1; the half then goes
    // up to the even -2.
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const Wide twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return checkedQuotient(quotient);
}

// numerator / denominator, exact halves away from zero, as a display mask rounds.
qint64 divideHalfAway(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Rounding the magnitude and restoring the sign makes halves symmetric: 5 / 2 gives 3 and -5 /
    // 2 gives -3.
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    if (2 * (magnitude % denominator) >= denominator)
        quotient += 1;
    if (negative)
        quotient = -quotient;
    return checkedQuotient(quotient);
}

// A percentage (a - b) × 100 / b rounded to two decimals, as an amount.
Money percentToCents(Money a, Money b, RoundingMode mode)
{
    // One factor of 100 makes the percentage and the other keeps two decimals as whole hundredths,
    // so there is a single rounding. A result of 12,125 becomes 1213 or, to even, 1212 hundredths,
    // and the last × 100 restores the four-decimal scale. The caller must rule out b = 0.
    const Wide numerator = Wide((a - b).raw()) * 100 * 100;
    const qint64 hundredths = mode == RoundingMode::Bankers ? divideHalfEven(numerator, b.raw())
                                                            : divideHalfAway(numerator, b.raw());
    return Money::fromRaw(hundredths) * 100;
}

Money shown(Money value, int decimals)
{
    return value.roundTo(decimals, RoundingMode::HalfAwayFromZero);
}

Money markupOf(const Prices &p, const Parameters &params)
{
    // The product's own markup wins even when it is 0; the company's applies only when the product
    // has none.
    if (p.kitMarkup)
        return *p.kitMarkup;
    return params.kitMarkup.value_or(Money());
}

} // namespace

Family familyOf(const QString &reference)
{
    static const QStringList accessory = {QStringLiteral("AC"), QStringLiteral("DV"),
                                          QStringLiteral("PB"), QStringLiteral("FV"),
                                          QStringLiteral("KT"), QStringLiteral("PQ")};
    static const QStringList piece = {QStringLiteral("BR"), QStringLiteral("AN"),
                                      QStringLiteral("PG"), QStringLiteral("BC"),
                                      QStringLiteral("TE"), QStringLiteral("CO"),
                                      QStringLiteral("BH"), QStringLiteral("CJ"),
                                      QStringLiteral("PU"), QStringLiteral("GP")};
    // The prefix is compared as it stands, with neither trimming nor change of case, so a leading
    // blank leads to Other.
    const QString prefix = reference.left(2);
    if (accessory.contains(prefix))
        return Family::Accessory;
    if (piece.contains(prefix))
        return Family::Piece;
    if (prefix == u"SE")
        return Family::Service;
    return Family::Other;
}

bool formsPieces(const QString &sectionAbbreviation)
{
    // The whole abbreviation is compared, not its first letters; an empty one counts as forming
    // pieces.
    return sectionAbbreviation != u"AC" && sectionAbbreviation != u"DV";
}

Money times(Money a, Money b)
{
    // Both raw values carry the scale, so the product carries it twice and one is divided out: 1,5
    // × 2 is 15000 × 20000 / 10000 = 30000 raw, or 3.
    return Money::fromRaw(divideHalfEven(Wide(a.raw()) * b.raw(), Money::Scale));
}

Money withMargin(Money value, Money percent)
{
    // value × (10000 + 100·m) / 10000 with m carried at four decimals.
    constexpr qint64 hundredPercent = 100 * Money::Scale;
    // Multiplying by the whole factor before dividing rounds once: 13,50 with 40 percent is 135000
    // × 1400000 / 1000000 = 189000 raw, or 18,90.
    return Money::fromRaw(
        divideHalfEven(Wide(value.raw()) * (hundredPercent + percent.raw()), hundredPercent));
}

Money dividedBy(Money a, Money b)
{
    // The divisor has to be tested by the caller wherever 0 is a normal value, as this throws
    // rather than returning a substitute.
    if (b.isZero())
        throw std::domain_error("Divisão por zero");
    return Money::fromRaw(divideHalfEven(Wide(a.raw()) * Money::Scale, b.raw()));
}

std::optional<qint64> piecesPerKilogram(std::optional<Money> weight)
{
    if (!weight || weight->raw() <= 0)
        return std::nullopt;
    // The scale cancels out and leaves a plain count: 3 g gives 10000000 / 30000, or 333.
    return divideHalfEven(Wide(1000) * Money::Scale, weight->raw());
}

std::optional<qint64> piecesPerKilogramShown(std::optional<Money> weight)
{
    if (!weight)
        return std::nullopt;
    // Rounding comes before the test, so 0,004 g shows as 0,00 and gives no count. The two
    // variants can differ by one: 16 g is 62,5 pieces, 63 here and 62 in the exact one.
    const Money pieceWeight = shown(*weight, 2);
    if (pieceWeight.raw() <= 0)
        return std::nullopt;
    return divideHalfAway(Wide(1000) * Money::Scale, pieceWeight.raw());
}

Money kitFactor(Money markup)
{
    // The factor keeps four decimals, so a markup counts only to its second decimal: 12,3456
    // percent gives 1,1235. The result can therefore differ slightly from withMargin with the same
    // markup.
    return Money::fromRaw(Money::Scale + divideHalfEven(markup.raw(), 100));
}

qint64 roundKitPrice(Money raw)
{
    // For 15,30 this gives 15, the fraction raises it to 16 and the loop to 20. At 15,01 the
    // fraction is not above one hundredth, so the price stays 15.
    qint64 rounded = divideHalfEven(raw.raw(), Money::Scale);
    const qint64 fraction = raw.raw() - (raw.raw() / Money::Scale) * Money::Scale;
    if (fraction > Money::Scale / 100 && fraction < Money::Scale / 2)
        rounded += 1;
    while (rounded % 5 != 0)
        rounded += 1;
    return rounded;
}

double profitPercent(Money finalPrice, Money cost)
{
    if (cost.isZero())
        return 0;
    return (finalPrice - cost).toDouble() * 100 / cost.toDouble();
}

double accessoryProfit(Money finalPrice, Money cost)
{
    const Money c = shown(cost, 2);
    if (c.isZero())
        return 0;
    return dividedBy((shown(finalPrice, 2) - c) * 100, c).toDouble();
}

double grossProfit(Money grossPrice, Money grossCost)
{
    // The gross cost is rounded to three decimals, where the other costs take two; the test for 0
    // comes after rounding because the rounded figure is the divisor.
    const Money c = shown(grossCost, 3);
    if (c.isZero())
        return 0;
    return percentToCents(shown(grossPrice, 2), c, RoundingMode::HalfAwayFromZero).toDouble();
}

double platedProfit(Money platedPrice, Money cost)
{
    const Money c = shown(cost, 2);
    if (c.isZero())
        return 0;
    return percentToCents(shown(platedPrice, 2), c, RoundingMode::Bankers).toDouble();
}

double kitProfit(Money kitPrice, Money factoryPrice)
{
    return profitPercent(shown(kitPrice, 2), shown(factoryPrice, 2));
}

Prices calcAccessoryPrice(Prices p, const Parameters &params)
{
    if (p.inDollars)
        p.purchase = times(p.dollarPrice, params.dollarRate);
    p.cost = p.purchase + p.labour + p.stone + p.others;
    // An unset margin counts as 0, which makes the suggestion equal to the cost.
    const Money suggestion = withMargin(p.cost, params.accessoryMargin.value_or(Money()));
    p.accessorySuggestion = suggestion;
    // With an offer on, the typed price stays and only the margin below follows the new cost.
    if (!p.anyPriceOffer())
        p.price = suggestion;
    return calcAccessoryMargin(p);
}

Prices calcAccessoryMargin(Prices p)
{
    // A margin over nothing means nothing: the field stays empty rather than
    // holding an infinity the screen cannot show.
    // The final price and the cost as their fields show them.
    const Money cost = shown(p.cost, 2);
    if (cost.isZero())
        p.accessoryMargin.reset();
    else
        p.accessoryMargin = (shown(p.price, 2) - cost).toDouble() * 100 / cost.toDouble();
    return p;
}

Prices calcPlatingCost(Prices p, const Parameters &params)
{
    // Stays 0 for a piece not sold in gold or without a weight above 0, which clears any plating
    // stored before.
    Money plating;
    if (p.soldInGold && p.weight && p.weight->raw() > 0) {
        const Money pieceWeight = shown(*p.weight, 2);
        p.piecesPerKg = piecesPerKilogram(p.weight);
        // All three factors are multiplied before the one division, so nothing is lost midway. The
        // numerator carries the scale three times and the divisor takes two away, along with the
        // 1000 grams: 300 × 5 × 3 g / 1000 = 4,50.
        plating = Money::fromRaw(divideHalfEven(
            Wide(params.goldValue.raw()) * p.layer.value_or(Money()).raw() * pieceWeight.raw(),
            Wide(Money::Scale) * Money::Scale * 1000));
    }
    p.plating = plating.roundTo(2, RoundingMode::HalfAwayFromZero);
    return p;
}

Prices calcGrossPrice(Prices p, const Parameters &params)
{
    if (p.inDollars)
        p.purchase = times(p.dollarPrice, params.dollarRate);
    p.grossCost = p.purchase + p.labour + p.stone + p.others;
    p.cost = p.grossCost + p.plating;
    // The costs above are already updated at this point; only the suggestion and gross price
    // depend on the margin.
    if (!params.grossMargin) {
        p.grossSuggestion.reset();
        return p;
    }
    const Money suggestion = withMargin(p.grossCost, *params.grossMargin);
    p.grossSuggestion = suggestion;
    // The suggestion keeps four decimals while the price taken from it is rounded to two.
    if (!p.offerGross)
        p.grossPrice = suggestion.roundTo(2, RoundingMode::Bankers);
    return p;
}

Prices calcPlatedPrice(Prices p, const Parameters &params)
{
    if (!p.layer)
        p.layer = p.sectionLayer;
    // Without a usable weight the earlier count is kept rather than emptied.
    if (const auto pieces = piecesPerKilogramShown(p.weight))
        p.piecesPerKg = pieces;
    // The plating is the one the plating step put into the plated cost, so
    // the plated cost stays the gross cost plus the stored plating.
    const Money price =
        shown(withMargin(shown(p.cost, 2), params.platedMargin.value_or(Money())), 2);
    const Money index = params.goldValue.isZero() ? Money() : dividedBy(price, params.goldValue);
    p.platedPrice = price;
    if (!p.anyPriceOffer())
        p.price = p.soldInGold ? price : Money();
    p.suggestedIndex = index.roundTo(3, RoundingMode::Bankers);
    // Unless a plated offer is on, the sale index follows the suggestion on every run, replacing
    // any value it had.
    if (!p.offerPlated)
        p.saleIndex = p.suggestedIndex;
    return p;
}

Prices calcKitAndForYou(Prices p, const Parameters &params)
{
    // A company markup of 0 or unset overrides the product's own, and this must come before
    // markupOf reads it.
    if (params.kitMarkup.value_or(Money()).isZero())
        p.kitMarkup = params.kitMarkup.value_or(Money());
    const Money v = shown(p.price, 2); // the sale price as its field shows it
    const Money kitSuggestion = withMargin(v, markupOf(p, params));
    p.kitSuggestion = kitSuggestion;
    if (!p.offerKit)
        p.kitPrice = kitSuggestion;
    // The for-you price is a whole amount, halves to even: 24,50 becomes 24.
    if (params.forYouMarkup)
        p.forYouPrice = Money(divideHalfEven(withMargin(v, *params.forYouMarkup).raw(),
                                             Money::Scale));
    // For a piece sold in gold this may replace the suggestion and price just set, so it has to
    // run last.
    return calcKitPrice(p, params);
}

Prices calcKitPrice(Prices p, const Parameters &params)
{
    if (!formsPieces(p.sectionAbbreviation) || !p.soldInGold)
        return p;
    const Money markup = markupOf(p, params);
    // This suggestion from the gold index stands only when there is no kit price above 0;
    // otherwise the one from the sale price replaces it below.
    p.kitSuggestion = times(times(params.goldValue, shown(p.saleIndex, 3)), kitFactor(markup));
    if (p.kitPrice.value_or(Money()).raw() <= 0)
        return p;
    const Money v = shown(p.price, 2); // the sale price as its field shows it
    const Money raw = withMargin(v, markup);
    if (!p.offerKit)
        p.kitPrice = Money(roundKitPrice(raw));
    p.kitSuggestion = raw;
    return p;
}

Prices formPiecePrices(Prices p, const Parameters &params)
{
    // Plating comes first because the gross step adds it to the plated cost. Sections that form no
    // pieces stop after it, with their other prices untouched.
    p = calcPlatingCost(p, params);
    if (!formsPieces(p.sectionAbbreviation))
        return p;
    p = calcGrossPrice(p, params);
    p = calcPlatedPrice(p, params);
    return calcKitAndForYou(p, params);
}

Prices grossMarginFromPrice(Prices p)
{
    const Money cost = shown(p.grossCost, 3);
    // An empty gross price reads as 0, which over a real cost gives a margin of -100.
    p.grossMargin = cost.isZero() ? Money()
                                  : percentToCents(shown(p.grossPrice.value_or(Money()), 2), cost,
                                                   RoundingMode::HalfAwayFromZero);
    return p;
}

Prices priceFromSaleIndex(Prices p, const Parameters &params)
{
    if (p.soldInGold && !p.offerPlated)
        p.price = times(shown(p.saleIndex, 3), params.goldValue);
    return p;
}

Prices calcKitMargin(Prices p, const Parameters &params)
{
    if (!formsPieces(p.sectionAbbreviation))
        return p;
    const Money kit = p.kitPrice.value_or(Money());
    if (p.soldInGold) {
        const Money goldPrice = times(params.goldValue, shown(p.saleIndex, 3));
        p.kitSuggestion = times(goldPrice, kitFactor(markupOf(p, params)));
        // The sale price is brought in line with the index, so that it matches the base the markup
        // is measured on.
        if (!p.anyPriceOffer())
            p.price = goldPrice;
        // A kit price of 180 over a gold price of 150 gives 20. A gold price of 0 sets the markup
        // to 0, whereas the branch below keeps the old markup when the sale price is 0.
        p.kitMarkup = goldPrice.isZero() ? Money() : dividedBy((kit - goldPrice) * 100, goldPrice);
    } else if (const Money price = shown(p.price, 2); !price.isZero()) {
        // The kit is formed from the sale price, so its markup is over that price.
        p.kitMarkup = dividedBy((kit - price) * 100, price);
    }
    return p;
}

Prices refuseKitMarkup(Prices p, const Parameters &params)
{
    // The markup is replaced first, since the suggestion and calcKitPrice both work from it.
    p.kitMarkup = params.kitMarkup.value_or(Money());
    const Money suggestion = withMargin(shown(p.price, 2), *p.kitMarkup);
    p.kitSuggestion = suggestion;
    // The typed price is replaced even with a kit offer on. For a piece sold in gold without that
    // offer, calcKitPrice then rounds a price above 0 up to a multiple of 5.
    p.kitPrice = shown(suggestion, 2);
    return calcKitPrice(p, params);
}

bool kitMarkupAllowed(const QString &profileCode, Money markup, const Parameters &params)
{
    // Profile "1" is exempt from the minimum, so it may even use a negative markup.
    if (profileCode == u"1")
        return true;
    // An unset least markup reads 0: a negative kit markup is still refused.
    return markup >= params.minKitMarkup.value_or(Money());
}

SectionMargins marginsForSection(const QString &sectionName, const Parameters &params)
{
    const QString prefix = sectionName.left(2);
    if (prefix == u"AC" || prefix == u"PQ" || prefix == u"DV")
        return {params.accessoryMargin, Money()};
    // Other sections get the plated margin in the field named for accessories, and an unset gross
    // margin becomes 0 while an unset plated one stays empty.
    return {params.platedMargin, params.grossMargin.value_or(Money())};
}

} // namespace priceformation
