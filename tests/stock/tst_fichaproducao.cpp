/*
 * Drives the production sheet from the typed line to the moved stock, in the old and the new
 * model, and compares the window, the stock figures and the written rows with known numbers. A
 * test that needs the database calls productionfixture::seed first, then opens a window, clicks
 * Novo, types lines and saves or cancels; cleanup empties the fixture afterwards. Questions and
 * messages are modal, so their answers or handlers must be queued before the click that raises
 * them. The bill explosion is also tested alone on rows held in memory, and the save rules once
 * without a window.
 */
#include "tests/stock/productionfixture.h"

#include "stock/production/materialswindow.h"
#include "stock/production/productionrules.h"
#include "stock/production/tfrmfichaproducao.h"
#include "stock/production/tfrmnovafichaproducao.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using productionfixture::stockOf;
using namespace Qt::StringLiterals;

namespace {

// enabledButtons reports the enabled ones among these in this order, so the expected lists below
// must keep it.
const QStringList kButtons{u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s, u"SpeedButton3"_s};

// Types a line as the clerk does: the code, its exit, the quantity, Inserir.
void typeLine(SheetWindow &w, const QString &code, const QString &qt)
{
    // Setting the text does not leave the field, so the exit handler is called by hand; it is what
    // looks the product up and lets btnInserir be used.
    w.edtCodProd->setText(code);
    w.edtCodProdExit();
    w.edtQt->setText(qt);
    // A failed QVERIFY returns from this helper only; the calling test goes on to its next
    // statement.
    QVERIFY(w.btnInserir->isEnabled());
    w.btnInserir->click();
}

// Queues the Yes before the click, because the click does not return until the question has been
// answered.
void save(SheetWindow &w)
{
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
}

// Joins the sheet's lines in coditem order as "product:quantity", for example "10:10,30:-5". A
// sheet without lines gives a null group_concat and so an empty string, which the refusal cases
// rely on.
QString linesOf(qint64 sheet)
{
    return tests::scalar(u"select group_concat(concat(codprod, ':', qt + 0) order by coditem) from producaoitens "
                         "where codproducao = ?"_s,
                         {sheet})
        .toString();
}

// Each product's physical stock is its opening figure plus what the sheets
// that moved it recorded; the fiscal stock the same over every saved sheet.
void checkAccounted(const QHash<int, double> &opening, bool physical)
{
    // Made products are positive lines and consumed materials negative ones, so one plain sum
    // serves both: wood opens at 100, its lines add up to -15, and 85 must remain.
    for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
        const double byPhysicalSheets = tests::scalar(
            u"select ifnull(sum(i.qt), 0) from producaoitens i join producao p on p.codproducao = i.codproducao "
            "where p.EstoqueFisico = 'S' and i.codprod = ?"_s, {it.key()}).toDouble();
        // EstoqueFisico stays null until the sheet is saved, so this sum takes in the saved sheets
        // whether or not they moved the physical stock.
        const double bySavedSheets = tests::scalar(
            u"select ifnull(sum(i.qt), 0) from producaoitens i join producao p on p.codproducao = i.codproducao "
            "where p.EstoqueFisico is not null and i.codprod = ?"_s, {it.key()}).toDouble();
        const double qtestoque = tests::scalar(u"select qtestoque from cadprod where codprod = ?"_s, {it.key()}).toDouble();
        const double quota = tests::scalar(u"select quota from cadprod where codprod = ?"_s, {it.key()}).toDouble();
        // With physical false the sheets are left out altogether, and qtestoque must still be the
        // opening figure.
        QCOMPARE(qtestoque, it.value() + (physical ? byPhysicalSheets : 0));
        QCOMPARE(quota, it.value() + bySavedSheets);
    }
}

} // namespace

// QtTest pairs a slot with the one of the same name ending in _data and runs it once per row. The
// tests share no members: what passes between their steps lies in the database and in the queue of
// tests::dialogs().
class TestFichaProducao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void explosionOfTheBills_data();
    void explosionOfTheBills();
    void saveMovesTheStock_data();
    void saveMovesTheStock();
    void averageCostWeighsTheStockBefore();
    void linesTypedTwiceOrWithoutBill();
    void quantityReadAsEveryFigure_data();
    void quantityReadAsEveryFigure();
    void cancelDeletesTheSheet();
    void rawMaterialWithoutProductIsRefused();
    void sheetSavedElsewhereWritesNothing();
    void codeOfNoFinishedProductOpensTheSearch();
    void materialControlListsAndPrints();
    void materialPrintsLarguraCheia();
};

