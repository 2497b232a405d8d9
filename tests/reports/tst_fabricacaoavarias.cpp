/*
 * Checks two stock reports, one of fabrications and one of damaged goods taken out, by comparing
 * the grid rows and the text of the print preview with fixed expectations. The rows are inserted
 * once, in initTestCase, and the three tests share them, so a sheet or movement added there must
 * stay outside what the other tests expect to see. Each test sets CurrentLogin before it builds
 * its form, and cleanup clears it again. The expected papers take the present to be 16/03/2026
 * 10:30:00.
 */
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
    void aLargeQuantityPrintsWhole();
    void damagedGoodsListOnlyTheirRemovals();
};

void TestFabricacaoAvarias::initTestCase()
{
    // The description of product 30 has 41 characters, too many for its column on either paper, so
    // both printouts show it cut, while MESA fits.
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia) values (10, 'MESA', 'ME01'), "
                "(30, 'MADEIRA DE LEI PARA TAMPOS DE MESA GRANDE', 'MD01')"_s);
    // A sheet of this month with its consumption, and one of last month.
    tests::exec(u"insert into producao (codproducao, dtproducao, usuario, EstoqueFisico) values "
                "(1, '2026-03-10', 'JOAO', 'S'), (2, '2026-02-20', 'MARIA', 'S')"_s);
    // Product 30 enters sheet 1 with -2, so the March report must show just the 4 of product 10.
    // The line of sheet 2 is positive and is left out by its date alone.
    tests::exec(u"insert into producaoitens (codproducao, codprod, qt) values (1, 10, 4), (1, 30, -2), (2, 10, 1)"_s);
    // A sheet of January, apart from the others' period, made in the largest
    // quantity the field holds.
    tests::exec(u"insert into producao (codproducao, dtproducao, usuario, EstoqueFisico) values "
                "(3, '2026-01-15', 'JOAO', 'S')"_s);
    tests::exec(u"insert into producaoitens (codproducao, codprod, qt) values (3, 30, 123456789.125)"_s);
    // Only the first movement has both the type MA and a date from 14/02/2026 to 16/03/2026. The
    // RA and PR rows lie in that period with another type, and the last row is an MA of January,
    // so each condition is tested by itself.
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) values "
                "(30, -1.5, 'MA', 1, 'JOAO', 'CUPIM', '2026-03-01', '09:00:00'), "
                "(30, -3, 'RA', 1, 'JOAO', 'RETIRADA AVULSA DO ALMOXARIFADO', '2026-03-02', '09:00:00'), "
                "(30, -24, 'PR', 1, 'JOAO', 'PRODUÇÃO COMUM DE PRODUTO INACABADO', '2026-03-03', '09:00:00'), "
                "(30, -1, 'MA', 1, 'JOAO', 'MOFO', '2026-01-01', '09:00:00')"_s);
}

void TestFabricacaoAvarias::cleanup()
{
    // CurrentLogin outlives the forms, so a name left in it would carry over into the next test.
    CurrentLogin.clear();
    tests::TestCase::cleanup();
}

void TestFabricacaoAvarias::fabricationsListOnlyWhatWasMade()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelFabricacao w;
    QCOMPARE(w.d1->date(), QDate(2026, 3, 1));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|10|MESA|4|JOAO"_s});
    // The whole paper is compared, so a text moved or reworded fails here. The last column holds
    // the sheet number, 1, which the grid row does not show.
    QCOMPARE(tests::previewedPaper([&w] { w.btnImprimirClick(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  19+7..76+3       8  Relatorio de Fabricacoes\n"
        u"01  87+2..96        64  Pagina: 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  74+6..96        64  Impresso em: 16/03/2026 10:30:00\n"
        u"03  84+4..96        64  Impresso por: JOAO\n"
        u"04  1..2+8          64  Data\n"
        u"04  15..18+2        64  Codigo\n"
        u"04  25..30+3        64  Descricao\n"
        u"04  58..59+8        64  Qtde\n"
        u"04  70..73+9        64  Usuario\n"
        u"04  88..95+4        64  Cod.Producao\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  10/03/2026\n"
        u"06  15..15+4        64  10\n"
        u"06  25..26+8        64  MESA\n"
        u"06  60+3..60        64  4\n"
        u"06  70..71+8        64  JOAO\n"
        u"06  90..89+7        64  1\n"));
}

// A quantity as large as the field holds, with its three decimals, beside a
// description of the 40 letters the line gives it: the quantity prints whole
// (smaller), the description yields its last letters, cut as a text is.
void TestFabricacaoAvarias::aLargeQuantityPrintsWhole()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelFabricacao w;
    w.d1->setDate(QDate(2026, 1, 1));
    w.d2->setDate(QDate(2026, 1, 31));
    // The search runs after both dates are set, so that it reads all of January. The period the
    // form opens with starts on 01/03/2026 and would leave sheet 3 out.
    w.btnPesquisarClick();
    QString paper;
    QStringList faults;
    // The handler has to be in place before the click, because the preview is modal and holds up
    // btnImprimirClick until it closes. Text and faults are copied to locals, to be compared after
    // the dialog is gone.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        faults = tests::paperFaults(tests::previewJob(d));
        return 0;
    });
    w.btnImprimirClick();
    QCOMPARE(faults, QStringList{});
    const QStringList texts = tests::printedTexts(paper);
    QVERIFY2(texts.contains(u"123456789,125"_s), qPrintable(paper));
    // Of the 41 characters 38 are left: the closing NDE is dropped.
    QVERIFY2(texts.contains(u"MADEIRA DE LEI PARA TAMPOS DE MESA GRA"_s), qPrintable(paper));
}

void TestFabricacaoAvarias::damagedGoodsListOnlyTheirRemovals()
{
    CurrentLogin = u"JOAO"_s;
    TfrmRelRetAvarias w;
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"01/03/2026|09:00:00|30|MD01|MADEIRA DE LEI PARA TAMPOS DE MESA GRANDE|-1,5|CUPIM|1|JOAO"_s});
    // The period printed is the one the form opens with, the 30 days up to 16/03/2026. The grid
    // shows the description in full, but here it ends after TAMPOS DE, and the quantity keeps its
    // minus sign in both.
    QCOMPARE(tests::previewedPaper([&w] { w.btnImprimirClick(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  4+1..91+9        8  Relacao de Retirada Avulsa de Avarias\n"
        u"02  34+3..55+7      64  Periodo: 14/02/2026 a 16/03/2026\n"
        u"02  87+2..96        64  Pagina: 1 de 1\n"
        u"03  74+6..96        64  Impresso em: 16/03/2026 10:30:00\n"
        u"04  84+4..96        64  Impresso por: JOAO\n"
        u"06  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"07  1..11+2         64  Data: 01/03/2026\n"
        u"07  15..23+8        64  Hora: 09:00:00\n"
        u"07  30..37+4        64  Cod.Prod: 30\n"
        u"07  43..49          64  Ref.: MD01\n"
        u"07  60..85+6        64  Produto: MADEIRA DE LEI PARA TAMPOS DE\n"
        u"07  90..96          64  Qtde: -1,5\n"
        u"08  1..9+1          64  Motivo: CUPIM\n"
        u"08  70..80+9        64  Usuario: 1 - JOAO\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"));
}

// The class declares Q_OBJECT in a .cpp, so the moc output is included below, after the class
// definition it needs.
TARVELO_TEST_MAIN(TestFabricacaoAvarias)
#include "tst_fabricacaoavarias.moc"
