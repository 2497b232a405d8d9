/*
 * Checks the cost arithmetic of stock receipts against worked figures, without touching a
 * database. One table feeds purchase terms and a regime code through takesCredits into unitCost;
 * the other feeds a held stock, its cost and a receipt into averageCost. Expected values are
 * compared within a tolerance, since the results are unrounded doubles.
 */
#include "core/stock/averagecost.h"
#include "tests/support/testsupport.h"

#include <cmath>

using stock::CostTerms;

Q_DECLARE_METATYPE(CostTerms)

class TestAverageCost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with its _data slot by name and runs it once per row, so the two
    // must be renamed together.
    void unitCost_data();
    void unitCost();
    void averageCost_data();
    void averageCost();
};

void TestAverageCost::unitCost_data()
{
    // Each row streams its values in this column order, and QFETCH looks them up by these names
    // and types.
    QTest::addColumn<CostTerms>("terms");
    QTest::addColumn<QString>("regime");
    QTest::addColumn<double>("cost");

    QTest::newRow("so_preco") << CostTerms{.prcompra = 10} << u"1"_qs << 10.0;
    // The ICMS credit comes off the price: 10 - 10 x 17 % = 8.3.
    QTest::newRow("credito_icms") << CostTerms{.prcompra = 10, .aliqicms = 17} << u"1"_qs << 8.3;
    QTest::newRow("ipi_soma") << CostTerms{.prcompra = 10, .aliqipi = 10} << u"1"_qs << 11.0;
    QTest::newRow("substituicao_soma") << CostTerms{.prcompra = 10, .aliqst = 20} << u"1"_qs << 12.0;
    QTest::newRow("frete_antecipado_diferencial_somam")
        << CostTerms{.prcompra = 10, .vlfreteent = 0.5, .vlantecip = 0.25, .vldiferencialaliq = 0.75} << u"1"_qs
        << 11.5;
    // PIS and COFINS over price + IPI + freight + substitution: (10 + 1 + 0.5 + 2) x 1.65 % and x 7.6 %.
    QTest::newRow("pis_cofins_sobre_preco_ipi_frete_st")
        << CostTerms{.prcompra = 10, .aliqipi = 10, .aliqst = 20, .aliqpis = 1.65, .aliqcofins = 7.6, .vlfreteent = 0.5}
        << u"1"_qs << 13.5 - 13.5 * 0.0925;
    // The 4 % credit base is 100 + 5 + 2 + 10 = 117, leaving out the last two amounts, 1 and 4;
    // the cost is 122 - 12 - 4.68 = 105.32.
    QTest::newRow("todos_os_termos")
        << CostTerms{.prcompra = 100, .aliqicms = 12, .aliqipi = 5, .aliqst = 10, .aliqpis = 1, .aliqcofins = 3,
                     .vlfreteent = 2, .vlantecip = 1, .vldiferencialaliq = 4}
        << u"1"_qs << 100 + (5 + 2 + 10 + 1 + 4) - (12 + 117 * 0.04);
    // Same terms as the row above: the additions stay and only the credits drop out.
    QTest::newRow("regime_8_sem_creditos")
        << CostTerms{.prcompra = 100, .aliqicms = 12, .aliqipi = 5, .aliqst = 10, .aliqpis = 1, .aliqcofins = 3,
                     .vlfreteent = 2, .vlantecip = 1, .vldiferencialaliq = 4}
        << u"8"_qs << 122.0;
    QTest::newRow("regime_7_sem_creditos")
        << CostTerms{.prcompra = 10, .aliqicms = 17, .aliqpis = 1.65} << u"7"_qs << 10.0;
    QTest::newRow("taxa_negativa_nao_conta") << CostTerms{.prcompra = 10, .aliqicms = -5, .aliqipi = -5} << u"1"_qs
                                             << 10.0;
}

void TestAverageCost::unitCost()
{
    QFETCH(CostTerms, terms);
    QFETCH(QString, regime);
    QFETCH(double, cost);
    QVERIFY2(std::abs(stock::unitCost(terms, stock::takesCredits(regime)) - cost) < 1e-9,
             qPrintable(QString::number(stock::unitCost(terms, stock::takesCredits(regime)), 'g', 17)));
}

void TestAverageCost::averageCost_data()
{
    QTest::addColumn<double>("quota");
    QTest::addColumn<double>("custocont");
    QTest::addColumn<double>("qtent");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("result");

    // (10 x 5 + 10 x 7) / 20 = 6.
    QTest::newRow("media_ponderada") << 10.0 << 5.0 << 10.0 << 7.0 << 6.0;
    QTest::newRow("sem_estoque_fiscal_custo_da_linha") << 0.0 << 99.0 << 3.0 << 7.25 << 7.25;
    // (-2 x 5 + 4 x 8) / 2 = 11, above both costs because the old stock weighs negatively.
    QTest::newRow("estoque_negativo_peso_negativo") << -2.0 << 5.0 << 4.0 << 8.0 << 11.0;
    // A negative stock brought back to exactly 0: the weights cancel out and
    // the formula would divide by 0; the receipt's own cost is kept.
    QTest::newRow("estoque_volta_a_zero_custo_da_linha") << -4.0 << 5.0 << 4.0 << 8.0 << 8.0;
    // In doubles this sum leaves about 5.6e-17, not 0.
    QTest::newRow("resto_de_soma_conta_como_zero") << 0.1 + 0.2 - 0.3 << 5.0 << 2.0 << 8.0 << 8.0;
    QTest::newRow("fracoes_sem_arredondar") << 3.0 << 1.0 << 1.0 << 2.0 << 1.25;
    // (3 x 1 + 3 x 1/3) / 6 = 0.666...; a result rounded to a few decimals would miss the 1e-12
    // tolerance.
    QTest::newRow("precisao_cheia") << 3.0 << 1.0 << 3.0 << 1.0 / 3 << (3 + 1) / 6.0;
}

void TestAverageCost::averageCost()
{
    QFETCH(double, quota);
    QFETCH(double, custocont);
    QFETCH(double, qtent);
    QFETCH(double, cost);
    QFETCH(double, result);
    const double got = stock::averageCost(quota, custocont, qtent, cost);
    // A division by zero shows up here as its own failure, before the comparison.
    QVERIFY(std::isfinite(got));
    QVERIFY2(std::abs(got - result) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
}

TARVELO_TEST_PLAIN(TestAverageCost)
#include "tst_custocontabil.moc"
