/*
 * Exercises the company register window, together with the digit masks and check-digit functions
 * it relies on, against a MySQL table. Tests drive the window through its buttons and fields, then
 * read the outcome from the window's dataset or by SQL on cadempresa. The table is emptied before
 * each test, so a test that needs a company inserts it before building the window. An answer to a
 * message box has to be queued beforehand, because the box opens inside the very click or focus
 * change that causes it.
 */
#include "tests/support/widgets.h"

#include "platform/data/query.h"
#include "platform/windowregistry.h"
#include "app/maskedtext.h"
#include "registers/tfrmcadastroempresa.h"

#include <QTabWidget>

using platform::Button;

// QTest columns carry their values in a QVariant, so the enum has to be known to the meta-type
// system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(DocumentState)

class TestEmpresa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init and cleanup around each test function and, where a _data slot exists, around
    // each of its rows. No row therefore sees what the row before it stored.
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    // QTest finds the rows of a test by name, the test's own name plus "_data". Rename one without
    // the other and QFETCH has nothing to fetch.
    void mascara_data();
    void mascara();
    void documento_data();
    void documento();

    void abreBloqueadaSoComEditar();
    void tabelaVaziaInsereUmaVezDepoisEdita();
    void editaSoAPrimeiraEmpresa();
    void cancelarESairNaoGravam();
    void conferenciaAoSairDoCampo_data();
    void conferenciaAoSairDoCampo();
    void cnpjErradoAindaGrava_data();
    void cnpjErradoAindaGrava();
    void escSaiEEnterAvanca();
};

void TestEmpresa::init()
{
    // The base class is named because a bare init() would call this same method again without end.
    tests::TestCase::init();
    // The switch is a session setting in MySQL, so it covers the delete only on the same
    // connection. While it is off, rows elsewhere that refer to a company cannot block the delete;
    // left off, later statements would skip their key checks too.
    tests::exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    tests::exec(QStringLiteral("delete from cadempresa"));
    tests::exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
}

void TestEmpresa::mascara_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // Fourteen digits are grouped 2, 3, 3, 4 and 2. The next row feeds the result back in and
    // expects it unchanged, so applying the mask twice must do no harm.
    QTest::newRow("cnpj_so_digitos") << "11222333000181" << masks::Cnpj << "11.222.333/0001-81";
    QTest::newRow("cnpj_ja_mascarado")
        << "11.222.333/0001-81" << masks::Cnpj << "11.222.333/0001-81";
    // Blanks are dropped at the ends and between the digits alike: the eleven digits that remain
    // fill the CPF mask.
    QTest::newRow("cpf_com_espacos") << " 529 982 247 25 " << masks::Cpf << "529.982.247-25";
    QTest::newRow("cep") << "60150-160" << masks::Cep << "60.150-160";
    QTest::newRow("telefone") << "85 3333 4444" << masks::Phone << "(85)3333-4444";
    // Eight digits are accepted as a phone without its area code, and two blanks keep the place
    // inside the parentheses so that the number still lines up.
    QTest::newRow("telefone_sem_ddd") << "3333-4444" << masks::Phone << "(  )3333-4444";
    // Nine digits fit neither the eight of a bare number nor the ten with an area code, so the
    // text comes back without a mask.
    QTest::newRow("telefone_faltando") << "853333444" << masks::Phone << "853333444";
    // Too few digits leave the text as typed except for the outer blanks, so the clerk can go on
    // from what is there.
    QTest::newRow("faltando_fica_como_digitado") << " 1122233 " << masks::Cnpj << "1122233";
    // With no digit at all the result is empty, unlike the rows above, where an incomplete number
    // is kept. A field holding leftover punctuation thus counts as not filled in.
    QTest::newRow("so_pontuacao_vira_vazio") << "..-" << masks::Cpf << "";
}

void TestEmpresa::mascara()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(applyDigitMask(text, mask), expected);
}

