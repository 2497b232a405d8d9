/*
 * Works out the instalment, total and interest of a PRICE financing from an amount, a monthly rate
 * and a number of instalments. priceFinancing runs the refusal check itself and throws its text,
 * so a caller may ask for the refusal first or catch the exception.
 */
#include "finance/financing/pricefinancing.h"

#include "platform/numbers/format.h"

#include <cmath>
#include <stdexcept>

namespace finance {

namespace {

// Infinity and NaN have no value in cents, so they are stopped before the conversion.
platform::Money toCents(double value)
{
    if (!std::isfinite(value))
        throw std::overflow_error("PRICE: valor fora da faixa");
    return platform::Money::fromDouble(platform::RoundDecimal(value, 2));
}

} // namespace

QString priceFinancingRefusal(double ratePercent, double instalments)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(ratePercent > 0))
        return QStringLiteral("A taxa mensal deve ser maior que zero.");
    if (!(instalments > 0))
        return QStringLiteral("A quantidade de prestações deve ser maior que zero.");
    // A rate so small that the balance does not move in floating point.
    if (!(1 - 1 / std::pow(1 + ratePercent / 100, instalments) > 0))
        return QStringLiteral("A taxa mensal é pequena demais para o cálculo.");
    return {};
}

PriceFinancing priceFinancing(platform::Money amount, double ratePercent, double instalments)
{
    const QString refusal = priceFinancingRefusal(ratePercent, instalments);
    if (!refusal.isEmpty())
        throw std::domain_error(refusal.toStdString());
    const double i = ratePercent / 100;
    const double d = 1 / std::pow(1 + i, instalments);
    PriceFinancing f;
    f.coefficient = i / (1 - d);
    // 1000.00 at 1% in 12 gives 88.8488, shown as 88.85; the total is 1066.19, not 12 x 88.85 =
    // 1066.20.
    const double instalment = amount.toDouble() * f.coefficient;
    f.instalment = toCents(instalment);
    f.finalAmount = toCents(instalment * instalments);
    f.interest = toCents(instalment * instalments - amount.toDouble());
    return f;
}

} // namespace finance
