/*
 * Checks the arithmetic behind an order line: proposed price, discount and total, cost check,
 * profit, commission, credit limit, truncation and average term. The rules are called directly
 * with values, without a window or database. The larger tests carry a case struct through Qt
 * Test's data table, with the inputs beside the expected result, and compare whole result structs;
 * the toString overloads turn those structs into readable failure messages. Amounts are written as
 * text with a decimal comma, so that thousandths are stated exactly.
 */
#include "sales/entry/orderlinerules.h"
#include "sales/prints/orderprint.h"
#include "tests/support/testsupport.h"

using namespace orderlines;
using namespace Qt::StringLiterals;

namespace {

// Shorthand for the tables; the text uses a decimal comma, as in "12,3456".
Money m(const char *amount)
{
    return Money::parse(QString::fromLatin1(amount));
}

// Input and expected outcome of one price proposal. A goldIndex left as {} is zero, while a
// proposal left as {} has its optionals empty, meaning that nothing is proposed.
struct PriceCase
{
    PricedProduct product;
    Money goldIndex;
    PriceProposal proposal;
};

// The unit price is kept apart from the product's own price because they differ for goods sold in
// gold: 300,6 against 50 in one row.
struct DiscountCase
{
    PricedProduct product;
    Money unit, discount, quantity, goldIndex;
    DiscountedLine line;
};

// Profit and commission share a case because both depend on the kind of salesperson; an empty
// tipovendedor stands for a line without one.
struct ProfitCase
{
    QString tipovendedor;
    Money unit, quantity;
    Profit profit;
    Money commission;
};

// A product with its taxes worked out on 100,00 and a cost of 20,00.
CostRates taxed()
{
    CostRates r;
    r.pcusto = Money(20);
    // With a base of 100 the tax percentages equal their amounts: 2 + 3 + 1 = 6.
    r.prconcorrente = Money(100);
    r.iss = Money(2);
    r.percdebicms = Money(3);
    r.percdebpiscofins = Money(1);
    r.percustoop = Money(10);
    r.percomis = Money(5);
    r.PerComissExt = Money(8);
    return r;
}

} // namespace

namespace orderlines {
// Qt Test finds this overload through the namespace of its argument, so it has to stand in
// orderlines. The returned buffer is allocated on the heap and released by Qt Test.
char *toString(const PriceProposal &p)
{
    // An empty optional prints as a dash, so "not proposed" can be told from a proposed 0,0000 in
    // a failure message.
    const auto money = [](const std::optional<Money> &v) {
        return v ? QString::number(v->toDouble(), 'f', 4) : QStringLiteral("-");
    };
    return QTest::toString(QStringLiteral("desconto %1, indice %2, unitario %3")
                               .arg(money(p.discount),
                                    p.indexTyped ? QString::number(*p.indexTyped) : u"-"_s,
                                    money(p.unit)));
}
char *toString(const DiscountedLine &l)
{
    // Four decimals are printed whatever totalDecimals says, so a wrong rounding to the cent or
    // thousandth shows up.
    return QTest::toString(QStringLiteral("liquido %1, total %2 (%3 casas)")
                               .arg(l.netUnit.toDouble(), 0, 'f', 4)
                               .arg(l.total.toDouble(), 0, 'f', 4)
                               .arg(l.totalDecimals));
}
char *toString(const Profit &p)
{
    // The percent sign after a placeholder has no digit behind it, so arg() leaves it as it is.
    return QTest::toString(QStringLiteral("lucro %1 (%2%), real %3 (%4%)")
                               .arg(p.value.toDouble(), 0, 'f', 4)
                               .arg(p.percent.toDouble(), 0, 'f', 4)
                               .arg(p.realValue.toDouble(), 0, 'f', 4)
                               .arg(p.realPercent.toDouble(), 0, 'f', 4));
}
} // namespace orderlines

