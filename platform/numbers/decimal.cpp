#include "platform/numbers/decimal.h"

#include "platform/numbers/decimaldigits.h"
#include "platform/numbers/widearithmetic.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

using Wide = wide::Int;

// The largest power of ten a 128-bit mantissa holds.
constexpr int kMostDigits = 38;

[[noreturn]] void overflow()
{
    throw std::overflow_error("Valor fora da faixa permitida");
}

Wide power10(int exponent)
{
    if (exponent > kMostDigits)
        overflow();
    return wide::power10(exponent);
}

Wide times(Wide a, Wide b)
{
    return wide::times(a, b, overflow);
}

Wide plus(Wide a, Wide b)
{
    return wide::plus(a, b, overflow);
}

} // namespace

Decimal::Decimal(Wide mantissa, int exponent) : m_mantissa(mantissa), m_exponent(exponent)
{
    // Held without the zeros at the end, so that equal figures are equal and
    // a product of many keeps its mantissa short.
    if (m_mantissa == 0) {
        m_exponent = 0;
        return;
    }
    while (m_mantissa % 10 == 0) {
        m_mantissa /= 10;
        ++m_exponent;
    }
}

Decimal::Decimal(Money value) : Decimal(Wide(value.raw()), -4) {}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        overflow();
    const detail::DecimalDigits d = detail::DecimalDigits::fromDouble(value);
    Wide mantissa = 0;
    for (const char c : d.digits)
        mantissa = mantissa * 10 + (c - '0');
    return Decimal(d.negative ? -mantissa : mantissa, d.exponent - int(d.digits.size()));
}

qint64 Decimal::countOf(double value, int decimals, RoundingMode mode)
{
    // Below 10^9 at its places, the decimal figure lies within 10^-5 of the
    // double's scaled value: 15 significant digits keep six places more, and
    // the scaling errs by less. So away from a half the nearest whole is the
    // figure's; near one, or past 10^9, the figure itself is read.
    static constexpr double kScales[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals < int(std::size(kScales)) && std::isfinite(value)) {
        const double scaled = std::abs(value) * kScales[decimals];
        if (scaled < 1e9) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::abs(fraction - 0.5) > 1e-5) {
                const qint64 count = qint64(whole) + (fraction > 0.5 ? 1 : 0);
                return value < 0 ? -count : count;
            }
        }
    }
    return fromDouble(value).count(decimals, mode);
}

Decimal Decimal::shifted(int exponent) const
{
    return isZero() ? *this : Decimal(m_mantissa, m_exponent + exponent);
}

Decimal operator+(Decimal a, Decimal b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Both at the smaller exponent, where each is a whole count.
    if (a.m_exponent < b.m_exponent)
        std::swap(a, b);
    const Wide aligned = times(a.m_mantissa, power10(a.m_exponent - b.m_exponent));
    return Decimal(plus(aligned, b.m_mantissa), b.m_exponent);
}

Decimal operator-(Decimal a, Decimal b)
{
    return a + (-b);
}

Decimal operator*(Decimal a, Decimal b)
{
    return Decimal(times(a.m_mantissa, b.m_mantissa), a.m_exponent + b.m_exponent);
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_mantissa, m_exponent);
}

bool operator==(Decimal a, Decimal b)
{
    return a.m_mantissa == b.m_mantissa && a.m_exponent == b.m_exponent;
}

qint64 Decimal::count(int decimals, RoundingMode mode) const
{
    const int shift = m_exponent + decimals;
    Wide n = 0;
    if (shift >= 0) {
        n = times(m_mantissa, power10(shift));
    } else if (-shift > kMostDigits) {
        // The mantissa is below 10^39: a thousandth of a unit at most.
        n = 0;
    } else {
        const Wide divisor = power10(-shift);
        n = m_mantissa / divisor;
        const Wide remainder = m_mantissa % divisor;
        const Wide left = remainder < 0 ? -remainder : remainder;
        // Compared as left against what is past it, so nothing doubles.
        const bool away =
            left > divisor - left ||
            (left == divisor - left && (mode == RoundingMode::HalfAwayFromZero || n % 2 != 0));
        if (away)
            n += m_mantissa < 0 ? -1 : 1;
    }
    if (n > std::numeric_limits<qint64>::max() || n < std::numeric_limits<qint64>::min())
        overflow();
    return qint64(n);
}

Money Decimal::toMoney(int decimals, RoundingMode mode) const
{
    const int places = qBound(0, decimals, 4);
    const Wide raw = times(count(places, mode), power10(4 - places));
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        overflow();
    return Money::fromRaw(qint64(raw));
}

} // namespace platform
