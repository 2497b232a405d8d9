#pragma once

#include "platform/numbers/money.h"

#include <QString>

// The break-even point and the profit margin of a period, from its sales (V),
// their real cost (CR), their purchase cost (CP) and the expenses paid (D).
struct BreakEvenFigures
{
    platform::Money sales;         // V
    platform::Money realCost;      // CR
    platform::Money purchaseCost;  // CP
    platform::Money expenses;      // D
};

struct BreakEvenResult
{
    QString point;   // "Ponto de Equilíbrio:", "0,00" when it cannot be worked out
    QString margin;  // the margin amount M = V − D − (CR − CP), negative included
    QString percent; // M × 100 ÷ V, "0,000 %" when M or V is 0
};

// The break-even point V × D ÷ (V − CR) needs sales, expenses and a margin
// over the real cost; without any of them it shows "0,00" and nothing is
// divided by zero.
BreakEvenResult breakEven(const BreakEvenFigures &figures);
