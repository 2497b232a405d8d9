/*
 * Checks the rules of a product sale one function at a time: delivery forecast, line values,
 * plating service, cost and profit, commission, price check, consumer limit, order totals, coupon
 * subtotal and the effects of saving. Table rows hold amounts as text with a decimal comma; a test
 * parses them, calls the rule and mostly compares the result as text again. Profit feeds the price
 * check, and the commission rate feeds the line commission, so those tests follow the same chain
 * of calls. No window or database is involved.
 */
#include "platform/numbers/format.h"
#include "sales/entry/productsalerules.h"
#include "tests/support/testsupport.h"

using platform::Money;

namespace {

// For amounts fixed in the test code; amounts from a table row go through Money::parse directly.
Money m(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

// Results are compared as the text the platform formats, without padding zeros: "75", "62,625".
// Expected values have to be written in that form.
QString shown(Money value)
{
    return platform::FloatToStr(value);
}

// The rates of the worked product: cost 50, taxes on a competitor's price of
// 80, operating cost 10 % of the sale price.
productsale::ProductCosts workedProduct()
{
    // Apart from the two prices these are percentages. The seven tax rates add up to 22,15%, which
    // on 80 gives 17,72 whatever the sale price is.
    return {.cost = m("50"),
            .competitorPrice = m("80"),
            .iss = m("2"),
            .inss = m("1"),
            .csll = m("1"),
            .irpj = m("1,5"),
            .cofins = m("3"),
            .pisCofinsDebit = m("1,65"),
            .icmsDebit = m("12"),
            .operationalCost = m("10")};
}

} // namespace

// Each _data slot fills the table for the test of the same name, and Qt Test pairs them by that
// suffix.
class TestRegrasVendaProdutos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previsaoDeEntrega_data();
    void previsaoDeEntrega();
    void previsaoDigitadaNumDomingo();
    void valoresDaLinha_data();
    void valoresDaLinha();
    void servicoDeBanho_data();
    void servicoDeBanho();
    void custoELucro_data();
    void custoELucro();
    void comissao_data();
    void comissao();
    void conferenciaDoPreco_data();
    void conferenciaDoPreco();
    void limiteDoConsumidor_data();
    void limiteDoConsumidor();
    void totaisDoPedido_data();
    void totaisDoPedido();
    void subtotalDoCupom();
    void estoqueEFaturamentoNoSalvar_data();
    void estoqueEFaturamentoNoSalvar();
};

void TestRegrasVendaProdutos::previsaoDeEntrega_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("forecast");
    // The forecast is the day after the eighth counted day, with today counted and Sundays
    // skipped. From Monday 16 the eighth is Tuesday 24, so the forecast is the 25th.
    QTest::newRow("segunda_conta_o_proprio_dia") << QDate(2026, 3, 16) << QDate(2026, 3, 25);
    // Starting on a Sunday, counting begins on Monday, so the result equals that of the 16th.
    QTest::newRow("domingo_nao_conta") << QDate(2026, 3, 15) << QDate(2026, 3, 25);
    // Saturday 21 counts as the first day; the Sundays 22 and 29 are skipped, the eighth day is
    // the 30th and the forecast is the 31st.
    QTest::newRow("sabado_pula_dois_domingos") << QDate(2026, 3, 21) << QDate(2026, 3, 31);
    // The eighth day is Saturday 28, and the day after it is kept although it is a Sunday.
    QTest::newRow("previsao_num_domingo_fica_no_domingo") << QDate(2026, 3, 20) << QDate(2026, 3, 29);
}

void TestRegrasVendaProdutos::previsaoDeEntrega()
{
    QFETCH(QDate, today);
    QFETCH(QDate, forecast);
    QCOMPARE(productsale::deliveryForecast(today), forecast);
}

void TestRegrasVendaProdutos::previsaoDigitadaNumDomingo()
{
    // A date typed by hand follows another rule than the computed forecast: Sunday 22 moves to
    // Monday 23, while Tuesday 24 stays.
    QCOMPARE(productsale::typedForecast(QDate(2026, 3, 22)), QDate(2026, 3, 23));
    QCOMPARE(productsale::typedForecast(QDate(2026, 3, 24)), QDate(2026, 3, 24));
}

