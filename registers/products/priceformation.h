#pragma once

#include "platform/numbers/money.h"

#include <QString>

#include <optional>

// The jewellery price formation of the product screen as plain functions: each
// takes the product's price figures and the company's parameters and returns
// the figures it recalculates. Money is fixed point with four decimals; where
// the rules say "rounded" without a display mask, halves go to the even
// neighbour, and where a display mask rounds, halves go away from zero.
namespace priceformation {

using platform::Money;

enum class Family { Accessory, Piece, Service, Other };

// The first two letters of the reference decide the price group.
Family familyOf(const QString &reference);
// Gross, plated, plating and kit figures are formed only for sections whose
// abbreviation is neither "AC" nor "DV".
bool formsPieces(const QString &sectionAbbreviation);

// The company's figures from the parameters row. An unset margin is empty.
struct Parameters
{
    Money dollarRate;                    // vldolar
    Money goldValue;                     // vlourocompra, reais per gram
    std::optional<Money> accessoryMargin; // mglucroAcessorio
    std::optional<Money> grossMargin;     // mglucroBruto
    std::optional<Money> platedMargin;    // mglucro
    std::optional<Money> kitMarkup;       // MarkupKit
    std::optional<Money> forYouMarkup;    // MarkupForYou
    std::optional<Money> minKitMarkup;    // MinLucroKIT
};

// The product's price figures, one per column of the product row. An empty
// optional is an empty (null) column.
struct Prices
{
    QString reference;
    QString sectionAbbreviation;
    bool inDollars = false;  // PrecoDolar
    bool soldInGold = false; // vendaemouro
    bool offerAccessory = false;
    bool offerGross = false;
    bool offerPlated = false;
    bool offerKit = false;

    std::optional<Money> weight;      // peso, grams
    std::optional<Money> layer;       // camada
    std::optional<Money> sectionLayer; // camada of the product's section
    std::optional<qint64> piecesPerKg; // PecasKG
    Money plating;                    // folheacao

    Money dollarPrice;  // VlDollar
    Money purchase;     // pcompra
    Money labour;       // maodeobra
    Money stone;        // pedra (freight for accessories)
    Money others;       // outros
    Money cost;         // pcusto
    std::optional<Money> accessorySuggestion; // VlSugeridoPR
    Money price;        // punit
    std::optional<double> accessoryMargin;    // perlucro

    Money grossCost;                       // PRCUSTOBRUTO
    std::optional<Money> grossSuggestion;  // VlSugeridoBR
    std::optional<Money> grossPrice;       // PRBRUTO
    std::optional<Money> grossMargin;      // MARGELUCROBRUTO

    Money platedPrice;   // VlPrecoFinalNQ
    Money suggestedIndex; // sugindice
    Money saleIndex;     // indouro

    std::optional<Money> kitMarkup;        // MarkupKit of the product
    std::optional<Money> kitSuggestion;    // VlSugVendaKit
    std::optional<Money> kitPrice;         // VlKit
    std::optional<Money> forYouPrice;      // vlVendaFY

    // Any of the offers that make the final price typed by hand.
    bool anyPriceOffer() const { return offerAccessory || offerGross || offerPlated; }
};

// Fixed-point steps of the rules.
Money times(Money a, Money b);                // a × b, four decimals, halves to even
Money withMargin(Money value, Money percent); // value × (1 + percent/100), the same way
Money dividedBy(Money a, Money b);            // a / b, four decimals; b must not be 0

// Pieces per kilogram of a piece weighing `weight` grams: 1000 / weight as a
// whole number (halves to even); empty when the weight is not above 0.
std::optional<qint64> piecesPerKilogram(std::optional<Money> weight);
// The same from the piece weight as shown (two decimals), rounded as the
// whole-number mask shows it (halves away from zero).
std::optional<qint64> piecesPerKilogramShown(std::optional<Money> weight);

// The kit factor 1 + markup/100, itself an amount of four decimals.
Money kitFactor(Money markup);

// The kit price from its raw value: the nearest whole number (halves to even),
// one more when the fraction is above 0,01 and below 0,5, then up to the next
// multiple of 5.
qint64 roundKitPrice(Money raw);

// Accessory: purchase (from dollars when priced in dollars), cost, the
// suggestion with the accessory margin and, with no offer, the final price;
// then the margin of the final price over the cost.
Prices calcAccessoryPrice(Prices p, const Parameters &params);
// The margin of the final price over the cost, empty when the cost is 0.
Prices calcAccessoryMargin(Prices p);

// Plating of one piece sold in gold: gold value × layer × weight / 1000.
Prices calcPlatingCost(Prices p, const Parameters &params);
// Gross cost, plated cost (gross plus plating) and the gross suggestion. An
// unset gross margin leaves the suggestion empty and the gross price as it is.
Prices calcGrossPrice(Prices p, const Parameters &params);
// Plated price from the plated cost as shown and the plated margin, its gold
// index, and the sale price of a piece sold in gold (0 for one that is not). An
// empty layer takes the section's.
Prices calcPlatedPrice(Prices p, const Parameters &params);
// Kit suggestion and price and the for-you price from the plated price.
Prices calcKitAndForYou(Prices p, const Parameters &params);
// Kit suggestion from the gold index and the rounded kit price; only for
// pieces sold in gold whose kit price is above 0.
Prices calcKitPrice(Prices p, const Parameters &params);
// The whole chain that leaving a plating or gross figure runs.
Prices formPiecePrices(Prices p, const Parameters &params);

// Gross margin of a gross price typed by hand over the gross cost as shown
// (0 when the cost is 0).
Prices grossMarginFromPrice(Prices p);
// Sale price from a sale index typed by hand: index × gold value.
Prices priceFromSaleIndex(Prices p, const Parameters &params);
// The kit margin of a kit price typed by hand, over the gold price for a piece
// sold in gold and over the sale price for any other.
Prices calcKitMargin(Prices p, const Parameters &params);
// A kit price typed below the least markup the user may give: the company's
// markup again and the kit price back at the suggestion formed with it, as
// shown (not at a suggestion formed before, which a product may not have yet).
Prices refuseKitMarkup(Prices p, const Parameters &params);
// Whether a user of the profile may work with that kit markup.
bool kitMarkupAllowed(const QString &profileCode, Money markup, const Parameters &params);

// Margins of a new section's products: sections whose name begins "AC", "PQ"
// or "DV" take the accessory margin and no gross margin.
struct SectionMargins
{
    std::optional<Money> accessoryMargin; // perlucro
    Money grossMargin;                    // MARGELUCROBRUTO
};
SectionMargins marginsForSection(const QString &sectionName, const Parameters &params);

// Profit percent of a final price over its cost; 0 when it cannot be computed.
double profitPercent(Money finalPrice, Money cost);

// The profit labels of the price groups, each from its fields as they show
// their figures; 0 when it cannot be computed.
double accessoryProfit(Money finalPrice, Money cost); // four decimals
double grossProfit(Money grossPrice, Money grossCost); // two decimals
double platedProfit(Money platedPrice, Money cost);   // two decimals
double kitProfit(Money kitPrice, Money factoryPrice);

} // namespace priceformation
