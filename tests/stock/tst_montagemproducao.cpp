/*
 * Drives the windows that assemble bills of materials and the two registers behind them, then
 * reads the tables back to see what was written. Data rows name a window and a model; billWindow
 * builds the window, the slot types and clicks in it, and billOf renders the stored bill as text
 * to compare. Each test seeds its own tables first and cleanup clears them, so no test leans on
 * another. Answers to message boxes are queued before the action that raises them.
 */
#include "tests/stock/productionfixture.h"

#include "stock/production/productionrules.h"
#include "stock/production/tfrmcadmateriaprima.h"
#include "stock/production/tfrmcadprodinacabado.h"
#include "stock/production/tfrmmontagemprodinacabado.h"
#include "stock/production/tfrmmotagemprodutos.h"
#include "stock/production/tfrmnovamontprodinacabados.h"
#include "stock/production/tfrmnovamontprodutos.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Returns the four windows through their common base, so that one test body can drive them all. A
// name matching none of the first three gives TfrmNovaMontProdInacabados, so a further window
// needs its own branch above the last line.
std::unique_ptr<BillWindow> billWindow(const QString &name)
{
    if (name == u"TfrmMotagemProdutos")
        return std::make_unique<TfrmMotagemProdutos>();
    if (name == u"TfrmMontagemProdInacabado")
        return std::make_unique<TfrmMontagemProdInacabado>();
    if (name == u"TfrmNovaMontProdutos")
        return std::make_unique<TfrmNovaMontProdutos>();
    return std::make_unique<TfrmNovaMontProdInacabados>();
}

// Gives a bill as "owner>component:quantity" pairs joined by commas, such as "10>20:1,10>21:4".
// The pairs are sorted on codmaterial or codmaterialprodi, not on the component, and the tests
// expect a line just added to come last. With no lines group_concat yields null, which becomes the
// empty text used for a product without a bill. Table and column names cannot be bound, so they go
// in through arg; the code is bound.
QString billOf(const QString &table, const QString &owner, const QVariant &code)
{
    return tests::scalar(u"select group_concat(concat(%2, '>', %3, ':', qt + 0) order by %4) from %1 where %2 = ?"_s
                             .arg(table, owner,
                                  table == u"cadmaterial" ? u"codprodi"_s : u"codmateriaprima"_s,
                                  table == u"cadmaterial" ? u"codmaterial"_s : u"codmaterialprodi"_s),
                         {code})
        .toString();
}

// Picks the row whose code is given in the list of a grid's dataset.
void pickRow(platform::Query *list, const QVariant &code)
{
    // QVERIFY returns from this helper only: when the row is missing the test is marked failed,
    // but the caller runs on.
    QVERIFY(list->Locate(u"codigo"_s, code));
}

} // namespace

class TestMontagemProducao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void billWindowsListPickInsertAndRefuse_data();
    void billWindowsListPickInsertAndRefuse();
    void keysOnTheProductList_data();
    void keysOnTheProductList();
    void pendingLineIsTheOneShown();
    void quantityTyped_data();
    void quantityTyped();
    void billThatWouldContainItself_data();
    void billThatWouldContainItself();
    void rawMaterialRegister();
    void unfinishedProductRegister();
};

// Qt Test runs this after each test and each data row. It stands in for the base class's cleanup,
// which therefore has to be called here.
void TestMontagemProducao::cleanup()
{
    productionfixture::clear();
    tests::TestCase::cleanup();
}

