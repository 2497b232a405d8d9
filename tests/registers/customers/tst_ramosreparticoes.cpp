/*
 * Tests two small registers, one of business lines and one of production stages, by clicking their
 * buttons, pressing keys and choosing grid rows, then reading back the tables, the buttons and the
 * recorded dialogs. init() gives each case an empty list of business lines and exactly two stages,
 * 1 and 7, with 8 as the next code, and many expected counts and codes rest on that. Rows are
 * seeded before the form is built, and dialog answers are queued before the click that needs them.
 * Text helpers turn the recorded boxes into strings, so that title, icon and message are compared
 * at once.
 */
#include "tests/support/widgets.h"

#include <QApplication>

#include "registers/customers/tfrmcadramosativ.h"
#include "registers/customers/tfrmcadreparticao.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

using platform::Button;

namespace {

// Expected lists follow this order, because comparing string lists takes order into account.
const QStringList kButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),  QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};

int count(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toInt();
}

// The boxes shown since the last call, as "title|icon|text" (icon: ? question, ! warning).
QStringList boxes()
{
    QStringList seen;
    for (const tests::RecordedDialog &d : tests::dialogs().take()) {
        // An icon of another kind becomes "-", so a box with the wrong icon fails the comparison
        // instead of passing unnoticed.
        const QString icon = d.icon == platform::Icon::Question  ? QStringLiteral("?")
                             : d.icon == platform::Icon::Warning ? QStringLiteral("!")
                                                                 : QStringLiteral("-");
        seen << d.title + u'|' + icon + u'|' + d.text;
    }
    return seen;
}

void pickStage(TfrmCadReparticao &w, int code)
{
    // The row is found by its code, not its place, because the grid opens in name order with stage
    // 7 ahead of stage 1. QVERIFY returns from this helper alone: after a failed search the
    // calling test is marked as failed but runs on.
    QVERIFY(w.qryGrid->Locate(QStringLiteral("codreparticao"), code));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
}

} // namespace

class TestRamosReparticoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void ramoNovoSalvar();
    void ramoBotoesPorPasso_data();
    void ramoBotoesPorPasso();
    void ramoDescricaoHabilitadaSoGravaEmEdicao();
    void ramoDescricaoEmBrancoRecusada();
    void ramoFiltroTrataCuringasComoTexto();
    void ramoExcluir_data();
    void ramoExcluir();

    void reparticoesFixasDaProducao();
    void reparticaoEditarCancelarNovoInsereOutra();
    void reparticaoNomeComAspasGravaComoDigitado();
    void reparticaoExcluirPerguntaAntes_data();
    void reparticaoExcluirPerguntaAntes();
    void reparticaoEditarSalvarAtualiza_data();
    void reparticaoEditarSalvarAtualiza();
    void reparticaoTeclasSoComBotaoHabilitado_data();
    void reparticaoTeclasSoComBotaoHabilitado();
    void reparticaoTituloAlternaOrdem_data();
    void reparticaoTituloAlternaOrdem();
};

void TestRamosReparticoes::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadramosativ"), QStringLiteral("cadcliente")});
    // A delete does not turn back the table's code counter, so the counter is set separately once
    // the two stages are in. With 8 as the next value, the first stage a test adds gets code 8
    // whatever ran before.
    tests::exec(QStringLiteral("delete from cadreparticao"));
    tests::exec(QStringLiteral("insert into cadreparticao (codreparticao, reparticao, codfunc, "
                               "Reincidencia) values (1, 'PRODUÇÃO', 0, 'N'), (7, 'ENTREGUE', 0, 'N')"));
    tests::exec(QStringLiteral("alter table cadreparticao auto_increment = 8"));
}

void TestRamosReparticoes::ramoNovoSalvar()
{
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    type(w.edtDescricao, QStringLiteral("joalheria"));
    w.btnSalvar->click();
    // Typed in lower case, stored in capitals.
    QCOMPARE(tests::scalar(QStringLiteral("select Ramo from cadramosativ")).toString(),
             QStringLiteral("JOALHERIA"));
    // Saving reads the listing again by itself; the new line is there without touching the filter.
    QCOMPARE(w.list()->RecordCount(), 1);
}

