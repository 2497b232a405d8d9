/*
 * Drives the window that works out a product's costs, margin and sale price, and compares its
 * fields with the stored row. A test seeds four products, picks one from the list, clicks
 * btnAlterar to open the fields, changes figures and ends with btnSalvar or btnCancelar. Figures
 * are worked out when a field is left, so helpers send the focus events that a window not on
 * screen wouldn't get. Dialog answers must be queued before the action that opens the dialog.
 */
#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "platform/radiogroup.h"
#include "stock/costs/tfrmcalculodecustos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Expected lists name the buttons in this order, since comparing two string lists depends on
// order.
const QStringList kButtons{u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s};

// Sends both focus events straight to the field, so its handlers run without a visible window and
// have finished on return. After typeAndLeave has typed, the focus-in handler already sees the new
// text.
void leaveField(QWidget *field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void typeAndLeave(QLineEdit *edit, const QString &text)
{
    type(edit, text);
    leaveField(edit);
}

// Pastes over what the field holds (past the keys' filter) and leaves it.
void pasteAndLeave(QLineEdit *edit, const QString &text)
{
    // Focus comes in before the text changes here, as it does for a user, so the focus-in handler
    // still sees the old figure.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->selectAll();
    edit->insert(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// A raw material, an unfinished product and two finished products, one of
// them deleted.
void seed(const QString &regime = u"3"_s)
{
    // The company row is updated when it already exists, so a test can seed again with another
    // regime after emptying cadprod alone.
    tests::exec(u"insert into cadempresa (codempresa, razaosocial, cnpj, regrecolhimento) "
                u"values (1, 'EMPRESA', '11.222.333/0001-81', ?) "
                u"on duplicate key update regrecolhimento = values(regrecolhimento)"_s,
                {regime});
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia, codfabricante, und, materiaprima, "
                u"excluido, qtestoque, pcompra, punit, percomis, PerComissExt, custocont) values "
                u"(1, 'ARAME DE COBRE', 'MP0001', 'F-1', 'KG', 'S', 'N', 5, 4, 0, 0, 0, 3), "
                u"(2, 'BASE DE ANEL', 'PI0001', 'F-2', 'UN', 'I', 'N', 0, 6, 8, 0, 0, 5), "
                u"(3, 'CORRENTE', 'CO0001', 'F-3', 'UN', 'N', 'N', 2, 10, 20, 10, 0, 9), "
                u"(4, 'DESCONTINUADO', 'CO0002', 'F-4', 'UN', 'N', 'S', 0, 1, 2, 0, 0, 0)"_s);
}

// The columns go into the SQL as text, so they may be expressions. concat_ws skips NULLs, which
// shortens the result; wrap a column in ifnull when a NULL has to be seen.
QString stored(const QString &columns, int codprod)
{
    return tests::scalar(u"select concat_ws('|', %1) from cadprod where codprod = ?"_s.arg(columns), {codprod})
        .toString();
}

// Emits the grid's own signal so that the window loads the product by its usual path. The product
// must be in the list as filtered at that moment.
void pick(TfrmCalculoDeCustos &w, int codprod)
{
    QVERIFY(w.qryLista->Locate(u"codprod"_s, codprod));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
}

// Sends a mouse press to the frame itself. The margin field is still closed after btnAlterar, and
// margemFormaOPrecoESalva expects it open after this press.
void clickCostsFrame(TfrmCalculoDeCustos &w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.grpCustos, &press);
}

} // namespace

class TestCalculoDeCustos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        CurrentLogin = u"MARIA"_s;
        CurrentUserCode = u"7"_s;
    }
    // Products have fixed codes from 1 to 4, so they are removed before another test seeds the
    // same ones.
    void cleanup()
    {
        tests::truncate({u"cadprod"_s});
        tests::TestCase::cleanup();
    }

    void listaFiltraEEscolhe();
    void margemFormaOPrecoESalva();
    void compraMudaAMargemIpiMudaOPreco();
    void precosGuardamTresCasas();
    void compraGuardaQuatroCasas();
    void compraDigitadaNoTecladoNumerico();
    void precoZeradoPergunta();
    void regimeSemCreditoTravaCreditos();
    void cancelarNaoGrava();
    void consultaRapidaPorChave();
    void tabPassaAoProximoCampo();
};

