#pragma once

#include <QString>

// The average accounting cost (cadprod.custocont): what one unit of a product
// costs the company, weighted by the fiscal stock (quota). Every receipt of
// goods that raises the fiscal stock recomputes it from the received line's
// unit cost; the figures are kept with full floating-point precision, never
// rounded, since the next receipt weighs them again.
namespace stock {

// What a received line carries into its cost, per unit: the purchase price,
// the rates in percent (12 is 12 %) and the amounts already per unit. An
// empty column of the line counts as 0.
struct CostTerms
{
    double prcompra = 0;
    double aliqicms = 0;
    double aliqipi = 0;
    double aliqst = 0;
    double aliqpis = 0;
    double aliqcofins = 0;
    double vlfreteent = 0;
    double vlantecip = 0;
    double vldiferencialaliq = 0;
};

// Whether the company's tax regime takes the ICMS, PIS and COFINS credits:
// regimes "7" and "8" take none.
bool takesCredits(const QString &regrecolhimento);

// The unit cost C of a received line: the price plus IPI, freight,
// substitution, advance and rate difference, less the credits of ICMS, PIS
// and COFINS (PIS and COFINS over price, IPI, freight and substitution). The
// line's discount does not enter it.
double unitCost(const CostTerms &terms, bool withCredits);

// The product's cost after receiving `qtent` units of unit cost `cost` over a
// fiscal stock `quota` held at `custocont`: weighted by the quantities, a
// negative fiscal stock weighing negatively. With no fiscal stock before, or
// none after (a negative stock the receipt brings back to exactly 0, where
// the weights cancel out), the product costs what this receipt paid.
double averageCost(double quota, double custocont, double qtent, double cost);

} // namespace stock
