/*
 * Runs three product forms against a small seeded database: the product search, the list of one
 * product's sales and receipts, and the report of released prices. Before each test the tables are
 * emptied and filled again by seed(); the test then builds its form, drives it and compares the
 * text the grid or the print shows. Modal dialogs are met by handlers, which have to be registered
 * before the key or click that opens them. The expected dates, sums and row orders follow from the
 * seeded rows, so a change in seed() has to be carried through to them.
 */
#include "platform/data/query.h"
#include "platform/print/preview.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"
#include "reports/products/tfrmanaliseliberacaopreco.h"
#include "reports/products/tfrmanaliseperformance.h"
#include "reports/products/tfrmanaliseperformanceproduto.h"
#include "tests/reports/customerfixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// On 16/03/2026. Products 1 COLAR, 10 BRINCO and 100 ANEL OURO (maker's
// code FAB-77, barcode 7891234567890, reference AN01, for DEDO). ANEL OURO
// was sold in order 3001 (billed 10/03, two lines, 2 and 1), in 3002 (not
// billed), in 3003 (out of statistics) and in 3004 (billed in 2025); it came
// in invoice 555 (type AB, 05/03, 10), invoice 556 (type B, 12/03, 4) and
// invoice 557 (type A, the fiscal stock only).
void seed()
{
    tests::truncate({u"cadprod"_s, u"cadcliente"_s, u"cadfornec"_s, u"pedido"_s, u"pedidoitens"_s,
                     u"nfentradas"_s, u"nfentradasitens"_s, u"liberacaopreco"_s});
    // The codes run against the alphabet (1 COLAR, 10 BRINCO, 100 ANEL OURO), so a list sorted by
    // description can't pass for one sorted by code.
    tests::exec(u"insert into cadprod (codprod, descricao, codfabricante, ean13, Referencia, aplicacao) values "
                u"(1, 'COLAR', null, null, 'CO01', null), (10, 'BRINCO', 'FAB-10', null, null, null), "
                u"(100, 'ANEL OURO', 'FAB-77', '7891234567890', 'AN01', 'DEDO')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (1, 'FORN A')"_s);
    // Ordered on 09/03 and billed on 10/03: the movement list is expected to show the second date.
    // The quantities 2 and 1 come out there as one exit of -3.
    customerfixture::order(3001, 10, 2, QDate(2026, 3, 9), QDate(2026, 3, 10), "S", {{100, 2, 100}, {100, 1, 50}});
    customerfixture::order(3002, 10, 2, QDate(2026, 3, 11), QDate(), "S", {{100, 1, 50}});
    customerfixture::order(3003, 10, 2, QDate(2026, 3, 11), QDate(2026, 3, 11), "N", {{100, 1, 50}});
    // Billed before the default period of the performance form begins. The release that
    // priceReleases() dates 01/12/2025 refers to this order.
    customerfixture::order(3004, 10, 2, QDate(2025, 1, 1), QDate(2025, 1, 1), "S", {{100, 1, 50}});
    // Writes one receipt of ANEL OURO from supplier 1. Header and line are tied by the same
    // numtransent, numnota, supplier and date, and QtItens is 1 because exactly one line follows.
    const auto receipt = [](int numtransent, int numnota, const char *tipo, const QDate &day, double qt) {
        // Saved: its line counted.
        tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, tipo, dtentrada, QtItens) "
                    u"values (?, 1, ?, ?, ?, 1)"_s,
                    {numtransent, numnota, QString::fromLatin1(tipo), day});
        tests::exec(u"insert into nfentradasitens (numtransent, numnota, codfornec, codprod, qtent, dtentrada) "
                    u"values (?, ?, 1, 100, ?, ?)"_s,
                    {numtransent, numnota, qt, day});
    };
    receipt(1, 555, "AB", QDate(2026, 3, 5), 10);
    receipt(2, 556, "B", QDate(2026, 3, 12), 4);
    // Its date lies inside the period the performance form opens with, so its absence from the
    // list can come from its type and not from the day.
    receipt(3, 557, "A", QDate(2026, 3, 13), 7);
}

// Gives one column's display text from top to bottom, so a comparison checks the rows found and
// their order together.
QStringList column(platform::DBGrid *grid, int col)
{
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, col).data().toString();
    return shown;
}

} // namespace

class tst_DesempenhoProduto : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void productSearch_data();
    void productSearch();
    void productSearchOverPagesOfProductsWithoutDescription();
    void performanceOfAProduct();
    void productWithoutMovements();
    void priceReleases();
};

// Qt Test calls this before each test function and also before each data row, so no search sees
// rows another test has added.
void tst_DesempenhoProduto::init()
{
    TestCase::init();
    seed();
}