namespace platform {
// Money belongs to the platform namespace, so its overload has to be there for the lookup to find
// it.
char *toString(const Money &v)
{
    return QTest::toString(QString::number(v.toDouble(), 'f', 4));
}
} // namespace platform

// These declarations must stand outside a namespace and before the first addColumn or QFETCH that
// uses the types.
Q_DECLARE_METATYPE(PriceCase)
Q_DECLARE_METATYPE(DiscountCase)
Q_DECLARE_METATYPE(ProfitCase)

class TestRegrasLinha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void precoProposto_data();
    void precoProposto();
    void descontoLiquidoETotal_data();
    void descontoLiquidoETotal();
    void precoContraCusto_data();
    void precoContraCusto();
    void lucroEComissao_data();
    void lucroEComissao();
    void limiteDeCredito_data();
    void limiteDeCredito();
    void cortadoComoOBanco();
    void prazoMedio();
};

// The customer gives 5% on small pieces and ordinary goods and 8% on chains;
// gold is at 250,50 a gram.
void TestRegrasLinha::precoProposto_data()
{
    QTest::addColumn<PriceCase>("c");
    QTest::newRow("miudeza_pelo_preco_de_tabela")
        << PriceCase{{u"AN0001"_s, u"M"_s, u"N"_s, m("50")}, {}, {m("5"), false, m("50")}};
    // Without a kind the product is treated as small goods, and the price is rounded to the
    // thousandth: 12,3456 becomes 12,346.
    QTest::newRow("mercadoria_comum_como_miudeza")
        << PriceCase{{u"RL0001"_s, {}, u"N"_s, m("12,3456")}, {}, {m("5"), false, m("12,346")}};
    // Sold in gold, the list price of 50 is ignored: 1,2 x 250,5 = 300,6.
    QTest::newRow("miudeza_vendida_em_ouro")
        << PriceCase{{u"AN0002"_s, u"M"_s, u"S"_s, m("50")}, m("1,2"),
                     {m("5"), false, m("300,6")}};
    // For chains whose reference begins with PU, CO or TE, and which aren't sold in gold, the list
    // price is proposed and the index is marked as typed.
    QTest::newRow("pulseira_pelo_peso_digitado")
        << PriceCase{{u"PU0003"_s, u"C"_s, u"N"_s, m("40")}, {}, {m("8"), true, m("40")}};
    QTest::newRow("cordao_pelo_peso_digitado")
        << PriceCase{{u"CO0004"_s, u"C"_s, u"N"_s, m("35")}, {}, {m("8"), true, m("35")}};
    QTest::newRow("terco_pelo_peso_digitado")
        << PriceCase{{u"TE0005"_s, u"C"_s, u"N"_s, m("20")}, {}, {m("8"), true, m("20")}};
    // A chain with another prefix gets no proposal at all, not even the 8% discount.
    QTest::newRow("outra_corrente_fica_como_esta")
        << PriceCase{{u"BH0002"_s, u"C"_s, u"N"_s, m("50")}, {}, {}};
    // Gold takes precedence over the CO prefix, so the index isn't typed: 2,345 x 250,5 =
    // 587,4225, which rounds up to 587,423.
    QTest::newRow("corrente_em_ouro_arredonda_o_milesimo")
        << PriceCase{{u"CO0006"_s, u"C"_s, u"S"_s, m("40")}, m("2,345"),
                     {m("8"), false, m("587,423")}};
}

void TestRegrasLinha::precoProposto()
{
    QFETCH(PriceCase, c);
    QCOMPARE(proposePrice(c.product, {m("5"), m("8")}, m("250,5"), c.goldIndex), c.proposal);
}