// For each window: the product list by the start of the description, a
// product picked, a component added with the quantity left empty (1), the
// same component refused the second time with nothing written, and a line
// taken off after its question.
void TestMontagemProducao::billWindowsListPickInsertAndRefuse_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("typed");       // in the product box
    QTest::addColumn<QStringList>("listed");  // the product list then
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("componentTyped");
    QTest::addColumn<int>("component");
    // Table and owner column tell billOf where the window keeps its lines: cadmaterial under
    // codprod for finished products, cadmaterialprodi under codprodi for unfinished ones.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("before");      // the product's bill as it was
    QTest::addColumn<QStringList>("prompts"); // over the product box, over the component box
    const QString product = u"Digite a descrição do produto desejado:"_s;
    const QString unfinished = u"Digite a descrição do produto inacabado a ser usado:"_s;
    const QString rawMaterial = u"Digite a descrição da matéria prima a ser usada:"_s;
    QTest::newRow("antigo, produto final")
        << u"TfrmMotagemProdutos"_s << u"N"_s << u"CA"_s << QStringList{u"11|CADEIRA"_s} << 11 << u"P"_s << 2
        << u"cadmaterial"_s << u"codprod"_s << QString() << QStringList{product, unfinished};
    QTest::newRow("antigo, inacabado")
        << u"TfrmMontagemProdInacabado"_s << u"N"_s << u"TA"_s << QStringList{u"1|TAMPO|UN"_s} << 1 << u"PA"_s << 2
        << u"cadmaterialprodi"_s << u"codprodi"_s << u"1>1:0.5"_s << QStringList{product, rawMaterial};
    // The same chair as in the first row, but its component is 21 here and 2 there. Component
    // codes depend on the seeded model, so they must change together with the model column.
    QTest::newRow("novo, produto final")
        << u"TfrmNovaMontProdutos"_s << u"S"_s << u"CA"_s << QStringList{u"11|CADEIRA"_s} << 11 << u"P"_s << 21
        << u"cadmaterial"_s << u"codprod"_s << QString()
        << QStringList{u"Digite a descrição do Produto Final desejado:"_s, unfinished};
    // Product 20 already has a line, so adding component 31 must give "20>30:0.5,20>31:1" and
    // taking it off must leave "20>30:0.5".
    QTest::newRow("novo, inacabado")
        << u"TfrmNovaMontProdInacabados"_s << u"S"_s << u"TA"_s << QStringList{u"20|TAMPO|UN"_s} << 20 << u"PA"_s
        << 31 << u"cadmaterialprodi"_s << u"codprodi"_s << u"20>30:0.5"_s << QStringList{product, rawMaterial};
}

void TestMontagemProducao::billWindowsListPickInsertAndRefuse()
{
    QFETCH(QString, window);
    QFETCH(QString, model);
    QFETCH(int, product);
    QFETCH(int, component);
    QFETCH(QString, table);
    QFETCH(QString, owner);
    QFETCH(QString, before);
    productionfixture::seed(model, u"S"_s);
    std::unique_ptr<BillWindow> w = billWindow(window);
    // QTEST compares with the data column of that name without a fetch. The extra parentheses keep
    // the commas of the braced list from splitting the macro's arguments.
    QTEST((QStringList{w->lblPesquisaProduto->text(), w->lblPesquisaComponente->text()}), "prompts");
    QFETCH(QString, typed);
    type(w->Edit2, typed);
    QTEST(gridRows(w->DBGrid1), "listed");
    // The double click takes the list's current row. The check above has shown that the list holds
    // a single row, so it must be the expected product.
    w->DBGrid1DblClick();
    QCOMPARE(w->PageControl1->currentWidget(), w->tsMontagem);
    QCOMPARE(w->productInHand(), qint64(product));
    QFETCH(QString, componentTyped);
    type(w->Edit1, componentTyped);
    // The component is picked by its code, not by its place in the list, and the label has to
    // follow the dataset's row without a click.
    pickRow(w->qryComponentes, component);
    QCOMPARE(w->lblCodigo->text(), QString::number(component));
    // Leaving the quantity box is what enables the insert button. An empty box becomes 1 on
    // leaving, and since click() does nothing on a disabled button, the line stored below also
    // proves that the button was enabled.
    w->edtQt->clear();
    QVERIFY(!w->btnInserir->isEnabled());
    w->edtQtExit();
    QCOMPARE(w->edtQt->text(), u"1"_s);
    w->btnInserir->click();
    // For product 11 without a bill and component 2 this gives "11>2:1"; an existing bill keeps
    // its lines in front, parted by a comma.
    const QString added = (before.isEmpty() ? QString() : before + u',') + u"%1>%2:1"_s.arg(product).arg(component);
    QCOMPARE(billOf(table, owner, product), added);
    QVERIFY(!w->btnInserir->isEnabled());
    // One comma parts two lines, so the commas plus one are the rows the grid must show.
    QVERIFY(gridRows(w->DBGrid3).size() == added.count(u',') + 1);

    // The insertion disabled the button. Leaving the box again enables it for the same component,
    // so that the second click gets as far as the duplicate check.
    w->edtQtExit();
    tests::dialogs().answer(Button::Ok);
    w->btnInserir->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Esta matéria já existe no produto em questão."_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    QCOMPARE(billOf(table, owner, product), added);

    // The line just added is the last one of the bill in description order.
    QVERIFY(w->qryMontagem->Locate(u"codigo"_s, component));
    // Answering No must leave the bill untouched. Only Yes removes the line, which brings the bill
    // back to what it was before the test added to it.
    tests::dialogs().answer(Button::No);
    w->ExcluirItem1Click();
    QCOMPARE(billOf(table, owner, product), added);
    tests::dialogs().answer(Button::Yes);
    w->ExcluirItem1Click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Deseja excluir esse item?"_s);
    QCOMPARE(billOf(table, owner, product), before);
}

