#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The register's jewellery price configuration as plain functions: the price
// class of a reference, which price fields its class may type in, and the
// steps that recalculate the dependent figures. Every figure is read as its
// field shows it and every result is written as its field shows it (display
// masks round halves away from zero; a bare "rounded" sends halves to the even
// neighbour).
namespace priceconfig {

using platform::Money;

// "AC" or "DV" accessory, "SE" service, any other letters gross-and-plated.
enum class PriceClass { Accessory, GrossPlated, Service };
PriceClass classOf(const QString &reference);

// The company's dollar rate (vldolar) and gold price (vlourocompra).
struct Rates
{
    Money dollar;
    Money gold;
};

// The product's figures on the page, one per column unless said otherwise.
struct Figures
{
    PriceClass priceClass = PriceClass::GrossPlated;
    bool inDollars = false;  // PrecoDolar
    bool soldInGold = false; // vendaemouro
    std::optional<Money> weight;       // peso
    std::optional<Money> sectionLayer; // camada of the product's section

    Money dollarPurchase; // VlDollar
    Money purchase;       // pcompra
    Money labour;         // maodeobra
    Money stone;          // pedra
    Money others;         // outros
    Money cost;           // pcusto
    Money margin;         // perlucro
    Money price;          // punit
    Money grossCost;      // PRCUSTOBRUTO
    Money grossMargin;    // MARGELUCROBRUTO
    Money grossPrice;     // PRBRUTO
    std::optional<Money> layer; // camada
    Money plating;        // folheacao
    Money saleIndex;      // indouro

    // On the page only.
    Money platedPrice;    // "Preço Final" of "PROD. FOLHEADO"
    Money suggestedIndex; // "Sugestão de Índice"
    std::optional<qint64> piecesPerKg;
    bool realValueOpen = true; // "Valor Real R$" may be typed in
};

// The price fields of the page, in the order of their groups.
enum PageField {
    PDollarBR, pcompra2, MObraBruto, PredraBruto, OutrosBruto, PrCustoBruto, MargemPrBruto, PrBruto,
    PDollar, compra, MObra, Pedra, outros, PrCustoAC, MargemAC, PrFinalAC,
    precodecusto, margemdelucro, precofinal1, calindice1, vendaindice, ValorFolheado,
    camada, pesopeca1, pecaporkg1, folheacao1, BanhoS, MObraS, PrFinalSE,
    PageFieldCount
};

struct Access
{
    bool editable = false;
    bool white = false; // editable fields are white, locked ones silver
};
using PageAccess = std::array<Access, PageFieldCount>;

// Which price fields a class may type in. The purchase of the class's group
// is typed in dollars or in reais, never both.
PageAccess enablingRule(PriceClass priceClass, bool soldInGold, bool inDollars);
// The two purchase fields of the class's group (none for a service).
std::optional<std::pair<PageField, PageField>> purchaseFields(PriceClass priceClass);

// Purchase, cost and price of an accessory.
Figures accessoryStep(Figures f, const Rates &rates);
// Purchase, gross cost, plated cost and gross price.
Figures grossStep(Figures f, const Rates &rates);
// Folheação from the layer, the plated price, its gold index and, for a piece
// sold in gold, a price of 0.
Figures platedStep(Figures f, const Rates &rates);
// The accessory margin of a price typed by hand; unchanged when the cost is 0.
Figures accessoryMarginFromPrice(Figures f);
// The gross margin of a gross price typed by hand (0 when the gross cost is
// 0), then the plated step.
Figures grossMarginFromPrice(Figures f, const Rates &rates);
// A weight left: no folheação in the cost, then the gross and plated steps.
Figures goldWeightStep(Figures f, const Rates &rates);
// The layer left: the gross and plated steps twice, so that the cost holds the
// folheação of the new layer.
Figures layerStep(Figures f, const Rates &rates);

// The product's columns behind the fields each step reads or writes. A field
// left empty is set to "0" before a step reads it, and a step writes what it
// works out even when that is 0: the product keeps 0 there, never nothing.
inline const QStringList kAccessoryColumns{
    QStringLiteral("pcompra"), QStringLiteral("maodeobra"), QStringLiteral("pedra"),
    QStringLiteral("outros"),  QStringLiteral("perlucro"),  QStringLiteral("pcusto"),
    QStringLiteral("punit")};
inline const QStringList kGrossColumns{
    QStringLiteral("pcompra"), QStringLiteral("maodeobra"),       QStringLiteral("pedra"),
    QStringLiteral("outros"),  QStringLiteral("folheacao"),       QStringLiteral("MARGELUCROBRUTO"),
    QStringLiteral("pcusto"),  QStringLiteral("PRCUSTOBRUTO"),    QStringLiteral("PRBRUTO")};
inline const QStringList kPlatedColumns{QStringLiteral("pcusto"), QStringLiteral("folheacao"),
                                        QStringLiteral("perlucro"), QStringLiteral("punit"),
                                        QStringLiteral("indouro")};
inline const QStringList kAccessoryMarginColumns{QStringLiteral("punit"), QStringLiteral("pcusto"),
                                                 QStringLiteral("perlucro")};
inline const QStringList kGrossMarginColumns{QStringLiteral("PRBRUTO"),
                                             QStringLiteral("PRCUSTOBRUTO"),
                                             QStringLiteral("MARGELUCROBRUTO")};

// "Peso Peça": the weight with two decimals, "0,00" without a weight.
QString pieceWeightText(std::optional<Money> weight);
// "Peças por KG" when the weight is left: 1000 / weight, halves to even.
std::optional<qint64> piecesPerKilogram(std::optional<Money> weight);

} // namespace priceconfig
