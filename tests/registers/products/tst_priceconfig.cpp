/*
 * Checks the price sheet arithmetic of priceconfig and the rule that decides which page fields can
 * be edited. A test fills a Figures value, passes it with fixed rates to a step function, and
 * compares the Figures that comes back, mostly as text with four decimals. The steps can be
 * chained, and the plating enters the cost only on a second pass, so expected values depend on
 * which steps ran and in what order. Tests with a partner slot ending in _data read their inputs
 * from table rows.
 */
#include "registers/products/priceconfig.h"
#include "tests/support/testsupport.h"

#include <QtTest/QtTest>

using namespace priceconfig;
using platform::Money;

namespace {

// Amounts are written with a decimal comma, so two and a half grams is "2,5".
Money m(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

// Prints a fixed four decimals with a dot, so 53 becomes "53.0000" and a figure left unrounded by
// a step differs from the expected text.
QString show(Money value)
{
    return QString::number(value.toDouble(), 'f', 4);
}

// The first rate turns dollars into reais (10 × 5 = 50) and the second is the gold value (2 × 200
// / 400 pieces = 1 of plating). Changing either one invalidates the expected figures below.
const Rates kRates{m("5"), m("200")};

// A ring of 2,5 g with a layer of 2 thousandths: purchase 100, labour 20,
// gross margin 100 %, plated margin 150 %.
Figures ring(bool soldInGold)
{
    // The product's own layer is left unset, so a step that needs one has to fall back on
    // sectionLayer.
    Figures f;
    f.priceClass = PriceClass::GrossPlated;
    f.soldInGold = soldInGold;
    f.weight = m("2,5");
    f.sectionLayer = m("2");
    f.purchase = m("100");
    f.labour = m("20");
    f.grossMargin = m("100");
    f.margin = m("150");
    return f;
}

// "purchase|cost|price|grossCost|grossPrice|plating|saleIndex|suggestedIndex"
QString figures(const Figures &f)
{
    // The rows of pieceChain_data spell their expected text in this order, so a figure added or
    // moved here must be added or moved there too.
    return QStringList{show(f.purchase),  show(f.cost),    show(f.price),
                       show(f.grossCost), show(f.grossPrice), show(f.plating),
                       show(f.saleIndex), show(f.suggestedIndex)}
        .join(u'|');
}

// enabling() indexes this table and the PageAccess result with the same number, so the order has
// to follow the page field numbering. A name too few would leave a null pointer at the end; a name
// too many would not compile.
const char *const kFieldNames[PageFieldCount] = {
    "PDollarBR", "pcompra2", "MObraBruto", "PredraBruto", "OutrosBruto", "PrCustoBruto",
    "MargemPrBruto", "PrBruto", "PDollar", "compra", "MObra", "Pedra", "outros", "PrCustoAC",
    "MargemAC", "PrFinalAC", "precodecusto", "margemdelucro", "precofinal1", "calindice1",
    "vendaindice", "ValorFolheado", "camada", "pesopeca1", "pecaporkg1", "folheacao1", "BanhoS",
    "MObraS", "PrFinalSE"};

} // namespace

// Qt Test runs the private slots as tests. A slot named like another plus _data fills the table
// first, and its partner then runs once per row. Q_OBJECT inside a .cpp file is why the generated
// .moc is included at the bottom.
class TestPriceConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceClass_data();
    void priceClass();
    void enabling_data();
    void enabling();
    void accessoryStep_data();
    void accessoryStep();
    void pieceChain_data();
    void pieceChain();
    void marginsFromPrices();
    void goldWeightLeavesThePlatingOutOfTheCost();
    void piecesPerKilogram_data();
    void piecesPerKilogram();
};