void TestRegrasVendaProdutos::valoresDaLinha_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("gramIndex");
    QTest::addColumn<bool>("chain");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("subtotal");
    // The net price and total carry the discount, the subtotal doesn't: 90 x 3 = 270 against 100 x
    // 3 = 300.
    QTest::newRow("miudeza_preco_vezes_quantidade")
        << "100" << "3" << "10" << "0" << false << "90" << "270" << "300";
    // The net price keeps its thousandths, so 62,625 x 2 gives 125,25; rounding to cents first
    // would give 125,26.
    QTest::newRow("miudeza_sem_desconto") << "62,625" << "2" << "0" << "0" << false << "62,625"
                                          << "125,25" << "125,25";
    // A chain's total is the index per gram times the net price, whatever the quantity.
    QTest::newRow("corrente_indice_por_grama")
        << "40" << "2" << "5" << "12,5" << true << "38" << "475" << "80";
    // Same chain with 7 pieces: the total stays 38 x 12,5 = 475, while the subtotal still follows
    // the quantity, 40 x 7 = 280.
    QTest::newRow("corrente_quantidade_nao_conta")
        << "40" << "7" << "5" << "12,5" << true << "38" << "475" << "280";
}

void TestRegrasVendaProdutos::valoresDaLinha()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, discount);
    QFETCH(QString, gramIndex);
    QFETCH(bool, chain);
    QFETCH(QString, net);
    QFETCH(QString, total);
    QFETCH(QString, subtotal);
    // The fields are filled by position, so the order price, quantity, discount, gram index, chain
    // matters: the first four share a type and a swap would compile.
    const productsale::LineValues v = productsale::lineValues(
        {Money::parse(price), Money::parse(quantity), Money::parse(discount), Money::parse(gramIndex), chain});
    QCOMPARE(shown(v.net), net);
    QCOMPARE(shown(v.total), total);
    QCOMPARE(shown(v.subtotal), subtotal);
}

void TestRegrasVendaProdutos::servicoDeBanho_data()
{
    QTest::addColumn<QString>("kgIn");
    QTest::addColumn<QString>("kgOut");
    QTest::addColumn<QString>("total");
    // Gold index 250 x (plating 0,2 + labour 0,1) = 75 per gram.
    QTest::newRow("pelo_peso_de_saida") << "3" << "2,5" << "187,5";
    // An outgoing weight of zero counts as not given, and the incoming 3 x 75 = 225 is used.
    QTest::newRow("sem_saida_pelo_peso_de_entrada") << "3" << "0" << "225";
}

void TestRegrasVendaProdutos::servicoDeBanho()
{
    QFETCH(QString, kgIn);
    QFETCH(QString, kgOut);
    QFETCH(QString, total);
    // Worked out once and passed on, so the total is tested with the price per gram the rule
    // itself returned.
    const Money perGram = productsale::servicePricePerGram(m("250"), m("0,2"), m("0,1"));
    QCOMPARE(shown(perGram), QStringLiteral("75"));
    QCOMPARE(shown(productsale::weightTotal(Money::parse(kgIn), Money::parse(kgOut), perGram)), total);
}

void TestRegrasVendaProdutos::custoELucro_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("figures"); // commission, total cost, without operating, vllucro, perlucro, vllucroreal, perlucroreal
    // Taxes on 80: ICMS 9,6 + ISS 1,6 + PIS/COFINS 1,32 + INSS 0,8 + IRPJ 1,2 + CSLL 0,8 + COFINS 2,4.
    QTest::newRow("venda_com_lucro")
        << "100" << "5"
        << QStringList{"5", "82,72", "72,72", "34,56", "17,28", "54,56", "27,28"};
    QTest::newRow("sem_comissao") << "100" << "0"
                                  << QStringList{"0", "77,72", "67,72", "44,56", "22,28", "64,56", "32,28"};
    // Operating cost and commission follow the price, 6 and 3 on 60, but the taxes stay at 17,72.
    // The loss is 16,72 x 2 = 33,44, or -27,8667% of 120.
    QTest::newRow("abaixo_do_custo")
        << "60" << "5"
        << QStringList{"3", "76,72", "70,72", "-33,44", "-27,8667", "-21,44", "-17,8667"};
    // With no price there is nothing to take a percentage of, so both percentages are 0 while the
    // loss of 67,72 x 2 remains.
    QTest::newRow("sem_preco_sem_percentual")
        << "0" << "5" << QStringList{"0", "67,72", "67,72", "-135,44", "0", "-135,44", "0"};
}

