// The demo company works the main screens as a new user tries them: its
// prices are the product screen's own, its products are found by the product
// lookup, a new product gets a barcode, its customers live in several towns.

#include "app/logincontext.h"
#include "app/tools/tfrmconsultaprodutos.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "registers/products/tfrmcustos.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The figures of a product that the price formation writes.
const QString kPrices = QStringLiteral(
    "concat_ws('|', pcompra, VlDollar, pcusto, VlSugeridoPR, punit, PRCUSTOBRUTO, VlSugeridoBR, "
    "PRBRUTO, VlPrecoFinalNQ, sugindice, indouro, VlSugVendaKit, VlKit, vlVendaFY, PecasKG, "
    "folheacao)");

// Reads the figures as one string, so that a single comparison covers them all. concat_ws skips
// nulls, so one figure turning from null into a number adds a part and also shows as a difference.
QString pricesOf(const QString &reference)
{
    return tests::scalar(QStringLiteral("select %1 from cadprod where Referencia = ?").arg(kPrices),
                         {reference})
        .toString();
}

} // namespace

class TestDemo : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parametersHoldRealPrices();
    void productsKeepTheirPricesWhenSaved_data();
    void productsKeepTheirPricesWhenSaved();
    void productLookupListsTheProducts();
    void newProductGetsABarcode();
    void customersInSeveralTowns();
    void companyHasTheRouteOrigin();
};

// Runs once for the class, so the tests share one copy of the demo data, and what one of them
// saves may be seen by those after it.
void TestDemo::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

void TestDemo::parametersHoldRealPrices()
{
    // Each if() gives null for a value above zero and the column's name otherwise, which includes
    // a null value, since null > 0 is not true. concat_ws drops the nulls, so only the names of
    // unusable parameters remain and a failure prints them.
    const QStringList zero =
        tests::scalar(QStringLiteral(
                          "select concat_ws(',', if(vldolar > 0, null, 'vldolar'), "
                          "if(vlourocompra > 0, null, 'vlourocompra'), if(mglucro > 0, null, "
                          "'mglucro'), if(mglucroBruto > 0, null, 'mglucroBruto'), "
                          "if(mglucroAcessorio > 0, null, 'mglucroAcessorio'), if(MarkupKit > 0, "
                          "null, 'MarkupKit'), if(MarkupForYou > 0, null, 'MarkupForYou'), "
                          "if(BarrasAtual > 0, null, 'BarrasAtual')) from cadparametos "
                          "where codempresa = 1"))
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    // SkipEmptyParts matters here: without it an empty string would split into a list holding one
    // empty text and never equal the empty list.
    QCOMPARE(zero, QStringList());
}

// Each row leaves a different field, so the prices are formed from a weight, a purchase price and
// a dollar price in turn.
void TestDemo::productsKeepTheirPricesWhenSaved_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("field"); // the figure left, which forms the prices again
    QTest::newRow("anel_peso") << QStringLiteral("AN0001") << QStringLiteral("edtPeso");
    QTest::newRow("meia_alianca_compra") << QStringLiteral("AN0002") << QStringLiteral("edtpcompra2");
    QTest::newRow("fecho_em_dolar") << QStringLiteral("AC0001") << QStringLiteral("edtPDollar");
}

// Opened, edited, a figure left and saved: the prices the demo holds are the
// ones the screen forms.
void TestDemo::productsKeepTheirPricesWhenSaved()
{
    QFETCH(QString, reference);
    QFETCH(QString, field);
    // Taken before the form opens, since saving overwrites the row it is compared with.
    const QString before = pricesOf(reference);
    TfrmCustos w;
    w.show();
    type(w.edtRefConf, reference);
    w.BitBtn1->click();
    w.btnAlterar->click();
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    QVERIFY2(edit->isEnabled(), qPrintable(field));
    // The signal is sent by hand with the text unchanged, so the form calculates from the stored
    // figure and any difference afterwards comes from the calculation.
    Q_EMIT edit->editingFinished();
    w.btnSalvar->click();
    // A save that was refused would leave the dataset in editing and the old prices in the table,
    // and the price comparison alone would then pass.
    QCOMPARE(w.tblCadProd->State(), platform::DatasetState::Browse);
    QCOMPARE(pricesOf(reference), before);
}

void TestDemo::productLookupListsTheProducts()
{
    TfrmConsultaProdutos w;
    QVERIFY(w.qryProdutos->RecordCount() >= 5);
    QVERIFY(w.qryProdutos->Locate(QStringLiteral("referencia"), QStringLiteral("AN0001")));
    // The supplier's name is read from the row Locate() has just made current, so the order of
    // these two checks matters.
    QVERIFY(!w.qryProdutos->FieldByName(QStringLiteral("fornecedor")).AsString().isEmpty());
}

void TestDemo::newProductGetsABarcode()
{
    TfrmCustos w;
    w.show();
    // Queued before the click, because btnNovo asks its question while the click is being handled.
    tests::dialogs().answer(platform::Button::No); // no new reference
    w.btnNovo->click();
    type(w.edtSecao, QStringLiteral("901"));
    // Section and supplier are typed as codes, and the signal stands for leaving the field, which
    // setting the text alone does not do.
    Q_EMIT w.edtSecao->editingFinished();
    type(w.edtDescricao, QStringLiteral("anel de teste"));
    type(w.edtCodFornec, QStringLiteral("1"));
    Q_EMIT w.edtCodFornec->editingFinished();
    w.btnSalvar->click();
    // The description was typed in lower case and is looked up in capitals, the form in which the
    // product is expected to be stored.
    const QString barcode =
        tests::scalar(QStringLiteral("select ean13 from cadprod where descricao = 'ANEL DE TESTE'"))
            .toString();
    QCOMPARE(barcode.size(), 13);
    QVERIFY(barcode.startsWith(u"789"));
}

// A customer counts only if the town's code, its name in capitals and its state all agree with the
// table of towns. Distinct codes are counted, so many customers in one town count once.
void TestDemo::customersInSeveralTowns()
{
    QVERIFY(tests::scalar(QStringLiteral("select count(distinct cadcliente.codmunicipio) "
                                         "from cadcliente join u_nfe_municipios m "
                                         "on m.id = cadcliente.codmunicipio "
                                         "and upper(m.nome) = cadcliente.cidade "
                                         "and m.uf = cadcliente.uf"))
                .toInt()
            >= 3);
}

// The route map starts from the company's address.
void TestDemo::companyHasTheRouteOrigin()
{
    // Comparing null with '' is not true in SQL, so a missing part of the address fails the check
    // just as an empty one does.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadempresa where codempresa = 1 "
                                          "and endereco <> '' and numero <> '' and cidade <> '' "
                                          "and uf <> ''"))
                 .toInt(),
             1);
}

TARVELO_TEST_MAIN(TestDemo)
#include "tst_demo.moc"
