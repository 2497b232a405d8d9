/*
 * Drives the user and profile windows through their own widgets, then checks what they show and
 * what reached cadusuario and cadperfil. init() cuts users, profiles and employees back to code 1
 * and makes that user the current one, so a test seeds whatever else it needs. Some tests end with
 * a real login on a main window, which shows whether the saved user gets in or is refused. Answers
 * and handlers for dialogs are queued before the action that opens them, because that action does
 * not return until the dialog closes.
 */
#include "tests/app/shellfixture.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "app/password.h"
#include "app/profilerights.h"
#include "app/tfrmcadastrousuario.h"
#include "app/tfrmcadperfil.h"
#include "app/tfrmdetperfil.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using platform::Button;
using platform::Icon;

namespace {

// Reads a single value as text, so codes are compared as strings such as "99". A NULL comes back
// as an empty string.
QString column(const QString &sql)
{
    return tests::scalar(sql).toString();
}

// Types into an edit as the user does, so that its binding writes the field.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting the text and pressing Backspace clears the old content through key events. With an
    // empty text nothing is typed afterwards, so type(edit, QString()) simply empties the field.
    if (!edit->text().isEmpty()) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QTest::keyClicks(edit, text);
}

void choose(QComboBox *combo, const QString &item)
{
    // findText() matches the whole item, case included, and gives -1 when it is absent. The check
    // then leaves choose() alone, so the calling test goes on with the old selection.
    const int index = combo->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand for slots connected to it.
    Q_EMIT combo->activated(index);
}

// Shows the listed user in "Detalhes", as a double-click on the list does.
void pick(TfrmCadastroUsuario &window, int code)
{
    // The user has to be in the list as the window loaded it, so seed him before the window is
    // created. If he is not found, the double-click is not sent.
    QVERIFY(window.qryLista->Locate(QStringLiteral("codusur"), code));
    Q_EMIT window.DBGrid1->rowDoubleClicked();
}

} // namespace

// The slots ending in _data fill a table for the slot of the same name. Qt Test runs that slot
// once per row, with init() before each run, so rows do not inherit each other's users or login.
class TestCadastroUsuario : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void newUserIsSavedAndReadBack();
    void uncheckedActiveRefusesTheNextLogin();
    void passwordLeftEmptyKeepsTheStoredOne();
    void newUserNeedsPasswordAndProfile();
    void userWithoutProfileIsToldSoAtLogin();
    void onlyTheAdministratorAltersTheAdministrator_data();
    void onlyTheAdministratorAltersTheAdministrator();
    void administratorNeedsEveryField();
    void unknownCashBoxWarnsAndKeepsTheCode();
    void unknownCashBoxTypedAndF5();
    void fieldsTakeNoInputOutsideEditing();
    void listSearchesByLogin();
    void functionKeysRunTheButtons();
    void profileDetailShowsEveryRight();
    void profileAndRightsSavedAndReadBack();
    void refusedProfileSaveStaysInEditing_data();
    void refusedProfileSaveStaysInEditing();
};

void TestCadastroUsuario::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
    tests::exec(QStringLiteral("delete from cadusuario where codusur <> 1"));
    tests::exec(QStringLiteral("delete from cadperfil where codperfil <> 1"));
    tests::exec(QStringLiteral("delete from cadfunc where codfunc <> 1"));
    // Puts the administrator's row back, since administratorNeedsEveryField() saves another
    // department into it.
    tests::exec(QStringLiteral("update cadusuario set depto = 'ADMINISTRAÇÃO', CodFunc = 1, "
                               "codcaixa = 1 where codusur = 1"));
    // Set after resetProgramState(), so that clearing the login context cannot undo it.
    CurrentUserCode = QStringLiteral("1");
}

