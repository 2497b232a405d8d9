/*
 * Exercises the product cost window from end to end: finding and stepping, price formation, saving
 * with its price history, barcodes, deletion, photos, user rights and the way focus and clicks
 * move between fields. init() resets the tables and company parameters, the helpers insert
 * products and read columns back, and a test then drives a TfrmCustos of its own by its widgets or
 * by its dataset tblCadProd. Answers to message boxes have to be queued before the action that
 * raises them, and takeTexts() then yields what was shown. Some tests set fields and emit signals
 * directly, while those about focus show the window and use real keys and clicks. Several play a
 * second workstation that writes while this window is editing.
 */
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "registers/products/tfrmcustos.h"
#include "tests/support/widgets.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using platform::Button;

namespace {

// Products get section 1, supplier 0, a weight of 2.5 g and the same barcode. The barcode is
// filled in so that a plain save does not draw a new one from the company counter; a test that
// wants a draw clears it or starts a new product. Layer, margins and gold sale are left to the
// table's defaults and set by the tests that need them.
void product(int code, const QString &reference, const QString &description, double pcompra = 0,
             double prbruto = 0, double punit = 0)
{
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, "
                               "codfornec, pcompra, PRBRUTO, punit, peso, ean13) "
                               "values (?, ?, ?, 1, 0, ?, ?, ?, 2.5, '7890000000000')"),
                {code, reference, description, pcompra, prbruto, punit});
}

// The column is spliced into the SQL, so a whole expression may be passed, as several tests do to
// compare many figures at once. A null comes back as an empty string; wrap the column in ifnull
// where null and empty must be told apart.
QString value(const QString &column, int code)
{
    return tests::scalar(QStringLiteral("select %1 from cadprod where codprod = ?").arg(column),
                         {code})
        .toString();
}

// The codes a pick list offers, in its order.
QStringList codes(const QComboBox *combo)
{
    // Reads the item data, not the visible text: in the CFOP lists the text is the description and
    // the data is the code.
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemData(i).toString();
    return out;
}

// Chooses the list item that stands for the code, as a click in the list does.
void choose(QComboBox *combo, const QString &code)
{
    // Tries the visible text first and falls back to the item data, so it serves lists that show
    // codes and lists that show descriptions. A code in neither gives -1 and fails the test before
    // the index is used.
    const int index = combo->findData(code, Qt::DisplayRole) >= 0
                          ? combo->findData(code, Qt::DisplayRole)
                          : codes(combo).indexOf(code);
    QVERIFY2(index >= 0, qPrintable(code));
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so it is emitted here to run the handler that writes the code.
    Q_EMIT combo->activated(index);
}

// Types into an edit and leaves it, as the user does.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    // Emits the signal by hand, so the field's leaving step runs without the window having the
    // focus. Tests about the focus itself use real keys and clicks instead, because this shortcut
    // skips the focus change.
    type(edit, text);
    Q_EMIT edit->editingFinished();
}

// Counts the rows of the whole history table, which init() empties, so the number covers the
// current test alone.
int historyRows()
{
    return tests::scalar(QStringLiteral("select count(*) from LogPrecos")).toInt();
}

} // namespace

// User rights, profile and company parameters have to be set before the window is built: tests
// that vary them build the window afterwards, and the rights test builds a second one to see
// another profile.
class TestCustos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void openingShowsMiudezaAndTheConfigurationPage();
    void openedFromAnotherWindowByItsName();
    void ncmRowFollowsTheProductShown();
    void supplierCodeShownWhenProductIsFound_data();
    void supplierCodeShownWhenProductIsFound();
    void hiddenPlatedAndForYouFieldsCarryTheirPrices();
    void findAndStepThroughThePrefix();
    void unknownReferenceKeepsTheProductShown();
    void findByReference_data();
    void findByReference();
    void likeCharactersInTheReferenceMatchOnlyThemselves();
    void stepsAfterAChangeOfTheProductFound_data();
    void stepsAfterAChangeOfTheProductFound();
    void referenceProposal_data();
    void referenceProposal();
    void priceHistoryBeforeThePriceChangingSave();
    void newProductDrawsItsBarcodeAndWritesNoHistory();
    void twoStationsProposedOneReference();
    void refusedSaveWritesNothing();
    void generateBarcode_data();
    void generateBarcode();
    void missingFieldsRefuseTheSave();
    void deletionRefusedWhileInAnOrder();
    void deletion_data();
    void deletion();
    void deletionWaitsForAnOrderLineBeingWritten();
    void saveRefusedOverTheParametersShownGoesThroughAgain();
    void photoComesFromTheReference();
    void pricesAreFormedWhenAFigureIsLeft();
    void typedFiguresRefuseWhatNoShopMeans_data();
    void typedFiguresRefuseWhatNoShopMeans();
    void emptyLayerTakesTheSectionsAtThePlatedStep();
    void rightsHideGroupsAndMargins();
    void detailsRightHidesThePanelAndTheDetails();
    void pisCofinsCodeSetsBothAndTheirRates_data();
    void pisCofinsCodeSetsBothAndTheirRates();
    void cfopLists_data();
    void cfopLists();
    void searchPickWritesTheFieldAndRunsItsExit_data();
    void searchPickWritesTheFieldAndRunsItsExit();
    void kitMarkupCheck_data();
    void kitMarkupCheck();
    void offerLabelBlinks_data();
    void offerLabelBlinks();
    void detailsFieldsShowAndSave();
    void manufacturerCodeAndReferenceLock();
    void priceFieldsByFamilyAndGoldSale_data();
    void priceFieldsByFamilyAndGoldSale();
    void piecesWeightShownInThePlatingGroup();
    void sectionLeftWhileEditingKeepsReferenceAndMargins();
    void unsavedChangesAskBeforeMovingOn_data();
    void unsavedChangesAskBeforeMovingOn();
    void focusLeavesTheLockedFieldsOnce();
    void figuresNeverStandInTheWayOut_data();
    void figuresNeverStandInTheWayOut();
    void aClickFormsThePricesOfTheFigureTyped_data();
    void aClickFormsThePricesOfTheFigureTyped();
    void aStepLostHalfWayRunsAgainBeforeTheSave();
    void aClickLeavingThePurchaseKeepsTheFocusWhereItWasPut_data();
    void aClickLeavingThePurchaseKeepsTheFocusWhereItWasPut();
    void cancellingANewProductBringsBackTheOneShown();
    void aClickLeavingTheManufacturerCodeActs();
};

// The user code picks the row of cadusuario whose rights some tests alter, and the login is the
// name written to the price history. Tests that change the profile put it back with a scope guard,
// since this runs once for the whole class.
void TestCustos::initTestCase()
{
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

// Runs before a test and before each data row. It empties four tables; a test that fills others,
// such as suppliers, order lines or CFOP codes, has to empty or restore them itself so that its
// rows do not leak into the next one.
void TestCustos::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("LogPrecos"),
                     QStringLiteral("cadsecao"), QStringLiteral("codbarras")});
    // The expected prices rest on these values: gold 200, plated margin 150 %, gross margin 100 %,
    // accessory margin 100 %, kit markup 17.3 and for-you markup 50. The counter has twelve
    // digits; a barcode is those digits plus the EAN-13 check digit. The photo folder is null, so
    // tests about pictures have to set one.
    tests::exec(QStringLiteral("update cadparametos set vldolar = 5, vlourocompra = 200, "
                               "mglucro = 150, mglucroBruto = 100, mglucroAcessorio = 100, "
                               "MarkupKit = 17.3, MarkupForYou = 50, MinLucroKIT = 10, "
                               "BarrasAtual = 789000000001, fotos = null"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "vendaemouro, cormiudeza) values "
                               "(1, 'ANEIS', 'AN', 2, 'S', 'M'), (2, 'ZIRCONIAS', 'ZZ', 1, 'S', 'M')"));
}

// Before a product is found the window is inactive and the type group is locked on its second
// button. Finding a product stored with type 'C' has to move the check to the first one, which
// shows that the opening value is not kept.
void TestCustos::openingShowsMiudezaAndTheConfigurationPage()
{
    TfrmCustos w;
    QCOMPARE(w.rgCorrenteButtons->checkedId(), 1); // "Miudeza"
    QVERIFY(!w.rgCorrente->isEnabled());
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("INATIVO"));
    QVERIFY(w.pages->currentWidget()->isAncestorOf(w.edtRefConf));
    // Not active is different from active and empty. The query stays closed until there is a
    // product to look up; an unknown code opens it with no rows, as checked further down.
    QVERIFY(!w.qryNCM->Active());
    // A product shown then shows its own type.
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("update cadprod set cormiudeza = 'C'"));
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QCOMPARE(w.rgCorrenteButtons->checkedId(), 0);
}

void TestCustos::ncmRowFollowsTheProductShown()
{
    // Two rows (one per CEST) of one code are one NCM row.
    tests::exec(QStringLiteral("insert into u_cadmercosul (CodNCM, NomeNCM, cest) values "
                               "('7113.20.00', 'ARTEFATOS DE JOALHARIA DE METAIS COMUNS FOLHEADOS "
                               "DE METAIS PRECIOSOS', '2800100')"));
    // init() does not empty u_cadmercosul, so the extra row is removed by a guard, which also runs
    // when a failed check returns early from the test.
    auto clear = qScopeGuard([] {
        tests::exec(QStringLiteral("delete from u_cadmercosul where cest = '2800100'"));
    });
    // The two products carry different codes, so stepping from one to the other must read the NCM
    // row again rather than keep the first.
    product(1, QStringLiteral("AN0041"), QStringLiteral("ANEL A"));
    product(2, QStringLiteral("AN0042"), QStringLiteral("ANEL B"));
    tests::exec(QStringLiteral("update cadprod set NomenclaturaMercosul = if(codprod = 1, "
                               "'7113.20.00', '7117.19.00')"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0041"));
    w.BitBtn1->click();
    QCOMPARE(w.qryNCM->RecordCount(), 1);
    QCOMPARE(w.qryNCM->FieldByName(QStringLiteral("CodNCM")).AsString(),
             QStringLiteral("7113.20.00"));
    w.btnProximo->click();
    QCOMPARE(w.qryNCM->FieldByName(QStringLiteral("NomeNCM")).AsString(),
             QStringLiteral("BIJUTERIAS DE METAIS COMUNS, MESMO PRATEADOS, DOURADOS OU "
                            "PLATINADOS"));
    // An NCM code nobody knows leaves the row empty, without a message.
    tests::exec(QStringLiteral("update cadprod set NomenclaturaMercosul = '0000' "
                               "where codprod = 1"));
    // Stepping back reads product 1 again, now with a code that is not in the table. The query has
    // to end up open and empty instead of still showing the row of product 2.
    w.btnPrimeiro->click();
    QVERIFY(w.qryNCM->Active());
    QVERIFY(w.qryNCM->IsEmpty());
    // Starting a new product closes the query, because there is no code to look up yet.
    w.btnNovo->click();
    QVERIFY(!w.qryNCM->Active());
    w.btnCancelar->click();
}

void TestCustos::supplierCodeShownWhenProductIsFound_data()
{
    QTest::addColumn<QVariant>("stored"); // codfornec of the product
    QTest::addColumn<bool>("stepped");    // reached by "Próximo Registro" rather than found
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");
    QTest::newRow("sem_fornecedor_mostra_zero") << QVariant() << false << "0" << "";
    QTest::newRow("sem_fornecedor_pela_navegacao") << QVariant() << true << "0" << "";
    QTest::newRow("fornecedor_cadastrado") << QVariant(30) << false << "30" << "PRATA BOA";
}

// A product without a supplier shows 0, but looking at it must leave the column null; the 0 is
// written when the product is edited and saved. Product 1 has supplier 31, so a code or name left
// over from it would show after the step to product 2.
void TestCustos::supplierCodeShownWhenProductIsFound()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, stepped);
    QFETCH(QString, shown);
    QFETCH(QString, name);
    tests::truncate({QStringLiteral("cadfornec")});
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(30, 'PRATA BOA'), (31, 'OURO FINO')"));
    product(1, QStringLiteral("AN0041"), QStringLiteral("ANEL A"));
    product(2, QStringLiteral("AN0042"), QStringLiteral("ANEL B"));
    // The question mark stands for the supplier of product 2. With no value bound it becomes null,
    // overwriting the 0 that product() stored.
    tests::exec(QStringLiteral("update cadprod set codfornec = if(codprod = 1, 31, ?)"),
                {stored});
    TfrmCustos w;
    w.edtRefConf->setText(stepped ? QStringLiteral("AN0041") : QStringLiteral("AN0042"));
    w.BitBtn1->click();
    if (stepped)
        w.btnProximo->click();
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL B"));
    QCOMPARE(w.edtCodFornec->text(), shown);
    QCOMPARE(w.fornecedor->text(), name);
    // Showing the product does not change it.
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("NAVEGAÇÃO"));
    QCOMPARE(value(QStringLiteral("ifnull(codfornec, 'nulo')"), 2),
             stored.isNull() ? QStringLiteral("nulo") : stored.toString());
    // Editing keeps the code shown, and the save takes it.
    w.btnAlterar->click();
    QCOMPARE(w.edtCodFornec->text(), shown);
    w.btnSalvar->click();
    QCOMPARE(value(QStringLiteral("ifnull(codfornec, 'nulo')"), 2), shown);
}

