#pragma once

#include "platform/numbers/money.h"
#include "sales/entry/productsalerules.h"

#include <QString>
#include <QVariant>

// The writes the product sales form and its release dialogs make on the
// order in hand: its lines, its header's totals, the dates of the sale and
// the stock of a line. Each runs inside the caller's transaction.
namespace productsale {

// The order's totals over its lines, one row: linhas (how many), volumes,
// Desconto (the header's own discount), TotalLiquido, vlcusto, vlcomissao,
// VLPCUSTOVENDA, PERLUCRO, VLPCUSTOVENDAREAL, PERLUCROREAL. Names :numped.
QString totalsSql();

// The order's row and its pending title (installment 0 without a species),
// locked until the caller's transaction ends.
struct LockedOrder
{
    bool exists = false;
    bool billed = false;
    QVariant pendingTitle; // codrec; null when there is none
    // Gone, or billed and split into installments: its titles stand.
    bool closed() const { return !exists || (billed && pendingTitle.isNull()); }
};
LockedOrder lockOrder(qint64 numped);
// Locks the order; when it may no longer be changed, tells the user so
// ("Não posso alterar esse pedido") and gives false.
bool lockOpenOrder(qint64 numped);
// Tells the user the order may no longer be changed: once the transaction
// open now has ended, so that the order's lock does not last while the user
// reads the box.
void tellOrderClosed();

// One line of the order, as the insertion writes it.
struct OrderLine
{
    qint64 numped = 0;
    QVariant codcli;
    QVariant codprod;
    Money price;
    Money quantity;
    Money discount; // a percent; the release writes an amount per unit
    Money total;
    Money cost;      // the product's pcusto
    Money listPrice; // the product's punit (ptabela)
    Profit profit;
    Money commission;
    QVariant codfunc;       // null: the line has no salesperson
    QVariant kgIn, kgOut;   // the weights of a plating service
};
void insertLine(const OrderLine &line);

// The header's totals rewritten from its lines: the net the lines' own total,
// the discount the header's own, kept, the gross the two together (the net
// alone once the last line is gone).
void rewriteTotals(qint64 numped);

// Lowers the physical stock of a resale product by the quantity, with its
// movement row for the order (a product not for resale gets the row alone).
void lowerLineStock(const QVariant &codprod, Money quantity, qint64 numped, const QVariant &codcli);

} // namespace productsale
