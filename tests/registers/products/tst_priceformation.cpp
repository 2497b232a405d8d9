/*
 * Tests the product price formation of priceformation, from the single calculations up to the
 * whole chain for a piece, along with the reference, barcode and photo name rules of productrules.
 * A test usually starts from piece() and usualParameters(), changes the few fields it is about,
 * calls one function and reads the Prices that comes back. In the chain the plating cost feeds the
 * plated cost, which with its margin gives the plated price, and that price feeds the index, the
 * kit price and the for-you price. Many rows sit on exact halves, because the functions differ in
 * how they round them and in whether they read a figure exactly or as its field shows it.
 */
#include "tests/support/testsupport.h"
#include "registers/products/priceformation.h"
#include "registers/products/productrules.h"

#include <QtTest/QtTest>

#include <stdexcept>

using namespace priceformation;
using platform::Money;

namespace {

Money m(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

// An empty value prints as "vazio", so a figure that was never formed does not pass for one that
// is zero. Plain Money converts to the optional, which lets expected values go through the same
// function.
QString show(std::optional<Money> value)
{
    if (!value)
        return QStringLiteral("vazio");
    return QString::number(value->toDouble(), 'f', 4);
}

// Margins and markups are percentages: 100 doubles a cost, 150 multiplies it by 2,5, and 17,3
// multiplies a price by 1,173. Tests that need an unset or different parameter change their own
// copy.
Parameters usualParameters()
{
    Parameters p;
    p.dollarRate = m("5");
    p.goldValue = m("200");
    p.accessoryMargin = m("100");
    p.grossMargin = m("100");
    p.platedMargin = m("150");
    p.kitMarkup = m("17,3");
    p.forYouMarkup = m("50");
    p.minKitMarkup = m("10");
    return p;
}

// A ring sold in gold with no figures filled in. Offers and dollar pricing are not set here, so a
// test that depends on them has to switch them on itself.
Prices piece()
{
    Prices p;
    p.reference = QStringLiteral("AN0042");
    p.sectionAbbreviation = QStringLiteral("AN");
    p.soldInGold = true;
    return p;
}

} // namespace

// Most row names are Portuguese and state the case and its outcome; Qt Test prints them on failure
// and can run one row by its name.
class TestPriceFormation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void families_data();
    void families();
    void fixedPoint();
    void accessory_data();
    void accessory();
    void kitRounding_data();
    void kitRounding();
    void kitFromPlatedPrice();
    void emptyKitStaysZeroUntilThePlatedPriceIsLeft();
    void piecesPerKilogram_data();
    void piecesPerKilogram();
    void pieceChain();
    void pieceNotSoldInGoldEndsAtZero();
    void saleIndexGivesThePrice();
    void emptyPlatedMarginPricesAtCost();
    void unsetGrossMarginLeavesTheSuggestionEmpty();
    void offersKeepTheTypedPrices();
    void platedPrice_data();
    void platedPrice();
    void emptyLayerTakesTheSection_data();
    void emptyLayerTakesTheSection();
    void kitSuggestionFromIndex_data();
    void kitSuggestionFromIndex();
    void profitLabels_data();
    void profitLabels();
    void grossMarginFromPrice_data();
    void grossMarginFromPrice();
    void kitMargin();
    void kitMarkupCheck_data();
    void kitMarkupCheck();
    void refusedKitMarkup_data();
    void refusedKitMarkup();
    void sectionMargins_data();
    void sectionMargins();
    void nextReference_data();
    void nextReference();
    void barcode_data();
    void barcode();
    void photoName_data();
    void photoName();
};

void TestPriceFormation::families_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("family");
    QTest::newRow("anel") << "AN0042" << int(Family::Piece);
    QTest::newRow("brinco") << "BR0001" << int(Family::Piece);
    QTest::newRow("gargantilha_gp") << "GP0100" << int(Family::Piece);
    QTest::newRow("acessorio") << "AC0001" << int(Family::Accessory);
    // KT and PQ form accessory prices even though their prefixes differ from AC.
    QTest::newRow("kit_e_acessorio") << "KT0003" << int(Family::Accessory);
    QTest::newRow("pacote") << "PQ0003" << int(Family::Accessory);
    QTest::newRow("servico") << "SE0002" << int(Family::Service);
    QTest::newRow("outro_prefixo") << "ZZ0001" << int(Family::Other);
    // The prefix is matched with its case, so lower case letters fall to Other, as an unknown or
    // empty reference does.
    QTest::newRow("minusculas_nao_valem") << "an0042" << int(Family::Other);
    QTest::newRow("vazia") << "" << int(Family::Other);
}

void TestPriceFormation::families()
{
    QFETCH(QString, reference);
    QFETCH(int, family);
    QCOMPARE(int(familyOf(reference)), family);
}

