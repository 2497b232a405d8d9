/*
 * Works the department, section and subsection windows as a clerk would, with clicks, typed text
 * and focus changes, then checks the enabled buttons, the fields and the rows left in the
 * database. Seed rows go in by direct SQL, for the most part before the window opens, so that it
 * loads them. Answers to message boxes are queued before the action that brings the box up, and
 * the texts shown are collected afterwards, which proves which boxes came and in what order. The
 * last test leaves the windows aside and calls the reference search behind refused deletions by
 * itself.
 */
#include "tests/support/widgets.h"

#include "app/references.h"
#include "registers/tfrmcadastrodepartamento.h"
#include "registers/tfrmcadsecao.h"
#include "registers/tfrmcadsubsecao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;

namespace {

// Object names, not member names: the department window's btnAlterar and btnSalvar members appear
// here as btnAltera and btnSalva. The expected lists in the tests follow this same order, because
// comparing two QStringLists depends on order.
const QStringList kDeptButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAltera"),
                               QStringLiteral("btnSalva"),   QStringLiteral("btnCancelar"),
                               QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};
// The section and subsection windows share these names, so one list serves both.
const QStringList kButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),  QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};

// Selects a record through the dataset and then presses Return on the grid, which is the step that
// makes the window take the row as picked.
void pickRow(platform::DBGrid *grid, const QString &field, const QVariant &value)
{
    // QVERIFY leaves just this helper when it fails: the failure is recorded and Return is not
    // pressed, but the calling test goes on with its next line.
    QVERIFY(grid->dataset()->Locate(field, value));
    QTest::keyClick(grid, Qt::Key_Return);
}

} // namespace

class TestClassificacoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and again before each data row, so one row of a table-driven
    // test does not see what the row before it stored.
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void departamentoNovoSalvarEditarCancelar();
    void departamentoSemNomeNaoSalva();
    void departamentoSairParaCancelarNaoPergunta();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // given there. Renaming one of the pair means renaming the other.
    void departamentoExcluir_data();
    void departamentoExcluir();
    void departamentoEscFechaSoForaDaEdicao();

    void secaoCodigoDadoPeloBanco_data();
    void secaoCodigoDadoPeloBanco();
    void duasEstacoesNovasSecoesSemConflito();
    void secaoBotoesSeguemATabela();
    void secaoFiltroPorPrefixoEscapado();
    void secaoSalvarEditarCancelar();
    void secaoExcluir_data();
    void secaoExcluir();
    void secaoDepartamentoInexistenteAbrePesquisa();
    void secaoDepartamentoInexistenteSemPesquisa();

    void subsecaoNovoComDepartamentoESecao();
    void subsecaoEditarEExcluir();

    void referenciaAUmaTabelaQueNaoExisteNaoImpede();
};

void TestClassificacoes::init()
{
    tests::TestCase::init();
    // cadprod is emptied too, although no window here edits it: a product left over from another
    // test could refer to a seeded code and turn an expected deletion into a refusal.
    tests::truncate({QStringLiteral("caddepartamento"), QStringLiteral("cadsecao"),
                     QStringLiteral("cadsubsecao"), QStringLiteral("cadprod")});
}