void TestCalculoDeCustos::listaFiltraEEscolhe()
{
    seed();
    TfrmCalculoDeCustos w;
    QCOMPARE(gridRows(w.DBGrid1).size(), 3); // the deleted product is left out
    QCOMPARE(w.lblQuantidade->text(), u"03"_s);
    w.rgTipoProduto->setItemIndex(0);
    Q_EMIT w.rgTipoProduto->itemClicked(0);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|F-1|MP0001|ARAME DE COBRE|KG|5,00|0,000"_s});
    w.rgTipoProduto->setItemIndex(3);
    Q_EMIT w.rgTipoProduto->itemClicked(3);
    w.cbNaoMostrarExcluidos->click();
    QCOMPARE(gridRows(w.DBGrid1).size(), 4);
    // The text stands at the start of one description, CORRENTE. It also occurs inside ARAME DE
    // COBRE and DESCONTINUADO and starts two references, so a single row shows a match on the
    // beginning of the description, whatever the case.
    type(w.Edit1, u"co"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // Limits the list to products with a zero sale price; CORRENTE sells at 20, so nothing is
    // left.
    w.cbPrVendaZerado->click();
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
    w.cbPrVendaZerado->click();
    type(w.Edit1, QString());
    QCOMPARE(gridRows(w.DBGrid1).size(), 4);

    QCOMPARE(enabledButtons(&w, kButtons), QStringList{u"btnSair"_s});
    pick(w, 1);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    // isHidden is used because the window is never shown: isVisible would be false for any button
    // in it.
    QVERIFY(w.btnMateria->isHidden());
    QVERIFY(w.btnCalcular->isHidden());
    pick(w, 3);
    QCOMPARE(w.lbldescricao->text(), u"CORRENTE"_s);
    QCOMPARE(w.btnMateria->text(), u"Produto Inacabado"_s);
    QVERIFY(!w.btnMateria->isHidden());
    QVERIFY(!w.btnCalcular->isHidden());
    QVERIFY(!w.btnMateria->isEnabled());
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnAlterar"_s, u"btnSair"_s}));
    QVERIFY(!w.edtPCompra->isEnabled());

    // The accounting cost is changed only while the sheet is being changed.
    tests::dialogs().answer(Button::Ok);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lblcustocont, &dbl);
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Clique em alterar primeiro."_s);
    QCOMPARE(boxes[0].title, u"Atenção"_s);

    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QVERIFY(w.btnMateria->isEnabled());
    QVERIFY(w.btnCalcular->isEnabled());
    QVERIFY(w.edtPCompra->isEnabled());
    QVERIFY(!w.edtPerLucro->isEnabled());
    QVERIFY(!w.edtDebIPI->isEnabled());
    QVERIFY(!w.edtvllucromempreco->isEnabled());
    QVERIFY(!w.Edit2->isEnabled());
    // A blank lowest price starts at the purchase price.
    QCOMPARE(w.edtMenorPreco->text(), u"10,000"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

void TestCalculoDeCustos::margemFormaOPrecoESalva()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    typeAndLeave(w.edtComissao, u"0"_s);
    clickCostsFrame(w);
    QVERIFY(w.edtPerLucro->isEnabled());
    typeAndLeave(w.edtPerLucro, u"30"_s);
    QCOMPARE(w.figureEdit(u"pcusto"_s)->text(), u"10,00"_s);
    // The margin is a share of the sale price, not of the cost: 10 / (1 - 0.30) = 14.2857, rounded
    // to 14.29 and shown with three decimals. The profit is 14.29 - 10 = 4.29.
    QCOMPARE(w.edtPUnit->text(), u"14,290"_s);
    QCOMPARE(w.figureEdit(u"lucrozero"_s)->text(), u"10,00"_s);
    QCOMPARE(w.figureEdit(u"vllucro"_s)->text(), u"4,29"_s);

    typeAndLeave(w.edtMenorPreco, u"12,5"_s);
    // The lowest price follows the same rule: 12.50 - 10 = 2.50, which is 20 percent of 12.50.
    QCOMPARE(w.edtvllucromempreco->text(), u"2,50"_s);
    QCOMPARE(w.figureEdit(u"perclucromenorpreco"_s)->text(), u"20,00"_s);

    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Alteração salva com sucesso."_s);
    QCOMPARE(boxes[0].title, u"Informação"_s);
    QCOMPARE(stored(u"pcusto, punit, lucrozero, vllucro, perlucro, vlmenorpreco, vllucromenpreco, "
                    u"usuariocusto, loginusuariocusto, dtultcusto, comissionado"_s,
                    3),
             u"10|14.29|10|4.29|30|12.5|2.5|7|MARIA|2026-03-16|N"_s);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnAlterar"_s, u"btnSair"_s}));
    QCOMPARE(w.qryLista->FieldByName(u"codprod"_s).AsInteger(), 3);
}

// A new purchase price keeps the sale price and moves the margin; a new IPI
// keeps the margin and moves the price.
void TestCalculoDeCustos::compraMudaAMargemIpiMudaOPreco()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    typeAndLeave(w.edtComissao, u"0"_s); // price 20 over cost 10, no commission
    typeAndLeave(w.edtPUnit, u"20"_s);
    // With the price typed, the margin is what gets worked out: (20 - 10) / 20 = 50 percent. At a
    // purchase price of 12 it falls to (20 - 12) / 20 = 40.
    QCOMPARE(w.edtPerLucro->text(), u"50,00"_s);
    typeAndLeave(w.edtPCompra, u"12"_s);
    QCOMPARE(w.edtPUnit->text(), u"20,000"_s);
    QCOMPARE(w.edtPerLucro->text(), u"40,00"_s);
    QCOMPARE(w.figureEdit(u"pcusto"_s)->text(), u"12,00"_s);
    typeAndLeave(w.edtIpiEnt, u"10"_s);
    QCOMPARE(w.figureEdit(u"vlipi"_s)->text(), u"1,20"_s);
    // IPI is 10 percent of 12, so the cost is 12 + 1.20 = 13.20. Keeping the 40 percent margin
    // gives 13.20 / 0.60 = 22.
    QCOMPARE(w.figureEdit(u"pcusto"_s)->text(), u"13,20"_s);
    QCOMPARE(w.edtPerLucro->text(), u"40,00"_s);
    QCOMPARE(w.edtPUnit->text(), u"22,000"_s);
    // Nothing reaches the row before "Salvar".
    QCOMPARE(stored(u"pcompra, punit"_s, 3), u"10|20"_s);

    // The reference price keeps the ten-thousandth a purchase price keeps
    // (a figure past it is refused as it is left, never cut); its excess
    // over the purchase price is cost.
    tests::dialogs().answer(Button::Ok);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.edtGerencial, &in);
    type(w.edtGerencial, u"12,34567"_s);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.edtGerencial, &out);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'12,34567' não é um valor válido: informe o valor com até quatro casas decimais."_s});
    typeAndLeave(w.edtGerencial, u"12,3456"_s);
    QCOMPARE(w.edtGerencial->text(), u"12,3456"_s);
    // The reference price exceeds the purchase price by 0.3456, so the cost is 13.20 + 0.3456 =
    // 13.5456, shown as 13,55. The price follows as 13.5456 / 0.60 = 22.576, rounded to 22.58.
    QCOMPARE(w.figureEdit(u"pcusto"_s)->text(), u"13,55"_s);
    QCOMPARE(w.edtPUnit->text(), u"22,580"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

// The unit and lowest prices keep three decimals, the purchase price, the
// reference price and the freight four, as a purchase price does on every
// screen; a figure pasted past them is refused in words that say how many it
// keeps, and a pasted decimal dot is the comma.
void TestCalculoDeCustos::precosGuardamTresCasas()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    typeAndLeave(w.edtComissao, u"0"_s);
    const QList<std::tuple<QLineEdit *, QString, QString>> pasted{
        {w.edtMenorPreco, u"12,3456"_s,
         u"'12,3456' não é um valor válido: informe o valor com até três casas decimais."_s},
        {w.edtPCompra, u"12,34567"_s,
         u"'12,34567' não é um valor válido: informe o valor com até quatro casas decimais."_s},
        {w.edtGerencial, u"1.2.3"_s, u"'1.2.3' não é um valor numérico válido"_s}};
    // A refused figure is replaced by 10 before the next pass, so the fields end up valid and the
    // cost is back at 10 for the checks after the loop.
    for (const auto &[edit, text, message] : pasted) {
        tests::dialogs().answer(Button::Ok);
        pasteAndLeave(edit, text);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
        typeAndLeave(edit, u"10"_s);
    }

    // The margin is (14.285 - 10) / 14.285 = 29.996 percent, shown as 30,00. The typed price must
    // stay as it is; worked out again from 30 percent it would turn into 14.29.
    typeAndLeave(w.edtPUnit, u"14,285"_s);
    QCOMPARE(w.edtPUnit->text(), u"14,285"_s);
    QCOMPARE(w.edtPerLucro->text(), u"30,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alteração salva com sucesso."_s});
    QCOMPARE(stored(u"pcompra, punit, vlmenorpreco"_s, 3), u"10|14.285|10"_s);

    // A price another screen worked out to the ten-thousandth (index times
    // gold) was not typed here: the product is saved with it untouched.
    tests::exec(u"update cadprod set punit = 36.8288 where codprod = 2"_s);
    w.close();
    TfrmCalculoDeCustos other;
    // The stored price has four decimals, one more than this field accepts when typed. Saving
    // without touching it must neither refuse nor round it.
    pick(other, 2);
    other.btnAlterar->click();
    tests::dialogs().answer(Button::Ok);
    other.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alteração salva com sucesso."_s});
    QCOMPARE(stored(u"punit"_s, 2), u"36.8288"_s);
}

