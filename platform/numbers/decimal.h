#pragma once

#include "platform/numbers/money.h"

#include <QtGlobal>

namespace platform {

// A figure held as the exact decimal it is written as, a whole mantissa times
// a power of ten, so that a price times a quantity less a percentage is worked
// out with no binary neighbour in between and rounded once, where it stops:
// 1,005 rounded at the cent is 1,01 and 19,99 × 3 is 59,97, never a cent
// short. A double is taken as its 15-significant-digit decimal text, as
// Money::fromDouble takes it. Sums, differences and products are exact; a
// result past 38 digits throws std::overflow_error, never a wrong figure.
class Decimal
{
    __extension__ typedef __int128 Wide;

public:
    constexpr Decimal() = default;
    explicit Decimal(Money value);

    // NaN and infinities throw std::overflow_error.
    static Decimal fromDouble(double value);
    // fromDouble(value).count(decimals, mode), quicker: for the many figures
    // of a file, most far from a half.
    static qint64 countOf(double value, int decimals, RoundingMode mode);

    // The figure times 10^exponent, exact: a percentage is shifted(-2).
    Decimal shifted(int exponent) const;

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    Decimal operator-() const;

    bool isZero() const { return m_mantissa == 0; }
    friend bool operator==(Decimal a, Decimal b);

    // Rounded once to `decimals` places, as a whole count of 10^-decimals:
    // 1,005 at two places is 101. Throws std::overflow_error past 64 bits.
    qint64 count(int decimals, RoundingMode mode) const;
    // Rounded once to 0..4 places, as money.
    Money toMoney(int decimals, RoundingMode mode) const;

private:
    Decimal(Wide mantissa, int exponent);

    Wide m_mantissa = 0;
    int m_exponent = 0; // the figure is m_mantissa × 10^m_exponent
};

} // namespace platform
