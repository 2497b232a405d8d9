// Groups of management accounts and the management accounts, with their search
// of the accounting plan and the printed list.
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "core/finance/moneyplaces.h"

#include "app/logincontext.h"
#include "platform/numbers/clock.h"
#include "registers/accounts/tfrmcadastogrupocontas.h"
#include "registers/accounts/tfrmcadastrocontagerencial.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;

namespace {

// Every expected set in the tests is written in this order, because comparing two QStringLists
// also compares the order of their items. A button added here needs its place kept in those sets
// too.
const QStringList kButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),  QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};

// Builds an expected button set from plain literals, so that it can be compared with what
// enabledButtons returns. An empty list cannot be told from a misspelt name here; a wrong name
// shows up only as a failed comparison.
QStringList buttons(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

// Moves the grid's dataset to the row whose field holds the value, then presses Return, which is
// how the forms take a row for showing. QVERIFY returns from this helper alone: if the row is
// missing, Return is not pressed and the calling test runs on, already marked as failed.
void chooseRow(platform::DBGrid *grid, const QString &field, const QVariant &value)
{
    QVERIFY(grid->dataset()->Locate(field, value));
    QTest::keyClick(grid, Qt::Key_Return);
}

// Three accounts whose order by code differs from their order by description: ALUGUEL has the
// highest code, 4.01.01.01.001, but comes first by name. The search test relies on that to tell
// which order the list uses.
void seedPlan()
{
    tests::exec(QStringLiteral("insert into cadcontacontabilnv4 (codcontan4, CodContaN3, Descricao) "
                               "values ('1.01.01.01.001', '1.01.01.01', 'CAIXA GERAL'), "
                               "('3.01.01.01.001', '3.01.01.01', 'VENDAS A VISTA'), "
                               "('4.01.01.01.001', '4.01.01.01', 'ALUGUEL')"));
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot ending
// in _data fills the rows for the slot of the same name, which then runs once per row.
class TestContasGerenciais : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // The qualified call reaches the base class; without the class name the slot would call itself
    // without end.
    void cleanup() { tests::TestCase::cleanup(); }

    void grupoNovoSalvarEditarExcluir();
    void grupoExcluir_data();
    void grupoExcluir();
    void grupoEditadoNaListagem();

    void contaNovaComecaDespesaNaoFixaEExigeContaContabil();
    void contaContabilDesconhecidaAbrePesquisa();
    void contaGrupoPorCodigoEPelaLista();
    void contaEscolhidaMostraGrupoEContaContabil();
    void contaContabilDesconhecidaAntesDoCliqueEmSalvar();
    void contaContabilNaoEncontradaNaoEGravada();
    void contaPesquisaPeloComecoDoNome();
    void contaExcluir_data();
    void contaExcluir();
    void contaListaImpressa();
    void contaListaImpressaDe58Contas();
};

void TestContasGerenciais::init()
{
    tests::TestCase::init();
    // The tests count whole tables and read single rows without a where clause, so a row left by
    // an earlier test would change their results. The base init runs first.
    tests::truncate({QStringLiteral("cadgrupoconta"), QStringLiteral("cadcontagerencial"),
                     QStringLiteral("cadcontacontabilnv4"), QStringLiteral("contaspagar"),
                     QStringLiteral("contasreceber"), QStringLiteral("cadparametos"), QStringLiteral("vale"),
                     QStringLiteral("movcaixa")});
    // The printed list is expected to name this user, in its line "Impresso por: ADMIN".
    CurrentLogin = QStringLiteral("ADMIN");
}

// Follows one group through the form's states and checks the enabled buttons in each: at rest,
// new, chosen, being edited. Deletion itself is run by grupoExcluir; here btnExcluir is only seen
// to become enabled.
void TestContasGerenciais::grupoNovoSalvarEditarExcluir()
{
    TfrmCadastoGrupoContas w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Cadasto de Grupo de Contas Gerencial"));
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnSair"}));
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnSalvar", "btnCancelar"}));
    // Typed in small letters and stored in capitals, as the exact comparison with DESPESAS FIXAS
    // after the cancel shows.
    type(w.edtDescricao, QStringLiteral("despesas fixas"));
    // The answer is queued before the click, because the message opens inside click() and the test
    // gets control back only once it is closed.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Registro salvo com sucesso.")});
    const QVariant code = tests::scalar(
        QStringLiteral("select codgrupoconta from cadgrupoconta where descricao = 'DESPESAS FIXAS'"));
    QVERIFY(code.isValid());
    QCOMPARE(w.lblCodigo->text(), code.toString());
    QVERIFY(!w.edtDescricao->isEnabled());

    chooseRow(w.DBGrid1, QStringLiteral("codgrupoconta"), code);
    // A chosen row is only shown: Salvar, Cancelar and Excluir wait until Alterar starts the edit.
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnAlterar", "btnSair"}));
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnSalvar", "btnCancelar", "btnExcluir"}));
    type(w.edtDescricao, QStringLiteral("outro nome"));
    tests::dialogs().answer(Button::Ok);
    w.btnCancelar->click();
    // Only the cancel message is here, since the earlier takeTexts already removed the save
    // message from the record.
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Operação cancelada com sucesso.")});
    // Cancelling must leave the stored name alone, so "outro nome" may not reach the table. No
    // where clause is needed, as this test has stored a single group.
    QCOMPARE(tests::scalar(QStringLiteral("select descricao from cadgrupoconta")).toString(),
             QStringLiteral("DESPESAS FIXAS"));

    // Esc leaves while Sair is enabled.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// Each row gives the reply to the question, whether an account uses the group, the messages in the
// order they appear, and how many groups named VENDAS remain afterwards.
void TestContasGerenciais::grupoExcluir_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("left");
    const QString question = QStringLiteral("Tem certeza de que quer excluir esse registro?");
    QTest::newRow("sim_sem_contas") << int(Button::Yes) << false
                                    << QStringList{question,
                                                   QStringLiteral("Registro excluído com sucesso.")}
                                    << 0;
    QTest::newRow("nao_abortado") << int(Button::No) << false
                                  << QStringList{question,
                                                 QStringLiteral("Operação abortada com sucesso.")}
                                  << 1;
    QTest::newRow("sim_com_contas_recusado")
        << int(Button::Yes) << true
        << QStringList{question, QStringLiteral("Este grupo não pode ser excluído porque existem "
                                                "contas gerenciais cadastradas nele.")}
        << 1;
}

void TestContasGerenciais::grupoExcluir()
{
    QFETCH(int, answer);
    QFETCH(bool, inUse);
    QFETCH(QStringList, texts);
    QFETCH(int, left);
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values (4, "
                               "'VENDAS')"));
    // One account in group 4 is enough for the deletion to be refused, even though the user has
    // answered yes.
    if (inUse)
        tests::exec(QStringLiteral("insert into cadcontagerencial (codgrupoconta, descricao) "
                                   "values (4, 'VENDAS A VISTA')"));
    TfrmCadastoGrupoContas w;
    w.show();
    chooseRow(w.DBGrid1, QStringLiteral("codgrupoconta"), 4);
    w.btnAlterar->click();
    // The name is changed but not saved before deleting. As the final count looks for VENDAS, a
    // remaining count of 1 proves both that the row is still there and that "mudado" was not
    // stored.
    type(w.edtDescricao, QStringLiteral("mudado"));
    // Two answers are queued because each case shows two dialogs: the question first, then a
    // message with the outcome.
    tests::dialogs().answer(Button(answer));
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), texts);
    // Whatever the outcome, deleted, declined or refused, the form must leave editing and go back
    // to its resting buttons.
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnSair"}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadgrupoconta where descricao = "
                                          "'VENDAS'"))
                 .toInt(),
             left);
}

