/*
 * Tests the price configuration page of the product window against a small catalogue in the test
 * database. init() empties and refills the product and section tables before a test or data row
 * runs, so the expected figures can be worked out by hand from the parameters it sets. A test
 * builds its own window, finds a product through search(), then compares texts, enabled states and
 * colours, and reads the row back with stored() when the database matters. Message boxes take
 * their answers before the click that raises them, and the texts shown are collected afterwards
 * with takeTexts().
 */
#include "app/logincontext.h"
#include "platform/data/query.h"
#include "registers/products/tfrmcadastroprodutos.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::Button;

namespace {

// Rings of 2,5 g (AN), an accessory priced in dollars (AC), a service sold in
// gold (SE) and a bracelet (BR).
void catalogue()
{
    // Layers differ on purpose: the rings' section carries 2, the bracelets' 1, while accessories
    // and services have none. A product without a layer of its own can therefore be seen taking
    // the value of its section.
    tests::exec(QStringLiteral(
        "insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza) "
        "values (1, 'ANEIS', 'AN', 2, 'S', 'C'), (3, 'ACESSORIOS', 'AC', null, 'N', 'M'), "
        "(4, 'SERVICOS', 'SE', null, 'S', 'M'), (5, 'BRACELETES', 'BR', 1, 'S', 'C')"));
    // The three rings share weight, costs and margins and differ in what the tests probe. The
    // layer is null, 0 and 2; the sale index is empty in the first two and 1.1 in the third; the
    // second one is not sold in gold. Changing a figure here changes the numbers expected in
    // several tests.
    tests::exec(QStringLiteral(
        "insert into cadprod (codprod, Referencia, descricao, codsecao, peso, pcompra, maodeobra, "
        "pedra, outros, MARGELUCROBRUTO, perlucro, vendaemouro, PrecoDolar, VlDollar, camada, "
        "punit, indouro) values "
        "(1, 'AN0001', 'ANEL UM', 1, 2.5, 100, 20, 0, 0, 100, 150, 'S', 'N', null, null, 50, null), "
        "(2, 'AN0002', 'ANEL DOIS', 1, 2.5, 100, 20, 0, 0, 100, 150, 'N', 'N', null, 0, 50, null), "
        "(3, 'AN0003', 'ANEL TRES', 1, 2.5, 100, 20, 0, 0, 100, 150, 'S', 'N', null, 2, 50, 1.1), "
        "(4, 'AC0001', 'BRINCO', 3, 1, 0, 3, 0, 0, 0, 100, 'S', 'S', 10, null, 0, null), "
        "(5, 'SE0001', 'BANHO', 4, 1, 0, 0, 0, 0, 0, 0, 'S', 'N', null, null, 35, null), "
        "(6, 'BR0001', 'PULSEIRA', 5, 3, 10, 0, 0, 0, 100, 150, 'S', 'N', null, null, 9, null)"));
}

// Joins the columns with a bar so that one comparison covers several figures. concat_ws drops
// nulls without leaving a gap, so a column that may be null has to be wrapped in coalesce by the
// caller; otherwise the parts after it shift to the left. The column list is spliced into the SQL,
// which is why expressions work too.
QString stored(int code, const char *columns)
{
    return tests::scalar(QStringLiteral("select concat_ws('|', %1) from cadprod where codprod = ?")
                             .arg(QString::fromLatin1(columns)),
                         {code})
        .toString();
}

// Emits editingFinished by hand, so the step connected to leaving the field runs even in tests
// that never show the window and where no focus moves.
void leave(QLineEdit *edit, const QString &text)
{
    type(edit, text);
    Q_EMIT edit->editingFinished();
}

// Brings the configuration page to the front, types the reference and presses the search button. A
// reference that cannot be found raises a message, so its answer must be queued before this call.
void search(TfrmCadastroProdutos &w, const QString &reference)
{
    w.PageControl->setCurrentWidget(w.TabSheet5);
    type(w.edtRefConf, reference);
    w.BitBtn1->click();
}

// Gives the names of the enabled buttons in the order of the list passed in, so a failed
// comparison tells which button was wrong and the expected lists must follow that same order.
QStringList on(const QList<QAbstractButton *> &buttons)
{
    QStringList names;
    for (QAbstractButton *b : buttons)
        if (b->isEnabled())
            names << b->objectName();
    return names;
}

QStringList navigation(const TfrmCadastroProdutos &w)
{
    return on({w.btnPrimeiro, w.btnAnterior, w.btnProximo, w.btnUltimo});
}

QStringList header(const TfrmCadastroProdutos &w)
{
    return on({w.btnNovoProduto, w.btnAlterarProduto, w.btnSalvarProduto, w.btnCancelarProduto,
               w.btnExcluirProduto, w.btnSairProduto});
}

// The background tells the user which fields take input, so the tests check it apart from
// isEnabled(): a service's final price is enabled yet not white while the service is sold in gold.
bool white(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base) == QColor(Qt::white);
}

