/*
 * Exercises the sales-by-salesperson form on seeded orders: its grid and footer, two printouts and
 * the evolution dialog. init() seeds before each test; the test then builds the form, works its
 * dates, buttons and menu actions as a user would, and compares widget texts or captured paper.
 * The expected amounts hang together: the 350,00 that the grid shows for ANINHA by order date is
 * also the total of her printed list, so a change to the seed touches several tests.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmgrafevolutivo.h"
#include "reports/sales/tfrmvendasvendedor.h"
#include "tests/reports/salesfixture.h"
#include "tests/support/widgets.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;
using namespace salesfixture;
using namespace Qt::StringLiterals;

namespace {

// The chart's points as "dd/MM=value".
QStringList points(QChartView *view)
{
    QStringList shown;
    // The first series must be a QLineSeries, since the static_cast takes it for one; a chart
    // without series gives an empty list.
    const auto series = view->chart()->series();
    if (series.isEmpty())
        return shown;
    for (const QPointF &p : static_cast<QLineSeries *>(series.first())->points())
        shown << QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date().toString(QStringLiteral("dd/MM")) +
                     u'=' + QString::number(p.y());
    return shown;
}

} // namespace

class tst_VendasVendedor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void bySalespersonAndDateColumn_data();
    void bySalespersonAndDateColumn();
    void emptyPeriod();
    void printedSummary();
    void printedOrdersOfOneSalesperson();
    void printedOrdersLarguraCheia();
    void evolutionChart();
};

// Qt Test runs this before each test function and each data row, so the amounts overwritten by
// printedOrdersLarguraCheia() do not reach the next test.
void tst_VendasVendedor::init()
{
    TestCase::init();
    sales();
}

void tst_VendasVendedor::bySalespersonAndDateColumn_data()
{
    // Serves twice: as the index of the radio button and as the choice of date column in the
    // checking sum, 0 for dtfatura and 1 for dtpedido.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QStringList>("rows");
    // By billing date the rows make 250 + 400 + 50 = 700 against a footer of 780; the 80 between
    // them is the order without a salesperson.
    QTest::addColumn<QString>("total");
    // Two salespeople of one nickname stay two rows, in the order of their
    // names; the footer counts the order without a salesperson too.
    QTest::newRow("faturamento") << 0
                                 << QStringList{QStringLiteral("ANINHA|250,00"), QStringLiteral("BRUNO|400,00"),
                                                QStringLiteral("ANINHA|50,00")}
                                 << QStringLiteral("780,00");
    // By order date BRUNO drops out and the first ANINHA gains order 1004: 250 + 100 = 350. The
    // footer is again 80 above the rows: 350 + 50 + 80 = 480.
    QTest::newRow("pedido") << 1 << QStringList{QStringLiteral("ANINHA|350,00"), QStringLiteral("ANINHA|50,00")}
                            << QStringLiteral("480,00");
}

void tst_VendasVendedor::bySalespersonAndDateColumn()
{
    QFETCH(int, filtro);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    // An order whose customer is not registered (any more) counts nowhere.
    order(1009, 77, QVariant(), march(4), march(4), {{100, 1, 1000}});
    TfrmVendasVendedor w;
    QCOMPARE(w.D1->typed(), QStringLiteral("01/03/2026"));
    QCOMPARE(w.D2->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.RadioGroup1->itemIndex(), 0);
    // The choice alone refreshes grid and footer, with no click on btnPesquisar.
    w.RadioGroup1->button(filtro)->click();
    QCOMPARE(gridRows(w.DBGrid1), rows);
    QCOMPARE(w.lblTotal->text(), total);
    // The footer against a plain sum of the orders of registered customers.
    const QString column = filtro == 0 ? QStringLiteral("dtfatura") : QStringLiteral("dtpedido");
    // The sum neither asks for a salesperson nor groups by one, so it can confirm a footer larger
    // than its rows. The codcli condition keeps order 1009 out, and between takes in both end
    // days.
    QCOMPARE(FormatFloat(QStringLiteral("##,##0.00"),
                         tests::scalar(QStringLiteral("select sum(vlliquido) from pedido where Estatistica = 'S' "
                                                      "and %1 between '2026-03-01' and '2026-03-16' "
                                                      "and codcli in (select codcli from cadcliente)")
                                           .arg(column))
                             .toDouble()),
             total);
}

void tst_VendasVendedor::emptyPeriod()
{
    TfrmVendasVendedor w;
    w.D1->setDate(QDate(2025, 1, 1));
    w.D2->setDate(QDate(2025, 1, 31));
    w.btnPesquisar->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    // The footer's sum of no order is nothing; the printout's total line a zero.
    QCOMPARE(w.lblTotal->text(), QString());
    // The click runs inside paperOf(), which returns what was printed as text. With no rows, the
    // rule under the headings is followed at once by the closing one.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  12+5..83+5       8  Relacao de Vendas por Vendedor\n"
        u"02  32+5..63+5      32  Periodo: 01/01/2025 a 31/01/2025\n"
        u"02  71+8..90       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  37..59          33  Filtro: Dt. Faturamento\n"
        u"03  82+6..89+4     128  Impresso por:\n"
        u"04  1..4            32  Nome\n"
        u"04  50..54          32  Total\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"07  1..6            33  Total:\n"
        u"07  55..58          33  0,00\n"));
}

void tst_VendasVendedor::printedSummary()
{
    TfrmVendasVendedor w;
    // The paper follows the grid by billing date: the 80 of the order without a salesperson has no
    // line here either, only its share in the total.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  12+5..83+5       8  Relacao de Vendas por Vendedor\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  71+8..90       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  37..59          33  Filtro: Dt. Faturamento\n"
        u"03  82+6..89+4     128  Impresso por:\n"
        u"04  1..4            32  Nome\n"
        u"04  50..54          32  Total\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..6            32  ANINHA\n"
        u"06  53..58          32  250,00\n"
        u"07  1..5            32  BRUNO\n"
        u"07  53..58          32  400,00\n"
        u"08  1..6            32  ANINHA\n"
        u"08  54..58          32  50,00\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"10  1..6            33  Total:\n"
        u"10  53..58          33  780,00\n"));
}

void tst_VendasVendedor::printedOrdersOfOneSalesperson()
{
    TfrmVendasVendedor w;
    // The order date must be chosen first: by billing date this ANINHA has only 250,00, which
    // leaves no room for the 100,00 of order 1004.
    w.RadioGroup1->button(1)->click();
    // Lists the orders of the salesperson the grid stands on, here the first row because no other
    // was picked. Two orders, 250 + 100, give the count 02 and the total 350,00.
    QCOMPARE(paperOf([&] { w.ListadePedidos1->trigger(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  26+9..69+1       8  Relacao de Pedidos\n"
        u"01  87..100         32  Pagina: 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  88+6..95+4     128  Impresso por:\n"
        u"03  39+5..56+5      33  Filtro: Dt. Pedido\n"
        u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"05  40+5..55+5      33  Vendedor: ANINHA\n"
        u"07  1..9            32  Dt.Pedido\n"
        u"07  15..20          32  Pedido\n"
        u"07  25..32          32  Cod.Cli.\n"
        u"07  35..41          32  Cliente\n"
        u"07  90..94          32  Valor\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..10           32  02/03/2026\n"
        u"09  18..21          32  1001\n"
        u"09  31..32          32  10\n"
        u"09  35..38          32  JOAO\n"
        u"09  91..96          32  250,00\n"
        u"10  1..10           32  12/03/2026\n"
        u"10  18..21          32  1004\n"
        u"10  31..32          32  10\n"
        u"10  35..38          32  JOAO\n"
        u"10  91..96          32  100,00\n"
        u"11  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"12  1..11           33  Quantidade:\n"
        u"12  30..31          33  02\n"
        u"12  70..75          33  Total:\n"
        u"12  91..96          33  350,00\n"));
    // The grid back on every salesperson, on the first.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(w.qryLista->RecNo(), 1);
}

// The customers and the salespeople at their columns' full width, orders of
// millions: the salesperson's list of orders keeps its texts apart and on
// the page.
void tst_VendasVendedor::printedOrdersLarguraCheia()
{
    tests::fillToFullWidth({u"cadcliente"_s, u"cadfunc"_s}, {u"foto"_s});
    // Without a where clause the amount goes to each order, nine digits where the seeded 250,00
    // has five, so whichever orders are listed fill the value column.
    tests::exec(u"update pedido set vlliquido = 9999999.99"_s);
    TfrmVendasVendedor w;
    w.RadioGroup1->button(1)->click();
    QVERIFY(tests::previewCarries([&] { w.ListadePedidos1->trigger(); }, u"WWW"_s));
}

// ANINHA's days, billed and in statistics, and her totals over the same
// orders: an order of hers out of statistics is in neither.
void tst_VendasVendedor::evolutionChart()
{
    // It lies inside the period, so only its "N" keeps it out; if it counted, the chart would gain
    // a point on 03/03 and the count would be 03.
    order(1008, 10, 2, march(3), march(3), {{100, 1, 40}}, "N");
    TfrmVendasVendedor w;
    w.D1->setDate(QDate(2026, 2, 1));
    w.btnPesquisar->click();
    QStringList seen;
    // The handler must be set before the trigger, because the dialog is worked while trigger()
    // runs. It gathers texts for later: QCOMPARE leaves with a bare return, which a handler
    // returning int does not allow.
    tests::dialogs().onModal(QStringLiteral("TfrmGrafEvolutivo"), [&](QDialog *d) {
        auto *g = static_cast<TfrmGrafEvolutivo *>(d);
        seen << g->D1->typed() + u' ' + g->D2->typed() + u' ' + g->lblVendedor->text();
        seen << points(g->DBChart1);
        seen << gridRows(g->DBGrid1);
        seen << g->lblTotal->text() + u'|' + g->lblQuantidade->text() + u'|' + g->lblMedia->text() + u'|' +
                    g->lblDesvio->text();
        seen << QString::number(g->PageControl1->currentIndex());
        return int(QDialog::Rejected);
    });
    w.MostrarGrafico1->trigger();
    // The mean is 1249 / 2 = 624,50 and both values lie 374,50 from it. The deviation divides by n
    // - 1: the root of 2 x 374,50 squared / 1 is 529,62, where dividing by n would give 374,50.
    QCOMPARE(seen, (QStringList{QStringLiteral("01/02/2026 16/03/2026 ANINHA"), QStringLiteral("01/02=999"),
                                QStringLiteral("02/03=250"), QStringLiteral("01/02/2026|01|999,00"),
                                QStringLiteral("02/03/2026|01|250,00"),
                                QStringLiteral("1.249,00|02|624,50|529,62"), QStringLiteral("0")}));

    // One order: its value is the mean, and no deviation.
    seen.clear();
    // Starting on 1 March drops the 999 of 1 February. With one value n - 1 is 0, hence the empty
    // text after the last bar.
    w.D1->setDate(march(1));
    w.btnPesquisar->click();
    tests::dialogs().onModal(QStringLiteral("TfrmGrafEvolutivo"), [&](QDialog *d) {
        auto *g = static_cast<TfrmGrafEvolutivo *>(d);
        seen << points(g->DBChart1);
        seen << g->lblTotal->text() + u'|' + g->lblQuantidade->text() + u'|' + g->lblMedia->text() + u'|' +
                    g->lblDesvio->text();
        return int(QDialog::Rejected);
    });
    w.MostrarGrafico1->trigger();
    QCOMPARE(seen, (QStringList{QStringLiteral("02/03=250"), QStringLiteral("250,00|01|250,00|")}));
}

TARVELO_TEST_MAIN(tst_VendasVendedor)
#include "tst_vendasvendedor.moc"