void TestContasGerenciais::grupoEditadoNaListagem()
{
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values "
                               "(1, 'ADMINISTRATIVAS'), (2, 'BANCARIAS'), (3, 'COMERCIAIS')"));
    TfrmCadastoGrupoContas w;
    w.show();
    // The cell editor needs keyboard focus further on, and Qt gives focus only to widgets of the
    // active window.
    QApplication::setActiveWindow(&w);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|ADMINISTRATIVAS"), QStringLiteral("2|BANCARIAS"),
                          QStringLiteral("3|COMERCIAIS")}));
    // Odd records white on grey, even ones black on white.
    const QAbstractItemModel *model = w.DBGrid1->model();
    // Model rows count from 0, so record 1 is row 0 and takes the odd colours, while record 2 is
    // row 1 and takes the even ones.
    QCOMPARE(model->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::gray));
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(model->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));

    // The code takes no typing; the description does, and Salvar keeps it.
    QVERIFY(!(model->flags(model->index(1, 0)) & Qt::ItemIsEditable));
    w.DBGrid1->setCurrentIndex(model->index(1, 1));
    w.DBGrid1->edit(model->index(1, 1));
    // The grid creates its line edit only when editing begins, so it can be looked up only after
    // edit() has been called.
    auto *editor = w.DBGrid1->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setFocus();
    editor->setText(QStringLiteral("TARIFAS BANCARIAS"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits the text through a queued call after Return, so the buttons
    // change a little later and the comparison has to poll. They also show that typing in the grid
    // starts an edit without Alterar.
    QTRY_COMPARE(enabledButtons(&w, kButtons), buttons({"btnSalvar", "btnCancelar", "btnExcluir"}));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(
        tests::scalar(QStringLiteral("select descricao from cadgrupoconta where codgrupoconta = 2"))
            .toString(),
        QStringLiteral("TARIFAS BANCARIAS"));
    // Takes the save message off the record; its wording is already checked in
    // grupoNovoSalvarEditarExcluir.
    tests::dialogs().takeTexts();
}

// Checks a new account's starting choices, then the refusal to save it without an accounting
// account, then the save once a valid one is given.
void TestContasGerenciais::contaNovaComecaDespesaNaoFixaEExigeContaContabil()
{
    seedPlan();
    TfrmCadastroContaGerencial w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnSair"}));
    w.btnNovo->click();
    // The first button of rgDespesa and the second of rgFixa are checked from the start. Nobody
    // touches them, and the saved row ends with despesa S and Fixa N.
    QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rgDespesa0"))->isChecked());
    QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rgFixa1"))->isChecked());
    type(w.edtDescricao, QStringLiteral("aluguel da loja"));
    // Tab out of the accounting account left empty makes it "0", which is
    // refused.
    w.edtCodContaContabil->setFocus();
    tests::dialogs().answer(Button::Ok);
    // Both replies must be ready before Tab, since the warning and the search open inside
    // keyClick. The handler closes the search itself and returns -1, whereas the handlers for the
    // print preview leave it open and return 0.
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaContaContabil"), [](QDialog *d) {
        child<QPushButton>(d, "btnSair")->click();
        return -1;
    });
    QTest::keyClick(w.edtCodContaContabil, Qt::Key_Tab);
    QCOMPARE(w.edtCodContaContabil->text(), QStringLiteral("0"));
    // Discards the warning raised by leaving the field, so that the next take holds only what
    // Salvar shows and the count of 1 has a meaning.
    tests::dialogs().take();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             QStringLiteral("Não foi informado a conta contabil para esta conta gerencial, por "
                            "favor, selecione antes de salvar."));
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    // A refused save keeps the edit open with the typed data, so the user can correct the account
    // and save again, as the rest of the test does.
    QVERIFY(w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcontagerencial")).toInt(), 0);

    w.edtCodContaContabil->setFocus();
    type(w.edtCodContaContabil, QStringLiteral("4.01.01.01.001"));
    // Moving the focus away is what looks the account up: its description has to be in the label
    // before Salvar is clicked.
    w.edtDescricao->setFocus();
    QCOMPARE(w.lblContaContabil->text(), QStringLiteral("ALUGUEL"));
    // No answer is queued here: unlike the group form, this form saves an account without a
    // message.
    w.btnSalvar->click();
    QVERIFY(!w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select concat(descricao, '|', despesa, '|', Fixa, '|', "
                                          "CodContaN4) from cadcontagerencial"))
                 .toString(),
             QStringLiteral("ALUGUEL DA LOJA|S|N|4.01.01.01.001"));
}