// The first value is the button of rgFiltros to choose. The description has to match from its
// start, while barcode, reference and application also match inside: 12345 is found in
// 7891234567890. Results stay in description order, so the code search for 1 gives 100, 10, 1.
void tst_DesempenhoProduto::productSearch_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("descricao_do_inicio") << 0 << u"AN"_s << QStringList{u"100"_s};
    QTest::newRow("descricao_no_meio") << 0 << u"OURO"_s << QStringList();
    QTest::newRow("codigo_interno") << 1 << u"1"_s << QStringList{u"100"_s, u"10"_s, u"1"_s};
    QTest::newRow("fabricante") << 2 << u"FAB-7"_s << QStringList{u"100"_s};
    QTest::newRow("barras_no_meio") << 3 << u"12345"_s << QStringList{u"100"_s};
    QTest::newRow("referencia_no_meio") << 4 << u"01"_s << QStringList{u"100"_s, u"1"_s};
    QTest::newRow("aplicacao") << 5 << u"EDO"_s << QStringList{u"100"_s};
    // Taken as a LIKE wildcard, a percent sign would bring every product with a description; no
    // row means it is searched for as a plain character.
    QTest::newRow("percentual_e_letra") << 0 << u"%"_s << QStringList();
}

void tst_DesempenhoProduto::productSearch()
{
    QFETCH(int, filtro);
    QFETCH(QString, texto);
    QFETCH(QStringList, found);
    TfrmAnalisePerformanceProduto w;
    QCOMPARE(w.rgFiltros->itemIndex(), 0);
    // With nothing typed the form already lists the three products, so what is found below is a
    // real narrowing of a full list.
    QCOMPARE(column(w.DBGrid1, 1), (QStringList{u"ANEL OURO"_s, u"BRINCO"_s, u"COLAR"_s}));
    // The field is chosen before the text is typed, so the typed text is searched in that field.
    w.rgFiltros->button(filtro)->click();
    type(w.edtDescricao, texto);
    QCOMPARE(column(w.DBGrid1, 0), found);
}

// More products without a description than a page holds, found by their
// barcode: the list goes on from a page that ended among them, each once.
void tst_DesempenhoProduto::productSearchOverPagesOfProductsWithoutDescription()
{
    // seq_1_to_230 is a table of MariaDB's sequence engine. It gives codes 1001 to 1230 with
    // barcodes 789001 to 78900230; the seeded barcode doesn't contain 78900 and stays out.
    tests::exec(u"insert into cadprod (codprod, descricao, ean13) "
                u"select 1000 + seq, null, concat('78900', seq) from seq_1_to_230"_s);
    TfrmAnalisePerformanceProduto w;
    w.rgFiltros->button(3)->click();
    type(w.edtDescricao, u"78900"_s);
    QStringList expected;
    for (int n = 1; n <= 230; ++n)
        expected << QString::number(1000 + n);
    // Guards the test itself: were all 230 rows read at once, no page boundary would be crossed
    // below.
    QVERIFY(w.qryProduto->readRowCount() < expected.size());
    const platform::QueryRows rows(*w.qryProduto);
    QStringList read;
    for (int row = 0; row < rows.count(); ++row)
        read << rows.value(row, u"codprod"_s).toString();
    // All descriptions are null and tie, so the code has to decide the order. Comparing the whole
    // list shows a row skipped, repeated or misplaced between pages.
    QCOMPARE(read, expected);
}

void tst_DesempenhoProduto::performanceOfAProduct()
{
    TfrmAnalisePerformanceProduto w;
    QStringList seen;
    // Registered first because the key press below doesn't return until the modal dialog closes.
    // The form's texts are taken inside the handler, and the returned Rejected ends the dialog.
    tests::dialogs().onModal(u"TfrmAnalisePerformance"_s, [&](QDialog *d) {
        auto *p = static_cast<TfrmAnalisePerformance *>(d);
        seen << p->D1->typed() + u' ' + p->D2->typed() + u' ' + p->lblDescricao->text();
        seen << gridRows(p->DBGrid1);
        return int(QDialog::Rejected);
    });
    // Row 0 is ANEL OURO, the first by description; Return on the grid opens the performance form
    // for the current row.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 0));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    // The order's two lines are one row of their sum; neither the order not
    // billed nor the one out of statistics, nor the fiscal-only receipt.
    QCOMPARE(seen, (QStringList{u"15/01/2026 16/03/2026 ANEL OURO"_s, u"05/03/2026|555|FORN A|10|0"_s,
                                u"10/03/2026|3001|JOAO|0|-3"_s, u"12/03/2026|556|FORN A|4|0"_s}));
}

void tst_DesempenhoProduto::productWithoutMovements()
{
    TfrmAnalisePerformance w;
    // BRINCO is registered but has no order and no receipt. The description label stays empty too,
    // although cadprod has a name for the product.
    w.prepare({10});
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblDescricao->text(), QString());
}