void TestEmpresa::documento_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DocumentState>("expected");
    // The first twelve digits, weighted 5,4,3,2,9,8,7,6,5,4,3,2, add up to 102; the remainder by
    // 11 is 3, and 11 - 3 gives 8. With that 8 included, the second sum is 120, remainder 10,
    // which gives 1.
    QTest::newRow("cnpj_certo") << true << "11.222.333/0001-81" << DocumentState::Right;
    QTest::newRow("cnpj_segundo_digito_errado")
        << true << "11.222.333/0001-82" << DocumentState::Wrong;
    // The last digit is the right one and only the 8 before it has become 7, so a check that
    // looked at the final digit alone would let this through.
    QTest::newRow("cnpj_primeiro_digito_errado")
        << true << "11.222.333/0001-71" << DocumentState::Wrong;
    // The first sum is 110, remainder 0, and 11 - 0 has no single digit, so the check digit is 0.
    // The second sum is 116, remainder 6, which gives 5.
    QTest::newRow("cnpj_digito_dez_vira_zero")
        << true << "11.222.333/0005-05" << DocumentState::Right;
    QTest::newRow("cnpj_vazio") << true << "" << DocumentState::Empty;
    // The bare mask, with blanks where the digits go, has to count as Empty; as Incomplete it
    // would bring a message for a field nobody filled in.
    QTest::newRow("cnpj_mascara_vazia") << true << "  .   .   /    -  " << DocumentState::Empty;
    QTest::newRow("cnpj_incompleto") << true << "11.222.333/0001-8" << DocumentState::Incomplete;
    // Thirteen digits and a letter: the length is that of a full number, but the letter does not
    // stand in for a digit.
    QTest::newRow("cnpj_com_letra") << true << "11.222.333/0001-8A" << DocumentState::Incomplete;
    QTest::newRow("cnpj_branco_no_meio")
        << true << "11.222.3 3/0001-81" << DocumentState::Incomplete;
    QTest::newRow("cpf_certo") << false << "529.982.247-25" << DocumentState::Right;
    // Here the first sum is 221, remainder 1, and 11 - 1 = 10 is written as 0. The second sum is
    // 259, remainder 6, which gives 5.
    QTest::newRow("cpf_digito_zero") << false << "390.533.447-05" << DocumentState::Right;
    QTest::newRow("cpf_errado") << false << "529.982.247-24" << DocumentState::Wrong;
    QTest::newRow("cpf_incompleto") << false << "529.982.247" << DocumentState::Incomplete;
    // Letters are something typed, so the state is Incomplete and not Empty, although there is no
    // digit in the text.
    QTest::newRow("cpf_letras") << false << "abc" << DocumentState::Incomplete;
}

void TestEmpresa::documento()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, text);
    QFETCH(DocumentState, expected);
    QCOMPARE(cnpj ? cnpjState(text) : cpfState(text), expected);
}

void TestEmpresa::abreBloqueadaSoComEditar()
{
    TfrmCadastroEmpresa w;
    // The expected list keeps the order of the names asked for, since QCOMPARE on lists is
    // sensitive to order.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnAlterar"), QStringLiteral("btnSalvar"),
                                 QStringLiteral("btnCancelar"), QStringLiteral("btnSair")}),
             (QStringList{QStringLiteral("btnAlterar"), QStringLiteral("btnSair")}));
    // The object name goes into the failure message, because otherwise a failure inside the loop
    // would not tell which field was left open.
    for (QLineEdit *edit : w.dataFields())
        QVERIFY2(!edit->isEnabled(), qPrintable(edit->objectName()));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.PageControl1->tabText(1), QStringLiteral("Dados Sócios"));
    QCOMPARE(w.PageControl1->tabText(2), QStringLiteral("Dados Contador"));
}

void TestEmpresa::tabelaVaziaInsereUmaVezDepoisEdita()
{
    TfrmCadastroEmpresa w;
    // There is no company yet, and the same edit button has to start an insert here; further down
    // it has to start an update.
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnAlterar"), QStringLiteral("btnSalvar"),
                                 QStringLiteral("btnCancelar"), QStringLiteral("btnSair")}),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                          QStringLiteral("btnSair")}));
    // Case is settled per field: the company name is typed in lower case and stored in capitals,
    // while the e-mail is typed in mixed case and stored in lower case.
    type(w.fieldOf(QStringLiteral("razaosocial")), QStringLiteral("joias do sol ltda"));
    type(w.fieldOf(QStringLiteral("email")), QStringLiteral("Contato@Sol.com.BR"));
    type(w.fieldOf(QStringLiteral("numerocont")), QStringLiteral("120"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 1);
    // In MySQL concat gives NULL as soon as one part is NULL, so a column that was not saved
    // breaks the whole comparison instead of going unnoticed.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(razaosocial, '|', email, '|', "
                                          "numerocont) from cadempresa"))
                 .toString(),
             QStringLiteral("JOIAS DO SOL LTDA|contato@sol.com.br|120"));

    // Same window, second save: having inserted once, it must now update its row, or the count
    // would be 2.
    w.btnAlterar->click();
    type(w.fieldOf(QStringLiteral("fantasia")), QStringLiteral("sol"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 1);

    // A new window has no memory of the insert and must find the stored row by itself before it
    // saves.
    TfrmCadastroEmpresa again;
    again.btnAlterar->click();
    type(again.fieldOf(QStringLiteral("mensagem")), QStringLiteral("obrigado"));
    again.btnSalvar->click();
    // max() is there because count(*) turns the query into an aggregate; with one row it simply
    // gives that row's value. The result also shows that the second window kept the fantasia saved
    // by the first.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(count(*), '|', max(fantasia), '|', "
                                          "max(mensagem)) from cadempresa"))
                 .toString(),
             QStringLiteral("1|SOL|OBRIGADO"));
}

