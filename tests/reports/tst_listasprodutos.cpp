/*
 * Checks four product and supplier listings on a stock small enough to work out by hand: products
 * without sales, products by supplier, suppliers, and the price table. The seed empties and
 * refills the tables before each test, and the expected codes, averages and values follow from its
 * rows. Tests set the filters through the widgets, read the grid's model, then print and look at
 * the texts of the report or at the laid out page. The last two tests replace the small figures
 * with many rows or very wide ones, to try paging and layout.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "platform/data/query.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"
#include "reports/products/tfrmprodutossemvenda.h"
#include "reports/products/tfrmrelacaoprecos.h"
#include "reports/products/tfrmrelfornecedor.h"
#include "reports/products/tfrmrelprodfornecedor.h"
#include "reports/sales/saleskit.h"
#include "tests/reports/customerfixture.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// On 16/03/2026. Departments 1 JOIAS (sections 1 ANEIS and 2 COLARES) and 2
// VAZIO (none). Suppliers 1 FORN A (active), 2 FORN B (inactive), 3 FORN C
// (no state). Products (stock, cost, last sale, supplier, out of line, kind,
// section, price):
//   100 ANEL OURO   5 10,00 15/01/2026 A  in line   resale   ANEIS   50,00
//   101 ANEL PRATA  2  5,00 14/02/2026 A  out       resale   ANEIS   20,00
//   102 COLAR       0       01/01/2025 B  in line   resale   COLARES 30,00
//   103 BRINCO      3  7,00 01/06/2025 A  in line   resale   COLARES 15,00 (sold only in an order not billed)
//   104 CONSERTO    0                     in line   service  COLARES 40,00
//   105 OURO BRUTO 10                               raw material
//   106 PULSEIRA    1 100,00 10/03/2026   in line   resale   COLARES 99,00
//   107 TIARA       1                  C  out       resale   ANEIS   10,00
// Order 2001 (billed, in statistics) sold 100 twice, 101 and 106; order 2002
// (not billed) sold 103.
void seed()
{
    // Emptied first because the rows below are inserted with fixed codes, and this runs again
    // before each test.
    tests::truncate({u"cadprod"_s, u"cadfornec"_s, u"cadsecao"_s, u"caddepartamento"_s, u"pedido"_s,
                     u"pedidoitens"_s});
    tests::exec(u"insert into caddepartamento (coddepto, departamento) values (1, 'JOIAS'), (2, 'VAZIO')"_s);
    tests::exec(u"insert into cadsecao (codsecao, secao, coddepto) values (1, 'ANEIS', 1), (2, 'COLARES', 1)"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, ativo) values (1, 'FORN A', 'S'), "
                u"(2, 'FORN B', 'N'), (3, 'FORN C', null)"_s);
    // The nulls matter: 104, 105 and 107 have no last sale, and 104, 105 and 106 no supplier.
    // Products 101 and 107 are the two out of line, one under an active supplier and one as the
    // only product of FORN C.
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia, und, qtestoque, pcusto, dtultvenda, codfornec, "
                u"foradelinha, revenda, tabpreco, materiaprima, codsecao, punit) values "
                u"(100, 'ANEL OURO', 'AN01', 'UN', 5, 10, '2026-01-15', 1, 'N', 'S', 'S', 'N', 1, 50), "
                u"(101, 'ANEL PRATA', 'AN02', 'UN', 2, 5, '2026-02-14', 1, 'S', 'S', 'S', 'N', 1, 20), "
                u"(102, 'COLAR', 'CO01', 'UN', 0, 8, '2025-01-01', 2, 'N', 'S', 'S', 'N', 2, 30), "
                u"(103, 'BRINCO', 'BR01', 'PR', 3, 7, '2025-06-01', 1, 'N', 'S', 'S', 'N', 2, 15), "
                u"(104, 'CONSERTO', null, 'SV', 0, 0, null, null, 'N', 'N', 'S', 'N', 2, 40), "
                u"(105, 'OURO BRUTO', null, 'G', 10, 1, null, null, 'N', 'S', 'S', 'S', 1, 1), "
                u"(106, 'PULSEIRA', 'PU01', 'UN', 1, 100, '2026-03-10', null, 'N', 'S', 'S', 'N', 2, 99), "
                u"(107, 'TIARA', 'TI01', 'UN', 1, 3, null, 3, 'S', 'S', 'S', 'N', 1, 10)"_s);
    // Product 100 is on two lines of the same order, so a listing that goes through the order
    // lines has to avoid counting it twice.
    customerfixture::order(2001, 10, 2, QDate(2026, 3, 1), QDate(2026, 3, 1), "S",
                           {{100, 1, 50}, {100, 1, 50}, {101, 1, 20}, {106, 1, 99}});
    // The null date is what leaves this order not billed, and so BRINCO without a billed sale
    // although it has a last sale date.
    customerfixture::order(2002, 10, 2, QDate(2026, 3, 2), QDate(), "S", {{103, 1, 15}});
}

QStringList column(platform::DBGrid *grid, int col = 0)
{
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, col).data().toString();
    return shown;
}

} // namespace

class tst_ListasProdutos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void productsWithoutSales_data();
    void productsWithoutSales();
    void productsWithoutSalesPrinted();
    void productsBySupplier();
    void suppliers_data();
    void suppliers();
    void priceTable_data();
    void priceTable();
    void priceTablePrintedBySection();
    void priceTableOfADepartmentWithoutSections();
    void priceTableOverPagesOfProductsWithoutDescription();
    void listingsLarguraCheia();
};

void tst_ListasProdutos::init()
{
    TestCase::init();
    // Has to follow the base class's own preparation. The tests that add products or overwrite
    // prices rely on it to bring the seeded rows back for the next one.
    seed();
}

void tst_ListasProdutos::productsWithoutSales_data()
{
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QStringList>("found");
    // The figures are the number of products, the average days since the last sale and the value
    // of the stock at cost, joined by bars. For 30 days, ANEL OURO has 60 days and 5 x 10,00, ANEL
    // PRATA 30 days and 2 x 5,00: an average of 45 and a value of 60,00.
    QTest::addColumn<QString>("figures");
    // Exactly 30 days is listed; BRINCO was never sold in a billed order,
    // COLAR has no stock; ANEL OURO counts once for its two lines.
    QTest::newRow("trinta") << u"30"_s << QStringList{u"100"_s, u"101"_s} << u"2|45|60,00"_s;
    // A blank field counts as 30 days, which is why the days are passed as text and not as a
    // number.
    QTest::newRow("vazio_e_trinta") << u" "_s << QStringList{u"100"_s, u"101"_s} << u"2|45|60,00"_s;
    QTest::newRow("sessenta") << u"60"_s << QStringList{u"100"_s} << u"1|60|50,00"_s;
    // PULSEIRA was sold 6 days before and now joins: (60 + 30 + 6) / 3 is 32, and its 1 x 100,00
    // brings the value to 160,00.
    QTest::newRow("zero") << u"0"_s << QStringList{u"100"_s, u"101"_s, u"106"_s} << u"3|32|160,00"_s;
    // One day more than ANEL OURO's 60 leaves nothing. The count then reads 0, but the average and
    // the value are blank and not zero.
    QTest::newRow("ninguem") << u"61"_s << QStringList() << u"0||"_s;
}

void tst_ListasProdutos::productsWithoutSales()
{
    QFETCH(QString, dias);
    QFETCH(QStringList, found);
    QFETCH(QString, figures);
    TfrmProdutosSemVenda w;
    QCOMPARE(w.edtDias->text(), u"30"_s);
    w.edtDias->setText(dias);
    w.btnPesquisar->click();
    QCOMPARE(column(w.DBGrid1), found);
    QCOMPARE(w.lblQuantidade->text() + u'|' + w.lblMedia->text() + u'|' + w.lblValor->text(), figures);
}

void tst_ListasProdutos::productsWithoutSalesPrinted()
{
    TfrmProdutosSemVenda w;
    // Printed without a click on the search button, so the report must have its rows from the 30
    // days the field opens with.
    const QStringList texts = receivablefixture::reportTexts([&] { w.btnImprimir->click(); });
    for (const QString &text : {u"Relatório Produtos Sem Vendas"_s, u"Produtos sem vendas a mais de: 30 dias."_s,
                                u"ANEL OURO"_s, u"15/01/2026"_s, u"ANEL PRATA"_s, u"60,00"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" in "_s + texts.join(u'|')));

    // No listed product reaches 999 days. The field is changed without a new search, so the print
    // button has to take the days from the field itself to find nothing.
    w.edtDias->setText(u"999"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnImprimir->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.last().text, u"Não há vendas nesse período."_s);
    QCOMPARE(boxes.last().icon, Icon::Warning);
}

void tst_ListasProdutos::productsBySupplier()
{
    TfrmRelProdFornecedor w;
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // No supplier is listed until part of a name is typed. Lower case letters find the names
    // stored in capitals.
    QCOMPARE(w.grdFornecedor->model()->rowCount(), 0);
    QVERIFY(!w.btnImprimir->isEnabled());
    type(w.edtFornecedor, u"forn"_s);
    QCOMPARE(column(w.grdFornecedor, 1), (QStringList{u"FORN A"_s, u"FORN B"_s, u"FORN C"_s}));

    w.grdFornecedor->setCurrentIndex(w.grdFornecedor->model()->index(0, 0));
    // The Return key on a supplier opens the tab with its products, as a double click does further
    // down.
    QTest::keyClick(w.grdFornecedor, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsProdutos);
    // ANEL PRATA is FORN A's too, but it is out of line and hidden under the choice the screen
    // opens with.
    QCOMPARE(column(w.grdProdutos, 1), (QStringList{u"ANEL OURO"_s, u"BRINCO"_s}));
    QVERIFY(w.btnImprimir->isEnabled());
    w.rgForaDeLinha->button(0)->click();
    QCOMPARE(column(w.grdProdutos, 1), (QStringList{u"ANEL OURO"_s, u"ANEL PRATA"_s, u"BRINCO"_s}));
    // The report must follow the choice just made on the screen: ANEL PRATA is printed because
    // products out of line are now shown.
    const QStringList texts = receivablefixture::reportTexts([&] { w.btnImprimir->click(); });
    for (const QString &text : {u"Relação de Produtos por Fornecedor"_s, u"Fornecedor: FORN A"_s, u"ANEL PRATA"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" in "_s + texts.join(u'|')));

    // A supplier whose products are all out of line cannot be printed, even
    // once they are shown.
    w.PageControl1->setCurrentWidget(w.tsFornecedores);
    w.grdFornecedor->setCurrentIndex(w.grdFornecedor->model()->index(2, 0));
    Q_EMIT w.grdFornecedor->rowDoubleClicked();
    // The choice was left at 0 for FORN A. Opening another supplier puts it back to 1, so TIARA,
    // which is out of line, is not shown at first.
    QCOMPARE(w.rgForaDeLinha->itemIndex(), 1);
    QCOMPARE(w.grdProdutos->model()->rowCount(), 0);
    QVERIFY(!w.btnImprimir->isEnabled());
    w.rgForaDeLinha->button(0)->click();
    QCOMPARE(column(w.grdProdutos, 1), (QStringList{u"TIARA"_s}));
    QVERIFY(!w.btnImprimir->isEnabled());
}

void tst_ListasProdutos::suppliers_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QStringList>("found");
    // A supplier without a state only under "Todos".
    QTest::newRow("ativos") << 0 << QStringList{u"FORN A"_s};
    QTest::newRow("inativos") << 1 << QStringList{u"FORN B"_s};
    // The third choice does not look at the state at all, which is how FORN C, whose state is
    // null, gets listed.
    QTest::newRow("todos") << 2 << QStringList{u"FORN A"_s, u"FORN B"_s, u"FORN C"_s};
}

void tst_ListasProdutos::suppliers()
{
    QFETCH(int, filtro);
    QFETCH(QStringList, found);
    TfrmRelFornecedor w;
    QCOMPARE(w.rgFiltros->itemIndex(), 2);
    w.rgFiltros->button(filtro)->click();
    QCOMPARE(column(w.DBGrid1, 1), found);
    const QStringList texts = receivablefixture::reportTexts([&] { w.btnImprimir->click(); });
    QCOMPARE(texts.first(), u"Relação de Fornecedores"_s);
    // The report has to follow the filter as well. Only the first supplier found is looked for,
    // with its caption, and the grid above has already checked the rest.
    QVERIFY2(texts.contains(u"Razão Social: "_s + found.first()), qPrintable(texts.join(u'|')));
}

void tst_ListasProdutos::priceTable_data()
{
    QTest::addColumn<int>("tipo");
    // Index 0 keeps the products in stock and index 1 does not look at the stock. That is why
    // COLAR, with none, appears in only one of these rows.
    QTest::addColumn<int>("estoque");
    QTest::addColumn<QStringList>("found");
    // Never the raw material; a service only under "Serviços" and "Todos".
    QTest::newRow("produtos_com_estoque") << 1 << 0
                                          << QStringList{u"100"_s, u"101"_s, u"103"_s, u"106"_s, u"107"_s};
    QTest::newRow("servicos") << 0 << 1 << QStringList{u"104"_s};
    // The one service has no stock, so asking for services in stock lists nothing.
    QTest::newRow("servicos_com_estoque") << 0 << 0 << QStringList();
    // The order is by description, not by code: 103 BRINCO comes before 102 COLAR. Products out of
    // line, 101 and 107, are in the price table too.
    QTest::newRow("todos") << 2 << 1
                           << QStringList{u"100"_s, u"101"_s, u"103"_s, u"102"_s, u"104"_s, u"106"_s, u"107"_s};
}

void tst_ListasProdutos::priceTable()
{
    QFETCH(int, tipo);
    QFETCH(int, estoque);
    QFETCH(QStringList, found);
    TfrmRelacaoPrecos w;
    QCOMPARE(w.lblDepartamento->text(), u"TODOS"_s);
    QVERIFY(!w.cbDepartamento->isEnabled());
    w.rgTipo->button(tipo)->click();
    w.rgEstoque->button(estoque)->click();
    QCOMPARE(column(w.DBGrid1), found);
    // Switches from all departments to a single one, the first of the combo box. The same codes
    // are expected because JOIAS holds both sections.
    w.rgDepartamento->button(0)->click();
    QVERIFY(w.cbDepartamento->isEnabled());
    QCOMPARE(w.lblDepartamento->text(), u"JOIAS"_s);
    QCOMPARE(column(w.DBGrid1), found);
    QVERIFY(chooseItem(w.cbDepartamento, u"VAZIO"_s));
    // A product belongs to a department through its section, and VAZIO has no section, so nothing
    // can be listed under it.
    QCOMPARE(column(w.DBGrid1), QStringList());
}

void tst_ListasProdutos::priceTablePrintedBySection()
{
    TfrmRelacaoPrecos w;
    // Printed with the choices the screen opens with, which leave out COLAR for its empty stock
    // and CONSERTO as a service. Each section starts with its own heading and column captions, and
    // its products follow by description.
    QCOMPARE(customerfixture::paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  29+3..66+7       8  TABELA DE PRECOS\n"
        u"01  88+6..96       128  Pagina: 1 de 1\n"
        u"02  39..57          33  Departamento: TODOS\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  88+6..95+4     128  Impresso por:\n"
        u"04  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"05  1..28+8         11  Secao: ANEIS\n"
        u"05  60..78          35  Departamento: JOIAS\n"
        u"07  1..4+2          65  CODIGO\n"
        u"07  15..21          65  REFERENCIA\n"
        u"07  25..30+3        65  DESCRICAO\n"
        u"07  60..61+1        65  UND\n"
        u"07  73..75+5        65  PRECO\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..2+1          64  100\n"
        u"09  15..16+8        64  AN01\n"
        u"09  25..30+3        64  ANEL OURO\n"
        u"09  60..60+4        64  UN\n"
        u"09  72+8..75+3      64  50,00\n"
        u"10  1..2+1          64  101\n"
        u"10  15..16+8        64  AN02\n"
        u"10  25..31          64  ANEL PRATA\n"
        u"10  60..60+4        64  UN\n"
        u"10  72+8..75+3      64  20,00\n"
        u"11  1..2+1          64  107\n"
        u"11  15..16+8        64  TI01\n"
        u"11  25..27+5        64  TIARA\n"
        u"11  60..60+4        64  UN\n"
        u"11  72+8..75+3      64  10,00\n"
        u"12  1..33+6         11  Secao: COLARES\n"
        u"12  60..78          35  Departamento: JOIAS\n"
        u"14  1..4+2          65  CODIGO\n"
        u"14  15..21          65  REFERENCIA\n"
        u"14  25..30+3        65  DESCRICAO\n"
        u"14  60..61+1        65  UND\n"
        u"14  73..75+5        65  PRECO\n"
        u"15  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"16  1..2+1          64  103\n"
        u"16  15..16+8        64  BR01\n"
        u"16  25..28+2        64  BRINCO\n"
        u"16  60..60+4        64  PR\n"
        u"16  72+8..75+3      64  15,00\n"
        u"17  1..2+1          64  106\n"
        u"17  15..16+8        64  PU01\n"
        u"17  25..29+6        64  PULSEIRA\n"
        u"17  60..60+4        64  UN\n"
        u"17  72+8..75+3      64  99,00\n"));
    // The grid must list the products of both sections again after printing: three of ANEIS and
    // two of COLARES.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 5);
}

void tst_ListasProdutos::priceTableOfADepartmentWithoutSections()
{
    TfrmRelacaoPrecos w;
    w.rgDepartamento->button(0)->click();
    QVERIFY(chooseItem(w.cbDepartamento, u"VAZIO"_s));
    QCOMPARE(w.lblDepartamento->text(), u"VAZIO"_s);
    // Without a section there is nothing to print, so one message box takes the place of the
    // paper. Its answer is queued before the click that opens it.
    tests::dialogs().answer(Button::Ok);
    w.btnImprimir->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Não existe seções cadastradas para esse departamento."_s);
}

// More products without a description than a page holds: they come first,
// and the list goes on from a page that ended among them to the rest of
// them and then to the described ones, each once.
void tst_ListasProdutos::priceTableOverPagesOfProductsWithoutDescription()
{
    // The table seq_1_to_230 is MariaDB's built-in sequence, so this adds the codes 1001 to 1230
    // in one statement. They are in stock and in the price table, as the opening filters demand,
    // and have no description.
    tests::exec(u"insert into cadprod (codprod, descricao, qtestoque, revenda, tabpreco, materiaprima, punit) "
                u"select 1000 + seq, null, 1, 'S', 'S', 'N', 1 from seq_1_to_230"_s);
    TfrmRelacaoPrecos w;
    QStringList expected;
    for (int n = 1; n <= 230; ++n)
        expected << QString::number(1000 + n);
    // The five seeded products in stock close the list by description, after the 230 without one,
    // which makes 235 rows.
    expected << u"100"_s << u"101"_s << u"103"_s << u"106"_s << u"107"_s;
    // Makes sure that the query has so far read fewer than the 235 rows. If it had read them at
    // once, the passage from one page to the next would not be tried at all.
    QVERIFY(w.qryTabelaPrecos->readRowCount() < expected.size());
    const QueryRows rows(*w.qryTabelaPrecos);
    QStringList read;
    for (int row = 0; row < rows.count(); ++row)
        read << rows.value(row, u"codprod"_s).toString();
    // A row skipped or read twice where two pages meet would show up here. The products without a
    // description are told apart only by their code, which therefore has to settle their order.
    QCOMPARE(read, expected);
}

// The products, suppliers, sections and departments at their columns' full
// width, with figures of millions: the products without sales and the price
// table without sections keep their texts apart and on the page.
void tst_ListasProdutos::listingsLarguraCheia()
{
    tests::fillToFullWidth({u"cadprod"_s, u"cadfornec"_s, u"cadsecao"_s, u"caddepartamento"_s}, {u"foto"_s});
    // The value of the stock is quantity times cost, so a cost this high, with the stocks set
    // below, makes it far wider than the seed's 160,00.
    tests::exec(u"update cadprod set pcusto = 9999999.99, punit = 9999999.99"_s);
    // Stocks of tens of thousands, received as a supplier's goods are.
    QList<qint64> products;
    // The codes come back as one text joined by commas, such as "100,101,102", and are split into
    // numbers for the call below.
    for (const QString &codprod : tests::scalar(u"select group_concat(codprod) from cadprod"_s).toString().split(u','))
        products << codprod.toLongLong();
    tests::physicalStockTo(products, stock::Quantity(99999), 1);
    {
        // The inner block closes the first screen before the second one is opened.
        TfrmProdutosSemVenda w;
        QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
    }
    TfrmRelacaoPrecos w;
    // Switches the price table to the listing without sections; priceTablePrintedBySection covers
    // the other one.
    w.rgSecao->button(1)->click();
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
}

// As the class with Q_OBJECT is declared in this source file, the code moc generates for it is
// included after it.
TARVELO_TEST_MAIN(tst_ListasProdutos)
#include "tst_listasprodutos.moc"