// Takes one department through insert, save, pick, edit and cancel, checking at each change of
// mode which buttons are offered.
void TestClassificacoes::departamentoNovoSalvarEditarCancelar()
{
    TfrmCadastroDepartamento w;
    w.show();
    QCOMPARE(enabledButtons(&w, kDeptButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(!w.edtDepartamento->isEnabled());

    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kDeptButtons),
             (QStringList{QStringLiteral("btnSalva"), QStringLiteral("btnCancelar")}));
    QVERIFY(w.edtDepartamento->isEnabled());
    QVERIFY(!w.DBEdit1->isEnabled());
    // Typed in lower case and expected back as ANÉIS, so the accented letter has to be raised with
    // the others and survive the trip to the database.
    type(w.edtDepartamento, QStringLiteral("anéis"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select departamento from caddepartamento")).toString(),
             QStringLiteral("ANÉIS"));
    // Saving does not leave the new row picked: the edit button stays off until the row is chosen
    // in the grid, as the next step does.
    QCOMPARE(enabledButtons(&w, kDeptButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QCOMPARE(w.DBGrid1->dataset()->RecordCount(), 1);

    pickRow(w.DBGrid1, QStringLiteral("departamento"), QStringLiteral("ANÉIS"));
    QCOMPARE(enabledButtons(&w, kDeptButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAltera"),
                          QStringLiteral("btnSair")}));
    w.btnAlterar->click();
    // In this window deletion is offered from edit mode, not as soon as a row is picked.
    QCOMPARE(enabledButtons(&w, kDeptButtons),
             (QStringList{QStringLiteral("btnSalva"), QStringLiteral("btnCancelar"),
                          QStringLiteral("btnExcluir")}));
    type(w.edtDepartamento, QStringLiteral("brincos"));
    w.btnCancelar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select departamento from caddepartamento")).toString(),
             QStringLiteral("ANÉIS"));
    // Cancelling has to put the stored name back on the screen as well as keep it in the table;
    // brincos must be gone from both.
    QCOMPARE(w.edtDepartamento->text(), QStringLiteral("ANÉIS"));
    QVERIFY(!w.edtDepartamento->isEnabled());
}

void TestClassificacoes::departamentoSemNomeNaoSalva()
{
    TfrmCadastroDepartamento w;
    w.show();
    w.btnNovo->click();
    // Three blanks are not an empty text, so this passes only if the name is trimmed before it is
    // tested.
    type(w.edtDepartamento, QStringLiteral("   "));
    // The box opens and closes inside the click below, so its answer must be waiting beforehand.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, digite o nome do departamento.")});
    // A refused save keeps the window in insert mode, where the clerk can still supply the name.
    QCOMPARE(w.mode(), RegisterWindow::Mode::Inserting);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from caddepartamento")).toInt(), 0);
}

void TestClassificacoes::departamentoSairParaCancelarNaoPergunta()
{
    TfrmCadastroDepartamento w;
    w.show();
    // Qt gives the keyboard focus to a widget of the active window. Without this the setFocus
    // calls would not run the field's exit step, and the test would prove nothing.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtDepartamento->setFocus();
    // Leaving the empty name for Cancelar is giving it up: no question.
    w.btnCancelar->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    // Leaving it by Tab asks for the name and comes back to it (a click
    // elsewhere leaves a field nobody typed without a box).
    w.edtDepartamento->setFocus();
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.edtDepartamento, Qt::Key_Tab);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, digite o nome do departamento.")});
    // The focus comes back to the name after the box instead of staying on the control that Tab
    // was heading for.
    QCOMPARE(QApplication::focusWidget(), w.edtDepartamento);
}

// One department is seeded for each row, so left is 0 when the deletion goes through and 1 when it
// is refused or declined.
void TestClassificacoes::departamentoExcluir_data()
{
    QTest::addColumn<bool>("usedByProduct");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::newRow("livre_excluido")
        << false << int(Button::Yes)
        << QStringList{QStringLiteral("Tem certeza que quer excluir esse departamento?"),
                       QStringLiteral("Departamento excluído com sucesso.")}
        << 0;
    QTest::newRow("com_produto_recusado")
        << true << int(Button::Yes)
        << QStringList{QStringLiteral("Tem certeza que quer excluir esse departamento?"),
                       QStringLiteral("Existem produtos cadastrados neste departamento. Não "
                                      "posso excluir.")}
        << 1;
    // Declining brings a second box too, so each row of this table expects two texts and the test
    // can queue two answers every time.
    QTest::newRow("nao_aborta")
        << false << int(Button::No)
        << QStringList{QStringLiteral("Tem certeza que quer excluir esse departamento?"),
                       QStringLiteral("Processo abortado com sucesso.")}
        << 1;
}

