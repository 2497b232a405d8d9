/*
 * Checks the stock windows: the turnover of one product, the stock level with its shares and pies,
 * the stock list by choice and the restocking list with its printout. Each test starts from the
 * same six products, whose stock, minimum, kind and section are picked so that each rule has a
 * product on either side of it. The tests add the movements or snapshots they need before opening
 * a window, work its widgets, and compare grids, labels, slices or printed paper with figures
 * worked out by hand. A change to one product therefore moves expected values in many tests.
 */
#include "tests/support/paper.h"
#include "tests/support/stockfigures.h"
#include "tests/support/widgets.h"

#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/print/chart.h"
#include "platform/print/graphicreport.h"
#include "platform/radiogroup.h"
#include "reports/stock/stockkit.h"
#include "reports/stock/tfrmanaliseestoque.h"
#include "reports/stock/tfrmanalisegiro.h"
#include "reports/stock/tfrmrelatorioreabastecimento.h"
#include "reports/stock/tfrmrelestoque.h"

#include <QChart>
#include <QApplication>
#include <QChartView>
#include <QGraphicsItem>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

// Departments 1 JOIAS (sections 1 ANEIS and 2 COLARES) and 2 VAZIO (no
// section); section 3 SOLTA has no department. Products (stock, cost,
// resale, minimum, kind):
//   100 ANEL OURO   ANEIS      10   5,00  S  12  N
//   101 ANEL PRATA  ANEIS      30   2,00  S   0  N
//   102 COLAR       COLARES    -4   3,00  S   5  S
//   103 AVULSO      SOLTA       6   1,00  S   6  I
//   104 INSUMO      COLARES     2  10,00  N   3  S
//   105 ZERADO      (none: 99)  0   7,00  S   1  N
namespace {

// ZERADO points at section 99, which has no row in cadsecao, so it shows up in lists made from the
// products but not in those made section by section. AVULSO has a section but no department, which
// keeps it out of department totals. ANEL PRATA has minimum 0 and AVULSO a stock equal to its
// minimum, the two edges of the restocking rule.
void products()
{
    tests::exec(u"insert into caddepartamento (coddepto, departamento) values (1, 'JOIAS'), (2, 'VAZIO')"_s);
    tests::exec(u"insert into cadsecao (codsecao, secao, coddepto) values (1, 'ANEIS', 1), (2, 'COLARES', 1), "
                "(3, 'SOLTA', null)"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, codsecao, qtestoque, pcusto, revenda, estoqueminimo, "
                "MATERIAPRIMA, ean13, Referencia) values "
                "(100, 'ANEL OURO', 1, 10, 5, 'S', 12, 'N', '7890000000100', 'AN01'), "
                "(101, 'ANEL PRATA', 1, 30, 2, 'S', 0, 'N', null, 'AN02'), "
                "(102, 'COLAR', 2, -4, 3, 'S', 5, 'S', '7890000000102', 'CO01'), "
                "(103, 'AVULSO', 3, 6, 1, 'S', 6, 'I', null, null), "
                "(104, 'INSUMO', 2, 2, 10, 'N', 3, 'S', null, 'IN01'), "
                "(105, 'ZERADO', 99, 0, 7, 'S', 1, 'N', null, null)"_s);
}

// Gives each slice as label=value, for example "JOIAS 100 %=38". The cast is unchecked: the
// chart's first series must be a QPieSeries.
QStringList slices(QChartView *view)
{
    QStringList shown;
    const auto series = view->chart()->series();
    // A chart with nothing to show may have no series, and first() on an empty list is not
    // allowed.
    if (series.isEmpty())
        return shown;
    for (const QPieSlice *s : static_cast<QPieSeries *>(series.first())->slices())
        shown << s->label() + u'=' + QString::number(s->value());
    return shown;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row. The _data slots run before
// init, so they cannot look anything up in the database.
class tst_AnalisesEstoque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stockCoverIsCutAndNeverDividesByZero_data();
    void stockCoverIsCutAndNeverDividesByZero();
    void turnoverOfAProduct();
    void turnoverWithoutSalesOrSnapshot();
    void turnoverOpensOnTheStartUpSnapshot_data();
    void turnoverOpensOnTheStartUpSnapshot();
    void turnoverOfAProductNotForResale();
    void stockLevelByProductSectionAndDepartment();
    void stockLevelWithoutAnyDepartmentStock();
    void sectionPieOfManyProducts();
    void stockListByChoice_data();
    void stockListByChoice();
    void stockListPrintsEveryProductForResale();
    void restockingList_data();
    void restockingList();
    void restockingPrintoutBySection();
    void restockingPrintoutAtFullWidth();
    void restockingPrintoutOfOneSection();
};

void tst_AnalisesEstoque::init()
{
    TestCase::init();
    // The movements, snapshots and counts go as well as the products, since tests insert rows with
    // fixed codes and expect blank labels where they wrote no snapshot.
    tests::truncate({u"cadprod"_s, u"cadsecao"_s, u"caddepartamento"_s, u"extratoitens"_s, u"estoque"_s,
                     u"estoquedias"_s, u"cadcliente"_s, u"cadfornec"_s, u"cadinventario"_s, u"pedidoitens"_s});
    products();
}

void tst_AnalisesEstoque::cleanup()
{
    // CurrentLogin is global, and the printout tests set it; cleared here, the name does not reach
    // the next test.
    CurrentLogin.clear();
    TestCase::cleanup();
}

void tst_AnalisesEstoque::stockCoverIsCutAndNeverDividesByZero_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QVariant>("average");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cut, not rounded") << QVariant(10.0) << QVariant(3.0) << u"3,33"_s;
    // 2.3 * 100 is 229.99999999999997 in a double, so plainly cutting it to whole cents would give
    // 2,29.
    QTest::newRow("a binary fraction stays at its cent") << QVariant(2.3) << QVariant(1.0) << u"2,30"_s;
    QTest::newRow("negative stock") << QVariant(-7.0) << QVariant(2.0) << u"-3,50"_s;
    // An average of 0 and a missing one both give a blank text, so a reader does not take "0,00"
    // for stock that runs out today.
    QTest::newRow("average of 0") << QVariant(5.0) << QVariant(0.0) << QString();
    QTest::newRow("no sale") << QVariant(5.0) << QVariant() << QString();
}

