// The accounting plan: the codes of new accounts, the chain of level windows
// and the printed plan.
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"
#include "registers/accounts/accountcodes.h"
#include "registers/accounts/tfrmcadcontacontabil.h"
#include "registers/accounts/tfrmcadcontacontabiln1.h"
#include "registers/accounts/tfrmcaddesccontgerencial.h"

#include <QAction>
#include <QFrame>
#include <QLabel>

using platform::Button;

namespace {

// Answers the save or cancel question and clicks the button.
void confirm(QPushButton *button, Button answer = Button::Yes)
{
    // The answer is set before the click, because the click raises the question and the handler
    // behind it needs the answer before it can go on.
    tests::dialogs().answer(answer);
    button->click();
}

// Expects a window already prepared with its parent account. It gives one answer only, so it suits
// a save that asks its question and shows no further message.
void addAccount(AccountLevelWindow *w, const QString &description)
{
    w->CadastrarContaContbil1->trigger();
    type(w->DBEdit1, description);
    confirm(w->btnSalvar);
}

} // namespace

// Each case drives the real windows through their actions and buttons, then checks what the clerk
// would see (grid rows, dialog texts, the printed page) and, where it matters, the tables
// themselves. Accounts that a case needs beforehand are inserted by SQL, so a case does not depend
// on another having run.
class TestPlanoDeContas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each case and before each data row. It hides the base class's
    // function of the same name, so it has to call that one itself.
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void codigoDaNovaConta_data();
    void codigoDaNovaConta();
    void cadeiaDeJanelasCadastraOsQuatroNiveis();
    void perguntasDeixamAEntradaAberta();
    void editaSoADescricao();
    void codigoRepetidoPulaParaOProximoLivre();
    void duasEstacoesNoMesmoPai();
    void outraEstacaoGravandoOCodigoOferecido();
    void planoImpresso();
    void planoLongoContinuaNaLinha5();
    void linhaDoNivel4DeRaizDeDoisDigitosInteira();
};

void TestPlanoDeContas::init()
{
    tests::TestCase::init();
    // The cases expect exact codes and whole grids. One account left under root 1 would turn an
    // expected 1.01 into 1.02, so all four levels are emptied along with the roots.
    tests::truncate({QStringLiteral("CadContaContabil"), QStringLiteral("cadcontacontabilnv1"),
                     QStringLiteral("cadcontacontabilnv2"), QStringLiteral("cadcontacontabilnv3"),
                     QStringLiteral("cadcontacontabilnv4")});
    // The root grid and the printed plan are compared against exactly these three rows. A case
    // that needs another root, such as 12, inserts it itself.
    tests::exec(QStringLiteral("insert into CadContaContabil (CodConta, Descricao) values "
                               "(1, 'ATIVO'), (2, 'PASSIVO'), (3, 'RECEITAS')"));
    // The printed header ends in "por ADMIN", which planoImpresso compares literally.
    CurrentLogin = QStringLiteral("ADMIN");
}

// The expected code is the parent, a dot and the number of siblings plus one, padded with zeros to
// two digits, or to three at level 4. Two siblings under 1.01 at level 2 give 3, hence 1.01.03.
void TestPlanoDeContas::codigoDaNovaConta_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("siblings");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("code");
    QTest::newRow("primeira_do_nivel_1") << "1" << 0 << 1 << "1.01";
    QTest::newRow("decima_do_nivel_1") << "1" << 9 << 1 << "1.10";
    QTest::newRow("nivel_2") << "1.01" << 2 << 2 << "1.01.03";
    // A root of two digits lengthens the code but leaves the width of the new part alone.
    QTest::newRow("nivel_3_raiz_12") << "12.01.01" << 0 << 3 << "12.01.01.01";
    QTest::newRow("primeira_do_nivel_4") << "1.01.01.01" << 0 << 4 << "1.01.01.01.001";
    // The padding is a minimum width, not a limit: 99 siblings give 100, and the code becomes
    // 2.100 with no digit dropped.
    QTest::newRow("centesima_do_nivel_1") << "2" << 99 << 1 << "2.100";
}

void TestPlanoDeContas::codigoDaNovaConta()
{
    QFETCH(QString, parent);
    QFETCH(int, siblings);
    QFETCH(int, level);
    QFETCH(QString, code);
    // The last argument stays empty, so the result follows from the parent, the count and the
    // level alone. Stepping over a code already in use is covered through the window in
    // codigoRepetidoPulaParaOProximoLivre.
    QCOMPARE(nextAccountCode(parent, siblings, level, {}), code);
}

