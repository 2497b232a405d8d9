#include "stock/costs/costsheet.h"

#include "platform/numbers/widearithmetic.h"

#include <QList>
#include <QString>

#include <limits>
#include <stdexcept>

namespace costsheet {

namespace {

using Wide = platform::wide::Int;

[[noreturn]] void overflow()
{
    throw std::overflow_error("Valor fora da faixa permitida no cálculo de custos");
}

Wide times(Wide a, Wide b)
{
    return platform::wide::times(a, b, overflow);
}

Wide plus(Wide a, Wide b)
{
    return platform::wide::plus(a, b, overflow);
}

Wide gcd(Wide a, Wide b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// An exact fraction, so that a figure worked out of several others is
// rounded once, when it is shown.
struct Exact
{
    Wide num = 0;
    Wide den = 1;

    static Exact of(Money m) { return {m.raw(), Money::Scale}; }
    static Exact whole(qint64 n) { return {n, 1}; }

    Exact reduced() const
    {
        const Wide g = gcd(num, den);
        Exact r{num / g, den / g};
        if (r.den < 0) {
            r.num = -r.num;
            r.den = -r.den;
        }
        return r;
    }
    bool isZero() const { return num == 0; }

    friend Exact operator+(Exact a, Exact b)
    {
        return Exact{plus(times(a.num, b.den), times(b.num, a.den)), times(a.den, b.den)}.reduced();
    }
    friend Exact operator-(Exact a, Exact b) { return a + Exact{-b.num, b.den}; }
    friend Exact operator*(Exact a, Exact b)
    {
        return Exact{times(a.num, b.num), times(a.den, b.den)}.reduced();
    }
    // The caller checks the divisor: a zero here is a fault of the sheet.
    friend Exact operator/(Exact a, Exact b)
    {
        if (b.num == 0)
            throw std::domain_error("Divisão por zero no cálculo de custos");
        return Exact{times(a.num, b.den), times(a.den, b.num)}.reduced();
    }
};

// The value as shown with `decimals` places, halves away from zero.
Money round(Exact v, int decimals)
{
    const Wide n = times(v.num, platform::wide::power10(decimals));
    Wide q = n / v.den;
    const Wide r = n % v.den;
    const Wide twice = r < 0 ? -2 * r : 2 * r;
    const Wide d = v.den < 0 ? -v.den : v.den;
    if (twice >= d)
        q += ((n < 0) != (v.den < 0)) ? -1 : 1;
    const Wide raw = times(q, platform::wide::power10(4 - decimals));
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        overflow();
    return Money::fromRaw(qint64(raw));
}

Exact E(Money m) { return Exact::of(m); }
const Exact kHundred = Exact::whole(100);

// pct % of base, exact; a percentage of 0 or less gives nothing.
Exact percentOf(Money pct, Exact base)
{
    if (!pct.isNegative() && !pct.isZero())
        return E(pct) / kHundred * base;
    return {};
}

Money amount(Money pct, Exact base, int decimals = 2)
{
    return round(percentOf(pct, base), decimals);
}

// The price less the competitor's discount: what the taxes are charged on.
Exact taxBase(const Sheet &s)
{
    return E(s.punit) * (kHundred - E(s.percdifconcorrente)) / kHundred;
}

Exact loadOf(const Sheet &s)
{
    const Exact taxes = E(s.percdebicms) + E(s.percdebpiscofins) + E(s.perirpj) + E(s.iss) +
                        E(s.percofins) + E(s.percsll);
    return taxes * (kHundred - E(s.percdifconcorrente)) / kHundred + E(s.PerComissExt) +
           E(s.percustoop) + E(s.percomis);
}

// The reference price's excess over the purchase price counts as cost.
Exact excessOf(const Sheet &s)
{
    return s.gerencial > s.pcompra ? E(s.gerencial) - E(s.pcompra) : Exact{};
}

enum class Freight { FromPercentage, AsTyped };

// The purchase invoice's expenses and credits and the cost they give.
void purchaseSide(Sheet &s, Freight freight, bool writesBaseAndAccountingCost)
{
    s.vlcredicms = amount(s.perccredicms, E(s.pcompra));
    s.vlipi = amount(s.percipi, E(s.pcompra));
    s.vl_icms_antec = amount(s.per_icms_antec, E(s.pcompra));
    if (freight == Freight::FromPercentage && !s.percfrete.isZero())
        s.vlfrete = amount(s.percfrete, E(s.pcompra));
    s.vlcredicmsfrete = amount(s.percredicmsfrete, E(s.vlfrete));
    const Exact goods = E(s.pcompra) + E(s.vlipi) + E(s.vlfrete);
    if (s.percsubstituicao.isZero()) {
        s.vlsubstituicao = Money();
        if (writesBaseAndAccountingCost)
            s.vlBaseST = Money();
    } else {
        s.vlsubstituicao = amount(s.percsubstituicao, goods);
        if (writesBaseAndAccountingCost)
            s.vlBaseST = round(goods, 2);
    }
    s.vlcredpiscofins = amount(s.perccredpiscofins, goods);
    s.vlcredcofins = amount(s.perccredcofins, goods);
    s.VLCustoProducao = amount(s.PerCustoProducao, E(s.gerencial), 3);

    const Exact excess = excessOf(s);
    const Exact expenses =
        E(s.vlipi) + E(s.vl_icms_antec) + E(s.vlfrete) + E(s.vlsubstituicao) + E(s.VLCustoProducao);
    const Exact credits = E(s.vlcredicms) + E(s.vlcredpiscofins) + E(s.vlcredcofins) +
                          E(s.vlcredicmsfrete);
    s.pcusto = round(E(s.pcompra) + expenses + excess - credits, 2);
    if (writesBaseAndAccountingCost)
        s.PCustoCont = round(E(s.pcusto) - excess, 2);
}

// The amounts charged on the sale at the price shown.
void saleSide(Sheet &s)
{
    const Exact base = taxBase(s);
    s.vldebicms = amount(s.percdebicms, base);
    s.vlirpj = amount(s.perirpj, base);
    s.vlcsll = amount(s.percsll, base);
    s.vlcofins = amount(s.percofins, base);
    s.vldebpiscofins = amount(s.percdebpiscofins, base);
    s.vliss = amount(s.iss, base);
    s.VlComissExt = amount(s.PerComissExt, E(s.punit));
    s.vlcustooperacional = amount(s.percustoop, E(s.punit));
    s.vlcomissao = amount(s.percomis, E(s.punit));
}

const QString kLoadIsWholePrice = QStringLiteral(
    "Os percentuais cobrados sobre a venda somam 100% do preço: o preço de lucro zero não pode "
    "ser calculado. Revise os percentuais.");

// The break-even price: the cost over what the percentages charged on the
// sale leave of the price. Empty when they take all of it.
std::optional<Money> breakEven(const Sheet &s)
{
    const Exact left = kHundred - loadOf(s);
    if (left.isZero())
        return std::nullopt;
    return round(E(s.pcusto) * kHundred / left, 2);
}

// What the price is charged with: the cost and the amounts on the sale.
Exact chargedOn(const Sheet &s)
{
    return E(s.pcusto) + E(s.vlcustooperacional) + E(s.vldebicms) + E(s.vldebpiscofins) +
           E(s.vlcomissao) + E(s.vlcofins) + E(s.vlirpj) + E(s.vlcsll) + E(s.VlComissExt) +
           E(s.vliss);
}

Outcome refusal(const Sheet &s, const QString &message)
{
    return {s, true, message};
}

} // namespace

const QList<Column> &columns()
{
    // A purchase price, the reference price and the freight typed beside
    // them keep the ten-thousandth, as a purchase price does on every screen.
    static const QList<Column> list{
        {"pcompra", &Sheet::pcompra, 4},
        {"gerencial", &Sheet::gerencial, 4},
        {"perccredicms", &Sheet::perccredicms, 2},
        {"vlcredicms", &Sheet::vlcredicms, 2},
        {"percipi", &Sheet::percipi, 2},
        {"vlipi", &Sheet::vlipi, 2},
        {"per_icms_antec", &Sheet::per_icms_antec, 2},
        {"vl_icms_antec", &Sheet::vl_icms_antec, 2},
        {"percfrete", &Sheet::percfrete, 3},
        {"vlfrete", &Sheet::vlfrete, 4},
        {"percredicmsfrete", &Sheet::percredicmsfrete, 2},
        {"vlcredicmsfrete", &Sheet::vlcredicmsfrete, 2},
        {"percsubstituicao", &Sheet::percsubstituicao, 2},
        {"vlsubstituicao", &Sheet::vlsubstituicao, 2},
        {"vlBaseST", &Sheet::vlBaseST, 2},
        {"perccredpiscofins", &Sheet::perccredpiscofins, 2},
        {"vlcredpiscofins", &Sheet::vlcredpiscofins, 2},
        {"perccredcofins", &Sheet::perccredcofins, 2},
        {"vlcredcofins", &Sheet::vlcredcofins, 2},
        {"PerCustoProducao", &Sheet::PerCustoProducao, 3},
        {"VLCustoProducao", &Sheet::VLCustoProducao, 3},
        {"pcusto", &Sheet::pcusto, 2},
        {"PCustoCont", &Sheet::PCustoCont, 2},
        {"percdebicms", &Sheet::percdebicms, 2},
        {"vldebicms", &Sheet::vldebicms, 2},
        {"perirpj", &Sheet::perirpj, 2},
        {"vlirpj", &Sheet::vlirpj, 2},
        {"percsll", &Sheet::percsll, 2},
        {"vlcsll", &Sheet::vlcsll, 2},
        {"percofins", &Sheet::percofins, 2},
        {"vlcofins", &Sheet::vlcofins, 2},
        {"percdebpiscofins", &Sheet::percdebpiscofins, 2},
        {"vldebpiscofins", &Sheet::vldebpiscofins, 2},
        {"iss", &Sheet::iss, 2},
        {"vliss", &Sheet::vliss, 2},
        {"percustoop", &Sheet::percustoop, 2},
        {"vlcustooperacional", &Sheet::vlcustooperacional, 2},
        {"percomis", &Sheet::percomis, 2},
        {"vlcomissao", &Sheet::vlcomissao, 2},
        {"PerComissExt", &Sheet::PerComissExt, 2},
        {"VlComissExt", &Sheet::VlComissExt, 2},
        {"percdifconcorrente", &Sheet::percdifconcorrente, 2},
        {"prconcorrente", &Sheet::prconcorrente, 2},
        {"punit", &Sheet::punit, 3},
        {"vlmenorpreco", &Sheet::vlmenorpreco, 3},
        {"perlucro", &Sheet::perlucro, 2},
        {"lucrozero", &Sheet::lucrozero, 2},
        {"vllucro", &Sheet::vllucro, 2},
        {"perclucromenorpreco", &Sheet::perclucromenorpreco, 2},
        {"vllucromenpreco", &Sheet::vllucromenpreco, 2},
    };
    return list;
}

Sheet shown(Sheet s)
{
    for (const Column &c : columns())
        s.*c.member = (s.*c.member).roundTo(c.decimals, platform::RoundingMode::HalfAwayFromZero);
    return s;
}

Money percentageLoad(const Sheet &s)
{
    return round(loadOf(shown(s)), 4);
}

Outcome recalculaCusto(const Sheet &in)
{
    Sheet s = shown(in);
    purchaseSide(s, Freight::FromPercentage, true);
    saleSide(s);
    const auto zeroProfit = breakEven(s);
    if (!zeroProfit)
        return refusal(in, kLoadIsWholePrice);
    s.lucrozero = *zeroProfit;

    Outcome out;
    const Exact left = kHundred - (E(s.perlucro) + loadOf(s));
    if (left.isZero()) {
        // The old price stays: no price leaves that margin.
        out.message = QStringLiteral(
            "A margem de lucro somada aos percentuais cobrados sobre a venda chega a 100% do "
            "preço: o preço unitário não foi recalculado.");
    } else {
        const Exact price = E(s.pcusto) * kHundred / left;
        s.punit = round(price, 2);
        s.prconcorrente = round(price * (kHundred - E(s.percdifconcorrente)) / kHundred, 2);
    }
    // The amounts charged on the sale belong to the new price.
    purchaseSide(s, Freight::FromPercentage, true);
    saleSide(s);
    s.vllucro = round(E(s.perlucro) / kHundred * E(s.punit), 2);
    out.sheet = s;
    return out;
}

Outcome recalculaMargem(const Sheet &in)
{
    Sheet s = shown(in);
    purchaseSide(s, Freight::AsTyped, false);
    saleSide(s);
    const auto zeroProfit = breakEven(s);
    if (!zeroProfit)
        return refusal(in, kLoadIsWholePrice);
    if (s.punit.isZero())
        return refusal(in, QStringLiteral("Com o preço unitário zerado a margem de lucro não pode "
                                          "ser calculada. Informe o preço unitário."));
    s.lucrozero = *zeroProfit;
    s.perlucro = round((E(s.punit) - chargedOn(s)) * kHundred / E(s.punit), 2);
    s.vllucro = round(E(s.perlucro) / kHundred * E(s.punit), 2);
    s.prconcorrente = round((kHundred - E(s.percdifconcorrente)) / kHundred * E(s.punit), 2);
    return {s, false, {}};
}

Outcome calculaLucroMenorPreco(const Sheet &in)
{
    Sheet s = shown(in);
    if (s.vlmenorpreco.isZero())
        return refusal(in, QStringLiteral("Com o menor preço zerado a margem de lucro no menor "
                                          "preço não pode ser calculada. Informe o menor preço."));
    const Exact lowest = E(s.vlmenorpreco);
    const Exact base = taxBase(s);
    // Working figures only: the row keeps the amounts of the unit price.
    const Exact charged = percentOf(s.percdebicms, base) + percentOf(s.perirpj, base) +
                          percentOf(s.percsll, base) + percentOf(s.percofins, base) +
                          percentOf(s.percdebpiscofins, base) + percentOf(s.PerComissExt, base) +
                          percentOf(s.iss, base) + percentOf(s.percustoop, lowest) +
                          percentOf(s.percomis, lowest);
    const Exact profit = lowest - (E(s.pcusto) + charged);
    s.perclucromenorpreco = round(profit * kHundred / lowest, 2);
    s.vllucromenpreco = round(profit, 2);
    return {s, false, {}};
}

RawMaterial rawMaterialCost(RawMaterial m)
{
    auto shown2 = [](Money v) { return v.atTheCent(); };
    m.prcompra = shown2(m.prcompra);
    m.vlipi = amount(shown2(m.percipi), E(m.prcompra));
    m.vl_icms_antec = amount(shown2(m.perc_icms_antec), E(m.prcompra));
    m.vlfrete = amount(shown2(m.percfrete), E(m.prcompra));
    const Exact acquisition = E(m.prcompra) + E(m.vlipi) + E(m.vl_icms_antec) + E(m.vlfrete);
    const Money margin = shown2(m.percmargem);
    // The margin amount is what the margin adds: the taxes and the freight
    // belong to what the material cost to acquire.
    m.pcusto = margin > Money() ? round(acquisition * (kHundred + E(margin)) / kHundred, 2)
                                : round(acquisition, 2);
    m.vlmargem = margin > Money() ? round(E(m.pcusto) - acquisition, 2) : Money();
    return m;
}

} // namespace costsheet
