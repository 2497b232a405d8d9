#pragma once

namespace platform {
class Query;
}

// The profit of a typed line against the product's cost and the taxes and fees
// charged on its promotional price, as the order keeps it (pedidoitens'
// vllucro, perlucro, vllucroreal, perlucroreal).
namespace invoicing::profit {

// The product's cost and percentages (an empty one counts 0).
struct Costs
{
    double pcusto = 0;
    double prconcorrente = 0;
    double percdebicms = 0, iss = 0, percdebpiscofins = 0, perinss = 0, perirpj = 0, percsll = 0, percofins = 0;
    double percustoop = 0; // operating cost, on the price typed
};

struct Figures
{
    double vllucro = 0;
    double perlucro = 0;
    double vllucroreal = 0;
    double perlucroreal = 0;
};

// One unit costs pcusto plus the taxes on the promotional price plus the
// operating cost on the typed price; the real cost leaves the operating cost
// out. The percentages are 0 for a price of 0.
Figures lineProfit(const Costs &costs, double unitPrice, double quantity);

// The costs as the product's row holds them.
Costs costsOf(const platform::Query &product);

} // namespace invoicing::profit