void TestPlanoDeContas::cadeiaDeJanelasCadastraOsQuatroNiveis()
{
    TfrmCadContaContabil root;
    QCOMPARE(gridRows(root.DBGrid1),
             (QStringList{QStringLiteral("1|ATIVO"), QStringLiteral("2|PASSIVO"),
                          QStringLiteral("3|RECEITAS")}));
    // Filled by all four handlers through a reference. They run during the key press further down,
    // while this list is still alive.
    QStringList seen;
    // Only registers what to do when a window of that class opens; nothing in the inner handler
    // runs until then.
    const auto level = [&](const char *className, const QString &description,
                           bool openChild) {
        // The description and the flag are copied into the handler, because they are parameters of
        // a call that has returned by the time the window opens. A reference to them would dangle.
        tests::dialogs().onModal(QString::fromLatin1(className),
                                 [&, description, openChild](QDialog *d) -> int {
            // The four levels share this base class, so one handler can work them all through the
            // same widgets.
            auto *w = dynamic_cast<AccountLevelWindow *>(d);
            // Noted before the entry opens: the label carries the description of the parent
            // account, so level 2 shows CIRCULANTE, which level 1 has just saved.
            seen << w->windowTitle() + u'|' + w->lblConta->text();
            w->CadastrarContaContbil1->trigger();
            // Taken while the entry is open, when leaving and choosing another row must both be
            // barred. The flags print as 0 or 1, so the expected text reads "sair:0 grade:0".
            seen << QStringLiteral("%1 %2 sair:%3 grade:%4")
                        .arg(w->Panel4->text(), w->lblCodigo->text())
                        .arg(w->btnSair->isEnabled())
                        .arg(w->DBGrid1->isEnabled());
            // Typed in small letters on purpose: the grid is expected to show the description in
            // capitals.
            type(w->DBEdit1, description);
            confirm(w->btnSalvar);
            seen << gridRows(w->DBGrid1).join(u',');
            // Level 3 opens the last level by double click only.
            if (w->windowTitle() == u"Cadastro de Nível 3")
                QTest::keyClick(w->DBGrid1, Qt::Key_Return);
            // The child window runs inside this signal, and the call returns once it has closed.
            // The handlers therefore nest, each parent leaving after its child, and everything a
            // parent notes comes before its child's notes.
            if (openChild)
                Q_EMIT w->DBGrid1->rowDoubleClicked();
            w->btnSair->click();
            return -1;
        });
    };
    // Level 4 has no child to open, so its flag is false.
    level("TfrmCadContaContabilN1", QStringLiteral("circulante"), true);
    level("TfrmCadContaContabilN2", QStringLiteral("disponível"), true);
    level("TfrmCadContaContabilN3", QStringLiteral("caixa e bancos"), true);
    level("TfrmCadDescContGerencial", QStringLiteral("caixa geral"), false);
    // Return opens the account the dataset stands on, and the notes expect ATIVO as the first
    // parent.
    QVERIFY(root.DBGrid1->dataset()->Locate(QStringLiteral("CodConta"), 1));
    // This one key press runs the whole chain and returns when all four windows have closed, so
    // the notes are complete on the next line.
    QTest::keyClick(root.DBGrid1, Qt::Key_Return);
    // The %1 is left open for each level's own code.
    const QString entering = QStringLiteral("Incluindo Conta Contábil %1 sair:0 grade:0");
    QCOMPARE(seen, (QStringList{QStringLiteral("Cadastro de Nível 1|ATIVO"),
                                entering.arg(QStringLiteral("1.01")),
                                QStringLiteral("1.01|CIRCULANTE"),
                                QStringLiteral("Cadastro Nível 2|CIRCULANTE"),
                                entering.arg(QStringLiteral("1.01.01")),
                                QStringLiteral("1.01.01|DISPONÍVEL"),
                                QStringLiteral("Cadastro de Nível 3|DISPONÍVEL"),
                                entering.arg(QStringLiteral("1.01.01.01")),
                                QStringLiteral("1.01.01.01|CAIXA E BANCOS"),
                                QStringLiteral("Cadastro da Descrição da Conta Gerencial|CAIXA E "
                                               "BANCOS"),
                                entering.arg(QStringLiteral("1.01.01.01.001")),
                                QStringLiteral("1.01.01.01.001|CAIXA GERAL")}));
    // One save question for each of the four accounts, and no other message.
    QCOMPARE(tests::dialogs().takeTexts().size(), 4);
    // The tables are joined without a condition, which gives a single row only because each holds
    // exactly one account. The first four values are the parent keys stored at each level, so this
    // proves the links between levels and not just the codes on screen.
    QCOMPARE(tests::scalar(QStringLiteral(
                 "select concat(n1.CodConta, '|', n2.CodContaN1, '|', n3.CodContaN2, '|', "
                 "n4.CodContaN3, '|', n4.codcontan4) from cadcontacontabilnv1 n1, "
                 "cadcontacontabilnv2 n2, cadcontacontabilnv3 n3, cadcontacontabilnv4 n4"))
                 .toString(),
             QStringLiteral("1|1.01|1.01.01|1.01.01.01|1.01.01.01.001"));
}

