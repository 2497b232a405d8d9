/*
 * Checks three profit windows and the order dialog against a few orders whose results can be
 * worked out by hand. Before each test the tables are emptied and filled again; the test opens a
 * window, sets a period where it needs one and compares the grids' rows as text, cells joined by
 * bars. The orders window goes by the day an order was taken, the section and item windows by the
 * day it was billed, so one fixture gives them different sets. The section's products and the item
 * window's averages are held against the same expected rows, so the two must agree.
 */
#include "tests/support/widgets.h"

#include "reports/profit/tfrmanalisedelucratividadeporpedido.h"
#include "reports/profit/tfrmanaliselucratividadeporitens.h"
#include "reports/profit/tfrmanaliselucrosecao.h"
#include "reports/profit/tfrmanpedido.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

// Customers 10 JOAO and 11 MARIA; section 1 ANEIS with 100 ANEL OURO and
// 101 ANEL PRATA; 102 BRINCO in no section; product 999 no longer exists.
// Orders (taken, billed, counted in statistics):
//   1001 JOAO  02/03 02/03 S   1002 MARIA 05/03 05/03 S   1003 JOAO 10/03 -     S
//   1004 JOAO  11/03 11/03 N   1005 MARIA 12/03 12/03 S   1006 JOAO 20/02 02/03 S
namespace {

// Writes one order. The figures must be eight, in the order perlucro, perlucroreal, vlpcustovenda,
// vlpcustovendareal, vlliquido, vltotal, vldesconto, percdesconto: with the five values before
// them they fill the thirteen placeholders. An empty QVariant as the billing date is stored as
// null, which is what leaves an order unbilled.
void order(qint64 numped, int codcli, const char *taken, const QVariant &billed, const char *estatistica,
           const QVariantList &figures)
{
    QVariantList values{numped, codcli, QString::fromLatin1(taken), billed, QString::fromLatin1(estatistica)};
    values += figures;
    // Type and status are the same for every order, even for 1003 that is not billed, so the dates
    // and Estatistica alone decide whether a period's list takes an order.
    tests::exec(u"insert into pedido (numped, tipopedido, status, codcli, dtpedido, dtfatura, Estatistica, perlucro, "
                "perlucroreal, vlpcustovenda, vlpcustovendareal, vlliquido, vltotal, vldesconto, percdesconto) "
                "values (?, 'V', 'F', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values);
}

// numped, codprod, qt, punit, ptabela, pcusto, vlliq, vllucro, perlucro, vllucroreal, perlucroreal, vldesc, vlcomissao
void line(const QVariantList &values)
{
    // A product not registered was deleted after its line was written.
    tests::writtenBeforeGone({{tests::Register::Product, values.value(1)}}, [&] {
        // codcli is copied from the order's own row, so the order has to be written first: without
        // it the select gives no row and nothing is inserted, with no error. The order number is
        // bound twice, first as the column's value and last for the where.
        tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, ptabela, pcusto, vlliq, vllucro, "
                    "perlucro, vllucroreal, perlucroreal, vldesc, vlcomissao) "
                    "select ?, codcli, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? from pedido where numped = ?"_s,
                    values + QVariantList{values.first()});
    });
}

void fixture()
{
    // The keys below are fixed and this runs before each test, so rows left by the test before
    // must go first.
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadsecao"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente, bairro, cidade, tel1, tel2) values "
                "(10, 'JOAO', 'CENTRO', 'SAO PAULO', '1111', '2222'), (11, 'MARIA', 'VILA', 'CAMPINAS', null, null)"_s);
    tests::exec(u"insert into cadsecao (codsecao, secao) values (1, 'ANEIS')"_s);
    // BRINCO points to section 99, which has no row in cadsecao: the section window leaves it out,
    // the item window still lists it.
    tests::exec(u"insert into cadprod (codprod, descricao, codsecao) values (100, 'ANEL OURO', 1), "
                "(101, 'ANEL PRATA', 1), (102, 'BRINCO', 99)"_s);
    // The figures are typed in, not calculated, and agree with each other: 140 less a discount of
    // 10 is 130, 10 of 140 is 7,142857 %, and 130 is also the sum of the order's two lines, 100 +
    // 30.
    order(1001, 10, "2026-03-02", u"2026-03-02"_s, "S", {20, 12.5, 80, 90, 130, 140, 10, 7.142857});
    order(1002, 11, "2026-03-05", u"2026-03-05"_s, "S", {0, -5, 150, 160, 190, 190, 0, 0});
    order(1003, 10, "2026-03-10", QVariant(), "S", {10, 10, 9, 9, 10, 10, 0, 0});
    order(1004, 10, "2026-03-11", u"2026-03-11"_s, "N", {50, 50, 250, 250, 500, 500, 0, 0});
    order(1005, 11, "2026-03-12", u"2026-03-12"_s, "S", {25, 10, 45, 54, 130, 130, 0, 0});
    // Taken in February and billed in March: missing from the orders window, yet its line counts
    // in the averages.
    order(1006, 10, "2026-02-20", u"2026-03-02"_s, "S", {25, 10, 30, 36, 40, 40, 0, 0});
    // Every line here keeps vlliq = qt × punit, vllucro = vlliq - qt × pcusto and vldesc = qt ×
    // (ptabela - punit). For this one: 2 × 50 = 100, 100 - 80 = 20 and 2 × 5 = 10.
    line({1001, 100, 2, 50, 55, 40, 100, 20, 20, 10, 10, 10, 5});
    line({1001, 101, 1, 30, 30, 27, 30, 3, 10, 0, 0, 0, 1.5});
    line({1002, 100, 4, 45, 55, 40, 180, 20, 11.111, 0, 0, 40, 9});
    line({1002, 102, 1, 10, 10, 8, 10, 2, 20, 1, 10, 0, 0});
    line({1003, 100, 1, 10, 10, 9, 10, 1, 10, 1, 10, 0, 0});
    line({1004, 100, 1, 500, 500, 250, 500, 250, 50, 250, 50, 0, 0});
    line({1005, 999, 1, 70, 70, 30, 70, 40, 57, 40, 57, 0, 0});
    line({1005, 101, 3, 20, 20, 15, 60, 15, 25, 6, 10, 0, 3});
    line({1006, 101, 1, 40, 40, 30, 40, 10, 25, 4, 10, 0, 2});
}

