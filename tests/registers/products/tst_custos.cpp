#include "app/logincontext.h"
#include "platform/data/query.h"
#include "registers/products/tfrmcustos.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using platform::Button;

namespace {

void ensureParameterColumns()
{
    // The parameters window completes this table; the columns the product
    // screen reads are added here when that has not happened yet.
    for (const char *column :
         {"fotos varchar(60)", "vldolar double", "vlourocompra double", "indice double",
          "mglucro double", "mglucroBruto double", "mglucroAcessorio double", "MarkupKit double",
          "MarkupForYou double", "MinLucroFolheado double", "MinLucroBruto double",
          "MinLucroAcessorio double", "MinLucroKIT double", "MinLucroForYou double",
          "PercCofins double", "PercPis double", "BarrasAtual bigint"})
        tests::exec(QStringLiteral("alter table cadparametos add column if not exists ")
                    + QString::fromLatin1(column));
}

void product(int code, const QString &reference, const QString &description, double pcompra = 0,
             double prbruto = 0, double punit = 0)
{
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, "
                               "codfornec, pcompra, PRBRUTO, punit, peso, ean13) "
                               "values (?, ?, ?, 1, 0, ?, ?, ?, 2.5, '7890000000000')"),
                {code, reference, description, pcompra, prbruto, punit});
}

QString value(const QString &column, int code)
{
    return tests::scalar(QStringLiteral("select %1 from cadprod where codprod = ?").arg(column),
                         {code})
        .toString();
}

int historyRows()
{
    return tests::scalar(QStringLiteral("select count(*) from LogPrecos")).toInt();
}

} // namespace

class TestCustos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void findAndStepThroughThePrefix();
    void unknownReferenceKeepsTheProductShown();
    void likeCharactersInTheReferenceMatchOnlyThemselves();
    void referenceProposal_data();
    void referenceProposal();
    void priceHistoryBeforeThePriceChangingSave();
    void newProductDrawsItsBarcodeAndWritesNoHistory();
    void refusedSaveWritesNothing();
    void missingFieldsRefuseTheSave();
    void deletionRefusedWhileInAnOrder();
    void photoComesFromTheReference();
    void pricesAreFormedWhenAFigureIsLeft();
    void rightsHideGroupsAndMargins();
    void pisCofinsCodeSetsBothAndTheirRates_data();
    void pisCofinsCodeSetsBothAndTheirRates();
};

void TestCustos::initTestCase()
{
    ensureParameterColumns();
    // The order lines belong to the sales screens; until they exist, the
    // deletion check is tried against a table of the same shape.
    tests::exec(QStringLiteral("create table if not exists pedidoitens (codpedidoitens int "
                               "auto_increment primary key, numped int, codprod int)"));
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

void TestCustos::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("LogPrecos"),
                     QStringLiteral("cadsecao"), QStringLiteral("codbarras")});
    tests::exec(QStringLiteral("update cadparametos set vldolar = 5, vlourocompra = 200, "
                               "mglucro = 150, mglucroBruto = 100, mglucroAcessorio = 100, "
                               "MarkupKit = 17.3, MarkupForYou = 50, MinLucroKIT = 10, "
                               "BarrasAtual = 789000000001, fotos = null"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "vendaemouro, cormiudeza) values "
                               "(1, 'ANEIS', 'AN', 2, 'S', 'M'), (2, 'ZIRCONIAS', 'ZZ', 1, 'S', 'M')"));
}

void TestCustos::findAndStepThroughThePrefix()
{
    product(1, QStringLiteral("AN0043"), QStringLiteral("ANEL C"));
    product(2, QStringLiteral("AN0041"), QStringLiteral("ANEL A"));
    product(3, QStringLiteral("AN0042"), QStringLiteral("ANEL B"));
    product(4, QStringLiteral("BR0001"), QStringLiteral("BRINCO"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL B"));
    QCOMPARE(w.tblCadProd->RecordCount(), 1); // only the product's row is read
    QCOMPARE(w.qryAcha->RecordCount(), 3);
    QStringList seen;
    w.btnPrimeiro->click();
    seen << w.edtRefConf->text();
    for (int i = 0; i < 3; ++i) {
        w.btnProximo->click();
        seen << w.edtRefConf->text();
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("AN0041"), QStringLiteral("AN0042"),
                                QStringLiteral("AN0043"), QStringLiteral("AN0043")}));
    w.btnAnterior->click();
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL B"));
}

