/*
 * Drives the own-cheque form and the report of used leaves as a user would, by typing, leaving
 * fields and clicking, then compares buttons, dialog texts, database rows and printed text. init
 * empties the leaves and the banks and sets three banks and a login, so a test inserts just the
 * leaves it needs. A dialog opens inside the action that causes it, so its answer is queued before
 * that action and its text is read after it. Dates the forms fill in by themselves are expected on
 * 16/03/2026 or a year either side of it.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cheques/tfrmcadastrochequeproprio.h"
#include "finance/cheques/tfrmrelchequesproprioutilizados.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/dateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The expected lists passed to QCOMPARE name the buttons in this same order, because string lists
// compare equal only when their order matches too.
const QStringList kLeafButtons{u"btnNovo"_s,     u"btnAlterar"_s, u"btnSalvar"_s,
                               u"btnCancelar"_s, u"btnExcluir"_s, u"btnSair"_s};
// Compared whole with the text the dialog showed, so it has to match the form's message letter for
// letter.
const QString kDuplicate =
    u"Este cheque já está cadastrado no sistema, por favor, erifique os dados dele."_s;

// Delivers the event straight to the field, so its focus handling runs before this returns. The
// application's real focus does not move, and the window need not be active.
void focusOn(QWidget *field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
}

// A line edit reports the end of editing when it loses focus, and the form's check of the leaf
// runs then. That check may open a dialog, so any answer must be queued before this call.
void leaveField(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
// signal is emitted by hand to have the form react.
void chooseBank(QComboBox *combo, const QString &bank)
{
    const int index = combo->findText(bank);
    // A failed check returns from this helper alone: the calling test is marked failed but runs
    // on.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// CodBanco|NumCheque of every leaf.
QStringList leaves()
{
    QStringList out;
    const int count = tests::scalar(u"select count(*) from cadchequeproprio"_s).toInt();
    // scalar yields one value, so the rows are fetched one by one by offset. The fixed order by
    // CodCheque keeps an offset from repeating or missing a row between queries.
    for (int i = 0; i < count; ++i)
        out << tests::scalar(u"select concat_ws('|', CodBanco, NumCheque) from cadchequeproprio "
                             "order by CodCheque limit 1 offset "_s + QString::number(i))
                   .toString();
    return out;
}

// Inserts a leaf as already paid. The one date goes to both the payment and the cheque's issue,
// and the number is repeated in Historico, so leaf 10 reads "PAGAMENTO DA NOTA 10". The payment
// date is what counts as use when a leaf is to be deleted.
void usedLeaf(int codbanco, int numero, const QString &paid, double valor, const QString &payee)
{
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao, Valor, "
                "DtPagamento, DtEmissaoCheque, UsuarioPagamento, Favorecido, Historico) values "
                "(?, ?, '2026-01-02', ?, ?, ?, 'MARIA', ?, ?)"_s,
                {codbanco, numero, valor, paid, paid, payee,
                 u"PAGAMENTO DA NOTA %1"_s.arg(numero)});
}

// What Imprimir puts on paper.
QString printed(TfrmRelChequesProprioUtilizados &w)
{
    QString paper;
    // The handler must be in place before the click, as the preview runs inside it. It fills paper
    // by reference, so the text is ready when click returns; if no preview opened, the result is
    // an empty string.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *dialog) {
        paper = tests::paperText(tests::previewJob(dialog));
        return 0;
    });
    w.btnImprimir->click();
    return paper;
}

} // namespace

// The own-cheque leaves register and the report of the leaves used.
class TestCadChequeProprio : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void folhaRegistradaDuasVezesRecusada();
    void dataDoTalaoDigitadaNaMascara();
    void numeroDoBancoDigitado();
    void mesmaFolhaGravadaPorOutroAntes();
    void folhaAlteradaGravada();
    void folhaUsadaNaoSeExclui();
    void relatorioFiltros();
    void relatorioImpresso();
    void relatorioVazio();
    void blocoDaLinha62CabeNaPagina();
};

void TestCadChequeProprio::init()
{
    tests::TestCase::init();
    // Leaves are counted and compared as whole lists below, so rows left by another test would
    // break the comparisons.
    tests::truncate({u"cadchequeproprio"_s, u"bancos"_s});
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), "
                "(341, 'ITAU'), (237, 'BRADESCO') on duplicate key update banco = values(banco)"_s);
    // The form shows this login in lblUsuario, and a saved leaf carries both values as Usuario and
    // CodUsuario.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestCadChequeProprio::cleanup()
{
    // The login is global to the program, so it is cleared here to keep it from reaching the next
    // test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Leaf 100 of bank 1 twice: Salvar waits until the number or the bank changes.
void TestCadChequeProprio::folhaRegistradaDuasVezesRecusada()
{
    TfrmCadastroChequeProprio w;
    w.show();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(w.PageControl1->tabText(0), u"Listagem"_s);
    QCOMPARE(w.PageControl1->tabText(1), u"Detalhes da Folha"_s);
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kLeafButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.rgBanco->currentText(), u"BANCO DO BRASIL"_s);
    QCOMPARE(w.edtNumCheque->text(), u"0"_s);
    QCOMPARE(w.edtDtEmissaoTalao->text(), u"16/03/2026"_s);
    QCOMPARE(w.lblUsuario->text(), u"MARIA"_s);
    // The initial 0 gives way to an empty field on entry, so digits are not typed next to it, and
    // comes back if the field is left empty.
    focusOn(w.edtNumCheque);
    QCOMPARE(w.edtNumCheque->text(), QString());
    leaveField(w.edtNumCheque);
    QCOMPARE(w.edtNumCheque->text(), u"0"_s);
    type(w.edtNumCheque, u"100"_s);
    leaveField(w.edtNumCheque);
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QCOMPARE(leaves(), QStringList{u"1|100"_s});
    // concat_ws skips NULL values, so coalesce turns a missing payment date into "-"; without it
    // the string would simply end at MARIA and the unpaid state would not show.
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtEmissaoTalao, Valor, CodUsuario, Usuario, "
                           "coalesce(DtPagamento, '-')) from cadchequeproprio"_s)
                 .toString(),
             u"2026-03-16|0|7|MARIA|-"_s);
    QCOMPARE(enabledButtons(&w, kLeafButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);

    w.btnNovo->click();
    type(w.edtNumCheque, u"100"_s);
    tests::dialogs().answer(Button::Ok);
    leaveField(w.edtNumCheque);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kDuplicate});
    QVERIFY(!w.btnSalvar->isEnabled());
    // A free number lifts the refusal, and going back to 100 brings it back, so the check is made
    // anew each time the field is left.
    type(w.edtNumCheque, u"101"_s);
    leaveField(w.edtNumCheque);
    QVERIFY(w.btnSalvar->isEnabled());
    type(w.edtNumCheque, u"100"_s);
    tests::dialogs().answer(Button::Ok);
    leaveField(w.edtNumCheque);
    tests::dialogs().take();
    QVERIFY(!w.btnSalvar->isEnabled());
    // The number stays 100 and only the bank changes: 1 and 100 is taken, 341 and 100 is free.
    // This shows that the pair identifies a leaf, and that choosing a bank repeats the check
    // without another visit to the number field.
    chooseBank(w.rgBanco, u"ITAU"_s);
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(w.edtNumBanco->text(), u"341"_s);
    w.btnSalvar->click();
    QCOMPARE(leaves(), (QStringList{u"1|100"_s, u"341|100"_s}));
}

// The book's date is typed as digits into its "dd/mm/yyyy" mask.
void TestCadChequeProprio::dataDoTalaoDigitadaNaMascara()
{
    TfrmCadastroChequeProprio w;
    w.show();
    // setFocus gives a field the real focus only in an active window, and the key presses below
    // rely on the field behaving as one being edited.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtNumCheque, u"200"_s);
    leaveField(w.edtNumCheque);
    w.edtDtEmissaoTalao->setFocus();
    w.edtDtEmissaoTalao->selectAll();
    QTest::keyClick(w.edtDtEmissaoTalao, Qt::Key_Delete);
    // The mask stays in place after the deletion, so typing has to start at its first position.
    // The eight digits then step over the slashes: 01022026 becomes 01/02/2026, day first, and is
    // stored as 1 February.
    w.edtDtEmissaoTalao->setCursorPosition(0);
    QTest::keyClicks(w.edtDtEmissaoTalao, u"01022026"_s);
    QCOMPARE(w.edtDtEmissaoTalao->text(), u"01/02/2026"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select DtEmissaoTalao from cadchequeproprio"_s).toDate(),
             QDate(2026, 2, 1));
}

// "Nº Banco:" takes a bank's number typed, which chooses the bank; a number no
// bank has, or a leaf already registered, keeps Salvar off.
void TestCadChequeProprio::numeroDoBancoDigitado()
{
    // Number 300 is taken for bank 341 alone, so the same typed number is free or refused
    // depending on the bank chosen below.
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque) values (341, 300)"_s);
    TfrmCadastroChequeProprio w;
    w.show();
    w.btnNovo->click();
    auto *numBanco = child<QLineEdit>(&w, "edtNumBanco");
    QVERIFY(numBanco->isEnabled());
    QCOMPARE(numBanco->text(), u"1"_s);
    type(w.edtNumCheque, u"300"_s);
    leaveField(w.edtNumCheque);
    QVERIFY(w.btnSalvar->isEnabled());

    type(numBanco, u"999"_s);
    tests::dialogs().answer(Button::Ok);
    leaveField(numBanco);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O banco informado não existe."_s});
    QVERIFY(!w.btnSalvar->isEnabled());

    // The bank exists, so the combo moves to ITAU even though the leaf is refused: choosing the
    // bank and checking the leaf are separate steps.
    type(numBanco, u"341"_s);
    tests::dialogs().answer(Button::Ok);
    leaveField(numBanco);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kDuplicate});
    QCOMPARE(w.rgBanco->currentText(), u"ITAU"_s);
    QVERIFY(!w.btnSalvar->isEnabled());

    type(numBanco, u"237"_s);
    leaveField(numBanco);
    QCOMPARE(w.rgBanco->currentText(), u"BRADESCO"_s);
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QCOMPARE(leaves(), (QStringList{u"341|300"_s, u"237|300"_s}));
}

// Another workstation registered the leaf between the check and Salvar.
void TestCadChequeProprio::mesmaFolhaGravadaPorOutroAntes()
{
    TfrmCadastroChequeProprio w;
    w.show();
    w.btnNovo->click();
    type(w.edtNumCheque, u"200"_s);
    leaveField(w.edtNumCheque);
    // Inserted after the field's check has passed and before Salvar, so only a check made while
    // saving can catch it.
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque) values (1, 200)"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kDuplicate});
    QCOMPARE(leaves(), QStringList{u"1|200"_s});
    // After this refusal Salvar is off as well, which leaves Cancelar as the one way on.
    QCOMPARE(enabledButtons(&w, kLeafButtons), QStringList{u"btnCancelar"_s});
}

// A leaf changed and saved: it is no duplicate of itself, whether its
// number stays or moves to a free one; another leaf's number is refused.
void TestCadChequeProprio::folhaAlteradaGravada()
{
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) values "
                "(1, 400, '2026-03-01'), (1, 402, '2026-03-01')"_s);
    TfrmCadastroChequeProprio w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.list()->Locate(u"NumCheque"_s, 400));
    // Return on the grid opens the row found by Locate in the details page, where btnAlterar
    // starts the change.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    // The same number is typed again on purpose, so that the check runs on a leaf whose own row
    // already holds it.
    type(w.edtNumCheque, u"400"_s);
    leaveField(w.edtNumCheque);
    w.edtDtEmissaoTalao->setFocus();
    w.edtDtEmissaoTalao->selectAll();
    QTest::keyClick(w.edtDtEmissaoTalao, Qt::Key_Delete);
    w.edtDtEmissaoTalao->setCursorPosition(0);
    QTest::keyClicks(w.edtDtEmissaoTalao, u"05032026"_s);
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Both rows are read, so the result also proves that saving leaf 400 left the date of leaf 402
    // alone.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', NumCheque, DtEmissaoTalao) order by NumCheque) "
                           "from cadchequeproprio"_s)
                 .toString(),
             u"400|2026-03-05,402|2026-03-01"_s);

    QVERIFY(w.list()->Locate(u"NumCheque"_s, 400));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    type(w.edtNumCheque, u"402"_s);
    tests::dialogs().answer(Button::Ok);
    leaveField(w.edtNumCheque);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kDuplicate});
    QVERIFY(!w.btnSalvar->isEnabled());
    // 401 is free, so the change can be saved after the refusal; the leaf moves from 400 to 401
    // and no third row appears.
    type(w.edtNumCheque, u"401"_s);
    leaveField(w.edtNumCheque);
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(leaves(), (QStringList{u"1|401"_s, u"1|402"_s}));
}

void TestCadChequeProprio::folhaUsadaNaoSeExclui()
{
    usedLeaf(1, 300, u"2026-03-01"_s, 50, u"CAIXA EMPRESA"_s);
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque) values (1, 301), (1, 302)"_s);
    TfrmCadastroChequeProprio w;
    w.show();
    // Opens a leaf for change through the list. Before btnAlterar the buttons are the same for
    // used and unused leaves; the callers compare what follows it. A failed check here leaves the
    // lambda, not the test.
    const auto edit = [&](int numero) {
        QVERIFY(w.list()->Locate(u"NumCheque"_s, numero));
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
        QCOMPARE(enabledButtons(&w, kLeafButtons),
                 (QStringList{u"btnNovo"_s, u"btnAlterar"_s, u"btnSair"_s}));
        w.btnAlterar->click();
    };
    edit(300);
    // Leaf 300 has been paid, so btnExcluir stays off; for the unpaid 301 below it is on.
    QCOMPARE(enabledButtons(&w, kLeafButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    w.btnCancelar->click();

    edit(301);
    QCOMPARE(enabledButtons(&w, kLeafButtons),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s, u"btnExcluir"_s}));
    tests::dialogs().answer(Button::No);
    w.btnExcluir->click();
    QCOMPARE(leaves().size(), 3);
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    // Both the question answered No and the one answered Yes are in the list by now, so the last
    // one is compared.
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Deseja excluir este cheque?"_s);
    QCOMPARE(leaves(), (QStringList{u"1|300"_s, u"1|302"_s}));
    QCOMPARE(enabledButtons(&w, kLeafButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);

    // Used by another workstation while it was being changed here.
    edit(302);
    // The form was opened while the leaf was unpaid, so btnExcluir is still on. Yes answers the
    // question and Ok the refusal, which shows that use is checked again at the moment of
    // deletion.
    tests::exec(u"update cadchequeproprio set DtPagamento = '2026-03-16' where NumCheque = 302"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Este cheque já foi utilizado e não pode ser excluído."_s);
    QCOMPARE(leaves(), (QStringList{u"1|300"_s, u"1|302"_s}));
}

void TestCadChequeProprio::relatorioFiltros()
{
    // Inserted as 12, 10, 11 and expected as 10, 11, 12, so the report's own order is tested and
    // not that of insertion. The unpaid leaf of bank 237 below must stay out of the grid yet put
    // its bank in the combo.
    usedLeaf(341, 12, u"2026-03-10"_s, 80, u"ACME LTDA"_s);
    usedLeaf(1, 10, u"2025-01-05"_s, 100, u"CAIXA EMPRESA"_s);
    usedLeaf(1, 11, u"2026-02-01"_s, 20.5, u"CAIXA EMPRESA"_s);
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque) values (237, 1)"_s);
    TfrmRelChequesProprioUtilizados w;
    QCOMPARE(w.d1->text(), u"16/03/2025"_s);
    QCOMPARE(w.d2->text(), u"16/03/2027"_s);
    QVERIFY(!w.d1->isEnabled());
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    // Reads the cheque number, the fourth field of a grid row when split at the bars.
    const auto numbers = [&] {
        QStringList out;
        for (const QString &row : gridRows(w.DBGrid1))
            out << row.section(u'|', 3, 3);
        return out;
    };
    QCOMPARE(numbers(), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
    QCOMPARE(gridRows(w.DBGrid1).first().section(u'|', 1, 5), u"001|BANCO DO BRASIL|10|05/01/2025|100,00"_s);

    // The default period starts on 16/03/2025, so leaf 10, paid on 05/01/2025, drops out. The
    // second click lifts the filter before the others are tried alone.
    w.CheckBox1->click();
    QVERIFY(w.d1->isEnabled());
    QCOMPARE(numbers(), (QStringList{u"11"_s, u"12"_s}));
    w.CheckBox1->click();
    // The banks that have leaves, used or not.
    QStringList banks;
    for (int i = 0; i < w.DBLookupComboBox1->count(); ++i)
        banks << w.DBLookupComboBox1->itemText(i);
    QCOMPARE(banks, (QStringList{u"BANCO DO BRASIL"_s, u"BRADESCO"_s, u"ITAU"_s}));
    // Ticking the box filters at once by the first bank in the combo, BANCO DO BRASIL, which holds
    // leaves 10 and 11.
    w.CheckBox2->click();
    QCOMPARE(numbers(), (QStringList{u"10"_s, u"11"_s}));
    w.DBLookupComboBox1->setCurrentIndex(2);
    Q_EMIT w.DBLookupComboBox1->activated(2);
    QCOMPARE(numbers(), QStringList{u"12"_s});
    QCOMPARE(w.lblBanco->text(), u"ITAU"_s);
    // The bank filter is lifted first, so the results below depend on the payee alone; ACME LTDA
    // comes first in its combo.
    w.CheckBox2->click();
    w.CheckBox3->click();
    QCOMPARE(w.DBLookupComboBox2->currentText(), u"ACME LTDA"_s);
    QCOMPARE(numbers(), QStringList{u"12"_s});
    w.DBLookupComboBox2->setCurrentIndex(1);
    Q_EMIT w.DBLookupComboBox2->activated(1);
    QCOMPARE(numbers(), (QStringList{u"10"_s, u"11"_s}));

    // A date that does not read stops the search.
    w.CheckBox3->click();
    // setChecked does not emit clicked, unlike the clicks above. February has no 31st, so the date
    // is invalid and the search must end in one dialog.
    w.CheckBox1->setChecked(true);
    w.d1->setText(u"31/02/2026"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
}

void TestCadChequeProprio::relatorioImpresso()
{
    usedLeaf(341, 12, u"2026-03-10"_s, 1580.4, u"ACME LTDA"_s);
    usedLeaf(1, 10, u"2026-02-05"_s, 100, u"CAIXA EMPRESA"_s);
    TfrmRelChequesProprioUtilizados w;
    // Period and bank are both on. The bank defaults to BANCO DO BRASIL, so leaf 12 of ITAU is
    // left out and the total is 100,00 rather than 1680,40.
    w.CheckBox1->click();
    w.CheckBox2->click();
    const QString paper = printed(w);
    // A line begins with its row on the page and the columns it covers: "No Cheque: 10" has 13
    // characters, hence 1..13. One leaf takes five rows, 7 to 11 with its closing rule, and the
    // totals come two rows after that.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  1..91+2          9  Relacao de Cheques Proprios Utilizados\n"
        u"03  29+5..60+5      32  Periodo: 16/03/2025 a 16/03/2027\n"
        u"04  31+5..58+5      32  Banco: 001 - BANCO DO BRASIL\n"
        u"05  37..53          32  Favorecido: Todos\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"07  1..13           32  No Cheque: 10\n"
        u"07  20..44          32  Dt. Pagamento: 05/02/2026\n"
        u"07  50..68          32  Usuario Pag.: MARIA\n"
        u"08  1..31           32  Historico: PAGAMENTO DA NOTA 10\n"
        u"09  1..25           32  Favorecido: CAIXA EMPRESA\n"
        u"10  1..13           32  Valor: 100,00\n"
        u"10  50..77          32  Banco: 001 - BANCO DO BRASIL\n"
        u"11  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"13  1..13           33  Quantidade: 1\n"
        u"13  70..88          33  Valor Total: 100,00\n"));
}

void TestCadChequeProprio::relatorioVazio()
{
    TfrmRelChequesProprioUtilizados w;
    const QString paper = printed(w);
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  1..91+2          9  Relacao de Cheques Proprios Utilizados\n"
        u"03  38+5..51+5      32  Periodo: Todos\n"
        u"04  39+5..50+5      32  Banco: Todos\n"
        u"05  37..53          32  Favorecido: Todos\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"08  1..13           33  Quantidade: 0\n"
        u"08  70..86          33  Valor Total: 0,00\n"));
}

// Twelve blocks fill lines 7 to 66; the thirteenth starts the next page.
void TestCadChequeProprio::blocoDaLinha62CabeNaPagina()
{
    // Block n starts on row 7 + 5 * (n - 1): block 12 covers rows 62 to 66, and block 13 would
    // start on 67. Number and date rise together, day 3 padded to 2026-03-03, so leaf n lands in
    // block n by either order.
    for (int n = 1; n <= 13; ++n)
        usedLeaf(1, n, u"2026-03-%1"_s.arg(n, 2, 10, QLatin1Char('0')), n, u"CAIXA EMPRESA"_s);
    TfrmRelChequesProprioUtilizados w;
    const QString paper = printed(w);
    // The text starts with the page marker, so the empty piece before it is skipped and the size
    // equals the number of pages.
    const QStringList pages = paper.split(u"== página "_s, Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    // The leading line break ties 62 to the start of a line, so the match is on the row number and
    // not on digits elsewhere.
    QVERIFY(pages.at(0).contains(u"\n62  1..13           32  No Cheque: 12\n"_s));
    QVERIFY(pages.at(0).contains(u"\n66  1..96           32  ---"_s));
    QVERIFY(pages.at(1).contains(u"\n07  1..13           32  No Cheque: 13\n"_s));
}

TARVELO_TEST_MAIN(TestCadChequeProprio)
#include "tst_cadchequeproprio.moc"