// The section's lines billed in March, by hand: 1001/100, 1001/101, 1002/100,
// 1005/101 and 1006/101 (1003 is not billed, 1004 is out of statistics, 999
// and BRINCO have no section). Plain averages of the five lines.
const QString AneisAverages = u"1|ANEIS|37,00|2,2|82,00|13,60|18,222 %|4,00|6,000 %"_s;
// ANEL OURO is the mean of 1001 and 1002: price (50 + 45) / 2 = 47,50, margin (20 + 11,111) / 2 =
// 15,556 %. The margin is a mean of percentages; profit over sales would give 40 / 280 = 14,286 %.
const QStringList ProductAverages{u"100|ANEL OURO|47,50|3,00|140,00|20,00|15,556 %|5,00|5,000 %"_s,
                                  u"101|ANEL PRATA|30,00|1,67|43,33|9,33|20,000 %|3,33|6,667 %"_s};
// Kept apart from the other products because only the item window shows it; with a single line
// billed, its averages are that line's own figures.
const QString BrincoAverages = u"102|BRINCO|10,00|1,00|10,00|2,00|20,000 %|1,00|10,000 %"_s;

// Moves only the start of the period; the end stays as the window has it. It is a template because
// the section and item windows share these member names.
template <typename Window> void march(Window &w)
{
    w.edtDt1->setDate(QDate(2026, 3, 1));
    w.btnPesquisar->click();
}

} // namespace

// Qt Test calls init before each of the other slots, so every test starts from the same rows and
// may add its own without disturbing the next.
class tst_Lucratividade : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void ordersOfThePeriodByCustomer();
    void orderDrillDown();
    void sectionAveragesAndTheirProducts();
    void linesAndProductAverages();
    void averagesFollowTheLinesAsRead();
    void periodWithoutSales();
};

void tst_Lucratividade::init()
{
    // This slot takes the place of the base class's, which therefore runs only because it is
    // called here, before the first write to the database.
    TestCase::init();
    fixture();
}