void TestPlanoDeContas::perguntasDeixamAEntradaAberta()
{
    TfrmCadContaContabilN1 w;
    // The window gets its parent from here instead of from the root window. At level 1 the parent
    // is the root's number; the deeper levels take a code as text.
    w.prepare({2, QStringLiteral("PASSIVO")});
    QVERIFY(gridRows(w.DBGrid1).isEmpty());
    w.CadastrarContaContbil1->trigger();
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("2.01"));
    type(w.DBEdit1, QStringLiteral("fornecedores"));
    // A No to the save question must neither write the account nor close the entry, and a No to
    // the cancel question must not discard it.
    confirm(w.btnSalvar, Button::No);
    confirm(w.btnCancelar, Button::No);
    // isVisibleTo tells whether the panel would show if the window did. Plain isVisible is false
    // for any widget whose window is not on screen.
    QVERIFY(w.Panel3->isVisibleTo(&w));
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Deseja salvar as alteraçãoes feitas?"),
                          QStringLiteral("Deseja cancelar as alteraçãoes feitas?")}));
    // The default answer is Yes, so this time the entry really closes and the grid can be used
    // again.
    confirm(w.btnCancelar);
    QVERIFY(!w.Panel3->isVisibleTo(&w));
    QVERIFY(w.DBGrid1->isEnabled());
    // Neither the refused save nor the cancelled entry may leave a row behind.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcontacontabilnv1")).toInt(), 0);
}

void TestPlanoDeContas::editaSoADescricao()
{
    // Two accounts, so that an edit reaching the wrong row, or both, would show in the grid.
    tests::exec(QStringLiteral("insert into cadcontacontabilnv4 (codcontan4, CodContaN3, "
                               "Descricao) values ('1.01.01.01.001', '1.01.01.01', 'CAIXA'), "
                               "('1.01.01.01.002', '1.01.01.01', 'BANCO')"));
    TfrmCadDescContGerencial w;
    w.prepare({QStringLiteral("1.01.01.01"), QStringLiteral("CAIXA E BANCOS")});
    // The edit works on the current row, so the second account is made current first.
    QVERIFY(w.DBGrid1->dataset()->Locate(QStringLiteral("codcontan4"),
                                         QStringLiteral("1.01.01.01.002")));
    w.EditarDescriaodaContaContbil1->trigger();
    QCOMPARE(w.Panel4->text(), QStringLiteral("Editando Conta Contábil"));
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("1.01.01.01.002"));
    type(w.DBEdit1, QStringLiteral("banco do brasil"));
    confirm(w.btnSalvar);
    // The code stays as it was and the first account is untouched; only the chosen description
    // changes.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1.01.01.01.001|CAIXA"),
                          QStringLiteral("1.01.01.01.002|BANCO DO BRASIL")}));
    tests::dialogs().takeTexts();
}

void TestPlanoDeContas::codigoRepetidoPulaParaOProximoLivre()
{
    // 1.01 was removed outside the program: one account left, 1.02 taken.
    tests::exec(QStringLiteral("insert into cadcontacontabilnv1 (CodContaN1, CodConta, Descricao) "
                               "values ('1.02', 1, 'NAO CIRCULANTE')"));
    TfrmCadContaContabilN1 w;
    w.prepare({1, QStringLiteral("ATIVO")});
    // One sibling gives 1 + 1 = 2, so 1.02 comes first; it is taken, and the account gets 1.03.
    // The gap at 1.01 is not filled.
    addAccount(&w, QStringLiteral("circulante"));
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{QStringLiteral("1.02|NAO CIRCULANTE"),
                                               QStringLiteral("1.03|CIRCULANTE")}));
    tests::dialogs().takeTexts();
}

