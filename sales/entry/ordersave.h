#pragma once

#include "platform/numbers/money.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
class Query;
}

// What an order's Save writes besides its lines, the same from every screen
// that saves an order (the sales order, the product sales form and its edit
// window, the price release, the counter sale, the employee sale): the
// header's totals over its lines, the day of its products' last sale and of
// the customer's last visit, and the pending title of an order already billed.
// Each runs inside the caller's transaction.
namespace ordersave {

using platform::Money;

// The header's figures as Save writes them.
struct HeaderFigures
{
    Money gross; // vltotal
    Money net;   // vlliquido
    // vldesconto. None: the header keeps its own discount and the net is
    // written less it (the order edit window's discount over the order).
    std::optional<Money> discount;
    Money cost; // vlcusto
    // vlcomissao and PercComiss; none: the header keeps its own.
    std::optional<Money> commission;
    Money commissionPercent;
    double perlucro = 0;
    double perlucroreal = 0;
    Money vlpcustovenda;
    Money vlpcustovendareal;
};

// The cost, commission and profit figures of a row of the order's totals
// over its lines (salesql::orderTotals); the rest is the caller's.
HeaderFigures figuresOfLines(const platform::Query &totals);

// The figures an order screen's Save writes from that row: gross and net the
// lines' net total (TotalLiquido) with no discount, or, with `keepDiscount`,
// less the header's own; the commission and its percent of the net only when
// the lines carry one.
HeaderFigures figuresAtSave(const platform::Query &totals, bool keepDiscount = false);

void writeTotals(qint64 numped, const HeaderFigures &figures);
// The header's columns writeTotals writes: its totals over its lines.
const QStringList &totalColumns();

// Today as the day of the last sale of every product of the order, or of one.
void stampSaleDates(qint64 numped);
// One product, as a line of the order being typed goes in: the date it
// replaced is given back if the order is dropped.
void stampSaleDate(qint64 numped, const QVariant &codprod);
// Today as the day of the customer's last visit: at a Save, and as a line
// of the order being typed goes in, the date it replaced given back if the
// order is dropped.
void stampVisit(const QVariant &codcli);
void stampVisit(qint64 numped, const QVariant &codcli);

// The stock step of a sales order's Save. With the stock lowered at the Save
// (`lowerAtSave`), every quantity on the order is taken once
// (stock::settleOrder). Otherwise the billing lowers it: an order something
// took already (billed at the cash desk before this Save, or saved while the
// Save lowered the stock) has what changed since taken, or given back, as a
// billing of the order as it now stands would (stock::settleBilledOrder). Its
// rows thus keep covering its lines, and a reversal of the billing gives back
// exactly what the billing's rows took.
void settleStock(qint64 numped, const QVariant &codcli, bool lowerAtSave);

// The pending title of an order billed before this Save takes its new value.
void writeBilledTitle(const QVariant &codrec, Money net);

} // namespace ordersave