void TestPriceFormation::fixedPoint()
{
    // Products and margins keep four decimals, exact halves to the even neighbour.
    QCOMPARE(times(Money::fromRaw(1), Money::fromRaw(5000)).raw(), qint64(0));
    // Raw values are ten-thousandths. Three of them times 0,5 is 1,5 and goes to the even 2, while
    // the single one above gives 0,5 and goes to the even 0.
    QCOMPARE(times(Money::fromRaw(3), Money::fromRaw(5000)).raw(), qint64(2));
    QCOMPARE(times(m("10"), m("5")), m("50"));
    QCOMPARE(withMargin(m("55"), m("100")), m("110"));
    QCOMPARE(withMargin(m("100"), m("17,3")), m("117,3"));
    QCOMPARE(withMargin(m("0,0005"), m("10")).raw(), qint64(6)); // 5,5 ten-thousandths -> 6
    QCOMPARE(withMargin(m("0,0025"), m("10")).raw(), qint64(28)); // 27,5 -> 28
    QCOMPARE(dividedBy(m("35"), m("200")), m("0,175"));
    // Dividing by zero throws instead of returning zero, so a calculation whose divisor can be
    // zero has to check it first. The row without gold in platedPrice_data relies on such a check.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, dividedBy(m("1"), Money()));
}

void TestPriceFormation::accessory_data()
{
    // The exp columns hold the results. Money columns hold decimal-comma text that the test
    // parses, and an empty margin means unset rather than 0.
    QTest::addColumn<bool>("inDollars");
    QTest::addColumn<QString>("dollar");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QString>("labour");
    QTest::addColumn<QString>("freight");
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("margin"); // "" unset
    QTest::addColumn<bool>("offer");
    QTest::addColumn<QString>("typedPrice");
    QTest::addColumn<QString>("expPurchase");
    QTest::addColumn<QString>("expCost");
    QTest::addColumn<QString>("expSuggestion");
    QTest::addColumn<QString>("expPrice");
    QTest::addColumn<QString>("expMargin"); // "" empty

    // 10 × 5 = 50 replaces the purchase; with 3 of labour and 2 of others the cost is 55, which
    // 100 % turns into 110. The margin is then worked back from the final price.
    QTest::newRow("em_dolar_10_a_5_margem_100")
        << true << "10" << "0" << "3" << "0" << "2" << "100" << false << "0"
        << "50" << "55" << "110" << "110" << "100";
    // The margin is over the final price as its field shows it: 39,88.
    QTest::newRow("em_reais_margem_com_decimais")
        << false << "0" << "20" << "1,5" << "0" << "0" << "85,5" << false << "0"
        << "20" << "21,5" << "39,8825" << "39,8825" << "85,4884";
    // The offer keeps the typed 30 while the suggestion still follows the cost, 20 × 2 = 40. The
    // margin describes the price kept: 30 over 20 is 50 %.
    QTest::newRow("em_oferta_mantem_o_preco_digitado")
        << false << "0" << "20" << "0" << "0" << "0" << "100" << true << "30"
        << "20" << "20" << "40" << "30" << "50";
    // With no cost there is nothing to divide by, so the margin comes back empty instead of 0.
    QTest::newRow("custo_zero_deixa_a_margem_vazia")
        << false << "0" << "0" << "0" << "0" << "0" << "100" << false << "0"
        << "0" << "0" << "0" << "0" << "";
    // An unset margin prices at cost, and the margin worked back from that price is a real 0, not
    // empty.
    QTest::newRow("margem_nao_definida_conta_zero")
        << false << "0" << "12" << "0" << "0" << "0" << "" << false << "0"
        << "12" << "12" << "12" << "12" << "0";
}

void TestPriceFormation::accessory()
{
    QFETCH(bool, inDollars);
    QFETCH(QString, dollar);
    QFETCH(QString, purchase);
    QFETCH(QString, labour);
    QFETCH(QString, freight);
    QFETCH(QString, others);
    QFETCH(QString, margin);
    QFETCH(bool, offer);
    QFETCH(QString, typedPrice);

    Parameters params = usualParameters();
    params.accessoryMargin = margin.isEmpty() ? std::nullopt : std::optional(Money::parse(margin));
    Prices p;
    p.reference = QStringLiteral("AC0001");
    p.sectionAbbreviation = QStringLiteral("AC");
    p.inDollars = inDollars;
    p.dollarPrice = Money::parse(dollar);
    p.purchase = Money::parse(purchase);
    p.labour = Money::parse(labour);
    // The freight column goes into the stone field and is added to the cost like the other parts.
    p.stone = Money::parse(freight);
    p.others = Money::parse(others);
    p.offerAccessory = offer;
    p.price = Money::parse(typedPrice);

    const Prices r = calcAccessoryPrice(p, params);
    QFETCH(QString, expPurchase);
    QFETCH(QString, expCost);
    QFETCH(QString, expSuggestion);
    QFETCH(QString, expPrice);
    QFETCH(QString, expMargin);
    QCOMPARE(r.purchase, Money::parse(expPurchase));
    QCOMPARE(r.cost, Money::parse(expCost));
    QCOMPARE(show(r.accessorySuggestion), show(Money::parse(expSuggestion)));
    QCOMPARE(r.price, Money::parse(expPrice));
    // The margin is a floating-point number, so it is compared after scaling to whole
    // ten-thousandths. For 39,88 / 21,5 that is 854884, matching the raw value of 85,4884.
    if (expMargin.isEmpty())
        QVERIFY(!r.accessoryMargin);
    else
        QCOMPARE(qRound64(r.accessoryMargin.value_or(-1) * 10000), Money::parse(expMargin).raw());
}