// Leaves the field with a code that is not in the plan and checks the warning, the search list
// before and after filtering, and that the picked account comes back to the form.
void TestContasGerenciais::contaContabilDesconhecidaAbrePesquisa()
{
    seedPlan();
    TfrmCadastroContaGerencial w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtCodContaContabil->setFocus();
    type(w.edtCodContaContabil, QStringLiteral("9.99"));
    tests::dialogs().answer(Button::Ok);
    QStringList listed;
    // The lists are only collected here and compared later, because QCOMPARE contains a plain
    // return, which does not compile in a lambda that returns an int.
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaContaContabil"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed << gridRows(grid).join(u',');
        // Typing "ven" narrows the list from three accounts to VENDAS A VISTA alone, so Return has
        // just one row to pick.
        type(child<QLineEdit>(d, "MaskEdit2"), QStringLiteral("ven"));
        listed << gridRows(grid).join(u',');
        QTest::keyClick(grid, Qt::Key_Return);
        return -1;
    });
    // The whole exchange, warning, search and pick, takes place inside this call, so listed is
    // already filled when it returns.
    w.edtDescricao->setFocus();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.first().text,
             QStringLiteral("Não foi encontrada esta conta contábil. Mostrarei uma lista para que "
                            "encontre a desejada."));
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    // The full list is ordered by description: 4.01.01.01.001 ALUGUEL precedes 1.01.01.01.001
    // CAIXA GERAL.
    QCOMPARE(listed,
             (QStringList{QStringLiteral("4.01.01.01.001|ALUGUEL,1.01.01.01.001|CAIXA GERAL,"
                                         "3.01.01.01.001|VENDAS A VISTA"),
                          QStringLiteral("3.01.01.01.001|VENDAS A VISTA")}));
    QCOMPARE(w.edtCodContaContabil->text(), QStringLiteral("3.01.01.01.001"));
    QCOMPARE(w.lblContaContabil->text(), QStringLiteral("VENDAS A VISTA"));
}

