#include "platform/numbers/money.h"

#include "platform/numbers/conversionerror.h"
#include "platform/numbers/decimaldigits.h"
#include "platform/numbers/typednumber.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

using detail::DecimalDigits;

namespace {

// GCC and Clang both have it; __extension__ keeps -Wpedantic quiet.
__extension__ typedef __int128 Wide;

// Far below the 128-bit limit, so one more multiplication by ten cannot wrap.
constexpr Wide WideLimit = Wide(1'000'000'000'000'000'000LL) * Wide(1'000'000'000'000'000'000LL);

[[noreturn]] void overflow()
{
    throw std::overflow_error("Valor monetário fora da faixa permitida");
}

[[noreturn]] void divisionByZero()
{
    throw std::domain_error("Divisão por zero");
}

qint64 narrow(Wide value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        overflow();
    return qint64(value);
}

// numerator / denominator with exact halves going away from zero.
Wide divideRounded(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        divisionByZero();
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
    const Wide absDenominator = denominator < 0 ? -denominator : denominator;
    if (twiceRemainder >= absDenominator)
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return quotient;
}

Wide power10(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// A finite double as mantissa * 10^exponent, the mantissa holding its 15
// significant digits.
struct Scaled
{
    Wide mantissa = 0;
    int exponent = 0;
};

Scaled scaledFromDouble(double value)
{
    if (!std::isfinite(value))
        overflow();
    const DecimalDigits d = DecimalDigits::fromDouble(value);
    Scaled s;
    for (const char c : d.digits)
        s.mantissa = s.mantissa * 10 + (c - '0');
    if (d.negative)
        s.mantissa = -s.mantissa;
    s.exponent = d.exponent - int(d.digits.size());
    return s;
}

// value * 10^exponent rounded, or overflow when it cannot fit 64 bits.
qint64 shiftRounded(Wide value, int exponent)
{
    if (value == 0)
        return 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            if (value > WideLimit || value < -WideLimit)
                overflow();
            value *= 10;
        }
        return narrow(value);
    }
    // 10^38 exceeds any value held here, so the result would round to zero.
    if (exponent < -38)
        return 0;
    return narrow(divideRounded(value, power10(-exponent)));
}

} // namespace

qint64 Money::checkedWhole(qint64 whole)
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(whole, Scale, &raw))
        overflow();
    return raw;
}

Money Money::fromDouble(double value)
{
    const Scaled s = scaledFromDouble(value);
    return fromRaw(shiftRounded(s.mantissa, s.exponent + 4));
}

namespace {

// The rule an amount a person types is read by: to the cent, a sign allowed
// (a credit may be taken back), no larger than the database keeps.
constexpr TypedNumber kTypedAmount{2, true, TypedNumber::kLargest};

bool beyondTyped(Money value)
{
    return value > Money::fromDouble(kTypedAmount.largest) || value < -Money::fromDouble(kTypedAmount.largest);
}

} // namespace

std::optional<Money> Money::tryParseTyped(const QString &text, QChar decimalSep)
{
    // With the decimal comma, the one reading of every typed figure judges it
    // (typedNumberError: no exponent, the cent, the largest amount), so a
    // money field and a figure field with the money rule take the same texts.
    if (decimalSep == u',') {
        if (!typedNumberError(text, kTypedAmount).isEmpty())
            return std::nullopt;
        return tryParse(*typedNumberText(text), u',');
    }
    const QString t = text.trimmed();
    const qsizetype separator = t.indexOf(decimalSep);
    if (separator >= 0) {
        qsizetype end = separator + 1;
        while (end < t.size() && t[end] >= u'0' && t[end] <= u'9')
            ++end;
        qsizetype last = end - 1;
        while (last > separator && t[last] == u'0')
            --last;
        if (last - separator > 2)
            return std::nullopt;
    }
    const std::optional<Money> read = tryParse(t, decimalSep);
    if (read && beyondTyped(*read))
        return std::nullopt;
    return read;
}