// Runs after each test function and after each data row, so the next seed does not meet the sheets
// of the last one. The base class's cleanup has to be called explicitly, since this slot takes its
// place.
void TestFichaProducao::cleanup()
{
    productionfixture::clear();
    tests::TestCase::cleanup();
}

// Rows as "line:product:q:u:r:raw product:cost"; what comes out as the
// consumption "product:quantity" and the costs "product:q:unit cost".
void TestFichaProducao::explosionOfTheBills_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("consumed");
    QTest::addColumn<QString>("costs");
    QTest::addColumn<QString>("withoutProduct");
    QTest::newRow("nada") << QStringList{} << QString() << QString() << QString();
    // Consumption is q x u x r, 10 x 2 x 0.5 = 10 of product 30; the unit cost leaves q out, 2 x
    // 0.5 x 4 = 4.
    QTest::newRow("10 x 2 x 0,5") << QStringList{u"1:10:10:2:0.5:30:4"_s} << u"30:10"_s << u"10:10:4"_s << QString();
    // Product 30 is used by two parts and stays as two consumptions, 10 x 1 x 0.5 = 5 and 10 x 4 x
    // 0.25 = 10. The cost gathers all three rows: 1 x 0.5 x 2 + 4 x 0.25 x 2 + 4 x 2 x 0.1 = 3.8.
    QTest::newRow("materia em dois inacabados")
        << QStringList{u"1:10:10:1:0.5:30:2"_s, u"1:10:10:4:0.25:30:2"_s, u"1:10:10:4:2:31:0.1"_s}
        << u"30:5 30:10 31:80"_s << u"10:10:3.8"_s << QString();
    // The line number keeps the two entries of product 10 apart: each has its own consumption, 2 x
    // 0.5 = 1 and 3 x 0.5 = 1.5, and its own cost entry.
    QTest::newRow("duas linhas do mesmo produto")
        << QStringList{u"1:10:2:1:0.5:30:2"_s, u"2:10:3:1:0.5:30:2"_s} << u"30:1 30:1.5"_s << u"10:2:1 10:3:1"_s
        << QString();
    // A raw product of 0 means there is no stock to take from: the material's name goes to
    // withoutProduct and the row gives no consumption, while the other row is still exploded.
    QTest::newRow("sem produto de referencia")
        << QStringList{u"1:10:1:1:1:0:0"_s, u"1:10:1:1:1:31:1"_s} << u"31:1"_s << u"10:1:1"_s << u"CORDA"_s;
}

