/*
 * Works out a received line's unit cost and weighs it into a product's average cost, as plain
 * arithmetic on its arguments.
 */
#include "core/stock/averagecost.h"

#include <cmath>

namespace stock {

namespace {

// Quantities carry three decimals: anything closer to 0 than this is 0, the
// remainder of adding doubles.
constexpr double kNoQuantity = 1e-9;

double percentOf(double base, double rate)
{
    return rate > 0 ? base * rate / 100 : 0;
}

} // namespace

bool takesCredits(const QString &regrecolhimento)
{
    // Any other text, the empty one included, takes the credits.
    const QString regime = regrecolhimento.trimmed();
    return regime != u"7" && regime != u"8";
}

double unitCost(const CostTerms &terms, bool withCredits)
{
    const double price = terms.prcompra;
    const double ipi = percentOf(price, terms.aliqipi);
    const double substitution = percentOf(price, terms.aliqst);
    const double freight = terms.vlfreteent;
    double credits = 0;
    if (withCredits) {
        // With price 100, IPI 10 %, freight 5, ICMS 12 % and PIS 1 %, the base is 115, the credits
        // 12 + 1.15 and the cost 101.85.
        const double pisBase = price + ipi + freight + substitution;
        credits = percentOf(price, terms.aliqicms) + percentOf(pisBase, terms.aliqpis)
                  + percentOf(pisBase, terms.aliqcofins);
    }
    return price + (ipi + freight + substitution + terms.vlantecip + terms.vldiferencialaliq) - credits;
}

double averageCost(double quota, double custocont, double qtent, double cost)
{
    const double after = quota + qtent;
    if (std::abs(quota) < kNoQuantity || std::abs(after) < kNoQuantity)
        return cost;
    // Holding 10 at 5 and receiving 30 at 7 gives 260 / 40 = 6.5; holding -4 at 5 and receiving 10
    // at 8 gives 60 / 6 = 10.
    const double weighted = (quota * custocont + qtent * cost) / after;
    return std::isfinite(weighted) ? weighted : cost;
}

} // namespace stock