void TestEmpresa::editaSoAPrimeiraEmpresa()
{
    // Company 2 is inserted ahead of company 1, so the window passes only if it chooses by code
    // and not by order of insertion.
    tests::exec(QStringLiteral("insert into cadempresa (codempresa, fantasia) values (2, "
                               "'FILIAL'), (1, 'MATRIZ')"));
    TfrmCadastroEmpresa w;
    QCOMPARE(w.fieldOf(QStringLiteral("fantasia"))->text(), QStringLiteral("MATRIZ"));
    w.btnAlterar->click();
    type(w.fieldOf(QStringLiteral("cidade")), QStringLiteral("sobral"));
    w.btnSalvar->click();
    // group_concat skips NULL, which would hide the untouched branch; coalesce turns it into "-".
    // Ordered by code, "SOBRAL,-" reads as company 1 changed and company 2 left alone.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(coalesce(cidade, '-') order by "
                                          "codempresa) from cadempresa"))
                 .toString(),
             QStringLiteral("SOBRAL,-"));
}

void TestEmpresa::cancelarESairNaoGravam()
{
    tests::exec(QStringLiteral("insert into cadempresa (codempresa, fantasia) values (1, "
                               "'MATRIZ')"));
    TfrmCadastroEmpresa w;
    w.btnAlterar->click();
    type(w.fieldOf(QStringLiteral("fantasia")), QStringLiteral("outra"));
    w.btnCancelar->click();
    QCOMPARE(w.fieldOf(QStringLiteral("fantasia"))->text(), QStringLiteral("MATRIZ"));
    // Cancelling ended the edit, so it has to be started again before leaving through btnSair can
    // be tried with a change pending.
    w.btnAlterar->click();
    type(w.fieldOf(QStringLiteral("fantasia")), QStringLiteral("outra"));
    w.btnSair->click();
    QCOMPARE(tests::scalar(QStringLiteral("select fantasia from cadempresa")).toString(),
             QStringLiteral("MATRIZ"));
}

void TestEmpresa::conferenciaAoSairDoCampo_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // An empty message means that no box may appear and that the focus may move on; any other text
    // is the single box expected.
    QTest::newRow("cnpj_certo_ganha_mascara")
        << "cnpj"
        << "11222333000181" << QString() << "11.222.333/0001-81";
    QTest::newRow("cnpj_errado") << "cnpj"
                                 << "11.222.333/0001-80"
                                 << "Existe um erro do CNPJ informado"
                                 << "11.222.333/0001-80";
    QTest::newRow("cnpj_incompleto")
        << "cnpj"
        << "11.222.333"
        << "O CNPJ informado está incompleto: digite os 14 números do CNPJ."
        << "11.222.333";
    QTest::newRow("cnpj_vazio_sem_mensagem") << "cnpj"
                                             << "" << QString() << "";
    QTest::newRow("cpf_socio_errado") << "cpfsocio1"
                                      << "529.982.247-26"
                                      << "Existe um erro do CPF informado"
                                      << "529.982.247-26";
    // The mask takes no letter: the digits around it close up.
    QTest::newRow("cpf_segundo_socio_com_letra")
        << "cpfsocio2"
        << "529.98x.247-25"
        << "O CPF informado está incompleto: digite os 11 números do CPF."
        << "529.982.472-5";
    QTest::newRow("cpf_contador_digito_zero") << "cpfcont"
                                              << "39053344705" << QString() << "390.533.447-05";
    // The area code may be left out, as the phone's mask has it.
    QTest::newRow("telefone_com_ddd") << "telefone"
                                      << "8532445000" << QString() << "(85)3244-5000";
    QTest::newRow("telefone_sem_ddd") << "telefone"
                                      << "32445000" << QString() << "(  )3244-5000";
}

