#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <optional>

namespace platform {

enum class RoundingMode {
    Bankers,          // exact halves go to the even neighbour: the calculations' Round
    HalfAwayFromZero, // exact halves go away from zero, as the display masks do
};

// A money amount held as a whole count of 1/10000, so sums of cents stay exact.
// Every result is rounded half away from zero to four decimals. A result beyond
// the range (about ±922 trillion) throws std::overflow_error rather than
// wrapping or saturating: a wrong amount must never reach the database.
// Division by zero throws std::domain_error.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    // Whole units (reais). A double does not convert: use fromDouble().
    template <std::integral T>
    explicit Money(T whole) : m_raw(checkedWhole(static_cast<qint64>(whole)))
    {
    }

    // The value as its 15-significant-digit decimal text reads, rounded to four
    // decimals; NaN and infinities throw std::overflow_error.
    static Money fromDouble(double value);
    // A count of 1/10000.
    static constexpr Money fromRaw(qint64 raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    // Reads "1.234,56", "-0,5" or "12" with the given decimal separator; when it
    // is ',' the integer part may carry thousands dots in groups of three.
    // Blanks around the text are ignored; more than four decimals are rounded.
    static std::optional<Money> tryParse(const QString &text, QChar decimalSep = u',');
    // As tryParse, throwing ConversionError on text that is not an amount.
    static Money parse(const QString &text, QChar decimalSep = u',');
    // An amount typed or pasted by a user: with ',' read first as every typed
    // number is (typedNumberText: "1234.56" is 1234,56, never 123456), then as
    // tryParse, but it stops at the cent, so "33,335" is no amount ("33,330"
    // is), takes no exponent ("1,5e3") and nothing past the largest amount
    // the database keeps: with ',' it takes exactly what typedNumberError
    // takes with the rule of two decimals and a sign. Every money field reads
    // through these two, so no fraction of a cent reaches a title.
    static std::optional<Money> tryParseTyped(const QString &text, QChar decimalSep = u',');
    // As tryParseTyped, throwing ConversionError ("'abc' não é um valor
    // numérico válido"; "'33,335' não é um valor válido: informe o valor com
    // até duas casas decimais.").
    static Money parseTyped(const QString &text, QChar decimalSep = u',');

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // The amount rounded to 0..4 decimals.
    Money roundTo(int decimals, RoundingMode mode) const;
    // The amount a document keeps for the cash desk: at the cent, half away
    // from zero on its exact figure.
    Money atTheCent() const { return roundTo(2, RoundingMode::HalfAwayFromZero); }
    // The amount cut (towards zero) to 0..4 decimals: the exact figure's
    // cut, so a total of 19,99 cut at the cent is 19,99, never 19,98.
    Money truncatedTo(int decimals) const;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }

    friend Money operator*(Money a, Money b);
    friend Money operator/(Money a, Money b);
    template <std::integral T> friend Money operator*(Money a, T factor)
    {
        return a.timesWhole(static_cast<qint64>(factor));
    }
    template <std::integral T> friend Money operator*(T factor, Money a)
    {
        return a.timesWhole(static_cast<qint64>(factor));
    }
    template <std::integral T> friend Money operator/(Money a, T divisor)
    {
        return a.dividedByWhole(static_cast<qint64>(divisor));
    }
    // The double is taken as its 15-significant-digit decimal text, so 0.1 is
    // exactly one tenth.
    friend Money operator*(Money a, double factor);
    friend Money operator*(double factor, Money a) { return a * factor; }
    friend Money operator/(Money a, double divisor);

    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) = default;

private:
    static qint64 checkedWhole(qint64 whole);
    Money timesWhole(qint64 factor) const;
    Money dividedByWhole(qint64 divisor) const;

    qint64 m_raw = 0;
};

// A double rounded to a whole number: Bankers is the calculations' Round
// (2.5 -> 2, 3.5 -> 4). Throws std::overflow_error beyond the 64-bit range.
qint64 roundToInteger(double value, RoundingMode mode = RoundingMode::Bankers);

} // namespace platform