// Takes one user through the whole cycle: typed in, saved, read back in a second window and logged
// in. The second window matters because it has to load its values from the database.
void TestCadastroUsuario::newUserIsSavedAndReadBack()
{
    tests::seedEmployee(3, QStringLiteral("CARLOS SOUZA"));
    // init() does not empty cadreparticao, so row 4 may be left from an earlier run; the update
    // clause accepts that where a plain insert would fail on the duplicate key.
    tests::exec(QStringLiteral("insert into cadreparticao (codreparticao, reparticao) values (4, 'BANHO') "
                               "on duplicate key update reparticao = 'BANHO'"));
    TfrmCadastroUsuario window;
    window.show();
    QVERIFY(window.btnNovo->isEnabled());
    QVERIFY(!window.btnSalvar->isEnabled());
    window.btnNovo->click();
    QVERIFY(window.btnSalvar->isEnabled());
    QVERIFY(!window.btnSair->isEnabled());
    // The defaults of a new user: active, without the two permissions checked here, and on cash
    // box 1. The saved row below depends on them, because the test does not touch the status,
    // LiberaPreco or the cash box.
    QVERIFY(window.chkStatus->isChecked());
    QVERIFY(!window.chkLiberaPreco->isChecked());
    QVERIFY(!window.chkAlterarLimCred->isChecked());
    QCOMPARE(window.edtCodCaixa->text(), QStringLiteral("1"));

    // Typed in lower case on purpose: the field must turn it into capitals, and the queries below
    // look for CARLOS.
    type(window.edtLogin, QStringLiteral("carlos"));
    QCOMPARE(window.edtLogin->text(), QStringLiteral("CARLOS"));
    type(window.edtSenha, QStringLiteral("seg12"));
    choose(window.dbPerfil, QStringLiteral("ADMINISTRADOR"));
    type(window.edtDepto, QStringLiteral("VENDAS"));
    choose(window.lbFunc, QStringLiteral("CARLOS SOUZA"));
    choose(window.lbReparticao, QStringLiteral("BANHO"));
    window.chkAlterarLimCred->click();
    window.chkExcluiPedido->click();
    window.chkAlteraKIT->click();
    window.btnSalvar->click();

    QVERIFY(window.btnNovo->isEnabled());
    QVERIFY(!window.btnSalvar->isEnabled());
    const QString code = column(QStringLiteral("select codusur from cadusuario where login = 'CARLOS'"));
    QVERIFY(!code.isEmpty());
    // Read from the left: profile 1, VENDAS, employee 3, BANHO as 4, cash box 1, active S,
    // LiberaPreco N, S for the three boxes clicked above, and N for AlteraBanho. concat_ws leaves
    // out a NULL, so a column that was not written would shorten the string and fail the
    // comparison.
    QCOMPARE(column(QStringLiteral(
                 "select concat_ws('|', perfil, depto, CodFunc, codreparticao, codcaixa, status, "
                 "LiberaPreco, AlterarLimCred, ExcluiPedido, AlteraKIT, AlteraBanho) "
                 "from cadusuario where login = 'CARLOS'")),
             QStringLiteral("1|VENDAS|3|4|1|S|N|S|S|S|N"));
    const QString stored = column(QStringLiteral("select senha from cadusuario where login = 'CARLOS'"));
    // The column must hold a hash and not the typed text, so the password is checked with verify()
    // and not by comparing strings.
    QVERIFY(password::isHash(stored));
    QVERIFY(password::verify(stored, QStringLiteral("seg12")));

    // Read back from the list in a new window.
    TfrmCadastroUsuario again;
    again.show();
    pick(again, code.toInt());
    QCOMPARE(again.edtLogin->text(), QStringLiteral("CARLOS"));
    // The stored hash is not shown. Empty here means unchanged, which
    // passwordLeftEmptyKeepsTheStoredOne() relies on.
    QCOMPARE(again.edtSenha->text(), QString());
    QCOMPARE(again.dbPerfil->currentText(), QStringLiteral("ADMINISTRADOR"));
    QCOMPARE(again.lbFunc->currentText(), QStringLiteral("CARLOS SOUZA"));
    QCOMPARE(again.lblNomeCaixa->text(), QStringLiteral("CAIXA"));
    QVERIFY(again.chkAlterarLimCred->isChecked());
    QVERIFY(again.chkAlteraKIT->isChecked());
    QVERIFY(!again.chkAlteraBanho->isChecked());
    QVERIFY(again.btnAlterar->isEnabled());

    // The new user logs in with the password in any case.
    tests::ProgramFolder folder;
    // Declared after the program folder, so it is destroyed before it: C++ destroys locals in
    // reverse order, and the window does not outlive its folder.
    shelltest::MainWindow principal;
    QVERIFY(shelltest::login(principal.get(), QStringLiteral("CARLOS"), QStringLiteral("seg12")));
    // The globals now describe the new user: the permission ticked above and employee 3, who was
    // chosen in the form.
    QCOMPARE(CurrentAlterarLimCred, QStringLiteral("S"));
    QCOMPARE(CurrentEmployeeCode, QStringLiteral("3"));
}

