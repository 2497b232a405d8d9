/*
 * Exercises the payroll from the net-pay sum to the printed payslip. netPay is checked by itself;
 * the form tests then enter, change, list and print payslips, and confirm what was stored by
 * querying contaspagar directly. init gives every test emptied tables, two employees, two
 * companies and a login, and seedPayslips adds stored payslips where a test needs them.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/payroll/payslip.h"
#include "finance/payroll/tfrmfolhapgto.h"
#include "finance/payroll/tfrmprocfuncfolha.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

// The expected lists below name the buttons in this same order. The edit button is listed as
// btnAltera while the form's member is btnAlterar, so the two spellings are not interchangeable.
const QStringList kButtons{u"btnNovo"_s, u"btnAltera"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                           u"btnSair"_s};

// "SalBase=2000;INSS=160" as the amounts of a payslip.
finance::PayslipAmounts amountsOf(const QString &text)
{
    // Pairs are split at the semicolon and amounts read with a decimal dot, so 150.55 is 150 and
    // 55 cents. An empty text gives no amounts at all: without SkipEmptyParts it would yield one
    // empty piece, and parts.at(1) would be out of range.
    finance::PayslipAmounts amounts;
    for (const QString &pair : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u'=');
        amounts.insert(parts.at(0), Money::parse(parts.at(1), u'.'));
    }
    return amounts;
}

// Types into an amount field and leaves it for the next one, as the clerk does.
void typeAmount(QLineEdit *field, const QString &text, QWidget *next)
{
    // The form updates edtVlPago when the field loses the focus, so without the last step a test
    // would read the old total. Focus events need an active window, which the callers set up
    // first.
    field->setFocus();
    type(field, text);
    next->setFocus();
}

QString payslipColumns(int coddebito)
{
    // concat_ws leaves NULL arguments out, which would shift the columns after them. The coalesce
    // calls keep a dash in the place of the four columns that are NULL on an unpaid payslip.
    return tests::scalar(u"select concat_ws('|', codfunc, dtlancamento, dtvencimento, tipo, Olerite, "
                         "Usuario, CodUsuario, SalBase, SalFamilia, Premio, QtHrExtra, VlHrExtra, "
                         "VlComissao, Faltas, VlFaltas, INSS, Confederativa, Vales, Sindicato, "
                         "adiantsalario, gas, odontosystem, valesandalia, FGTS, vlpago, "
                         "coalesce(valor, '-'), coalesce(codfornec, '-'), coalesce(quitado, '-'), "
                         "coalesce(dtpagamento, '-')) from contaspagar where coddebito = ?"_s,
                         {coddebito})
        .toString();
}

// Payslip 1 (due 05/03, the usual example), 2 (due 10/03, paid), 3 (due
// 20/02), an expense of an employee (4) and a payslip of an employee no
// longer registered (5).
void seedPayslips()
{
    // Employee 99 is registered only while the rows go in; removing it afterwards leaves payslip 5
    // pointing at nobody.
    tests::registered(tests::Register::Employee, {99});
    // For 01/03 to 16/03 the list shows only 1 and 2: 3 falls due in February, 4 has no Olerite
    // mark and 5 no employee. The stored net pay agrees with the amounts: 2000 + 50 + 300 - 160 -
    // 100 = 2090, and 800 + 25 = 825.
    tests::exec(u"insert into contaspagar (coddebito, codfunc, dtlancamento, dtvencimento, tipo, "
                "Olerite, SalBase, SalFamilia, Premio, VlComissao, INSS, Vales, FGTS, vlpago, "
                "dtpagamento) values "
                "(1, 12, '2026-03-01', '2026-03-05', 'O', 'S', 2000, 50, 0, 300, 160, 100, 160, 2090, null), "
                "(2, 13, '2026-03-01', '2026-03-10', 'D', 'S', 800, 0, 25, 0, 0, 0, 0, 825, '2026-03-10'), "
                "(3, 12, '2026-02-01', '2026-02-20', 'O', 'S', 1500, 0, 0, 0, 0, 0, 0, 1500, null), "
                "(4, 12, '2026-03-06', '2026-03-06', null, null, null, null, null, null, null, null, null, 30, '2026-03-06'), "
                "(5, 99, '2026-03-01', '2026-03-07', 'O', 'S', 900, 0, 0, 0, 0, 0, 0, 900, null)"_s);
    tests::deregistered(tests::Register::Employee, {99});
}

QString printed(QAction *action)
{
    QString paper;
    // The preview runs inside trigger(), so the handler must be registered before it and has
    // filled paper by the time it returns. If no preview opens, the caller gets an empty string.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    action->trigger();
    return paper;
}

} // namespace

// The payroll: the net pay, payslips typed and changed, the list of the
// period, and the payslip printed from what is stored.
class TestFolhaPgto : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void liquido_data();
    void liquido();
    void novoOleriteCalculaLiquidoEGrava();
    void semFuncionarioCadastradoNaoGrava();
    void listaDoPeriodo();
    void alterarSoSemPagamento();
    void holeritesImpressosDoQueEstaGravado();
    void holeritesNaLarguraCheia();
};

void TestFolhaPgto::init()
{
    tests::TestCase::init();
    // The list is expected to show code 1 for the first payslip saved, so contaspagar must have
    // neither rows nor numbering left over.
    tests::truncate({u"contaspagar"_s, u"cadfunc"_s, u"cadempresa"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido) values (12, 'ANA SOUZA', 'ANINHA'), "
                "(13, 'BRUNO LIMA', 'BRUNÃO')"_s);
    // With two companies stored, the printed heading also shows which one is taken: the one with
    // code 1.
    tests::exec(u"insert into cadempresa (codempresa, razaosocial, endereco, numero, cnpj) values "
                "(1, 'JOIAS CORVANE LTDA', 'RUA DA CONCEIÇÃO', '120', '12.345.678/0001-90'), "
                "(2, 'OUTRA LTDA', 'RUA B', '1', '98.765.432/0001-10')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestFolhaPgto::cleanup()
{
    // The login set in init is shared state that the form stores with a payslip, so it is cleared
    // before the next test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestFolhaPgto::liquido_data()
{
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("net");
    QTest::newRow("salario_inss_vales_familia_comissao")
        << u"SalBase=2000;INSS=160;Vales=100;SalFamilia=50;VlComissao=300"_s << u"2090"_s;
    // FGTS is typed and stored but takes nothing from the pay: the result is the same 2090 as in
    // the row above.
    QTest::newRow("fgts_nao_desconta")
        << u"SalBase=2000;INSS=160;Vales=100;SalFamilia=50;VlComissao=300;FGTS=160"_s << u"2090"_s;
    QTest::newRow("premio_e_hora_extra_somam")
        << u"SalBase=1000;Premio=150.55;VlHrExtra=80.10"_s << u"1230.65"_s;
    // Faltas and QtHrExtra are counts; their money comes in VlFaltas and VlHrExtra, so 3 and 10
    // leave the 1000 untouched.
    QTest::newRow("contagens_nao_entram") << u"SalBase=1000;Faltas=3;QtHrExtra=10"_s << u"1000"_s;
    // The nine deductions add up to 1623.69, and 3000 - 1623.69 = 1376.31.
    QTest::newRow("todos_os_descontos")
        << u"SalBase=3000;VlFaltas=100;INSS=240.5;Confederativa=12.3;Vales=150;Sindicato=30;"
           "adiantsalario=1000;gas=45.9;odontosystem=25;valesandalia=19.99"_s
        << u"1376.31"_s;
    // Four decimals must survive: 1234.5678 - 0.0011 = 1234.5667, where rounding to cents first
    // would give 1234.57.
    QTest::newRow("sem_arredondar_centavos") << u"SalBase=1234.5678;INSS=0.0011"_s
                                             << u"1234.5667"_s;
    // There is no floor at zero: 500 - 800 stays -300.
    QTest::newRow("descontos_maiores_que_salario") << u"SalBase=500;adiantsalario=800"_s
                                                   << u"-300"_s;
    QTest::newRow("nada_digitado") << QString() << u"0"_s;
}

void TestFolhaPgto::liquido()
{
    QFETCH(QString, amounts);
    QFETCH(QString, net);
    QCOMPARE(finance::netPay(amountsOf(amounts)), Money::parse(net, u'.'));
}

void TestFolhaPgto::novoOleriteCalculaLiquidoEGrava()
{
    TfrmFolhaPgto w;
    w.show();
    // Both the employee lookup and the net pay depend on focus changes, which reach the fields
    // only in the active window.
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(w.PageControl1->tabText(1), u"Olerites"_s);
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    QCOMPARE(w.d2->typed(), u"16/03/2026"_s);
    QVERIFY(!w.tsDetalhes->isEnabled());

    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QVERIFY(w.tsDetalhes->isEnabled());
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // No type chosen until the clerk picks one.
    QVERIFY(!w.buttonGroupOf(w.rgTipo)->checkedButton());
    w.edtCodFunc->setFocus();
    type(w.edtCodFunc, u"12"_s);
    // Leaving edtCodFunc is what looks the employee up, so the name can be checked only after this
    // move.
    w.edtSalBase->setFocus();
    QCOMPARE(w.lblNome->text(), u"ANA SOUZA"_s);
    typeAmount(w.edtSalBase, u"2000,00"_s, w.edtINSS);
    QCOMPARE(w.edtVlPago->text(), u"2.000,00"_s);
    typeAmount(w.edtINSS, u"160"_s, w.edtSalFamilia);
    QCOMPARE(w.edtVlPago->text(), u"1.840,00"_s);
    typeAmount(w.edtSalFamilia, u"50"_s, w.edtVlComissao);
    typeAmount(w.edtVlComissao, u"300"_s, w.edtFGTS);
    typeAmount(w.edtFGTS, u"160"_s, w.edtQtHoras);
    // 2000 - 160 + 50 + 300 = 2190; the FGTS typed last changes nothing.
    QCOMPARE(w.edtVlPago->text(), u"2.190,00"_s);
    // Left empty, an amount is 0.
    typeAmount(w.edtQtHoras, QString(), w.edtVales);
    QCOMPARE(w.edtQtHoras->text(), u"0"_s);
    w.buttonGroupOf(w.rgTipo)->button(0)->click();
    // The last amount goes into the net pay though Salvar is clicked without leaving it.
    w.edtVales->setFocus();
    type(w.edtVales, u"100"_s);
    // click() does not move the focus, so edtVales still holds it and the save itself has to take
    // in the 100: 2190 - 100 = 2090.
    w.btnSalvar->click();

    // The highest code is the payslip just saved. Amounts never typed are stored as 0, not NULL,
    // and the four dashes at the end are valor, codfornec, quitado and dtpagamento.
    QCOMPARE(payslipColumns(tests::scalar(u"select max(coddebito) from contaspagar"_s).toInt()),
             u"12|2026-03-16|2026-03-16|O|S|MARIA|7|2000|50|0|0|0|300|0|0|160|0|100|0|0|0|0|0|160|"
             "2090|-|-|-|-"_s);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"16/03/2026|16/03/2026|1|12|ANA SOUZA|2.090,00"_s});
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.tsDetalhes->isEnabled());
}

void TestFolhaPgto::semFuncionarioCadastradoNaoGrava()
{
    const QString notFound = u"Não foi encontrado este funcionário. Deseja procurar em uma lista?"_s;
    TfrmFolhaPgto w;
    w.show();
    w.btnNovo->click();
    // Answering No ends the save: nothing is written and the form stays in editing, with btnSalvar
    // still enabled.
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{notFound});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QVERIFY(w.btnSalvar->isEnabled());

    // The search picks the employee, and then the payslip saves.
    QStringList listed;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmProcFuncFolha"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcFuncFolha *>(d);
        listed << gridRows(search->DBGrid1).join(u',');
        // Lower-case "bru" must find BRUNO. With one row left, the emitted signal stands in for
        // the clerk's double click on it.
        type(search->searchEdit, u"bru"_s);
        listed << gridRows(search->DBGrid1).join(u',');
        Q_EMIT search->DBGrid1->rowDoubleClicked();
        return 1;
    });
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{notFound});
    QCOMPARE(listed, (QStringList{u"12|ANA SOUZA|ANINHA,13|BRUNO LIMA|BRUNÃO"_s,
                                  u"13|BRUNO LIMA|BRUNÃO"_s}));
    QCOMPARE(w.lblNome->text(), u"BRUNO LIMA"_s);
    // The click that led to the search only filled in the employee; this one writes. A lone 13
    // from group_concat shows that one row was stored, not two.
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select group_concat(codfunc) from contaspagar"_s).toString(), u"13"_s);
}

void TestFolhaPgto::listaDoPeriodo()
{
    seedPayslips();
    TfrmFolhaPgto w;
    w.show();
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Vencimento"_s, u"Lançamento"_s, u"Lançamento"_s,
                                                 u"Código"_s, u"Funcionário"_s, u"Valor"_s}));
    // Opening the form is enough to fill the list for its initial period; no search has been
    // pressed yet.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"05/03/2026|01/03/2026|1|12|ANA SOUZA|2.090,00"_s,
                          u"10/03/2026|01/03/2026|2|13|BRUNO LIMA|825,00"_s}));
    w.cbSomenteAberto->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"05/03/2026|01/03/2026|1|12|ANA SOUZA|2.090,00"_s});
    w.d1->setText(u"01/02/2026"_s);
    w.btnPesquisa->click();
    // cbSomenteAberto is still on, so the longer period gives the unpaid payslips 1 and 3 and
    // leaves out 2.
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    // February has no 31st. The refused date closes the list instead of leaving the old rows in
    // it, so Return on the grid then brings a message and opens no payslip.
    w.d2->setText(u"31/02/2026"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisa->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"'31/02/2026' não é uma data válida"_s});
    QVERIFY(!w.list()->Active());
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não lançamentos a serem exibidos."_s});
}

void TestFolhaPgto::alterarSoSemPagamento()
{
    seedPayslips();
    TfrmFolhaPgto w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.list()->Locate(u"coddebito"_s, 2));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblNome->text(), u"BRUNO LIMA"_s);
    QVERIFY(w.buttonGroupOf(w.rgTipo)->button(2)->isChecked()); // "Adiantamento"
    // Payslip 2 has a dtpagamento, so it opens for reading only; payslip 1 below has none and gets
    // btnAltera.
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));

    w.PageControl1->setCurrentWidget(w.tsListagem);
    QVERIFY(w.list()->Locate(u"coddebito"_s, 1));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnAltera"_s, u"btnSair"_s}));
    w.btnAlterar->click();
    QVERIFY(w.tsDetalhes->isEnabled());
    typeAmount(w.edtINSS, u"200"_s, w.edtVales);
    // 2000 + 50 + 300 - 200 - 100 = 2050.
    QCOMPARE(w.edtVlPago->text(), u"2.050,00"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select concat_ws('|', INSS, vlpago) from contaspagar where coddebito = 1"_s)
                 .toString(),
             u"200|2050"_s);
}

void TestFolhaPgto::holeritesImpressosDoQueEstaGravado()
{
    seedPayslips();
    TfrmFolhaPgto w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.list()->Locate(u"coddebito"_s, 1));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    // A change not saved is not on paper: the form prints the stored payslip.
    w.btnAlterar->click();
    typeAmount(w.edtINSS, u"999"_s, w.edtVales);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    // Amounts of zero get no line of their own, so Premio is absent. Earnings are 2.000,00 + 50,00
    // + 300,00 = 2.350,00, deductions 160,00 + 100,00 = 260,00, and the net is 2.090,00. INSS
    // stands at the stored 160,00, not the 999 just typed.
    QCOMPARE(printed(w.ImprimirHolerite1), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  3..20           33  JOIAS CORVANE LTDA\n"
        u"02  3..23           32  RUA DA CONCEICAO, 120\n"
        u"03  3..20           32  12.345.678/0001-90\n"
        u"03  60..69          33  Marco/2026\n"
        u"05  5..6            32  12\n"
        u"05  12..20          32  ANA SOUZA\n"
        u"09  3..4            32  01\n"
        u"09  9..15           32  Salario\n"
        u"09  58..65          32  2.000,00\n"
        u"10  3..4            32  02\n"
        u"10  9..23           32  Salario Familia\n"
        u"10  61..65          32  50,00\n"
        u"11  3..4            32  04\n"
        u"11  9..16           32  Comissao\n"
        u"11  60..65          32  300,00\n"
        u"12  3..4            32  06\n"
        u"12  9..12           32  INSS\n"
        u"12  76..81          32  160,00\n"
        u"13  3..4            32  08\n"
        u"13  9..12           32  Vale\n"
        u"13  76..81          32  100,00\n"
        u"25  58..65          33  2.350,00\n"
        u"25  77..82          33  260,00\n"
        u"27  75..82          33  2.090,00\n"
        u"29  8..15           32  2.000,00\n"
        u"29  18..25          32  2.000,00\n"
        u"29  34..41          32  2.000,00\n"
        u"29  50..55          32  160,00\n"));

    w.btnCancelar->click();
    // The payslip under the cursor, wherever it stands in the list.
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QVERIFY(w.list()->Locate(u"coddebito"_s, 2));
    // Payslip 2 must not be the first row, or printing that ignored the cursor would pass as well.
    QVERIFY(w.list()->currentRow() > 0);
    const QString second = printed(w.ImprimirHolerite1);
    QVERIFY(second.startsWith(u"== página 1 de 1 ==\n"_s));
    QVERIFY(second.contains(u"05  12..21          32  BRUNO LIMA\n"_s));
    QVERIFY(!second.contains(u"ANA SOUZA"_s));
    w.cbImprimirObs->setChecked(true);
    // The paper carries this in capitals and without the accent, as PAGO EM ESPECIE.
    type(w.edtObs, u"pago em espécie"_s);
    const QString all = printed(w.ImprimirTodos1);
    QVERIFY(all.startsWith(u"== página 1 de 2 =="_s));
    QCOMPARE(all.mid(all.indexOf(u"== página 2 de 2 =="_s)), QString::fromUtf16(
        u"== página 2 de 2 ==\n"
        u"01  3..20           33  JOIAS CORVANE LTDA\n"
        u"02  3..23           32  RUA DA CONCEICAO, 120\n"
        u"03  3..20           32  12.345.678/0001-90\n"
        u"03  60..69          33  Marco/2026\n"
        u"05  5..6            32  13\n"
        u"05  12..21          32  BRUNO LIMA\n"
        u"09  3..4            32  01\n"
        u"09  9..20           32  Adiantamento\n"
        u"09  60..65          32  800,00\n"
        u"10  3..4            32  14\n"
        u"10  9..14           32  Premio\n"
        u"10  61..65          32  25,00\n"
        u"25  3..9            65  Observacao\n"
        u"25  60..65          33  825,00\n"
        u"25  79..82          33  0,00\n"
        u"26  3..12+5         64  PAGO EM ESPECIE\n"
        u"27  77..82          33  825,00\n"));
}

// The company and the employees at their columns' full width, a long typed
// observation and pay of millions: every payslip keeps to its paper.
void TestFolhaPgto::holeritesNaLarguraCheia()
{
    seedPayslips();
    tests::fillToFullWidth({u"cadfunc"_s, u"cadempresa"_s}, {u"foto"_s, u"logotipo"_s});
    tests::exec(u"update contaspagar set SalBase = 9999999.99, Vales = 9999999.99, vlpago = 9999999.99 "
                "where coddebito = 1"_s);
    TfrmFolhaPgto w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.cbImprimirObs->setChecked(true);
    // leftJustified fills the 16 characters up to 200 with 184 times W; the WWW looked for below
    // is a piece of that padding.
    type(w.edtObs, u"PAGO EM ESPECIE "_s.leftJustified(200, u'W'));
    QVERIFY(tests::previewCarries([&] { w.ImprimirTodos1->trigger(); }, u"WWW"_s));
}

TARVELO_TEST_MAIN(TestFolhaPgto)
#include "tst_folhapgto.moc"