void TestRegrasVendaProdutos::custoELucro()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QStringList, figures);
    // The quantity is fixed at 2. Commission and the two costs are per piece, the profit amounts
    // are for the whole line.
    const productsale::Profit p =
        productsale::profitOf(workedProduct(), Money::parse(price), m("2"), Money::parse(rate));
    QCOMPARE((QStringList{shown(p.commission), shown(p.totalCost), shown(p.costWithoutOperational),
                          shown(p.vllucro), shown(p.perlucro), shown(p.vllucroreal),
                          shown(p.perlucroreal)}),
             figures);
}

void TestRegrasVendaProdutos::comissao_data()
{
    QTest::addColumn<bool>("hasSalesperson");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("percomis");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("line");
    QTest::newRow("vendedor_interno") << true << "I" << "5" << "5" << "15";
    QTest::newRow("vendedor_externo") << true << "E" << "5" << "8" << "24";
    // Unlike lineProfit in the order line rules, a sale without a salesperson gets rate 0 here,
    // not the external rate.
    QTest::newRow("sem_vendedor_sem_comissao") << false << "" << "5" << "0" << "0";
    // The rate is still the external 8, but the line pays nothing because the product has no
    // commission of its own.
    QTest::newRow("produto_sem_comissao") << true << "E" << "0" << "8" << "0";
}

// Price 50 x quantity 6; the product's external rate is 8.
void TestRegrasVendaProdutos::comissao()
{
    QFETCH(bool, hasSalesperson);
    QFETCH(QString, kind);
    QFETCH(QString, percomis);
    QFETCH(QString, rate);
    QFETCH(QString, line);
    // The rate depends on who sells; percomis goes into the second call again because a zero there
    // cancels the commission whatever the rate: 300 x 8% would be 24.
    const Money r = productsale::commissionRate(hasSalesperson, kind, Money::parse(percomis), m("8"));
    QCOMPARE(shown(r), rate);
    QCOMPARE(shown(productsale::lineCommission(m("50"), m("6"), r, Money::parse(percomis))), line);
}

void TestRegrasVendaProdutos::conferenciaDoPreco_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("check");
    using productsale::PriceCheck;
    // Cost 5, minimum price 9, list price 10.
    QTest::newRow("no_preco_de_tabela") << "10" << int(PriceCheck::Covered);
    // The minimum itself is accepted; the warning starts below it.
    QTest::newRow("no_menor_preco") << "9" << int(PriceCheck::Covered);
    QTest::newRow("abaixo_do_menor_preco") << "8" << int(PriceCheck::BelowMinimum);
    // 4 is below both the minimum of 9 and the cost of 5, and the cost is what gets reported.
    QTest::newRow("abaixo_do_custo") << "4" << int(PriceCheck::BelowCost);
}

void TestRegrasVendaProdutos::conferenciaDoPreco()
{
    QFETCH(QString, price);
    QFETCH(int, check);
    // With the other rates left at zero and no commission, the total cost is the plain 5, so the
    // thresholds are easy to follow.
    const productsale::Profit p =
        productsale::profitOf({.cost = m("5")}, Money::parse(price), m("3"), Money());
    // Compared as int, so that the table needs no metatype for the enum.
    QCOMPARE(int(productsale::checkPrice(p, Money::parse(price), m("9"))), check);
}

void TestRegrasVendaProdutos::limiteDoConsumidor_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("consumer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("over");
    // The order's net total before the line: 400.
    QTest::newRow("passa_do_limite") << "500" << true << "100,01" << true;
    QTest::newRow("chega_ao_limite") << "500" << true << "100" << false;
    // A limit of zero means no check, and a client who isn't the consumer isn't checked either,
    // even at 1400 against 500.
    QTest::newRow("limite_zero_nao_confere") << "0" << true << "1000" << false;
    QTest::newRow("outro_cliente") << "500" << false << "1000" << false;
}