void TestCadastroUsuario::uncheckedActiveRefusesTheNextLogin()
{
    TfrmCadastroUsuario window;
    window.show();
    window.btnNovo->click();
    type(window.edtLogin, QStringLiteral("TEMP"));
    type(window.edtSenha, QStringLiteral("t1"));
    choose(window.dbPerfil, QStringLiteral("ADMINISTRADOR"));
    // A new user starts out active, so one click clears the box and N is saved.
    window.chkStatus->click();
    window.btnSalvar->click();
    QCOMPARE(column(QStringLiteral("select status from cadusuario where login = 'TEMP'")),
             QStringLiteral("N"));

    tests::ProgramFolder folder;
    shelltest::MainWindow principal;
    tests::dialogs().answer(Button::Ok);
    // The name, password and profile are all valid, which leaves the cleared status as the reason
    // for the refusal.
    QVERIFY(!shelltest::login(principal.get(), QStringLiteral("TEMP"), QStringLiteral("t1")));
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.last().title, QStringLiteral("Login não autorizado"));
}

void TestCadastroUsuario::passwordLeftEmptyKeepsTheStoredOne()
{
    const QString hash = tests::quickHash(QStringLiteral("old1"));
    tests::seedUser(5, QStringLiteral("LUCAS"), hash);
    TfrmCadastroUsuario window;
    window.show();
    pick(window, 5);
    window.btnAlterar->click();
    type(window.edtDepto, QStringLiteral("ESTOQUE"));
    window.btnSalvar->click();
    QCOMPARE(column(QStringLiteral("select depto from cadusuario where codusur = 5")),
             QStringLiteral("ESTOQUE"));
    // Compared with the very hash that was seeded. Hashing the empty field on save would have
    // replaced it and locked LUCAS out.
    QCOMPARE(column(QStringLiteral("select senha from cadusuario where codusur = 5")), hash);
}

// Without a password or a profile the user could never log in.
void TestCadastroUsuario::newUserNeedsPasswordAndProfile()
{
    TfrmCadastroUsuario window;
    window.show();
    window.btnNovo->click();
    type(window.edtLogin, QStringLiteral("novato"));
    tests::dialogs().answer(Button::Ok);
    // Password and profile are both missing at this first save, yet one message is expected: the
    // password is asked for first and the profile at the second save.
    window.btnSalvar->click();
    type(window.edtSenha, QStringLiteral("n1"));
    tests::dialogs().answer(Button::Ok);
    window.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Digite a senha do usuário: sem senha ele não consegue "
                                         "entrar no sistema."),
                          QStringLiteral("Escolha o perfil do usuário: sem um perfil ele não "
                                         "consegue entrar no sistema.")}));
    // The refused saves leave the insert open, so what was typed is kept and only the profile,
    // which now has the focus, is left to choose.
    QCOMPARE(window.qryUsuario->State(), platform::DatasetState::Insert);
    QCOMPARE(window.focusWidget(), window.dbPerfil);
    choose(window.dbPerfil, QStringLiteral("ADMINISTRADOR"));
    window.btnSalvar->click();
    QCOMPARE(column(QStringLiteral("select perfil from cadusuario where login = 'NOVATO'")),
             QStringLiteral("1"));
}

void TestCadastroUsuario::userWithoutProfileIsToldSoAtLogin()
{
    // Profile 99 does not exist, as init() keeps only profile 1. The password is right, so the
    // refusal must be the one about the profile.
    tests::seedUser(8, QStringLiteral("ORFAO"), tests::quickHash(QStringLiteral("o1")), 99);
    tests::ProgramFolder folder;
    shelltest::MainWindow principal;
    tests::dialogs().answer(Button::Ok);
    QVERIFY(!shelltest::login(principal.get(), QStringLiteral("ORFAO"), QStringLiteral("o1")));
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Seu usuário não tem um perfil de acesso. Peça ao "
                                           "administrador do sistema que escolha o seu perfil no "
                                           "cadastro de usuários."));
    QCOMPARE(shown[0].title, QStringLiteral("Login não autorizado"));
}