void TestRamosReparticoes::ramoBotoesPorPasso_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("details");
    // The steps are the object names of the buttons themselves, so the test can look each one up
    // and click it. "escolher" is the one step that is not a button.
    const QString novo = QStringLiteral("btnNovo"), alterar = QStringLiteral("btnAlterar"),
                  salvar = QStringLiteral("btnSalvar"), cancelar = QStringLiteral("btnCancelar"),
                  excluir = QStringLiteral("btnExcluir"), sair = QStringLiteral("btnSair");
    QTest::newRow("abrir") << QStringList{} << QStringList{novo, sair} << false;
    QTest::newRow("escolher") << QStringList{QStringLiteral("escolher")}
                              << QStringList{novo, alterar, sair} << true;
    QTest::newRow("alterar") << QStringList{QStringLiteral("escolher"), alterar}
                             << QStringList{salvar, cancelar, excluir} << true;
    // After Cancelar the form stays on the details page, but Alterar is shut again: the line has
    // to be chosen once more before it can be changed.
    QTest::newRow("alterar e cancelar")
        << QStringList{QStringLiteral("escolher"), alterar, cancelar} << QStringList{novo, sair}
        << true;
    QTest::newRow("alterar e salvar")
        << QStringList{QStringLiteral("escolher"), alterar, salvar} << QStringList{novo, sair}
        << true;
    QTest::newRow("novo e cancelar") << QStringList{novo, cancelar} << QStringList{novo, sair}
                                     << true;
}

void TestRamosReparticoes::ramoBotoesPorPasso()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    QFETCH(bool, details);
    tests::exec(QStringLiteral("insert into cadramosativ (CodRamo, Ramo) values (5, 'OTICA')"));
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    for (const QString &step : steps) {
        if (step == u"escolher")
            QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        else
            child<QPushButton>(&w, step.toLatin1().constData())->click();
    }
    QCOMPARE(enabledButtons(&w, kButtons), enabled);
    QCOMPARE(w.PageControl1->currentWidget(), details ? w.tsDetalhes : w.tsListagem);
    // The description stays enabled in each of these states, browsing included. What keeps it from
    // changing is the state of the record, as the next test shows.
    QVERIFY(w.edtDescricao->isEnabled());
    // group_concat joins the names of all rows, so a leftover insertion would show up as a second
    // name. No sequence here may add, rename or remove a line, not even the one that saves, as it
    // changes nothing first.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(Ramo) from cadramosativ"))
                 .toString(),
             QStringLiteral("OTICA"));
}

void TestRamosReparticoes::ramoDescricaoHabilitadaSoGravaEmEdicao()
{
    tests::exec(QStringLiteral("insert into cadramosativ (CodRamo, Ramo) values (5, 'OTICA')"));
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(!w.table()->Active()); // opened by the first pick
    QCOMPARE(w.edtDescricao->text(), QString());
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("OTICA"));
    // Typed while browsing: nothing changes until Alterar.
    w.edtDescricao->setFocus();
    // A single key is sent to the enabled field while the record is only being browsed. The text
    // must stay OTICA and no edit may begin by itself, or Salvar would open without Alterar.
    QTest::keyClick(w.edtDescricao, Qt::Key_X);
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("OTICA"));
    QVERIFY(!w.isEditing());
    QVERIFY(!w.btnSalvar->isEnabled());
    w.btnAlterar->click();
    type(w.edtDescricao, QStringLiteral("optica"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select Ramo from cadramosativ where CodRamo = 5"))
                 .toString(),
             QStringLiteral("OPTICA"));
}

void TestRamosReparticoes::ramoDescricaoEmBrancoRecusada()
{
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    // Three spaces are not a description: the check looks past blanks, and an empty-looking name
    // is refused as an empty one would be.
    type(w.edtDescricao, QStringLiteral("   "));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(boxes(),
             QStringList{QStringLiteral("Atenção|!|É necessário preencher o campo de DESCRIÇÃO.")});
    QCOMPARE(count(QStringLiteral("select count(*) from cadramosativ")), 0);
    // The insertion is still open after the refusal, so nothing has to be started again.
    QVERIFY(w.isEditing());
}