void TestRegrasVendaProdutos::limiteDoConsumidor()
{
    QFETCH(QString, limit);
    QFETCH(bool, consumer);
    QFETCH(QString, line);
    QFETCH(bool, over);
    QCOMPARE(productsale::overConsumerLimit(Money::parse(limit), consumer, Money::parse(line), m("400")),
             over);
}

void TestRegrasVendaProdutos::totaisDoPedido_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<bool>("hasLines");
    QTest::addColumn<QStringList>("totals"); // vltotal, vlliquido, vldesconto, PercComiss
    // The gross total is built back from the net: 150 + 10 = 160. The commission percentage is
    // taken on the net, 7,5 / 150 = 5%.
    QTest::newRow("desconto_do_pedido_mantido")
        << "150" << "10" << "7,5" << true << QStringList{"160", "150", "10", "5"};
    // With no lines left the gross total is 0, not 0 + 10, yet the order's discount is kept.
    QTest::newRow("ultima_linha_excluida") << "0" << "10" << "0" << false
                                           << QStringList{"0", "0", "10", "0"};
    // Lines exist but the net is zero, so the percentage is 0 although there is a commission of 3;
    // dividing by the net would fail.
    QTest::newRow("troca_zera_o_liquido") << "0" << "0" << "3" << true
                                          << QStringList{"0", "0", "0", "0"};
}

void TestRegrasVendaProdutos::totaisDoPedido()
{
    QFETCH(QString, net);
    QFETCH(QString, discount);
    QFETCH(QString, commission);
    QFETCH(bool, hasLines);
    QFETCH(QStringList, totals);
    const productsale::HeaderTotals t = productsale::headerTotals(
        Money::parse(net), Money::parse(discount), Money::parse(commission), hasLines);
    QCOMPARE((QStringList{shown(t.vltotal), shown(t.vlliquido), shown(t.vldesconto), shown(t.percComiss)}),
             totals);
}

// Each line's quantity x price to four decimals, the sum of the rounded ones.
void TestRegrasVendaProdutos::subtotalDoCupom()
{
    // 3 x 0,33335 = 1,00005, and the half in the fifth decimal goes up to 1,0001.
    QCOMPARE(shown(productsale::couponSubtotal(3, 0.33335)), QStringLiteral("1,0001"));
    // 2 x 309,936535 = 619,87307, which rounds to 619,8731.
    QCOMPARE(shown(productsale::couponSubtotal(2, 309.936535)), QStringLiteral("619,8731"));
    QCOMPARE(shown(productsale::couponSubtotal(1.5, 10)), QStringLiteral("15"));
}

void TestRegrasVendaProdutos::estoqueEFaturamentoNoSalvar_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<QString>("saveLowers");
    QTest::addColumn<bool>("lowers");
    QTest::addColumn<bool>("billed");
    QTest::newRow("externa_sempre_baixa") << "E" << "N" << "S" << true << true;
    QTest::newRow("interna_sem_ver_estoque") << "I" << "N" << "S" << false << false;
    QTest::newRow("interna_com_ver_estoque") << "I" << "S" << "S" << true << false;
    QTest::newRow("pre_venda_sem_ver_estoque") << "P" << "N" << "S" << false << true;
    QTest::newRow("pre_venda_com_ver_estoque") << "P" << "S" << "S" << true << true;
    // saveLowers N overrules the kind and verEstoque for the stock, but has no bearing on billing.
    QTest::newRow("janela_de_edicao_nunca_baixa") << "E" << "S" << "N" << false << true;
}

void TestRegrasVendaProdutos::estoqueEFaturamentoNoSalvar()
{
    QFETCH(QString, kind);
    QFETCH(QString, verEstoque);
    QFETCH(QString, saveLowers);
    QFETCH(bool, lowers);
    QFETCH(bool, billed);
    QCOMPARE(productsale::saveLowersStock(kind, verEstoque, saveLowers), lowers);
    QCOMPARE(productsale::billedAtSave(kind), billed);
}

TARVELO_TEST_PLAIN(TestRegrasVendaProdutos)
#include "tst_regrasvendaprodutos.moc"