// Checks widgets that are hidden yet still carry prices, so that code writing to them keeps
// reaching the columns. With purchase 10, labour 2, stone 1 and a plating of 2 × 200 / 400 = 1,
// the cost is 14 and the plated price 14 × 2.5 = 35.
void TestCustos::hiddenPlatedAndForYouFieldsCarryTheirPrices()
{
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'S', camada = 2, maodeobra = 2, "
                               "pedra = 1, PRBRUTO = null, punit = 0, VlPrecoFinalNQ = null, "
                               "vlVendaFY = null where codprod = 7"));
    TfrmCustos w;
    QVERIFY(w.edtprecofinal1->isHidden());
    QVERIFY(w.grpForYou->isHidden());
    QVERIFY(!w.edtVlVendaFY->isVisibleTo(&w));
    QVERIFY(!w.edtMarkupFY->isVisibleTo(&w));
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    // The value goes straight into the dataset, so no step runs until the signal on the next line
    // is emitted.
    w.tblCadProd->FieldByName(QStringLiteral("pcompra")).setValue(10);
    Q_EMIT w.edtpcompra2->editingFinished();
    // The plated step hands its price to the hidden field, and the for-you
    // step fills the hidden for-you price: 35 × 1,5 = 52,5, halves to even.
    QCOMPARE(w.edtprecofinal1->text(), QStringLiteral("35,00"));
    QCOMPARE(w.edtVlVendaFY->text(), QStringLiteral("52,00"));
    QCOMPARE(w.edtMarkupFY->text(), QStringLiteral("50,00"));
    QCOMPARE(w.lblLucroFY->text(), QStringLiteral("50,00 %"));
    QCOMPARE(w.DBEdit4->text(), QStringLiteral("35,00"));

    // Whatever the hidden field is given goes into its column, thousands and all.
    w.edtprecofinal1->setText(QStringLiteral("1.234,56"));
    // "1.234,56" uses the dot for thousands and the comma for decimals. Read any other way it
    // would store a wrong number or none.
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("VlPrecoFinalNQ")).AsFloat(), 1234.56);
    w.edtprecofinal1->setText(QStringLiteral("35,00"));

    // Leaving the hidden for-you price runs the kit and for-you step again.
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(200);
    Q_EMIT w.edtVlVendaFY->editingFinished();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("vlVendaFY")).AsFloat(), 300.0);
    // Puts the price back and runs the chain again, so that the save below writes the formed
    // figures 35 and 52 and not the forced ones.
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(35);
    Q_EMIT w.edtpcompra2->editingFinished();
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', VlPrecoFinalNQ, vlVendaFY) "
                                          "from cadprod where codprod = 7"))
                 .toString(),
             QStringLiteral("35|52"));

    // While the product is only shown the hidden field changes nothing.
    w.edtprecofinal1->setText(QStringLiteral("99,00"));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("VlPrecoFinalNQ")).AsFloat(), 35.0);
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("NAVEGAÇÃO"));
}

// The products are inserted out of the order of their references, so the walk shows that steps
// follow the reference and not the code. The third step forward stays on AN0043, the last one, and
// BR0001 is left out of the three rows because its prefix differs.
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
    QVERIFY(!w.qryAcha->Active());            // the prefix is read at the first step
    QVERIFY(w.btnPrimeiro->isEnabled());
    QStringList seen;
    w.btnPrimeiro->click();
    QCOMPARE(w.qryAcha->RecordCount(), 3);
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

// The answer is queued after the first find, which must succeed in silence, and before the second,
// which must complain. The search field then holds a reference that no product has, while the
// product on the screen stays.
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

// The rows combine what was on the screen with what is typed. An unknown reference empties the
// listing but leaves the product shown and its steps working, so "listed" can be 0 while
// "firstStep" still names a product.
void TestCustos::findByReference_data()
{
    QTest::addColumn<QString>("before"); // "" nothing, a reference found first, "+save" saved
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("description"); // shown after the find
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("firstStep"); // "" the steps are off
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("listed"); // rows of the listing page, all of the typed reference
    const QString unknown = QStringLiteral("Item não encontrado!");
    // Two products of one reference: the first by code.
    QTest::newRow("referencia_repetida")
        << "" << "AN0042" << "ANEL B" << "ANEIS" << "AN0041" << "" << 2;
    QTest::newRow("desconhecida_sem_produto") << "" << "AN9999" << "" << "" << "" << unknown << 0;
    QTest::newRow("desconhecida_mantem_o_produto")
        << "BR0001" << "AN9999" << "BRINCO" << "ZIRCONIAS" << "BR0001" << unknown << 0;
    QTest::newRow("outro_prefixo")
        << "AN0042" << "BR0001" << "BRINCO" << "ZIRCONIAS" << "BR0001" << "" << 1;
    QTest::newRow("depois_de_salvar")
        << "AN0043+save" << "AN0042" << "ANEL B" << "ANEIS" << "AN0041" << "" << 2;
    QTest::newRow("desconhecida_depois_de_salvar")
        << "AN0043+save" << "XX0001" << "ANEL C" << "ANEIS" << "AN0041" << unknown << 0;
}

void TestCustos::findByReference()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, description);
    QFETCH(QString, section);
    QFETCH(QString, firstStep);
    QFETCH(QString, message);
    QFETCH(int, listed);
    product(1, QStringLiteral("AN0043"), QStringLiteral("ANEL C"));
    product(2, QStringLiteral("AN0041"), QStringLiteral("ANEL A"));
    product(3, QStringLiteral("AN0042"), QStringLiteral("ANEL B"));
    product(5, QStringLiteral("AN0042"), QStringLiteral("ANEL B OUTRO"));
    product(4, QStringLiteral("BR0001"), QStringLiteral("BRINCO"));
    tests::exec(QStringLiteral("update cadprod set codsecao = 2 where codprod = 4"));
    TfrmCustos w;
    if (!before.isEmpty()) {
        // Takes the part before the plus sign as the reference; the "+save" suffix asks for an
        // edit and a save first, because a save leaves the window in a different state from a
        // plain find.
        w.edtRefConf->setText(before.section(u'+', 0, 0));
        w.BitBtn1->click();
        if (before.endsWith(u"+save")) {
            w.btnAlterar->click();
            w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(55);
            w.btnSalvar->click();
            QCOMPARE(value(QStringLiteral("punit"), 1).toDouble(), 55.0);
        }
    }
    // Discards what the preparation may have shown, so that the comparison below sees the texts of
    // the find under test alone.
    tests::dialogs().takeTexts();
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.edtRefConf->setText(typed);
    w.BitBtn1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.edtDescricao->text(), description);
    QCOMPARE(w.lblSecaoConf->text(), section);
    // The listing must hold rows of the typed reference only, so it is walked row by row. The
    // counter label pads to two digits: 2 rows read as "02".
    QCOMPARE(w.qryProd->RecordCount(), listed);
    for (w.qryProd->First(); !w.qryProd->Eof(); w.qryProd->Next())
        QCOMPARE(w.qryProd->FieldByName(QStringLiteral("Referencia")).AsString(), typed);
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("%1").arg(listed, 2, 10, QLatin1Char('0')));
    QCOMPARE(w.btnPrimeiro->isEnabled(), !firstStep.isEmpty());
    if (!firstStep.isEmpty()) {
        w.btnPrimeiro->click();
        QCOMPARE(w.edtRefConf->text(), firstStep);
    }
    // A new product starts empty whatever was found before.
    w.btnNovo->click();
    // One record, because the blank row being inserted counts as a row. Its code stays null, which
    // shows that nothing of the product found before was carried over.
    QCOMPARE(w.tblCadProd->RecordCount(), 1);
    QVERIFY(w.tblCadProd->FieldByName(QStringLiteral("codprod")).IsNull());
    QVERIFY(w.edtDescricao->text().isEmpty());
    w.btnCancelar->click();
}

