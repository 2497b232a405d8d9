/*
 * Follows the employee register from opening to printing: the search list, inserting and editing,
 * the CPF checks and the printed list. Four seeded employees, two active and two inactive, provide
 * the expected lists, so their names and CPFs cannot be changed one by one. Most tests take the
 * same path: a row is picked in the grid or btnNovo is clicked, fields are typed, and the save is
 * checked by SQL on cadfunc. The CPF is tested twice over, once on leaving its field and once in
 * the save itself, where another workstation may have stored it meanwhile.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/data/statement.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "registers/tfrmcadastrodefuncionarios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;

namespace {

// The string is btnAltera although the member clicked in the tests is btnAlterar. The expected
// lists below use the same spelling, so one cannot be changed without the others.
const QStringList kButtons{QStringLiteral("btnNovo"), QStringLiteral("btnAltera"),
                           QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                           QStringLiteral("btnSair")};

// Moves to the record and opens it with Enter, as a clerk would from the list. The record has to
// be in the list as currently filtered. A failed QVERIFY leaves this helper but not the test that
// called it.
void pickRow(platform::DBGrid *grid, const QString &field, const QVariant &value)
{
    QVERIFY(grid->dataset()->Locate(field, value));
    QTest::keyClick(grid, Qt::Key_Return);
}

// Gives the names in list order, so comparing them checks the order as well as who is there.
QStringList names(platform::Query *list)
{
    QStringList result;
    for (int row = 0; row < list->RecordCount(); ++row)
        result << list->valueAt(row, list->FieldByName(QStringLiteral("nome")).index()).toString();
    return result;
}

} // namespace

class TestFuncionarios : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void abreComAtivosEBotoes();
    void novoPreencheOsPadroesESalva();
    void nomeVazioAvisaEGuardaODigitado();
    void editarECancelar();
    void busca_data();
    void busca();
    void cpf_data();
    void cpf();
    void cpfAoSalvar_data();
    void cpfAoSalvar();
    void especialMostraAComissao();
    void listaImpressaRenderiza();
    void escFechaSoForaDaEdicao();
};

void TestFuncionarios::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadfunc")});
    // SIL is placed on purpose: at the start of SILVANA and SILVIO, but inside ANA SILVA and JOSE
    // SILVEIRA, which tells a search by beginning from one by content. Employees 1 and 3 have a
    // CPF and can clash with another. Employee 1 also has the address, birth date and phones that
    // the printed list is searched for.
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, cpf, ativo, endereco, bairro, cidade, identidade,
                             dtnascimento, tel1, tel3)
        values (1, 'ANA SILVA', '529.982.247-25', 'S', 'RUA A, 10', 'CENTRO', 'FORTALEZA',
                '2001009', '1990-05-17', '(85)3333-4444', '(85)99999-0000'),
               (2, 'SILVANA COSTA', null, 'S', null, null, null, null, null, null, null),
               (3, 'SILVIO PEREIRA', '111.444.777-35', 'N', null, null, null, null, null, null,
                null),
               (4, 'JOSE SILVEIRA', null, 'N', null, null, null, null, null, null, null))"));
}

void TestFuncionarios::abreComAtivosEBotoes()
{
    TfrmCadastroDeFuncionarios w;
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rgTipo0"))->isChecked());
    QCOMPARE(w.btnImprimir->text(), QStringLiteral("Imprimir Ativos"));
    // Of the four employees the two inactive ones are missing, which matches the option checked at
    // opening.
    QCOMPARE(names(w.list()),
             (QStringList{QStringLiteral("ANA SILVA"), QStringLiteral("SILVANA COSTA")}));
    // With no employee picked there is nothing to change, so btnAltera is off until a row is
    // chosen.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(!w.edtNome->isEnabled());
}

void TestFuncionarios::novoPreencheOsPadroesESalva()
{
    TfrmCadastroDeFuncionarios w;
    w.show();
    w.btnNovo->click();
    // The number stands for inserting; editarECancelar finds 2 when an existing employee is being
    // changed.
    QCOMPARE(w.modo(), 1);
    // btnSair is off as well: the way out of an insert is to save or to cancel.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    // Before anything is typed.
    platform::Query *t = w.table();
    QCOMPARE(t->FieldByName(QStringLiteral("ativo")).AsString(), QStringLiteral("S"));
    QCOMPARE(t->FieldByName(QStringLiteral("Motorista")).AsString(), QStringLiteral("N"));
    QCOMPARE(t->FieldByName(QStringLiteral("recebecomissao")).AsString(), QStringLiteral("N"));
    QCOMPARE(t->FieldByName(QStringLiteral("comissaoespecial")).AsFloat(), 0.0);
    // The registration date is compared with the fixed test date and not with today's, which is
    // also why the SQL below can expect a constant.
    QCOMPARE(t->FieldByName(QStringLiteral("dtcadastro")).AsDate(), tests::kNow.date());

    type(w.edtNome, QStringLiteral("maria das dores"));
    type(w.edtApelido, QStringLiteral("dora"));
    type(w.edtCpfFuncionario, QStringLiteral("39053344705"));
    // Called directly, so the mask is put on the CPF without the focus having to move.
    w.edtCpfFuncionarioExit();
    // Day before month: stored, it has to read 1988-02-03, and swapped parts would give 2 March
    // instead.
    type(w.edtDtNascimento, QStringLiteral("03/02/1988"));
    type(w.edtDtAdmissao, QStringLiteral("15052020")); // the digits alone fill the mask
    QCOMPARE(w.edtDtAdmissao->text(), QStringLiteral("15/05/2020"));
    type(w.edtPremio, QStringLiteral("150,5"));
    w.findChild<QRadioButton *>(QStringLiteral("rgTipoVendedor1"))->click(); // Externo
    w.findChild<QRadioButton *>(QStringLiteral("rgComissionado0"))->click(); // Sim
    w.btnSalvar->click();
    // The seeded codes end at 4, so a higher one can only be the new employee. One NULL would make
    // the whole concat NULL, which means each column listed must have been saved. E and S come
    // from the two radio buttons, and 150.5 from the amount typed with a comma.
    QCOMPARE(
        tests::scalar(
            QStringLiteral("select concat(nome, '|', Apelido, '|', cpf, '|', dtnascimento, '|', "
                           "Premio, '|', tipovendedor, '|', recebecomissao, '|', dtcadastro, "
                           "'|', ativo, '|', dtadmissao) from cadfunc where codfunc > 4"))
            .toString(),
        QStringLiteral("MARIA DAS DORES|DORA|390.533.447-05|1988-02-03|150.5|E|S|2026-03-16|S|"
                       "2020-05-15"));
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(names(w.list()).contains(QStringLiteral("MARIA DAS DORES")));
    // What was saved stays on the form.
    QCOMPARE(w.edtNome->text(), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(w.edtCpfFuncionario->text(), QStringLiteral("390.533.447-05"));
}

void TestFuncionarios::nomeVazioAvisaEGuardaODigitado()
{
    TfrmCadastroDeFuncionarios w;
    w.show();
    w.btnNovo->click();
    type(w.edtApelido, QStringLiteral("ze"));
    // Two blanks are not a name: the check has to look at the trimmed text.
    type(w.edtNome, QStringLiteral("  "));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, digite o nome do funcionário.")});
    // The refusal must not end the insert or clear the form. The nickname is still there, and the
    // second save goes through without btnNovo being clicked again.
    QCOMPARE(w.mode(), RegisterWindow::Mode::Inserting);
    QCOMPARE(w.edtApelido->text(), QStringLiteral("ZE"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfunc")).toInt(), 4);
    type(w.edtNome, QStringLiteral("jose"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfunc")).toInt(), 5);
}

void TestFuncionarios::editarECancelar()
{
    TfrmCadastroDeFuncionarios w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codfunc"), 2);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.edtNome->text(), QStringLiteral("SILVANA COSTA"));
    // Picking a row is what turns btnAltera on; btnSair stays on because nothing is being edited
    // yet.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAltera"),
                          QStringLiteral("btnSair")}));
    w.btnAlterar->click();
    QCOMPARE(w.modo(), 2);
    type(w.edtFuncao, QStringLiteral("vendedora"));
    w.btnCancelar->click();
    // The seed gives this employee no function, so NULL shows that the cancelled text did not
    // reach the table.
    QVERIFY(tests::scalar(QStringLiteral("select funcao from cadfunc where codfunc = 2")).isNull());

    // The row is picked afresh, so the second round does not depend on what the form shows after a
    // cancel.
    pickRow(w.DBGrid1, QStringLiteral("codfunc"), 2);
    w.btnAlterar->click();
    type(w.edtFuncao, QStringLiteral("vendedora"));
    w.btnSalvar->click();
    QCOMPARE(
        tests::scalar(QStringLiteral("select funcao from cadfunc where codfunc = 2")).toString(),
        QStringLiteral("VENDEDORA"));
}

void TestFuncionarios::busca_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("caption");
    // Among the active, the text may be anywhere in the name, so ANA SILVA is found by her second
    // word.
    QTest::newRow("ativo_contem") << 0 << QStringLiteral("SIL")
                                  << QStringList{QStringLiteral("ANA SILVA"),
                                                 QStringLiteral("SILVANA COSTA")}
                                  << QStringLiteral("Imprimir Ativos");
    // Among the inactive, the name has to begin with it: JOSE SILVEIRA is inactive and contains
    // SIL but is left out.
    QTest::newRow("inativo_comeca")
        << 1 << QStringLiteral("SIL") << QStringList{QStringLiteral("SILVIO PEREIRA")}
        << QStringLiteral("Imprimir Inativos");
    // With everyone listed the rule is again the beginning, which drops ANA SILVA, found by the
    // same text in the first row.
    QTest::newRow("todos_comeca") << 2 << QStringLiteral("SIL")
                                  << QStringList{QStringLiteral("SILVANA COSTA"),
                                                 QStringLiteral("SILVIO PEREIRA")}
                                  << QStringLiteral("Imprimir Todos");
    // As a wildcard, "_" would match any one character and so list all four employees.
    QTest::newRow("curinga_digitado_e_literal")
        << 2 << QStringLiteral("_") << QStringList{} << QStringLiteral("Imprimir Todos");
}

void TestFuncionarios::busca()
{
    QFETCH(int, tipo);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, caption);
    TfrmCadastroDeFuncionarios w;
    // The caption of the print button follows this choice, not the text searched for.
    w.findChild<QRadioButton *>(QStringLiteral("rgTipo%1").arg(tipo))->click();
    type(w.edtBuscaFuncionario, text);
    QCOMPARE(names(w.list()), expected);
    QCOMPARE(w.btnImprimir->text(), caption);
}

void TestFuncionarios::cpf_data()
{
    QTest::addColumn<int>("employee"); // 0: a new one
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("canSave");
    QTest::newRow("vazio_sem_mensagem") << 0 << QString() << QString() << true;
    QTest::newRow("valido_e_livre") << 0 << QStringLiteral("390.533.447-05") << QString() << true;
    // A wrong check digit brings a warning, but saving stays possible; a CPF that belongs to
    // someone else is what turns btnSalvar off.
    QTest::newRow("digito_errado") << 0 << QStringLiteral("390.533.447-06")
                                   << QStringLiteral("O CPF informado está incorreto.") << true;
    // The mask takes no letter: nothing was typed.
    QTest::newRow("letras") << 0 << QStringLiteral("abc") << QString() << true;
    // Typed as bare digits while the table holds it with its mask, so the comparison must not
    // depend on punctuation.
    QTest::newRow("de_outro_funcionario")
        << 0 << QStringLiteral("52998224725")
        << QStringLiteral("Este CPF já está cadastrado em outro funcionário.") << false;
    // The employee's own CPF is in the table too, and the search for a duplicate has to leave the
    // record being edited out.
    QTest::newRow("o_proprio_ao_editar")
        << 1 << QStringLiteral("529.982.247-25") << QString() << true;
    // The CPF belongs to employee 3, who is inactive: that does not free the number.
    QTest::newRow("de_outro_ao_editar")
        << 2 << QStringLiteral("111.444.777-35")
        << QStringLiteral("Este CPF já está cadastrado em outro funcionário.") << false;
}

void TestFuncionarios::cpf()
{
    QFETCH(int, employee);
    QFETCH(QString, cpf);
    QFETCH(QString, message);
    QFETCH(bool, canSave);
    TfrmCadastroDeFuncionarios w;
    w.show();
    QApplication::setActiveWindow(&w);
    if (employee) {
        type(w.edtBuscaFuncionario, QString());
        // Everyone is listed, so that the employee can be found whatever the active flag says.
        w.findChild<QRadioButton *>(QStringLiteral("rgTipo2"))->click();
        pickRow(w.DBGrid1, QStringLiteral("codfunc"), employee);
        w.btnAlterar->click();
    } else {
        w.btnNovo->click();
    }
    w.edtCpfFuncionario->setFocus();
    type(w.edtCpfFuncionario, cpf);
    // Queued before the focus moves, because the box opens and waits inside that setFocus call.
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.edtIdentidade->setFocus(); // leaves the CPF
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.first().text, message);
        QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    }
    // Checked with the message already answered: the button has to keep the verdict after the box
    // is gone.
    QCOMPARE(w.btnSalvar->isEnabled(), canSave);
}

void TestFuncionarios::cpfAoSalvar_data()
{
    QTest::addColumn<int>("employee"); // 0: a new one
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("otherStation"); // another workstation saving it meanwhile
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("stored"); // employees left with that CPF
    // The click on btnSalvar in the test does not move the focus, so the field's exit check has
    // not run and the save has to find the clash by itself.
    QTest::newRow("novo_sem_sair_do_campo") << 0 << QStringLiteral("52998224725") << false << true << 1;
    QTest::newRow("editado_sem_sair_do_campo") << 2 << QStringLiteral("11144477735") << false << true << 1;
    QTest::newRow("o_proprio_ao_editar") << 1 << QStringLiteral("52998224725") << false << false << 1;
    QTest::newRow("livre") << 0 << QStringLiteral("39053344705") << false << false << 1;
    // The number is free when the field is left and taken by the time of the save. The one
    // employee left with it is the other workstation's.
    QTest::newRow("outra_estacao_gravando") << 0 << QStringLiteral("39053344705") << true << true << 1;
    // Employee 4 was stored with employee 3's CPF before: kept, not refused.
    QTest::newRow("repetido_antes_inalterado") << 4 << QStringLiteral("11144477735") << false << false << 2;
}

// The CPF is looked at again by the save itself, whatever the field's exit
// said: with another workstation storing the same CPF, the second save waits
// for the first and is refused.
void TestFuncionarios::cpfAoSalvar()
{
    QFETCH(int, employee);
    QFETCH(QString, cpf);
    QFETCH(bool, otherStation);
    QFETCH(bool, refused);
    QFETCH(int, stored);
    // Two employees with one CPF cannot come from the window, so the repeated number is put in by
    // SQL before the window reads the table.
    if (stored > 1)
        tests::exec(QStringLiteral("update cadfunc set cpf = '111.444.777-35' where codfunc = 4"));
    TfrmCadastroDeFuncionarios w;
    w.show();
    QApplication::setActiveWindow(&w);
    if (employee) {
        w.findChild<QRadioButton *>(QStringLiteral("rgTipo2"))->click();
        pickRow(w.DBGrid1, QStringLiteral("codfunc"), employee);
        w.btnAlterar->click();
    } else {
        w.btnNovo->click();
        // A name is needed, or the save would stop at the missing name and never get to the CPF.
        type(w.edtNome, QStringLiteral("maria"));
    }
    w.edtCpfFuncionario->setFocus();
    type(w.edtCpfFuncionario, cpf);
    std::unique_ptr<tests::OtherWorkstation> other;
    if (otherStation) {
        w.edtIdentidade->setFocus(); // the exit finds it free: not yet committed
        QVERIFY(tests::dialogs().take().isEmpty());
        // The other connection inserts the same CPF and keeps its transaction open until someone
        // waits for it, which makes the two saves overlap on every run.
        other = std::make_unique<tests::OtherWorkstation>(
            tests::heldUntilWaitedFor([](platform::Connection &connection) {
                platform::sql::run("insert into cadfunc (codfunc, nome, cpf, ativo) "
                                   "values (9, 'OUTRA', '390.533.447-05', 'S')",
                                   {}, &connection);
            }));
        // Without this wait the click below could come before the other insert, and the save would
        // find the CPF free.
        other->waitUntilReached();
    }
    if (refused)
        tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    // An empty string is the good result: the other workstation's insert went through and is the
    // one that stays.
    if (other)
        QCOMPARE(other->finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             refused ? QStringList{QStringLiteral("Este CPF já está cadastrado em outro funcionário.")}
                     : QStringList{});
    // Refused: still being entered, Salvar off until the CPF is mended.
    QCOMPARE(w.isEditing(), refused);
    // Off in both outcomes, for different reasons: after a refusal until the CPF changes, and
    // after a save because nothing is being edited.
    QVERIFY(!w.btnSalvar->isEnabled());
    // The parameter is digits only while the column keeps the mask, so dots and dash are taken out
    // before comparing.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfunc "
                                          "where replace(replace(cpf, '.', ''), '-', '') = ?"),
                           {cpf})
                 .toInt(),
             stored);
    if (!refused)
        return;
    // Emptied, the CPF may be saved after all.
    w.edtCpfFuncionario->setFocus();
    w.edtCpfFuncionario->selectAll();
    QTest::keyClick(w.edtCpfFuncionario, Qt::Key_Delete);
    // Leaving the field runs the check again, and with no CPF left to clash, the button comes back
    // on.
    w.edtIdentidade->setFocus();
    QVERIFY(w.btnSalvar->isEnabled());
    w.btnSalvar->click();
    QVERIFY(!w.isEditing());
    QVERIFY(tests::dialogs().take().isEmpty());
}

void TestFuncionarios::especialMostraAComissao()
{
    tests::exec(QStringLiteral("update cadfunc set especial = 'S', comissaoespecial = 2.5 where "
                               "codfunc = 1"));
    TfrmCadastroDeFuncionarios w;
    // isVisible is false for anything inside a window that is not shown, so without this the first
    // check would prove nothing and the later ones would fail.
    w.show();
    QVERIFY(!w.edtComissao->isVisible());
    pickRow(w.DBGrid1, QStringLiteral("codfunc"), 1);
    QVERIFY(w.edtComissao->isVisible());
    QVERIFY(w.lblComissao->isVisible());
    // Picked but not being edited: the commission can be read and not changed.
    QVERIFY(!w.edtComissao->isEnabled());
    w.btnAlterar->click();
    QVERIFY(w.edtComissao->isEnabled());
    // The box was on for this employee, so the click turns it off. The field goes away at once and
    // the table's value becomes N before any save.
    w.chEspecial->click();
    QVERIFY(!w.edtComissao->isVisible());
    QCOMPARE(w.table()->FieldByName(QStringLiteral("especial")).AsString(), QStringLiteral("N"));
    w.btnCancelar->click();
    pickRow(w.DBGrid1, QStringLiteral("codfunc"), 2);
    // Employee 2 is not marked as special, so the field must not stay visible from the record
    // shown before.
    QVERIFY(!w.edtComissao->isVisible());
}

void TestFuncionarios::listaImpressaRenderiza()
{
    // A global that the report prints. The guard empties it again even when a failed comparison
    // leaves the test early, so later tests do not inherit the name.
    CurrentLogin = QStringLiteral("ADMIN");
    const auto restore = qScopeGuard([] { CurrentLogin.clear(); });
    TfrmCadastroDeFuncionarios w;
    // Narrows the list to one employee on purpose, to show that the printout does not follow the
    // search.
    type(w.edtBuscaFuncionario, QStringLiteral("SILVANA"));
    QStringList texts;
    int pages = 0;
    // Page count and texts are copied here, while the preview is open, because the preview is not
    // available once the click handler returns.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        const auto *preview = static_cast<platform::PrintPreview *>(d);
        pages = preview->pageCount();
        texts = preview->document()->allTexts();
        return -1;
    });
    w.btnImprimirClick();
    QCOMPARE(w.edtBuscaFuncionario->text(), QString()); // printing lists everyone of the kind
    QCOMPARE(pages, 1);
    const QString all = texts.join(u'\n');
    // One text at a time, with the text in the failure message, so a gap in the report is named.
    // The birth date has to be printed day first, and the two phones joined by " / ".
    for (const QString &expected :
         {QStringLiteral("Relação de Funcionários"), QStringLiteral("Somente Ativos"),
          QStringLiteral("Usuário: ADMIN"), QStringLiteral("Página 1 de 1"),
          QStringLiteral("Nome:"), QStringLiteral("ANA SILVA"), QStringLiteral("RUA A, 10"),
          QStringLiteral("FORTALEZA"), QStringLiteral("17/05/1990"),
          QStringLiteral("529.982.247-25"), QStringLiteral("RG:"), QStringLiteral("2001009"),
          QStringLiteral("(85)3333-4444 / (85)99999-0000"), QStringLiteral("SILVANA COSTA")})
        QVERIFY2(all.contains(expected), qPrintable(expected));
    // The caption says active employees only, so an inactive one must be missing even though the
    // search text was cleared.
    QVERIFY(!all.contains(QStringLiteral("SILVIO PEREIRA")));
}

void TestFuncionarios::escFechaSoForaDaEdicao()
{
    TfrmCadastroDeFuncionarios w;
    w.show();
    w.btnNovo->click();
    // In the middle of an insert Esc does nothing to the window, so a stray key cannot throw away
    // what was typed.
    QTest::keyClick(w.edtNome, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.btnCancelar->click();
    // Sent to a button this time, since after the cancel the name field is disabled and would not
    // receive the key.
    QTest::keyClick(w.btnNovo, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

TARVELO_TEST_MAIN(TestFuncionarios)
#include "tst_funcionarios.moc"
