/*
 * Checks the entry of payables in installments at two levels: the function that works out due
 * dates, called alone, and TfrmParcelamentoCPagar, driven through its widgets against a test
 * database. The form tests begin from the rows that init seeds. Three of them call typeRun to fill
 * in a valid run, which a table row may then spoil in one place. Answers to dialogs are queued
 * before the action that opens them, since that action doesn't return until they are closed;
 * afterwards the texts shown and the rows in contaspagar are compared with what was expected.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/installments/installments.h"
#include "finance/installments/tfrmparcelamentocpagar.h"
#include "finance/installments/tfrmprocfornecedor.h"
#include "platform/dateedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using platform::Button;
using finance::InstallmentStep;

namespace {

// Fields given other texts than the usual run's, by object name.
using Changes = QHash<QString, QString>;

// Asked once the fields have passed their checks, so a refused field never shows it. Answering No
// leaves it as the sole text shown.
const QString kProcess = u"Deseja processar as parcelas agora?"_s;
const QString kDone = u"Lançamentos feitos com sucesso."_s;

// Counts the whole table with no filter, which works because init empties contaspagar: 0 means
// that the test wrote nothing.
int payables()
{
    return tests::scalar(u"select count(*) from contaspagar"_s).toInt();
}

// A bill of 3 installments of 1.250,50 by month from 10/01/2026, typed as the
// clerk does; `changes` then puts other texts into fields named by object name.
void typeRun(TfrmParcelamentoCPagar &w, const Changes &changes = {})
{
    // Must come before the typing: until then btnInserir is disabled, and edtValor is disabled
    // again once a run has been written.
    w.btnNovoClick();
    type(w.edtCodFornec, u"3"_s);
    type(w.edtConta, u"4"_s);
    type(w.edtValor, u"1250,50"_s);
    type(w.edtParcela, u"3"_s);
    type(w.edtHistorico, u"compra de tecidos"_s);
    type(w.edtNota, u"123"_s);
    type(w.edtDuplicata, u"dp-1"_s);
    w.edtDtEmissao->setDate(QDate(2026, 1, 5));
    w.edtVencimento->setDate(QDate(2026, 1, 10));
    // QHash has no fixed order, so two entries of one row may be applied either way round. Dates
    // go in with setText rather than setDate, so that a text that is no date can be entered.
    // findChild gives null for a name that isn't a DateEdit, and that name is then typed into as a
    // QLineEdit.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // This key stands for a choice, not a text: its value is ignored and the days option is
        // checked.
        if (it.key() == u"RadioGroup10")
            w.rbIncluirDias->setChecked(true);
        else if (auto *date = w.findChild<platform::DateEdit *>(it.key()))
            date->setText(it.value());
        else
            type(child<QLineEdit>(&w, it.key().toLatin1().constData()), it.value());
    }
}

} // namespace

// Payables entered as a run of installments: the due dates, the rows
// written, and every refusal writing nothing.
class TestParcelamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void vencimentos_data();
    void vencimentos();
    void processarGravaUmaParcelaPorVencimento();
    void recusasNaoGravam_data();
    void recusasNaoGravam();
    void falhaNoMeioNaoGravaNenhuma();
    void fornecedorDesconhecidoProcuraNaLista();
};

void TestParcelamento::init()
{
    // Runs first here and last in cleanup, so this class's own setup and teardown sit inside the
    // base fixture's.
    tests::TestCase::init();
    // falhaNoMeioNaoGravaNenhuma creates this trigger and doesn't drop it. Left in place, it would
    // refuse the February installment of processarGravaUmaParcelaPorVencimento.
    tests::exec(u"drop trigger if exists tst_falha_parcela"_s);
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"cadcontagerencial"_s, u"cadempresa"_s});
    // Supplier 3 is the one typeRun enters and 4 is the one the search has to find. Code 99 must
    // stay absent, because two tests use it as the unknown supplier.
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia, cgc) values "
                "(3, 'ACME TECIDOS LTDA', 'ACME', '12.345.678/0001-90'), "
                "(4, 'BETA COMERCIO LTDA', 'BETA', '98.765.432/0001-10')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'MATERIA PRIMA')"_s);
    // Two branches are needed: the first is what the form shows on opening, the second is what a
    // test switches to.
    tests::exec(u"insert into cadempresa (codempresa, fantasia) values (1, 'MATRIZ'), (2, 'FILIAL')"_s);
    // Global login state, expected back in the Usuario and CodUsuario of the rows written; cleanup
    // clears it.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestParcelamento::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestParcelamento::vencimentos_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<InstallmentStep>("step");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("due");
    QTest::newRow("mes_no_dia_10") << QDate(2026, 1, 10) << 3 << InstallmentStep::Month << 0
                                   << QStringList{u"10/01/2026"_s, u"10/02/2026"_s, u"10/03/2026"_s};
    // The first installment falls on the starting date itself. January 31 plus 30 days passes the
    // 28 days of February and lands on 02/03, and 30 more give 01/04.
    QTest::newRow("30_dias_de_31_01") << QDate(2026, 1, 31) << 3 << InstallmentStep::Days << 30
                                      << QStringList{u"31/01/2026"_s, u"02/03/2026"_s, u"01/04/2026"_s};
    // The day cut in February isn't regained: the third date is 28/03, one month after 28/02,
    // where two months counted from 31/01 would give 31/03.
    QTest::newRow("mes_de_31_01_fica_no_dia_28")
        << QDate(2026, 1, 31) << 4 << InstallmentStep::Month << 0
        << QStringList{u"31/01/2026"_s, u"28/02/2026"_s, u"28/03/2026"_s, u"28/04/2026"_s};
    // The same rule in a leap year: 31/01 is cut to 29/02, and March then keeps day 29.
    QTest::newRow("mes_de_31_01_ano_bissexto")
        << QDate(2028, 1, 31) << 3 << InstallmentStep::Month << 0
        << QStringList{u"31/01/2028"_s, u"29/02/2028"_s, u"29/03/2028"_s};
    // A step of zero days is accepted and still gives the full count of dates, all equal.
    QTest::newRow("zero_dias_mesmo_vencimento")
        << QDate(2026, 5, 15) << 3 << InstallmentStep::Days << 0
        << QStringList{u"15/05/2026"_s, u"15/05/2026"_s, u"15/05/2026"_s};
    QTest::newRow("nenhuma_parcela") << QDate(2026, 5, 15) << 0 << InstallmentStep::Month << 0
                                     << QStringList{};
    // A negative count gives an empty list, as zero does. The form refuses both with a message of
    // its own.
    QTest::newRow("parcelas_negativas") << QDate(2026, 5, 15) << -2 << InstallmentStep::Days << 30
                                        << QStringList{};
}

void TestParcelamento::vencimentos()
{
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(InstallmentStep, step);
    QFETCH(int, days);
    QFETCH(QStringList, due);
    QStringList dates;
    for (const QDate &d : finance::installmentDueDates(first, count, step, days))
        dates << d.toString(u"dd/MM/yyyy"_s);
    // Comparing whole lists checks the number of dates and their order as well as the dates.
    QCOMPARE(dates, due);
}

void TestParcelamento::processarGravaUmaParcelaPorVencimento()
{
    TfrmParcelamentoCPagar w;
    w.show();
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnCancelar"_s, u"btnSair"_s, u"btnInserir"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(w.lcbFilial->currentText(), u"MATRIZ"_s);
    typeRun(w);
    w.rbTipoB->setChecked(true);
    w.lcbFilial->setCurrentIndex(1);
    // Qt emits activated when a user picks an item, not on setCurrentIndex, so it is emitted by
    // hand for the form to take the new branch.
    Q_EMIT w.lcbFilial->activated(1);
    QCOMPARE(w.lblFilial->text(), u"FILIAL"_s);
    // Answers are used in order: Yes to the question, then Ok to the success message.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{kProcess, kDone}));

    // Each installment is of the whole value typed: nothing is divided.
    const QString rows =
        tests::scalar(u"select group_concat(concat_ws('|', dtvencimento, valor, codfornec, codconta, "
                      "historico, numnota, dtemissaonf, Duplicata, tipo, dtlancamento, Usuario, "
                      "CodUsuario, CodFilial, coalesce(dtpagamento, '-'), coalesce(quitado, '-')) "
                      "order by dtvencimento separator '\\n') from contaspagar"_s)
            .toString();
    // The history and duplicate number were typed in lower case and are stored in capitals. Branch
    // 2 comes from the second item of the combo. The two final dashes stand for null dtpagamento
    // and quitado, so the bills are written as unpaid.
    QCOMPARE(rows, u"2026-01-10|1250.5|3|4|COMPRA DE TECIDOS|123|2026-01-05|DP-1|B|2026-03-16|MARIA|7|2|-|-\n"
                   "2026-02-10|1250.5|3|4|COMPRA DE TECIDOS|123|2026-01-05|DP-1|B|2026-03-16|MARIA|7|2|-|-\n"
                   "2026-03-10|1250.5|3|4|COMPRA DE TECIDOS|123|2026-01-05|DP-1|B|2026-03-16|MARIA|7|2|-|-"_s);
    QCOMPARE(tests::scalar(u"select sum(valor) from contaspagar"_s).toDouble(), 3 * 1250.5);
    // A finished run takes the form out of entry, back to the buttons it opened with.
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnCancelar"_s, u"btnSair"_s, u"btnInserir"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtValor->isEnabled());
}

void TestParcelamento::recusasNaoGravam_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QStringList>("told");
    const QString noValue = u"Não existe um valor válido para o(s) lançamento(s)."_s;
    const auto row = [](const char *name, Changes changes, QStringList told) {
        QTest::newRow(name) << changes << told;
    };
    row("valor_zero", {{u"edtValor"_s, u"0"_s}}, {noValue});
    row("valor_zero_com_centavos", {{u"edtValor"_s, u"0,00"_s}}, {noValue});
    // The keys keep letters out; a sign or a fraction of a cent is refused as typed.
    row("valor_negativo", {{u"edtValor"_s, u"-10,00"_s}},
        {u"'-10,00' não é um valor válido: o valor não pode ser negativo."_s});
    row("valor_alem_do_centavo", {{u"edtValor"_s, u"12,345"_s}},
        {u"'12,345' não é um valor válido: informe o valor com até duas casas decimais."_s});
    row("fornecedor_inexistente", {{u"edtCodFornec"_s, u"99"_s}},
        {u"Por favor, informe um fornecedor cadastrado."_s});
    row("sem_fornecedor", {{u"edtCodFornec"_s, u"0"_s}},
        {u"Por favor, informe um fornecedor cadastrado."_s});
    row("conta_inexistente", {{u"edtConta"_s, u"77"_s}},
        {u"Por favor, informe uma conta gerencial cadastrada."_s});
    // Paid, they reach the cash book through their account: none is refused too.
    row("sem_conta", {{u"edtConta"_s, u"0"_s}}, {u"Por favor, informe uma conta gerencial cadastrada."_s});
    // Counts are read as every typed number is: a sign or a fraction is
    // refused quoting what was typed (the keys keep letters out).
    row("parcelas_negativas", {{u"edtParcela"_s, u"-2"_s}},
        {u"'-2' não é um valor válido: o valor não pode ser negativo."_s});
    row("parcelas_zero", {{u"edtParcela"_s, u"0"_s}},
        {u"Por favor, informe um número de parcelas maior que zero."_s});
    // Needs both entries: the first selects the step by days, the second gives the number of days.
    row("dias_que_nao_sao_numero", {{u"RadioGroup10"_s, {}}, {u"edtDias"_s, u"3,5"_s}},
        {u"'3,5' não é um valor válido: informe um valor sem casas decimais."_s});
    row("nota_que_nao_e_numero", {{u"edtNota"_s, u"12A"_s}},
        {u"Por favor, informe um número válido para a nota."_s});
    // An emptied date field reads back as its mask, blanks between two slashes, and the message
    // quotes that.
    row("vencimento_vazio", {{u"edtVencimento"_s, {}}}, {u"'  /  /    ' não é uma data válida"_s});
    // Typed as bare digits; the field supplies the slashes. The date is complete, but February has
    // no day 31.
    row("emissao_invalida", {{u"edtDtEmissao"_s, u"31022026"_s}},
        {u"'31/02/2026' não é uma data válida"_s});
    // "answer" names no field: recusasNaoGravam takes it out and replies No to the question.
    row("resposta_nao", {{u"answer"_s, u"no"_s}}, {kProcess});
}

void TestParcelamento::recusasNaoGravam()
{
    QFETCH(Changes, changes);
    QFETCH(QStringList, told);
    TfrmParcelamentoCPagar w;
    w.show();
    // take also removes the key, which typeRun would otherwise look up as a widget. For rows
    // without it, take gives an empty string and answerNo is false.
    const bool answerNo = changes.take(u"answer"_s) == u"no";
    typeRun(w, changes);
    // One answer is enough, as each row ends at its first dialog: a refusal closed with Ok, or the
    // question answered No.
    tests::dialogs().answer(answerNo ? Button::No : Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(payables(), 0);
    // Still entering, to mend and process again.
    QVERIFY(w.btnInserir->isEnabled());
}

void TestParcelamento::falhaNoMeioNaoGravaNenhuma()
{
    // Fails the middle one of the three due dates, so finding no rows afterwards shows that the
    // run is written whole or not at all.
    tests::exec(u"create trigger tst_falha_parcela before insert on contaspagar for each row "
                "begin if new.dtvencimento = '2026-02-10' then signal sqlstate '45000' set "
                "message_text = 'disco cheio'; end if; end"_s);
    TfrmParcelamentoCPagar w;
    w.show();
    typeRun(w);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.first(), kProcess);
    // Looks for the trigger's text inside the message, since other words may surround it.
    QVERIFY2(told.last().contains(u"disco cheio"_s), qPrintable(told.last()));
    QCOMPARE(payables(), 0);
    QVERIFY(w.btnInserir->isEnabled());
}

void TestParcelamento::fornecedorDesconhecidoProcuraNaLista()
{
    TfrmParcelamentoCPagar w;
    w.show();
    // Keyboard focus goes to a widget of the active window, and this test depends on the supplier
    // field gaining focus and losing it.
    QApplication::setActiveWindow(&w);
    w.btnNovoClick();
    w.edtCodFornec->setFocus();
    type(w.edtCodFornec, u"99"_s);
    QStringList seen;
    tests::dialogs().answer(Button::Yes);
    // Has to be registered before the focus moves, because it runs while the search dialog is
    // open. It records the prompts and rows in seen, to be compared once the dialog has closed.
    tests::dialogs().onModal(u"TfrmProcFornecedor"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcFornecedor *>(d);
        seen << search->promptLabel->text() << gridRows(search->DBGrid1).join(u',');
        search->rbCnpj->click();
        seen << search->promptLabel->text();
        // Bare digits must match the punctuated number: 98765 finds 98.765.432/0001-10 and leaves
        // out supplier 3.
        QTest::keyClicks(search->edtFornec, u"98765"_s);
        seen << gridRows(search->DBGrid1).join(u',');
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    // Leaving the supplier field is what looks up code 99, asks the question and opens the search,
    // all before this call returns.
    w.edtConta->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrada esse fornecedor em nossos registros, deseja procurar "
                          "em uma lista?"_s});
    QCOMPARE(seen, (QStringList{u"Digite um NOME FANTASIA para a pesquisa"_s,
                                u"12.345.678/0001-90|3|ACME TECIDOS LTDA|ACME,"
                                "98.765.432/0001-10|4|BETA COMERCIO LTDA|BETA"_s,
                                u"Digite um CNPJ para a pesquisa"_s,
                                u"98.765.432/0001-10|4|BETA COMERCIO LTDA|BETA"_s}));
    // The code picked replaces the unknown 99 that was typed, and the label follows it.
    QCOMPARE(w.edtCodFornec->text(), u"4"_s);
    QCOMPARE(w.lblFornecedor->text(), u"BETA COMERCIO LTDA"_s);
}

#include "tst_parcelamento.moc"
TARVELO_TEST_MAIN(TestParcelamento)