void tst_DesempenhoProduto::priceReleases()
{
    // The 11:00 release is written before the 10:00 one, so the grid's order has to come from date
    // and time and not from insertion. Product 999 isn't in cadprod.
    tests::exec(u"insert into liberacaopreco (codusuario, usuario, data, hora, codprod, numped, qtde, pvenda, "
                u"pliberado, menorpreco) values "
                u"(7, 'VENDEDOR', '2026-03-10', '11:00:00', 100, 3001, 1, 50, 46, 45), "
                u"(7, 'VENDEDOR', '2026-03-10', '10:00:00', 100, 3001, 2, 50, 40, 45), "
                u"(7, 'VENDEDOR', '2025-12-01', '10:00:00', 10, 3004, 1, 50, 40, 45), "
                u"(7, 'VENDEDOR', '2026-03-11', '09:00:00', 999, 3002, 1, 50, 40, 45), "
                u"(7, 'VENDEDOR', '2026-03-12', '09:00:00', 100, 3005, 1, 50, 30, 45), "
                u"(7, 'VENDEDOR', '2026-03-12', '10:00:00', 100, 3006, 1, 50, 30, 45)"_s);
    // A release is written while its order is typed: one of an order still
    // being typed (3005) or dropped since (3006) is nobody's.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido) values (3005, 10, '2026-03-12')"_s);
    TfrmAnaliseLiberacaoPreco w;
    // The period opens 60 days before 16/03/2026, which leaves the release of 01/12/2025 out of
    // the first comparison.
    QCOMPARE(w.d1->typed(), u"15/01/2026"_s);
    // A price released above the lowest allowed one gives a negative difference;
    // a product no longer registered is left out.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"10/03/2026|10:00:00|3001|7|VENDEDOR|100|ANEL OURO|2|50,00|45,00|40,00|80,00|20,00|10,00"_s,
                          u"10/03/2026|11:00:00|3001|7|VENDEDOR|100|ANEL OURO|1|50,00|45,00|46,00|46,00|4,00|-1,00"_s}));

    // "Imprimir" prints the grid of the period on the screen, with the sums
    // of its three totals.
    w.d1->setText(u"01/12/2025"_s);
    // Moving the start back brings in BRINCO's release. The totals become 40 + 80 + 46 = 166, 10 +
    // 20 + 4 = 34 and 5 + 10 - 1 = 14, the negative difference lowering the last.
    QStringList texts;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    w.btnImprimir->click();
    QVERIFY(texts.contains(u"Análise de Liberação de Preço"_s));
    QVERIFY(texts.contains(u"Período: 01/12/2025 a 16/03/2026"_s));
    // Compares from the first column heading on, since the title and period before it are checked
    // above. For two pieces sold at 50, minimum 45, released at 40, the last three columns are 2 x
    // 40 = 80, 2 x (50 - 40) = 20 and 2 x (45 - 40) = 10.
    QCOMPARE(texts.mid(texts.indexOf(u"Data"_s)),
             (QStringList{u"Data"_s, u"Hora"_s, u"Pedido"_s, u"Cód.Usu."_s, u"Usuário"_s, u"Código"_s,
                          u"Descrição"_s, u"Qtde"_s, u"P.Venda"_s, u"M.Preço"_s, u"P.Liberado"_s, u"Tot.Liberado"_s,
                          u"Tot.P.Venda"_s, u"Tot.Dif.M. Preço"_s,
                          u"01/12/2025"_s, u"10:00:00"_s, u"3004"_s, u"7"_s, u"VENDEDOR"_s, u"10"_s, u"BRINCO"_s,
                          u"1"_s, u"50,00"_s, u"45,00"_s, u"40,00"_s, u"40,00"_s, u"10,00"_s, u"5,00"_s,
                          u"10/03/2026"_s, u"10:00:00"_s, u"3001"_s, u"7"_s, u"VENDEDOR"_s, u"100"_s, u"ANEL OURO"_s,
                          u"2"_s, u"50,00"_s, u"45,00"_s, u"40,00"_s, u"80,00"_s, u"20,00"_s, u"10,00"_s,
                          u"10/03/2026"_s, u"11:00:00"_s, u"3001"_s, u"7"_s, u"VENDEDOR"_s, u"100"_s, u"ANEL OURO"_s,
                          u"1"_s, u"50,00"_s, u"45,00"_s, u"46,00"_s, u"46,00"_s, u"4,00"_s, u"-1,00"_s,
                          u"Tot.Liberado:"_s, u"166,00"_s, u"Tot.P.Venda:"_s, u"34,00"_s, u"Tot.Dif.M. Preço:"_s,
                          u"14,00"_s}));
}

TARVELO_TEST_MAIN(tst_DesempenhoProduto)
#include "tst_desempenhoproduto.moc"