void tst_AnalisesEstoque::stockCoverIsCutAndNeverDividesByZero()
{
    QFETCH(QVariant, stock);
    QFETCH(QVariant, average);
    QFETCH(QString, shown);
    // Both arguments are variants, because the average is null for a product with no sale.
    QCOMPARE(stockCover(stock, average), shown);
}

// Follows one product from the search to its movements and the figures drawn from them. The
// inserted rows mix those that must count with near misses: another product, a date before the
// period, a movement with no party to it, and corrections typed like count moves but with no
// count's number.
void tst_AnalisesEstoque::turnoverOfAProduct()
{
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (1, 'FORN A')"_s);
    tests::exec(u"insert into cadinventario (codinvent) values (7)"_s);
    // The row of the 9th, with 99, must not be taken for the opening stock of a period that starts
    // on the 10th.
    tests::exec(u"insert into estoque (codprod, dtestoque, qt) values (100, '2026-03-10', 7), (100, '2026-03-09', 99)"_s);
    tests::exec(u"insert into extratoitens (codextrato, codprod, qt, tipo, codcli, codfornec, numinvent, dtmov, hora, "
                "codusur, usuario, numped, numnota) values "
                "(1, 100, 2, 'PN', 10, null, null, '2026-03-10', '09:00:00', 1, 'ANA', 501, null), "
                "(2, 100, 20, 'EM', null, 1, null, '2026-03-11', '10:00:00', 1, 'ANA', null, 9001), "
                "(3, 100, 3, 'EI', null, null, 7, '2026-03-12', '11:00:00', 2, 'BIA', null, null), "
                "(4, 100, -1, 'SI', null, null, 7, '2026-03-12', '11:05:00', 2, 'BIA', null, null), "
                "(5, 100, 4, 'SP', 10, null, null, '2026-03-13', '12:00:00', 1, 'ANA', 502, null), "
                "(6, 100, 1, 'EN', null, null, null, '2026-03-13', '12:30:00', 1, 'ANA', 503, null), "
                "(7, 100, 5, 'PN', 10, null, null, '2026-02-01', '09:00:00', 1, 'ANA', 400, null), "
                "(8, 101, 9, 'PN', 10, null, null, '2026-03-12', '09:00:00', 1, 'ANA', 504, null), "
                // A stock rebuild's corrections: no count's number, no inventory move.
                "(9, 100, 50, 'EI', null, null, null, '2026-03-12', '13:00:00', 2, 'BIA', null, null), "
                "(10, 100, -30, 'SI', null, null, null, '2026-03-13', '13:00:00', 2, 'BIA', null, null)"_s);
    TfrmAnaliseGiro w;
    QCOMPARE(w.qryProdutos->Active(), false); // nothing until something is typed
    // The date goes in before the product is opened, so the movements and the opening stock are
    // read for this period.
    w.d1->setDate(QDate(2026, 3, 10));
    // Typed in small letters, the text still finds the descriptions in capitals.
    type(w.edtDescricao, u"anel"_s);
    QCOMPARE(gridRows(w.grdProdutos), (QStringList{u"100|ANEL OURO|10"_s, u"101|ANEL PRATA|30"_s}));
    // Opens the current row, which after the search is the first, ANEL OURO.
    w.grdProdutosDblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    // Sales go out negated; the movement with no customer, supplier or count is
    // not listed, nor the one before the period.
    QCOMPARE(gridRows(w.grdMovimento),
             (QStringList{u"10/03/2026|100|-2|PN|JOAO|1|ANA|09:00:00||501"_s,
                          u"11/03/2026|100|20|EM|FORN A|1|ANA|10:00:00|9001|"_s,
                          u"12/03/2026|100|3|EI|INVENTÁRIO|2|BIA|11:00:00||"_s,
                          u"12/03/2026|100|-1|SI|INVENTÁRIO|2|BIA|11:05:00||"_s,
                          u"13/03/2026|100|-4|SP|JOAO|1|ANA|12:00:00||502"_s}));
    const auto *model = w.grdMovimento->model();
    // Sales rows are red. A cell with no colour of its own gives a default black brush, so the
    // check on the receipt holds either way.
    QCOMPARE(model->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(model->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color() != QColor(Qt::red));
    QCOMPARE(w.lblCodProd->text(), u"100"_s);
    QCOMPARE(w.lblDescricao->text(), u"ANEL OURO"_s);
    // The opening stock is the snapshot's 7, and the present stock is the 10 of the product's own
    // record; neither is worked out from the movements, which would not add up between them.
    QCOMPARE(w.lblEstoqueInicial->text(), u"7"_s);
    QCOMPARE(w.lblDataEstoqueInicial->text(), u"10/03/2026"_s);
    QCOMPARE(w.lblEstoqueAtual->text(), u"10"_s);
    // Purchases 20; counts in 3 and out 1; sales 2 + 4 with their average 3;
    // the stock of 10 lasts 10 / 3 averages.
    QCOMPARE(w.lblEntradasCompras->text(), u"20"_s);
    // Only rows 3 and 4, tied to count 7, are added. Rows 9 and 10 have the same types but no
    // count, and would make it 53 in.
    QCOMPARE(w.lblEntradasInventario->text(), u"3"_s);
    QCOMPARE(w.lblSaidasVendas->text(), u"6"_s);
    // Stored and listed as -1, but shown as a quantity out, without its sign.
    QCOMPARE(w.lblSaidasInventario->text(), u"1"_s);
    // The average is per sale movement, not per day: (2 + 4) / 2 = 3,00.
    QCOMPARE(w.lblMediaVenda->text(), u"3,00"_s);
    QCOMPARE(w.lblGarantia->text(), u"3,33"_s);
}

void tst_AnalisesEstoque::turnoverWithoutSalesOrSnapshot()
{
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (1, 'FORN A')"_s);
    // Dated today and entered without touching the date field, so the period the window opens with
    // must include today.
    tests::exec(u"insert into extratoitens (codprod, qt, tipo, codfornec, dtmov) values "
                "(101, 8, 'EM', 1, '2026-03-16')"_s);
    TfrmAnaliseGiro w;
    // A text left from an earlier product: with no sale there is no cover to show, and the label
    // has to be emptied, not just left alone.
    w.lblGarantia->setText(u"antigo"_s);
    // Narrows the list to ANEL PRATA alone, so the current row is the one wanted.
    type(w.edtDescricao, u"ANEL P"_s);
    w.grdProdutosDblClick();
    QCOMPARE(gridRows(w.grdMovimento).size(), 1);
    QCOMPARE(w.lblEstoqueInicial->text(), QString());
    QCOMPARE(w.lblDataEstoqueInicial->text(), QString());
    QCOMPARE(w.lblEntradasCompras->text(), u"8"_s);
    // No sale gives blank labels, not 0, for the total and the average as well as for the cover.
    QCOMPARE(w.lblSaidasVendas->text(), QString());
    QCOMPARE(w.lblMediaVenda->text(), QString());
    QCOMPARE(w.lblGarantia->text(), QString());
}

// A product not for resale (a manufacturer's own input) sold on an order
// billed at the cash desk and on one whose Save lowers the stock: each line
// has its movement row, without a stock change, and the analysis counts
// the sales.
// The opening stock of the period's first day as the start-up's snapshots
// left it: taken on the 9th, then on the 10th after a receipt of ANEL PRATA,
// the second writes a row for that product only, and ANEL OURO's row of the
// 9th gives its stock on the 10th too, dated the day asked. AVULSO, no
// longer for resale on the 10th, has no stock that day. The 11th had no
// snapshot.
void tst_AnalisesEstoque::turnoverOpensOnTheStartUpSnapshot_data()
{
    // Each row names the first day of the period and a product, and expects the opening stock and
    // its date joined by '|'; a bare '|' means both labels are blank.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("codprod");
    QTest::addColumn<QString>("opening"); // stock|date shown
    QTest::newRow("unchanged, first day") << QDate(2026, 3, 9) << 100 << u"10|09/03/2026"_s;
    QTest::newRow("unchanged, next day") << QDate(2026, 3, 10) << 100 << u"10|10/03/2026"_s;
    QTest::newRow("moved, first day") << QDate(2026, 3, 9) << 101 << u"30|09/03/2026"_s;
    QTest::newRow("moved, next day") << QDate(2026, 3, 10) << 101 << u"35|10/03/2026"_s;
    QTest::newRow("left resale, first day") << QDate(2026, 3, 9) << 103 << u"6|09/03/2026"_s;
    QTest::newRow("left resale, next day") << QDate(2026, 3, 10) << 103 << u"|"_s;
    // The day asked must have had a snapshot of its own: the 10 recorded for ANEL OURO on the 9th
    // is carried to the 10th but not to the 11th.
    QTest::newRow("no snapshot that day") << QDate(2026, 3, 11) << 100 << u"|"_s;
    QTest::newRow("before any") << QDate(2026, 3, 8) << 100 << u"|"_s;
}

void tst_AnalisesEstoque::turnoverOpensOnTheStartUpSnapshot()
{
    QFETCH(QDate, day);
    QFETCH(int, codprod);
    QFETCH(QString, opening);
    tests::exec(u"update cadparametos set GeraEstoque = 'S'"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (1, 'FORN A')"_s);
    // The server clock is set to 8:00 of the day only while the lambda runs, so the snapshot is
    // dated that day and the window later opens on the usual date. A QCOMPARE that fails in here
    // returns from the lambda alone: the test is marked failed but goes on.
    const auto snapshotOn = [](const QDate &on) {
        const tests::ServerClock clock(QDateTime(on, QTime(8, 0)));
        QCOMPARE(shell::takeStockSnapshot(*platform::Connection::defaultConnection(), u"1"_s, u"ADMIN"_s),
                 shell::SnapshotOutcome::Taken);
    };
    snapshotOn(QDate(2026, 3, 9));
    // Has to come between the two snapshots: ANEL PRATA goes from 30 to 35, which is what makes
    // the second one write a row for it.
    tests::physicalStockTo({101}, stock::Quantity(35), 1);
    tests::exec(u"update cadprod set revenda = 'N' where codprod = 103"_s);
    snapshotOn(QDate(2026, 3, 10));
    // Just ANEL PRATA's row. The unchanged products get none and neither does AVULSO, so the
    // opening stock of the 10th has to be looked up in earlier rows too.
    QCOMPARE(tests::scalar(u"select count(*) from estoque where dtestoque = '2026-03-10'"_s).toInt(), 1);

    TfrmAnaliseGiro w;
    w.d1->setDate(day);
    type(w.edtDescricao, codprod == 103 ? u"avulso"_s : u"anel"_s);
    // "anel" lists both 100 and 101, and the double click opens the current row, so the product is
    // located first. AVULSO is still found by its description after leaving resale.
    QVERIFY(w.qryProdutos->Locate(u"codprod"_s, codprod));
    w.grdProdutosDblClick();
    QCOMPARE(w.lblEstoqueInicial->text() + u'|' + w.lblDataEstoqueInicial->text(), opening);
}

// INSUMO starts with a stock of 2 and keeps it, although 2 + 3 pieces are sold. The two orders
// take different routes through the stock code, and both must leave a movement.
void tst_AnalisesEstoque::turnoverOfAProductNotForResale()
{
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO')"_s);
    // Customer 10 is on the lines because the window lists only movements with a customer, a
    // supplier or a count.
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (601, 10, 104, 2), (602, 10, 104, 3)"_s);
    {
        // Both orders move in one transaction, committed before the window opens.
        platform::Transaction transaction;
        stock::moveOrderLines(601, stock::BilledAtCashDesk);
        stock::settleOrder(602, 10);
        transaction.commit();
    }
    TfrmAnaliseGiro w;
    w.d1->setDate(QDate(2026, 3, 1));
    type(w.edtDescricao, u"insumo"_s);
    w.grdProdutosDblClick();
    QCOMPARE(gridRows(w.grdMovimento).size(), 2);
    QCOMPARE(w.lblSaidasVendas->text(), u"5"_s);
    // 5 pieces over 2 movements give 2,50.
    QCOMPARE(w.lblMediaVenda->text(), u"2,50"_s);
    QCOMPARE(w.lblEstoqueAtual->text(), u"2"_s);
}

// Three views of the same stock, each with a whole of its own: the products are measured against
// the departments' stock, the departments against one another, and a section's products against
// the stock above zero in that section.
void tst_AnalisesEstoque::stockLevelByProductSectionAndDepartment()
{
    TfrmAnaliseEstoque w;
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QVERIFY(gridRows(w.grdSecao).isEmpty()); // nothing until a section is picked
    // The total is the stock of the products with a section of a department:
    // 10 + 30 - 4 + 2 = 38; AVULSO (no department) is listed but not counted.
    QCOMPARE(gridRows(w.grdProdutos), (QStringList{u"100|ANEL OURO|10|50,00|26,316 %"_s,
                                                   u"101|ANEL PRATA|30|60,00|78,947 %"_s,
                                                   u"103|AVULSO|6|6,00|15,789 %"_s,
                                                   u"102|COLAR|-4|-12,00|-10,526 %"_s,
                                                   u"104|INSUMO|2|20,00|5,263 %"_s}));
    // The value covers the listed products, AVULSO included: 50 + 60 + 6 - 12 + 20 = 124,00. JOIAS
    // below has 118,00, which is that less AVULSO's 6,00.
    QCOMPARE(w.lblValorEstoque->text(), u"124,00"_s);
    QCOMPARE(w.lblQtdeItens->text(), u"5"_s);
    // VAZIO has no section, so it gets neither a row nor a slice.
    QCOMPARE(gridRows(w.grdDepartamento), QStringList{u"JOIAS|38|100,000 %|118,00"_s});
    QCOMPARE(slices(w.DBChart2), QStringList{u"JOIAS 100 %=38"_s});

    QVERIFY(chooseItem(w.cbSecao, u"ANEIS"_s));
    // The whole is the section's 40, not the 38 used above: 10 / 40 = 25 %.
    QCOMPARE(gridRows(w.grdSecao), (QStringList{u"ANEL OURO|10|25,000 %"_s, u"ANEL PRATA|30|75,000 %"_s}));
    QCOMPARE(slices(w.DBChart1), (QStringList{u"ANEL OURO 25 %=10"_s, u"ANEL PRATA 75 %=30"_s}));
    // Only stock above zero counts in a section: COLAR (-4) is left out.
    QVERIFY(chooseItem(w.cbSecao, u"COLARES"_s));
    // COLAR stays out of the whole as well as the list: with it the sum would be -2 and INSUMO's
    // share -100 %.
    QCOMPARE(gridRows(w.grdSecao), QStringList{u"INSUMO|2|100,000 %"_s});
}

void tst_AnalisesEstoque::stockLevelWithoutAnyDepartmentStock()
{
    // Stock that sums to nothing over the departments: every share is 0, not
    // a division by zero; a pie of no stock has no slice.
    tests::exec(u"update cadprod set qtestoque = 0 where codprod in (100, 101, 104)"_s);
    tests::exec(u"update cadprod set qtestoque = 0 where codprod = 102"_s);
    TfrmAnaliseEstoque w;
    QCOMPARE(gridRows(w.grdProdutos), QStringList{u"103|AVULSO|6|6,00|0,000 %"_s});
    // JOIAS keeps its row with a stock of 0, because its sections still have products.
    QCOMPARE(gridRows(w.grdDepartamento), QStringList{u"JOIAS|0|0,000 %|0,00"_s});
    QCOMPARE(slices(w.DBChart2), QStringList());
}

// A section of many products: one slice per product still, in the grid's
// order with its mark, but drawn by one item, so the chart costs no more
// objects for a thousand products than for a hundred and fifty.
void tst_AnalisesEstoque::sectionPieOfManyProducts()
{
    // Adds products to ANEIS with one piece each, coded first + 1 to first + count: (1000, 160)
    // makes 1001 to 1160. seq_1_to_N is MariaDB's built-in sequence table, so one insert does for
    // a thousand rows.
    const auto addProducts = [](int first, int count) {
        tests::exec(u"insert into cadprod (codprod, descricao, codsecao, qtestoque, revenda) "
                    "select %1 + seq, concat('PECA ', lpad(%1 + seq, 4, '0')), 1, 1, 'S' from seq_1_to_%2"_s
                        .arg(first)
                        .arg(count));
    };
    // Counts the chart and the graphics items below it, whatever their kind. The inner lambda gets
    // itself as an argument because a lambda cannot call itself by name.
    const auto items = [](QChartView *view) {
        int count = 0;
        const auto walk = [&](const auto &self, QGraphicsItem *item) -> void {
            ++count;
            for (QGraphicsItem *child : item->childItems())
                self(self, child);
        };
        walk(walk, view->chart());
        return count;
    };
    addProducts(1000, 160);
    TfrmAnaliseEstoque w;
    w.resize(1280, 760);
    // Shown at a fixed size and given a turn of the event loop before counting, so that both
    // counts are taken of a chart already laid out.
    w.show();
    QVERIFY(chooseItem(w.cbSecao, u"ANEIS"_s));
    QApplication::processEvents();
    // Read through shownSlices, not the slices helper above, which expects a QPieSeries with one
    // slice per product.
    const QList<PieSlice> shown = shownSlices(w.DBChart1->chart());
    QCOMPARE(shown.size(), 162);
    QCOMPARE(gridRows(w.grdSecao).size(), 162);
    // ANEL OURO 10, ANEL PRATA 30 and 160 pieces of 1: a total of 200.
    QCOMPARE(shown.first().label, u"ANEL OURO 5 %"_s);
    QCOMPARE(shown.at(1).label, u"ANEL PRATA 15 %"_s);
    QCOMPARE(shown.last().label, u"PECA 1160 0,5 %"_s);
    QCOMPARE(shown.last().value, 1.0);
    const int drawnWith162 = items(w.DBChart1);

    // Starts at 2001, clear of the codes already used, and makes 162 + 1000 = 1162 products in the
    // section.
    addProducts(2000, 1000);
    // The same section is picked again so that the window reads the products just added.
    QVERIFY(chooseItem(w.cbSecao, u"ANEIS"_s));
    QApplication::processEvents();
    QCOMPARE(shownSlices(w.DBChart1->chart()).size(), 1162);
    QCOMPARE(items(w.DBChart1), drawnWith162);
    // Drawn: the wedges' colour at the pie's middle.
    const QImage picture = w.DBChart1->grab().toImage();
    QVERIFY(picture.pixelColor(picture.rect().center()) != QColor(Qt::white));
}

void tst_AnalisesEstoque::stockListByChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    // The list holds the products for resale, so INSUMO is missing and ZERADO, with its
    // unregistered section, is there. The other two choices split this list between them, and
    // their totals add up to it: 116,00 - 12,00 = 104,00.
    QTest::newRow("Todos") << 0
                           << QStringList{u"100|ANEL OURO|10|5,00|50,00"_s, u"101|ANEL PRATA|30|2,00|60,00"_s,
                                          u"103|AVULSO|6|1,00|6,00"_s, u"102|COLAR|-4|3,00|-12,00"_s,
                                          u"105|ZERADO|0|7,00|0,00"_s}
                           << u"104,00"_s;
    QTest::newRow("Com Estoque") << 1
                                 << QStringList{u"100|ANEL OURO|10|5,00|50,00"_s, u"101|ANEL PRATA|30|2,00|60,00"_s,
                                                u"103|AVULSO|6|1,00|6,00"_s}
                                 << u"116,00"_s;
    // Negative stock is "without stock" too, and pulls the total below zero.
    QTest::newRow("Sem Estoque") << 2 << QStringList{u"102|COLAR|-4|3,00|-12,00"_s, u"105|ZERADO|0|7,00|0,00"_s}
                                 << u"-12,00"_s;
}

void tst_AnalisesEstoque::stockListByChoice()
{
    QFETCH(int, choice);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    TfrmRelEstoque w;
    QCOMPARE(w.rgFiltros->itemIndex(), 0);
    w.rgFiltros->button(choice)->click();
    QCOMPARE(gridRows(w.DBGrid1), rows);
    QCOMPARE(w.lblTotal->text(), total);
}

void tst_AnalisesEstoque::stockListPrintsEveryProductForResale()
{
    TfrmRelEstoque w;
    GraphicReport rv = w.report();
    // Fetches the whole result before the report is laid out, so that its rows and total cover the
    // full list. The report holds only a pointer to rows, which must outlive the layout.
    w.qryEstoque->fetchAll();
    const QueryRows rows(*w.qryEstoque);
    rv.rows = &rows;
    const QStringList texts = rv.layout().allTexts();
    for (const QString &text : {u"Relação de Estoque"_s, u"Página 1 de 1"_s, u"Pr. Unitário"_s, u"Vl Estoque"_s,
                                u"ZERADO"_s, u"-12,00"_s, u"Total:"_s, u"104,00"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" em "_s + texts.join(u'|')));
    // INSUMO is not for resale, so it must be missing from the paper as it is from the grid.
    QVERIFY(!texts.contains(u"INSUMO"_s));
}

void tst_AnalisesEstoque::restockingList_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("codes");
    // Minimum 0 never; stock equal to the minimum yes; not for resale never.
    QTest::newRow("no filter") << QString() << QStringList{u"100"_s, u"103"_s, u"102"_s, u"105"_s};
    // COLAR at -4 and ZERADO at 0 drop out.
    QTest::newRow("with stock") << u"stock"_s << QStringList{u"100"_s, u"103"_s};
    // INSUMO is raw material too and below its minimum, but stays out as not for resale.
    QTest::newRow("raw material") << u"type0"_s << QStringList{u"102"_s};
    QTest::newRow("unfinished") << u"type1"_s << QStringList{u"103"_s};
    QTest::newRow("all kinds") << u"type3"_s << QStringList{u"100"_s, u"103"_s, u"102"_s, u"105"_s};
    // "an" matches both rings, and ANEL PRATA is still dropped for its minimum of 0.
    QTest::newRow("description") << u"text"_s << QStringList{u"100"_s};
    QTest::newRow("section") << u"section"_s << QStringList{u"100"_s};
    // JOIAS takes in its two sections, ANEIS and COLARES, so AVULSO, whose section has no
    // department, is left out.
    QTest::newRow("department") << u"department"_s << QStringList{u"100"_s, u"102"_s};
    QTest::newRow("department without sections") << u"empty department"_s << QStringList{};
}