void TestFichaProducao::explosionOfTheBills()
{
    QFETCH(QStringList, rows);
    QList<production::BillRow> bill;
    for (const QString &row : std::as_const(rows)) {
        const QStringList f = row.split(u':');
        // Every row carries the name CORDA, but it can surface only through withoutProduct, so the
        // rows with a product also prove that they are not reported there.
        bill.append({f[0].toLongLong(), f[1].toLongLong(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                     f[5].toLongLong(), u"CORDA"_s, f[6].toDouble()});
    }
    const production::Explosion e = production::explode(bill);
    QStringList consumed;
    for (const stock::Consumed &c : e.consumed)
        consumed << u"%1:%2"_s.arg(c.codprod).arg(c.qt);
    QStringList costs;
    for (const stock::ProducedCost &c : e.costs)
        costs << u"%1:%2:%3"_s.arg(c.codprod).arg(c.qt).arg(c.unitCost);
    // The lists are compared as joined text, so the order in which explode returns its entries
    // counts too.
    QTEST(consumed.join(u' '), "consumed");
    QTEST(costs.join(u' '), "costs");
    QTEST(e.withoutProduct.join(u' '), "withoutProduct");
}

// Ten tables made: the tables up, 5 + 10 of wood and 80 screws down, each
// raw material's consumption a negative line; the physical stock only with
// IncluiEstoque 'S', and the average cost only in the new model then.
void TestFichaProducao::saveMovesTheStock_data()
{
    // The three stock columns read "physical|fiscal|cost", as stockOf writes them. Wood goes from
    // 100 to 100 - 5 - 10 = 85 and screws from 1000 to 1000 - 80 = 920.
    QTest::addColumn<QString>("newModel");
    QTest::addColumn<QString>("includeStock");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("wood");
    QTest::addColumn<QString>("screws");
    QTest::newRow("antigo, ambos os estoques") << u"N"_s << u"S"_s << u"10|10|0"_s << u"85|85|2"_s << u"920|920|0.1"_s;
    QTest::newRow("antigo, so o fiscal") << u"N"_s << u"N"_s << u"0|10|0"_s << u"100|85|2"_s << u"1000|920|0.1"_s;
    // No tables were held before, so the average is simply the cost of those made: (0 x 0 + 10 x
    // 3.8) / 10 = 3.8.
    QTest::newRow("novo, ambos os estoques") << u"S"_s << u"S"_s << u"10|10|3.8"_s << u"85|85|2"_s << u"920|920|0.1"_s;
    QTest::newRow("novo, so o fiscal") << u"S"_s << u"N"_s << u"0|10|0"_s << u"100|85|2"_s << u"1000|920|0.1"_s;
}

void TestFichaProducao::saveMovesTheStock()
{
    QFETCH(QString, newModel);
    QFETCH(QString, includeStock);
    productionfixture::seed(newModel, includeStock);
    // These repeat what the seed gives the three products, with the physical and fiscal stock
    // alike; a change in the fixture has to be made here as well.
    const QHash<int, double> opening{{10, 0}, {30, 100}, {31, 1000}};
    std::unique_ptr<SheetWindow> w;
    // Each model has its own window; both are driven through the shared SheetWindow, so the steps
    // below are the same for the two.
    if (newModel == u"S")
        w = std::make_unique<TfrmNovaFichaProducao>();
    else
        w = std::make_unique<TfrmFichaProducao>();
    QCOMPARE(enabledButtons(w.get(), kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s, u"SpeedButton3"_s}));
    w->btnNovo->click();
    QCOMPARE(enabledButtons(w.get(), kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s, u"SpeedButton3"_s}));
    QCOMPARE(w->lblUsuario->text(), u"JOAO"_s);
    QCOMPARE(w->lblDtProducao->text(), u"16/03/2026"_s);
    typeLine(*w, u"10"_s, u"10"_s);
    // Counts lines, not pieces: ten tables typed at once are one item.
    QCOMPARE(w->lblQtItens->text(), u"1"_s);
    // Declining the question moves nothing.
    tests::dialogs().answer(Button::No);
    // The sheet stays open after the No, which is why save can be called on it again below.
    w->btnSalvar->click();
    QCOMPARE(stockOf(10), u"0|0|0"_s);
    save(*w);
    QCOMPARE(tests::dialogs().take().last().text, u"Deseja salvar esta produção?"_s);
    QTEST(stockOf(10), "table");
    QTEST(stockOf(30), "wood");
    QTEST(stockOf(31), "screws");
    // Saving appends the consumption after the typed line, wood once for each part that uses it
    // and not as a single -15. The window still gives the number of the sheet it has just saved.
    QCOMPARE(linesOf(w->sheet()), u"10:10,30:-5,30:-10,31:-80"_s);
    // The movement is recorded in the sheet's own lines; extratoitens gets no row from it.
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 0);
    QCOMPARE(enabledButtons(w.get(), kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s, u"SpeedButton3"_s}));
    checkAccounted(opening, includeStock == u"S");
}

// The table's new cost weighs the 5 tables held at 2 with the 10 made at 3,8.
void TestFichaProducao::averageCostWeighsTheStockBefore()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    // Done after the seed, which leaves the tables at zero stock and zero cost, where there would
    // be nothing to weigh.
    tests::exec(u"update cadprod set qtestoque = 5, quota = 5, custocont = 2 where codprod = 10"_s);
    TfrmNovaFichaProducao w;
    w.btnNovo->click();
    typeLine(w, u"10"_s, u"10"_s);
    save(w);
    // (5 x 2 + 10 x 3.8) / 15 = 48 / 15 = 3.2.
    QCOMPARE(stockOf(10), u"15|15|3.2"_s);
}