// The underscore stands for one character in a LIKE pattern. The prefix "A_" used as it is would
// also take in AB0001 and give two rows, so it has to be escaped.
void TestCustos::likeCharactersInTheReferenceMatchOnlyThemselves()
{
    product(1, QStringLiteral("A_0001"), QStringLiteral("COM SUBLINHADO"));
    product(2, QStringLiteral("AB0001"), QStringLiteral("OUTRO"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("A_0001"));
    w.BitBtn1->click();
    w.btnPrimeiro->click();
    QCOMPARE(w.qryAcha->RecordCount(), 1);
}

// The products are AN0041 to AN0044 and the one found is AN0042. Renamed to AN0049 it becomes the
// last, so a step back gives AN0044. Renamed out of the prefix, its place falls to AN0043, so a
// step forward gives AN0044. After a deletion the step forward lands on AN0043.
void TestCustos::stepsAfterAChangeOfTheProductFound_data()
{
    QTest::addColumn<QString>("change"); // what is done to AN0042 once found
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("reached");
    QTest::newRow("preco") << "preco" << 1 << "AN0043";
    QTest::newRow("nova_referencia_no_prefixo") << "AN0049" << -1 << "AN0044";
    // Gone from the prefix: the steps go on from the place it left.
    QTest::newRow("nova_referencia_fora") << "BR0042" << 1 << "AN0044";
    QTest::newRow("excluido") << "excluir" << 1 << "AN0043";
    QTest::newRow("produto_novo_no_prefixo") << "novo AN0045" << -1 << "AN0044";
    QTest::newRow("produto_novo_fora") << "novo BR0001" << 1 << "AN0043";
}

// One test covers three ways of changing the list under the user: deleting, adding and editing. In
// the three cases the step comes straight after the change, without a new find, so the window has
// to bring its list of references up to date itself.
void TestCustos::stepsAfterAChangeOfTheProductFound()
{
    QFETCH(QString, change);
    QFETCH(int, step);
    QFETCH(QString, reached);
    for (int code = 1; code <= 4; ++code)
        product(code, QStringLiteral("AN004%1").arg(code), QStringLiteral("ANEL %1").arg(code));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    platform::Query &q = *w.tblCadProd;
    if (change == u"excluir") {
        // Two answers, in the order of the boxes: the confirmation first, then the message that
        // the product is gone.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnExcluir->click();
    } else if (change.startsWith(u"novo ")) {
        w.btnNovo->click();
        q.FieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("ANEL NOVO"));
        w.edtSecao->setText(QStringLiteral("1"));
        q.FieldByName(QStringLiteral("codsecao")).setValue(1);
        // mid(5) cuts off the five characters of "novo " and leaves the reference.
        q.FieldByName(QStringLiteral("Referencia")).setValue(change.mid(5));
        w.btnSalvar->click();
    } else {
        w.btnAlterar->click();
        if (change == u"preco")
            q.FieldByName(QStringLiteral("punit")).setValue(55);
        else
            q.FieldByName(QStringLiteral("Referencia")).setValue(change);
        w.btnSalvar->click();
    }
    (step > 0 ? w.btnProximo : w.btnAnterior)->click();
    QCOMPARE(w.edtRefConf->text(), reached);
}

// The last row shows that the highest reference is taken as a number: after 9999 comes 10000, with
// one more digit, instead of starting again or being cut to four.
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
    // A product of another prefix with a high number. Were it counted, the first ring would not be
    // proposed as AN0001.
    product(2, QStringLiteral("ZZ0500"), QStringLiteral("OUTRA SEÇÃO"));
    TfrmCustos w;
    w.btnNovo->click();
    w.edtSecao->setText(QStringLiteral("1"));
    w.tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(1);
    // Leaving the section asks whether to create a reference, so the answer is queued before the
    // step is called. With it come the unit and the section's layer of 2.
    tests::dialogs().answer(Button::Yes);
    w.edtSecaoExit();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(), proposed);
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("und")).AsString(), QStringLiteral("PAR"));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("camada")).AsFloat(), 2.0);
}

// Follows the history through several saves in one window. A row is written when a price changes,
// and it holds the prices from before the save, so the expected figures are those of the previous
// state and not the ones just typed.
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
    // Acessorio is selected too but has no part in the expected text: it is null for a ring, and
    // concat_ws leaves nulls out. A value there would add a part and break the comparison.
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
    // For an accessory the two other columns are filled: the purchase price 4 and the old sale
    // price 8, although the new price is already 9.5.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', AcessorioCompra, Acessorio) "
                                          "from LogPrecos where CodProd = 9"))
                 .toString(),
             QStringLiteral("4|8"));

    // Another workstation changed the purchase price the prices are worked
    // out from: the save writes neither the price nor a history row. Given
    // up, the product shows the purchase price as stored, and saved again
    // the history takes it.
    const auto lastHistory = [] {
        return tests::scalar(QStringLiteral("select concat_ws('|', AcessorioCompra, Acessorio) "
                                            "from LogPrecos where CodProd = 9 order by CodLog desc "
                                            "limit 1"))
            .toString();
    };
    // The order is the point: editing starts with a purchase price of 4 in the window, then the
    // other workstation stores 6, and the save comes last. Had the change come before the edit
    // started, there would be nothing to refuse.
    w.btnAlterar->click();
    tests::exec(QStringLiteral("update cadprod set pcompra = 6 where codprod = 9"));
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(10);
    w.btnSalvar->click();
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("EDIÇÃO"));
    QCOMPARE(lastHistory(), QStringLiteral("4|8"));
    QCOMPARE(value(QStringLiteral("punit"), 9), QStringLiteral("9.5"));
    // Giving up reads the row again, so the next edit starts from 6. The save then succeeds, and
    // the history takes 6 with the sale price of 9.5 that was in force.
    w.btnCancelar->click();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("pcompra")).AsFloat(), 6.0);
    w.btnAlterar->click();
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(10);
    w.btnSalvar->click();
    QCOMPARE(lastHistory(), QStringLiteral("6|9.5"));
    QCOMPARE(value(QStringLiteral("punit"), 9), QStringLiteral("10"));
}

// The barcode is the counter 789000000001 plus its check digit. Digits in odd places add up to 16
// and those in even places to 9, times 3 is 27; 16 + 27 = 43, and 7 more reach 50, so the code
// ends in 7. The counter then moves on by one.
void TestCustos::newProductDrawsItsBarcodeAndWritesNoHistory()
{
    TfrmCustos w;
    w.btnNovo->click();
    w.tblCadProd->FieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("ANEL NOVO"));
    w.edtSecao->setText(QStringLiteral("1"));
    w.tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(1);
    w.tblCadProd->FieldByName(QStringLiteral("Referencia")).setValue(QStringLiteral("AN0001"));
    // An empty weight is saved as 1. The tax code and the sales CFOP checked below were not typed
    // either, so the save or the new product has to supply them.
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

// Another workstation saves a product of the same section while this one
// types its own: both were proposed AN0042. The save that comes second waits
// for the other's, takes the next reference and says so.
void TestCustos::twoStationsProposedOneReference()
{
    product(1, QStringLiteral("AN0041"), QStringLiteral("ANEL ANTIGO"));
    TfrmCustos w;
    w.btnNovo->click();
    w.edtSecao->setText(QStringLiteral("1"));
    w.tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(1);
    // Queued for the question about a new reference. The proposal has to be made before the other
    // workstation writes, or AN0042 would not be the reference both of them hold.
    tests::dialogs().answer(Button::Yes);
    w.edtSecaoExit();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(),
             QStringLiteral("AN0042"));
    w.tblCadProd->FieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("ANEL NOVO"));
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into cadprod (Referencia, descricao, codsecao) "
                           "values ('AN0042', 'ANEL DA OUTRA', 1)",
                           {}, &connection);
    }));
    other.waitUntilReached();
    // The answer is for the notice that the reference changed. It is queued after the other
    // workstation has reached its point, just before the click that shows it.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Deseja Gerar uma Nova Referencia?"),
                          QStringLiteral("A referência AN0042 foi gravada em outro produto "
                                         "enquanto este era digitado; este produto ficou com a "
                                         "referência AN0043.")}));
    // Lists the whole table in one string, so a lost product, a doubled reference or an
    // overwritten description would be seen in the same comparison.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat(Referencia, ' ', descricao) "
                                          "order by Referencia separator ', ') from cadprod"))
                 .toString(),
             QStringLiteral("AN0041 ANEL ANTIGO, AN0042 ANEL DA OUTRA, AN0043 ANEL NOVO"));
}

// The counter moves on even when the code it gave is already taken; the product then gets "SEM
// GTIN" instead of a second attempt. A code counts as taken if another existing product has it, as
// its own barcode or as an extra one. A new product draws nothing here, and the counter stays.
void TestCustos::generateBarcode_data()
{
    QTest::addColumn<QString>("seed");   // SQL run before ("" none)
    QTest::addColumn<bool>("newProduct");
    QTest::addColumn<QString>("ean13");  // the product's barcode afterwards
    QTest::addColumn<QString>("counter"); // BarrasAtual afterwards
    QTest::newRow("codigo_livre") << "" << false << "7890000000017" << "789000000002";
    QTest::newRow("ja_e_de_outro_produto")
        << "update cadprod set ean13 = '7890000000017' where codprod = 8" << false << "SEM GTIN"
        << "789000000002";
    QTest::newRow("ja_e_codigo_extra_de_outro_produto")
        << "insert into codbarras (codprod, codbarras) values (8, '7890000000017')" << false
        << "SEM GTIN" << "789000000002";
    QTest::newRow("codigo_extra_do_proprio_produto_nao_conta")
        << "insert into codbarras (codprod, codbarras) values (7, '7890000000017')" << false
        << "7890000000017" << "789000000002";
    QTest::newRow("codigo_extra_de_produto_apagado_nao_conta")
        << "insert into codbarras (codprod, codbarras) values (99, '7890000000017')" << false
        << "7890000000017" << "789000000002";
    QTest::newRow("produto_novo_nao_gera") << "" << true << "" << "789000000001";
}

void TestCustos::generateBarcode()
{
    QFETCH(QString, seed);
    QFETCH(bool, newProduct);
    QFETCH(QString, ean13);
    QFETCH(QString, counter);
    // Both products start with the barcode 7890000000000, which differs from the code about to be
    // drawn, so the clashes come from the seed alone.
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    product(8, QStringLiteral("AN0043"), QStringLiteral("OUTRO ANEL"));
    if (!seed.isEmpty())
        tests::exec(seed);
    TfrmCustos w;
    if (newProduct) {
        w.btnNovo->click();
    } else {
        w.edtRefConf->setText(QStringLiteral("AN0042"));
        w.BitBtn1->click();
        w.btnAlterar->click();
    }
    // Just the taken code raises a message. In the other rows no answer is queued and the list of
    // texts must be empty.
    if (ean13 == u"SEM GTIN")
        tests::dialogs().answer(Button::Ok);
    w.btnGerar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             ean13 == u"SEM GTIN" ? QStringList{QStringLiteral(
                                        "Já existe esse Código de Barras para outro produto.")}
                                  : QStringList{});
    QCOMPARE(w.edtEan13->text(), ean13);
    QCOMPARE(tests::scalar(QStringLiteral("select BarrasAtual from cadparametos")).toString(),
             counter);
    // Ends the edit before the window is destroyed, so that no question about unsaved changes is
    // left open.
    w.btnCancelar->click();
}

// The price change calls for a history row, and the table for it has been renamed away. Price and
// weight must both keep their stored values, so the product and its history are written together
// or not at all, and the window stays in editing for another try.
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
    // Gives the table its name back even when a check fails and returns early; without it the
    // later tests would find no LogPrecos.
    auto restore = qScopeGuard(
        [] { tests::exec(QStringLiteral("rename table LogPrecosFora to LogPrecos")); });
    w.btnSalvar->click();
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("EDIÇÃO"));
    QCOMPARE(value(QStringLiteral("punit"), 7), QStringLiteral("35"));
    QCOMPARE(value(QStringLiteral("peso"), 7), QStringLiteral("2.5"));
}