void tst_Lucratividade::ordersOfThePeriodByCustomer()
{
    TfrmAnaliseDeLucratividadePorPedido w;
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    // Taken this month and counted, billed or not; 1006 was taken in February.
    const QStringList all{
        u"02/03/2026|02/03/2026|1001|JOAO|20,000|12,500|80,00|90,00|130,00|140,00|10,00|7,14"_s,
        u"10/03/2026||1003|JOAO|10,000|10,000|9,00|9,00|10,00|10,00|0,00|0,00"_s,
        u"05/03/2026|05/03/2026|1002|MARIA|0,000|-5,000|150,00|160,00|190,00|190,00|0,00|0,00"_s,
        u"12/03/2026|12/03/2026|1005|MARIA|25,000|10,000|45,00|54,00|130,00|130,00|0,00|0,00"_s};
    QCOMPARE(gridRows(w.DBGrid1), all);
    // The labels show the customer of the first row, though no row was clicked yet.
    QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), u"JOAO"_s);
    QCOMPARE(child<QLabel>(&w, "lblBairro")->text(), u"CENTRO"_s);
    QCOMPARE(child<QLabel>(&w, "lblTel2")->text(), u"2222"_s);
    type(w.Edit1, u"ma"_s);
    // Small letters find MARIA, so the search ignores case, and the labels move on to the customer
    // of the first row left.
    QCOMPARE(gridRows(w.DBGrid1), all.mid(2));
    QCOMPARE(child<QLabel>(&w, "lblCidade")->text(), u"CAMPINAS"_s);
    type(w.Edit1, u"%"_s); // a wildcard typed is a letter like any other
    // No customer has a percent sign in the name, so nothing may be left; read as a wildcard it
    // would have kept all four rows.
    QVERIFY(gridRows(w.DBGrid1).isEmpty());
    type(w.Edit1, QString());
    QCOMPARE(gridRows(w.DBGrid1), all);
}

void tst_Lucratividade::orderDrillDown()
{
    TfrmAnaliseDeLucratividadePorPedido w;
    QStringList seen;
    // The handler must be in place before the double click, since the modal dialog holds up the
    // test until it closes. It reads the texts while the dialog is open, then closes it with
    // Rejected.
    tests::dialogs().onModal(u"TfrmAnPedido"_s, [&](QDialog *d) {
        auto *a = static_cast<TfrmAnPedido *>(d);
        // The dialog's columns are not in the order line() takes: unit price, cost and list price
        // come before the quantity.
        seen << gridRows(a->DBGrid1);
        for (const char *name : {"lblCliente", "lblPedido", "lblDtFatura", "lblPerLucro", "lblPerLucroReal",
                                 "lblCustoVenda", "lblSubTotal", "lblVlDesconto", "lblPercDesconto", "lblValorLiquido"})
            seen << child<QLabel>(a, name)->text();
        return int(QDialog::Rejected);
    });
    // Nothing was selected, so the order opened is the first of the list, 1001.
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(seen, (QStringList{u"100|ANEL OURO|50,00|40,00|55,00|2|100,00|20,00|20,000 %|10,00|10,000 %|10,00|5,00"_s,
                                u"101|ANEL PRATA|30,00|27,00|30,00|1|30,00|3,00|10,000 %|0,00|0,000 %|0,00|1,50"_s,
                                u"JOAO"_s, u"1001"_s, u"02/03/2026"_s, u"20,000"_s, u"12,500"_s, u"80,00"_s,
                                u"140,00"_s, u"10,00"_s, u"7,14 %"_s, u"130,00"_s}));
    // An empty list has no order to open.
    type(w.Edit1, u"NINGUEM"_s);
    // Emptied so that only a second opening of the dialog could fill it again.
    seen.clear();
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QVERIFY(seen.isEmpty());
}

void tst_Lucratividade::sectionAveragesAndTheirProducts()
{
    TfrmAnaliseLucroSecao w;
    QVERIFY(gridRows(w.grdSecao).isEmpty()); // nothing billed today
    march(w);
    QCOMPARE(gridRows(w.grdSecao), QStringList{AneisAverages});
    // The double click has to do two things: turn to the second tab and load the averages of the
    // chosen section's products.
    Q_EMIT w.grdSecao->rowDoubleClicked();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(gridRows(w.grdMedProd), ProductAverages);
}