void TestClassificacoes::departamentoExcluir()
{
    QFETCH(bool, usedByProduct);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values "
                               "(7, 'ANEIS')"));
    // A section of the department used by a product does not keep it.
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, coddepto) values "
                               "(1, 'SOLITARIOS', 7)"));
    // The product sits in section 1 of department 7 in every row; just its own coddepto changes.
    // With 7 the deletion is refused, with 0 it goes through, which shows that the check reads the
    // product's department and does not reach it through the section.
    tests::exec(QStringLiteral("insert into cadprod (descricao, codsecao, coddepto) values "
                               "('ANEL', 1, ?)"),
                {usedByProduct ? QVariant(7) : QVariant(0)});
    TfrmCadastroDepartamento w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("coddepto"), 7);
    // Edit mode comes first because the delete button is off until then.
    w.btnAlterar->click();
    tests::dialogs().answer(Button(answer));
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from caddepartamento")).toInt(), left);
    QCOMPARE(w.DBGrid1->dataset()->RecordCount(), left);
    // A refusal leaves the clerk in edit mode. Both a completed deletion and a declined one return
    // the window to rest with no row picked.
    if (usedByProduct)
        QCOMPARE(w.mode(), RegisterWindow::Mode::Editing);
    else
        QCOMPARE(enabledButtons(&w, kDeptButtons),
                 (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
}

void TestClassificacoes::departamentoEscFechaSoForaDaEdicao()
{
    TfrmCadastroDepartamento w;
    w.show();
    w.btnNovo->click();
    QTest::keyClick(w.edtDepartamento, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.btnCancelar->click();
    // Sent to the grid this time, since the name field is disabled once the window is out of edit
    // mode.
    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestClassificacoes::secaoCodigoDadoPeloBanco_data()
{
    // The seed is the list of values that completes an insert statement; when it is empty the
    // insert is skipped and the table stays as init() left it.
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("expected");
    QTest::newRow("tabela_vazia_da_1") << QString() << 1;
    // With codes 1, 2 and 5 stored the next is 6: numbering goes on from the highest code and does
    // not fill the gap at 3 and 4.
    QTest::newRow("maior_mais_um") << QStringLiteral("(1, 'A'), (2, 'B'), (5, 'C')") << 6;
}

// The code must stay blank while the section is typed and appear once it is saved, matching the
// row that was really stored.
void TestClassificacoes::secaoCodigoDadoPeloBanco()
{
    QFETCH(QString, seed);
    QFETCH(int, expected);
    if (!seed.isEmpty())
        tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao) values ") + seed);
    TfrmCadSecao w;
    w.show();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.DBText1->text(), QString()); // none until the database gives it
    type(w.edtSecao, QStringLiteral("anel"));
    w.btnSalvar->click();
    QCOMPARE(w.DBText1->text(), QString::number(expected));
    QCOMPARE(
        tests::scalar(QStringLiteral("select secao from cadsecao where codsecao = ?"), {expected})
            .toString(),
        QStringLiteral("ANEL"));
}

// Another workstation saves a section while this one is typing its own: each
// keeps its row under its own code.
void TestClassificacoes::duasEstacoesNovasSecoesSemConflito()
{
    TfrmCadSecao w;
    w.show();
    w.btnNovo->click();
    type(w.edtSecao, QStringLiteral("anel"));
    // Falls between the New click and the save. A code reserved at the click would by now belong
    // to BRINCO, so the test holds only if the code is given when the row is stored.
    tests::exec(QStringLiteral("insert into cadsecao (secao) values ('BRINCO')"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(distinct codsecao) from cadsecao "
                                          "where secao in ('ANEL', 'BRINCO')"))
                 .toInt(),
             2);
    // Having two codes is not enough: the window has to show the one of its own row, not the one
    // the other workstation received.
    QCOMPARE(w.DBText1->text(),
             tests::scalar(QStringLiteral("select codsecao from cadsecao where secao = 'ANEL'"))
                 .toString());
}

// Unlike the department window, this one offers edit and delete as soon as the table has a row,
// without one being picked first.
void TestClassificacoes::secaoBotoesSeguemATabela()
{
    {
        // Lives in its own block so that it is gone before the insert, and the second window opens
        // on a table that already has a row.
        TfrmCadSecao empty;
        QCOMPARE(enabledButtons(&empty, kButtons),
                 (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    }
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao) values (1, 'ANEL')"));
    TfrmCadSecao w;
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                          QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}));
    w.btnAlterar->click();
    // While editing, deletion is withdrawn here, whereas the department window offers it at that
    // very moment.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    QVERIFY(w.DBRadioGroup1->isEnabled());
    w.btnCancelar->click();
    QVERIFY(!w.DBRadioGroup1->isEnabled());
    QVERIFY(!w.edtSecao->isEnabled());
}