Money Money::parseTyped(const QString &text, QChar decimalSep)
{
    if (const std::optional<Money> m = tryParseTyped(text, decimalSep))
        return *m;
    if (decimalSep == u',')
        throw ConversionError(typedNumberError(text, kTypedAmount));
    // An amount that reads, but past the cent or past the largest, is told so.
    if (const std::optional<Money> read = tryParse(text, decimalSep)) {
        if (beyondTyped(*read))
            throw ConversionError(
                QStringLiteral("'%1' está fora da faixa de valores deste campo.").arg(text.trimmed()));
        throw ConversionError(tooManyDecimals(text, 2));
    }
    throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

std::optional<Money> Money::tryParse(const QString &text, QChar decimalSep)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    auto isDigit = [&](qsizetype at) { return at < n && t[at] >= u'0' && t[at] <= u'9'; };
    Wide raw = 0;
    int digits = 0;
    int groupLength = 0;
    bool grouped = false;
    const bool dotsAllowed = decimalSep == u',';
    while (i < n) {
        if (isDigit(i)) {
            raw = raw * 10 + (t[i].unicode() - u'0');
            ++digits;
            ++groupLength;
            if (raw > WideLimit)
                return std::nullopt;
        } else if (dotsAllowed && t[i] == u'.') {
            // Thousands dots: 1 to 3 digits before the first, exactly 3 between.
            if (digits == 0 || (grouped ? groupLength != 3 : groupLength > 3))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
        ++i;
    }
    if (grouped && groupLength != 3)
        return std::nullopt;
    int decimals = 0;
    if (i < n && t[i] == decimalSep) {
        ++i;
        while (isDigit(i)) {
            raw = raw * 10 + (t[i].unicode() - u'0');
            ++digits;
            ++decimals;
            ++i;
            if (raw > WideLimit)
                return std::nullopt;
        }
    }
    if (digits == 0 || i != n)
        return std::nullopt;
    if (negative)
        raw = -raw;
    try {
        return fromRaw(shiftRounded(raw, 4 - decimals));
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

Money Money::parse(const QString &text, QChar decimalSep)
{
    if (const auto value = tryParse(text, decimalSep))
        return *value;
    throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

Money Money::roundTo(int decimals, RoundingMode mode) const
{
    if (decimals >= 4)
        return *this;
    const qint64 step = qint64(power10(4 - qMax(decimals, 0)));
    qint64 quotient = m_raw / step;
    const qint64 remainder = m_raw % step;
    const qint64 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const bool away =
        twice > step ||
        (twice == step && (mode == RoundingMode::HalfAwayFromZero || quotient % 2 != 0));
    if (away)
        quotient += m_raw < 0 ? -1 : 1;
    return fromRaw(narrow(Wide(quotient) * step));
}

Money Money::truncatedTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const qint64 step = qint64(power10(4 - qMax(decimals, 0)));
    return fromRaw(m_raw / step * step);
}

Money Money::operator-() const
{
    if (m_raw == std::numeric_limits<qint64>::min())
        overflow();
    return fromRaw(-m_raw);
}

Money &Money::operator+=(Money other)
{
    // Into a temporary, so a refused sum leaves the amount as it was.
    qint64 raw = 0;
    if (__builtin_add_overflow(m_raw, other.m_raw, &raw))
        overflow();
    m_raw = raw;
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 raw = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &raw))
        overflow();
    m_raw = raw;
    return *this;
}

Money operator*(Money a, Money b)
{
    return Money::fromRaw(narrow(divideRounded(Wide(a.m_raw) * b.m_raw, Money::Scale)));
}

Money operator/(Money a, Money b)
{
    return Money::fromRaw(narrow(divideRounded(Wide(a.m_raw) * Money::Scale, b.m_raw)));
}

Money Money::timesWhole(qint64 factor) const
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(m_raw, factor, &raw))
        overflow();
    return fromRaw(raw);
}

Money Money::dividedByWhole(qint64 divisor) const
{
    return fromRaw(narrow(divideRounded(m_raw, divisor)));
}

Money operator*(Money a, double factor)
{
    const Scaled s = scaledFromDouble(factor);
    return Money::fromRaw(shiftRounded(Wide(a.m_raw) * s.mantissa, s.exponent));
}

Money operator/(Money a, double divisor)
{
    const Scaled s = scaledFromDouble(divisor);
    if (s.mantissa == 0)
        divisionByZero();
    if (a.m_raw == 0)
        return Money();
    // a / (m * 10^e): a small divisor scales the numerator up, a large one the
    // denominator, so the quotient is rounded once.
    if (s.exponent >= 0) {
        // |a| is below 10^19, so past 10^20 the quotient rounds to zero.
        if (s.exponent >= 20)
            return Money();
        return Money::fromRaw(narrow(divideRounded(a.m_raw, s.mantissa * power10(s.exponent))));
    }
    Wide numerator = a.m_raw;
    for (int i = 0; i < -s.exponent; ++i) {
        // Past this the quotient cannot fit, as the mantissa is below 10^15.
        if (numerator > WideLimit || numerator < -WideLimit)
            overflow();
        numerator *= 10;
    }
    return Money::fromRaw(narrow(divideRounded(numerator, s.mantissa)));
}

qint64 roundToInteger(double value, RoundingMode mode)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        throw std::overflow_error("Valor fora da faixa permitida");
    // Exact halves are exact in binary, so the double itself decides.
    const double rounded =
        mode == RoundingMode::Bankers ? std::nearbyint(value) : std::round(value);
    return qint64(rounded);
}

} // namespace platform