// setUp names the step to take; an empty one takes none and checks the list as the window opens
// it. Only the kind needs the refresh button, while the other filters are expected to act at once.
void tst_AnalisesEstoque::restockingList()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, codes);
    TfrmRelatorioReabastecimento w;
    QVERIFY(!w.cbSecao->isEnabled() && !w.cbDepartamento->isEnabled());
    // No kind is picked at first, which must list the same products as "all kinds".
    QCOMPARE(w.rgTipo->itemIndex(), -1);
    if (setUp == u"stock"_s) {
        w.chkComEstoque->click();
    } else if (setUp.startsWith(u"type"_s)) {
        // The last character of setUp is the button's index: "type1" clicks button 1.
        w.rgTipo->button(setUp.right(1).toInt())->click(); // takes effect at the next search
        w.btnAtualizar->click();
    } else if (setUp == u"text"_s) {
        type(w.edtDescricao, u"an"_s);
    } else if (setUp == u"section"_s) {
        w.chkSecao->click();
        // The combo is usable only once its box is ticked.
        QVERIFY(w.cbSecao->isEnabled());
        QVERIFY(chooseItem(w.cbSecao, u"ANEIS"_s));
    } else if (setUp == u"department"_s) {
        w.chkDepartamento->click();
        QVERIFY(chooseItem(w.cbDepartamento, u"JOIAS"_s));
    } else if (setUp == u"empty department"_s) {
        w.chkDepartamento->click();
        QVERIFY(chooseItem(w.cbDepartamento, u"VAZIO"_s));
    }
    QStringList shown;
    for (const QString &row : gridRows(w.DBGrid1))
        shown << row.section(u'|', 0, 0);
    QCOMPARE(shown, codes);
    // The count has at least two digits: 4 shows as "04" and an empty list as "00".
    QCOMPARE(w.lblQuantidade->text(), QString::number(codes.size()).rightJustified(2, u'0'));
}