void TestCustos::unknownReferenceKeepsTheProductShown()
{
    product(1, QStringLiteral("AN0042"), QStringLiteral("ANEL B"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    tests::dialogs().answer(Button::Ok);
    w.edtRefConf->setText(QStringLiteral("AN9999"));
    w.BitBtn1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Item não encontrado!")});
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL B"));
}

void TestCustos::likeCharactersInTheReferenceMatchOnlyThemselves()
{
    product(1, QStringLiteral("A_0001"), QStringLiteral("COM SUBLINHADO"));
    product(2, QStringLiteral("AB0001"), QStringLiteral("OUTRO"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("A_0001"));
    w.BitBtn1->click();
    QCOMPARE(w.qryAcha->RecordCount(), 1);
}

void TestCustos::referenceProposal_data()
{
    QTest::addColumn<QString>("existing"); // "" none
    QTest::addColumn<QString>("proposed");
    QTest::newRow("primeira_da_secao") << "" << "AN0001";
    QTest::newRow("continua_a_maior") << "AN0041" << "AN0042";
    QTest::newRow("passa_de_quatro_digitos") << "AN9999" << "AN10000";
}

void TestCustos::referenceProposal()
{
    QFETCH(QString, existing);
    QFETCH(QString, proposed);
    if (!existing.isEmpty())
        product(1, existing, QStringLiteral("ANEL"));
    product(2, QStringLiteral("ZZ0500"), QStringLiteral("OUTRA SEÇÃO"));
    TfrmCustos w;
    w.btnNovo->click();
    w.edtSecao->setText(QStringLiteral("1"));
    w.tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(1);
    tests::dialogs().answer(Button::Yes);
    w.edtSecaoExit();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(), proposed);
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("und")).AsString(), QStringLiteral("PAR"));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("camada")).AsFloat(), 2.0);
}

void TestCustos::priceHistoryBeforeThePriceChangingSave()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"), 10, 26, 35);
    product(8, QStringLiteral("AN0042"), QStringLiteral("ANEL GÊMEO"), 11, 27, 36);
    product(9, QStringLiteral("AC0001"), QStringLiteral("FECHO"), 4, 0, 8);
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();

    // Saving without a price change writes no history.
    w.btnAlterar->click();
    w.btnSalvar->click();
    QCOMPARE(historyRows(), 0);

    // A changed plated price writes the previous purchase and gross prices.
    const QVariant code = w.tblCadProd->FieldByName(QStringLiteral("codprod")).value();
    w.btnAlterar->click();
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(40);
    w.tblCadProd->FieldByName(QStringLiteral("peso")).setValue(3.25);
    w.btnSalvar->click();
    QCOMPARE(historyRows(), 1);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', CodProd, BrutoCompra, Bruto, "
                                          "Acessorio, Usuario, DtPreco) from LogPrecos"))
                 .toString(),
             QStringLiteral("%1|10|26|ADMIN|2026-03-16").arg(code.toString()));
    QCOMPARE(value(QStringLiteral("punit"), code.toInt()), QStringLiteral("40"));
    // The twin product of the same reference keeps its own weight and price.
    const int twin = code.toInt() == 7 ? 8 : 7;
    QCOMPARE(value(QStringLiteral("peso"), twin), QStringLiteral("2.5"));
    QCOMPARE(value(QStringLiteral("punit"), twin), code.toInt() == 7 ? QStringLiteral("36")
                                                                     : QStringLiteral("35"));

    // An accessory remembers its purchase and sale prices.
    w.edtRefConf->setText(QStringLiteral("AC0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(9.5);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', AcessorioCompra, Acessorio) "
                                          "from LogPrecos where CodProd = 9"))
                 .toString(),
             QStringLiteral("4|8"));
}

void TestCustos::newProductDrawsItsBarcodeAndWritesNoHistory()
{
    TfrmCustos w;
    w.btnNovo->click();
    w.tblCadProd->FieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("ANEL NOVO"));
    w.edtSecao->setText(QStringLiteral("1"));
    w.tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(1);
    w.tblCadProd->FieldByName(QStringLiteral("Referencia")).setValue(QStringLiteral("AN0001"));
    w.tblCadProd->FieldByName(QStringLiteral("peso")).Clear();
    w.btnSalvar->click();
    const int code = tests::scalar(QStringLiteral("select max(codprod) from cadprod")).toInt();
    QCOMPARE(value(QStringLiteral("ean13"), code), QStringLiteral("7890000000017"));
    QCOMPARE(tests::scalar(QStringLiteral("select BarrasAtual from cadparametos")).toString(),
             QStringLiteral("789000000002"));
    QCOMPARE(value(QStringLiteral("peso"), code), QStringLiteral("1"));
    QCOMPARE(value(QStringLiteral("cst"), code), QStringLiteral("60"));
    QCOMPARE(value(QStringLiteral("CFOPVenda"), code), QStringLiteral("5405"));
    QCOMPARE(historyRows(), 0);
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("NAVEGAÇÃO"));
}