// One message names both missing fields. Nothing is inserted, and the window stays on the new
// product so the user can fill them in.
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

// The order line is inserted before the window finds the product, so the refusal does not depend
// on two workstations meeting. The button goes off after the refusal, and the product is still
// there.
void TestCustos::deletionRefusedWhileInAnOrder()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod) values (1, 7)"));
    // Order lines are not emptied by init(), so the guard removes this one; left behind, it would
    // block deletions of code 7 in other tests.
    auto clear = qScopeGuard([] { tests::exec(QStringLiteral("delete from pedidoitens")); });
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    // First the confirmation, then the refusal that follows it. The confirmation comes up even
    // though the deletion cannot go through.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             QStringLiteral("Não será possível excluir este produto por conta de ele estar "
                            "presente em algum pedido."));
    QVERIFY(!w.btnExcluir->isEnabled());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), 1);
}

// After a deletion, and also after an answer of "Não", the window goes back to inactive. When an
// invoice line holds the product, the product stays on the screen and the state is that of
// browsing.
void TestCustos::deletion_data()
{
    QTest::addColumn<QString>("lines"); // the table that holds the product ("" none)
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("left");      // products left
    QTest::addColumn<QString>("state");
    QTest::newRow("nao_confirmada_aborta")
        << "" << false << "Processo abortado com sucesso." << 1 << "INATIVO";
    QTest::newRow("confirmada_exclui") << "" << true << "Produto excluído com sucesso." << 0
                                       << "INATIVO";
    QTest::newRow("em_nota_de_saida")
        << "nfsaidasitens" << true
        << "Não será possível excluir este produto por conta de ele estar presente em alguma "
           "nota fiscal de saída."
        << 1 << "NAVEGAÇÃO";
    QTest::newRow("em_nota_de_entrada")
        << "nfentradasitens" << true
        << "Não será possível excluir este produto por conta de ele estar presente em alguma "
           "nota fiscal de entrada."
        << 1 << "NAVEGAÇÃO";
}

// The name of the invoice table comes from the data row and is spliced into the insert, with the
// product code as the one column needed. Each case shows exactly two boxes, the question and its
// outcome, and the delete button ends up disabled in every one.
void TestCustos::deletion()
{
    QFETCH(QString, lines);
    QFETCH(bool, confirmed);
    QFETCH(QString, message);
    QFETCH(int, left);
    QFETCH(QString, state);
    tests::truncate({QStringLiteral("nfsaidasitens"), QStringLiteral("nfentradasitens")});
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    if (!lines.isEmpty())
        tests::exec(QStringLiteral("insert into %1 (codprod) values (7)").arg(lines));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    tests::dialogs().answer(confirmed ? Button::Yes : Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza de que quer excluir esse produto?"),
                          message}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), left);
    QCOMPARE(w.lblSituacao->text(), state);
    QCOMPARE(w.btnExcluir->isEnabled(), false);
}

// Another workstation is writing an order line for the product when this one
// deletes it: the deletion waits for that line and refuses, rather than
// leaving an order line whose product is gone.
void TestCustos::deletionWaitsForAnOrderLineBeingWritten()
{
    tests::truncate({QStringLiteral("pedidoitens")});
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into pedidoitens (codprod) values (7)", {}, &connection);
    }));
    // The other workstation must have reached its insert before the delete is clicked. Otherwise
    // the deletion could look for order lines first, find none, and go through without having
    // waited.
    other.waitUntilReached();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    // Collects the outcome of the other side before the table is checked; an empty string is what
    // the test expects when its insert went well.
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza de que quer excluir esse produto?"),
                          QStringLiteral("Não será possível excluir este produto por conta de ele "
                                         "estar presente em algum pedido.")}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod where codprod = 7")).toInt(),
             1);
    QCOMPARE(w.btnExcluir->isEnabled(), false);
}

// Another workstation changes the gold value and the product's purchase
// price while a product without a barcode is being edited here: the save,
// which takes the barcode counter from the parameters row the window shows,
// is refused naming the gold value, the window shows that row and the
// product as they now are, naming the purchase price too, and the same Save
// pressed again goes through, keeping the other workstation's price.
void TestCustos::saveRefusedOverTheParametersShownGoesThroughAgain()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    // Without a barcode the save has to draw one, and for that it needs the parameters row. With
    // the barcode that product() stores, the save would not get to the check this test is about.
    tests::exec(QStringLiteral("update cadprod set ean13 = null where codprod = 7"));
    // The refusal's own words, as the main window shows a connection's.
    platform::Connection &connection = tests::TestDatabase::connection();
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    // The connection is shared by the tests, so the handler is taken off again even if a check
    // fails.
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    TfrmCustos w;
    w.show();
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    QCOMPARE(w.lblVlOuro->text(), QStringLiteral("200,00"));
    tests::SecondDesk desk;
    desk.act([] {
        tests::exec(QStringLiteral("update cadparametos set vlourocompra = 201"));
        tests::exec(QStringLiteral("update cadprod set pcompra = 9 where codprod = 7"));
    });
    // One answer for one box: gold value and purchase price are reported in the same message.
    // Nothing is queued for the second save, which has to run in silence.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O valor do ouro mudou em outra estação (200,00 na tela, 201,00 agora); "
                                        "nada foi gravado. Outra estação mudou: Compra (R$) (0,00 na tela, 9,00 "
                                        "agora). A tela já mostra o produto como está agora, com o que foi "
                                        "digitado.")});
    QCOMPARE(w.lblVlOuro->text(), QStringLiteral("201,00"));
    // The refused save must not have used up a barcode for the product. It gets one when the save
    // goes through below.
    QVERIFY(value(QStringLiteral("ean13"), 7).isEmpty());
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.tblCadProd->State(), platform::DatasetState::Browse);
    QVERIFY(!value(QStringLiteral("ean13"), 7).isEmpty());
    QCOMPARE(value(QStringLiteral("pcompra"), 7).toDouble(), 9.0);
}

// The picture is stored under the product's reference and not under the name of the file chosen:
// "qualquer.jpg" becomes "AN0042.jpg" in the configured folder. The file holds four letters
// instead of an image, which is enough to see that it is copied.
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
    // Takes the place of the file dialog, which would otherwise wait for a user. It can be set
    // again during the test, as is done below for a choice that was given up.
    w.choosePhotoFile = [&](QWidget *) { return picture; };
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.btnFoto->click();
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("AN0042.jpg"))));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("foto")).AsString(),
             QStringLiteral("AN0042.jpg"));
    // Asks whether the widget was hidden on purpose. isVisible() would be false in any case, since
    // the window is not shown in this test.
    QVERIFY(!w.Image4->isHidden());
    // No file chosen: no photo, and the configuration page hides its picture.
    w.choosePhotoFile = [](QWidget *) { return QString(); };
    w.btnFoto->click();
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("foto")).AsString(), QString());
    QVERIFY(w.Image4->isHidden());
    w.btnCancelar->click();

    // A reference with a path in it would place the photo outside the configured folder. It is
    // refused with a message, and the check at the end looks for the file in the place where that
    // path would lead.
    w.edtRefConf->setText(QStringLiteral("../x"));
    w.BitBtn1->click();
    QVERIFY(!w.Image4->isHidden()); // finding a product shows its picture place again
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Ok);
    w.btnFoto->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A referência do produto não serve de nome para a foto.")});
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("../x.jpg"))));
}

// The figures in order: plating 2 × 200 / 400 = 1; gross cost 10 + 2 + 1 = 13; plated cost 14;
// gross price 13 × 2 = 26; plated price 14 × 2.5 = 35; index 35 / 200 = 0.175. The kit is 35 ×
// 1.173 = 41.055 rounded up to 45, the for-you price 52.5 rounded to 52, and the pieces per
// kilogram are 1000 / 2.5 = 400.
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

// A price or cost typed below zero, or past the decimals its field shows, is
// refused with its message: the product keeps its figures and no price is
// formed from it.
void TestCustos::typedFiguresRefuseWhatNoShopMeans_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("compra_negativa") << QStringLiteral("edtcompra") << QStringLiteral("-20,00")
                                     << QStringLiteral("'-20,00' não é um valor válido: o valor não pode ser "
                                                       "negativo.");
    QTest::newRow("mao_de_obra_negativa") << QStringLiteral("edtMObra") << QStringLiteral("-5")
                                          << QStringLiteral("'-5' não é um valor válido: o valor não pode ser "
                                                            "negativo.");
    QTest::newRow("compra_alem_do_centavo")
        << QStringLiteral("edtcompra") << QStringLiteral("10,005")
        << QStringLiteral("'10,005' não é um valor válido: informe o valor com até duas casas decimais.");
}

void TestCustos::typedFiguresRefuseWhatNoShopMeans()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    product(9, QStringLiteral("AC0001"), QStringLiteral("FECHO"), 4, 0, 8);
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AC0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // Two refusals are expected, one when the field is left and one when the save runs the check
    // again, so an answer is queued ahead of each.
    tests::dialogs().answer(Button::Ok);
    typeAndLeave(edit, typed);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    // What was typed stays in the field to be mended: Salvar refuses it again.
    QCOMPARE(edit->text(), typed);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    // The purchase is still 4 and the labour still 0. The price is compared just for not being
    // negative, written as 1 for true.
    QCOMPARE(value(QStringLiteral("concat_ws('|', pcompra, ifnull(maodeobra, 0), punit >= 0)"), 9),
             QStringLiteral("4|0|1"));
}

// The order of the steps explains the two leavings. First time: no layer, plating 0, cost 10 + 2 +
// 1 = 13, and the layer 2 arrives at the end. Second time: the layer is there, the plating is 2 ×
// 200 / 400 = 1 and the cost 14. A change in the order of the steps would alter the first set of
// figures.
void TestCustos::emptyLayerTakesTheSectionsAtThePlatedStep()
{
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL"), 10);
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'S', camada = null, "
                               "maodeobra = 2, pedra = 1 where codprod = 7"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    const auto figures = [&] {
        QStringList shown;
        for (const char *column : {"camada", "folheacao", "pcusto"})
            shown << w.tblCadProd->FieldByName(QString::fromLatin1(column)).AsString();
        return shown.join(u'|');
    };
    // The plating step finds no layer; the plated step after it takes the section's.
    Q_EMIT w.edtpcompra2->editingFinished();
    QCOMPARE(figures(), QStringLiteral("2|0|13"));
    Q_EMIT w.edtpcompra2->editingFinished();
    QCOMPARE(figures(), QStringLiteral("2|1|14"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', camada, folheacao, pcusto) "
                                          "from cadprod where codprod = 7"))
                 .toString(),
             QStringLiteral("2|1|14"));
}

// Two separate rules meet here. A right of the user hides a whole price group, while the profile
// hides the margin fields: profile 2 sees the kit group but not its margin, and profile 1 sees the
// margin.
void TestCustos::rightsHideGroupsAndMargins()
{
    tests::exec(QStringLiteral("update cadusuario set AlteraBruto = 'N', AlteraKIT = 'S' "
                               "where codusur = 1"));
    // Both the user's row and the global profile are put back, because the tests that follow rely
    // on full rights and on profile 1.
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

    // The profile is changed before the second window is built, since the fields are shown or
    // hidden when a window opens.
    CurrentProfileCode = QStringLiteral("1");
    TfrmCustos administrator;
    QVERIFY(!administrator.edtMargemKIT->isHidden());
}

