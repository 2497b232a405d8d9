#pragma once

#include "platform/numbers/money.h"

#include <QString>

#include <optional>

// The cost sheet of a product as plain functions: the unit cost from the
// purchase price and the purchase invoice's expenses and credits, the sale
// price from the cost, the percentages charged on the sale and a margin (or
// the margin from a price), the break-even price and the margin at the lowest
// price. Every figure is read as the sheet shows it (two decimals, three for
// the few shown so, four for the purchase price, the reference price and the
// freight) and every figure written is rounded as it is shown, half
// away from zero, so what is stored is what the user reads. Working values
// (the tax base, the percentage load, a price before its rounding) are exact.
namespace costsheet {

using platform::Money;

// The figures of the sheet, one per column of the product row.
struct Sheet
{
    // Purchase side.
    Money pcompra;
    Money gerencial; // reference price
    Money perccredicms, vlcredicms;
    Money percipi, vlipi;
    Money per_icms_antec, vl_icms_antec;
    Money percfrete, vlfrete; // the freight amount may be typed when there is no percentage
    Money percredicmsfrete, vlcredicmsfrete;
    Money percsubstituicao, vlsubstituicao, vlBaseST;
    Money perccredpiscofins, vlcredpiscofins;
    Money perccredcofins, vlcredcofins;
    Money PerCustoProducao, VLCustoProducao;
    Money pcusto;
    Money PCustoCont; // the cost without the reference price's excess

    // Sale side.
    Money percdebicms, vldebicms;
    Money perirpj, vlirpj;
    Money percsll, vlcsll;
    Money percofins, vlcofins;
    Money percdebpiscofins, vldebpiscofins;
    Money iss, vliss;
    Money percustoop, vlcustooperacional;
    Money percomis, vlcomissao;
    Money PerComissExt, VlComissExt;
    Money percdifconcorrente, prconcorrente;
    Money punit;
    Money vlmenorpreco;

    // Results.
    Money perlucro;
    Money lucrozero;
    Money vllucro;
    Money perclucromenorpreco;
    Money vllucromenpreco;
};

// One column of the sheet: its name in the product row, its member and the
// decimals it is shown with.
struct Column
{
    const char *name;
    Money Sheet::*member;
    int decimals;
};
// Every column the sheet reads and writes, in the row's spelling.
const QList<Column> &columns();

// The sheet as it shows its figures: each rounded to its decimals.
Sheet shown(Sheet s);

// What a calculation gives: the new figures, or a refusal that changes
// nothing; a note is told to the user beside figures that are kept.
struct Outcome
{
    Sheet sheet;
    bool refused = false;
    QString message;
};

// The percentages charged on the sale, as one percentage of the price: the
// taxes on the part of the price below the competitor's discount, the
// commissions and the operating cost on the whole price.
Money percentageLoad(const Sheet &s);

// The margin and the cost give the price: the purchase side, the cost, the
// amounts charged on the sale, the break-even price and the price that leaves
// the margin, and the sale-side amounts again on that price.
Outcome recalculaCusto(const Sheet &s);
// The price gives the margin: the purchase side and the cost with the freight
// as typed, the amounts charged on the price, and the margin left.
Outcome recalculaMargem(const Sheet &s);
// The margin at the lowest price.
Outcome calculaLucroMenorPreco(const Sheet &s);

// Raw material of the old production model: purchase price, IPI, anticipated
// ICMS, freight and a margin give its cost.
struct RawMaterial
{
    Money prcompra;
    Money percipi, vlipi;
    Money perc_icms_antec, vl_icms_antec;
    Money percfrete, vlfrete;
    Money percmargem, vlmargem;
    Money pcusto;
};
RawMaterial rawMaterialCost(RawMaterial m);

} // namespace costsheet
