/*
 * Drives the product cost sheet and the raw-material windows it opens against a seeded database,
 * then compares what the widgets show and what the tables hold. A test seeds parameters and rows
 * first, opens the sheet and registers handlers and answers for the windows to come before the
 * click that raises them. The handlers run inside that click, fill local variables and close the
 * window; checks on those follow once the click returns. Recorded dialogs are shared state, so a
 * test empties them between steps to tell one step's messages from the next.
 */
#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "stock/costs/rawmaterialwindows.h"
#include "stock/costs/tfrmcalculodecustos.h"
#include "tests/support/seed.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Focus events are sent straight to the widget, so a field can be finished even in a window that
// is not shown or active. The pair goes in the order a real visit has, entering before leaving.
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

// The message boxes shown since the last look, the windows left out.
QList<tests::RecordedDialog> boxes()
{
    // Taking the record empties it, windows included, so a call whose result is dropped serves to
    // clear what earlier steps showed.
    QList<tests::RecordedDialog> shown;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        if (d.kind == tests::RecordedDialog::Kind::Box)
            shown << d;
    return shown;
}

// "N" selects the old model and "S" the new one. The parameters are seeded before the update, as
// an update on an empty table changes nothing. The company row is not among the tables truncated
// in cleanup(), so the insert has to work whether row 1 is there already or not.
void seedModel(const QString &usaMontagemNova)
{
    tests::seedParameters(1, u"N"_s);
    tests::exec(u"update cadparametos set UsaMontagemNova = ?"_s, {usaMontagemNova});
    tests::exec(u"insert into cadempresa (codempresa, razaosocial, regrecolhimento) values (1, 'EMPRESA', '3') "
                u"on duplicate key update regrecolhimento = values(regrecolhimento)"_s);
}

// Finished product 3 (cost sheet figures: purchase 10, price 20, commission
// 10 %, accounting cost 9).
void seedFinished()
{
    // The reference price (gerencial) is left out, so an untouched sheet shows it as 0,00.
    tests::exec(u"insert into cadprod (codprod, descricao, und, materiaprima, excluido, pcompra, punit, "
                u"percomis, custocont) values (3, 'CORRENTE', 'UN', 'N', 'N', 10, 20, 10, 9)"_s);
}