// The item is the button's id in the group: 1 answers "Não" in the dollar and gold-sale groups
// used here. A real click is made, so the handlers of the group run as they do for a user.
void choose(QGroupBox *group, int item)
{
    group->findChild<QButtonGroup *>()->button(item)->click();
}

// Same order as in navigation(), since the two lists are compared element by element.
const QStringList kAll = {QStringLiteral("btnPrimeiro"), QStringLiteral("btnAnterior"),
                          QStringLiteral("btnProximo"), QStringLiteral("btnUltimo")};

} // namespace

class TestConfiguracaoProduto : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void searchOpensForEditingAndWritesNothing();
    void searchRefusesUnknownReferences_data();
    void searchRefusesUnknownReferences();
    void navigationFollowsThePrefix();
    void unsavedChangesAreAskedFor_data();
    void unsavedChangesAreAskedFor();
    void typedLayerRecalculatesAndLocksNavigation();
    void accessoryInDollars();
    void serviceFields();
    void savedFigures();
    void sectionLeftReprices();
    void emptyFiguresAreStoredAsZero();
};

// Sets the global login that stands for the user signed in. It runs once, before the first test,
// and the values hold for the whole class.
void TestConfiguracaoProduto::initTestCase()
{
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

// Runs before a test function and before each of its data rows. The tables are emptied before
// catalogue() inserts its fixed codes, so rows left by an earlier test cannot collide with them or
// turn up in the navigation.
void TestConfiguracaoProduto::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadsecao")});
    tests::exec(QStringLiteral("update cadparametos set vldolar = 5, vlourocompra = 200, "
                               "mglucro = 150, mglucroBruto = 100, mglucroAcessorio = 80"));
    catalogue();
}

