#pragma once

// Checked arithmetic on 128-bit integers, for the exact figures worked out
// of money, prices and percentages: a result past 128 bits is never wrapped,
// the caller's `overflow` (which throws, saying what it was working out) is
// called instead.

namespace platform::wide {

__extension__ typedef __int128 Int;

template <typename Overflow> Int times(Int a, Int b, Overflow overflow)
{
    Int r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

template <typename Overflow> Int plus(Int a, Int b, Overflow overflow)
{
    Int r = 0;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

// 10^exponent, for an exponent of 0 to 38 (the largest a 128-bit integer holds).
inline Int power10(int exponent)
{
    Int p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

} // namespace platform::wide
