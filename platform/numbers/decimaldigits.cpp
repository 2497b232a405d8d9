/*
 * Builds decimal digits from a double or a scaled whole number and rounds them as text, carrying
 * by hand. Each function that makes or shortens digits ends in normalise() or in a cleared zero,
 * so zero has one form, without a sign.
 */
#include "platform/numbers/decimaldigits.h"

#include <charconv>
#include <cstdlib>

namespace platform::detail {

void DecimalDigits::normalise()
{
    // Each leading zero dropped moves the point, so it is taken off the exponent: "0012" with
    // exponent 0 becomes "12" with -2, still 0.0012. Zeros at the end carry no value and go
    // freely.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        exponent = 0;
        return;
    }
    digits.erase(0, first);
    exponent -= int(first);
    digits.erase(digits.find_last_not_of('0') + 1);
}

DecimalDigits DecimalDigits::fromDouble(double value)
{
    // to_chars ignores the C locale, which Qt sets from the environment.
    char buffer[64];
    // Fourteen places after the first digit make 15 significant ones. The value must be finite, as
    // an infinity has no exponent to read.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    // "-d.ddddddddddddddde+XX"
    DecimalDigits d;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    const auto ePos = text.find('e');
    for (std::size_t i = pos; i < ePos; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    // One is added because the digits are read after the point: 12.5 prints as 1.25e+01 and is
    // held as 0.125 with exponent 2.
    d.exponent = std::atoi(text.c_str() + ePos + 1) + 1;
    d.normalise();
    if (d.isZero())
        d.negative = false;
    return d;
}

DecimalDigits DecimalDigits::fromScaled(qint64 value, int scale)
{
    DecimalDigits d;
    d.negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    quint64 magnitude = d.negative ? quint64(0) - quint64(value) : quint64(value);
    d.digits = std::to_string(magnitude);
    // A count of 12345 at scale 4 has five digits and exponent 1, which is 1.2345.
    d.exponent = int(d.digits.size()) - scale;
    d.normalise();
    if (d.isZero())
        d.negative = false;
    return d;
}

DecimalDigits DecimalDigits::rounded(int decimals) const
{
    // The number of digits that stay: 1.005 to two places keeps three of "1005", and the '5' after
    // them lifts "100" to "101".
    const int keep = exponent + decimals;
    if (keep >= int(digits.size()))
        return *this;
    DecimalDigits r = *this;
    // The first digit lies beyond the place that decides, so the value is under half a unit: 0.004
    // to one place is zero.
    if (keep < 0) {
        r.digits.clear();
        r.exponent = 0;
        r.negative = false;
        return r;
    }
    const bool up = digits[std::size_t(keep)] >= '5';
    r.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[std::size_t(i)] == '9') {
            r.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++r.digits[std::size_t(i)];
        } else {
            // The nines ran out, so the number gains a digit: 9.99 to one place goes from "99" to
            // "100" and the exponent from 1 to 2, giving 10. With no digits kept, 0.05 to one
            // place becomes 0.1 here.
            r.digits.insert(r.digits.begin(), '1');
            ++r.exponent;
        }
    }
    r.normalise();
    if (r.isZero())
        r.negative = false;
    return r;
}

} // namespace platform::detail
