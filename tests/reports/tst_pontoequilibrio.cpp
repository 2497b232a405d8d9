/*
 * Checks the break-even figures twice: breakEven() alone over a table of amounts, then the whole
 * form over payments, receipts and sold items in the database. Both follow the same rules: point =
 * sales x expenses / (sales - real cost), margin = sales - expenses - (real cost - purchase cost),
 * percent = margin x 100 / sales. Results are compared as formatted text, so separators and
 * decimals count too. The form's tests first empty the tables of payments, receipts and orders,
 * since any row left in the period would enter the totals.
 */
#include "tests/support/widgets.h"

#include "reports/finance/breakeven.h"
#include "reports/finance/tfrmpontoequilibrio.h"

#include <QLabel>

using namespace platform;
using namespace Qt::StringLiterals;

class tst_PontoEquilibrio : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data();
    void figures();
    void periodAccountsAndSales();
    void periodWithoutAnything();
};

// Qt Test runs figures() once for each row added here, pairing the two by the _data suffix. QFETCH
// and QTEST find the columns by name, so a rename has to be made in both functions.
void tst_PontoEquilibrio::figures_data()
{
    QTest::addColumn<double>("sales");
    QTest::addColumn<double>("realCost");
    QTest::addColumn<double>("purchaseCost");
    QTest::addColumn<double>("expenses");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("percent");
    // 1000 x 200 / 400; 1000 - 200 - (600 - 500); 700 x 100 / 1000.
    QTest::newRow("sales and expenses") << 1000.0 << 600.0 << 500.0 << 200.0 << u"500,00"_s << u"700,00"_s
                                        << u"70,000 %"_s;
    // With nothing to cover the point is 1000 x 0 / 400 = 0, while the margin still loses the 100
    // between real and purchase cost.
    QTest::newRow("no expense paid") << 1000.0 << 600.0 << 500.0 << 0.0 << u"0,00"_s << u"900,00"_s
                                     << u"90,000 %"_s;
    // The point's divisor, sales less real cost, is 0 here and the expected point is 0,00. The
    // margin does not divide by it: 500 - 100 - (500 - 400) = 300, 60 % of 500.
    QTest::newRow("real cost equal to the sales") << 500.0 << 500.0 << 400.0 << 100.0 << u"0,00"_s << u"300,00"_s
                                                  << u"60,000 %"_s;
    // Both divisors are 0, for the point and for the percent; only the margin keeps a figure, the
    // expenses with their sign turned.
    QTest::newRow("no sales") << 0.0 << 0.0 << 0.0 << 150.0 << u"0,00"_s << u"-150,00"_s << u"0,000 %"_s;
    // 300 x 300 / 200 = 450: the point may lie above the sales.
    QTest::newRow("margin of nothing") << 300.0 << 100.0 << 100.0 << 300.0 << u"450,00"_s << u"0,00"_s
                                       << u"0,000 %"_s;
    // The product is 2 x 10^17, though dividing by 400000000 brings it back to 500000000; the row
    // catches an intermediate product held as Money.
    QTest::newRow("amounts whose product passes money's range")
        << 500000000.0 << 100000000.0 << 100000000.0 << 400000000.0 << u"500.000.000,00"_s << u"100.000.000,00"_s
        << u"20,000 %"_s;
}

void tst_PontoEquilibrio::figures()
{
    QFETCH(double, sales);
    QFETCH(double, realCost);
    QFETCH(double, purchaseCost);
    QFETCH(double, expenses);
    const BreakEvenResult r = breakEven({.sales = Money::fromDouble(sales),
                                         .realCost = Money::fromDouble(realCost),
                                         .purchaseCost = Money::fromDouble(purchaseCost),
                                         .expenses = Money::fromDouble(expenses)});
    QTEST(r.point, "point");
    QTEST(r.margin, "margin");
    QTEST(r.percent, "percent");
}

