#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "reports/stock/tfrmrelfabricacao.h"
#include "reports/stock/tfrmrelretavarias.h"

using namespace Qt::StringLiterals;

// The fabrications of a period and the damaged goods taken out of the stores.
class TestFabricacaoAvarias : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void fabricationsListOnlyWhatWasMade();
    void damagedGoodsListOnlyTheirRemovals();
};

void TestFabricacaoAvarias::initTestCase()
{
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia) values (10, 'MESA', 'ME01'), "
                "(30, 'MADEIRA DE LEI PARA TAMPOS DE MESA GRANDE', 'MD01')"_s);
    // A sheet of this month with its consumption, and one of last month.
    tests::exec(u"insert into producao (codproducao, dtproducao, usuario, EstoqueFisico) values "
                "(1, '2026-03-10', 'JOAO', 'S'), (2, '2026-02-20', 'MARIA', 'S')"_s);
    tests::exec(u"insert into producaoitens (codproducao, codprod, qt) values (1, 10, 4), (1, 30, -2), (2, 10, 1)"_s);
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) values "
                "(30, -1.5, 'MA', 1, 'JOAO', 'CUPIM', '2026-03-01', '09:00:00'), "
                "(30, -3, 'RA', 1, 'JOAO', 'RETIRADA AVULSA DO ALMOXARIFADO', '2026-03-02', '09:00:00'), "
                "(30, -24, 'PR', 1, 'JOAO', 'PRODUÇÃO COMUM DE PRODUTO INACABADO', '2026-03-03', '09:00:00'), "
                "(30, -1, 'MA', 1, 'JOAO', 'MOFO', '2026-01-01', '09:00:00')"_s);
}

void TestFabricacaoAvarias::cleanup()
{
    CurrentLogin.clear();
    tests::TestCase::cleanup();
}

void TestFabricacaoAvarias::fabricationsListOnlyWhatWasMade()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelFabricacao w;
    QCOMPARE(w.d1->date(), QDate(2026, 3, 1));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|10|MESA|4|JOAO"_s});
    const QString paper = tests::previewedPaper([&w] { w.btnImprimirClick(); });
    QVERIFY(paper.contains(u"Relatorio de Fabricacoes"_s));
    QVERIFY(paper.contains(u"64  MESA\n"_s));
    QVERIFY(!paper.contains(u"MADEIRA"_s));
}

void TestFabricacaoAvarias::damagedGoodsListOnlyTheirRemovals()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelRetAvarias w;
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"01/03/2026|09:00:00|30|MD01|MADEIRA DE LEI PARA TAMPOS DE MESA GRANDE|-1,5|CUPIM|1|JOAO"_s});
    const QString paper = tests::previewedPaper([&w] { w.btnImprimirClick(); });
    QVERIFY(paper.contains(u"Produto: MADEIRA DE LEI PARA TAMPOS DE\n"_s));
    QVERIFY(paper.contains(u"Motivo: CUPIM"_s));
    QVERIFY(!paper.contains(u"RETIRADA"_s));
}

TARVELO_TEST_MAIN(TestFabricacaoAvarias)
#include "tst_fabricacaoavarias.moc"