void TestFichaProducao::linesTypedTwiceOrWithoutBill()
{
    productionfixture::seed(u"N"_s, u"S"_s);
    TfrmFichaProducao w;
    w.btnNovo->click();
    // An empty or zero quantity is one.
    w.edtCodProd->setText(u"11"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblDescricao->text(), u"CADEIRA"_s);
    w.edtQt->setText(u"0"_s);
    w.edtQtExit();
    QCOMPARE(w.edtQt->text(), u"1"_s);
    w.btnInserir->click();
    typeLine(w, u"10"_s, u"1"_s);
    // The table is already on the sheet, so Inserir asks; with No the line is dropped, and only
    // the later Yes adds the second one.
    tests::dialogs().answer(Button::No);
    typeLine(w, u"10"_s, u"1"_s);
    QCOMPARE(tests::dialogs().take().last().text, u"Este item já foi inserido. Deseja inserí-lo novamente?"_s);
    tests::dialogs().answer(Button::Yes);
    typeLine(w, u"10"_s, u"2"_s);
    QCOMPARE(w.lblQtItens->text(), u"3"_s);
    // The chair's 1 plus the tables' 1 and 2; the declined line is not in the total.
    QCOMPARE(w.lblQtTotal->text(), u"4,000"_s);
    // A quantity of nothing is refused, and one below it by its field.
    w.edtCodProd->setText(u"11"_s);
    w.edtCodProdExit();
    // edtQtExit is left out on purpose here: it would turn the 0 into 1, and Inserir would never
    // meet a zero.
    w.edtQt->setText(u"0"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"A quantidade produzida deve ser maior que zero."_s);
    w.edtQt->setText(u"-1"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"'-1' não é um valor válido: o valor não pode ser negativo."_s);
    save(w);
    // The chair, without bill, only rises; the tables are moved once per line.
    QCOMPARE(stockOf(11), u"4|4|7"_s);
    QCOMPARE(stockOf(10), u"3|3|0"_s);
    // Three tables at 0.5 + 1 of wood each take 4.5 from the 100.
    QCOMPARE(stockOf(30), u"95.5|95.5|2"_s);
    // The typed lines come first, then the consumption of each table line in turn: 0.5, 1 and 8
    // for the one table, 1, 2 and 16 for the two. The chair adds none.
    QCOMPARE(linesOf(w.sheet()), u"11:1,10:1,10:2,30:-0.5,30:-1,31:-8,30:-1,30:-2,31:-16"_s);
}

// The quantity typed key by key or pasted is read as on every screen, to the
// thousandth the stock keeps; what no stock can hold never reaches it (a
// pasted "1e300" was once the product's stock after Salvar).
void TestFichaProducao::quantityReadAsEveryFigure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("line"); // the line written, or the box shown
    // Here the pasted dot is a decimal point, with two figures after it; in "1.234" below, with
    // exactly three, it marks the thousands.
    QTest::newRow("ponto_de_planilha") << "1234.56" << true << "11:1234.56";
    // Thousands come only by pasting: on the keys the dot is the comma.
    QTest::newRow("milhar_e_virgula") << "1.234,56" << true << "11:1234.56";
    QTest::newRow("ponto_de_milhar") << "1.234" << true << "11:1234";
    // Seven decimals are refused rather than rounded to the three that are kept.
    QTest::newRow("casas_demais")
        << "12,3456789" << false << "'12,3456789' não é um valor válido: informe o valor com até três casas decimais.";
    QTest::newRow("expoente_colado") << "1e300" << true << "'1e300' não é um valor numérico válido";
    QTest::newRow("nan_colado") << "nan" << true << "'nan' não é um valor numérico válido";
}

void TestFichaProducao::quantityReadAsEveryFigure()
{
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, line);
    productionfixture::seed(u"N"_s, u"S"_s);
    const QString before = stockOf(11);
    TfrmFichaProducao w;
    w.btnNovo->click();
    w.edtCodProd->setText(u"11"_s);
    w.edtCodProdExit();
    if (pasted)
        paste(w.edtQt, text);
    else
        type(w.edtQt, text);
    // The field keeps the text as it came, even when it is no quantity; the refusal comes only
    // with Inserir.
    QCOMPARE(w.edtQt->text(), text);
    // The expected text tells the two cases apart: the messages begin with the quoted value, a
    // written line with the product code.
    const bool refused = line.startsWith(u'\'');
    if (refused)
        tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    if (refused)
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{line});
    QCOMPARE(linesOf(w.sheet()), refused ? QString() : line);
    // Inserting a line leaves the stock alone; only saving moves it.
    QCOMPARE(stockOf(11), before);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
}