// Rounding takes two stages. The price first becomes a whole number, where an exact half goes to
// the even neighbour and a fraction above 0,01 but below a half is pushed up. That whole number
// then rises to the next multiple of 5 unless it already is one.
void TestPriceFormation::kitRounding_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<qint64>("kit");
    QTest::newRow("117_30_sobe_para_118_depois_120") << "117,30" << qint64(120);
    QTest::newRow("115_005_fica_115") << "115,005" << qint64(115);
    QTest::newRow("112_50_par_112_depois_115") << "112,50" << qint64(115);
    QTest::newRow("113_50_par_114_depois_115") << "113,50" << qint64(115);
    // Exactly half, halved to an even whole already a multiple of 5: no
    // increment at 0,5, so it stays there.
    QTest::newRow("110_50_par_110_fica") << "110,50" << qint64(110);
    // A fraction of exactly 0,01 is dropped, leaving 121; the climb to 125 comes from the second
    // stage alone.
    QTest::newRow("fracao_de_exatos_0_01_nao_sobe") << "121,01" << qint64(125);
    // Just above the limit the fraction counts: 124 becomes 125, which is already a multiple of 5.
    QTest::newRow("fracao_0_0101_sobe") << "124,0101" << qint64(125);
    QTest::newRow("multiplo_de_5_fica") << "120,00" << qint64(120);
    QTest::newRow("fracao_alta_arredonda_para_cima") << "119,70" << qint64(120);
    QTest::newRow("zero") << "0" << qint64(0);
}

void TestPriceFormation::kitRounding()
{
    QFETCH(QString, raw);
    QFETCH(qint64, kit);
    QCOMPARE(roundKitPrice(Money::parse(raw)), kit);
}

void TestPriceFormation::kitFromPlatedPrice()
{
    // Plated price 100,00 and kit markup 17,3: raw 117,30 gives a kit of 120.
    Prices p = piece();
    p.price = m("100");
    p.saleIndex = m("0,5");
    // The kit price only has to be something other than zero. With an empty or zero one
    // calcKitPrice would leave it at zero, as the next test shows.
    p.kitPrice = m("1");
    const Prices r = calcKitPrice(p, usualParameters());
    QCOMPARE(show(r.kitPrice), show(m("120")));
    QCOMPARE(show(r.kitSuggestion), show(m("117,3")));

    // The plated price is read as its field shows it: 100,005 is 100,01.
    p.price = m("100,005");
    const Prices shown = calcKitPrice(p, usualParameters());
    // 100,01 × 1,173 = 117,31173, kept as 117,3117. The sale index of 0,5 would have given 117,3,
    // so once a kit price exists the suggestion follows the plated price.
    QCOMPARE(show(shown.kitSuggestion), show(m("117,3117")));
    QCOMPARE(show(shown.kitPrice), show(m("120")));
}

void TestPriceFormation::emptyKitStaysZeroUntilThePlatedPriceIsLeft()
{
    Prices p = piece();
    p.price = m("100");
    p.saleIndex = m("0,5");
    // An unset kit price and a zero one are treated alike: neither has been formed yet.
    for (std::optional<Money> empty : {std::optional<Money>(), std::optional(Money())}) {
        p.kitPrice = empty;
        const Prices r = calcKitPrice(p, usualParameters());
        QCOMPARE(r.kitPrice.value_or(Money()), Money());
        // The suggestion from the gold index still follows: 200 × 0,5 × 1,173.
        QCOMPARE(show(r.kitSuggestion), show(m("117,3")));
    }
    // The kit price is still zero at this point, yet calcKitAndForYou fills it. The for-you price
    // is 100 with the 50 % markup.
    const Prices filled = calcKitAndForYou(p, usualParameters());
    QCOMPARE(show(filled.kitPrice), show(m("120")));
    QCOMPARE(show(filled.forYouPrice), show(m("150")));
}

void TestPriceFormation::piecesPerKilogram_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<qint64>("pieces"); // -1 empty; from the exact weight
    QTest::addColumn<qint64>("shown");  // from the weight as shown, by the plated step
    QTest::newRow("2_5_gramas") << "2,5" << qint64(400) << qint64(400);
    QTest::newRow("0_3_gramas") << "0,3" << qint64(3333) << qint64(3333);
    QTest::newRow("oito_decimos") << "0,8" << qint64(1250) << qint64(1250);
    // 1000 / 0,64 = 1562,5: halves to even, and away from zero as the mask shows.
    QTest::newRow("meio_peca") << "0,64" << qint64(1562) << qint64(1563);
    // 0,125 g shows as 0,13 g.
    QTest::newRow("tres_casas") << "0,125" << qint64(8000) << qint64(7692);
    // 0,004 g shows as 0,00 g, and a weight shown as zero yields no count instead of a division by
    // zero.
    QTest::newRow("mostra_zero") << "0,004" << qint64(250000) << qint64(-1);
    QTest::newRow("zero") << "0" << qint64(-1) << qint64(-1);
    QTest::newRow("vazio") << "" << qint64(-1) << qint64(-1);
}