void TestCadastroUsuario::onlyTheAdministratorAltersTheAdministrator_data()
{
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<bool>("allowed");
    // No user 2 is seeded: the window is expected to go by the code in CurrentUserCode, which the
    // test sets before creating it.
    QTest::newRow("outro_usuario") << QStringLiteral("2") << false;
    QTest::newRow("o_proprio_administrador") << QStringLiteral("1") << true;
}

void TestCadastroUsuario::onlyTheAdministratorAltersTheAdministrator()
{
    QFETCH(QString, loggedIn);
    QFETCH(bool, allowed);
    CurrentUserCode = loggedIn;
    TfrmCadastroUsuario window;
    window.show();
    pick(window, 1);
    // The button is enabled on both rows, so the refusal has to come from the click and not from a
    // disabled button.
    QVERIFY(window.btnAlterar->isEnabled());
    if (!allowed)
        tests::dialogs().answer(Button::Ok);
    window.btnAlterar->click();
    // Comparing with allowed serves both rows: the dataset must enter editing when it is true and
    // stay out of it when it is false.
    QCOMPARE(window.qryUsuario->State() == platform::DatasetState::Edit, allowed);
    QCOMPARE(window.edtLogin->isEnabled(), allowed);
    if (allowed)
        return;
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Não é possível alterar o usuário ADMIN."));
    QCOMPARE(shown[0].title, QStringLiteral("Atenção!"));
    QCOMPARE(shown[0].icon, Icon::Information);
    // After the refusal the button goes off as well, so the attempt is not simply repeated on the
    // same user.
    QVERIFY(!window.btnAlterar->isEnabled());
}

void TestCadastroUsuario::administratorNeedsEveryField()
{
    TfrmCadastroUsuario window;
    window.show();
    pick(window, 1);
    window.btnAlterar->click();
    // Empties the department, leaving the administrator with one missing field.
    type(window.edtDepto, QString());
    tests::dialogs().answer(Button::Ok);
    window.btnSalvar->click();
    const auto shown = shelltest::takeBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("Existem campos que faltam ser preenchidos, por favor, verique"));
    QCOMPARE(shown[0].title, QStringLiteral("Atenção"));
    // The refused save stays in editing with "Salvar" enabled, so the field can be filled and
    // saved again, as done below. The missing field is marked with a cyan background.
    QCOMPARE(window.qryUsuario->State(), platform::DatasetState::Edit);
    QVERIFY(window.btnSalvar->isEnabled());
    QCOMPARE(window.edtDepto->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCOMPARE(column(QStringLiteral("select depto from cadusuario where codusur = 1")),
             QStringLiteral("ADMINISTRAÇÃO"));

    type(window.edtDepto, QStringLiteral("DIRETORIA"));
    window.btnSalvar->click();
    QCOMPARE(column(QStringLiteral("select depto from cadusuario where codusur = 1")),
             QStringLiteral("DIRETORIA"));
}

void TestCadastroUsuario::unknownCashBoxWarnsAndKeepsTheCode()
{
    TfrmCadastroUsuario window;
    window.show();
    window.btnNovo->click();
    type(window.edtLogin, QStringLiteral("CAIXA2"));
    type(window.edtSenha, QStringLiteral("cx2"));
    choose(window.dbPerfil, QStringLiteral("ADMINISTRADOR"));
    type(window.edtCodCaixa, QStringLiteral("99"));
    tests::dialogs().answer(Button::Ok);
    // Called directly in place of leaving the field, since click() on a button does not move the
    // focus.
    window.edtCodCaixaExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O código do caixa digitado ná está correto, por favor, "
                                        "verifique no cadastro de bancos/caixas qual o correto")});
    // No further answer is queued here: the warning belongs to leaving the field, and the save
    // accepts code 99 although no such cash box was found.
    window.btnSalvar->click();
    QCOMPARE(column(QStringLiteral("select codcaixa from cadusuario where login = 'CAIXA2'")),
             QStringLiteral("99"));
}

