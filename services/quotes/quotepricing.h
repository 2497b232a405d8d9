#pragma once

#include "platform/numbers/money.h"

#include <QString>

#include <optional>

// How a quote line is priced: the unit price a product gets in each sale mode,
// the net unit price and the line total once the discount is applied, the
// discount a user may give, the cost a line may not go under and the credit a
// quote may use. Plain rules, without the screen, so that each road is tested
// to the cent.
namespace quotes {

using platform::Money;

// The quote's sale mode (pedido.VENDABRUTO).
enum class SaleMode {
    Bruto,    // 'S': gross gold
    Folheado, // 'N': plated goods and accessories
    Atacado,  // 'K': wholesale, priced by the kit
};
SaleMode saleModeOf(const QString &vendabruto);
QString vendabrutoOf(SaleMode mode);

// The product columns the pricing reads (cadprod).
struct Product
{
    QString referencia;
    QString cormiudeza;  // 'C' chain, 'M' small item, anything else other
    QString vendaemouro; // 'S' sold by its weight in gold
    Money punit;         // plated goods and accessories
    Money prbruto;       // gross price; 0 when the product has none
    Money vlkit;         // wholesale price
    Money pcusto;
    Money prcustobruto; // cost in the sale mode BRUTO
};

bool isChain(const Product &product);
bool soldByGold(const Product &product);
// A chain priced by its own price, whose gold index the user types.
bool chainByPiece(const Product &product);

// What the quantity step proposes for the line: the unit price (none keeps
// the one shown) and whether the gold index is typed (none leaves the field
// as it was).
struct Proposal
{
    std::optional<Money> unit;
    std::optional<bool> indexTyped;
};
// `index` is the index per gram shown, `goldValue` the quote's value of a gram.
Proposal proposeUnit(const Product &product, SaleMode mode, Money goldValue, Money index);

// Who may give which discount: the administrator profile and any user
// selling wholesale give what they type; the others at most 20%.
bool discountAllowed(Money discount, bool administrator, SaleMode mode);

// The line as the entry row shows it once the discount is applied.
struct PricedLine
{
    Money netUnit; // three decimals
    Money total;
    int totalDecimals; // 3 or 2, as the total is shown
};
// `unit` is the unit price shown (without thousands dots), `discount` a
// percent, `quantity` the quantity. A product that is neither a chain nor
// sold by gold totals by its own price, not by the price shown. `atInsertion`
// is the computation the insertion and the quantity step run; leaving the
// discount field runs it without the wholesale step.
PricedLine priceLine(const Product &product, SaleMode mode, Money unit, Money discount,
                     Money quantity, bool atInsertion = true);

// A line priced below its cost is refused; references "DV" cost nothing
// outside the sale mode BRUTO.
bool belowCost(const Product &product, SaleMode mode, Money unit);

// The credit a quote may still use: the limit less the open titles and the
// lines already in the quote. A limit of 0 is no limit.
bool creditCovers(Money limit, Money openTitles, Money quoteTotal, Money lineTotal);

} // namespace quotes