// The keys that pick the list's product: Enter everywhere; where any
// character picks, a letter too (Enter is one of the characters).
void TestMontagemProducao::keysOnTheProductList_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("picks");
    QTest::newRow("antigo inacabado, Enter") << u"TfrmMontagemProdInacabado"_s << u"N"_s << int(Qt::Key_Return) << true;
    QTest::newRow("antigo inacabado, letra") << u"TfrmMontagemProdInacabado"_s << u"N"_s << int(Qt::Key_A) << true;
    QTest::newRow("antigo final, Enter") << u"TfrmMotagemProdutos"_s << u"N"_s << int(Qt::Key_Return) << true;
    QTest::newRow("antigo final, letra") << u"TfrmMotagemProdutos"_s << u"N"_s << int(Qt::Key_A) << false;
    QTest::newRow("novo inacabado, Enter") << u"TfrmNovaMontProdInacabados"_s << u"S"_s << int(Qt::Key_Return) << true;
    QTest::newRow("registro inacabado, Enter") << u"TfrmCadProdInacabado"_s << u"N"_s << int(Qt::Key_Return) << true;
}

void TestMontagemProducao::keysOnTheProductList()
{
    QFETCH(QString, window);
    QFETCH(QString, model);
    QFETCH(int, key);
    QFETCH(bool, picks);
    productionfixture::seed(model, u"S"_s);
    // billWindow does not build this register, so it is handled apart, and here the sign of a pick
    // is btnAlterar becoming enabled.
    if (window == u"TfrmCadProdInacabado") {
        TfrmCadProdInacabado w;
        type(w.Edit1, u"P"_s);
        QTest::keyClick(w.DBGrid1, Qt::Key(key));
        QCOMPARE(w.btnAlterar->isEnabled(), picks);
        return;
    }
    std::unique_ptr<BillWindow> w = billWindow(window);
    type(w->Edit2, window == u"TfrmMotagemProdutos" ? u"M"_s : u"T"_s);
    // Without a row in the list no key could pick anything, and the row that expects no pick would
    // pass for the wrong reason.
    QVERIFY(w->qryProdutos->Active() && !w->qryProdutos->IsEmpty());
    QTest::keyClick(w->DBGrid1, Qt::Key(key));
    // productInHand is 0 as long as no product has been picked.
    QCOMPARE(w->productInHand() != 0, picks);
}

// "Inserir" writes the product and the component shown: another product
// picked, or another component chosen, after the quantity box was left
// disables it until the box is left again.
void TestMontagemProducao::pendingLineIsTheOneShown()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    TfrmNovaMontProdutos w;
    pickRow(w.qryProdutos, 11);
    w.DBGrid1DblClick();
    pickRow(w.qryComponentes, 20);
    w.edtQtExit();
    QVERIFY(w.btnInserir->isEnabled());
    // The button was enabled for component 20 in product 11. If it stayed enabled after this
    // change of product, a click would write that line into product 10.
    pickRow(w.qryProdutos, 10);
    w.DBGrid1DblClick();
    QCOMPARE(w.productInHand(), qint64(10));
    QVERIFY(!w.btnInserir->isEnabled());

    // The second half keeps product 11 and changes the component instead, from 20 to 21, after the
    // box was left.
    pickRow(w.qryProdutos, 11);
    w.DBGrid1DblClick();
    w.edtQtExit();
    pickRow(w.qryComponentes, 21);
    QCOMPARE(w.lblCodigo->text(), u"21"_s);
    QVERIFY(!w.btnInserir->isEnabled());
    type(w.edtQt, u"3"_s);
    w.edtQtExit();
    w.btnInserir->click();
    // Only the line confirmed last is stored: component 20 never reached product 11, and product
    // 10 keeps its two lines.
    QCOMPARE(billOf(u"cadmaterial"_s, u"codprod"_s, 11), u"11>21:3"_s);
    QCOMPARE(billOf(u"cadmaterial"_s, u"codprod"_s, 10), u"10>20:1,10>21:4"_s);
}