void TestPriceFormation::piecesPerKilogram()
{
    QFETCH(QString, weight);
    QFETCH(qint64, pieces);
    QFETCH(qint64, shown);
    const std::optional<Money> w =
        weight.isEmpty() ? std::nullopt : std::optional(Money::parse(weight));
    QCOMPARE(priceformation::piecesPerKilogram(w).value_or(-1), pieces);
    QCOMPARE(piecesPerKilogramShown(w).value_or(-1), shown);

    Prices p = piece();
    p.weight = w;
    // The plating step divides by the exact weight, and the plated step below by the weight as
    // shown. The two have to be kept apart, since 0,125 g gives 8000 pieces in one and 7692 in the
    // other.
    QCOMPARE(calcPlatingCost(p, usualParameters()).piecesPerKg.value_or(-1), pieces);
    QCOMPARE(calcPlatedPrice(p, usualParameters()).piecesPerKg.value_or(-1), shown);
}

void TestPriceFormation::pieceChain()
{
    // Gold 200,00 a gram, layer 2, 2,5 g: plating 1,00; gross cost 13,00 at 100 %
    // gives 26,00; plated cost 14,00 at 150 % gives 35,00, index 0,175; the kit
    // 35 × 1,173 = 41,055 goes to 42 and then 45; the for-you price 52,50 to 52.
    Prices p = piece();
    p.weight = m("2,5");
    p.layer = m("2");
    p.purchase = m("10");
    p.labour = m("2");
    p.stone = m("1");
    // The gross cost is 10 + 2 + 1, without the plating, which is added only to the plated cost.
    // The for-you price of 52,50 is an exact half that goes to the even 52.
    const Prices r = formPiecePrices(p, usualParameters());
    QCOMPARE(r.piecesPerKg.value_or(-1), qint64(400));
    QCOMPARE(r.plating, m("1"));
    QCOMPARE(r.grossCost, m("13"));
    QCOMPARE(r.cost, m("14"));
    QCOMPARE(show(r.grossSuggestion), show(m("26")));
    QCOMPARE(show(r.grossPrice), show(m("26")));
    QCOMPARE(r.platedPrice, m("35"));
    QCOMPARE(r.price, m("35"));
    QCOMPARE(r.suggestedIndex, m("0,175"));
    QCOMPARE(r.saleIndex, m("0,175"));
    QCOMPARE(show(r.kitPrice), show(m("45")));
    QCOMPARE(show(r.kitSuggestion), show(m("41,055")));
    QCOMPARE(show(r.forYouPrice), show(m("52")));

    // Priced in dollars the purchase comes from the dollar figure.
    p.inDollars = true;
    // 3 × 5 = 15 replaces the typed purchase of 10, and the gross cost grows from 13 to 18 with
    // it.
    p.dollarPrice = m("3");
    const Prices d = formPiecePrices(p, usualParameters());
    QCOMPARE(d.purchase, m("15"));
    QCOMPARE(d.grossCost, m("18"));

    // An accessory section forms no piece figures beyond the plating.
    p.sectionAbbreviation = QStringLiteral("AC");
    // The reference is still AN0042, so it is the section abbreviation that stops the chain. The
    // gross cost stays zero and no gross price is formed.
    const Prices a = formPiecePrices(p, usualParameters());
    QCOMPARE(a.plating, m("1"));
    QCOMPARE(a.grossCost, Money());
    QVERIFY(!a.grossPrice);
}

void TestPriceFormation::pieceNotSoldInGoldEndsAtZero()
{
    Prices p = piece();
    // In priceconfig it is the piece sold in gold that ends without a price; here it is the one
    // not sold in gold. Its plated price is still calculated, 10 × 2,5 = 25, but the typed 99 is
    // replaced by zero.
    p.soldInGold = false;
    p.weight = m("2,5");
    p.layer = m("2");
    p.purchase = m("10");
    p.price = m("99");
    const Prices r = formPiecePrices(p, usualParameters());
    QCOMPARE(r.plating, Money()); // no gold, no plating
    QCOMPARE(r.price, Money());
    QCOMPARE(r.platedPrice, m("25"));

    // A plated offer protects the typed price even from being set to zero.
    p.offerPlated = true;
    QCOMPARE(formPiecePrices(p, usualParameters()).price, m("99"));
}

void TestPriceFormation::saleIndexGivesThePrice()
{
    Prices p = piece();
    p.saleIndex = m("1,250");
    // The price is index times gold value, 1,25 × 200.
    QCOMPARE(priceFromSaleIndex(p, usualParameters()).price, m("250"));
    p.saleIndex = m("1,2345"); // shown with three decimals: 1,235
    QCOMPARE(priceFromSaleIndex(p, usualParameters()).price, m("247"));
    // On offer the typed price wins over the index. The last check switches the offer off and gold
    // off, and the price of 7 must stay then too.
    p.offerPlated = true;
    p.price = m("7");
    QCOMPARE(priceFromSaleIndex(p, usualParameters()).price, m("7"));
    p.offerPlated = false;
    p.soldInGold = false;
    QCOMPARE(priceFromSaleIndex(p, usualParameters()).price, m("7"));
}