// Traces the ring through its steps: purchase 100 plus labour 20 is the gross cost 120, doubled by
// the margin of 100 % to 240. A weight of 2.5 g gives 1000 / 2.5 = 400 pieces per kilogram and a
// plating of 1, so the cost is 121 and, with 150 % on top, the final price 302.50. The calculated
// index is 302.5 / 200 = 1.5125, shown as 1,513.
void TestConfiguracaoProduto::searchOpensForEditingAndWritesNothing()
{
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("AN0001"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(header(w), (QStringList{QStringLiteral("btnSalvarProduto"),
                                     QStringLiteral("btnCancelarProduto"),
                                     QStringLiteral("btnExcluirProduto")}));
    // The ring found is the first of its prefix, so there is nothing to step back to and two of
    // the four buttons stay off.
    QCOMPARE(navigation(w), (QStringList{QStringLiteral("btnProximo"), QStringLiteral("btnUltimo")}));
    QCOMPARE(w.lblDescricaoConf->text(), QStringLiteral("ANEL UM"));
    QCOMPARE(w.lblSecaoConf->text(), QStringLiteral("ANEIS"));
    // The listing shows the product found, and only it.
    QCOMPARE(w.qryProd->RecordCount(), 1);
    QCOMPARE(w.qryProd->FieldByName(QStringLiteral("Referencia")).AsString(), QStringLiteral("AN0001"));
    QCOMPARE(w.lblVlOuro->text(), QStringLiteral("200,00"));
    // The layer comes from the section; gross and plated steps ran twice, so
    // the cost holds the folheação 2 × 200 / 400.
    const QList<std::pair<QLineEdit *, const char *>> shown = {
        {w.edtcamada, "2,00"},        {w.edtpesopeca1, "2,50"},   {w.edtpecaporkg1, "400"},
        {w.edtfolheacao1, "1,00"},    {w.edtPrCustoBruto, "120,000"}, {w.edtPrBruto, "240,00"},
        {w.edtprecodecusto, "121,00"}, {w.edtprecofinal1, "302,50"}, {w.edtcalindice1, "1,513"},
        {w.edtvendaindice, "1,500"},  {w.edtValorFolheado, "0,000"}};
    for (const auto &[edit, text] : shown)
        QCOMPARE(edit->objectName() + u'=' + edit->text(),
                 edit->objectName() + u'=' + QString::fromLatin1(text));
    // Sold in gold: no price of its own to type.
    QVERIFY(!w.edtValorFolheado->isEnabled() && !white(w.edtValorFolheado));
    QVERIFY(w.edtcamada->isEnabled() && white(w.edtcamada));
    QVERIFY(!w.edtcompra->isEnabled() && !white(w.edtcompra));
    QVERIFY(!w.edtBanhoS->isEnabled());
    // Nothing reaches the table before "Salvar".
    const QString before = QStringLiteral("nulo|50|2.5|0");
    const char *columns = "coalesce(camada, 'nulo'), punit, peso, folheacao";
    QCOMPARE(stored(1, columns), before);
    w.btnCancelarProduto->click();
    QCOMPARE(stored(1, columns), before);
    QCOMPARE(header(w), (QStringList{QStringLiteral("btnNovoProduto"), QStringLiteral("btnSairProduto")}));
    QVERIFY(!w.edtcamada->isEnabled());
}

// The last two rows would find rings if the reference were used as a pattern or as a beginning.
// The search has to match the whole reference, character by character.
void TestConfiguracaoProduto::searchRefusesUnknownReferences_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("inexistente") << "ZZ9999";
    QTest::newRow("curinga") << "AN%";
    QTest::newRow("prefixo") << "AN";
}

// After a refusal the window is back where it opened: an empty listing, no steps, and just the
// buttons for a new product and for leaving.
void TestConfiguracaoProduto::searchRefusesUnknownReferences()
{
    QFETCH(QString, typed);
    TfrmCadastroProdutos w;
    tests::dialogs().answer(Button::Ok);
    search(w, typed);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Item não encontrado!")});
    QCOMPARE(w.qryProd->RecordCount(), 0);
    QCOMPARE(header(w), (QStringList{QStringLiteral("btnNovoProduto"), QStringLiteral("btnSairProduto")}));
    QCOMPARE(navigation(w), QStringList());
}

