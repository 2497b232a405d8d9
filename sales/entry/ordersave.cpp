#include "sales/entry/ordersave.h"

#include "core/finance/pendingtitle.h"
#include "core/sales/orderstamps.h"
#include "core/stock/stockwriter.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "sales/entry/productsalerules.h"

namespace ordersave {

namespace {

// A null discount or commission keeps the header's own. The net is set
// before the discount, so it is taken less the discount the row had, on
// their decimal figures and at the cent (a discount kept from before may
// hold a fraction of one).
constexpr auto kWriteTotals = R"(
update pedido
set vltotal = :vltotal,
    vlliquido = round(cast(:vlliquido as decimal(20, 4))
                      - if(:vldesconto is null, ifnull(cast(vldesconto as decimal(20, 4)), 0), 0), 2),
    vldesconto = ifnull(:vldesconto, vldesconto),
    vlcusto = :vlcusto,
    vlcomissao = ifnull(:vlcomissao, vlcomissao),
    PercComiss = if(:vlcomissao is null, PercComiss, :perccomiss),
    perlucro = :perlucro,
    perlucroreal = :perlucroreal,
    vlpcustovenda = :vlpcustovenda,
    vlpcustovendareal = :vlpcustovendareal
where numped = :numped)";

// The order's products through its lines, each then by its key: written as
// `codprod in (select ...)` the server read every product and locked each
// one it read (1.5 s on 100,000 products, and every other workstation's
// billing or save waited on those locks or deadlocked with them).
constexpr auto kSaleDates = R"(
update cadprod
join (select distinct codprod from pedidoitens where numped = :numped) sold on sold.codprod = cadprod.codprod
set cadprod.DTULTVENDA = current_date)";

constexpr auto kVisit = R"(
update cadcliente
set dtultvisita = current_date
where codcli = :codcli)";

constexpr auto kOrderOfTitle = "select numped from contasreceber where codrec = :codrec";

constexpr auto kBilledTitle = R"(
update contasreceber
set vlliq = :liquido
where codrec = :codrec)";

QVariant money(Money value)
{
    return value.toDouble();
}

QVariant money(const std::optional<Money> &value)
{
    return value ? money(*value) : QVariant();
}

} // namespace

HeaderFigures figuresOfLines(const platform::Query &totals)
{
    const auto field = [&](const char *name) -> platform::Field & {
        return totals.FieldByName(QString::fromLatin1(name));
    };
    HeaderFigures figures;
    figures.cost = field("vlcusto").AsMoney();
    figures.commission = field("vlcomissao").AsMoney();
    figures.perlucro = field("PERLUCRO").AsFloat();
    figures.perlucroreal = field("PERLUCROREAL").AsFloat();
    figures.vlpcustovenda = field("VLPCUSTOVENDA").AsMoney();
    figures.vlpcustovendareal = field("VLPCUSTOVENDAREAL").AsMoney();
    return figures;
}

HeaderFigures figuresAtSave(const platform::Query &totals, bool keepDiscount)
{
    HeaderFigures figures = figuresOfLines(totals);
    const Money net = totals.FieldByName(QStringLiteral("TotalLiquido")).AsMoney();
    figures.gross = net;
    figures.net = net;
    if (!keepDiscount)
        figures.discount = Money();
    if (*figures.commission > Money())
        figures.commissionPercent = productsale::headerTotals(net, Money(), *figures.commission, true).percComiss;
    else
        figures.commission.reset();
    return figures;
}

const QStringList &totalColumns()
{
    static const QStringList columns{QStringLiteral("vltotal"),       QStringLiteral("vlliquido"),
                                     QStringLiteral("vldesconto"),    QStringLiteral("vlcusto"),
                                     QStringLiteral("vlcomissao"),    QStringLiteral("PercComiss"),
                                     QStringLiteral("perlucro"),      QStringLiteral("perlucroreal"),
                                     QStringLiteral("vlpcustovenda"), QStringLiteral("vlpcustovendareal")};
    return columns;
}

void writeTotals(qint64 numped, const HeaderFigures &figures)
{
    // The amounts the cash desk collects stop at the cent.
    const auto cents = [](const std::optional<Money> &value) {
        return value ? money(productsale::atTheCent(*value)) : QVariant();
    };
    platform::sql::run(kWriteTotals, {{"vltotal", cents(figures.gross)},
                                      {"vlliquido", cents(figures.net)},
                                      {"vldesconto", cents(figures.discount)},
                                      {"vlcusto", money(figures.cost)},
                                      {"vlcomissao", money(figures.commission)},
                                      {"perccomiss", money(figures.commissionPercent)},
                                      {"perlucro", figures.perlucro},
                                      {"perlucroreal", figures.perlucroreal},
                                      {"vlpcustovenda", money(figures.vlpcustovenda)},
                                      {"vlpcustovendareal", money(figures.vlpcustovendareal)},
                                      {"numped", numped}});
}

void stampSaleDates(qint64 numped)
{
    platform::sql::run(kSaleDates, {{"numped", numped}});
}

void stampSaleDate(qint64 numped, const QVariant &codprod)
{
    orders::stampLastSale(numped, codprod);
}

void stampVisit(qint64 numped, const QVariant &codcli)
{
    orders::stampLastVisit(numped, codcli);
}

void stampVisit(const QVariant &codcli)
{
    platform::sql::run(kVisit, {{"codcli", codcli}});
}

void settleStock(qint64 numped, const QVariant &codcli, bool lowerAtSave)
{
    if (lowerAtSave)
        stock::settleOrder(numped, codcli);
    else
        stock::settleBilledOrder(numped, codcli);
}

void writeBilledTitle(const QVariant &codrec, Money net)
{
    // The title keeps off what its billing netted (a credit, an exchange):
    // the customer never owes that amount twice.
    const qint64 numped = platform::sql::value(kOrderOfTitle, {{"codrec", codrec}}).toLongLong();
    platform::sql::run(kBilledTitle,
                       {{"liquido", money(productsale::atTheCent(net - finance::nettedAtBilling(numped)))},
                        {"codrec", codrec}});
}

} // namespace ordersave