// First the fields are checked for being hidden themselves. Then the window is shown, and
// isVisible() also catches a child that is out of sight just because something around it is
// hidden, so the two panels are searched through to their last child.
void TestCustos::detailsRightHidesThePanelAndTheDetails()
{
    tests::exec(QStringLiteral("update cadusuario set DetalhesProduto = 'N' where codusur = 1"));
    auto restore = qScopeGuard([] {
        tests::exec(
            QStringLiteral("update cadusuario set DetalhesProduto = 'S' where codusur = 1"));
    });
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    const QList<QWidget *> hiddenFields = {w.edtObs1,     w.cbGenero,      w.cbCFOPVenda,
                                           w.Image5,      w.rgImportado,   w.edtSecao,
                                           w.btnProcFornec, w.rgMateria};
    for (QWidget *hidden : hiddenFields)
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    // Nothing of the panel or of the details' contents is left on screen.
    w.show();
    for (const char *page : {"Panel4", "Panel3"})
        for (QWidget *inside : child<QWidget>(&w, page)->findChildren<QWidget *>())
            QVERIFY2(!inside->isVisible(), qPrintable(inside->objectName()));
    // Products are still found and priced.
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QCOMPARE(w.lblDescricaoConf->text(), QStringLiteral("ANEL"));
    QVERIFY(!w.edtPrBruto->isHidden());
}

// Code 01 takes both rates from the company parameters, 7.6 and 1.65. The two others set both to
// 0.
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
    // Starts from rates that are neither the parameters' nor 0, so a step that left them alone
    // would be noticed in every row.
    tests::exec(QStringLiteral("update cadprod set percofins = 3, percdebpiscofins = 0.65"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    // One code fills both tax columns, for PIS and for COFINS. The method is called directly,
    // while the product is being edited, and the save then writes the four columns.
    w.ApplyPisCofinsRates(code);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', CSTPisSai, CSTCofinsSai, "
                                          "percofins, percdebpiscofins) from cadprod"))
                 .toString(),
             code + u'|' + code + u'|' + rates);
}

// The order of the codes is part of the test. The entry and sale lists follow the description:
// "VENDA FORA", "VENDA ST", "VENDA X" gives 6102, 5405, 5102. The PDV list follows the code and
// takes 5000 to 5999 whether active or not, so it has 5999 and lacks 6102.
void TestCustos::cfopLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("typed");       // a code typed shows its description
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("chosen");      // a description chosen writes its code
    QTest::newRow("entrada_ativas_do_tipo_E")
        << "cbCFOPEntrada" << "edtCFOPEntrada" << "CFOPEntrada" << QStringList{"1102", "1403"}
        << "1403" << "COMPRA B" << "1102";
    QTest::newRow("venda_ativas_do_tipo_S")
        << "cbCFOPVenda" << "edtCFOPVenda" << "CFOPVenda"
        << QStringList{"6102", "5405", "5102"} << "5102" << "VENDA X" << "6102";
    QTest::newRow("pdv_de_5000_a_5999")
        << "cbCFOPVendaPDV" << "edtCFOPVendaPDV" << "CFOPVendaPDV"
        << QStringList{"5102", "5405", "5999"} << "5999" << "OUTRA INATIVA" << "5405";
}

void TestCustos::cfopLists()
{
    QFETCH(QString, list);
    QFETCH(QString, edit);
    QFETCH(QString, column);
    QFETCH(QStringList, offered);
    QFETCH(QString, typed);
    QFETCH(QString, description);
    QFETCH(QString, chosen);
    tests::truncate({QStringLiteral("cadcfop")});
    // Code 1949 is inactive and its description would sort first, so it would head the entry list
    // if inactive codes were let in.
    tests::exec(QStringLiteral(
        "insert into cadcfop (cfop, Descricao, ativo, tipo) values "
        "(1102, 'COMPRA A', 'S', 'E'), (1949, 'AAA INATIVA', 'N', 'E'), "
        "(1403, 'COMPRA B', 'S', 'E'), (5102, 'VENDA X', 'S', 'S'), (5405, 'VENDA ST', 'S', 'S'), "
        "(6102, 'VENDA FORA', 'S', 'S'), (5999, 'OUTRA INATIVA', 'N', 'S')"));
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    auto *combo = child<QComboBox>(&w, list.toLatin1().constData());
    auto *code = child<QLineEdit>(&w, edit.toLatin1().constData());
    // Checked before a product is found: the lists are filled when the window opens and do not
    // depend on the product.
    QCOMPARE(codes(combo), offered);
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QVERIFY(!combo->isEnabled());
    w.btnAlterar->click();
    QVERIFY(combo->isEnabled());
    // Both directions are tried. A typed code must select its description in the list, and a
    // description chosen in the list must put its code in the field, which is the value the save
    // writes.
    type(code, typed);
    QCOMPARE(combo->currentText(), description);
    choose(combo, chosen);
    QCOMPARE(code->text(), chosen);
    w.btnSalvar->click();
    QCOMPARE(value(column, 7), chosen);
}

// The first two rows leave the field with code 99, which is in neither table, so the search opens
// by itself; the last two open it by its button. For a new product the section's exit also
// proposes a reference: with AN0042 taken, AN0043.
void TestCustos::searchPickWritesTheFieldAndRunsItsExit_data()
{
    QTest::addColumn<bool>("newProduct");
    QTest::addColumn<QString>("button"); // "" a code that does not exist opens the search
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("dialogEdit");
    QTest::addColumn<QString>("typed");   // names the search finds
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("label");   // shown by the field's exit step
    QTest::addColumn<QString>("shown");
    QTest::newRow("secao_do_produto_novo")
        << true << "" << "edtSecao" << "TfrmPesquisaDepartamento" << "edtDepartamentoPesquisa"
        << "ANE" << "codsecao" << "1" << "lblReferenciaConf" << "AN0043";
    QTest::newRow("fornecedor_do_produto_mostrado")
        << false << "" << "edtCodFornec" << "TfrmPesquisaFornecProdut" << "MaskEdit2" << "OURO"
        << "codfornec" << "31" << "fornecedor" << "OURO FINO LTDA";
    QTest::newRow("secao_pelo_botao_de_procura")
        << true << "btnProcuraDepartamentoProduto" << "edtSecao" << "TfrmPesquisaDepartamento"
        << "edtDepartamentoPesquisa" << "ANE" << "codsecao" << "1" << "secao" << "ANEIS";
    QTest::newRow("fornecedor_pelo_botao_de_procura")
        << false << "btnProcFornec" << "edtCodFornec" << "TfrmPesquisaFornecProdut" << "MaskEdit2"
        << "PRATA" << "codfornec" << "30" << "fornecedor" << "PRATA BOA";
}

void TestCustos::searchPickWritesTheFieldAndRunsItsExit()
{
    QFETCH(bool, newProduct);
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, dialog);
    QFETCH(QString, dialogEdit);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, picked);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    tests::truncate({QStringLiteral("cadfornec")});
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia) values "
                               "(30, 'PRATA BOA', 'PB'), (31, 'OURO FINO LTDA', 'OF')"));
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    if (newProduct) {
        w.btnNovo->click();
        typeAndLeave(w.edtDescricao, QStringLiteral("ANEL NOVO"));
        // The proposal is asked after the pick, inside the same action, so its answer is queued
        // before the field is left.
        tests::dialogs().answer(Button::Yes); // the reference proposal of the section's exit
    } else {
        w.edtRefConf->setText(QStringLiteral("AN0042"));
        w.BitBtn1->click();
    }
    // Starts at -1, so a search that does not open is told apart from one that opens and finds
    // nothing.
    int listed = -1;
    // Registered before the field is left, because the search runs modally inside that action: the
    // test gets control back after it closes. The callback types the name, counts the rows and
    // picks with the Return key.
    tests::dialogs().onModal(dialog, [&](QDialog *d) {
        type(child<QLineEdit>(d, dialogEdit.toLatin1().constData()), typed);
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed = grid->dataset()->RecordCount();
        QTest::keyClick(grid, Qt::Key_Return);
        return -1;
    });
    auto *field = child<QLineEdit>(&w, edit.toLatin1().constData());
    if (button.isEmpty())
        typeAndLeave(field, QStringLiteral("99"));
    else
        child<QPushButton>(&w, button.toLatin1().constData())->click();
    QCOMPARE(listed, 1);
    QCOMPARE(field->text(), picked);
    QCOMPARE(w.tblCadProd->FieldByName(column).AsString(), picked);
    QCOMPARE(child<QLabel>(&w, label.toLatin1().constData())->text(), shown);
    // Picking a supplier for a product that was merely shown must put it into editing; otherwise
    // there would be nothing for the save to write.
    if (!newProduct) {
        QCOMPARE(w.lblSituacao->text(), QStringLiteral("EDIÇÃO"));
        w.btnSalvar->click();
        QCOMPARE(value(column, 7), picked);
    }
}

// Markups over the plated price of 100: the company's 17.3 gives 117.3, rounded to 120 for the
// administrator. A kit of 105 is a markup of 5, below the least of 10, so it is refused to a
// seller and goes back to 117.3. With a company markup of 5 there is just the 105 to fall back on.
// A kit of 130, a markup of 30, passes.
void TestCustos::kitMarkupCheck_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("gold");
    QTest::addColumn<double>("companyMarkup");
    QTest::addColumn<QString>("left");   // the field the user leaves
    QTest::addColumn<QString>("typed");  // the kit price typed ("" none)
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("kit");
    QTest::addColumn<QString>("markup"); // the product's kit markup
    // A piece with a plated price of 100 (sold in gold: sale index 0,5, gold
    // 200); the least kit markup is 10.
    QTest::newRow("administrador_deixa_a_margem_e_o_kit_arredonda")
        << "1" << true << 17.3 << "edtMargemKIT" << "" << false << "120" << "";
    QTest::newRow("vendedor_com_margem_da_empresa_abaixo_do_minimo")
        << "2" << true << 5.0 << "edtMargemKIT" << "" << true << "105" << "5";
    QTest::newRow("vendedor_digita_kit_abaixo_do_minimo_volta_a_sugestao")
        << "2" << true << 17.3 << "edtVlKit" << "105" << true << "117.3" << "17.3";
    // Without gold the kit is not over a gold price: its markup is kept as typed.
    QTest::newRow("sem_ouro_o_kit_digitado_fica_com_sua_margem")
        << "2" << false << 17.3 << "edtVlKit" << "105" << false << "105" << "5";
    QTest::newRow("vendedor_digita_kit_acima_do_minimo")
        << "2" << true << 17.3 << "edtVlKit" << "130" << false << "130" << "30";
}

