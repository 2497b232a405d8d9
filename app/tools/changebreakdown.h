#pragma once

#include "platform/numbers/money.h"

#include <QStringList>

// The change broken into Brazilian notes and coins, the largest first, one
// line per note or coin: how many of it and the note or coin in words
// ("1 nota de cinquenta reais", "2 moedas de dez centavos").
struct ChangeBreakdown
{
    // False when the change holds a fraction of a centavo, which no coin
    // pays; the lines then give the whole centavos.
    bool valid = true;
    QStringList lines;
};

// Nothing is listed for a change that is not above zero.
ChangeBreakdown breakDownChange(platform::Money change);