// Walks the three rings from first to last and back, checking at the ends which buttons go off.
// The bracelet lies outside the prefix and is not reached by stepping; opened from the listing
// later, it is alone in its own prefix, so qryAcha holds one row and no step is offered.
void TestConfiguracaoProduto::navigationFollowsThePrefix()
{
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("AN0001"));
    w.btnProximo->click();
    QCOMPARE(w.edtRefConf->text(), QStringLiteral("AN0002"));
    QCOMPARE(w.lblDescricaoConf->text(), QStringLiteral("ANEL DOIS"));
    QCOMPARE(navigation(w), kAll);
    // Stepping keeps the product in editing, without "Cancelar".
    QCOMPARE(header(w), (QStringList{QStringLiteral("btnSalvarProduto"),
                                     QStringLiteral("btnExcluirProduto")}));
    // Not sold in gold: the plated price is its price, typed or worked out.
    QCOMPARE(w.edtValorFolheado->text(), QStringLiteral("302,500"));
    // The first ring, sold in gold, had this same field locked, so stepping has to set the fields
    // again for the product reached.
    QVERIFY(w.edtValorFolheado->isEnabled() && white(w.edtValorFolheado));
    w.btnUltimo->click();
    QCOMPARE(w.edtRefConf->text(), QStringLiteral("AN0003"));
    QCOMPARE(navigation(w), (QStringList{QStringLiteral("btnPrimeiro"), QStringLiteral("btnAnterior")}));
    QCOMPARE(w.edtvendaindice->text(), QStringLiteral("1,100")); // a typed index stays
    w.btnPrimeiro->click();
    QCOMPARE(w.edtRefConf->text(), QStringLiteral("AN0001"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList()); // nothing changed by hand, nothing asked
    // Stepped to, a product leaves editing by "Salvar"; one picked in the
    // listing steps through its own prefix.
    QVERIFY(!w.btnCancelarProduto->isEnabled());
    w.btnSalvarProduto->click();
    w.PageControl->setCurrentWidget(w.TabSheet2);
    type(w.edtRef, QStringLiteral("BR0001"));
    QTest::keyClick(w.edtRef, Qt::Key_Return);
    QVERIFY(w.qryProd->Locate(QStringLiteral("Referencia"), QStringLiteral("BR0001")));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(navigation(w), QStringList());
    QCOMPARE(w.qryAcha->RecordCount(), 1);
}

// One row per answer. Cancelling stays on the ring with the typed text, refusing moves on and
// leaves the table alone, accepting saves before moving on.
void TestConfiguracaoProduto::unsavedChangesAreAskedFor_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QString>("storedDescription");
    QTest::newRow("cancelar fica") << int(Button::Cancel) << "AN0001" << "ANEL UM";
    QTest::newRow("não descarta") << int(Button::No) << "AN0002" << "ANEL UM";
    QTest::newRow("sim salva") << int(Button::Yes) << "AN0002" << "ANEL NOVO";
}

void TestConfiguracaoProduto::unsavedChangesAreAskedFor()
{
    QFETCH(int, answer);
    QFETCH(QString, shownAfter);
    QFETCH(QString, storedDescription);
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("AN0001"));
    type(w.edtDescricao, QStringLiteral("ANEL NOVO"));
    // Queued before the step, because the question comes up inside the click and the click does
    // not return until it is answered.
    tests::dialogs().answer(static_cast<Button>(answer));
    w.btnProximo->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O produto atual tem alterações não salvas. Deseja salvá-las?")});
    QCOMPARE(w.edtReferencia->text(), shownAfter);
    QCOMPARE(stored(1, "descricao"), storedDescription);
    if (answer == int(Button::Cancel))
        QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL NOVO"));
}

// The second ring has a stored layer of 0 and opens with the section's 2. Typing 4 doubles the
// plating from 1 to 2, so the cost rises from 121 to 122 and the price to 122 × 2.5 = 305. With a
// change pending, the steps go off until it is saved.
void TestConfiguracaoProduto::typedLayerRecalculatesAndLocksNavigation()
{
    TfrmCadastroProdutos w;
    w.show();
    search(w, QStringLiteral("AN0002"));
    QCOMPARE(navigation(w), kAll);
    w.edtcamada->setFocus();
    leave(w.edtcamada, QStringLiteral("4"));
    QCOMPARE(navigation(w), QStringList());
    QVERIFY(!w.btnAlterarProduto->isEnabled() && w.btnSalvarProduto->isEnabled());
    // Folheação 4 × 200 / 400 = 2, in the cost at once.
    QCOMPARE(w.edtfolheacao1->text(), QStringLiteral("2,00"));
    QCOMPARE(w.edtprecodecusto->text(), QStringLiteral("122,00"));
    QCOMPARE(w.edtprecofinal1->text(), QStringLiteral("305,00"));
    // The weight left: pieces per kilogram from 0,3 g, then the gold-weight
    // step (nothing of it for a piece not sold in gold but the chain).
    leave(w.edtPeso, QStringLiteral("0,3"));
    QCOMPARE(w.edtpecaporkg1->text(), QStringLiteral("3333"));
    QCOMPARE(w.edtpesopeca1->text(), QStringLiteral("0,30"));
}