void tst_Lucratividade::linesAndProductAverages()
{
    TfrmAnaliseLucratividadePorItens w;
    march(w);
    // Six of the fixture's nine lines: 1003 is not billed, 1004 is out of statistics and product
    // 999 is no longer registered.
    QCOMPARE(gridRows(w.grdProdutos),
             (QStringList{u"100|ANEL OURO|50,00|2|100,00|20,00|20,000 %|10,00|10,000 %"_s,
                          u"100|ANEL OURO|45,00|4|180,00|20,00|11,111 %|0,00|0,000 %"_s,
                          u"101|ANEL PRATA|30,00|1|30,00|3,00|10,000 %|0,00|0,000 %"_s,
                          u"101|ANEL PRATA|20,00|3|60,00|15,00|25,000 %|6,00|10,000 %"_s,
                          u"101|ANEL PRATA|40,00|1|40,00|10,00|25,000 %|4,00|10,000 %"_s,
                          u"102|BRINCO|10,00|1|10,00|2,00|20,000 %|1,00|10,000 %"_s}));
    QCOMPARE(gridRows(w.grdMedProd), ProductAverages + QStringList{BrincoAverages});
}

// The averages per product are worked out from the lines as read, whatever
// order the line grid shows them in, and leave out a figure a line lacks, as
// the server's averages of the section window do.
void tst_Lucratividade::averagesFollowTheLinesAsRead()
{
    tests::exec(u"insert into cadprod (codprod, descricao, codsecao) values (103, 'ALIANCA', 1)"_s);
    // Price, profit and margin are null, not zero: the line still counts for the other averages
    // but must not pull these three down.
    line({1005, 101, 2, QVariant(), 50, 40, 50, QVariant(), QVariant(), 5, 10, 0, 0});
    line({1002, 103, 1, QVariant(), 30, 20, 30, 10, 33.333, 10, 33.333, 0, 0});
    TfrmAnaliseLucratividadePorItens w;
    w.edtDt1->setDate(QDate(2026, 3, 1));
    // Sorting before the search makes the lines arrive ordered by price, with nulls first, so the
    // lines of ANEL PRATA are no longer together and an average that relied on neighbouring rows
    // would split them.
    Q_EMIT w.grdProdutos->horizontalHeader()->sectionClicked(2); // by "Preço Venda"
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.grdProdutos).mid(0, 3), (QStringList{u"103|ALIANCA||1|30,00|10,00|33,333 %|10,00|33,333 %"_s,
                                                             u"101|ANEL PRATA||2|50,00|||5,00|10,000 %"_s,
                                                             u"102|BRINCO|10,00|1|10,00|2,00|20,000 %|1,00|10,000 %"_s}));
    const QStringList averages = gridRows(w.grdMedProd);
    QCOMPARE(averages.size(), 4);
    // Price 90 / 3 = 30,00 and profit 28 / 3 = 9,33 leave out the line without them, while
    // quantity is 7 / 4 = 1,75. With null taken as zero the price would be 22,50.
    QCOMPARE(averages[2], u"101|ANEL PRATA|30,00|1,75|45,00|9,33|20,000 %|3,75|7,500 %"_s);

    TfrmAnaliseLucroSecao secao;
    march(secao);
    Q_EMIT secao.grdSecao->rowDoubleClicked();
    // The fourth average is BRINCO's, which has no section to appear under.
    QCOMPARE(gridRows(secao.grdMedProd), averages.mid(0, 3));
}

void tst_Lucratividade::periodWithoutSales()
{
    TfrmAnaliseLucratividadePorItens w;
    w.edtDt1->setDate(QDate(2026, 1, 1));
    w.edtDt2->setDate(QDate(2026, 1, 31));
    w.btnPesquisar->click();
    QVERIFY(gridRows(w.grdProdutos).isEmpty());
    QVERIFY(gridRows(w.grdMedProd).isEmpty());
    // A date that is none stops the search with the grid left empty.
    march(w);
    w.edtDt2->setText(u"31/02/2026"_s);
    // The answer is given before the click, because the message waits for it inside the click.
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"'31/02/2026' não é uma data válida"_s});
    QVERIFY(!w.qryProdutos->Active());
}

// The test class has Q_OBJECT in a .cpp, so the moc output must be included below it, or its
// meta-object would be missing when linking.
TARVELO_TEST_MAIN(tst_Lucratividade)
#include "tst_lucratividade.moc"