// An unknown account typed and "Salvar" clicked at once: the click finishes
// the field as leaving it does, so its warning and search come, and the
// account is not saved; the account picked there is saved by the next click.
void TestContasGerenciais::contaContabilDesconhecidaAntesDoCliqueEmSalvar()
{
    seedPlan();
    TfrmCadastroContaGerencial w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Leaving a field depends on focus events, and these arrive only in an active window, so the
    // test waits for activation before the first click.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QTest::mouseClick(w.edtDescricao, Qt::LeftButton);
    type(w.edtDescricao, QStringLiteral("aluguel da loja"));
    QTest::mouseClick(w.edtCodContaContabil, Qt::LeftButton);
    type(w.edtCodContaContabil, QStringLiteral("9.9.9"));
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaContaContabil"), [](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        type(child<QLineEdit>(d, "MaskEdit2"), QStringLiteral("alu"));
        QTest::keyClick(grid, Qt::Key_Return);
        return -1;
    });
    // A mouse event is sent instead of calling click(), because click() moves no focus and would
    // not act like a user who goes straight from the field to the button.
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não foi encontrada esta conta contábil. Mostrarei uma lista para que "
                                        "encontre a desejada.")});
    // The first click ends with the account chosen but nothing stored. The edit stays open so that
    // the user can look at the pick before saving.
    QVERIFY(w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcontagerencial")).toInt(), 0);
    QCOMPARE(w.edtCodContaContabil->text(), QStringLiteral("4.01.01.01.001"));
    // No answer is queued for this click, and the empty list after it shows that a known account
    // is saved without any dialog.
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select concat(descricao, '|', CodContaN4) from cadcontagerencial"))
                 .toString(),
             QStringLiteral("ALUGUEL DA LOJA|4.01.01.01.001"));
}

// An unknown account left by Tab, its list closed without a pick, and
// "Salvar" clicked from another field: the code is not stored; the step's
// words and list come again.
void TestContasGerenciais::contaContabilNaoEncontradaNaoEGravada()
{
    seedPlan();
    TfrmCadastroContaGerencial w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QTest::mouseClick(w.edtDescricao, Qt::LeftButton);
    type(w.edtDescricao, QStringLiteral("aluguel da loja"));
    QTest::mouseClick(w.edtCodContaContabil, Qt::LeftButton);
    // "1" is how the seeded code 1.01.01.01.001 begins, yet it counts as unknown: the field needs
    // the whole code, not a prefix.
    type(w.edtCodContaContabil, QStringLiteral("1"));
    int lists = 0;
    // Closes the search without choosing and counts how often it opened. The counter is captured
    // by reference, so both registrations of this handler add to the same number.
    const auto closeWithoutPick = [&lists](QDialog *d) {
        ++lists;
        child<QPushButton>(d, "btnSair")->click();
        return -1;
    };
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaContaContabil"), closeWithoutPick);
    QTest::keyClick(w.edtCodContaContabil, Qt::Key_Tab);
    const QString notFound = QStringLiteral("Não foi encontrada esta conta contábil. Mostrarei uma lista para que "
                                            "encontre a desejada.");
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{notFound});
    QCOMPARE(lists, 1);
    // Puts the focus in another field first, with no answer queued. The warning that follows can
    // then only come from Salvar checking the account again, not from leaving its field.
    QTest::mouseClick(w.edtDescricao, Qt::LeftButton);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaContaContabil"), closeWithoutPick);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{notFound});
    QCOMPARE(lists, 2);
    QVERIFY(w.isEditing());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcontagerencial")).toInt(), 0);
}