void TestRamosReparticoes::ramoFiltroTrataCuringasComoTexto()
{
    // In a LIKE pattern the percent sign stands for any run of characters, so "100%" would find
    // both 100% OURO and 1000 PECAS. Taken as text it finds only the first.
    tests::exec(QStringLiteral("insert into cadramosativ (Ramo) values ('OTICA'), ('100% OURO'), "
                               "('1000 PECAS')"));
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.list()->RecordCount(), 3);
    type(w.Edit1, QStringLiteral("100%"));
    QCOMPARE(w.list()->RecordCount(), 1);
    QCOMPARE(w.list()->FieldByName(QStringLiteral("Ramo")).AsString(), QStringLiteral("100% OURO"));
    // Quotes are text to look for as well. No name contains this string, so the listing is empty.
    type(w.Edit1, QStringLiteral("' OR '1'='1"));
    QCOMPARE(w.list()->RecordCount(), 0);
}

void TestRamosReparticoes::ramoExcluir_data()
{
    QTest::addColumn<bool>("usedByCustomer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::newRow("sem clientes: exclui")
        << false << QStringList{QStringLiteral("Atenção|?|Deseja excluir este registro?")} << 0;
    QTest::newRow("com cliente: recusa")
        << true
        << QStringList{QStringLiteral("Atenção|?|Deseja excluir este registro?"),
                       QStringLiteral("Atenção|!|Existem clientes cadastrados com esse código de "
                                      "ramos de atividade. Não posso excluir.")}
        << 1;
}

void TestRamosReparticoes::ramoExcluir()
{
    QFETCH(bool, usedByCustomer);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    tests::exec(QStringLiteral("insert into cadramosativ (CodRamo, Ramo) values (5, 'OTICA')"));
    if (usedByCustomer)
        tests::exec(QStringLiteral("insert into cadcliente (cliente, CodRamo) values ('ANA', 5)"));
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    QVERIFY(w.btnExcluir->isEnabled());
    tests::dialogs().answer(Button::Yes);
    // The second answer is for the refusal alone. A deletion that succeeds shows no further box,
    // so an Ok queued there would be left unused.
    if (usedByCustomer)
        tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(boxes(), messages);
    QCOMPARE(count(QStringLiteral("select count(*) from cadramosativ")), left);
}

void TestRamosReparticoes::reparticoesFixasDaProducao()
{
    // Confirms the starting point: the highest code is 7, which the numbers below count from.
    QCOMPARE(count(QStringLiteral("select count(*) from cadreparticao where codreparticao in (1, 7)")),
             2);
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    w.btnNovo->click();
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("8")); // the highest code plus one
    QTest::keyClicks(w.Edit2, QStringLiteral("polimento"));
    w.btnSalvar->click();
    // Saving keeps the stage on display with its code, which here matches the one announced by
    // Novo.
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("8"));
    // With the highest stage deleted, Novo shows the highest left plus one,
    // and Salvar the code the database gave.
    tests::exec(QStringLiteral("delete from cadreparticao where codreparticao = 8"));
    w.btnNovo->click();
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("8"));
    QTest::keyClicks(w.Edit2, QStringLiteral("banho"));
    w.btnSalvar->click();
    // Novo works out 7 + 1 = 8 from the rows that are left, but the database had already given 8
    // away and goes on with 9. The label has to be corrected after the save, and the number shown
    // before it is only a forecast.
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("9"));
}

void TestRamosReparticoes::reparticaoEditarCancelarNovoInsereOutra()
{
    // Stage 7 is seeded with 'N'; the 'S' is what makes its box ticked when it is picked, and the
    // end of this test depends on that tick.
    tests::exec(QStringLiteral("update cadreparticao set Reincidencia = 'S' where codreparticao = 7"));
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickStage(w, 7);
    QCOMPARE(w.Edit2->text(), QStringLiteral("ENTREGUE"));
    QVERIFY(w.CheckBox1->isChecked());
    w.btnAlterar->click();
    // Sair stays enabled during an edit here, unlike in the form for business lines, where editing
    // leaves only Salvar, Cancelar and Excluir.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                          QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}));
    w.btnCancelar->click();
    // Novo follows a cancelled edit of stage 7. The save has to insert a row, and must not fall
    // back on the stage that was being edited.
    w.btnNovo->click();
    type(w.Edit2, QStringLiteral("polimento"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select reparticao from cadreparticao where "
                                          "codreparticao = 7")).toString(),
             QStringLiteral("ENTREGUE"));
    // The new stage takes the box left ticked by the stage shown before.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(codfunc, Reincidencia) from cadreparticao "
                                          "where reparticao = 'POLIMENTO'")).toString(),
             QStringLiteral("0S"));
}