void TestClassificacoes::secaoFiltroPorPrefixoEscapado()
{
    // Each name tests one side of the filter: ANELAO shares the prefix, BRINCO ANEL has the text
    // further on and must stay out, and 500 PECAS begins like 50% OURO up to the sign.
    tests::exec(QStringLiteral("insert into cadsecao (secao) values ('ANEL'), ('ANELAO'), "
                               "('BRINCO ANEL'), ('50% OURO'), ('500 PECAS')"));
    TfrmCadSecao w;
    QCOMPARE(w.list()->RecordCount(), 5);
    type(w.Edit1, QStringLiteral("ane"));
    QCOMPARE(w.list()->RecordCount(), 2);
    // The typed % matches only itself.
    type(w.Edit1, QStringLiteral("50%"));
    // If the sign acted as a wildcard, 500 PECAS would match as well and the count would be 2.
    QCOMPARE(w.list()->RecordCount(), 1);
    QCOMPARE(w.list()->FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("50% OURO"));
}

// Section 4 is changed and saved, section 3 is changed and cancelled, so one window shows both
// ways out of edit mode.
void TestClassificacoes::secaoSalvarEditarCancelar()
{
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "cormiudeza, vendaemouro) values (3, 'CORRENTES', 'CO', 2, 'C', "
                               "'N'), (4, 'PINGENTES', 'PI', 1, 'M', 'N')"));
    TfrmCadSecao w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codsecao"), 4);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.edtSecao->text(), QStringLiteral("PINGENTES"));
    w.btnAlterar->click();
    type(w.DBEdit3, QStringLiteral("pg"));
    // Typed with a decimal comma and expected in the table as 1.5, so the field has to convert it
    // on the way.
    type(w.DBEdit4, QStringLiteral("1,5"));
    // The radio buttons are looked up by object name, and findChild returns null when the name
    // does not match. These two clicks turn cormiudeza from M to C and vendaemouro from N to S.
    w.findChild<QRadioButton *>(QStringLiteral("DBRadioGroup10"))->click(); // Corrente
    w.findChild<QRadioButton *>(QStringLiteral("DBRadioGroup20"))->click(); // Sim
    w.btnSalvar->click();
    // Joins the four columns so that one comparison covers them: PI, 1, M, N becomes PG|1.5|C|S. A
    // null in any of them makes the whole concat null and fails the test.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(abreviacao, '|', camada, '|', "
                                          "cormiudeza, '|', vendaemouro) from cadsecao where "
                                          "codsecao = 4"))
                 .toString(),
             QStringLiteral("PG|1.5|C|S"));

    pickRow(w.DBGrid1, QStringLiteral("codsecao"), 3);
    w.btnAlterar->click();
    type(w.edtSecao, QStringLiteral("x"));
    w.btnCancelar->click();
    QCOMPARE(
        tests::scalar(QStringLiteral("select secao from cadsecao where codsecao = 3")).toString(),
        QStringLiteral("CORRENTES"));
}

// Two sections are seeded, so left is 1 after a deletion and 2 otherwise. In contrast with
// departments, neither success nor a declined question brings a second box.
void TestClassificacoes::secaoExcluir_data()
{
    QTest::addColumn<bool>("usedByProduct");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    const QString question = QStringLiteral("Deseja realmente excluir este resgistro?");
    QTest::newRow("livre_excluida") << false << int(Button::Yes) << QStringList{question} << 1;
    QTest::newRow("com_produto_recusada")
        << true << int(Button::Yes)
        << QStringList{question, QStringLiteral("Existem produtos cadastrados nessa seção. Não "
                                                "posso excluir.")}
        << 2;
    QTest::newRow("nao_para") << false << int(Button::No) << QStringList{question} << 2;
}

void TestClassificacoes::secaoExcluir()
{
    QFETCH(bool, usedByProduct);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao) values (1, 'ANEL'), "
                               "(2, 'BRINCO')"));
    // The product exists in every row and refers either to section 2, the one being deleted, or to
    // section 1. The second case shows that a product of another section does not stand in the
    // way.
    tests::exec(QStringLiteral("insert into cadprod (descricao, codsecao) values ('X', ?)"),
                {usedByProduct ? 2 : 1});
    TfrmCadSecao w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codsecao"), 2);
    tests::dialogs().answer(Button(answer));
    // The refusal is the one outcome with a box after the question, so it alone needs a second
    // answer.
    if (messages.size() > 1)
        tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadsecao")).toInt(), left);
    QCOMPARE(w.list()->RecordCount(), left);
}