// Sets the group in two ways, by typing its code and by choosing it in the combo, and checks that
// record, code field and label agree.
void TestContasGerenciais::contaGrupoPorCodigoEPelaLista()
{
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values "
                               "(1, 'VENDAS'), (2, 'ADMINISTRATIVAS')"));
    TfrmCadastroContaGerencial w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtCodConta->setFocus();
    type(w.edtCodConta, QStringLiteral("7"));
    tests::dialogs().answer(Button::Ok);
    w.edtDescricao->setFocus();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Não foi encontrado esse grupo informado."));
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    // The message does not undo the entry: the record still holds 7, although there is no such
    // group.
    QCOMPARE(w.table()->FieldByName(QStringLiteral("codgrupoconta")).AsInteger(), 7);

    w.edtCodConta->setFocus();
    type(w.edtCodConta, QStringLiteral("1"));
    w.edtDescricao->setFocus();
    QCOMPARE(w.lblGrupo->text(), QStringLiteral("VENDAS"));

    // The combo lists the groups by name and writes the code.
    QCOMPARE(w.lkGrupoConta->itemText(0), QStringLiteral("ADMINISTRATIVAS"));
    w.lkGrupoConta->setCurrentIndex(0);
    // Qt emits activated only when a user makes the choice; setCurrentIndex alone does not, so the
    // test has to send the signal itself.
    Q_EMIT w.lkGrupoConta->activated(0);
    QCOMPARE(w.table()->FieldByName(QStringLiteral("codgrupoconta")).AsInteger(), 2);
    QCOMPARE(w.edtCodConta->text(), QStringLiteral("2"));
    QCOMPARE(w.lblGrupo->text(), QStringLiteral("ADMINISTRATIVAS"));
}

void TestContasGerenciais::contaEscolhidaMostraGrupoEContaContabil()
{
    seedPlan();
    // Groups 1 and 2 exist, but account 7 points to group 9, which does not; the last part of the
    // test depends on that gap.
    tests::exec(QStringLiteral("insert into cadgrupoconta (codgrupoconta, descricao) values "
                               "(1, 'VENDAS'), (2, 'ADMINISTRATIVAS')"));
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, codgrupoconta, descricao, "
                               "despesa, Fixa, CodContaN4) values "
                               "(5, 1, 'VENDAS A VISTA', 'N', 'N', '3.01.01.01.001'), "
                               "(6, 2, 'ALUGUEL', 'S', 'S', '4.01.01.01.001'), "
                               "(7, 9, 'SEM GRUPO', 'S', 'N', '4.01.01.01.001')"));
    TfrmCadastroContaGerencial w;
    w.show();
    chooseRow(w.DBGrid1, QStringLiteral("codconta"), 6);
    // Choosing a row also switches to the details tab, where the fields stay locked until Alterar.
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ALUGUEL"));
    QCOMPARE(w.lblGrupo->text(), QStringLiteral("ADMINISTRATIVAS"));
    QCOMPARE(w.lblContaContabil->text(), QStringLiteral("ALUGUEL"));
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnAlterar", "btnSair"}));
    QVERIFY(!w.edtDescricao->isEnabled());

    // An account being edited takes the group of the row the list moves to.
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnSalvar", "btnCancelar", "btnExcluir"}));
    // Account 6 is being edited while the list moves to account 5. The edited record takes over
    // group 1 from that row, and the save stores it for account 6.
    QVERIFY(w.list()->Locate(QStringLiteral("codconta"), 5));
    QCOMPARE(w.DBEdit5->text(), QStringLiteral("1"));
    QCOMPARE(w.edtCodConta->text(), QStringLiteral("1"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select codgrupoconta from cadcontagerencial where "
                                          "codconta = 6"))
                 .toInt(),
             1);
    // The save leaves the list as it was read.
    QVERIFY(w.list()->Locate(QStringLiteral("codconta"), 6));
    // The table now holds group 1 for account 6, but the list still shows the 2 it read earlier,
    // so it must not be used to confirm what was saved.
    QCOMPARE(w.list()->FieldByName(QStringLiteral("codgrupoconta")).AsInteger(), 2);

    // A picked account whose group is gone says so, as leaving the field does.
    tests::dialogs().take();
    tests::dialogs().answer(Button::Ok);
    chooseRow(w.DBGrid1, QStringLiteral("codconta"), 7);
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("Não foi encontrado esse grupo informado."));
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    // The missing group brings a message but does not stop the account from being shown.
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("SEM GRUPO"));
}