void tst_AnalisesEstoque::restockingPrintoutBySection()
{
    // Set before printing, because the heading carries the name: "Impresso por: JOAO".
    CurrentLogin = u"JOAO"_s;
    TfrmRelatorioReabastecimento w;
    // Every section of the list, the products not for resale too (INSUMO);
    // a section with nothing to restock prints nothing, but takes its line.
    const QString paper = tests::previewedPaper([&w] { w.btnImprimirClick(); });
    // The whole paper is compared, time of printing included, so the clock must stand at
    // 16/03/2026 10:30:00. ANEIS prints only 100, since 101 has minimum 0; COLARES prints 102 and
    // also 104, 2 against a minimum of 3; SOLTA prints 103. ZERADO needs restocking too, but no
    // registered section holds it. A product without ean13 or reference simply has no entry in
    // that column.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  14+9..81+1       8  Relatorio de Reabastecimento\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  39..57          33  Departamento: TODOS\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  86+2..96       128  Impresso por: JOAO\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  10..12+5        64  Ean13\n"
        u"04  25..31          64  Referencia\n"
        u"04  40..45+3        64  Descricao\n"
        u"04  80..86+7        64  Est. Minimo\n"
        u"04  90..96          64  Est. Atual\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..28+8          9  Secao: ANEIS\n"
        u"08  1..4+2          64  Codigo\n"
        u"08  10..12+5        64  Ean13\n"
        u"08  25..31          64  Referencia\n"
        u"08  40..45+3        64  Descricao\n"
        u"08  80..86+7        64  Est. Minimo\n"
        u"08  90..96          64  Est. Atual\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"10  1..2+1          64  100\n"
        u"10  10..18+1        64  7890000000100\n"
        u"10  25..26+8        64  AN01\n"
        u"10  40..45+3        64  ANEL OURO\n"
        u"10  82+6..83        64  12\n"
        u"10  92+6..93        64  10\n"
        u"12  1..33+6          9  Secao: COLARES\n"
        u"14  1..4+2          64  Codigo\n"
        u"14  10..12+5        64  Ean13\n"
        u"14  25..31          64  Referencia\n"
        u"14  40..45+3        64  Descricao\n"
        u"14  80..86+7        64  Est. Minimo\n"
        u"14  90..96          64  Est. Atual\n"
        u"15  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"16  1..2+1          64  102\n"
        u"16  10..18+1        64  7890000000102\n"
        u"16  25..26+8        64  CO01\n"
        u"16  40..42+5        64  COLAR\n"
        u"16  83+3..83        64  5\n"
        u"16  92+6..93        64  -4\n"
        u"17  1..2+1          64  104\n"
        u"17  25..26+8        64  IN01\n"
        u"17  40..43+2        64  INSUMO\n"
        u"17  83+3..83        64  3\n"
        u"17  93+3..93        64  2\n"
        u"19  1..28+8          9  Secao: SOLTA\n"
        u"21  1..4+2          64  Codigo\n"
        u"21  10..12+5        64  Ean13\n"
        u"21  25..31          64  Referencia\n"
        u"21  40..45+3        64  Descricao\n"
        u"21  80..86+7        64  Est. Minimo\n"
        u"21  90..96          64  Est. Atual\n"
        u"22  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"23  1..2+1          64  103\n"
        u"23  40..43+2        64  AVULSO\n"
        u"23  83+3..83        64  6\n"
        u"23  93+3..93        64  6\n"));
    // Afterwards the grid shows the list without the description typed.
    QCOMPARE(w.edtDescricao->text(), QString());
    // The grid is back to the four products of the unfiltered list, which has ZERADO but not
    // INSUMO, unlike the paper.
    QCOMPARE(gridRows(w.DBGrid1).size(), 4);
}