// The purchase is 10 × 5 = 50 reais, the cost 53 with labour, and the price 53 × 2 = 106 at the
// product's own margin of 100 %; the company's accessory margin of 80 does not replace it.
void TestConfiguracaoProduto::accessoryInDollars()
{
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("AC0001"));
    // U$ 10 at 5,00, labour 3, margin 100 %.
    QCOMPARE(w.edtcompra->text(), QStringLiteral("50,00"));
    QCOMPARE(w.edtPrCustoAC->text(), QStringLiteral("53,00"));
    QCOMPARE(w.PrFinalAC->text(), QStringLiteral("106,000"));
    QVERIFY(w.edtPDollar->isEnabled() && white(w.edtPDollar));
    QVERIFY(!w.edtcompra->isEnabled() && !white(w.edtcompra));
    for (QLineEdit *locked : {w.edtpcompra2, w.edtPrBruto, w.edtmargemdelucro, w.edtValorFolheado,
                              w.edtcamada, w.edtPrFinalSE})
        QVERIFY2(!locked->isEnabled() && !white(locked), qPrintable(locked->objectName()));
    // "Não" in "Preço em Dollar": the purchase is typed in reais.
    choose(w.rgDollar, 1);
    QVERIFY(!w.edtPDollar->isEnabled() && w.edtcompra->isEnabled() && white(w.edtcompra));
    // A negative purchase and a price past the decimals it shows are refused;
    // the figures stay, what was typed stays in its field to be mended.
    tests::dialogs().answer(Button::Ok);
    leave(w.edtcompra, QStringLiteral("-50"));
    QCOMPARE(w.edtcompra->text(), QStringLiteral("-50"));
    // A valid figure has to be accepted without a message. If it were refused, its text would
    // appear among the two expected below.
    leave(w.edtcompra, QStringLiteral("50,00"));
    tests::dialogs().answer(Button::Ok);
    leave(w.PrFinalAC, QStringLiteral("79,5001"));
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("'-50' não é um valor válido: o valor não pode ser negativo."),
                          QStringLiteral("'79,5001' não é um valor válido: informe o valor com até três casas "
                                         "decimais.")}));
    QCOMPARE(w.edtcompra->text(), QStringLiteral("50,00"));
    // A final price typed by hand gives the margin.
    leave(w.PrFinalAC, QStringLiteral("79,5"));
    QCOMPARE(w.edtMargemAC->text(), QStringLiteral("50"));
    w.btnSalvarProduto->click();
    QCOMPARE(stored(4, "pcompra, pcusto, punit, perlucro, PrecoDolar"),
             QStringLiteral("50|53|79.5|50|N"));
}

// A service sold in gold has its bath and labour indices open and its final price locked in
// colour. Turning the gold sale off swaps the two, and the pieces' own price fields stay locked in
// the state checked first.
void TestConfiguracaoProduto::serviceFields()
{
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("SE0001"));
    QCOMPARE(w.edtPrFinalSE->text(), QStringLiteral("35,000"));
    QVERIFY(w.edtBanhoS->isEnabled() && white(w.edtBanhoS));
    QVERIFY(w.edtMObraS->isEnabled() && white(w.edtMObraS));
    QVERIFY(w.edtPrFinalSE->isEnabled() && !white(w.edtPrFinalSE));
    for (QLineEdit *locked : {w.edtcamada, w.edtfolheacao1, w.edtcompra, w.edtpcompra2,
                              w.edtPDollarBR, w.edtvendaindice})
        QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
    // Not sold in gold: the price is typed, the indices locked.
    choose(w.rgVendaEmOuro2, 1);
    QVERIFY(w.edtPrFinalSE->isEnabled() && white(w.edtPrFinalSE));
    QVERIFY(!w.edtBanhoS->isEnabled() && !w.edtMObraS->isEnabled());
    // The window holds two gold-sale groups. The click went to the other one, so this checks that
    // they stay in step.
    QVERIFY(!w.rgVendaEmOuro->findChild<QButtonGroup *>()->button(0)->isChecked());
    // The weight does not reprice a service.
    leave(w.edtPeso, QStringLiteral("0,3"));
    QCOMPARE(w.edtpecaporkg1->text(), QStringLiteral("3333"));
    QCOMPARE(w.edtPrFinalSE->text(), QStringLiteral("35,000"));
}