// Novo already writes the sheet and Inserir its lines, so cancelling has to delete rows from both
// tables, not just clear the window.
void TestFichaProducao::cancelDeletesTheSheet()
{
    productionfixture::seed(u"N"_s, u"S"_s);
    TfrmFichaProducao w;
    w.btnNovo->click();
    typeLine(w, u"10"_s, u"2"_s);
    typeLine(w, u"11"_s, u"1"_s);
    // "Excluir Item" takes the current line off after its question.
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este item?"_s});
    QCOMPARE(w.lblQtItens->text(), u"1"_s);
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    // The No keeps the sheet, which has been in producao since Novo although it was never saved.
    QCOMPARE(tests::scalar(u"select count(*) from producao"_s).toInt(), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Deseja cancelar esta produção?"_s);
    QCOMPARE(tests::scalar(u"select count(*) from producao"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from producaoitens"_s).toInt(), 0);
    QCOMPARE(stockOf(10), u"0|0|0"_s);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s, u"SpeedButton3"_s}));
    // With the sheet gone, the material control has nothing to list and answers with a message
    // instead of opening its window.
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton3->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Não existem itens digitados."_s);
}

// A raw material of the old register that stands for no product would leave
// the sheet's consumption without a stock to take it from: the save refuses,
// writes nothing and keeps the sheet open to save again once it is mended.
void TestFichaProducao::rawMaterialWithoutProductIsRefused()
{
    productionfixture::seed(u"N"_s, u"S"_s);
    // Material 2 is the screw, normally tied to product 31; the tie is put back further down.
    tests::exec(u"update cadmateriaprima set codprod = null where codmateria = 2"_s);
    TfrmFichaProducao w;
    w.btnNovo->click();
    typeLine(w, u"10"_s, u"1"_s);
    w.edtProducao->setText(u"77"_s);
    // Two dialogs follow the click: the question whether to save, then the message naming the
    // material.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QVERIFY(tests::dialogs().takeTexts().last().contains(u"PARAFUSO"_s));
    QCOMPARE(stockOf(10), u"0|0|0"_s);
    // The wood does have a product, yet it is not taken either: one material without a product
    // holds back the whole save.
    QCOMPARE(stockOf(30), u"100|100|2"_s);
    QCOMPARE(linesOf(w.sheet()), u"10:1"_s);
    // The number typed in edtProducao is written by the save alone, so after the refusal the
    // column is still null; the second save stores the 77.
    QVERIFY(tests::scalar(u"select codprodexterno from producao"_s).isNull());
    QVERIFY(w.btnSalvar->isEnabled());
    tests::exec(u"update cadmateriaprima set codprod = 31 where codmateria = 2"_s);
    save(w);
    QCOMPARE(stockOf(10), u"1|1|0"_s);
    QCOMPARE(tests::scalar(u"select codprodexterno from producao"_s).toInt(), 77);
}

// Calls the rules directly, as two windows on the same sheet would. The first save closes the
// sheet; after that a second save returns NotOpen and a cancel leaves its lines in place.
void TestFichaProducao::sheetSavedElsewhereWritesNothing()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    const qint64 sheet = production::openSheet();
    production::addSheetLine(sheet, 10, 1);
    QCOMPARE(production::saveSheet(sheet, production::Model::New, true, {}).outcome, production::SaveOutcome::Saved);
    QCOMPARE(production::saveSheet(sheet, production::Model::New, true, {}).outcome, production::SaveOutcome::NotOpen);
    production::cancelSheet(sheet);
    // One table and not two, so the second save added nothing; 3.8 is the cost of a table made
    // from no earlier stock.
    QCOMPARE(stockOf(10), u"1|1|3.8"_s);
    QCOMPARE(linesOf(sheet), u"10:1,30:-0.5,30:-1,31:-8"_s);
}

void TestFichaProducao::codeOfNoFinishedProductOpensTheSearch()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    TfrmNovaFichaProducao w;
    w.btnNovo->click();
    QStringList listed;
    // Registered before the exit handler runs, because the search opens inside it. The list has to
    // be read while the window is up, and Rejected closes it with no product chosen.
    tests::dialogs().onModal(u"TfrmProcProdNovo"_s, [&](QDialog *search) {
        listed = gridRows(search->findChild<platform::DBGrid *>(u"DBGrid1"_s));
        return int(QDialog::Rejected);
    });
    w.edtCodProd->setText(u"30"_s); // wood is a raw material
    w.edtCodProdExit();
    // Only the finished products are offered, by name and not by code; the wood is missing
    // although it is a product in cadprod.
    QCOMPARE(listed, (QStringList{u"11|CADEIRA"_s, u"10|MESA"_s}));
    QVERIFY(!w.btnInserir->isEnabled());
    QVERIFY(w.lblDescricao->text().isEmpty());
}