void TestMontagemProducao::quantityTyped_data()
{
    QTest::addColumn<QString>("typed");
    // A text that starts with a digit is the quantity expected in the table; anything else is the
    // message expected in the box. quantityTyped tells them apart by the first character, so this
    // column must not be empty.
    QTest::addColumn<QString>("stored"); // or the refusal
    const QString noQuantity = u"A quantidade deve ser maior que zero."_s;
    QTest::newRow("ponto") << u"1.5"_s << u"1.5"_s;
    QTest::newRow("virgula") << u"1,5"_s << u"1.5"_s;
    // The point is a decimal mark in "1.5" but a thousands mark in "1.500", which is stored as
    // 1500.
    QTest::newRow("milhar") << u"1.500"_s << u"1500"_s;
    // An empty box means 1, whereas a typed zero is refused.
    QTest::newRow("vazio") << u""_s << u"1"_s;
    QTest::newRow("zero") << u"0"_s << noQuantity;
    QTest::newRow("negativo") << u"-2"_s << u"'-2' não é um valor válido: o valor não pode ser negativo."_s;
    QTest::newRow("casas_demais") << u"1,2345"_s
                                  << u"'1,2345' não é um valor válido: informe o valor com até três casas decimais."_s;
}

void TestMontagemProducao::quantityTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    productionfixture::seed(u"N"_s, u"S"_s);
    TfrmMotagemProdutos w;
    QVERIFY(w.qryProdutos->Locate(u"codigo"_s, 11));
    w.DBGrid1DblClick();
    // No row is picked by code here: the search leaves the list on component 1, hence the "11>1:"
    // expected at the end.
    type(w.Edit1, u"T"_s);
    w.edtQt->setText(typed);
    // "1500" starts with a digit and is stored; "'-2' não é..." starts with a quote and is a
    // refusal.
    const bool refused = !stored.front().isDigit();
    if (refused)
        tests::dialogs().answer(Button::Ok);
    platform::guarded([&] { w.edtQtExit(); });
    if (refused) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        // After a refusal the button stays disabled, so the bad quantity has no way into the bill.
        QVERIFY(!w.btnInserir->isEnabled());
        return;
    }
    w.btnInserir->click();
    QCOMPARE(billOf(u"cadmaterial"_s, u"codprod"_s, 11), u"11>1:"_s + stored);
}

// In the new model every level is a product row: a component that is the
// product itself, or whose own bill names the product, is refused and
// nothing is written. The same codes in the old model name different
// registers and make no loop.
void TestMontagemProducao::billThatWouldContainItself_data()
{
    QTest::addColumn<int>("level"); // 0 finished, 1 unfinished
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("component");
    QTest::addColumn<bool>("refused");
    QTest::newRow("final de si mesmo") << 0 << u"S"_s << 10 << 10 << true;
    QTest::newRow("inacabado de si mesmo") << 1 << u"S"_s << 20 << 20 << true;
    // The bill of 20 names 30, so putting 20 into 30 would close a loop.
    QTest::newRow("final por um inacabado que o contem") << 0 << u"S"_s << 30 << 20 << true;
    // The loop also runs across the levels: finished product 10 has 20 in its bill, so 20 cannot
    // take 10.
    QTest::newRow("inacabado por um final que o contem") << 1 << u"S"_s << 20 << 10 << true;
    // Product 20 uses 30 and not 11, so this line is accepted and written.
    QTest::newRow("outro inacabado") << 0 << u"S"_s << 11 << 20 << false;
    QTest::newRow("antigo, mesmos codigos") << 0 << u"N"_s << 1 << 1 << false;
}

void TestMontagemProducao::billThatWouldContainItself()
{
    QFETCH(int, level);
    QFETCH(QString, model);
    QFETCH(int, product);
    QFETCH(int, component);
    QFETCH(bool, refused);
    productionfixture::seed(model, u"S"_s);
    // Adding up both tables lets one count serve both levels, and a line written to either table
    // shows in it.
    const auto count = [] {
        return tests::scalar(u"select (select count(*) from cadmaterial) + (select count(*) from cadmaterialprodi)"_s)
            .toInt();
    };
    const int before = count();
    // Calls the rule directly, without a window, so no message box needs an answer.
    const production::BillRefusal refusal = production::addBillLine(
        level == 0 ? production::Level::Finished : production::Level::Unfinished,
        model == u"S" ? production::Model::New : production::Model::Old, product, component, 1);
    // An accepted row only has to differ from ContainsItself here; the count below proves that its
    // line was really written.
    QCOMPARE(refusal == production::BillRefusal::ContainsItself, refused);
    QCOMPARE(count(), before + (refused ? 0 : 1));
}