void TestRegrasLinha::descontoLiquidoETotal_data()
{
    QTest::addColumn<DiscountCase>("c");
    // Ordinary goods are totalled on the list price, shown to the thousandth,
    // the total at the cent that the cash desk collects.
    QTest::newRow("miudeza_sobre_o_preco_de_tabela")
        << DiscountCase{{u"AN0001"_s, u"M"_s, u"N"_s, m("50")}, m("50"), m("10"), m("3"), {},
                        {m("45"), m("135"), 3}};
    // 33,333 less 7,5% is 30,833025, kept as 30,833; two pieces make 61,666, collected as 61,67.
    QTest::newRow("miudeza_com_milesimos")
        << DiscountCase{{u"AN0001"_s, u"M"_s, u"N"_s, m("33,333")}, m("33,333"), m("7,5"),
                        m("2"), {}, {m("30,833"), m("61,67"), 3}};
    // 300,6 less 5% is 285,57, and twice that is 571,14. In gold the total is shown with 2
    // decimals instead of 3.
    QTest::newRow("miudeza_em_ouro_pela_quantidade")
        << DiscountCase{{u"AN0002"_s, u"M"_s, u"S"_s, m("50")}, m("300,6"), m("5"), m("2"),
                        {}, {m("285,57"), m("571,14"), 2}};
    // A chain sold by weight: the gram index, not the pieces, gives the total.
    QTest::newRow("pulseira_pelo_indice_e_nao_pela_quantidade")
        << DiscountCase{{u"PU0003"_s, u"C"_s, u"N"_s, m("40")}, m("40"), m("10"), m("3"),
                        m("12,5"), {m("36"), m("450"), 2}};
    // In gold the pieces count even for a chain with an index: 587,423 x 3 = 1762,269, rounded to
    // 1762,27.
    QTest::newRow("corrente_em_ouro_pela_quantidade")
        << DiscountCase{{u"CO0006"_s, u"C"_s, u"S"_s, m("40")}, m("587,423"), {}, m("3"),
                        m("2,345"), {m("587,423"), m("1762,27"), 2}};
    QTest::newRow("sem_desconto")
        << DiscountCase{{u"AN0001"_s, u"M"_s, u"N"_s, m("50")}, m("50"), {}, m("1"), {},
                        {m("50"), m("50"), 3}};
}

void TestRegrasLinha::descontoLiquidoETotal()
{
    QFETCH(DiscountCase, c);
    QCOMPARE(applyDiscount(c.product, c.unit, c.discount, c.quantity, c.goldIndex), c.line);
}

void TestRegrasLinha::precoContraCusto_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("custo");
    QTest::addColumn<QString>("unitario");
    QTest::addColumn<bool>("recusado");
    // The refusal is strict: a price equal to the cost passes, one cent less does not. References
    // beginning with DV are exempt, even at a price of zero.
    QTest::newRow("abaixo_do_custo") << "AN0001" << "100" << "99,99" << true;
    QTest::newRow("igual_ao_custo_passa") << "AN0001" << "100" << "100" << false;
    QTest::newRow("acima_do_custo") << "AN0001" << "100" << "100,01" << false;
    QTest::newRow("referencia_dv_sem_custo") << "DV0001" << "100" << "1" << false;
    QTest::newRow("dv_a_zero") << "DV0001" << "100" << "0" << false;
}

void TestRegrasLinha::precoContraCusto()
{
    QFETCH(QString, referencia);
    QFETCH(QString, custo);
    QFETCH(QString, unitario);
    QFETCH(bool, recusado);
    QCOMPARE(belowCost(referencia, Money::parse(custo), Money::parse(unitario)), recusado);
}