void TestContasGerenciais::contaPesquisaPeloComecoDoNome()
{
    // VALE ALUNO has the searched letters inside the name, not at its start, and ALU_OUTRO
    // contains a character that SQL LIKE treats as a wildcard.
    tests::exec(QStringLiteral("insert into cadcontagerencial (descricao) values ('ALUGUEL'), "
                               "('SALARIOS'), ('ALUMINIO'), ('VALE ALUNO'), ('ALU_OUTRO')"));
    TfrmCadastroContaGerencial w;
    QCOMPARE(w.list()->RecordCount(), 5);
    type(w.Edit1, QStringLiteral("alu"));
    QStringList names;
    // Each row is text joined by "|", with the code in section 0 and the description in section 1.
    for (const QString &row : gridRows(w.DBGrid1))
        names << row.section(u'|', 1, 1);
    QCOMPARE(names, (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("ALUMINIO"),
                                 QStringLiteral("ALU_OUTRO")}));
    // The underscore must be taken literally. As a wildcard, "alu_" would match ALUGUEL, ALUMINIO
    // and ALU_OUTRO; taken as typed, it leaves only ALU_OUTRO.
    type(w.Edit1, QStringLiteral("alu_"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

// The use column holds an SQL statement that makes something refer to account 5, or an empty
// string when nothing does. The rows cover a free account, a declined question and each kind of
// use that blocks deletion.
void TestContasGerenciais::contaExcluir_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("left");
    const QString question = QStringLiteral("Tem certeza que quer excluir esse registro?");
    const QString titles = QStringLiteral("Esta conta gerencial não pode ser excluída porque "
                                          "existem lançamentos utilizando essa conta.");
    QTest::newRow("sim_excluida") << int(Button::Yes) << QString()
                                  << QStringList{question,
                                                 QStringLiteral("Registro excluído com sucesso.")}
                                  << 0;
    QTest::newRow("nao_cancelada") << int(Button::No) << QString()
                                   << QStringList{question,
                                                  QStringLiteral("Operação cancelada com sucesso.")}
                                   << 1;
    // Every money row on the account holds it, as the schema's checks list
    // them.
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        if (qstrcmp(c.registerTable, "cadcontagerencial") == 0)
            QTest::addRow("%s.%s", c.table, c.column)
                << int(Button::Yes)
                << QStringLiteral("insert into %1 set %2 = 5").arg(QLatin1String(c.table), QLatin1String(c.column))
                << QStringList{question, titles} << 1;
    // Use by the system parameters blocks the deletion too, but with its own message, so it needs
    // a separate row.
    QTest::newRow("conta_dos_parametros")
        << int(Button::Yes)
        << QStringLiteral("insert into cadparametos (codempresa, ContaDespesaViagem) values (1, 5)")
        << QStringList{question, QStringLiteral("Esta conta gerencial não pode ser excluída "
                                                "porque está informada nos parâmetros do sistema.")}
        << 1;
}

void TestContasGerenciais::contaExcluir()
{
    QFETCH(int, answer);
    QFETCH(QString, use);
    QFETCH(QStringList, texts);
    QFETCH(int, left);
    // The code 5 must match the one written into the use statements, or nothing would hold the
    // account.
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao, despesa, Fixa, "
                               "CodContaN4) values (5, 'COMISSOES', 'S', 'N', '4.01')"));
    if (!use.isEmpty())
        tests::exec(use);
    TfrmCadastroContaGerencial w;
    w.show();
    chooseRow(w.DBGrid1, QStringLiteral("codconta"), 5);
    // Asks about one button alone: with the row merely chosen, Excluir is not enabled yet, and
    // Alterar is needed first.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnExcluir")}), QStringList());
    w.btnAlterar->click();
    tests::dialogs().answer(Button(answer));
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), texts);
    QCOMPARE(enabledButtons(&w, kButtons), buttons({"btnNovo", "btnSair"}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcontagerencial")).toInt(), left);
    // The list must agree with the table after each outcome, so a deleted account may not stay
    // visible in the grid.
    QCOMPARE(w.list()->RecordCount(), left);
}

// Prints two accounts and compares the page as text. Account 12 comes before 7, so the order
// follows the description rather than the code, and the accent of ÁGUA is dropped on paper.
void TestContasGerenciais::contaListaImpressa()
{
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, codgrupoconta, descricao, "
                               "despesa, Fixa, CodContaN4) values "
                               "(12, 3, 'ÁGUA E ESGOTO', 'S', 'S', '4.01.01.01.002'), "
                               "(7, 1, 'VENDAS A VISTA', 'N', 'N', '3.01.01.01.001')"));
    TfrmCadastroContaGerencial w;
    // Filters the list down to one account before printing. The print clears the search field, and
    // both accounts appear on paper.
    type(w.Edit1, QStringLiteral("vendas"));
    QString paper;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    // Holds the time still while printing, so that the "Impresso em" line can be compared exactly.
    // It has to exist before the click that prints.
    platform::FixedClock clock(QDate(2026, 3, 16), QTime(10, 30, 5));
    w.SpeedButton2->click();
    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(paper, QStringLiteral(
        "== página 1 de 1 ==\n"
        "01  14+9..81+1       8  Relacao de Contas Gerenciais\n"
        "01  83+2..90       128  Pagina 1 de 1\n"
        "02  71+8..90       128  Impresso em: 16/03/2026 10:30:05\n"
        "03  79+6..90       128  Impresso por: ADMIN\n"
        "04  1..4+2          64  Codigo\n"
        "04  10..15+3        64  Descricao\n"
        "04  50..52+5        64  Grupo\n"
        "04  60..63+9        64  Despesa\n"
        "04  70..71+8        64  Fixa\n"
        "04  80..88+8        64  Conta Contabil\n"
        "05  1..95           32  ---------------------------------------------------------------"
        "--------------------------------\n"
        "06  1..1+4          64  12\n"
        "06  10..18+1        64  AGUA E ESGOTO\n"
        "06  50..49+7        64  3\n"
        "06  60..59+7        64  S\n"
        "06  70..69+7        64  S\n"
        "06  80..88+8        64  4.01.01.01.002\n"
        "07  1..0+7          64  7\n"
        "07  10..18+8        64  VENDAS A VISTA\n"
        "07  50..49+7        64  1\n"
        "07  60..59+7        64  N\n"
        "07  70..69+7        64  N\n"
        "07  80..88+8        64  3.01.01.01.001\n"));
}