// A section's name, a reference and a description of their columns' full
// width: the name prints whole at a smaller pitch, each text short of the next.
void tst_AnalisesEstoque::restockingPrintoutAtFullWidth()
{
    CurrentLogin = u"JOAO"_s;
    // rpad fills the name up to 50 characters; with the 7 of "Secao: " that makes the 57 looked
    // for below.
    tests::exec(u"update cadsecao set secao = rpad('ANEIS DE FORMATURA E ', 50, 'S') where secao = 'ANEIS'"_s);
    // The longest texts of the row at once: a reference of 20 characters, a description of 100 and
    // a minimum of six digits. The stock of 10 is still below that minimum, so the product stays
    // on the list.
    tests::exec(u"update cadprod set referencia = rpad('AN01', 20, '1'), "
                u"descricao = rpad('ANEL OURO 18K COM ZIRCONIA CRAVACAO GARRA ', 100, 'X'), "
                u"estoqueminimo = 123456 where codprod = 100"_s);
    TfrmRelatorioReabastecimento w;
    const QString paper = tests::previewedPaper([&w] { w.btnImprimirClick(); }); // fails on a text over another
    const QStringList lines = tests::printedLines(paper);
    // Built with more S than needed and cut to 57, which gives the full name with its label.
    const QString section = QString(u"Secao: ANEIS DE FORMATURA E "_s + QString(50, u'S')).left(57);
    QVERIFY2(lines.contains(section), qPrintable(paper));
    // Unlike the section's name, the description is cut: its column takes 51 characters, the 42 of
    // the words and 9 of the filling.
    const QString description = QString(u"ANEL OURO 18K COM ZIRCONIA CRAVACAO GARRA "_s + QString(100, u'X')).left(51);
    // printedLines joins the texts of one printed line with '|', so this checks that the columns
    // stay apart and in order, and that the long minimum does not push out the stock.
    QVERIFY2(lines.contains(u"100|7890000000100|AN011111111111111111|"_s + description + u"|123456|10"_s),
             qPrintable(paper));
}

void tst_AnalisesEstoque::restockingPrintoutOfOneSection()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelatorioReabastecimento w;
    // The department is picked before the section, and both filters are on when printing.
    w.chkDepartamento->click();
    QVERIFY(chooseItem(w.cbDepartamento, u"JOIAS"_s));
    w.chkSecao->click();
    QVERIFY(chooseItem(w.cbSecao, u"COLARES"_s));
    const QString paper = tests::previewedPaper([&w] { w.btnImprimirClick(); });
    // The screen's list: only products for resale (INSUMO is not).
    QVERIFY(paper.contains(u"33  Departamento: JOIAS\n"_s));
    QVERIFY(paper.contains(u"9  Secao: COLARES\n"_s));
    QVERIFY(paper.contains(u"64  COLAR\n"_s));
    QVERIFY(!paper.contains(u"INSUMO"_s));
    // ANEIS is in the same department, so its absence shows that the section narrows the paper,
    // not the department alone.
    QVERIFY(!paper.contains(u"ANEIS"_s));
}

// As Q_OBJECT is used in a .cpp, the moc output is included right after the main function's macro.
TARVELO_TEST_MAIN(tst_AnalisesEstoque)
#include "tst_analisesestoque.moc"