// Follows an unknown code from the field to the search and back: 99 is not found, the clerk agrees
// to search, picks department 3, and that code replaces the typed one and is saved.
void TestClassificacoes::secaoDepartamentoInexistenteAbrePesquisa()
{
    // The long third name is the one picked later, so the label must take it in without pushing
    // the fields aside.
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values "
                               "(1, 'JOIAS'), (2, 'BIJUTERIAS'), (3, 'BRUTOS PARA BANHO EM OURO E PRATA')"));
    TfrmCadSecao w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    // Where the fields stand: the department's name appearing moves none.
    const auto places = [&w] {
        // Layout changes wait in the event queue; reading the geometry before they run would give
        // the old places and hide a shift.
        QCoreApplication::processEvents();
        QList<QRect> rects;
        // Positions are taken relative to the window, so a shift of a panel that holds the fields
        // shows up as well as one of the fields themselves.
        for (QWidget *field : QList<QWidget *>{w.edtSecao, w.edtCodDepto, w.DBEdit3,
                                               w.DBRadioGroup1, w.DBRadioGroup2})
            rects << QRect(field->mapTo(&w, QPoint()), field->size());
        return rects;
    };
    const QList<QRect> before = places();
    type(w.edtSecao, QStringLiteral("argolas"));
    w.edtCodDepto->setFocus();
    type(w.edtCodDepto, QStringLiteral("99"));
    tests::dialogs().answer(Button::Yes);
    QWidget *searchOwner = nullptr;
    int listed = 0;
    // Runs while the search window is open, which happens inside the setFocus call further down.
    // It must be registered before that call, and it may write to the locals by reference because
    // they outlive it.
    tests::dialogs().onModal(QStringLiteral("TfrmPesqDepto"), [&](QDialog *d) {
        searchOwner = d->parentWidget();
        auto *edit = child<QLineEdit>(d, "edtDepartamentoPesquisa");
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        type(edit, QStringLiteral("b"));
        listed = grid->dataset()->RecordCount();
        pickRow(grid, QStringLiteral("departamento"),
                QStringLiteral("BRUTOS PARA BANHO EM OURO E PRATA"));
        return -1;
    });
    // Leaving the field runs its exit step.
    w.DBEdit3->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não foi encontrado esse departamento. Deseja procurar "
                                        "uma lista?")});
    // The search window must belong to the section window that opened it.
    QCOMPARE(searchOwner, &w);
    QCOMPARE(listed, 2); // BIJUTERIAS, BRUTOS
    QCOMPARE(w.table()->FieldByName(QStringLiteral("coddepto")).AsInteger(), 3);
    QCOMPARE(w.lblDepartamento->text(), QStringLiteral("BRUTOS PARA BANHO EM OURO E PRATA"));
    QCOMPARE(places(), before);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select coddepto from cadsecao")).toInt(), 3);
}

// Calls the exit step directly, so the window needs neither to be shown nor to be active. The
// department table is empty, so no code typed here can be found.
void TestClassificacoes::secaoDepartamentoInexistenteSemPesquisa()
{
    TfrmCadSecao w;
    w.btnNovo->click();
    tests::dialogs().answer(Button::No);
    w.edtCodDeptoExit(); // an empty code becomes 0
    QCOMPARE(w.edtCodDepto->text(), QStringLiteral("0"));
    QCOMPARE(w.table()->FieldByName(QStringLiteral("coddepto")).AsInteger(), 0);
    type(w.edtCodDepto, QStringLiteral("42"));
    tests::dialogs().answer(Button::No);
    w.edtCodDeptoExit();
    // Declining the search keeps the typed 42: an unknown department is questioned, not forbidden.
    QCOMPARE(w.table()->FieldByName(QStringLiteral("coddepto")).AsInteger(), 42);
}