// Cost 20,00; taxes 2 + 3 + 1% of 100,00; operating cost 10% of the unit;
// commission 5% (internal) or 8% (external).
void TestRegrasLinha::lucroEComissao_data()
{
    QTest::addColumn<ProfitCase>("c");
    // Per piece 50 - 20 - 6 - 5 - 2,50 = 16,50, so two give 33, or 33% of 100. The real figures
    // leave out the operating cost: 21,50 x 2 = 43.
    QTest::newRow("vendedor_interno")
        << ProfitCase{u"I"_s, m("50"), m("2"), {m("33"), m("33"), m("43"), m("43")}, m("5")};
    QTest::newRow("vendedor_externo")
        << ProfitCase{u"E"_s, m("50"), m("2"), {m("30"), m("30"), m("40"), m("40")}, m("8")};
    // Without a salesperson the external 8% applies: 50 - 20 - 6 - 5 - 4 = 15, which is 30% of the
    // price.
    QTest::newRow("sem_vendedor_conta_como_externo")
        << ProfitCase{{}, m("50"), m("1"), {m("15"), m("30"), m("20"), m("40")}, m("4")};
    // At price zero the cost and taxes remain as a loss of 26, and the percentages stay at zero
    // instead of dividing by zero.
    QTest::newRow("preco_zero_sem_percentual")
        << ProfitCase{u"I"_s, {}, m("1"), {m("-26"), {}, m("-26"), {}}, {}};
    // 30 - 20 - 6 - 3 - 1,50 = -0,50, and -0,5 / 30 gives -1,6667% at four decimals.
    QTest::newRow("percentual_em_dizimas")
        << ProfitCase{u"I"_s, m("30"), m("1"),
                      {m("-0,5"), m("-1,6667"), m("2,5"), m("8,3333")}, m("1,5")};
}

void TestRegrasLinha::lucroEComissao()
{
    QFETCH(ProfitCase, c);
    QCOMPARE(lineProfit(taxed(), c.tipovendedor, c.unit, c.quantity), c.profit);
    QCOMPARE(lineCommission(taxed(), c.tipovendedor, c.unit, c.quantity), c.commission);
    // A product without a commission of its own pays none, whoever sells it.
    CostRates none = taxed();
    // PerComissExt is still 8 here, so the external cases show that an empty percomis cancels that
    // rate as well.
    none.percomis = Money();
    QCOMPARE(lineCommission(none, c.tipovendedor, c.unit, c.quantity), Money());
}

void TestRegrasLinha::limiteDeCredito_data()
{
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QString>("aberto");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<bool>("cobre");
    // The open amount plus the line must stay below the limit: 600 + 400 reaches 1000 and is
    // refused, 999,99 passes. A limit of zero switches the check off.
    QTest::newRow("linha_que_esgota_o_limite") << "1000" << "600" << "400" << false;
    QTest::newRow("um_centavo_a_menos_passa") << "1000" << "600" << "399,99" << true;
    QTest::newRow("sem_limite_nao_confere") << "0" << "600" << "10000" << true;
    QTest::newRow("sem_titulos_abertos") << "1000" << "0" << "999,99" << true;
}

void TestRegrasLinha::limiteDeCredito()
{
    QFETCH(QString, limite);
    QFETCH(QString, aberto);
    QFETCH(QString, linha);
    QFETCH(bool, cobre);
    QCOMPARE(creditCovers(Money::parse(limite), Money::parse(aberto), Money::parse(linha)), cobre);
}

void TestRegrasLinha::cortadoComoOBanco()
{
    QCOMPARE(truncated(m("66,6667"), 3), m("66,666"));
    // The cut goes towards zero: -1,6667 becomes -1,666, where rounding down would give -1,667.
    QCOMPARE(truncated(m("-1,6667"), 3), m("-1,666"));
    QCOMPARE(truncated(m("12,5"), 3), m("12,5"));
}

void TestRegrasLinha::prazoMedio()
{
    QCOMPARE(averageTerm(30 + 60 + 90, 3), 60);
    // The first argument is the sum of the days, the second the number of terms: 151 / 3 comes out
    // as 50 whole days.
    QCOMPARE(averageTerm(30 + 60 + 61, 3), 50);
    // No terms gives 0 rather than a division by zero.
    QCOMPARE(averageTerm(0, 0), 0);
}

TARVELO_TEST_PLAIN(TestRegrasLinha)
#include "tst_regraslinha.moc"