void TestPriceConfig::priceClass_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("expected");
    QTest::newRow("acessório AC") << "AC0001" << int(PriceClass::Accessory);
    QTest::newRow("acessório DV") << "DV0012" << int(PriceClass::Accessory);
    QTest::newRow("serviço") << "SE0003" << int(PriceClass::Service);
    QTest::newRow("anel") << "AN0040" << int(PriceClass::GrossPlated);
    // PQ is priced as a gross and plated piece here, whereas familyOf in priceformation counts the
    // same prefix as an accessory.
    QTest::newRow("pingente PQ") << "PQ0001" << int(PriceClass::GrossPlated);
    QTest::newRow("sem referência") << "" << int(PriceClass::GrossPlated);
}

void TestPriceConfig::priceClass()
{
    QFETCH(QString, reference);
    QFETCH(int, expected);
    QCOMPARE(int(classOf(reference)), expected);
}

void TestPriceConfig::enabling_data()
{
    // The last two columns list field names separated by spaces. They must follow the order of
    // kFieldNames, because the test collects the names while walking that table.
    QTest::addColumn<int>("priceClass");
    QTest::addColumn<bool>("gold");
    QTest::addColumn<bool>("dollars");
    QTest::addColumn<QString>("editable");
    QTest::addColumn<QString>("silverButEditable");
    QTest::newRow("acessório em reais")
        << int(PriceClass::Accessory) << true << false
        << "compra MObra Pedra outros MargemAC PrFinalAC" << "";
    QTest::newRow("acessório em dólar")
        << int(PriceClass::Accessory) << false << true
        << "PDollar MObra Pedra outros MargemAC PrFinalAC" << "";
    QTest::newRow("bruto e folheado em ouro")
        << int(PriceClass::GrossPlated) << true << false
        << "pcompra2 MObraBruto PredraBruto OutrosBruto MargemPrBruto PrBruto margemdelucro "
           "vendaindice camada folheacao1"
        << "";
    // Dollars swap pcompra2 for PDollarBR, and leaving gold opens ValorFolheado as well; the other
    // fields match the row above.
    QTest::newRow("bruto e folheado fora do ouro, em dólar")
        << int(PriceClass::GrossPlated) << false << true
        << "PDollarBR MObraBruto PredraBruto OutrosBruto MargemPrBruto PrBruto margemdelucro "
           "vendaindice ValorFolheado camada folheacao1"
        << "";
    // In gold the price of a service can be edited yet stays silver, the one such case in the
    // table. Out of gold it is the only open field, and it is white.
    QTest::newRow("serviço em ouro")
        << int(PriceClass::Service) << true << true << "BanhoS MObraS PrFinalSE" << "PrFinalSE";
    QTest::newRow("serviço fora do ouro")
        << int(PriceClass::Service) << false << false << "PrFinalSE" << "";
}

void TestPriceConfig::enabling()
{
    QFETCH(int, priceClass);
    QFETCH(bool, gold);
    QFETCH(bool, dollars);
    QFETCH(QString, editable);
    QFETCH(QString, silverButEditable);
    const PageAccess access = enablingRule(PriceClass(priceClass), gold, dollars);
    QStringList open, silver;
    for (int i = 0; i < PageFieldCount; ++i) {
        if (access[i].editable)
            open << QString::fromLatin1(kFieldNames[i]);
        if (access[i].editable && !access[i].white)
            silver << QString::fromLatin1(kFieldNames[i]);
        if (!access[i].editable)
            QVERIFY2(!access[i].white, kFieldNames[i]); // locked fields are silver
    }
    QCOMPARE(open.join(u' '), editable);
    QCOMPARE(silver.join(u' '), silverButEditable);
}