// Two workstations add an account under the same parent at once: both were
// offered the same code; the second to save takes the next free one, keeps
// what its clerk typed and says which code the account got.
void TestPlanoDeContas::duasEstacoesNoMesmoPai()
{
    TfrmCadContaContabilN1 first;
    first.prepare({1, QStringLiteral("ATIVO")});
    TfrmCadContaContabilN1 second;
    second.prepare({1, QStringLiteral("ATIVO")});
    // Both entries must be open before either saves. If the first saved earlier, the second would
    // count it and be offered 1.02, and there would be no clash to test.
    first.CadastrarContaContbil1->trigger();
    second.CadastrarContaContbil1->trigger();
    type(first.DBEdit1, QStringLiteral("circulante"));
    confirm(first.btnSalvar);
    type(second.DBEdit1, QStringLiteral("nao circulante"));
    // Two answers in the order they are needed: Yes to the save question, then Ok to the message
    // about the changed code. That is why confirm, which gives only one, is not used here.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    second.btnSalvar->click();
    QCOMPARE(
        tests::dialogs().takeTexts(),
        (QStringList{
            QStringLiteral("Deseja salvar as alteraçãoes feitas?"),
            QStringLiteral("Deseja salvar as alteraçãoes feitas?"),
            QStringLiteral("O código 1.01 foi gravado em outra conta enquanto esta era digitada; "
                           "esta conta ficou com o código 1.02.")}));
    // The second window's grid also lists the account the first one saved, so its list is read
    // again after the save.
    QCOMPARE(gridRows(second.DBGrid1), (QStringList{QStringLiteral("1.01|CIRCULANTE"),
                                                    QStringLiteral("1.02|NAO CIRCULANTE")}));
    QVERIFY(!second.Panel3->isVisibleTo(&second));
}

// The other workstation is still saving the offered code when this one
// saves: this save waits for it and takes the next code.
void TestPlanoDeContas::outraEstacaoGravandoOCodigoOferecido()
{
    TfrmCadContaContabilN1 w;
    w.prepare({1, QStringLiteral("ATIVO")});
    w.CadastrarContaContbil1->trigger();
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("1.01"));
    // The insert uses the connection it is handed, not the default one, so the row belongs to the
    // other workstation and can hold up this window's save.
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into cadcontacontabilnv1 (CodContaN1, CodConta, Descricao) "
                           "values ('1.01', 1, 'OUTRA')",
                           {}, &connection);
    }));
    // Fixes the order: without this wait, the window might save first and take 1.01 with no clash
    // at all.
    other.waitUntilReached();
    type(w.DBEdit1, QStringLiteral("circulante"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(other.finish(), QString());
    // Only one save question here, since the other workstation writes by SQL and not through a
    // window.
    QCOMPARE(
        tests::dialogs().takeTexts(),
        (QStringList{
            QStringLiteral("Deseja salvar as alteraçãoes feitas?"),
            QStringLiteral("O código 1.01 foi gravado em outra conta enquanto esta era digitada; "
                           "esta conta ficou com o código 1.02.")}));
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{QStringLiteral("1.01|OUTRA"),
                                               QStringLiteral("1.02|CIRCULANTE")}));
    QVERIFY(!w.Panel3->isVisibleTo(&w));
}