void TestEmpresa::conferenciaAoSairDoCampo()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TfrmCadastroEmpresa w;
    w.show();
    // QApplication::focusWidget() answers for the active window, so without this the focus
    // comparisons below would have nothing to look at.
    QApplication::setActiveWindow(&w);
    w.btnAlterar->click();
    QLineEdit *edit = w.fieldOf(field);
    // The focus has to go to a field on the same tab page as the one under test, because a widget
    // on a hidden page cannot take it.
    QLineEdit *other = w.fieldOf(field == u"cnpj" || field == u"telefone" ? QStringLiteral("ie")
                                 : field == u"cpfcont" ? QStringLiteral("crccont")
                                                       : QStringLiteral("socio1"));
    // The field's direct parent is taken to be its tab page. The page comes to the front first, or
    // setFocus would not take effect at once.
    w.PageControl1->setCurrentWidget(edit->parentWidget());
    edit->setFocus();
    type(edit, typed);
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    // This focus change is what sets off the check; by the time the call returns, the box has been
    // shown and answered.
    other->setFocus();
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown, message.isEmpty() ? QStringList{} : QStringList{message});
    // After a message the focus is back in the field; without one it stays where it was sent.
    QCOMPARE(QApplication::focusWidget(), message.isEmpty() ? other : edit);
    // Read from the window's dataset, since nothing has been saved at this point. A refused number
    // is kept there as well, not wiped.
    QCOMPARE(w.tblEmpresa->FieldByName(field).AsString(), stored);
}

// A company's papers may carry a number the check refuses: the clerk is told
// once, the focus back in the field, and the next click on "Salvar" with the
// number unchanged stores it.
void TestEmpresa::cnpjErradoAindaGrava_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The numbers are already written with their mask, so the stored value can be compared with
    // the typed text as it is.
    QTest::newRow("cnpj") << "cnpj" << "11.222.333/0001-80" << "Existe um erro do CNPJ informado";
    QTest::newRow("cpf_primeiro_socio") << "cpfsocio1" << "529.982.247-26"
                                        << "Existe um erro do CPF informado";
    QTest::newRow("cpf_segundo_socio") << "cpfsocio2" << "529.982.247-26"
                                       << "Existe um erro do CPF informado";
    QTest::newRow("cpf_contador") << "cpfcont" << "529.982.247-26"
                                  << "Existe um erro do CPF informado";
}

void TestEmpresa::cnpjErradoAindaGrava()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TfrmCadastroEmpresa w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The mouse clicks below have to move the focus as a clerk's would, and for that the window
    // must really be active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
    QLineEdit *edit = w.fieldOf(field);
    w.PageControl1->setCurrentWidget(edit->parentWidget());
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, typed);
    tests::dialogs().answer(Button::Ok);
    // A real click takes the focus out of the field, so the check runs before the button acts.
    // QAbstractButton::click() would leave the focus where it is and skip that path.
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), edit);
    // The box and the returned focus swallowed the first click: nothing is inserted until the
    // second one.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 0);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // A column name cannot be a bound value, hence arg(); the names come from the rows above.
    QCOMPARE(tests::scalar(QStringLiteral("select %1 from cadempresa").arg(field)).toString(), typed);
}

void TestEmpresa::escSaiEEnterAvanca()
{
    auto *owner = new QWidget;
    const auto cleanup = qScopeGuard([owner] { delete owner; });
    bool closedByEsc = false;
    // The handler has to be registered before the window opens. It works on locals by reference,
    // which holds because OpenWindowModal returns before they go out of scope.
    tests::dialogs().onModal(QStringLiteral("TfrmCadastroEmpresa"), [&](QDialog *d) {
        auto *w = static_cast<TfrmCadastroEmpresa *>(d);
        QApplication::setActiveWindow(w);
        w->btnAlterar->click();
        QLineEdit *first = w->fieldOf(QStringLiteral("ie"));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        const bool moved = QApplication::focusWidget() != first;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Both results go into one flag that is checked outside, since QVERIFY leaves with a bare
        // return, which a lambda returning int does not allow.
        closedByEsc = moved && !w->isVisible();
        return -1;
    });
    QCOMPARE(platform::OpenWindowModal(QStringLiteral("TfrmCadastroEmpresa"), owner),
             int(QDialog::Rejected));
    QVERIFY(closedByEsc);
    // Esc came in the middle of an edit: the window closes all the same and leaves no row behind.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 0);
}

// The class has Q_OBJECT inside a .cpp, so the moc output is included at the end, where the class
// is already declared.
TARVELO_TEST_MAIN(TestEmpresa)
#include "tst_empresa.moc"