// A purchase price, the reference price and the freight typed or pasted
// with four decimals are kept, shown and stored as they are; a pasted
// decimal dot is the comma the keys make of a typed one.
void TestCalculoDeCustos::compraGuardaQuatroCasas()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    pasteAndLeave(w.edtPCompra, u"12.3456"_s);
    pasteAndLeave(w.edtGerencial, u"12,3457"_s);
    typeAndLeave(w.edtVlFreteEnt, u"0.0123"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(QStringList({w.edtPCompra->text(), w.edtGerencial->text(), w.edtVlFreteEnt->text()}),
             (QStringList{u"12,3456"_s, u"12,3457"_s, u"0,0123"_s}));
    // The cost takes them whole: 12,3456 + 0,0123 + 0,0001 of excess.
    QCOMPARE(w.figureEdit(u"pcusto"_s)->text(), u"12,36"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alteração salva com sucesso."_s});
    QCOMPARE(stored(u"pcompra, gerencial, vlfrete"_s, 3), u"12.3456|12.3457|0.0123"_s);
}

// A purchase price typed on the numeric keypad: its "." types the decimal
// comma, so "1.500" is one real and a half as the field shows it, never
// fifteen hundred.
void TestCalculoDeCustos::compraDigitadaNoTecladoNumerico()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    typeAndLeave(w.edtPCompra, u"1.500"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Compares the beginning alone, which leaves open how many zeros the field shows after 1,5.
    QVERIFY2(w.edtPCompra->text().startsWith(u"1,5"_s), qPrintable(w.edtPCompra->text()));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alteração salva com sucesso."_s});
    QCOMPARE(stored(u"pcompra + 0"_s, 3), u"1.5"_s);
}

void TestCalculoDeCustos::precoZeradoPergunta()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    // Yes: back to the price, nothing worked out.
    tests::dialogs().answer(Button::Yes);
    typeAndLeave(w.edtPUnit, u"0"_s);
    auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             u"Não se pode deixar esse valor igual a zero. Deseja informar um valor válido agora?"_s);
    QCOMPARE(boxes[0].title, u"Informação"_s);
    QCOMPARE(boxes[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(w.edtPerLucro->text(), u"0,00"_s);
    // No: the margin of a zero price cannot be worked out, and nothing changes.
    tests::dialogs().answer(Button::No);
    // Answering No leads to a second message, so two answers are queued here against one for Yes.
    tests::dialogs().answer(Button::Ok);
    typeAndLeave(w.edtPUnit, u"0"_s);
    boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[1].text.startsWith(u"Com o preço unitário zerado"_s));
    QCOMPARE(w.edtPerLucro->text(), u"0,00"_s);
    QCOMPARE(w.figureEdit(u"vlcomissao"_s)->text(), u"0,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

void TestCalculoDeCustos::regimeSemCreditoTravaCreditos()
{
    // Regime 7 closes the four credit fields and regime 3 opens them, while IPI stays open under
    // both. The regime is stored before the window is created, and cadprod is emptied after a pass
    // so that seed can insert the same codes again.
    for (const QString &regime : {u"7"_s, u"3"_s}) {
        seed(regime);
        TfrmCalculoDeCustos w;
        pick(w, 3);
        w.btnAlterar->click();
        for (QLineEdit *e : {w.edtCredPisCofins, w.edtCredCofins, w.edtPercIcmsFrete, w.edtCredIcms})
            QCOMPARE(e->isEnabled(), regime != u"7");
        QVERIFY(w.edtIpiEnt->isEnabled());
        tests::dialogs().answer(Button::Ok);
        w.btnCancelar->click();
        tests::truncate({u"cadprod"_s});
    }
}

void TestCalculoDeCustos::cancelarNaoGrava()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.btnAlterar->click();
    typeAndLeave(w.edtIpiEnt, u"10"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    // value(0) gives an empty entry when no dialog was shown, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(tests::dialogs().take().value(0).text, u"Alteração cancelada com sucesso."_s);
    QCOMPARE(w.edtPUnit->text(), u"20,000"_s);
    // The typed IPI must not have reached the row. Without ifnull, the NULL in percipi would
    // vanish from the joined string.
    QCOMPARE(stored(u"ifnull(percipi, 'nulo'), ifnull(pcusto, 0), punit"_s, 3), u"nulo|0|20"_s);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnAlterar"_s, u"btnSair"_s}));
}

void TestCalculoDeCustos::consultaRapidaPorChave()
{
    seed();
    TfrmCalculoDeCustos w;
    // Pairs a search option with a key: 0 looks up the maker's code, 1 the reference and 3 the
    // product code. The last pair leaves ARAME DE COBRE loaded, which the failed search below must
    // not replace.
    const QList<std::pair<int, QString>> keys{
        {0, u"F-2"_s}, {1, u"CO0001"_s}, {3, u"1"_s}};
    const QStringList expected{u"BASE DE ANEL"_s, u"CORRENTE"_s, u"ARAME DE COBRE"_s};
    for (int i = 0; i < keys.size(); ++i) {
        w.rgFiltros->setItemIndex(keys[i].first);
        typeAndLeave(w.Edit2, keys[i].second);
        QCOMPARE(w.lbldescricao->text(), expected[i]);
        QVERIFY(w.btnAlterar->isEnabled());
    }
    tests::dialogs().answer(Button::Ok);
    w.rgFiltros->setItemIndex(1);
    typeAndLeave(w.Edit2, u"XX9999"_s);
    QCOMPARE(tests::dialogs().take().value(0).text, u"Produto não encontrado."_s);
    QCOMPARE(w.lbldescricao->text(), u"ARAME DE COBRE"_s);
}

// The figure fields refuse letters but let Tab take the user on.
void TestCalculoDeCustos::tabPassaAoProximoCampo()
{
    seed();
    TfrmCalculoDeCustos w;
    pick(w, 3);
    w.show();
    // Real key presses and hasFocus need an active window, so this test shows it and waits. Focus
    // may arrive a little after the click, hence QTRY_VERIFY, which keeps checking for a while.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.btnAlterar->click();
    QTRY_VERIFY(w.edtPCompra->hasFocus());
    QTest::keyClick(w.edtPCompra, Qt::Key_A);
    // The text is still the loaded 10, so the letter was dropped. A filter that swallowed Tab as
    // well would keep the user in the field, which the next key checks.
    QCOMPARE(w.edtPCompra->text(), u"10"_s);
    QTest::keyClick(w.edtPCompra, Qt::Key_Tab);
    QVERIFY(!w.edtPCompra->hasFocus());
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

TARVELO_TEST_MAIN(TestCalculoDeCustos)
#include "tst_calculodecustos.moc"