void TestPriceFormation::emptyPlatedMarginPricesAtCost()
{
    Parameters params = usualParameters();
    // Without a margin the price is the cost as its field shows it, while the cost itself keeps
    // its third decimal.
    params.platedMargin.reset();
    Prices p = piece();
    p.cost = m("14,005");
    const Prices r = calcPlatedPrice(p, params);
    QCOMPARE(r.cost, m("14,005"));
    QCOMPARE(r.price, m("14,01")); // the "0.00" mask rounds halves away from zero
}

void TestPriceFormation::unsetGrossMarginLeavesTheSuggestionEmpty()
{
    Parameters params = usualParameters();
    params.grossMargin.reset();
    Prices p = piece();
    p.purchase = m("10");
    p.grossPrice = m("33");
    // A suggestion from an earlier margin must be cleared once the margin is unset. The typed
    // gross price stays, and both costs are still formed from the purchase.
    p.grossSuggestion = m("30");
    const Prices r = calcGrossPrice(p, params);
    QCOMPARE(r.grossCost, m("10"));
    QCOMPARE(r.cost, m("10"));
    QVERIFY(!r.grossSuggestion);
    QCOMPARE(show(r.grossPrice), show(m("33")));
}

void TestPriceFormation::offersKeepTheTypedPrices()
{
    Prices p = piece();
    p.weight = m("2,5");
    p.layer = m("2");
    p.purchase = m("10");
    // The plated offer is left off on purpose of the check below: only the gross offer can be what
    // keeps the 29,90. The plated price still follows the cost, 10 plus 1 of plating.
    p.offerGross = true;
    p.offerKit = true;
    p.grossPrice = m("19,90");
    p.kitPrice = m("39,90");
    p.price = m("29,90");
    const Prices r = formPiecePrices(p, usualParameters());
    QCOMPARE(show(r.grossPrice), show(m("19,9")));
    QCOMPARE(show(r.kitPrice), show(m("39,9")));
    QCOMPARE(r.price, m("29,9"));     // the gross offer also holds the sale price
    QCOMPARE(r.platedPrice, m("27,5")); // 11,00 × 2,5
}

void TestPriceFormation::platedPrice_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("margin"); // "" unset
    QTest::addColumn<QString>("gold");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("index");
    // 14 × 2,5 = 35 and 35 / 200 = 0,175.
    QTest::newRow("custo_14_margem_150") << "14" << "150" << "200" << "35" << "0,175";
    // The cost is read as the field shows it: 14,005 is 14,01.
    QTest::newRow("custo_como_mostrado") << "14,005" << "150" << "200" << "35,03" << "0,175";
    // 10,01 × 1,5 = 15,015 goes up to 15,02. The index is taken from that price: 15,02 / 200 =
    // 0,0751, kept as 0,075.
    QTest::newRow("meio_centavo_para_cima") << "10,01" << "50" << "200" << "15,02" << "0,075";
    // The index keeps three decimals, halves to the even neighbour.
    QTest::newRow("indice_meio_para_baixo") << "10" << "150" << "2000" << "25" << "0,012";
    // 26,25 / 1500 = 0,0175 goes up to the even 0,018, while 25 / 2000 = 0,0125 in the row above
    // goes down to 0,012. The priceconfig steps take their index half up, 1,5125 to 1,513.
    QTest::newRow("indice_meio_para_cima") << "10,5" << "150" << "1500" << "26,25" << "0,018";
    // A gold value of zero gives an index of zero and leaves the price as calculated.
    QTest::newRow("sem_ouro_indice_zero") << "14" << "150" << "0" << "35" << "0";
    QTest::newRow("sem_margem_no_custo") << "14" << "" << "200" << "14" << "0,07";
}

void TestPriceFormation::platedPrice()
{
    QFETCH(QString, cost);
    QFETCH(QString, margin);
    QFETCH(QString, gold);
    Parameters params = usualParameters();
    params.platedMargin = margin.isEmpty() ? std::nullopt : std::optional(Money::parse(margin));
    params.goldValue = Money::parse(gold);
    Prices p = piece();
    p.cost = Money::parse(cost);
    const Prices r = calcPlatedPrice(p, params);
    QFETCH(QString, price);
    QFETCH(QString, index);
    // Reading the cost as shown affects only the price; the stored cost comes back unrounded.
    QCOMPARE(r.cost, Money::parse(cost));
    QCOMPARE(r.platedPrice, Money::parse(price));
    QCOMPARE(r.price, Money::parse(price));
    QCOMPARE(r.suggestedIndex, Money::parse(index));
    QCOMPARE(r.saleIndex, Money::parse(index));
}