void TestCustos::refusedSaveWritesNothing()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"), 10, 26, 35);
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(40);
    w.tblCadProd->FieldByName(QStringLiteral("peso")).setValue(9);
    // The history cannot be written: the post fails and stops the save.
    tests::exec(QStringLiteral("rename table LogPrecos to LogPrecosFora"));
    auto restore = qScopeGuard(
        [] { tests::exec(QStringLiteral("rename table LogPrecosFora to LogPrecos")); });
    w.btnSalvar->click();
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("EDIÇÃO"));
    QCOMPARE(value(QStringLiteral("punit"), 7), QStringLiteral("35"));
    QCOMPARE(value(QStringLiteral("peso"), 7), QStringLiteral("2.5"));
}

void TestCustos::missingFieldsRefuseTheSave()
{
    TfrmCustos w;
    w.btnNovo->click();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, verifique os campos DESCRIÇÃO e GRUPO")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), 0);
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("INSERÇÃO"));
}

void TestCustos::deletionRefusedWhileInAnOrder()
{
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod) values (1, 7)"));
    auto clear = qScopeGuard([] { tests::exec(QStringLiteral("delete from pedidoitens")); });
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             QStringLiteral("Não será possível excluir este produto por conta de ele estar "
                            "presente em algum pedido."));
    QVERIFY(!w.btnExcluir->isEnabled());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), 1);
}

void TestCustos::photoComesFromTheReference()
{
    QTemporaryDir folder;
    QTemporaryDir source;
    const QString picture = source.filePath(QStringLiteral("qualquer.jpg"));
    QFile f(picture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    f.close();
    tests::exec(QStringLiteral("update cadparametos set fotos = ?"), {folder.path()});
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    product(8, QStringLiteral("../x"), QStringLiteral("MALICIOSA"));
    TfrmCustos w;
    w.choosePhotoFile = [&](QWidget *) { return picture; };
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.btnFoto->click();
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("AN0042.jpg"))));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("foto")).AsString(),
             QStringLiteral("AN0042.jpg"));
    w.btnCancelar->click();

    w.edtRefConf->setText(QStringLiteral("../x"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Ok);
    w.btnFoto->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A referência do produto não serve de nome para a foto.")});
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("../x.jpg"))));
}

void TestCustos::pricesAreFormedWhenAFigureIsLeft()
{
    // Gold 200, layer 2, 2,5 g: the figures of the demo ring AN0001.
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'S', camada = 2, maodeobra = 2, "
                               "pedra = 1, PRBRUTO = null, punit = 0 where codprod = 7"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.tblCadProd->FieldByName(QStringLiteral("pcompra")).setValue(10);
    Q_EMIT w.edtpcompra2->editingFinished();
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral(
                 "select concat_ws('|', folheacao, PRCUSTOBRUTO, pcusto, PRBRUTO, punit, "
                 "indouro, VlKit, vlVendaFY, PecasKG) from cadprod where codprod = 7"))
                 .toString(),
             QStringLiteral("1|13|14|26|35|0.175|45|52|400"));
}

void TestCustos::rightsHideGroupsAndMargins()
{
    tests::exec(QStringLiteral("update cadusuario set AlteraBruto = 'N', AlteraKIT = 'S' "
                               "where codusur = 1"));
    auto restore = qScopeGuard([] {
        tests::exec(QStringLiteral("update cadusuario set AlteraBruto = 'S' where codusur = 1"));
        CurrentProfileCode = QStringLiteral("1");
    });
    CurrentProfileCode = QStringLiteral("2");
    TfrmCustos w;
    QVERIFY(w.edtPrBruto->parentWidget()->isHidden());
    QVERIFY(!w.edtVlKit->parentWidget()->isHidden());
    QVERIFY(w.edtMargemKIT->isHidden());
    QVERIFY(w.edtMargemAC->isHidden());

    CurrentProfileCode = QStringLiteral("1");
    TfrmCustos administrator;
    QVERIFY(!administrator.edtMargemKIT->isHidden());
}

void TestCustos::pisCofinsCodeSetsBothAndTheirRates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("rates"); // percofins|percdebpiscofins
    QTest::newRow("tributavel_usa_os_parametros") << "01" << "7.6|1.65";
    QTest::newRow("aliquota_zero_zera") << "06" << "0|0";
    QTest::newRow("outras_zera") << "49" << "0|0";
}

void TestCustos::pisCofinsCodeSetsBothAndTheirRates()
{
    QFETCH(QString, code);
    QFETCH(QString, rates);
    tests::exec(QStringLiteral("update cadparametos set PercCofins = 7.6, PercPis = 1.65"));
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("update cadprod set percofins = 3, percdebpiscofins = 0.65"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.ApplyPisCofinsRates(code);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', CSTPisSai, CSTCofinsSai, "
                                          "percofins, percdebpiscofins) from cadprod"))
                 .toString(),
             code + u'|' + code + u'|' + rates);
}

TARVELO_TEST_MAIN(TestCustos)

#include "tst_custos.moc"
