/*
 * Works out what a line earns from the product's cost figures: costsOf reads them from the
 * product's row and lineProfit, plain arithmetic without rounding, turns them into amounts and
 * percentages.
 */
#include "fiscal/invoices/lineprofit.h"

#include "platform/data/query.h"

using namespace Qt::StringLiterals;

namespace invoicing::profit {

// With pcusto 50, prconcorrente 100, tax percentages adding up to 10 and percustoop 5, two units
// at 100 cost 65 each, or 60 without the operating part: profit 70 (35%), real profit 80 (40%).
Figures lineProfit(const Costs &c, double unitPrice, double quantity)
{
    const double taxes = c.prconcorrente
        * (c.percdebicms + c.iss + c.percdebpiscofins + c.perinss + c.perirpj + c.percsll + c.percofins) / 100;
    const double operating = unitPrice * c.percustoop / 100;
    const double cost = c.pcusto + taxes + operating;
    const double realCost = cost - operating;
    Figures f;
    f.vllucro = unitPrice * quantity - quantity * cost;
    f.vllucroreal = unitPrice * quantity - quantity * realCost;
    if (unitPrice != 0) {
        f.perlucro = (unitPrice - cost) * 100 / unitPrice;
        f.perlucroreal = (unitPrice - realCost) * 100 / unitPrice;
    }
    return f;
}

Costs costsOf(const platform::Query &p)
{
    auto f = [&p](const QString &name) { return p.FieldByName(name).AsFloat(); };
    Costs c;
    c.pcusto = f(u"pcusto"_s);
    c.prconcorrente = f(u"prconcorrente"_s);
    c.percdebicms = f(u"percdebicms"_s);
    c.iss = f(u"iss"_s);
    c.percdebpiscofins = f(u"percdebpiscofins"_s);
    c.perinss = f(u"perinss"_s);
    c.perirpj = f(u"perirpj"_s);
    c.percsll = f(u"percsll"_s);
    c.percofins = f(u"percofins"_s);
    c.percustoop = f(u"percustoop"_s);
    return c;
}

} // namespace invoicing::profit