void TestPriceConfig::accessoryStep_data()
{
    QTest::addColumn<bool>("dollars");
    QTest::addColumn<QString>("dollarPurchase");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QString>("labour");
    QTest::addColumn<QString>("stone");
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("expected"); // purchase|cost|price
    // The typed purchase of 0 is replaced by 10 × 5 = 50; labour makes the cost 53, and a margin
    // of 100 % doubles it to 106.
    QTest::newRow("em dólar") << true << "10" << "0" << "3" << "0" << "0" << "100"
                              << "50.0000|53.0000|106.0000";
    // In reais the 10 dollars are ignored: 20 + 3 + 1,5 + 0,5 = 25, and 50 % on top gives 37,50.
    QTest::newRow("em reais") << false << "10" << "20" << "3" << "1,5" << "0,5" << "50"
                              << "20.0000|25.0000|37.5000";
    // A price of 15,015 shows as 15,02.
    QTest::newRow("meio centavo") << false << "0" << "10,01" << "0" << "0" << "0" << "50"
                                  << "10.0100|10.0100|15.0200";
    // 3,333 × 5 = 16,665 goes to 16,67, so the converted purchase is rounded to cents, with this
    // half going up, before it enters the cost.
    QTest::newRow("dólar com centavos") << true << "3,333" << "0" << "0" << "0" << "0" << "0"
                                        << "16.6700|16.6700|16.6700";
}

void TestPriceConfig::accessoryStep()
{
    QFETCH(bool, dollars);
    QFETCH(QString, dollarPurchase);
    QFETCH(QString, purchase);
    QFETCH(QString, labour);
    QFETCH(QString, stone);
    QFETCH(QString, others);
    QFETCH(QString, margin);
    QFETCH(QString, expected);
    Figures f;
    f.priceClass = PriceClass::Accessory;
    f.inDollars = dollars;
    f.dollarPurchase = Money::parse(dollarPurchase);
    f.purchase = Money::parse(purchase);
    f.labour = Money::parse(labour);
    f.stone = Money::parse(stone);
    f.others = Money::parse(others);
    f.margin = Money::parse(margin);
    // The namespace is needed because the test method has the same name and would hide the
    // function.
    const Figures out = priceconfig::accessoryStep(f, kRates);
    QCOMPARE(QStringList({show(out.purchase), show(out.cost), show(out.price)}).join(u'|'),
             expected);
}