void TestPriceFormation::emptyLayerTakesTheSection_data()
{
    QTest::addColumn<QString>("layer");   // "" empty
    QTest::addColumn<QString>("section"); // "" none
    QTest::addColumn<QString>("result");  // "" empty
    QTest::addColumn<QString>("plating"); // 200,00 of gold, 2,5 g
    QTest::newRow("vazia_toma_a_da_secao") << "" << "3" << "3" << "0";
    // A typed zero is a value of its own and is not replaced by the layer of the section. Only an
    // empty layer is.
    QTest::newRow("zero_fica_zero") << "0" << "3" << "0" << "0";
    QTest::newRow("propria_fica") << "2" << "3" << "2" << "1";
    QTest::newRow("sem_secao_fica_vazia") << "" << "" << "" << "0";
}

void TestPriceFormation::emptyLayerTakesTheSection()
{
    QFETCH(QString, layer);
    QFETCH(QString, section);
    QFETCH(QString, result);
    QFETCH(QString, plating);
    const auto opt = [](const QString &t) {
        return t.isEmpty() ? std::nullopt : std::optional(Money::parse(t));
    };
    Prices p = piece();
    p.layer = opt(layer);
    p.sectionLayer = opt(section);
    // This call and the plating call below both start from p, so the layer taken from the section
    // here does not reach the plating. In priceconfig the section's layer does count for the
    // plating of a piece without one.
    QCOMPARE(show(calcPlatedPrice(p, usualParameters()).layer), show(opt(result)));
    // The plating step, which runs before it, counts an empty layer 0.
    p.weight = m("2,5");
    QCOMPARE(calcPlatingCost(p, usualParameters()).plating, Money::parse(plating));
}

void TestPriceFormation::kitSuggestionFromIndex_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("markup_17_3") << "17,3" << "0,5" << "117,3";
    // 0,123 × 200 = 24,60 of gold price, and 24,60 × 1,173 = 28,8558, kept with four decimals.
    QTest::newRow("preco_em_ouro_com_centavos") << "17,3" << "0,123" << "28,8558";
    // The index as its field shows it: 0,1235 is 0,124.
    QTest::newRow("indice_como_mostrado") << "17,3" << "0,1235" << "29,0904";
    // 1 + 12,3456 % is taken as the amount 1,1235.
    QTest::newRow("fator_de_quatro_casas") << "12,3456" << "0,5" << "112,35";
}

void TestPriceFormation::kitSuggestionFromIndex()
{
    QFETCH(QString, markup);
    QFETCH(QString, index);
    QFETCH(QString, suggestion);
    Prices p = piece();
    p.price = m("100");
    // A markup on the product itself is used instead of the 17,3 in the parameters, which the
    // 12,3456 row makes visible: 100 × 1,1235 = 112,35.
    p.kitMarkup = Money::parse(markup);
    p.saleIndex = Money::parse(index);
    p.kitPrice = Money(); // not formed yet: only the suggestion from the index
    QCOMPARE(show(calcKitPrice(p, usualParameters()).kitSuggestion),
             show(Money::parse(suggestion)));
}

void TestPriceFormation::profitLabels_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("profit");
    QTest::newRow("acessorio_dobro") << "AC" << "110" << "55" << 100.0;
    // 10 / 3 keeps four decimals of the percentage for accessories, where the gross and plated
    // profits stop at two.
    QTest::newRow("acessorio_quatro_casas") << "AC" << "10" << "3" << 233.3333;
    // The cost is read with two decimals, so 2,999 counts as 3 and the profit is exactly 100.
    QTest::newRow("acessorio_custo_como_mostrado") << "AC" << "6" << "2,999" << 100.0;
    QTest::newRow("acessorio_custo_zero") << "AC" << "6" << "0" << 0.0;
    // 8,01 over 8 is 0,125 %. The gross profit takes this half up to 0,13, while the plated profit
    // takes the same figures to the even 0,12.
    QTest::newRow("bruto_meio_para_cima") << "BR" << "8,01" << "8" << 0.13;
    QTest::newRow("bruto_custo_tres_casas") << "BR" << "26" << "13,0004" << 100.0;
    QTest::newRow("bruto_custo_zero") << "BR" << "26" << "0" << 0.0;
    QTest::newRow("folheado_meio_par") << "FO" << "8,01" << "8" << 0.12;
    QTest::newRow("folheado_custo_zero") << "FO" << "8" << "0" << 0.0;
    QTest::newRow("kit_20") << "KT" << "120" << "100" << 20.0;
    // For a kit the cost column holds the sale price it is measured against. 99,995 shows as
    // 100,00, so 130 is 30 % above it.
    QTest::newRow("kit_venda_como_mostrada") << "KT" << "130" << "99,995" << 30.0;
    QTest::newRow("kit_sem_venda") << "KT" << "130" << "0" << 0.0;
}

void TestPriceFormation::profitLabels()
{
    QFETCH(QString, group);
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(double, profit);
    const Money a = Money::parse(price);
    const Money b = Money::parse(cost);
    // A group other than AC, BR or FO falls through to kitProfit, so a new kind of row needs its
    // own branch here.
    const double r = group == u"AC"   ? accessoryProfit(a, b)
                     : group == u"BR" ? grossProfit(a, b)
                     : group == u"FO" ? platedProfit(a, b)
                                      : kitProfit(a, b);
    QCOMPARE(r, profit);
}