// Saves a ring straight after the search, with nothing typed. The formed figures reach the table
// this way: the layer 2 replaces the stored 0, and the price 302.5 replaces the 50 of the
// catalogue.
void TestConfiguracaoProduto::savedFigures()
{
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("AN0002"));
    w.btnSalvarProduto->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(stored(2, "camada, folheacao, PRCUSTOBRUTO, pcusto, PRBRUTO, punit, indouro"),
             QStringLiteral("2|1|120|121|240|302.5|1.5"));
    QCOMPARE(header(w), (QStringList{QStringLiteral("btnNovoProduto"), QStringLiteral("btnSairProduto")}));
    // After the save the prefix can be stepped through again.
    QCOMPARE(navigation(w), kAll);
}

// This ring has its own layer and a typed index of 1.1. After the section is left, the index has
// to survive, the cost has to be 120 + 1 = 121, and the plated price is saved as 0 because the
// piece is sold in gold.
void TestConfiguracaoProduto::sectionLeftReprices()
{
    TfrmCadastroProdutos w;
    w.PageControl->setCurrentWidget(w.TabSheet2);
    type(w.edtRef, QStringLiteral("AN0003"));
    QTest::keyClick(w.edtRef, Qt::Key_Return);
    QVERIFY(w.qryProd->Locate(QStringLiteral("Referencia"), QStringLiteral("AN0003")));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(navigation(w), (QStringList{QStringLiteral("btnPrimeiro"), QStringLiteral("btnAnterior")}));
    w.btnAlterarProduto->click();
    leave(w.edtSecao, QStringLiteral("1"));
    // Sold in gold: the gold-weight step, then the gross and plated steps once
    // more, so the cost holds the folheação; the reference and margins stay.
    w.btnSalvarProduto->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(stored(3, "Referencia, perlucro, MARGELUCROBRUTO, folheacao, pcusto, punit, indouro"),
             QStringLiteral("AN0003|150|100|1|121|0|1.1"));
}

// A product whose figures were never formed: the steps set each empty field
// to 0 before reading it, so the product is saved with 0 where it had
// nothing; and the search gives every product of the reference (one written
// by another program, here) the weight of the one it found.
void TestConfiguracaoProduto::emptyFiguresAreStoredAsZero()
{
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, "
                               "cormiudeza) values (6, 'PINGENTES', 'PG', null, 'N', 'C')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, peso, "
                               "vendaemouro) values (7, 'PG0001', 'PINGENTE', 6, 3, 'N'), "
                               "(8, 'PG0001', 'PINGENTE DE OUTRO SISTEMA', 6, 5, 'N')"));
    // coalesce tells a null from a stored 0, which is the whole point of the comparison at the
    // end.
    const char *figures = "coalesce(pcusto, 'nulo'), coalesce(perlucro, 'nulo'), "
                          "coalesce(folheacao, 'nulo'), coalesce(MARGELUCROBRUTO, 'nulo'), "
                          "coalesce(PRCUSTOBRUTO, 'nulo'), coalesce(PRBRUTO, 'nulo'), "
                          "coalesce(punit, 'nulo')";
    TfrmCadastroProdutos w;
    search(w, QStringLiteral("PG0001"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Product 8 was inserted with a weight of 5. The search found product 7, which weighs 3, and
    // that write happens before any save.
    QCOMPARE(stored(8, "peso"), QStringLiteral("3"));
    w.btnSalvarProduto->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(stored(7, figures), QStringLiteral("0|0|0|0|0|0|0"));
}

// The include of the moc output that closes the file is needed because the Q_OBJECT class is
// declared in a source file rather than in a header.
TARVELO_TEST_MAIN(TestConfiguracaoProduto)

#include "tst_configuracaoproduto.moc"