// Accounts 1 ALUGUEL (expense), 2 RETIRADA (not an expense), 3 VENDAS.
// Paid in March: 300 + 100 ALUGUEL, 200 RETIRADA, 50 on no account; 999
// ALUGUEL in February. Received in March: 500 + 250 VENDAS, 250 ALUGUEL; one
// title still open. Billed in March and counted: order 2001 with three lines;
// 2002 is out of statistics and 2003 not billed.
void tst_PontoEquilibrio::periodAccountsAndSales()
{
    tests::truncate({u"contaspagar"_s, u"contasreceber"_s, u"cadcontagerencial"_s, u"pedido"_s, u"pedidoitens"_s,
                     u"cadprod"_s});
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values (1, 'ALUGUEL', 'S'), "
                "(2, 'RETIRADA', 'N'), (3, 'VENDAS', null)"_s);
    // Account 5 was deleted after its payment was written.
    tests::writtenBeforeGone({{tests::Register::Account, 5}}, [] {
        // The 50 on account 5 was paid in March but must not show: it has no row in the grid, and
        // the weights divide by 600, not 650 (400 / 600 = 66,667 %).
        tests::exec(u"insert into contaspagar (codconta, vlpago, valor, dtpagamento) values (1, 300, 300, '2026-03-10'), "
                    "(1, 100, 100, '2026-03-12'), (2, 200, 200, '2026-03-11'), (5, 50, 50, '2026-03-10'), "
                    "(1, 999, 999, '2026-02-01')"_s);
    });
    // The 777 has no dtquitacao, so it falls in no period.
    tests::exec(u"insert into contasreceber (codconta, vlliq, dtquitacao) values (3, 500, '2026-03-10'), "
                "(3, 250, '2026-03-11'), (1, 250, '2026-03-12'), (3, 777, null)"_s);
    tests::exec(u"insert into cadprod (codprod, descricao) values (100, 'ANEL'), (101, 'COLAR')"_s);
    tests::exec(u"insert into pedido (numped, dtpedido, dtfatura, Estatistica) values "
                "(2001, '2026-03-10', '2026-03-10', 'S'), (2002, '2026-03-11', '2026-03-11', 'N'), "
                "(2003, '2026-03-11', null, 'S')"_s);
    // Real cost is derived as vlliq - vllucroreal, 100 - 20 = 80 on the first line; purchase cost
    // is qt x pcusto, 2 x 30 = 60.
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, pcusto, vlliq, vllucroreal) values "
                "(2001, 100, 2, 30, 100, 20), (2001, 101, 1, 50, 80, 10), (2001, 100, 1, 30, 50, 10), "
                "(2002, 100, 1, 30, 999, 0), (2003, 101, 1, 50, 888, 0)"_s);
    TfrmPontoEquilibrio w;
    // Only the start is set. The end stays at the form's own default, which must reach 12 March
    // for the last receipt to be found.
    w.dt1->setDate(QDate(2026, 3, 1));
    w.btnPesquisar->click();
    // The payments of every account are listed and weighed; D takes the expenses only.
    QCOMPARE(gridRows(w.grdDespesas), (QStringList{u"1|ALUGUEL|400,00|66,667 %"_s, u"2|RETIRADA|200,00|33,333 %"_s}));
    QCOMPARE(w.lblTotalDespesas->text(), u"400,00"_s);
    QCOMPARE(gridRows(w.grdReceitas), (QStringList{u"1|ALUGUEL|250,00|25,000 %"_s, u"3|VENDAS|750,00|75,000 %"_s}));
    QCOMPARE(w.lblTotalReceitas->text(), u"1.000,00"_s);
    // V = 230, CR = 80 + 70 + 40 = 190, CP = 60 + 50 + 30 = 140, three lines.
    QCOMPARE(gridRows(w.grdVendas), (QStringList{u"100|ANEL|120,00|150,00"_s, u"101|COLAR|70,00|80,00"_s}));
    // Lines are counted here, not orders: all three belong to order 2001. The two lines of product
    // 100 share one grid row, with cost 80 + 40 and sales 100 + 50.
    QCOMPARE(w.lblTotalPedidos->text(), u"3"_s);
    QCOMPARE(w.lblTotalVenda->text(), u"230,00"_s);
    QCOMPARE(w.lblTotalCusto->text(), u"190,00"_s);
    // 230 x 400 / 40; 230 - 400 - (190 - 140); -220 x 100 / 230.
    QCOMPARE(w.lblResReceitas->text(), u"1.000,00"_s);
    QCOMPARE(w.lblResDespesas->text(), u"400,00"_s);
    // The receipts of 1.000,00 are shown beside it but take no part; the point is worked from the
    // sales of 230.
    QCOMPARE(w.lblPontoEquilibrio->text(), u"2.300,00"_s);
    QCOMPARE(w.lblMargem->text(), u"-220,00"_s);
    QCOMPARE(w.lblPercMargem->text(), u"-95,652 %"_s);
}

void tst_PontoEquilibrio::periodWithoutAnything()
{
    tests::truncate({u"contaspagar"_s, u"contasreceber"_s, u"pedido"_s, u"pedidoitens"_s});
    // No search is clicked, so these are the figures the form shows on opening.
    TfrmPontoEquilibrio w;
    QVERIFY(gridRows(w.grdDespesas).isEmpty());
    QCOMPARE(w.lblTotalPedidos->text(), u"0"_s);
    QCOMPARE(w.lblPontoEquilibrio->text(), u"0,00"_s);
    QCOMPARE(w.lblMargem->text(), u"0,00"_s);
    QCOMPARE(w.lblPercMargem->text(), u"0,000 %"_s);
}

TARVELO_TEST_MAIN(tst_PontoEquilibrio)
#include "tst_pontoequilibrio.moc"