void TestRamosReparticoes::reparticaoNomeComAspasGravaComoDigitado()
{
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickStage(w, 1);
    w.btnAlterar->click();
    // The apostrophe also ends a string in SQL. It has to arrive in the table as part of the name,
    // neither doubled nor dropped.
    type(w.Edit2, QStringLiteral("D'AGUA"));
    // Sorting the grid moves its current row: the stage shown is still the one changed.
    w.qryGrid->sortBy(QStringLiteral("reparticao"), Qt::DescendingOrder);
    w.qryGrid->First();
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select reparticao from cadreparticao where "
                                          "codreparticao = 1")).toString(),
             QStringLiteral("D'AGUA"));
    // The other stage keeps its name, so the update reached one row and not both.
    QCOMPARE(tests::scalar(QStringLiteral("select reparticao from cadreparticao where "
                                          "codreparticao = 7")).toString(),
             QStringLiteral("ENTREGUE"));
}

void TestRamosReparticoes::reparticaoExcluirPerguntaAntes_data()
{
    // The answer travels as an int and is turned back into a Button in the test, which spares this
    // file a meta-type declaration.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("sim exclui") << int(Button::Yes) << 1;
    QTest::newRow("não mantém") << int(Button::No) << 2;
}

void TestRamosReparticoes::reparticaoExcluirPerguntaAntes()
{
    QFETCH(int, answer);
    QFETCH(int, left);
    // Users assigned to the stage do not hold it: answering Yes still removes it, and no second
    // box appears.
    tests::exec(QStringLiteral("update cadusuario set codreparticao = 7"));
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickStage(w, 7);
    w.btnAlterar->click();
    tests::dialogs().answer(Button(answer));
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Deseja excluir esta repartição?")});
    QCOMPARE(count(QStringLiteral("select count(*) from cadreparticao")), left);
}

void TestRamosReparticoes::reparticaoEditarSalvarAtualiza_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("stored");
    // The stored text reads code, name, codfunc and recurrence. codfunc comes out as 0 in both
    // rows although the test sets it to 5 beforehand, so saving resets it.
    QTest::newRow("marca reincidência") << 1 << true << QStringLiteral("1|POLIMENTO|0|S");
    QTest::newRow("sem reincidência") << 7 << false << QStringLiteral("7|POLIMENTO|0|N");
}

void TestRamosReparticoes::reparticaoEditarSalvarAtualiza()
{
    QFETCH(int, code);
    QFETCH(bool, ticked);
    QFETCH(QString, stored);
    // Each case starts from the opposite of what it will save: 'N' when the box is to be ticked,
    // 'S' when it is not. The value read back can therefore only come from the save.
    tests::exec(QStringLiteral("update cadreparticao set codfunc = 5, Reincidencia = ?"),
                {ticked ? QStringLiteral("N") : QStringLiteral("S")});
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickStage(w, code);
    QCOMPARE(w.lblCodigo->text(), QString::number(code));
    // The name is read-only while browsing, not disabled, so this form is told apart by
    // isReadOnly() and not by isEnabled().
    QVERIFY(w.Edit2->isReadOnly());
    w.btnAlterar->click();
    QVERIFY(w.editing());
    QVERIFY(!w.Edit2->isReadOnly());
    type(w.Edit2, QStringLiteral("polimento"));
    w.CheckBox1->setChecked(ticked);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', codreparticao, reparticao, "
                                          "codfunc, Reincidencia) from cadreparticao where "
                                          "codreparticao = ?"),
                           {code})
                 .toString(),
             stored);
    // Still two rows: the save changed the stage in place and did not add one.
    QCOMPARE(count(QStringLiteral("select count(*) from cadreparticao")), 2);
    QVERIFY(!w.editing());
    QVERIFY(w.Edit2->isReadOnly());
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    // The grid already knows the new name, so it was read again after the save.
    QVERIFY(w.qryGrid->Locate(QStringLiteral("reparticao"), QStringLiteral("POLIMENTO")));
}