void TestClassificacoes::subsecaoNovoComDepartamentoESecao()
{
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values "
                               "(1, 'JOIAS'), (2, 'BIJUTERIAS')"));
    // Sections 10 and 11 belong to department 1 and section 12 to department 2, so choosing JOIAS
    // must narrow the section list to two entries.
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, coddepto) values "
                               "(10, 'ANEIS', 1), (11, 'BRINCOS', 1), (12, 'COLARES', 2)"));
    TfrmCadSubSecao w;
    w.show();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    w.btnNovo->click();
    QVERIFY(w.DBLookupComboBox2->isEnabled());
    // The section list stays closed until a department is chosen, since its contents depend on
    // that choice.
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    type(w.edtSecao, QStringLiteral("solitarios"));
    const int joias = w.DBLookupComboBox2->findText(QStringLiteral("JOIAS"));
    w.DBLookupComboBox2->setCurrentIndex(joias);
    // Qt sends activated when the user picks an entry, not when code sets the index, so the signal
    // is emitted by hand to run the window's reaction to the choice.
    Q_EMIT w.DBLookupComboBox2->activated(joias);
    QVERIFY(w.DBLookupComboBox1->isEnabled());
    QCOMPARE(w.DBLookupComboBox1->count(), 2);
    const int aneis = w.DBLookupComboBox1->findText(QStringLiteral("ANEIS"));
    w.DBLookupComboBox1->setCurrentIndex(aneis);
    Q_EMIT w.DBLookupComboBox1->activated(aneis);
    w.btnSalvar->click();
    // What is stored are the codes behind the chosen names: JOIAS gives 1 and ANEIS gives 10.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(SubSecao, '|', CodDepto, '|', CodSecao) "
                                          "from cadsubsecao"))
                 .toString(),
             QStringLiteral("SOLITARIOS|1|10"));
    QCOMPARE(w.list()->RecordCount(), 1);
}

void TestClassificacoes::subsecaoEditarEExcluir()
{
    tests::exec(QStringLiteral("insert into cadsubsecao (CodSubSecao, SubSecao, CodDepto, "
                               "CodSecao) values (1, 'SOLITARIOS', 1, 10), (2, 'APARADORES', 1, "
                               "10)"));
    // Refers to subsection 2, so in this one test subsection 1 can be deleted and subsection 2 is
    // refused.
    tests::exec(QStringLiteral("insert into cadprod (descricao, codsubsecao) values ('X', 2)"));
    TfrmCadSubSecao w;
    w.show();
    type(w.Edit1, QStringLiteral("so"));
    QCOMPARE(w.list()->RecordCount(), 1);
    pickRow(w.DBGrid1, QStringLiteral("CodSubSecao"), 1);
    QCOMPARE(w.edtSecao->text(), QStringLiteral("SOLITARIOS"));
    // Here deletion waits for edit mode, as with departments and unlike sections.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                          QStringLiteral("btnSair")}));
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                          QStringLiteral("btnExcluir")}));
    // The row being edited already has a department, so the section list is open at once; a new
    // subsection has to wait for the choice.
    QVERIFY(w.DBLookupComboBox1->isEnabled());
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadsubsecao")).toInt(), 1);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));

    // The filter has to go first: APARADORES does not begin with so, and pickRow would not find it
    // in the narrowed list.
    type(w.Edit1, QString());
    pickRow(w.DBGrid1, QStringLiteral("CodSubSecao"), 2);
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    // The texts of the first deletion were not collected, so the comparison looks at the last box
    // alone.
    QCOMPARE(tests::dialogs().takeTexts().last(),
             QStringLiteral("Existem produtos cadastrados nessa seção. Não posso excluir."));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadsubsecao")).toInt(), 1);
}

// A list of references may name tables or columns the database does not have yet. Such entries
// have to be passed over, neither counting as a use nor ending the search.
void TestClassificacoes::referenciaAUmaTabelaQueNaoExisteNaoImpede()
{
    tests::exec(QStringLiteral("insert into cadprod (descricao, codsecao) values ('X', 5)"));
    QObject owner;
    // The first entry lacks its table, the second lacks its column, and the third is real. The
    // search must get past both to reach produtos, and an answer of não would mean that a missing
    // one was taken for a match.
    const QList<Reference> refs{
        {QStringLiteral("tabela_que_virá"), QStringLiteral("codsecao"), QStringLiteral("não")},
        {QStringLiteral("cadprod"), QStringLiteral("coluna_que_virá"), QStringLiteral("não")},
        {QStringLiteral("cadprod"), QStringLiteral("codsecao"), QStringLiteral("produtos")}};
    // No product has section 6, so the result is empty, which is how the function says that
    // nothing refers to the code.
    QCOMPARE(firstReferenceTo(6, refs, &owner), QString());
    QCOMPARE(firstReferenceTo(5, refs, &owner), QStringLiteral("produtos"));
}

// The class is declared in a source file, so the moc code included below is what gives Q_OBJECT
// its definitions; without it the program does not link.
TARVELO_TEST_MAIN(TestClassificacoes)
#include "tst_classificacoes.moc"