void TestPlanoDeContas::planoImpresso()
{
    // These inserts name no columns, so the values follow the table's own order: code, parent,
    // description. A change in that order would break them.
    tests::exec(QStringLiteral("insert into cadcontacontabilnv1 values ('1.01', 1, 'CIRCULANTE'), "
                               "('1.02', 1, 'NAO CIRCULANTE'), ('3.01', 3, 'VENDAS')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv2 values ('1.01.01', '1.01', "
                               "'DISPONIVEL')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv3 values ('1.01.01.01', '1.01.01', "
                               "'CAIXA E BANCOS')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv4 values ('1.01.01.01.001', "
                               "'1.01.01.01', 'CAIXA GERAL'), ('1.01.01.01.002', '1.01.01.01', "
                               "'BANCO')"));
    TfrmCadContaContabil w;
    QString paper;
    // Registered before the click, because the preview opens during it. The handler copies the
    // job's text out while the dialog still exists.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    // Must exist before the click, so that the header carries a date and time the expected text
    // can state.
    platform::FixedClock clock(QDate(2026, 3, 16), QTime(9, 5, 0));
    w.btnImprimir->click();
    QCOMPARE(SeparatorLine.size(), 96);
    // A parent is followed by a blank line; each level closed leaves one more.
    QCOMPARE(paper, QStringLiteral(
        "== página 1 de 1 ==\n"
        "02  27+5..62+5       8  Plano de Contas\n"
        "03  32+6..57+4     128  Emitido em 16/03/2026 as 09:05:00 por ADMIN\n"
        "03  81+2..90        64  Pagina: 1 de 1\n"
        "04  1..96           32  ----------------------------------------------------------------"
        "--------------------------------\n"
        "05  1..9            33  1 - ATIVO\n"
        "07  5..21           32  1.01 - CIRCULANTE\n"
        "09  10..29          32  1.01.01 - DISPONIVEL\n"
        "11  15..41          32  1.01.01.01 - CAIXA E BANCOS\n"
        "13  20..47          32  1.01.01.01.001 - CAIXA GERAL\n"
        "14  20..41          32  1.01.01.01.002 - BANCO\n"
        "18  5..25           32  1.02 - NAO CIRCULANTE\n"
        "20  1..11           33  2 - PASSIVO\n"
        "21  1..12           33  3 - RECEITAS\n"
        "23  5..17           32  3.01 - VENDAS\n"));
}

void TestPlanoDeContas::planoLongoContinuaNaLinha5()
{
    // The number is padded to two digits, giving 2.01 to 2.70, so that sorting the codes as text
    // keeps them in numeric order.
    for (int i = 1; i <= 70; ++i)
        tests::exec(QStringLiteral("insert into cadcontacontabilnv1 values (?, 2, ?)"),
                    {QStringLiteral("2.%1").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("CONTA %1").arg(i)});
    TfrmCadContaContabil w;
    QList<tests::PaperPage> pages;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        pages = tests::paperPages(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).texts.last().line, 62);
    QCOMPARE(pages.at(0).texts.last().text, QStringLiteral("2.55 - CONTA 55"));
    // The header again, then the body from line 5.
    QCOMPARE(pages.at(1).texts.at(0).text, QStringLiteral("Plano de Contas"));
    // The header makes four texts (title, issue line, page number, separator), so index 4 is the
    // first of the body.
    QCOMPARE(pages.at(1).texts.at(4).line, 5);
    QCOMPARE(pages.at(1).texts.at(4).text, QStringLiteral("2.56 - CONTA 56"));
}

// Under a root of two digits a level-4 account's code and its description of
// 60 letters pass the page's edge at 12 cpi: the line prints smaller, whole,
// the code it leads with read as it is.
void TestPlanoDeContas::linhaDoNivel4DeRaizDeDoisDigitosInteira()
{
    const QString description = QStringLiteral("DESPESAS COM MANUTENCAO DE EQUIPAMENTOS DA LOJA DO CENTRO 01");
    // The length is what makes the case: 15 characters of code, 3 of " - " and 60 of description
    // make 78, which from column 20 end at column 97, one past the edge. With a root of one digit
    // the line would end exactly at 96, so a shorter text would prove nothing.
    QCOMPARE(description.size(), 60);
    tests::exec(QStringLiteral("insert into CadContaContabil (CodConta, Descricao) values (12, 'DESPESAS')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv1 values ('12.01', 12, 'OPERACIONAIS')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv2 values ('12.01.01', '12.01', 'ADMINISTRATIVAS')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv3 values ('12.01.01.01', '12.01.01', 'LOJA')"));
    tests::exec(QStringLiteral("insert into cadcontacontabilnv4 values ('12.01.01.01.001', '12.01.01.01', ?)"),
                {description});
    TfrmCadContaContabil w;
    QString paper;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    // Code and description must be found as one unbroken text, so a line cut short or split in two
    // fails. The whole paper is printed on failure.
    QVERIFY2(tests::printedTexts(paper).contains(QStringLiteral("12.01.01.01.001 - ") + description),
             qPrintable(paper));
}

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// declaration.
TARVELO_TEST_MAIN(TestPlanoDeContas)
#include "tst_planodecontas.moc"