void TestRamosReparticoes::reparticaoTeclasSoComBotaoHabilitado_data()
{
    QTest::addColumn<bool>("novo"); // Novo clicked and a name typed first
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<int>("stages");
    QTest::addColumn<bool>("open");
    const QStringList browsing{QStringLiteral("btnNovo"), QStringLiteral("btnSair")};
    const QStringList inserting{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                                QStringLiteral("btnSair")};
    QTest::newRow("F1 novo") << false << int(Qt::Key_F1) << inserting << 2 << true;
    // Excluir and Salvar are disabled while browsing, and their keys must do nothing then. No
    // dialog answer is queued for F8, as no question is expected.
    QTest::newRow("F8 desabilitado não exclui") << false << int(Qt::Key_F8) << browsing << 2 << true;
    QTest::newRow("F5 desabilitado não grava") << false << int(Qt::Key_F5) << browsing << 2 << true;
    // The count goes from 2 to 3 because the typed name is inserted; F6 on the same starting point
    // leaves it at 2.
    QTest::newRow("F5 salva") << true << int(Qt::Key_F5) << browsing << 3 << true;
    QTest::newRow("F6 cancela") << true << int(Qt::Key_F6) << browsing << 2 << true;
    QTest::newRow("F1 desabilitado no novo") << true << int(Qt::Key_F1) << inserting << 2 << true;
    // Esc closes the form and the buttons keep their state, so the browsing list still applies to
    // the hidden window.
    QTest::newRow("Esc sai") << false << int(Qt::Key_Escape) << browsing << 2 << false;
}

void TestRamosReparticoes::reparticaoTeclasSoComBotaoHabilitado()
{
    QFETCH(bool, novo);
    QFETCH(int, key);
    QFETCH(QStringList, enabled);
    QFETCH(int, stages);
    QFETCH(bool, open);
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    if (novo) {
        w.btnNovo->click();
        type(w.Edit2, QStringLiteral("banho"));
    }
    // The key is sent to the form itself, so what is tested is the form's own key handling and not
    // that of the name field.
    QTest::keyClick(&w, Qt::Key(key));
    QCOMPARE(enabledButtons(&w, kButtons), enabled);
    QCOMPARE(count(QStringLiteral("select count(*) from cadreparticao")), stages);
    QCOMPARE(w.isVisible(), open);
    // After a cancelled insertion the page is blank: no typed name, no forecast code, and no
    // earlier stage brought back.
    if (key == Qt::Key_F6) {
        QVERIFY(w.Edit2->isReadOnly());
        QCOMPARE(w.Edit2->text(), QString());
        QCOMPARE(w.lblCodigo->text(), QString());
    }
}

void TestRamosReparticoes::reparticaoTituloAlternaOrdem_data()
{
    QTest::addColumn<QList<int>>("clicks"); // grid columns clicked in turn
    QTest::addColumn<QList<int>>("codes");  // the grid's rows afterwards
    // By name, ENTREGUE (7) comes before PRODUÇÃO (1), so the order of codes alone tells which
    // sort is in force.
    QTest::newRow("aberta: por nome") << QList<int>{} << QList<int>{7, 1};
    QTest::newRow("código: crescente") << QList<int>{0} << QList<int>{1, 7};
    QTest::newRow("código de novo: decrescente") << QList<int>{0, 0} << QList<int>{7, 1};
    // Changing to another title starts again at ascending; the direction of the previous column is
    // not carried over.
    QTest::newRow("outra coluna: crescente") << QList<int>{0, 1} << QList<int>{7, 1};
    // The grid already opens in name order, but the first click on that title still sorts
    // ascending and the second descending. If the opening order counted as a click, two clicks
    // would end at 7, 1.
    QTest::newRow("nome duas vezes: decrescente") << QList<int>{1, 1} << QList<int>{1, 7};
}

void TestRamosReparticoes::reparticaoTituloAlternaOrdem()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, codes);
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    QHeaderView *titles = w.DBGrid1->horizontalHeader();
    for (int column : clicks) {
        // Moves off the first row before each click, so that a record number of 1 afterwards is
        // the click's doing.
        w.qryGrid->Last();
        const QPoint title(titles->sectionViewportPosition(column) + 5, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
        // Each click goes back to the first row.
        QCOMPARE(w.qryGrid->RecNo(), 1);
    }
    QList<int> seen;
    // Walks the whole dataset in its present order. With two rows, the sequence of codes shows
    // both the column and the direction of the sort.
    for (w.qryGrid->First(); !w.qryGrid->Eof(); w.qryGrid->Next())
        seen << int(w.qryGrid->FieldByName(QStringLiteral("codreparticao")).AsInteger());
    QCOMPARE(seen, codes);
}

TARVELO_TEST_MAIN(TestRamosReparticoes)
#include "tst_ramosreparticoes.moc"