void TestMontagemProducao::rawMaterialRegister()
{
    productionfixture::seed(u"N"_s, u"S"_s);
    TfrmCadMateriaPrima w;
    // This list is filled as soon as the window is built, before anything is typed in the search
    // box.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|MADEIRA|M2"_s, u"2|PARAFUSO|UN"_s}));
    type(w.Edit1, u"PA"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|PARAFUSO|UN"_s});
    w.btnNovoClick();
    // Cancelling a new row writes nothing.
    type(w.edtDescricao, u"COLA"_s);
    w.btnCancelarClick();
    QCOMPARE(tests::scalar(u"select count(*) from cadmateriaprima"_s).toInt(), 2);
    w.btnNovoClick();
    // While a new row is being edited it can be saved, but the window's exit button is disabled.
    QCOMPARE(w.btnSalvar->isEnabled(), true);
    QCOMPARE(w.btnSair->isEnabled(), false);
    type(w.edtDescricao, u"cola branca"_s);
    type(w.edtCodProd, u"31"_s);
    w.btnSalvarClick();
    // The cancelled row used up no code: the saved one gets 3, right after the two seeded. The
    // description typed in lower case is stored in capitals, and the unit and quantity left alone
    // become UN and 0.
    QCOMPARE(tests::scalar(u"select concat_ws('|', descricao, unidade, codusuario, usuario, dtcadastro, qt, "
                           "codendereco, codprod) from cadmateriaprima where codmateria = 3"_s)
                 .toString(),
             u"COLA BRANCA|UN|1|JOAO|2026-03-16|0|0|31"_s);
    type(w.Edit1, QString());
    // An emptied search box brings back the whole list, in order of description and not of code,
    // so row 3 comes first.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"3|COLA BRANCA|UN"_s, u"1|MADEIRA|M2"_s, u"2|PARAFUSO|UN"_s}));
    // Picked from the list and changed: the unit follows the radio group.
    QVERIFY(w.list()->Locate(u"codmateria"_s, 1));
    // The double click brings the located row into the form, and btnAlterar then opens it for
    // editing before the unit is changed.
    w.DBGrid1DblClick();
    w.btnAlterarClick();
    w.findChild<QRadioButton *>(u"rgUnidade4"_s)->click(); // Quilos
    w.btnSalvarClick();
    QCOMPARE(tests::scalar(u"select unidade from cadmateriaprima where codmateria = 1"_s).toString(), u"KG"_s);
}

void TestMontagemProducao::unfinishedProductRegister()
{
    productionfixture::seed(u"N"_s, u"S"_s);
    TfrmCadProdInacabado w;
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    // Unlike the raw material register, this one shows no rows until a search is typed.
    QVERIFY(!w.list()->Active() || w.list()->IsEmpty());
    type(w.Edit1, u"P"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|PE"_s});
    w.btnNovoClick();
    type(w.edtDescricao, u"GAVETA"_s);
    // A sector of blanks counts as not filled in: leaving the box has to put something valid
    // there, and the saved row below shows sector 1.
    w.edtSetor->setText(u"  "_s);
    w.edtSetorExit();
    w.btnSalvarClick();
    QCOMPARE(tests::scalar(u"select concat_ws('|', descricao, unidade, setorprod, usuario) from cadprodinacabado "
                           "where codprodi = 3"_s)
                 .toString(),
             u"GAVETA|UN|1|JOAO"_s);
    // Any letter typed on the list picks its row.
    type(w.Edit1, u"G"_s);
    QTest::keyClick(w.DBGrid1, Qt::Key_A);
    // The key must leave the table on the new row, the one the search for "G" listed, with editing
    // enabled for it.
    QCOMPARE(w.table()->FieldByName(u"codprodi"_s).AsInteger(), 3);
    QVERIFY(w.btnAlterar->isEnabled());
}

TARVELO_TEST_MAIN(TestMontagemProducao)
#include "tst_montagemproducao.moc"
