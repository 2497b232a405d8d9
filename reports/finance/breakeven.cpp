#include "reports/finance/breakeven.h"

#include "platform/numbers/format.h"

using namespace platform;
using namespace Qt::StringLiterals;

BreakEvenResult breakEven(const BreakEvenFigures &f)
{
    BreakEvenResult result;
    const Money contribution = f.sales - f.realCost;
    if (!f.sales.isZero() && !f.expenses.isZero() && !contribution.isZero())
        // A ratio shown, not an amount kept: worked out in floating point, so
        // that the product of two large amounts cannot overflow.
        result.point = FormatFloat(u"##,##0.00"_s,
                                   f.sales.toDouble() * f.expenses.toDouble() / contribution.toDouble());
    else
        result.point = u"0,00"_s;
    const Money margin = f.sales - f.expenses - (f.realCost - f.purchaseCost);
    result.margin = FormatFloat(u"##,##0.00"_s, margin.toDouble());
    if (!margin.isZero() && !f.sales.isZero())
        result.percent = FormatFloat(u"##,##0.000 %"_s, margin.toDouble() * 100 / f.sales.toDouble());
    else
        result.percent = u"0,000 %"_s;
    return result;
}