void TestPriceFormation::grossMarginFromPrice_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("margin");
    QTest::newRow("dobro") << "13" << "26" << "100";
    // 30 / 13 = 2,307692, which is 130,77 % with two decimals.
    QTest::newRow("arredonda_duas_casas") << "13" << "30" << "130,77";
    // A price below the cost gives a negative margin; it is not cut off at zero.
    QTest::newRow("abaixo_do_custo") << "20" << "15" << "-25";
    QTest::newRow("custo_zero_da_zero") << "0" << "15" << "0";
    // 0,125 % rounds away from zero, as the "0.00" mask does.
    QTest::newRow("meio_centesimo_para_cima") << "8" << "8,01" << "0,13";
    // The cost as the field shows it, with three decimals.
    QTest::newRow("custo_como_mostrado") << "13,0004" << "26" << "100";
}

void TestPriceFormation::grossMarginFromPrice()
{
    QFETCH(QString, cost);
    QFETCH(QString, price);
    QFETCH(QString, margin);
    Prices p = piece();
    p.grossCost = Money::parse(cost);
    p.grossPrice = Money::parse(price);
    // The qualifier reaches the function that the test method of the same name would otherwise
    // hide.
    QCOMPARE(show(priceformation::grossMarginFromPrice(p).grossMargin),
             show(Money::parse(margin)));
}

void TestPriceFormation::kitMargin()
{
    Prices p = piece();
    p.saleIndex = m("0,5");
    p.kitPrice = m("130");
    // In gold the base is the index times the gold value, 0,5 × 200 = 100, and that also becomes
    // the sale price. A kit of 130 is then 30 % above it.
    const Prices r = calcKitMargin(p, usualParameters());
    QCOMPARE(show(r.kitMarkup), show(m("30")));
    QCOMPARE(r.price, m("100"));

    // Without gold the kit is over the sale price the kit is formed from, not
    // over the calculated plated price.
    p.soldInGold = false;
    p.price = m("80");
    p.platedPrice = m("64");
    p.kitPrice = m("100");
    // 100 over the sale price of 80 is 25 %; over the plated price of 64 it would be 56,25 %.
    QCOMPARE(show(calcKitMargin(p, usualParameters()).kitMarkup), show(m("25")));
    // With no sale price to divide by, the markup already on the product is kept.
    p.price = Money();
    p.kitMarkup = m("12");
    QCOMPARE(show(calcKitMargin(p, usualParameters()).kitMarkup), show(m("12")));

    // A kit markup of four decimals makes a factor of four decimals:
    // 1 + 12,3456 % is 1,1235, so 100 of gold price suggests 112,35.
    p.soldInGold = true;
    p.kitMarkup = m("12,3456");
    p.kitPrice = m("130");
    // The suggestion uses the markup that was passed in, not the 30 % that a kit of 130 over 100
    // works out to, which would suggest 130.
    QCOMPARE(show(calcKitMargin(p, usualParameters()).kitSuggestion), show(m("112,35")));
}

void TestPriceFormation::kitMarkupCheck_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("minimum"); // "" not set in the parameters
    QTest::addColumn<bool>("allowed");
    // Profile "1" may go below the least markup, and even below zero, as the last row shows.
    QTest::newRow("administrador_qualquer_margem") << "1" << "2" << "10" << true;
    QTest::newRow("outro_perfil_abaixo_do_minimo") << "2" << "9,99" << "10" << false;
    // The least markup itself is still accepted; 9,99 in the row above is not.
    QTest::newRow("outro_perfil_no_minimo") << "2" << "10" << "10" << true;
    QTest::newRow("outro_perfil_acima") << "3" << "17,3" << "10" << true;
    // An unset least markup reads 0: no negative markup, any other.
    QTest::newRow("sem_minimo_negativa_recusada") << "2" << "-5" << "" << false;
    QTest::newRow("sem_minimo_zero_aceita") << "2" << "0" << "" << true;
    QTest::newRow("sem_minimo_administrador_negativa") << "1" << "-5" << "" << true;
}

void TestPriceFormation::kitMarkupCheck()
{
    QFETCH(QString, profile);
    QFETCH(QString, markup);
    QFETCH(QString, minimum);
    QFETCH(bool, allowed);
    Parameters params = usualParameters();
    params.minKitMarkup = minimum.isEmpty() ? std::nullopt : std::optional(Money::parse(minimum));
    QCOMPARE(kitMarkupAllowed(profile, Money::parse(markup), params), allowed);
}

// Refusing a markup puts the company's own back and forms the kit price again. A kit on offer
// takes the suggestion as it is, and one not on offer has it rounded to a multiple of 5.
void TestPriceFormation::refusedKitMarkup_data()
{
    QTest::addColumn<bool>("kitOnOffer");
    QTest::addColumn<QString>("suggestionBefore"); // "" none formed yet
    QTest::addColumn<QString>("kit");
    QTest::addColumn<QString>("suggestion");
    // A plated price of 100 and the company's kit markup of 17,3.
    QTest::newRow("oferta_volta_a_sugestao") << true << "105" << "117,3" << "117,3";
    // The suggestion has to be formed before the kit price is taken from it, or a product without
    // one would end with a kit price of zero.
    QTest::newRow("oferta_sem_sugestao_ainda_nao_zera") << true << "" << "117,3" << "117,3";
    QTest::newRow("sem_oferta_arredonda") << false << "" << "120" << "117,3";
}