// F5 typed in the cash box's field presses "Salvar" as a click does: the
// field is finished first, so its warning comes and the user is not saved;
// the next F5 saves him, with the code kept as typed.
void TestCadastroUsuario::unknownCashBoxTypedAndF5()
{
    TfrmCadastroUsuario window;
    window.show();
    // The test depends on real focus: the field is finished by losing it, and that needs an active
    // window.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    type(window.edtLogin, QStringLiteral("CAIXA2"));
    type(window.edtSenha, QStringLiteral("cx2"));
    choose(window.dbPerfil, QStringLiteral("ADMINISTRADOR"));
    // Clicks into the field as a user would, so it holds the focus when F5 arrives.
    QTest::mouseClick(window.edtCodCaixa, Qt::LeftButton);
    type(window.edtCodCaixa, QStringLiteral("99"));
    tests::dialogs().answer(Button::Ok);
    // Sent to the native window and not to a widget, so the key takes Qt's normal route through
    // the widget that has the focus.
    QTest::keyClick(window.windowHandle(), Qt::Key_F5);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O código do caixa digitado ná está correto, por favor, "
                                        "verifique no cadastro de bancos/caixas qual o correto")});
    QCOMPARE(column(QStringLiteral("select count(*) from cadusuario where login = 'CAIXA2'")), QStringLiteral("0"));
    QTest::keyClick(window.windowHandle(), Qt::Key_F5);
    // No second warning: the code has not been changed since the first one, so this F5 goes
    // straight to the save.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(column(QStringLiteral("select codcaixa from cadusuario where login = 'CAIXA2'")),
             QStringLiteral("99"));
}

// Outside "Novo" and "Editar" nothing can be changed, so no change reaches a
// user (the administrator included) without going through "Editar".
void TestCadastroUsuario::fieldsTakeNoInputOutsideEditing()
{
    TfrmCadastroUsuario window;
    window.show();
    pick(window, 1);
    // A sample of the kinds of field: edits, check boxes and a combo box.
    for (QWidget *field : QList<QWidget *>{window.edtLogin, window.edtSenha, window.chkStatus,
                                           window.chkAlteraKIT, window.lbFunc, window.edtCodCaixa})
        QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
    window.btnNovo->click();
    // Cancelling must lock the fields again and leave no row behind; the count of 1 is the
    // administrator alone.
    window.btnCancelar->click();
    QVERIFY(!window.chkStatus->isEnabled());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadusuario")).toInt(), 1);
}

void TestCadastroUsuario::listSearchesByLogin()
{
    tests::seedUser(5, QStringLiteral("LUCAS"), {});
    tests::seedUser(6, QStringLiteral("LUCIANA"), {});
    tests::seedUser(7, QStringLiteral("PAULO_%"), {});
    TfrmCadastroUsuario window;
    // The three seeded users and the administrator make four.
    QCOMPARE(window.qryLista->RecordCount(), 4);
    // Lower case finds LUCAS and LUCIANA, so the search ignores case; LUCAS comes first in the
    // list.
    window.Edit1->setText(QStringLiteral("luc"));
    QCOMPARE(window.qryLista->RecordCount(), 2);
    QCOMPARE(window.qryLista->FieldByName(QStringLiteral("login")).AsString(), QStringLiteral("LUCAS"));
    // In a LIKE pattern these are wildcards and would match all four logins. The single hit,
    // PAULO_%, shows that they are searched for literally, and also that a match may lie at the
    // end of the login.
    window.Edit1->setText(QStringLiteral("_%"));
    QCOMPARE(window.qryLista->RecordCount(), 1);
    QCOMPARE(window.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("CÓDIGO"));
}

