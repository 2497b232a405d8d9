#include "tests/registers/fixtures.h"

#include <QApplication>

#include "registers/customers/tfrmcadramosativ.h"
#include "registers/customers/tfrmcadreparticao.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using platform::Button;

namespace {

const QStringList kButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),  QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};

int count(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toInt();
}

void pickStage(TfrmCadReparticao &w, int code)
{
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
    void ramoDescricaoEmBrancoRecusada();
    void ramoFiltroTrataCuringasComoTexto();
    void ramoExcluir_data();
    void ramoExcluir();

    void reparticoesFixasDaProducao();
    void reparticaoEditarCancelarNovoInsereOutra();
    void reparticaoNomeComAspasGravaComoDigitado();
    void reparticaoExcluirPerguntaAntes_data();
    void reparticaoExcluirPerguntaAntes();
};

void TestRamosReparticoes::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadramosativ"), QStringLiteral("cadcliente")});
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
    QCOMPARE(tests::scalar(QStringLiteral("select Ramo from cadramosativ")).toString(),
             QStringLiteral("JOALHERIA"));
    QCOMPARE(w.list()->RecordCount(), 1);
}

void TestRamosReparticoes::ramoDescricaoEmBrancoRecusada()
{
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtDescricao, QStringLiteral("   "));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("É necessário preencher o campo de DESCRIÇÃO.")});
    QCOMPARE(count(QStringLiteral("select count(*) from cadramosativ")), 0);
    QVERIFY(w.isEditing());
}

void TestRamosReparticoes::ramoFiltroTrataCuringasComoTexto()
{
    tests::exec(QStringLiteral("insert into cadramosativ (Ramo) values ('OTICA'), ('100% OURO'), "
                               "('1000 PECAS')"));
    TfrmCadRamosAtiv w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.list()->RecordCount(), 3);
    type(w.Edit1, QStringLiteral("100%"));
    QCOMPARE(w.list()->RecordCount(), 1);
    QCOMPARE(w.list()->FieldByName(QStringLiteral("Ramo")).AsString(), QStringLiteral("100% OURO"));
    type(w.Edit1, QStringLiteral("' OR '1'='1"));
    QCOMPARE(w.list()->RecordCount(), 0);
}

void TestRamosReparticoes::ramoExcluir_data()
{
    QTest::addColumn<bool>("usedByCustomer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::newRow("sem clientes: exclui")
        << false << QStringList{QStringLiteral("Deseja excluir este registro?")} << 0;
    QTest::newRow("com cliente: recusa")
        << true
        << QStringList{QStringLiteral("Deseja excluir este registro?"),
                       QStringLiteral("Existem clientes cadastrados com esse código de ramos de "
                                      "atividade. Não posso excluir.")}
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
    if (usedByCustomer)
        tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(count(QStringLiteral("select count(*) from cadramosativ")), left);
}

void TestRamosReparticoes::reparticoesFixasDaProducao()
{
    QCOMPARE(count(QStringLiteral("select count(*) from cadreparticao where codreparticao in (1, 7)")),
             2);
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    w.btnNovo->click();
    QCOMPARE(w.lblCodigo->text(), QStringLiteral("8"));
}

void TestRamosReparticoes::reparticaoEditarCancelarNovoInsereOutra()
{
    tests::exec(QStringLiteral("update cadreparticao set Reincidencia = 'S' where codreparticao = 7"));
    TfrmCadReparticao w;
    w.show();
    QApplication::setActiveWindow(&w);
    pickStage(w, 7);
    QCOMPARE(w.Edit2->text(), QStringLiteral("ENTREGUE"));
    QVERIFY(w.CheckBox1->isChecked());
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                          QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}));
    w.btnCancelar->click();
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
    type(w.Edit2, QStringLiteral("D'AGUA"));
    // Sorting the grid moves its current row: the stage shown is still the one changed.
    w.qryGrid->sortBy(QStringLiteral("reparticao"), Qt::DescendingOrder);
    w.qryGrid->First();
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select reparticao from cadreparticao where "
                                          "codreparticao = 1")).toString(),
             QStringLiteral("D'AGUA"));
    QCOMPARE(tests::scalar(QStringLiteral("select reparticao from cadreparticao where "
                                          "codreparticao = 7")).toString(),
             QStringLiteral("ENTREGUE"));
}

void TestRamosReparticoes::reparticaoExcluirPerguntaAntes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("sim exclui") << int(Button::Yes) << 1;
    QTest::newRow("não mantém") << int(Button::No) << 2;
}

void TestRamosReparticoes::reparticaoExcluirPerguntaAntes()
{
    QFETCH(int, answer);
    QFETCH(int, left);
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

TARVELO_TEST_MAIN(TestRamosReparticoes)
#include "tst_ramosreparticoes.moc"