void TestPriceFormation::refusedKitMarkup()
{
    QFETCH(bool, kitOnOffer);
    QFETCH(QString, suggestionBefore);
    QFETCH(QString, kit);
    QFETCH(QString, suggestion);
    Prices p = piece();
    p.price = m("100");
    p.saleIndex = m("0,5");
    p.offerKit = kitOnOffer;
    // A markup of 5 on 100 had made this kit price of 105. Neither figure may survive the refusal.
    p.kitPrice = m("105");
    p.kitMarkup = m("5");
    if (!suggestionBefore.isEmpty())
        p.kitSuggestion = Money::parse(suggestionBefore);
    const Prices r = refuseKitMarkup(p, usualParameters());
    QCOMPARE(show(r.kitMarkup), show(m("17,3")));
    QCOMPARE(show(r.kitPrice), show(Money::parse(kit)));
    QCOMPARE(show(r.kitSuggestion), show(Money::parse(suggestion)));
}

void TestPriceFormation::sectionMargins_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("accessory");
    QTest::addColumn<QString>("gross");
    // For a section of pieces the accessory margin carries the plated margin of 150. The accessory
    // sections below take their own 100 and a gross margin of 0.
    QTest::newRow("aneis_margens_de_peca") << "ANEIS" << "150" << "100";
    QTest::newRow("acessorios") << "ACESSORIOS" << "100" << "0";
    QTest::newRow("pacotes") << "PQ EMBALAGENS" << "100" << "0";
    QTest::newRow("diversos") << "DV DIVERSOS" << "100" << "0";
}

void TestPriceFormation::sectionMargins()
{
    QFETCH(QString, section);
    QFETCH(QString, accessory);
    QFETCH(QString, gross);
    const SectionMargins r = marginsForSection(section, usualParameters());
    QCOMPARE(show(r.accessoryMargin), show(Money::parse(accessory)));
    QCOMPARE(r.grossMargin, Money::parse(gross));
}

void TestPriceFormation::nextReference_data()
{
    QTest::addColumn<QString>("highest");
    QTest::addColumn<QString>("next"); // "" nothing
    QTest::newRow("primeira_da_secao") << "" << "AN0001";
    QTest::newRow("seguinte") << "AN0041" << "AN0042";
    // The number is padded to four digits but not limited to them, so the reference grows longer
    // after 9999.
    QTest::newRow("cinco_digitos") << "AN9999" << "AN10000";
    QTest::newRow("pontos_ignorados") << "AN0.041" << "AN0042";
    // A highest reference whose tail is not a number gives no next one, rather than starting again
    // at 0001.
    QTest::newRow("numero_ilegivel") << "ANXY12" << "";
}

void TestPriceFormation::nextReference()
{
    QFETCH(QString, highest);
    QFETCH(QString, next);
    QCOMPARE(productrules::nextReference(QStringLiteral("AN"), highest).value_or(QString()), next);
}

void TestPriceFormation::barcode_data()
{
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<QString>("barcode");
    // The last digit is the EAN-13 check digit. Weights 1 and 3 alternate from the left: 7 + 3 × 8
    // + 9 + 3 × 1 = 43, and 7 more reach 50.
    QTest::newRow("doze_digitos") << qint64(789000000001) << "7890000000017";
    QTest::newRow("contador_seguinte") << qint64(789000000002) << "7890000000024";
    // The counter is weighted as if padded to twelve digits, so its 1 counts 3 and the check digit
    // is 7. The padding is not kept in the result.
    QTest::newRow("zeros_a_esquerda_somem") << qint64(1) << "17";
    // Twelve digits are the most a counter may have, as the check digit makes the thirteenth. Too
    // long a counter or a zero one gives an empty barcode.
    QTest::newRow("treze_digitos_nao") << qint64(7890000000011) << "";
    QTest::newRow("zero_nao") << qint64(0) << "";
}

void TestPriceFormation::barcode()
{
    QFETCH(qint64, counter);
    QFETCH(QString, barcode);
    QCOMPARE(productrules::barcodeFromCounter(counter), barcode);
}

// The reference becomes a file name, so one that holds a slash, a backslash, a colon or two dots
// in a row is refused as a whole instead of being altered. Blank references are refused as well.
void TestPriceFormation::photoName_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("file"); // "" refused
    QTest::newRow("referencia") << "AN0042" << "AN0042.jpg";
    QTest::newRow("barra") << "AN/42" << "";
    QTest::newRow("contrabarra") << "AN\\42" << "";
    QTest::newRow("subida") << "..AN" << "";
    QTest::newRow("unidade") << "C:AN" << "";
    QTest::newRow("vazia") << "  " << "";
}

void TestPriceFormation::photoName()
{
    QFETCH(QString, reference);
    QFETCH(QString, file);
    QCOMPARE(productrules::photoFileName(reference).value_or(QString()), file);
}

TARVELO_TEST_PLAIN(TestPriceFormation)

#include "tst_priceformation.moc"