void TestCustos::kitMarkupCheck()
{
    QFETCH(QString, profile);
    QFETCH(bool, gold);
    QFETCH(double, companyMarkup);
    QFETCH(QString, left);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, kit);
    QFETCH(QString, markup);
    // Registered before the profile is changed, so the change is undone however the test ends.
    auto restore = qScopeGuard([] { CurrentProfileCode = QStringLiteral("1"); });
    CurrentProfileCode = profile;
    tests::exec(QStringLiteral("update cadparametos set MarkupKit = ?"), {companyMarkup});
    tests::truncate({QStringLiteral("cadfornec")});
    // Supplier 30 exists and is given to the product below. With the 0 that product() stores, a
    // pass of the focus through the supplier field could open the supplier search.
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (30, 'PB')"));
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL"));
    // No kit suggestion has been formed yet: a refusal must not leave the kit at 0.
    // Without gold the plated price is typed on offer.
    tests::exec(QStringLiteral("update cadprod set vendaemouro = ?, OfertaFolheado = ?, "
                               "punit = 100, VlPrecoFinalNQ = 100, indouro = 0.5, VlKit = 45, "
                               "VlSugVendaKit = null, MarkupKit = null, OfertaKit = ?, "
                               "codfornec = 30 where codprod = 7"),
                {gold ? QStringLiteral("S") : QStringLiteral("N"),
                 gold ? QStringLiteral("N") : QStringLiteral("S"),
                 typed.isEmpty() ? QStringLiteral("N") : QStringLiteral("S")});
    TfrmCustos w;
    w.show();
    // Focus changes take effect in the active window, and the steps here hang on the focus leaving
    // the field. Without this wait, setFocus() might not run them.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    if (refused)
        tests::dialogs().answer(Button::Ok);
    auto *field = child<QLineEdit>(&w, left.toLatin1().constData());
    if (field->isVisible()) {
        // The user's own way out of the field: the binder has written what was
        // typed before the field's step reads the product.
        field->setFocus();
        if (!typed.isEmpty()) {
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        // Moving the focus to the search field is what leaves the price field and runs its step.
        w.edtRefConf->setFocus();
    } else {
        w.edtMargemKITExit(); // hidden from this profile; the step itself still guards
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             refused ? QStringList{QStringLiteral("Usuário sem permissão para essa margem")}
                     : QStringList{});
    // Saving after a refusal shows what the step left in the dataset: the suggestion, and not the
    // 45 that was stored before.
    w.btnSalvar->click();
    QCOMPARE(value(QStringLiteral("VlKit"), 7), kit);
    QCOMPARE(value(QStringLiteral("ifnull(MarkupKit, '')"), 7), markup);
}

// Three of the four offer columns make the label blink; the accessory's does not. Blinking starts
// with the label shown at the first tick and alternates from there.
void TestCustos::offerLabelBlinks_data()
{
    QTest::addColumn<QString>("offer"); // the column ticked ("" none)
    QTest::addColumn<QList<bool>>("shown");
    const QList<bool> blinking{true, false, true, false};
    QTest::newRow("sem_oferta_fica_escondido") << "" << QList<bool>{false, false, false, false};
    QTest::newRow("bruto_pisca") << "OfertaBruto" << blinking;
    QTest::newRow("folheado_pisca") << "OfertaFolheado" << blinking;
    QTest::newRow("kit_pisca") << "OfertaKit" << blinking;
    QTest::newRow("acessorio_nao_pisca")
        << "OfertaAcessorio" << QList<bool>{false, false, false, false};
}

void TestCustos::offerLabelBlinks()
{
    QFETCH(QString, offer);
    QFETCH(QList<bool>, shown);
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    if (!offer.isEmpty())
        tests::exec(QStringLiteral("update cadprod set %1 = 'S'").arg(offer));
    TfrmCustos w;
    // The timer's interval and state are checked here, and the ticks are then made by calling its
    // handler, so the test does not wait two seconds for four of them.
    QCOMPARE(w.Timer1->interval(), 500);
    QVERIFY(w.Timer1->isActive());
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QList<bool> seen;
    for (int tick = 0; tick < 4; ++tick) {
        w.Timer1Timer();
        seen << !w.lblPromocao->isHidden();
    }
    QCOMPARE(seen, shown);
    // Unticking the offer hides the label at once.
    w.btnAlterar->click();
    // Clicks just the ticked boxes; a click on an empty one would put an offer on and bring the
    // label back.
    for (QCheckBox *box : {w.cbBruto, w.cbFolheado, w.cbKit})
        if (box->isChecked())
            box->click();
    QVERIFY(w.lblPromocao->isHidden());
}

// Reads a row with its details filled in, changes them through the widgets and compares the row
// after the save. In the three button groups the id is the place in the group, so each stored
// letter has to map to a place when shown and back to a letter when saved.
void TestCustos::detailsFieldsShowAndSave()
{
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // Named after the reference. The product's photo column is not set here, so the picture has to
    // be found by the reference alone, and both picture places must show it.
    QVERIFY(picture.save(folder.filePath(QStringLiteral("AN0042.jpg")), "JPG"));
    tests::exec(QStringLiteral("update cadparametos set fotos = ?"), {folder.path()});
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral(
        "update cadprod set codgenero = '74', localizacao = 'VITRINE 2', obs1 = 'LINHA 1', "
        "obs4 = 'LINHA 4', importado = 'I', materiaprima = 'S', cormiudeza = 'C', "
        "foradelinha = 'S', TabPreco = 'N', codfabricante = 'FAB-9', dtcadastro = '2025-02-03'"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    QCOMPARE(w.cbGenero->currentText(), QStringLiteral("COBRE E SUAS OBRAS"));
    QCOMPARE(w.edtCodGenero->text(), QStringLiteral("74"));
    // "FAB-9" is expected twice because the manufacturer's code is shown in two fields, DBEdit2
    // and edtDun.
    QCOMPARE((QStringList{w.edtLocalizacao->text(), w.edtObs1->text(), w.edtObs4->text(),
                          w.DBEdit2->text(), w.edtDun->text(), w.lblDtCadastro->text(),
                          w.lblRefDetalhes->text(), w.lblSecaoConf->text(), w.lblVlOuro->text()}),
             (QStringList{"VITRINE 2", "LINHA 1", "LINHA 4", "FAB-9", "FAB-9", "03/02/2025",
                          "AN0042", "ANEIS", "200,00"}));
    QCOMPARE(w.rgImportadoButtons->checkedId(), 1); // "Imp. Direta"
    QCOMPARE(w.rgMateriaButtons->checkedId(), 0);   // a stored 'S' is "Matéria-Prima"
    QCOMPARE(w.rgCorrenteButtons->checkedId(), 0);  // "Corrente"
    QVERIFY(w.cbForaDeLinha->isChecked());
    QVERIFY(!w.cbTabPreco->isChecked());
    QVERIFY(!w.Image5->pixmap().isNull());
    QVERIFY(!w.Image4->pixmap().isNull());
    QVERIFY(!w.edtObs1->isEnabled());

    w.btnAlterar->click();
    choose(w.cbGenero, QStringLiteral("00"));
    // Picks the other button in the three groups, which turns 'I', 'S' and 'C' into 'A', 'I' and
    // 'M'. The out-of-line box was ticked and goes to 'N'.
    w.rgImportadoButtons->button(0)->click();
    w.rgMateriaButtons->button(1)->click();
    w.rgCorrenteButtons->button(1)->click();
    w.cbForaDeLinha->click();
    w.cbProducPropria->click();
    type(w.edtObs2, QStringLiteral("LINHA 2"));
    type(w.edtLocalizacao, QStringLiteral("GAVETA"));
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral(
                 "select concat_ws('|', codgenero, importado, materiaprima, cormiudeza, "
                 "foradelinha, ProducPropria, obs2, localizacao) from cadprod"))
                 .toString(),
             QStringLiteral("00|A|I|M|N|S|LINHA 2|GAVETA"));
}

// edtDun is one of the fields that stay open while a product is just shown, so typing there has to
// start the edit by itself, without the edit button.
void TestCustos::manufacturerCodeAndReferenceLock()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    // Typing the manufacturer's code of a product shown starts editing it, and
    // leaving the field brings the details forward.
    QVERIFY(w.edtDun->isEnabled());
    typeAndLeave(w.edtDun, QStringLiteral("XZ-1"));
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("EDIÇÃO"));
    QCOMPARE(w.pages->currentWidget()->objectName(), QStringLiteral("Panel3"));
    QCOMPARE(w.DBEdit2->text(), QStringLiteral("XZ-1"));
    w.btnSalvar->click();
    QCOMPARE(value(QStringLiteral("codfabricante"), 7), QStringLiteral("XZ-1"));

    // A new product's reference locks once left and opens to a double-click.
    w.btnNovo->click();
    QVERIFY(!w.edtReferencia->isReadOnly());
    typeAndLeave(w.edtReferencia, QStringLiteral("AN0050"));
    QVERIFY(w.edtReferencia->isReadOnly());
    QTest::mouseDClick(w.edtReferencia, Qt::LeftButton);
    QVERIFY(!w.edtReferencia->isReadOnly());
    w.btnCancelar->click();
}

// Opens the window through the registry by its name, as other windows do. The callback checks the
// class and the owner and closes with Rejected, the value that has to come back from the call. The
// flag shows that the callback ran at all.
void TestCustos::openedFromAnotherWindowByItsName()
{
    QDialog owner;
    bool caught = false;
    tests::dialogs().onModal(QStringLiteral("TfrmCustos"), [&](QDialog *w) {
        caught = qobject_cast<TfrmCustos *>(w) && w->parentWidget() == &owner;
        return int(QDialog::Rejected);
    });
    QCOMPARE(platform::OpenWindowModal(windows::TfrmCustos, &owner), int(QDialog::Rejected));
    QVERIFY(caught);
}


// The families are told apart by the reference: SE is a service, AN a piece and AC an accessory.
// The gold sale then decides which fields of the family are open; a piece without gold has no
// layer or plated price to type, and a service without gold has a typed final price.
void TestCustos::priceFieldsByFamilyAndGoldSale_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("gold");
    QTest::addColumn<QStringList>("open");   // enabled and white while edited
    QTest::addColumn<QStringList>("closed"); // disabled and silver
    const QStringList service = {QStringLiteral("edtBanhoS"), QStringLiteral("edtMObraS")};
    const QStringList serviceFinal = {QStringLiteral("edtPrFinalSE")};
    QTest::newRow("servico_em_ouro") << "SE0001" << "S" << service
                                     << (serviceFinal + QStringList{QStringLiteral("edtPrBruto"),
                                                                    QStringLiteral("PrFinalAC")});
    QTest::newRow("servico_sem_ouro") << "SE0001" << "N" << serviceFinal
                                      << (service + QStringList{QStringLiteral("edtValorFolheado")});
    QTest::newRow("peca_em_ouro") << "AN0001" << "S"
                                  << QStringList{QStringLiteral("edtValorFolheado"),
                                                 QStringLiteral("edtcamada"),
                                                 QStringLiteral("edtPrBruto")}
                                  << (service + serviceFinal);
    QTest::newRow("peca_sem_ouro") << "AN0001" << "N"
                                   << QStringList{QStringLiteral("edtPrBruto"),
                                                  QStringLiteral("edtVlKit")}
                                   << QStringList{QStringLiteral("edtValorFolheado"),
                                                  QStringLiteral("edtcamada"),
                                                  QStringLiteral("edtBanhoS")};
    QTest::newRow("acessorio") << "AC0001" << "N"
                               << QStringList{QStringLiteral("edtcompra"), QStringLiteral("PrFinalAC")}
                               << QStringList{QStringLiteral("edtPrBruto"),
                                              QStringLiteral("edtMObraS")};
}