void TestPriceConfig::pieceChain_data()
{
    // The plated price is cost × 2,5 and the suggested index is that price over 200. One pass
    // prices a cost of 120: 300 / 200 = 1,5. The second pass of layerStep prices 121: 302,5 / 200
    // = 1,5125, rounded to 1,513. An empty sale index takes the suggestion of the first pass and
    // then stays at 1,5.
    QTest::addColumn<int>("chain"); // 0 gross + plated, 1 the layer's two passes
    QTest::addColumn<bool>("gold");
    QTest::addColumn<QString>("saleIndex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("realValueOpen");
    // One pass: the cost does not hold the folheação (2 × 200 / 400) yet; a
    // piece sold in gold has no price and takes the suggested index.
    QTest::newRow("uma passagem, em ouro")
        << 0 << true << "0" << "100.0000|120.0000|0.0000|120.0000|240.0000|1.0000|1.5000|1.5000"
        << false;
    // The layer's two passes: the cost holds the folheação.
    QTest::newRow("camada, em ouro")
        << 1 << true << "0" << "100.0000|121.0000|0.0000|120.0000|240.0000|1.0000|1.5000|1.5130"
        << false;
    // A typed index of 1,7 is not overwritten by the suggestion, and out of gold the calculated
    // price stays instead of going to zero.
    QTest::newRow("camada, fora do ouro, índice digitado")
        << 1 << false << "1,7" << "100.0000|121.0000|302.5000|120.0000|240.0000|1.0000|1.7000|1.5130"
        << true;
}

void TestPriceConfig::pieceChain()
{
    QFETCH(int, chain);
    QFETCH(bool, gold);
    QFETCH(QString, saleIndex);
    QFETCH(QString, expected);
    QFETCH(bool, realValueOpen);
    Figures f = ring(gold);
    f.saleIndex = Money::parse(saleIndex);
    // grossStep has to run first, since platedStep works on the cost that it leaves behind.
    const Figures out =
        chain == 0 ? platedStep(grossStep(f, kRates), kRates) : layerStep(f, kRates);
    QCOMPARE(figures(out), expected);
    QCOMPARE(out.realValueOpen, realValueOpen);
    QCOMPARE(out.layer, std::optional(m("2"))); // the section's, the product having none
    QCOMPARE(out.piecesPerKg, std::optional<qint64>(400));
}

void TestPriceConfig::marginsFromPrices()
{
    // An accessory sold in gold keeps the price it works out.
    Figures accessory;
    accessory.priceClass = PriceClass::Accessory;
    accessory.soldInGold = true;
    accessory.cost = m("53");
    accessory.margin = m("100");
    // 53 at 100 % gives 106. A gross and plated piece sold in gold would end at zero in the same
    // step.
    QCOMPARE(show(platedStep(accessory, kRates).price), QStringLiteral("106.0000"));

    // The margin is worked back from the price: 79,5 / 53 = 1,5, which is 50 %.
    accessory.price = m("79,5");
    QCOMPARE(show(accessoryMarginFromPrice(accessory).margin), QStringLiteral("50.0000"));
    // A zero cost allows no division, and the result is a margin of 100.
    accessory.cost = Money();
    QCOMPARE(show(accessoryMarginFromPrice(accessory).margin), QStringLiteral("100.0000"));

    Figures gross = ring(false);
    gross.grossCost = m("120");
    gross.cost = m("120");
    gross.grossPrice = m("250");
    const Figures out = grossMarginFromPrice(gross, kRates);
    // 250 / 120 = 2,08333, kept as 108,33 %. The price below is 120 × 2,5.
    QCOMPARE(show(out.grossMargin), QStringLiteral("108.3300"));
    QCOMPARE(show(out.price), QStringLiteral("300.0000")); // the plated step followed
    // Here a zero cost gives a margin of 0, unlike the accessory case above.
    gross.grossCost = Money();
    QCOMPARE(show(grossMarginFromPrice(gross, kRates).grossMargin), QStringLiteral("0.0000"));
}

void TestPriceConfig::goldWeightLeavesThePlatingOutOfTheCost()
{
    Figures f = ring(true);
    // A plating of 7 is a leftover that must show up in neither result: the cost is again 100 +
    // 20, and the plating is worked out anew as 2 × 200 / 400.
    f.plating = m("7");
    f.layer = m("2");
    const Figures out = goldWeightStep(f, kRates);
    QCOMPARE(show(out.cost), QStringLiteral("120.0000"));
    QCOMPARE(show(out.plating), QStringLiteral("1.0000"));
}

void TestPriceConfig::piecesPerKilogram_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<qint64>("whenLeft");  // halves to even
    QTest::addColumn<qint64>("inTheSteps"); // from the piece weight as shown
    QTest::newRow("2,5 g") << "2,5" << qint64(400) << qint64(400);
    QTest::newRow("0,3 g") << "0,3" << qint64(3333) << qint64(3333);
    // 1000 / 16 = 62,5 is an exact half, so the two roundings part: to the even 62 on leaving the
    // field, up to 63 in the steps.
    QTest::newRow("16 g, meia peça") << "16" << qint64(62) << qint64(63);
    QTest::newRow("sem peso") << "" << qint64(-1) << qint64(-1);
}

void TestPriceConfig::piecesPerKilogram()
{
    QFETCH(QString, weight);
    QFETCH(qint64, whenLeft);
    QFETCH(qint64, inTheSteps);
    // Empty text stands for a missing weight, which is not the same as a weight of zero.
    const std::optional<Money> w =
        weight.isEmpty() ? std::nullopt : std::optional(Money::parse(weight));
    // A missing count reads as -1, a value no real piece count can take.
    QCOMPARE(priceconfig::piecesPerKilogram(w).value_or(-1), whenLeft);
    Figures f = ring(false);
    f.weight = w;
    QCOMPARE(platedStep(f, kRates).piecesPerKg.value_or(-1), inTheSteps);
    QCOMPARE(pieceWeightText(w), weight.isEmpty() ? QStringLiteral("0,00")
                                                  : QString::number(w->toDouble(), 'f', 2)
                                                        .replace(u'.', u','));
}

TARVELO_TEST_PLAIN(TestPriceConfig)

#include "tst_priceconfig.moc"