void TestCadastroUsuario::functionKeysRunTheButtons()
{
    TfrmCadastroUsuario window;
    window.show();
    // F1 starts a new user, F6 cancels it, and Escape then closes the window once the dataset is
    // back in Browse.
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(window.qryUsuario->State(), platform::DatasetState::Insert);
    QTest::keyClick(&window, Qt::Key_F6);
    QCOMPARE(window.qryUsuario->State(), platform::DatasetState::Browse);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestCadastroUsuario::profileDetailShowsEveryRight()
{
    TfrmCadPerfil list;
    // The detail window takes its profile from the list's current row, so the list is positioned
    // before the detail is created.
    QVERIFY(list.qryPerfil->Locate(QStringLiteral("codperfil"), 1));
    TfrmDetPerfil detail(&list);
    QCOMPARE(detail.PageControl1->count(), 6);
    // The number of rights on each page, in tab order: 28 + 34 + 38 + 33 + 35 + 2 = 170. A right
    // added, removed or moved to another page needs its figure changed here, and the total below
    // if the sum changes.
    const QList<int> perPage{28, 34, 38, 33, 35, 2};
    int total = 0;
    for (int page = 0; page < 6; ++page) {
        const auto boxes = detail.PageControl1->widget(page)->findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), perPage[page]);
        for (QCheckBox *box : boxes)
            QVERIFY2(box->isChecked(), qPrintable(box->objectName())); // profile 1 holds every right
        total += int(boxes.size());
    }
    QCOMPARE(total, 170);
    QCOMPARE(detail.PageControl1->tabText(4), QStringLiteral("Análises"));
    QCOMPARE(detail.rightBox(QStringLiteral("cadclient"))->text(),
             QStringLiteral("Cadastro de Clientes"));
    QCOMPARE(detail.rightBox(QStringLiteral("relaniversario"))->text(),
             QStringLiteral("Realção de Anivesariantes"));
    QCOMPARE(detail.lblPerfil->text(), QStringLiteral("ADMINISTRADOR"));
    // The rights can be read but not changed until "Alterar" is pressed.
    QVERIFY(!detail.PageControl1->widget(0)->isEnabled());
}

void TestCadastroUsuario::profileAndRightsSavedAndReadBack()
{
    TfrmCadPerfil list;
    list.show();
    list.btnNovoClick();
    QVERIFY(list.pnlPerfil->isVisible());
    QCOMPARE(list.lblTitulo->text(), QStringLiteral("Inclusão de Perfil"));
    type(list.edtPerfil, QStringLiteral("vendedor"));
    list.btnSalvarPerfil->click();
    QVERIFY(!list.pnlPerfil->isVisible());
    const int code =
        tests::scalar(QStringLiteral("select codperfil from cadperfil where perfil = 'VENDEDOR'")).toInt();
    // toInt() turns a missing row into 0, so this also fails when the profile was not saved.
    QVERIFY(code > 1);
    // A new profile starts without rights; the three columns read here are the ones ticked further
    // down.
    QCOMPARE(column(QStringLiteral("select concat(cadclient, OpEmissaoNF, IntLider) from cadperfil "
                                   "where perfil = 'VENDEDOR'")),
             QStringLiteral("NNN"));

    QVERIFY(list.qryPerfil->Locate(QStringLiteral("codperfil"), code));
    // QVERIFY returns without a value, so it cannot stand in a handler that returns an int. The
    // handler records its result here instead, and the flag stays false if the window did not open
    // or showed another profile.
    bool lockedAgain = false;
    // The captured references stay valid because the handler runs inside the double-click below,
    // while this function is still active.
    tests::dialogs().onModal(QStringLiteral("TfrmDetPerfil"), [&](QDialog *w) {
        auto *detail = static_cast<TfrmDetPerfil *>(w);
        if (detail->lblPerfil->text() != QStringLiteral("VENDEDOR"))
            return -1;
        detail->btnAlterar->click();
        detail->rightBox(QStringLiteral("cadclient"))->click();
        detail->rightBox(QStringLiteral("OpEmissaoNF"))->click();
        detail->rightBox(QStringLiteral("IntLider"))->click();
        detail->btnSalvar->click();
        lockedAgain = !detail->btnAlterar->isEnabled()
                      && !detail->PageControl1->widget(0)->isEnabled();
        detail->btnSair->click();
        return -1;
    });
    Q_EMIT list.DBGrid1->rowDoubleClicked();
    QVERIFY(lockedAgain);
    QVERIFY(list.btnAlterar->isEnabled());
    // The three rights that were clicked are now S, while cadusuario was left alone and stays N.
    QCOMPARE(column(QStringLiteral("select concat(cadclient, OpEmissaoNF, IntLider, cadusuario) "
                                   "from cadperfil where perfil = 'VENDEDOR'")),
             QStringLiteral("SSSN"));

    // Renaming keeps the rights; read back in a new detail window.
    list.btnAlterar->click();
    QCOMPARE(list.lblTitulo->text(), QStringLiteral("Alteração de Perfil"));
    QCOMPARE(list.edtPerfil->text(), QStringLiteral("VENDEDOR"));
    type(list.edtPerfil, QStringLiteral("VENDAS"));
    list.btnSalvar->click();
    // The list is positioned again after the save, because the new detail window reads the current
    // row.
    QVERIFY(list.qryPerfil->Locate(QStringLiteral("codperfil"), code));
    TfrmDetPerfil detail(&list);
    QCOMPARE(detail.lblPerfil->text(), QStringLiteral("VENDAS"));
    QVERIFY(detail.rightBox(QStringLiteral("cadclient"))->isChecked());
    QVERIFY(detail.rightBox(QStringLiteral("OpEmissaoNF"))->isChecked());
    QVERIFY(!detail.rightBox(QStringLiteral("cadusuario"))->isChecked());
    // Both classes must be found by name. No TfrmCadastroUsuario is created in this test, so its
    // entry does not depend on an open window.
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("TfrmCadPerfil")));
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("TfrmCadastroUsuario")));
}