void TestContasGerenciais::contaListaImpressaDe58Contas()
{
    for (int i = 1; i <= 58; ++i)
        tests::exec(QStringLiteral("insert into cadcontagerencial (descricao) values (?)"),
                    {QStringLiteral("CONTA %1").arg(i, 2, 10, QLatin1Char('0'))});
    TfrmCadastroContaGerencial w;
    QList<tests::PaperPage> pages;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        pages = tests::paperPages(tests::previewJob(d));
        return 0;
    });
    w.SpeedButton2->click();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).texts.last().line, 63);
    QCOMPARE(pages.at(0).texts.last().text, QStringLiteral("CONTA 58"));
    // The second page holds the header alone.
    for (const tests::PaperText &text : pages.at(1).texts)
        QVERIFY2(text.line <= 5, qPrintable(text.text));
    // With only a description given, each account prints two texts, its code and its name. Taking
    // 58 * 2 = 116 from the first page's count leaves the header's texts, which the second page
    // must match.
    QCOMPARE(pages.at(1).texts.size(), pages.at(0).texts.size() - 58 * 2);
}

// The class with Q_OBJECT is defined in this source file, not in a header, so the moc output has
// to be included after it.
TARVELO_TEST_MAIN(TestContasGerenciais)
#include "tst_contasgerenciais.moc"