// Old model: raw material 1 (cost 12, margin amount 2) used 3 times in the
// unfinished product 1, which product 3 uses twice.
void seedOldBill()
{
    // The second material has null prices on purpose: it exercises how blank costs are listed and
    // how they behave once typed over.
    tests::exec(u"insert into cadmateriaprima (codmateria, descricao, unidade, prcompra, pcusto, vlmargem) "
                u"values (1, 'ARAME', 'KG', 10, 12, 2), (2, 'FECHO', 'UN', null, null, null)"_s);
    tests::exec(u"insert into cadprodinacabado (codprodi, descricao, unidade) values (1, 'ELO', 'UN')"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (3, 1, 2)"_s);
    tests::exec(u"insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (1, 1, 3), (1, 2, 1)"_s);
}

// New model: product 3 is made of two unfinished products, 5 (twice) and 6.
void seedNewBill()
{
    // In this model the components are themselves rows of cadprod, marked 'I', and codprodi points
    // at them instead of at cadprodinacabado. The three cost columns differ in each row, so each
    // expected total shows which column it was summed from.
    tests::exec(u"insert into cadprod (codprod, descricao, und, materiaprima, excluido, pcusto, PCustoCont, "
                u"custocont) values (5, 'ELO', 'UN', 'I', 'N', 4, 3.5, 3), "
                u"(6, 'FECHO', 'UN', 'I', 'N', 2.25, 2, 1.5)"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (3, 5, 2), (3, 6, 1)"_s);
}

// Joins the columns of one row with bars for a single comparison. Table and column names go into
// the text, only the code is bound. concat_ws skips nulls without leaving an empty place: 9, null
// and 3 come back as "9|3", so wrap a column that may be null in ifnull. No matching row gives an
// empty string.
QString stored(const QString &columns, const QString &table, const QString &key, int code)
{
    return tests::scalar(u"select concat_ws('|', %1) from %2 where %3 = ?"_s.arg(columns, table, key), {code})
        .toString();
}

// The cost sheet on product 3, being changed.
void openSheet(TfrmCalculoDeCustos &w)
{
    // A failed check in this helper returns from the helper only; the test that called it carries
    // on with the failure already recorded.
    QVERIFY(w.qryLista->Locate(u"codprod"_s, 3));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    w.btnAlterar->click();
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared, with init() before and
// cleanup() after it, and again for each data row. A slot ending in _data supplies the rows of the
// test it is named after.
class TestCustosMateriaPrima : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The base class's init() is hidden by this one and has to be called by hand. The login and
    // user code are globals, set again for each test so that none depends on an earlier one or on
    // a login window.
    void init()
    {
        tests::TestCase::init();
        CurrentLogin = u"MARIA"_s;
        CurrentUserCode = u"7"_s;
    }
    void cleanup()
    {
        // The seeds insert fixed codes, so rows left by one test would mix with the next one's. A
        // test that fills another table needs that table added here.
        tests::truncate({u"cadprod"_s, u"cadmateriaprima"_s,
                         u"cadprodinacabado"_s, u"cadmaterial"_s, u"cadmaterialprodi"_s});
        tests::TestCase::cleanup();
    }

    void modeloAntigoAplicaOsTotais();
    void naoAplicarDeixaAPlanilha();
    void precoDeTresCasasAplicadoEGravado();
    void modeloNovoGravaOCustoContabil();
    void custoDaMateriaPrimaRecalculaEGrava();
    void produtosInacabadosEMateriasPrimas();
    void custoContabilGravaAPlanilhaPendente();
    void sairRecusadoDizOQueMudou();
    void sairRecusadoNoValorDigitadoSegue();
    void sairClicadoTerminaOCampoDigitado_data();
    void sairClicadoTerminaOCampoDigitado();
};

void TestCustosMateriaPrima::modeloAntigoAplicaOsTotais()
{
    seedModel(u"N"_s);
    seedFinished();
    seedOldBill();
    TfrmCalculoDeCustos w;
    openSheet(w);
    QStringList rows;
    QStringList totals;
    // The handler is matched by class name, which is also what the cast inside relies on. It
    // captures locals by reference; that holds because it runs while the click on btnCalcular
    // below is still in progress.
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        auto *calc = static_cast<TfrmCalcMateriaPrima *>(d);
        rows = gridRows(calc->DBGrid1);
        totals = QStringList{calc->lblProduto->text(), calc->lblTotalItens->text(),
                             calc->lblTotalCusto->text(), calc->lblTotalAquisicao->text(),
                             calc->lblTotalConcorrente->text()};
        // The answer is queued before the click, since the question comes up inside it.
        tests::dialogs().answer(Button::Yes);
        calc->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    // Cost is 3 x 12 = 36; acquisition is cost less margin, 3 x (12 - 2) = 30. These sums are for
    // one ELO: the quantity 2 in which the product uses it does not enter. Null prices list as a
    // cost of 0,00 and a blank acquisition, and add nothing.
    QCOMPARE(rows, (QStringList{u"1|ARAME|3,000|KG|12,00|36,0000|10,00|30,00"_s,
                                u"2|FECHO|1,000|UN|0,00|0,0000||0,00"_s}));
    QCOMPARE(totals, (QStringList{u"CORRENTE"_s, u"2"_s, u"36,00"_s, u"30,00"_s, u"0,00"_s}));
    const auto shown = boxes();
    QCOMPARE(shown.value(0).text, u"Deseja aplicar esse valor de custo da matéria-prima na planilha de custo?"_s);
    QCOMPARE(shown.value(0).buttons, platform::Buttons(Button::Yes | Button::No));

    // Purchase and reference price at the acquisition total, price and lowest
    // price at the cost total, the margin worked out again; the accounting
    // cost stays.
    QCOMPARE(w.edtPCompra->text(), u"30,00"_s);
    QCOMPARE(w.edtGerencial->text(), u"30,00"_s);
    QCOMPARE(w.edtPUnit->text(), u"36,000"_s);
    QCOMPARE(w.edtMenorPreco->text(), u"36,000"_s);
    // At a price of 36 the 10 % commission is 3,60. What remains after the purchase price is 36 -
    // 3,60 - 30 = 2,40, which is 6,67 % of the price.
    QCOMPARE(w.figureEdit(u"vlcomissao"_s)->text(), u"3,60"_s);
    QCOMPARE(w.edtPerLucro->text(), u"6,67"_s);
    QCOMPARE(w.edtvllucromempreco->text(), u"2,40"_s);
    QCOMPARE(w.lblcustocont->text(), u"9,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    // The stored figures are formatted by the database, with a point and no padding, unlike the
    // text in the fields.
    QCOMPARE(stored(u"pcompra, gerencial, punit, vlmenorpreco, custocont"_s, u"cadprod"_s, u"codprod"_s, 3),
             u"30|30|36|36|9"_s);
}

// A fraction of a kilogram gives a price of three decimals, which the unit
// and lowest prices keep: it is saved as shown.
void TestCustosMateriaPrima::precoDeTresCasasAplicadoEGravado()
{
    seedModel(u"N"_s);
    seedFinished();
    // With no margin the acquisition equals the cost. The quantity 0.333 at 10.01 makes 3.33333,
    // shown as 3,333; rounding to two decimals would give 3,33 and fail the checks below.
    tests::exec(u"insert into cadmateriaprima (codmateria, descricao, unidade, prcompra, pcusto, vlmargem) "
                u"values (1, 'ARAME', 'KG', 10.01, 10.01, 0)"_s);
    tests::exec(u"insert into cadprodinacabado (codprodi, descricao, unidade) values (1, 'ELO', 'UN')"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (3, 1, 1)"_s);
    tests::exec(u"insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (1, 1, 0.333)"_s);
    TfrmCalculoDeCustos w;
    openSheet(w);
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        tests::dialogs().answer(Button::Yes);
        static_cast<TfrmCalcMateriaPrima *>(d)->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    QCOMPARE(w.edtPUnit->text(), u"3,333"_s);
    QCOMPARE(w.edtMenorPreco->text(), u"3,333"_s);
    // Drops the question about applying the cost, so the list compared after saving holds the
    // success message alone.
    boxes();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Alteração salva com sucesso."_s});
    QCOMPARE(stored(u"punit, vlmenorpreco"_s, u"cadprod"_s, u"codprod"_s, 3), u"3.333|3.333"_s);
}

void TestCustosMateriaPrima::naoAplicarDeixaAPlanilha()
{
    seedModel(u"N"_s);
    seedFinished();
    seedOldBill();
    TfrmCalculoDeCustos w;
    openSheet(w);
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        tests::dialogs().answer(Button::No);
        static_cast<TfrmCalcMateriaPrima *>(d)->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    // Declining leaves the seeded 10 and 20 in place, and the reference price at the 0,00 it had
    // from the start.
    QCOMPARE(w.edtPCompra->text(), u"10,00"_s);
    QCOMPARE(w.edtPUnit->text(), u"20,000"_s);
    QCOMPARE(w.edtGerencial->text(), u"0,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

// A finished product made of two unfinished products takes the sum of their
// costs without the reference excess as its reference price and of their
// accounting costs as its own, written at "Salvar".
void TestCustosMateriaPrima::modeloNovoGravaOCustoContabil()
{
    seedModel(u"S"_s);
    seedFinished();
    seedNewBill();
    TfrmCalculoDeCustos w;
    openSheet(w);
    QStringList rows;
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        auto *calc = static_cast<TfrmCalcMateriaPrima *>(d);
        rows = gridRows(calc->DBGrid1);
        rows << calc->lblTotalConcorrente->text();
        // A component of the new model keeps its costs on its own sheet.
        tests::dialogs().answer(Button::Ok);
        // Answers are used in the order queued: the Ok goes to the notice this double click
        // raises, the Yes to the question asked on leaving.
        Q_EMIT calc->DBGrid1->rowDoubleClicked();
        tests::dialogs().answer(Button::Yes);
        calc->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    // The last two columns repeat the cost because these components carry no margin. The final
    // 9,00 comes from PCustoCont: 2 x 3.5 + 1 x 2.
    QCOMPARE(rows, (QStringList{u"5|ELO|2,000|UN|4,00|8,0000|4,00|8,00"_s,
                                u"6|FECHO|1,000|UN|2,25|2,2500|2,25|2,25"_s, u"9,00"_s}));
    QVERIFY(boxes().value(0).text.startsWith(u"No novo processo de montagem"_s));
    // Purchase and price take the summed cost, 2 x 4 + 2.25 = 10.25. The accounting cost comes
    // from custocont, 2 x 3 + 1.5 = 7.5. Here the component quantities do count.
    QCOMPARE(w.edtPCompra->text(), u"10,25"_s);
    QCOMPARE(w.edtGerencial->text(), u"9,00"_s);
    QCOMPARE(w.edtPUnit->text(), u"10,250"_s);
    QCOMPARE(w.lblcustocont->text(), u"7,50"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(stored(u"pcompra, gerencial, punit, custocont"_s, u"cadprod"_s, u"codprod"_s, 3),
             u"10.25|9|10.25|7.5"_s);
}

void TestCustosMateriaPrima::custoDaMateriaPrimaRecalculaEGrava()
{
    seedModel(u"N"_s);
    seedFinished();
    seedOldBill();
    TfrmCalculoDeCustos w;
    openSheet(w);
    QStringList costs;
    QString listed;
    bool located = false;
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        auto *calc = static_cast<TfrmCalcMateriaPrima *>(d);
        // QVERIFY cannot be used in a lambda that returns a value, as it expands to a bare return.
        // The result is kept and checked after the windows have closed.
        located = calc->qryMateria->Locate(u"codmateria"_s, 2);
        // Registered from within the outer handler, before the double click that opens the inner
        // window. The inner handler has finished by the time that signal returns, so the grid can
        // be read right after it.
        tests::dialogs().onModal(u"TfrmCustoDaMateriaPrima"_s, [&](QDialog *m) {
            auto *sheet = static_cast<TfrmCustoDaMateriaPrima *>(m);
            costs << sheet->edtPrCompra->text(); // blank becomes 0
            typeAndLeave(sheet->edtPrCompra, u"100"_s);
            typeAndLeave(sheet->edtPercIPI, u"10"_s);
            typeAndLeave(sheet->edtPercFrete, u"5"_s);
            // Both rates apply to the purchase price and do not compound: 100 + 10 + 5 = 115. The
            // margin typed next is taken on that cost, 20 % of 115 = 23, giving 138.
            costs << sheet->edtPCusto->text() + u'|' + sheet->edtVlMargem->text();
            typeAndLeave(sheet->edtPercMargem, u"20"_s);
            costs << sheet->edtPCusto->text() + u'|' + sheet->edtVlMargem->text();
            sheet->btnSair->click();
            return 0;
        });
        Q_EMIT calc->DBGrid1->rowDoubleClicked();
        listed = gridRows(calc->DBGrid1).value(1);
        // This No concerns only the product's sheet. The raw material was already written when its
        // own window closed, so its new figures are expected in the table all the same.
        tests::dialogs().answer(Button::No);
        calc->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    QVERIFY(located);
    QCOMPARE(costs, (QStringList{u"0,00"_s, u"115,00|0,00"_s, u"138,00|23,00"_s}));
    QCOMPARE(stored(u"prcompra, percipi, vlipi, percfrete, vlfrete, perc_icms_antec, vl_icms_antec, "
                    u"percmargem, vlmargem, pcusto"_s,
                    u"cadmateriaprima"_s, u"codmateria"_s, 2),
             u"100|10|10|5|5|0|0|20|23|138"_s);
    // The list is read again with the new cost: acquisition = cost less margin.
    QCOMPARE(listed, u"2|FECHO|1,000|UN|138,00|138,0000|115,00|115,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

void TestCustosMateriaPrima::produtosInacabadosEMateriasPrimas()
{
    seedModel(u"N"_s);
    seedFinished();
    TfrmCalculoDeCustos w;
    openSheet(w);
    // No bill yet: nothing to open.
    tests::dialogs().onModal(u"TfrmProdutoInacabado"_s, [&](QDialog *d) {
        tests::dialogs().answer(Button::Ok);
        Q_EMIT static_cast<TfrmProdutoInacabado *>(d)->DBGrid1->rowDoubleClicked();
        return 0;
    });
    w.btnMateria->click();
    const auto shown = boxes();
    QCOMPARE(shown.value(0).text, u"Não há produto selecionado."_s);
    QCOMPARE(shown.value(0).title, u"Atenção"_s);

    // The bill is added while the sheet stays open; the second click on btnMateria has to pick it
    // up without the sheet being reopened.
    seedOldBill();
    QStringList unfinished, raw;
    QString caption;
    tests::dialogs().onModal(u"TfrmProdutoInacabado"_s, [&](QDialog *d) {
        auto *list = static_cast<TfrmProdutoInacabado *>(d);
        unfinished = gridRows(list->DBGrid1);
        tests::dialogs().onModal(u"TfrmMateriaPrima"_s, [&](QDialog *m) {
            auto *materials = static_cast<TfrmMateriaPrima *>(m);
            raw = gridRows(materials->DBGrid1);
            caption = materials->lblProduto->text();
            return 0;
        });
        Q_EMIT list->DBGrid1->rowDoubleClicked();
        return 0;
    });
    w.btnMateria->click();
    // The quantity here is that of ELO in the product, while the raw-material list below shows
    // quantities within one ELO.
    QCOMPARE(unfinished, QStringList{u"1|ELO|2,000|UN"_s});
    QCOMPARE(caption, u"ELO"_s);
    QCOMPARE(raw, (QStringList{u"1|ARAME|3,000|KG"_s, u"2|FECHO|1,000|UN"_s}));
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
}

// Closing the accounting-cost change writes the sheet's pending figures too,
// so a later "Cancelar" on the sheet keeps them.
void TestCustosMateriaPrima::custoContabilGravaAPlanilhaPendente()
{
    seedModel(u"N"_s);
    seedFinished();
    TfrmCalculoDeCustos w;
    openSheet(w);
    // 10 % on the seeded purchase price of 10 is 1, the vlipi expected in the table at the end.
    typeAndLeave(w.edtIpiEnt, u"10"_s);
    tests::dialogs().onModal(u"TfrmAlteraCustoCont"_s, [&](QDialog *d) {
        auto *change = static_cast<TfrmAlteraCustoCont *>(d);
        type(change->edtCustoCont, u"8,5"_s);
        change->btnSair->click();
        return 0;
    });
    // The double click is built by hand and sent to the label directly, so the sheet need not be
    // shown.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lblcustocont, &dbl);
    QVERIFY(w.editing());
    QCOMPARE(w.lblcustocont->text(), u"8,50"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    // Read after the sheet was cancelled: the IPI stays only because closing the smaller window
    // had already written it.
    QCOMPARE(stored(u"custocont, percipi, vlipi"_s, u"cadprod"_s, u"codprod"_s, 3), u"8.5|10|1"_s);
}

// Another desk renamed the raw material, then the product, while the clerk
// typed their costs: "Sair" cannot write over the other desk's row, and the
// question of leaving without writing names what the other desk changed.
void TestCustosMateriaPrima::sairRecusadoDizOQueMudou()
{
    seedModel(u"N"_s);
    seedFinished();
    seedOldBill();
    const QString tail = u" As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s;
    TfrmCalculoDeCustos w;
    openSheet(w);
    QStringList asked;
    tests::dialogs().onModal(u"TfrmCalcMateriaPrima"_s, [&](QDialog *d) {
        auto *calc = static_cast<TfrmCalcMateriaPrima *>(d);
        calc->qryMateria->Locate(u"codmateria"_s, 2);
        tests::dialogs().onModal(u"TfrmCustoDaMateriaPrima"_s, [&](QDialog *m) {
            auto *sheet = static_cast<TfrmCustoDaMateriaPrima *>(m);
            typeAndLeave(sheet->edtPrCompra, u"100"_s);
            // The other desk's update falls between the loading of the row and the click on
            // "Sair", which is what makes the write a conflict. Moved before the window opens, it
            // would just be read as the current row.
            tests::SecondDesk desk;
            desk.act([] { tests::exec(u"update cadmateriaprima set descricao = 'FECHO NOVO' where codmateria = 2"_s); });
            tests::dialogs().answer(Button::Yes);
            sheet->btnSair->click();
            for (const tests::RecordedDialog &box : boxes())
                asked << box.text;
            return 0;
        });
        Q_EMIT calc->DBGrid1->rowDoubleClicked();
        tests::dialogs().answer(Button::No);
        calc->btnSair->click();
        return 0;
    });
    w.btnCalcular->click();
    // Only the last box is compared, as others may come before the question. With no box at all
    // the index is -1 and value() gives an empty string, so the check fails instead of reading out
    // of range.
    QCOMPARE(asked.value(asked.size() - 1),
             u"Outra estação alterou este registro: descricao (FECHO na tela, FECHO NOVO agora)."_s + tail);
    // Only the name is compared. The ifnull keeps the price's place in the joined text should it
    // be null.
    QCOMPARE(stored(u"descricao, ifnull(prcompra, 0)"_s, u"cadmateriaprima"_s, u"codmateria"_s, 2).section(u'|', 0, 0),
             u"FECHO NOVO"_s);
    boxes();

    asked.clear();
    tests::dialogs().onModal(u"TfrmAlteraCustoCont"_s, [&](QDialog *d) {
        auto *change = static_cast<TfrmAlteraCustoCont *>(d);
        type(change->edtCustoCont, u"8,5"_s);
        tests::SecondDesk desk;
        desk.act([] { tests::exec(u"update cadprod set codfabricante = 'F-77' where codprod = 3"_s); });
        tests::dialogs().answer(Button::Yes);
        change->btnSair->click();
        for (const tests::RecordedDialog &box : boxes())
            asked << box.text;
        return 0;
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lblcustocont, &dbl);
    QCOMPARE(asked.value(asked.size() - 1),
             u"Outra estação alterou este registro: codfabricante (vazio na tela, F-77 agora)."_s + tail);
    // The accounting cost is still the seeded 9, not the 8,5 typed, and the other desk's code
    // survives.
    QCOMPARE(stored(u"custocont, codfabricante"_s, u"cadprod"_s, u"codprod"_s, 3), u"9|F-77"_s);
    boxes();
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    boxes();
}

// Another desk changed the very figure the clerk typed, and a percentage
// beside it: the question of leaving names both, what was typed too.
// Staying, the sheet shows the row as it now is under the typing, its
// worked-out figures from it, and the next "Sair" writes what the clerk saw.
void TestCustosMateriaPrima::sairRecusadoNoValorDigitadoSegue()
{
    seedModel(u"N"_s);
    tests::exec(u"insert into cadmateriaprima (codmateria, descricao, unidade, prcompra, percipi, vlipi, percfrete, "
                u"vlfrete, perc_icms_antec, vl_icms_antec, percmargem, vlmargem, pcusto) "
                u"values (3, 'ARGOLA', 'UN', 10, 0, 0, 0, 0, 0, 0, 0, 0, 10)"_s);
    // The refusal's own words, as the main window shows a connection's.
    platform::Connection &connection = tests::TestDatabase::connection();
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    // The connection is shared by all tests, and a failed check returns early, so the hook is
    // removed by a guard. Being declared before the sheet, the guard runs after the sheet is
    // destroyed.
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    TfrmCustoDaMateriaPrima sheet;
    sheet.prepare(RawMaterialCost{3});
    sheet.show();
    typeAndLeave(sheet.edtPrCompra, u"100"_s);
    tests::SecondDesk desk;
    desk.act([] { tests::exec(u"update cadmateriaprima set prcompra = 80, percipi = 10 where codmateria = 3"_s); });
    // Two boxes come up in this order: the connection's refusal takes the Ok, then the question of
    // leaving takes the No, which keeps the window open.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::No);
    sheet.btnSair->click();
    QStringList told;
    for (const tests::RecordedDialog &box : boxes())
        told << box.text;
    // The two texts treat the fields differently. P. Compra was typed, so it has three values:
    // 10,00 read, 80,00 now and 100,00 typed. % IPI was not, so it has only the one on screen and
    // the current one.
    QCOMPARE(told, (QStringList{u"O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: "
                                u"% IPI (0,00 na tela, 10,00 agora). Onde foi digitado, outra estação também mudou: "
                                u"P. Compra de 10,00 para 80,00. A tela já mostra o registro como está agora, com o "
                                u"que foi digitado."_s,
                                u"Outra estação alterou este registro: P. Compra (10,00 lido, 80,00 agora, 100,00 "
                                u"digitado); % IPI (0,00 na tela, 10,00 agora). As alterações não puderam ser "
                                u"gravadas. Deseja sair sem gravá-las?"_s}));
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.edtPrCompra->text(), u"100,00"_s);
    QCOMPARE(sheet.edtPercIPI->text(), u"10,00"_s);
    // Typed price and fetched rate are combined: 100 + 10 % = 110. Using the other desk's price
    // would give 88, and keeping the old rate 100.
    QCOMPARE(sheet.edtPCusto->text(), u"110,00"_s);
    // The row now on screen is the basis for this second attempt, so it goes through without any
    // message and writes vlipi along with the rate.
    sheet.btnSair->click();
    QCOMPARE(boxes().size(), 0);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(stored(u"prcompra, percipi, vlipi, pcusto"_s, u"cadmateriaprima"_s, u"codmateria"_s, 3),
             u"100|10|10|110"_s);
}

void TestCustosMateriaPrima::sairClicadoTerminaOCampoDigitado_data()
{
    QTest::addColumn<bool>("tabFirst");
    QTest::newRow("clique só") << false;
    QTest::newRow("Tab e clique") << true;
}

// "Sair" is what saves the raw material's cost: a mouse click on it right
// after typing the IPI stores the costs the IPI forms, as Tab and then the
// click does, never the rate beside the costs of before.
void TestCustosMateriaPrima::sairClicadoTerminaOCampoDigitado()
{
    // Unlike the tests that send focus events by hand, this one uses real clicks and keys, because
    // how the focus leaves the IPI field is the very thing being checked.
    QFETCH(bool, tabFirst);
    seedModel(u"S"_s);
    tests::exec(u"insert into cadmateriaprima (codmateria, descricao, unidade, prcompra, percfrete) "
                u"values (4, 'PRATA', 'G', 50, 5)"_s);
    TfrmCustoDaMateriaPrima sheet;
    sheet.prepare(RawMaterialCost{4});
    sheet.show();
    // Qt gives keyboard focus only within the active window, so the clicks have to wait until this
    // one is active.
    QApplication::setActiveWindow(&sheet);
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::mouseClick(sheet.edtPrCompra, Qt::LeftButton);
    type(sheet.edtPrCompra, u"100"_s);
    pressTab(&sheet);
    QTest::mouseClick(sheet.edtPercIPI, Qt::LeftButton);
    type(sheet.edtPercIPI, u"10"_s);
    // Without the Tab, the click on btnSair comes while the IPI field is still being edited. Both
    // rows must end in the same stored figures.
    if (tabFirst)
        pressTab(&sheet);
    QTest::mouseClick(sheet.btnSair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!sheet.isVisible());
    // 10 % and the seeded 5 % freight, both on 100, give 100 + 10 + 5 = 115. The freight amount
    // was not seeded or typed, so its 5 shows that it was worked out from the new price. The
    // margin has to be stored as 0, since a null would vanish from the joined text.
    QCOMPARE(stored(u"prcompra, percipi, vlipi, vlfrete, pcusto, vlmargem"_s, u"cadmateriaprima"_s,
                    u"codmateria"_s, 4),
             u"100|10|10|5|115|0"_s);
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
TARVELO_TEST_MAIN(TestCustosMateriaPrima)
#include "tst_custosmateriaprima.moc"