void TestFichaProducao::materialControlListsAndPrints()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    TfrmNovaFichaProducao w;
    w.btnNovo->click();
    typeLine(w, u"10"_s, u"2"_s);
    QString paper;
    bool onRawMaterials = false;
    QStringList finished, unfinished, raw;
    // The handler runs inside the click on SpeedButton3, so the grids are copied out and the
    // printout made while the window still exists; the checks follow after it has closed.
    tests::dialogs().onModal(u"TfrmControleMateriaisNovo"_s, [&](QDialog *window) {
        auto *m = static_cast<MaterialsWindow *>(window);
        onRawMaterials = m->PageControl1->currentWidget() == m->tsMateriaPrima;
        finished = gridRows(m->grdProdutoFinal);
        unfinished = gridRows(m->grdInacabados);
        raw = gridRows(m->grdMateriaPrima);
        paper = tests::previewedPaper([m] { m->btnMateriaPrimaClick(); });
        return int(QDialog::Accepted);
    });
    w.SpeedButton3->click();
    QVERIFY(onRawMaterials);
    QCOMPARE(finished, QStringList{u"10|MESA|2,000"_s});
    // Each table needs four of part 21 and one of part 20, so two tables need 8 and 2.
    QCOMPARE(unfinished, (QStringList{u"21|PE|UN|8,000"_s, u"20|TAMPO|UN|2,000"_s}));
    // Unlike the sheet's lines, the wood of both parts is added up here: 2 x (0.5 + 1) = 3. The
    // screws are 2 x 4 x 2 = 16.
    QCOMPARE(raw, (QStringList{u"30|MADEIRA|M2|3,000"_s, u"31|PARAFUSO|UN|16,000"_s}));
    // Each text is given with its row and its first and last column, so a shifted column fails as
    // well as a wrong word. Quantities end at column 90 whatever their length: "3,000" starts at
    // 86, "16,000" at 85.
    QCOMPARE(paper, u"== página 1 de 1 ==\n"
                    "01  33..57          32  Relacao de Materias-Prima\n"
                    "03  1..6            32  Codigo\n"
                    "03  10..18          32  Descricao\n"
                    "03  70..72          32  UND\n"
                    "03  87..90          32  QTDE\n"
                    "04  1..96           32  ------------------------------------------------------------------------------------------------\n"
                    "05  1..2            32  30\n"
                    "05  10..16          32  MADEIRA\n"
                    "05  70..71          32  M2\n"
                    "05  86..90          32  3,000\n"
                    "06  1..2            32  31\n"
                    "06  10..17          32  PARAFUSO\n"
                    "06  70..71          32  UN\n"
                    "06  85..90          32  16,000\n"
                    "09  36..54          32  Relacao de Produtos\n"
                    "10  1..6            32  Codigo\n"
                    "10  10..18          32  Descricao\n"
                    "10  70..72          32  UND\n"
                    "10  87..90          32  QTDE\n"
                    "11  1..96           32  ------------------------------------------------------------------------------------------------\n"
                    "12  1..2            32  10\n"
                    "12  10..13          32  MESA\n"
                    "12  70..71          32  UN\n"
                    "12  86..90          32  2,000\n"_s);
}

// The products at their columns' full width and quantities of thousands:
// the three printouts of the material control keep their texts apart.
void TestFichaProducao::materialPrintsLarguraCheia()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    tests::fillToFullWidth({u"cadprod"_s}, {u"foto"_s});
    TfrmNovaFichaProducao w;
    w.btnNovo->click();
    // 9999 tables make the material figures long as well: 9999 x 1.5 = 14998.5 of wood and 9999 x
    // 8 = 79992 screws.
    typeLine(w, u"10"_s, u"9999"_s);
    QList<bool> carried;
    tests::dialogs().onModal(u"TfrmControleMateriaisNovo"_s, [&](QDialog *window) {
        auto *m = static_cast<MaterialsWindow *>(window);
        carried << tests::previewCarries([m] { m->btnMateriaPrimaClick(); }, u"WWW"_s)
                << tests::previewCarries([m] { m->btnProdInacabadoClick(); }, u"WWW"_s)
                << tests::previewCarries([m] { m->btnProdFinalClick(); }, u"WWW"_s);
        return int(QDialog::Accepted);
    });
    w.SpeedButton3->click();
    // One result for each printout, in the order raw materials, unfinished parts, finished
    // products. Had the window not opened, the list would be empty and the comparison would fail
    // too.
    QCOMPARE(carried, (QList<bool>{true, true, true}));
}

// The moc file has to be included below because the Q_OBJECT class is declared in this source and
// not in a header.
TARVELO_TEST_MAIN(TestFichaProducao)
#include "tst_fichaproducao.moc"