void TestCustos::priceFieldsByFamilyAndGoldSale()
{
    QFETCH(QString, reference);
    QFETCH(QString, gold);
    QFETCH(QStringList, open);
    QFETCH(QStringList, closed);
    // The product stays in section 1 in every row, so the family shown cannot come from the
    // section.
    product(7, reference, QStringLiteral("PRODUTO"));
    tests::exec(QStringLiteral("update cadprod set vendaemouro = ?, indbanho = 1.5, "
                               "indmaodeobra = 0.25"),
                {gold});
    TfrmCustos w;
    w.edtRefConf->setText(reference);
    w.BitBtn1->click();
    QCOMPARE(w.edtBanhoS->text(), QStringLiteral("1,5000"));
    QCOMPARE(w.edtMObraS->text(), QStringLiteral("0,2500"));
    const QColor white(Qt::white), silver(0xC0, 0xC0, 0xC0);
    auto base = [&](const QString &name) {
        return w.findChild<QLineEdit *>(name)->palette().color(QPalette::Base);
    };
    // Shown: every price field locked, the family's coloured white.
    for (const QString &name : open) {
        QVERIFY2(!w.findChild<QLineEdit *>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(base(name), white);
    }
    for (const QString &name : closed)
        QCOMPARE(base(name), silver);
    w.btnAlterar->click();
    for (const QString &name : open) {
        QVERIFY2(w.findChild<QLineEdit *>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(base(name), white);
    }
    for (const QString &name : closed) {
        QVERIFY2(!w.findChild<QLineEdit *>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(base(name), silver);
    }
    // True for the service sold in gold alone. It adds a check that an index typed into an open
    // field is saved with its three decimals.
    if (open.contains(QStringLiteral("edtBanhoS"))) {
        typeAndLeave(w.edtBanhoS, QStringLiteral("2,125"));
        w.btnSalvar->click();
        QCOMPARE(value(QStringLiteral("indbanho"), 7).toDouble(), 2.125);
    }
}

// The second ring has no weight and must show 0,00, not the 2,50 of the ring before it. Before a
// product is found the field is empty. A weight typed in the product's own field is repeated here
// when that field is left.
void TestCustos::piecesWeightShownInThePlatingGroup()
{
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL")); // weight 2,5
    product(8, QStringLiteral("AN0002"), QStringLiteral("ANEL SEM PESO"));
    tests::exec(QStringLiteral("update cadprod set peso = null where codprod = 8"));
    TfrmCustos w;
    QCOMPARE(w.edtPesoPeca->text(), QString());
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    QCOMPARE(w.edtPesoPeca->text(), QStringLiteral("2,50"));
    w.btnProximo->click();
    QCOMPARE(w.edtPesoPeca->text(), QStringLiteral("0,00"));
    w.btnAlterar->click();
    typeAndLeave(w.edtPeso, QStringLiteral("0,3"));
    QCOMPARE(w.edtPesoPeca->text(), QStringLiteral("0,30"));
    w.btnCancelar->click();
}

// Leaving the section takes new margins only if the product ends in another section or came back
// from one. The reference AN0042 stays through every edit, even in the accessories' section, whose
// abbreviation is AC.
void TestCustos::sectionLeftWhileEditingKeepsReferenceAndMargins()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"));
    tests::exec(QStringLiteral("update cadprod set perlucro = 33, MARGELUCROBRUTO = 44"));
    // A section of accessories takes the accessory margin and no gross margin.
    tests::exec(QStringLiteral("update cadparametos set mglucroAcessorio = 70"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "vendaemouro, cormiudeza) values (3, 'ACESSORIOS', 'AC', 0, 'N', 'M')"));
    // One expression for the four columns. They are not null here, which matters because concat(),
    // unlike concat_ws(), gives null as soon as one part is null.
    const QString stored =
        QStringLiteral("concat(codsecao, '|', Referencia, '|', perlucro, '|', MARGELUCROBRUTO)");
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    // Each edit: the sections typed one after the other, then "Salvar" or
    // "Cancelar"; the row as stored afterwards.
    struct Edit
    {
        QStringList sections;
        bool save;
        QString after;
    };
    // The edits share one window and one product, so their order counts: each starts from the row
    // the last one left. The third repeats the first after a cancelled change, to show that the
    // window forgot the section typed in between.
    const Edit edits[] = {
        // Tabbing through the section unchanged moves nothing.
        {{QStringLiteral("1")}, true, QStringLiteral("1|AN0042|33|44")},
        // An edit given up leaves nothing behind for the next one.
        {{QStringLiteral("3")}, false, QStringLiteral("1|AN0042|33|44")},
        {{QStringLiteral("1")}, true, QStringLiteral("1|AN0042|33|44")},
        // Out to the accessories and back: the margins of the section the
        // product ends in, not those of the section left.
        {{QStringLiteral("3"), QStringLiteral("1")}, true, QStringLiteral("1|AN0042|150|100")},
        // Moving the product to another section takes that section's margins;
        // the reference stays.
        {{QStringLiteral("3")}, true, QStringLiteral("3|AN0042|70|0")},
        {{QStringLiteral("2")}, true, QStringLiteral("2|AN0042|150|100")},
    };
    for (const Edit &edit : edits) {
        w.btnAlterar->click();
        for (const QString &section : edit.sections)
            typeAndLeave(w.edtSecao, section);
        (edit.save ? w.btnSalvar : w.btnCancelar)->click();
        QCOMPARE(value(stored, 7), edit.after);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

// Three answers for each of the two ways of moving on, by find and by step, must give the same
// results. The row names are put together from the way and the answer.
void TestCustos::unsavedChangesAskBeforeMovingOn_data()
{
    QTest::addColumn<bool>("byFind"); // else by the next-record button
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");  // description in the database afterwards
    QTest::addColumn<QString>("onScreen"); // reference shown afterwards
    QTest::addColumn<bool>("stillEditing");
    for (const bool byFind : {false, true}) {
        const QString how = byFind ? QStringLiteral("procurar_") : QStringLiteral("proximo_");
        QTest::newRow(qPrintable(how + QStringLiteral("sim_salva")))
            << byFind << int(Button::Yes) << "ANEL NOVO" << "AN0002" << false;
        QTest::newRow(qPrintable(how + QStringLiteral("nao_descarta")))
            << byFind << int(Button::No) << "ANEL A" << "AN0002" << false;
        QTest::newRow(qPrintable(how + QStringLiteral("cancelar_fica")))
            << byFind << int(Button::Cancel) << "ANEL A" << "AN0001" << true;
    }
}

// Just the description changes, so even the saved case writes no history row. The count of two
// products shows that saving updated the row and did not insert another.
void TestCustos::unsavedChangesAskBeforeMovingOn()
{
    QFETCH(bool, byFind);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QString, onScreen);
    QFETCH(bool, stillEditing);
    product(1, QStringLiteral("AN0001"), QStringLiteral("ANEL A"), 10, 20, 30);
    product(2, QStringLiteral("AN0002"), QStringLiteral("ANEL B"));
    TfrmCustos w;
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    typeAndLeave(w.edtDescricao, QStringLiteral("ANEL NOVO"));
    // Queued after the description is typed, since leaving that field should ask nothing; the
    // question belongs to the move that follows.
    tests::dialogs().answer(static_cast<Button>(answer));
    if (byFind) {
        w.edtRefConf->setText(QStringLiteral("AN0002"));
        w.BitBtn1->click();
    } else {
        w.btnProximo->setEnabled(true); // disabled while editing; a key may still reach it
        w.navigate(1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{
                 QStringLiteral("O produto atual tem alterações não salvas. Deseja salvá-las?")});
    QCOMPARE(value(QStringLiteral("descricao"), 1), stored);
    QCOMPARE(w.lblReferenciaConf->text(), onScreen);
    QCOMPARE(w.btnSalvar->isEnabled(), stillEditing);
    QCOMPARE(historyRows(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), 2);
}

// A price worked out from the gold index keeps the decimals the product
// holds it with, and is saved so; a figure typed past its decimals is refused
// only where the row would keep it: "Cancelar" and the close box give it up
// without a word. Typed by keys and left by Tab and the mouse, as a person does.
void TestCustos::figuresNeverStandInTheWayOut_data()
{
    // The index gives 0.105 × 350.75 = 36.82875, kept with four decimals as 36.8288. Saving stores
    // it; the other two ways out leave the old price of 30. The typed labour of 1,234 has three
    // decimals where the field takes two, and still must not hold up a cancel or a close.
    QTest::addColumn<QString>("typed");     // into "Mão de Obra (R$):", or nothing
    QTest::addColumn<QString>("wayOut");    // salvar, cancelar, fechar
    QTest::addColumn<QString>("stored");    // punit|maodeobra afterwards
    QTest::newRow("indice_salvar") << QString() << QStringLiteral("salvar")
                                   << QStringLiteral("36.8288|2");
    QTest::newRow("indice_cancelar") << QString() << QStringLiteral("cancelar")
                                     << QStringLiteral("30|2");
    QTest::newRow("indice_fechar") << QString() << QStringLiteral("fechar")
                                   << QStringLiteral("30|2");
    QTest::newRow("centavo_a_mais_cancelar") << QStringLiteral("1,234") << QStringLiteral("cancelar")
                                             << QStringLiteral("30|2");
    QTest::newRow("centavo_a_mais_fechar") << QStringLiteral("1,234") << QStringLiteral("fechar")
                                           << QStringLiteral("30|2");
}

void TestCustos::figuresNeverStandInTheWayOut()
{
    QFETCH(QString, typed);
    QFETCH(QString, wayOut);
    QFETCH(QString, stored);
    // The demo's ring: gold at 350,75, sold by its index of 0,105.
    tests::exec(QStringLiteral("update cadparametos set vlourocompra = 350.75"));
    product(7, QStringLiteral("AN0001"), QStringLiteral("ANEL"), 10, 26, 30);
    tests::exec(QStringLiteral("update cadprod set vendaemouro = 'S', indouro = 0.105, camada = 2, "
                               "maodeobra = 2 where codprod = 7"));
    TfrmCustos w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The window has to be active for the Tab key and the clicks to move the focus and run the
    // steps of the fields left.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edtRefConf->setText(QStringLiteral("AN0001"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    w.edtvendaindice->setFocus();
    // Leaving the index forms the price. The raw value is compared before the way out is taken, so
    // a failure later on cannot be blamed on the formation.
    QTest::keyClick(w.edtvendaindice, Qt::Key_Tab);
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("punit")).AsFloat(), 36.8288);
    if (!typed.isEmpty()) {
        w.edtMObraBruto->setFocus();
        type(w.edtMObraBruto, typed);
    }
    if (wayOut == u"salvar")
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    else if (wayOut == u"cancelar")
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    else
        closeByWindowManager(&w);
    // No answer was queued for any way out: a box of any kind here is a failure. The disabled save
    // button shows that the edit is over.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.btnSalvar->isEnabled());
    QCOMPARE(value(QStringLiteral("concat_ws('|', punit, maodeobra)"), 7), stored);
}

namespace {

// The accessory of the labour case: purchase 10, cost 10, price 20 at the
// company's margin of 100 %, opened for editing in a window that has the
// keyboard, as the clerk has it.
struct AccessoryInEdit
{
    TfrmCustos w;
    AccessoryInEdit()
    {
        product(9, QStringLiteral("AC0001"), QStringLiteral("FECHO"), 10, 0, 20);
        tests::exec(QStringLiteral("update cadprod set pcusto = 10, VlSugeridoPR = 20 where codprod = 9"));
        w.show();
        QApplication::setActiveWindow(&w);
        // Returns early if the window does not become active, as a constructor cannot report a
        // failure. The test on clicked prices checks that the labour field has the focus, which it
        // gets from the last click here.
        if (!QTest::qWaitForWindowActive(&w))
            return;
        w.edtRefConf->setText(QStringLiteral("AC0001"));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(w.btnAlterar, Qt::LeftButton);
        QTest::mouseClick(w.edtMObra, Qt::LeftButton);
    }
};

// Purchase, labour, cost, suggested price and price, in that order. ifnull keeps the place of an
// empty labour, which concat_ws would drop.
QString storedFigures()
{
    return value(QStringLiteral("concat_ws('|', pcompra, ifnull(maodeobra, 0), pcusto, VlSugeridoPR, punit)"), 9);
}

} // namespace

// "Mão de Obra" typed and "Salvar" clicked at once: the click finishes the
// field as Tab does, so what is saved is the price formed from the labour,
// never the labour beside the old cost and price. A figure the field's step
// refuses stops the click: nothing saved, the figure back to be mended.
void TestCustos::aClickFormsThePricesOfTheFigureTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tabFirst");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("stored");
    const QString formed = QStringLiteral("10|5|15|30|30");
    QTest::newRow("tab_e_clique") << QStringLiteral("5") << true << QStringList() << formed;
    QTest::newRow("so_o_clique") << QStringLiteral("5") << false << QStringList() << formed;
    const QStringList refused{
        QStringLiteral("'5,001' não é um valor válido: informe o valor com até duas casas decimais.")};
    QTest::newRow("recusada_so_o_clique") << QStringLiteral("5,001") << false << refused
                                          << QStringLiteral("10|0|10|20|20");
}

// With told empty no answer is queued, so an unexpected box would show up in the comparison. After
// a refusal the edit is still open, the focus is back in the labour field, and the text is there
// as typed.
void TestCustos::aClickFormsThePricesOfTheFigureTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, tabFirst);
    QFETCH(QStringList, told);
    QFETCH(QString, stored);
    AccessoryInEdit accessory;
    TfrmCustos &w = accessory.w;
    QVERIFY(w.edtMObra->hasFocus());
    type(w.edtMObra, typed);
    if (tabFirst)
        pressTab(&w);
    for (int i = 0; i < told.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(storedFigures(), stored);
    if (!told.isEmpty()) {
        QVERIFY(w.btnSalvar->isEnabled());
        QVERIFY(w.edtMObra->hasFocus());
        QCOMPARE(w.edtMObra->text(), typed);
    }
}

