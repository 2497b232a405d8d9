#pragma once

// Internal to platform/numbers: a number as decimal digits, so that rounding
// and formatting work on the value as written, not on its binary neighbour.

#include <QtGlobal>

#include <string>

namespace platform::detail {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent; digits has no
// leading or trailing '0' and is empty for zero.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // A finite double by its 15 significant digits.
    static DecimalDigits fromDouble(double value);
    // A count of 1/10^scale.
    static DecimalDigits fromScaled(qint64 value, int scale);
    // Rounded half away from zero to `decimals` places after the point.
    DecimalDigits rounded(int decimals) const;
    void normalise();
};

} // namespace platform::detail