// A save of the rights that does not go through (the server refuses the
// row, or the dataset refuses to post it) leaves them in editing: "Salvar"
// and "Cancelar" at hand, "Sair" off, so the change is neither lost on "Sair"
// nor taken for saved.
void TestCadastroUsuario::refusedProfileSaveStaysInEditing_data()
{
    QTest::addColumn<bool>("byTheServer");
    QTest::newRow("servidor_recusa") << true;
    QTest::newRow("gravacao_recusada") << false;
}

void TestCadastroUsuario::refusedProfileSaveStaysInEditing()
{
    QFETCH(bool, byTheServer);
    TfrmCadPerfil list;
    QVERIFY(list.qryPerfil->Locate(QStringLiteral("codperfil"), 1));
    TfrmDetPerfil detail(&list);
    detail.show();
    detail.btnAlterar->click();
    // Profile 1 holds this right, so the click takes it away. A save that slipped through would
    // leave N in the column that is read at the end.
    detail.rightBox(QStringLiteral("cadclient"))->click();
    // Set up before the trigger exists, so it is dropped even when a check below returns early;
    // left in place, it would refuse later updates of cadperfil. "if exists" covers the row that
    // creates no trigger.
    const auto dropTrigger = qScopeGuard(
        [] { tests::exec(QStringLiteral("drop trigger if exists tst_recusa_perfil")); });
    if (byTheServer) {
        // SQLSTATE 45000 is the general state for errors raised by the user's own SQL, so an
        // update of the table now fails on the server.
        tests::exec(QStringLiteral("create trigger tst_recusa_perfil before update on cadperfil "
                                   "for each row signal sqlstate '45000' set message_text = "
                                   "'Perfil bloqueado'"));
    } else {
        // A check that returns false makes the dataset refuse the post, so this row tests the
        // refusal without the server's trigger.
        detail.qryPerfil->addInputCheck(&detail, [] { return false; });
    }
    // The two refusals may be told in different ways, so boxes are tolerated during this one click
    // and their texts dropped: the test is about the state left behind.
    tests::dialogs().setLenient(true);
    detail.btnSalvar->click();
    tests::dialogs().setLenient(false);
    tests::dialogs().take();
    QStringList enabled;
    // Collecting the names of the enabled buttons, in this order, lets a failure show which one is
    // wrong. "Alterar" and "Sair" must be missing from the list.
    for (QPushButton *b : {detail.btnAlterar, detail.btnSalvar, detail.btnCancelar, detail.btnSair})
        if (b->isEnabled())
            enabled << b->objectName();
    QCOMPARE(enabled, (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    QVERIFY(detail.PageControl1->widget(0)->isEnabled());
    QVERIFY(detail.qryPerfil->Editing());
    // The database still holds S while the window stays in editing: the change is pending and not
    // saved.
    QCOMPARE(column(QStringLiteral("select cadclient from cadperfil where codperfil = 1")),
             QStringLiteral("S"));
}

TARVELO_TEST_MAIN(TestCadastroUsuario)
#include "tst_cadastrousuario.moc"
