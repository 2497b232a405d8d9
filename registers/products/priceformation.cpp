#include "registers/products/priceformation.h"

#include <QStringList>

#include <limits>
#include <stdexcept>

namespace priceformation {

using platform::RoundingMode;

namespace {

__extension__ typedef __int128 Wide;

// numerator / denominator, exact halves to the even neighbour.
qint64 divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const Wide twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    return qint64(quotient);
}

Money markupOf(const Prices &p, const Parameters &params)
{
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
    return sectionAbbreviation != u"AC" && sectionAbbreviation != u"DV";
}

Money times(Money a, Money b)
{
    return Money::fromRaw(divideHalfEven(Wide(a.raw()) * b.raw(), Money::Scale));
}

Money withMargin(Money value, Money percent)
{
    // value × (10000 + 100·m) / 10000 with m carried at four decimals.
    constexpr qint64 hundredPercent = 100 * Money::Scale;
    return Money::fromRaw(
        divideHalfEven(Wide(value.raw()) * (hundredPercent + percent.raw()), hundredPercent));
}

Money dividedBy(Money a, Money b)
{
    if (b.isZero())
        throw std::domain_error("Divisão por zero");
    return Money::fromRaw(divideHalfEven(Wide(a.raw()) * Money::Scale, b.raw()));
}

std::optional<qint64> piecesPerKilogram(std::optional<Money> weight)
{
    if (!weight || weight->raw() <= 0)
        return std::nullopt;
    return divideHalfEven(Wide(1000) * Money::Scale, weight->raw());
}

qint64 roundKitPrice(Money raw)
{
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

Prices calcAccessoryPrice(Prices p, const Parameters &params)
{
    if (p.inDollars)
        p.purchase = times(p.dollarPrice, params.dollarRate);
    p.cost = p.purchase + p.labour + p.stone + p.others;
    const Money suggestion = withMargin(p.cost, params.accessoryMargin.value_or(Money()));
    p.accessorySuggestion = suggestion;
    if (!p.anyPriceOffer())
        p.price = suggestion;
    return calcAccessoryMargin(p);
}

Prices calcAccessoryMargin(Prices p)
{
    // A margin over nothing means nothing: the field stays empty rather than
    // holding an infinity the screen cannot show.
    if (p.cost.isZero())
        p.accessoryMargin.reset();
    else
        p.accessoryMargin = (p.price - p.cost).toDouble() * 100 / p.cost.toDouble();
    return p;
}

Prices calcPlatingCost(Prices p, const Parameters &params)
{
    Money plating;
    if (p.soldInGold && p.weight && p.weight->raw() > 0) {
        const Money pieceWeight = p.weight->roundTo(2, RoundingMode::HalfAwayFromZero);
        p.piecesPerKg = piecesPerKilogram(p.weight);
        plating = Money::fromRaw(divideHalfEven(
            Wide(params.goldValue.raw()) * p.layer.raw() * pieceWeight.raw(),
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
    if (!params.grossMargin) {
        p.grossSuggestion.reset();
        return p;
    }
    const Money suggestion = withMargin(p.grossCost, *params.grossMargin);
    p.grossSuggestion = suggestion;
    if (!p.offerGross)
        p.grossPrice = suggestion.roundTo(2, RoundingMode::Bankers);
    return p;
}

Prices calcPlatedPrice(Prices p, const Parameters &params)
{
    if (p.weight && p.weight->raw() > 0) {
        const Money pieceWeight = p.weight->roundTo(2, RoundingMode::HalfAwayFromZero);
        if (pieceWeight.raw() > 0)
            p.piecesPerKg = dividedBy(Money(1000), pieceWeight)
                                .roundTo(0, RoundingMode::HalfAwayFromZero)
                                .raw()
                            / Money::Scale;
    }
    const Money price = withMargin(p.cost, params.platedMargin.value_or(Money()))
                            .roundTo(2, RoundingMode::HalfAwayFromZero);
    const Money index = params.goldValue.isZero() ? Money() : dividedBy(price, params.goldValue);
    p.platedPrice = price;
    if (!p.anyPriceOffer())
        p.price = p.soldInGold ? price : Money();
    p.suggestedIndex = index.roundTo(3, RoundingMode::Bankers);
    if (!p.offerPlated)
        p.saleIndex = p.suggestedIndex;
    return p;
}

Prices calcKitAndForYou(Prices p, const Parameters &params)
{
    if (params.kitMarkup.value_or(Money()).isZero())
        p.kitMarkup = params.kitMarkup.value_or(Money());
    const Money v = p.price;
    const Money kitSuggestion = withMargin(v, markupOf(p, params));
    p.kitSuggestion = kitSuggestion;
    if (!p.offerKit)
        p.kitPrice = kitSuggestion;
    if (params.forYouMarkup)
        p.forYouPrice = Money(divideHalfEven(withMargin(v, *params.forYouMarkup).raw(),
                                             Money::Scale));
    return calcKitPrice(p, params);
}

Prices calcKitPrice(Prices p, const Parameters &params)
{
    if (!formsPieces(p.sectionAbbreviation) || !p.soldInGold)
        return p;
    const Money markup = markupOf(p, params);
    p.kitSuggestion = withMargin(times(params.goldValue, p.saleIndex), markup);
    if (p.kitPrice.value_or(Money()).raw() <= 0)
        return p;
    const Money v = p.price;
    const Money raw = withMargin(v, markup);
    if (!p.offerKit)
        p.kitPrice = Money(roundKitPrice(raw));
    p.kitSuggestion = raw;
    return p;
}

Prices formPiecePrices(Prices p, const Parameters &params)
{
    p = calcPlatingCost(p, params);
    if (!formsPieces(p.sectionAbbreviation))
        return p;
    p = calcGrossPrice(p, params);
    p = calcPlatedPrice(p, params);
    return calcKitAndForYou(p, params);
}

Prices grossMarginFromPrice(Prices p)
{
    if (p.grossCost.isZero()) {
        p.grossMargin = Money();
        return p;
    }
    const Money margin = dividedBy((p.grossPrice.value_or(Money()) - p.grossCost) * 100,
                                   p.grossCost);
    p.grossMargin = margin.roundTo(2, RoundingMode::HalfAwayFromZero);
    return p;
}

Prices priceFromSaleIndex(Prices p, const Parameters &params)
{
    if (p.soldInGold && !p.offerPlated)
        p.price = times(p.saleIndex, params.goldValue);
    return p;
}

Prices calcKitMargin(Prices p, const Parameters &params)
{
    if (!formsPieces(p.sectionAbbreviation))
        return p;
    const Money kit = p.kitPrice.value_or(Money());
    if (p.soldInGold) {
        const Money goldPrice = times(params.goldValue, p.saleIndex);
        p.kitSuggestion = withMargin(goldPrice, markupOf(p, params));
        if (!p.anyPriceOffer())
            p.price = goldPrice;
        p.kitMarkup = goldPrice.isZero() ? Money() : dividedBy((kit - goldPrice) * 100, goldPrice);
    } else if (!p.platedPrice.isZero()) {
        p.kitMarkup = dividedBy((kit - p.platedPrice) * 100, p.platedPrice);
    }
    return p;
}

Prices refuseKitMarkup(Prices p, const Parameters &params)
{
    p.kitMarkup = params.kitMarkup.value_or(Money());
    const Money suggestion = withMargin(p.price, *p.kitMarkup);
    p.kitSuggestion = suggestion;
    p.kitPrice = suggestion;
    return calcKitPrice(p, params);
}

bool kitMarkupAllowed(const QString &profileCode, Money markup, const Parameters &params)
{
    if (profileCode == u"1" || !params.minKitMarkup)
        return true;
    return markup >= *params.minKitMarkup;
}

SectionMargins marginsForSection(const QString &sectionName, const Parameters &params)
{
    const QString prefix = sectionName.left(2);
    if (prefix == u"AC" || prefix == u"PQ" || prefix == u"DV")
        return {params.accessoryMargin, Money()};
    return {params.platedMargin, params.grossMargin.value_or(Money())};
}

} // namespace priceformation