// The step that forms the prices lost its connection half-way: the clerk was
// told nothing was written, and the labour stands beside the old cost. The
// next click on "Salvar", the server back, forms the prices first.
void TestCustos::aStepLostHalfWayRunsAgainBeforeTheSave()
{
    AccessoryInEdit accessory;
    TfrmCustos &w = accessory.w;
    type(w.edtMObra, QStringLiteral("5"));
    {
        // Lives in a block of its own so that the fault ends there and the save afterwards finds
        // the server again. The statement it recorded shows that the connection was in fact lost
        // during the step.
        const tests::DroppedBefore lost(tests::DroppedBefore::FromNow{}, 1, false);
        tests::dialogs().answer(Button::Ok);
        pressTab(&w);
        QVERIFY(!lost.statement().isEmpty());
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A conexão com o servidor foi perdida; nada foi gravado. Tente de novo "
                                        "quando o servidor voltar: o programa se conecta outra vez.")});
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("pcusto")).AsString(), QStringLiteral("10"));
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(storedFigures(), QStringLiteral("10|5|15|30|30"));
}

// Leaving "Compra (R$)" by Tab goes on to the labour; leaving it by a click
// must not move the focus away from what was clicked: a click on "Salvar"
// saves at once, and the figure typed after a click on "Pedra" is the stone's.
void TestCustos::aClickLeavingThePurchaseKeepsTheFocusWhereItWasPut_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("stored"); // pcompra|maodeobra|pedra|pcusto|punit
    QTest::newRow("salvar") << QStringLiteral("btnSalvar") << QStringLiteral("12|0|0|12|24");
    QTest::newRow("pedra") << QStringLiteral("edtPedra") << QStringLiteral("12|0|3|15|30");
}

void TestCustos::aClickLeavingThePurchaseKeepsTheFocusWhereItWasPut()
{
    QFETCH(QString, clicked);
    QFETCH(QString, stored);
    AccessoryInEdit accessory;
    TfrmCustos &w = accessory.w;
    QTest::mouseClick(w.edtcompra, Qt::LeftButton);
    type(w.edtcompra, QStringLiteral("12"));
    auto *target = w.findChild<QWidget *>(clicked);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    if (target == w.edtPedra) {
        QCOMPARE(QApplication::focusWidget(), w.edtPedra);
        // Types into whatever has the focus and not into the stone field directly. If the
        // purchase's step had moved the focus on to the labour, the 3 would be stored there and
        // the last comparison would show it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(value(QStringLiteral("concat_ws('|', pcompra, ifnull(maodeobra, 0), ifnull(pedra, 0), "
                                  "pcusto, punit)"),
                   9),
             stored);
}

// "Cancelar" gives the new product up and finishes nothing: no step of the
// fields the focus passes through on the way (no supplier search for the
// supplier nobody typed), and the product on the screen before "Novo" is
// shown again, as it was.
void TestCustos::cancellingANewProductBringsBackTheOneShown()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"), 10, 26, 35);
    TfrmCustos w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("NAVEGAÇÃO"));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("INSERÇÃO"));
    QCOMPARE(QApplication::focusWidget(), w.edtSecao);
    tests::dialogs().setLenient(true);
    QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    QStringList shown;
    // Gathers the texts of all boxes that came up and joins them, so a failure prints what was
    // shown; the expected result is an empty string.
    for (const auto &d : tests::dialogs().take())
        shown << d.text;
    tests::dialogs().setLenient(false);
    QCOMPARE(shown.join(u" / "), QString());
    QCOMPARE(w.lblSituacao->text(), QStringLiteral("NAVEGAÇÃO"));
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("codprod")).AsString(), QStringLiteral("7"));
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL"));
    // The new product was given up before it was posted, so the table still holds the one ring.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), 1);
}

// The manufacturer's code typed, then a click on an offer list's print
// beside it: the click prints, as it does after the field was left, and the
// page the clerk clicked on stays in front. Tab out of the field still brings
// the details forward.
void TestCustos::aClickLeavingTheManufacturerCodeActs()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"), 10, 26, 35);
    TfrmCustos w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QWidget *const configuration = w.pages->currentWidget();
    QTest::mouseClick(w.edtDun, Qt::LeftButton);
    type(w.edtDun, QStringLiteral("DUN"));
    tests::dialogs().setLenient(true);
    QTest::mouseClick(w.btnOfertaFolheado, Qt::LeftButton);
    QStringList shown;
    for (const auto &d : tests::dialogs().take())
        shown << d.text;
    tests::dialogs().setLenient(false);
    // value(0) gives an empty string when no box came up, so a click that was lost fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(shown.value(0), QStringLiteral("Fazer auditoria?"));
    QCOMPARE(w.pages->currentWidget(), configuration);
    QCOMPARE(w.DBEdit2->text(), QStringLiteral("DUN"));

    QTest::mouseClick(w.edtDun, Qt::LeftButton);
    type(w.edtDun, QStringLiteral("DUN2"));
    pressTab(&w);
    QCOMPARE(w.pages->currentWidget()->objectName(), QStringLiteral("Panel3"));
}

// One more test function is defined below this line. Its place makes no difference, since the test
// runner goes by the slots declared in the class.
TARVELO_TEST_MAIN(TestCustos)

// Saving from a field locks the fields: the focus goes once to the first
// control after them, never through the supplier's code, whose leaving looks
// its supplier up again (and opens the search for one not registered); the
// fields that stay open while a product is shown are never locked in passing.
void TestCustos::focusLeavesTheLockedFieldsOnce()
{
    product(7, QStringLiteral("AN0042"), QStringLiteral("ANEL"), 10, 26, 35);
    TfrmCustos w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.edtRefConf->setText(QStringLiteral("AN0042"));
    w.BitBtn1->click();
    w.btnAlterar->click();
    QCOMPARE(QApplication::focusWidget(), w.edtDescricao);

    QStringList moves;
    QStringList locked;
    const auto focus = connect(qApp, &QApplication::focusChanged, &w, [&](QWidget *, QWidget *now) {
        moves << (now ? now->objectName() : QString());
    });
    // An event filter sees a field that is disabled for a moment and enabled again, which a check
    // of isEnabled() at the end would miss. It returns false, so the events still reach the
    // widgets.
    struct Watch : QObject
    {
        QStringList *locked;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::EnabledChange && !static_cast<QWidget *>(o)->isEnabled())
                *locked << o->objectName();
            return false;
        }
    } watch;
    watch.locked = &locked;
    for (QWidget *kept : {static_cast<QWidget *>(w.edtCodFornec), static_cast<QWidget *>(w.DBEdit2),
                          static_cast<QWidget *>(w.edtDun), static_cast<QWidget *>(w.btnProcFornec)})
        kept->installEventFilter(&watch);

    // A changed price makes the save write the product, so the focus is observed during a full
    // save and not one with nothing to do.
    w.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(40);
    w.btnSalvarClick();
    QCOMPARE(value(QStringLiteral("punit"), 7), QStringLiteral("40"));
    QCOMPARE(moves, QStringList{QStringLiteral("btnProcFornec")});
    QCOMPARE(QApplication::focusWidget(), w.btnProcFornec);
    QVERIFY(!w.edtDescricao->isEnabled());
    QVERIFY(w.edtCodFornec->isEnabled());

    // Another product found: the open fields stay as they are.
    product(8, QStringLiteral("AN0043"), QStringLiteral("ANEL LISO"));
    // The list of locked fields is compared after this second find, so it covers both the save and
    // the change of product.
    w.edtRefConf->setText(QStringLiteral("AN0043"));
    w.BitBtn1->click();
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL LISO"));
    QCOMPARE(locked, QStringList());
    disconnect(focus);
}

#include "tst_custos.moc"
