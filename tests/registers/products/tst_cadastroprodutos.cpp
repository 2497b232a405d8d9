/*
 * Tests the product register's window against a database: typing, saving, uniqueness, barcodes,
 * deletion, the listing and its printed lists. The tests start from the tables init prepares, add
 * the rows they need, drive TfrmCadastroProdutos through its public controls and then compare
 * controls, dialog texts and stored rows. Answers to dialogs are queued before the action that
 * opens them, because a click does not return while a modal dialog is open. Two tests run a second
 * connection beside the window to see how simultaneous saves are settled.
 */
#include "app/logincontext.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"
#include "registers/products/tfrmcadastroprodutos.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::Button;

namespace {

// Inserts a product with fixed figures that can be recognised later: margins 33 and 44, weight 2
// and price 10. The margins differ from the 150, 100 and 80 that init puts in the parameters, so a
// row still reading 33 and 44 was not recalculated. The supplier is 0, and a maker or barcode left
// out is stored as an empty string, not as NULL.
void registered(int code, const char *reference, const char *description, int section = 1,
                const char *maker = "", const char *ean = "")
{
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, "
                               "codfornec, codfabricante, ean13, perlucro, MARGELUCROBRUTO, "
                               "peso, punit) values (?, ?, ?, ?, 0, ?, ?, 33, 44, 2, 10)"),
                {code, QString::fromLatin1(reference), QString::fromLatin1(description), section,
                 QString::fromLatin1(maker), QString::fromLatin1(ean)});
}

// Reads the named columns of a product as one string joined by bars, for example "AN0040|33|44".
// concat_ws skips a NULL together with its separator, so a NULL column makes the string one part
// shorter, while an empty string keeps its place. The column list goes into the SQL as text; only
// the code is bound.
QString row(int code, const char *columns)
{
    return tests::scalar(QStringLiteral("select concat_ws('|', %1) from cadprod where codprod = ?")
                             .arg(QString::fromLatin1(columns)),
                         {code})
        .toString();
}

// Plays the part of typing and then moving on. Most windows here are not shown, so no focus change
// can be relied on to end the edit; the signal is emitted by hand, and the window's checks for the
// field run on it.
void leave(QLineEdit *edit, const QString &text)
{
    type(edit, text);
    Q_EMIT edit->editingFinished();
}

// The header buttons that are enabled, by their names.
QStringList buttonsOn(const TfrmCadastroProdutos &w)
{
    QStringList on;
    // Dropping three letters in front and seven behind turns btnNovoProduto into Novo. The order
    // of this list is the order of the result, so the expected lists must follow it.
    for (QPushButton *b : {w.btnNovoProduto, w.btnAlterarProduto, w.btnSalvarProduto,
                           w.btnCancelarProduto, w.btnExcluirProduto, w.btnSairProduto})
        if (b->isEnabled())
            on << b->objectName().mid(3).chopped(7);
    return on;
}

// Opens a product from the listing: types its reference, presses Return, moves the query to the
// row and signals the double click. Locate has to come before the signal, which carries no row of
// its own. A failing QVERIFY returns from this function alone, and the calling test goes on.
void pick(TfrmCadastroProdutos &w, const QString &reference)
{
    type(w.edtRef, reference);
    QTest::keyClick(w.edtRef, Qt::Key_Return);
    QVERIFY(w.qryProd->Locate(QStringLiteral("Referencia"), reference));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
}

// The names of the controls Tab reaches, from `from` on, `count` of them
// (backwards for a negative count), as the focus chain gives them.
QStringList tabStops(QWidget *from, int count)
{
    // The starting control is the first name, so a count of 3 gives it and the two stops after it,
    // and -2 gives it and the stop before it.
    QStringList names{from->objectName()};
    QWidget *w = from;
    while (names.size() < qAbs(count)) {
        w = count > 0 ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring. Back at the start there is nothing more to find, and the
        // result is shorter than asked.
        if (w == from)
            break;
        // isVisibleTo is asked because the window itself may not have been shown, and isVisible
        // would then be false for all its controls. Controls on a tab page that is not the current
        // one still drop out. A control with a focus proxy is passed over, since it hands its
        // focus to another.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy() &&
            w->isVisibleTo(w->window()))
            names << w->objectName();
    }
    return names;
}

} // namespace

// A slot ending in _data fills the table whose rows Qt Test feeds one by one to the slot of the
// same name. init runs again before each of those rows, so a row does not see the products the one
// before it saved.
class TestCadastroProdutos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void newProductFromItsSection();
    void twoStationsProposedOneReference();
    void buttonsFollowTheRecord();
    void tabOrderLeadsWithWhatIsTyped();
    void uniquenessChecks_data();
    void uniquenessChecks();
    void sectionLeftWhileEditing();
    void unknownCodesOfferTheirLists();
    void fieldsOnEntering();
    void shortInternalBarcode_data();
    void shortInternalBarcode();
    void shortCodeDrawnUnderLock_data();
    void shortCodeDrawnUnderLock();
    void deletion_data();
    void deletion();
    void listingFiltersAndPick();
    void printedList_data();
    void printedList();
    void departmentNarrowsSections();
    void ncmTypedAsDigitsAndLastSale();
    void oneSectionListIgnoresTheOtherBoxes();
};

// Runs once, before the other slots. The login is kept in variables outside the class, so it holds
// for the windows of all the tests.
void TestCadastroProdutos::initTestCase()
{
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

void TestCadastroProdutos::init()
{
    // This init hides the one of the base class, so that one has to be called by name.
    tests::TestCase::init();
    // The item tables are emptied too: a leftover line for product 1 in nfentradasitens would turn
    // an expected delete into a refusal.
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadsecao"), QStringLiteral("caddepartamento"),
                     QStringLiteral("pedidoitens"), QStringLiteral("nfsaidasitens"),
                     QStringLiteral("nfentradasitens")});
    // Three different margins, so that a stored value tells which was used: 150 and 100 for an
    // ordinary section, 80 for accessories.
    tests::exec(QStringLiteral("update cadparametos set mglucro = 150, mglucroBruto = 100, "
                               "mglucroAcessorio = 80"));
    // The abbreviations AN and PG begin the references proposed for each section. The flags also
    // differ, S and C against N and M, so a saved product shows which section it took them from.
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "vendaemouro, cormiudeza) values (1, 'ANEIS', 'AN', 2, 'S', 'C'), "
                               "(2, 'PQ PINGENTES', 'PG', 1, 'N', 'M')"));
}

void TestCadastroProdutos::newProductFromItsSection()
{
    registered(1, "AN0040", "ANEL ANTIGO");
    TfrmCadastroProdutos w;
    QCOMPARE(w.PageControl->currentWidget(), w.TabSheet1);
    w.btnNovoProduto->click();
    // Leaving the section field proposes the reference: the highest of section 1 is AN0040, so the
    // next is AN0041.
    leave(w.edtSecao, QStringLiteral("1"));
    QCOMPARE(w.edtReferencia->text(), QStringLiteral("AN0041"));
    QCOMPARE(w.lblSecao->text(), QStringLiteral("ANEIS"));
    // A reference typed by hand stays when the field is entered and left.
    leave(w.edtReferencia, QStringLiteral("AN0100"));
    QCOMPARE(w.edtReferencia->text(), QStringLiteral("AN0100"));
    type(w.edtDescricao, QStringLiteral("anel novo"));
    // An emptied weight is stored as 1, the figure after the two margins in the row expected
    // below.
    w.edtPeso->clear();
    w.btnSalvarProduto->click();
    // Saving a complete product is silent; a dialog here would mean that one of the checks
    // objected.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const QString code =
        tests::scalar(QStringLiteral("select codprod from cadprod where Referencia = 'AN0100'"))
            .toString();
    QVERIFY(!code.isEmpty());
    // The description typed in small letters ends up in capitals. The S and C after INTEIRO and
    // the 2 near the end come from section 1, and 150 and 100 are the margins set by init. The
    // date is compared with the program's own clock, so the test does not depend on the day it
    // runs.
    QCOMPARE(row(code.toInt(), "descricao, revenda, TabPreco, und, cst, TipoFracionamento, "
                               "vendaemouro, cormiudeza, perlucro, MARGELUCROBRUTO, peso, punit, "
                               "camada, dtcadastro"),
             QStringLiteral("ANEL NOVO|S|S|UN|60|INTEIRO|S|C|150|100|1|0|2|")
                 + platform::Clock::today().toString(Qt::ISODate));
    QCOMPARE(buttonsOn(w), (QStringList{QStringLiteral("Novo"), QStringLiteral("Sair")}));
    // After the save the listing's query already holds the new product, without another search.
    QVERIFY(w.qryProd->Locate(QStringLiteral("Referencia"), QStringLiteral("AN0100")));
}

// Another workstation saves a product of the same section while this one
// types its own: both were proposed AN0041. The save that comes second waits
// for the other's, takes the next reference and says so.
void TestCadastroProdutos::twoStationsProposedOneReference()
{
    registered(1, "AN0040", "ANEL ANTIGO");
    TfrmCadastroProdutos w;
    w.btnNovoProduto->click();
    leave(w.edtSecao, QStringLiteral("1"));
    QCOMPARE(w.edtReferencia->text(), QStringLiteral("AN0041"));
    type(w.edtDescricao, QStringLiteral("anel novo"));
    // The insert must go through the connection handed in: a lock held on the window's own
    // connection would not make the window's save wait.
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into cadprod (Referencia, descricao, codsecao) "
                           "values ('AN0041', 'ANEL DA OUTRA', 1)",
                           {}, &connection);
    }));
    // The other insert has to be in place before this save starts; otherwise this save could come
    // first and keep AN0041.
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvarProduto->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A referência AN0041 foi gravada em outro produto enquanto "
                                        "este era digitado; este produto ficou com a referência "
                                        "AN0042.")});
    // Sorting by reference makes the joined text independent of the order in which the rows were
    // stored. The other station's AN0041 is untouched, and this product has moved on to AN0042.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat(Referencia, ' ', descricao) "
                                          "order by Referencia separator ', ') from cadprod"))
                 .toString(),
             QStringLiteral("AN0040 ANEL ANTIGO, AN0041 ANEL DA OUTRA, AN0042 ANEL NOVO"));
}

// Takes the window through its states in turn: nothing chosen, a product picked, editing, and
// cancelled. Novo stays available while a product is only being looked at, but during an edit just
// saving, cancelling and deleting are. Cancelling goes back to nothing chosen, so Alterar needs a
// new pick.
void TestCadastroProdutos::buttonsFollowTheRecord()
{
    registered(1, "AN0040", "ANEL");
    TfrmCadastroProdutos w;
    QCOMPARE(buttonsOn(w), (QStringList{QStringLiteral("Novo"), QStringLiteral("Sair")}));
    QVERIFY(!w.edtDescricao->isEnabled());
    pick(w, QStringLiteral("AN0040"));
    QCOMPARE(buttonsOn(w), (QStringList{QStringLiteral("Novo"), QStringLiteral("Alterar"),
                                        QStringLiteral("Sair")}));
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL"));
    w.btnAlterarProduto->click();
    QCOMPARE(buttonsOn(w), (QStringList{QStringLiteral("Salvar"), QStringLiteral("Cancelar"),
                                        QStringLiteral("Excluir")}));
    QVERIFY(w.edtDescricao->isEnabled() && w.edtCodSisFortes->isEnabled());
    // A save without a description does nothing.
    w.edtDescricao->clear();
    w.btnSalvarProduto->click();
    // Salvar still enabled shows that the edit was not closed by the save that did nothing.
    QVERIFY(w.btnSalvarProduto->isEnabled());
    w.btnCancelarProduto->click();
    QCOMPARE(buttonsOn(w), (QStringList{QStringLiteral("Novo"), QStringLiteral("Sair")}));
    // The description cleared in the window never reached the table.
    QCOMPARE(row(1, "descricao"), QStringLiteral("ANEL"));
}

// A new product is typed from its section, an edit starts at the description
// and reaches the section as the tenth stop; each order holds until the next command.
void TestCadastroProdutos::tabOrderLeadsWithWhatIsTyped()
{
    registered(1, "AN0040", "ANEL");
    TfrmCadastroProdutos w;
    const QStringList newOrder{QStringLiteral("edtSecao"), QStringLiteral("edtDescricao"),
                               QStringLiteral("edtReferencia")};
    w.btnNovoProduto->click();
    QCOMPARE(tabStops(w.edtSecao, 3), newOrder);
    // With -2 the last name is the stop before the section, and it must not be an edit. If there
    // were no other stop, the last name would be edtSecao itself and the check would fail.
    QVERIFY(!tabStops(w.edtSecao, -2).last().startsWith(u"edt")); // first of the page
    w.btnCancelarProduto->click();
    pick(w, QStringLiteral("AN0040"));
    w.btnAlterarProduto->click();
    QCOMPARE(tabStops(w.edtDescricao, 10),
             (QStringList{QStringLiteral("edtDescricao"), QStringLiteral("edtReferencia"),
                          QStringLiteral("edtDescrResumida"), QStringLiteral("edtCodFornec"),
                          QStringLiteral("btnProcFornec"), QStringLiteral("edtPeso"),
                          QStringLiteral("edtEan13"), QStringLiteral("btnGerar"),
                          QStringLiteral("edtDun"), QStringLiteral("edtSecao")}));
    QVERIFY(!tabStops(w.edtDescricao, -2).last().startsWith(u"edt"));
    w.btnCancelarProduto->click();
    // Novo comes again after an edit, to show that the order set by Alterar does not linger.
    w.btnNovoProduto->click();
    QCOMPARE(tabStops(w.edtSecao, 3), newOrder);
    QVERIFY(!tabStops(w.edtSecao, -2).last().startsWith(u"edt"));
    w.btnCancelarProduto->click();
}

void TestCadastroProdutos::uniquenessChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("editingTheOwner"); // else a new product
    // The message expected; an empty text means the value is accepted without a dialog.
    QTest::addColumn<QString>("told");
    QTest::newRow("referencia_de_outro") << "edtReferencia" << "AN0040" << false
                                         << "Já existe essa referência para outro produto.";
    // A product may keep its own reference: here AN0040 belongs to the very product being edited.
    QTest::newRow("referencia_propria") << "edtReferencia" << "AN0040" << true << "";
    // The edit named edtDun is the one compared with codfabricante, which is FAB-1 on product 1.
    QTest::newRow("fabricante_de_outro") << "edtDun" << "FAB-1" << false
                                         << "Já existe esse Código do Fabricante para outro produto.";
    QTest::newRow("barras_de_outro") << "edtEan13" << "7890000000017" << false
                                     << "Já existe esse Código de Barras para outro produto.";
    // Product 2 is stored with the barcode 0 as well, yet typing 0 brings no message: it is not
    // held to be unique.
    QTest::newRow("barras_zero_nao_testa") << "edtEan13" << "0" << false << "";
    QTest::newRow("barras_novo") << "edtEan13" << "7890000000024" << false << "";
}

void TestCadastroProdutos::uniquenessChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, editingTheOwner);
    QFETCH(QString, told);
    registered(1, "AN0040", "ANEL", 1, "FAB-1", "7890000000017");
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, ean13) "
                               "values (2, 'ZZ0001', 'OUTRO', '0')"));
    TfrmCadastroProdutos w;
    if (editingTheOwner) {
        pick(w, QStringLiteral("AN0040"));
        w.btnAlterarProduto->click();
    } else {
        w.btnNovoProduto->click();
    }
    // An answer is queued only where a message is expected, so that none is left waiting for a
    // dialog that does not come.
    if (!told.isEmpty())
        tests::dialogs().answer(Button::Ok);
    // The row names the control by its object name, so another edit can be covered by adding a row
    // alone.
    leave(w.findChild<QLineEdit *>(field), value);
    QCOMPARE(tests::dialogs().takeTexts(), told.isEmpty() ? QStringList() : QStringList{told});
    // A refused value also disables Salvar, so it cannot be saved by ignoring the message; an
    // accepted one leaves it enabled.
    QCOMPARE(w.btnSalvarProduto->isEnabled(), told.isEmpty());
    w.btnCancelarProduto->click();
}

// Leaving the section field during an edit changes the product only when the section is a
// different one. With section 1 again, the reference and the margins 33 and 44 stay. With section
// 2 the highest reference there, PG0007, leads to PG0008, and the margins and both flags are taken
// anew.
void TestCadastroProdutos::sectionLeftWhileEditing()
{
    registered(1, "AN0040", "ANEL");
    registered(2, "PG0007", "PINGENTE", 2);
    TfrmCadastroProdutos w;
    pick(w, QStringLiteral("AN0040"));
    w.btnAlterarProduto->click();
    leave(w.edtSecao, QStringLiteral("1"));
    w.btnSalvarProduto->click();
    QCOMPARE(row(1, "Referencia, perlucro, MARGELUCROBRUTO"), QStringLiteral("AN0040|33|44"));
    // Moved to another section: that section's reference and margins ("PQ"
    // takes the accessory margin).
    pick(w, QStringLiteral("AN0040"));
    w.btnAlterarProduto->click();
    leave(w.edtSecao, QStringLiteral("2"));
    w.btnSalvarProduto->click();
    // The first margin is the 80 for accessories, and the gross margin becomes 0 instead of the
    // 100 an ordinary section gets.
    QCOMPARE(row(1, "Referencia, perlucro, MARGELUCROBRUTO, vendaemouro, cormiudeza"),
             QStringLiteral("PG0008|80|0|N|M"));
}

// None of the three codes is known, and for each the window asks whether to look in a list. Every
// answer is No, queued just before the field it belongs to. The texts are compared together at the
// end, so their order counts too.
void TestCadastroProdutos::unknownCodesOfferTheirLists()
{
    TfrmCadastroProdutos w;
    w.btnNovoProduto->click();
    tests::dialogs().answer(Button::No);
    leave(w.edtSecao, QStringLiteral("77"));
    tests::dialogs().answer(Button::No);
    leave(w.edtCodFornec, QStringLiteral("55"));
    tests::dialogs().answer(Button::No);
    leave(w.edtMercosul, QStringLiteral("99999999"));
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{
                 QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?"),
                 QStringLiteral("Não foi encontrada esse fornecedor. Deseja procurar em uma lista?"),
                 QStringLiteral("Não foi encontra este código no sistema. Deseja procurar em uma "
                                "lista?")}));
    QCOMPARE(w.edtSecao->text(), QStringLiteral("77")); // left as typed
    w.btnCancelarProduto->click();
}

void TestCadastroProdutos::fieldsOnEntering()
{
    registered(1, "AN0040", "ANEL ANTIGO");
    TfrmCadastroProdutos w;
    // This test depends on real focus changes, which Qt delivers only in an active window; hence
    // it shows the window, activates it and waits before going on.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnNovoProduto->click();
    leave(w.edtSecao, QStringLiteral("1"));
    // The focus has to be elsewhere first, so that setting it on the reference below really is an
    // entry into that field.
    w.edtDescricao->setFocus();
    // Typing nothing clears the proposal, and the dataset must follow: the next check reads the
    // field there, not the text of the control.
    type(w.edtReferencia, QString());
    QCOMPARE(w.tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(), QString());
    // An empty reference gets the proposal on entering it.
    w.edtReferencia->setFocus();
    QCOMPARE(w.edtReferencia->text(), QStringLiteral("AN0041"));
    // The section is yellow while focused.
    w.edtDescricao->setFocus();
    w.edtSecao->setFocus();
    QCOMPARE(w.edtSecao->palette().color(QPalette::Base), QColor(Qt::yellow));
    w.edtDescricao->setFocus();
    QCOMPARE(w.edtSecao->palette().color(QPalette::Base), QColor(Qt::white));
    w.btnCancelarProduto->click();
    // The listing's two search fields empty each other; Down goes to the grid.
    w.PageControl->setCurrentWidget(w.TabSheet2);
    w.edtLocalizaProduto->setFocus();
    type(w.edtLocalizaProduto, QStringLiteral("ANEL"));
    w.edtRef->setFocus();
    QCOMPARE(w.edtLocalizaProduto->text(), QString());
    type(w.edtRef, QStringLiteral("AN"));
    w.edtLocalizaProduto->setFocus();
    QCOMPARE(w.edtRef->text(), QString());
    QTest::keyClick(w.edtLocalizaProduto, Qt::Key_Down);
    QVERIFY(w.DBGrid1->hasFocus());
}

// "Gerar" draws the next short internal code: one more than the highest of
// the codes shorter than seven characters. The company's barcode counter is
// left as it is.
void TestCadastroProdutos::shortInternalBarcode_data()
{
    QTest::addColumn<QStringList>("stored"); // the products' barcodes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // Only 5 and 12 are short numbers here: the long code has 13 characters and SEM GTIN has
    // eight, and the empty one adds nothing. The highest is 12, so the next is 13. The comparison
    // has to be by number, as 5 sorts after 12 as text and would lead to 6.
    const QStringList some{"5", "12", "7890000000017", "SEM GTIN", ""};
    QTest::newRow("vazio_recebe_o_proximo") << some << "" << "13";
    // A short code already in the edit is replaced. The 123 is only typed, not stored, so it does
    // not raise the next code to 124.
    QTest::newRow("curto_recebe_o_proximo") << some << "123" << "13";
    // Seven characters is the shortest length that is left alone.
    QTest::newRow("sete_ou_mais_fica") << some << "1234567" << "1234567";
    // With no short code stored, the numbering begins at 1.
    QTest::newRow("nenhum_curto_recebe_1") << QStringList{"7890000000017"} << "" << "1";
}

void TestCadastroProdutos::shortInternalBarcode()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    // i starts at 0 while products start at 1, so the first barcode goes to product 1 with the
    // reference AN0001.
    for (int i = 0; i < stored.size(); ++i)
        tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, ean13) "
                                   "values (?, concat('AN000', ?), 'X', 1, ?)"),
                    {i + 1, i + 1, stored[i]});
    tests::exec(QStringLiteral("update cadparametos set BarrasAtual = 789000000002"));
    TfrmCadastroProdutos w;
    w.btnNovoProduto->click();
    type(w.edtEan13, typed);
    w.btnGerar->click();
    QCOMPARE(w.edtEan13->text(), after);
    QCOMPARE(tests::scalar(QStringLiteral("select BarrasAtual from cadparametos")).toString(),
             QStringLiteral("789000000002"));
    w.btnCancelarProduto->click();
}

// Another workstation saving a product with the short code 13 holds its
// transaction open. "Gerar" waits for it and draws 14; a product that drew 13
// before then waits for it at its save, takes 14 and says so.
void TestCadastroProdutos::shortCodeDrawnUnderLock_data()
{
    QTest::addColumn<bool>("drawnBefore");
    QTest::newRow("gerar_espera") << false;
    QTest::newRow("salvar_espera") << true;
}

void TestCadastroProdutos::shortCodeDrawnUnderLock()
{
    QFETCH(bool, drawnBefore);
    // With 5 and 12 stored, 13 is the next short code until the other station takes it.
    registered(1, "AN0001", "A", 1, "", "5");
    registered(2, "AN0002", "B", 1, "", "12");
    TfrmCadastroProdutos w;
    pick(w, QStringLiteral("AN0001"));
    w.btnAlterarProduto->click();
    // Here the window draws 13 while it is still free, so the clash comes to light only at the
    // save.
    if (drawnBefore) {
        w.btnGerar->click();
        QCOMPARE(w.edtEan13->text(), QStringLiteral("13"));
    }
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::sql::run("insert into cadprod (codprod, Referencia, descricao, codsecao, ean13) "
                           "values (3, 'AN0003', 'C', 1, '13')",
                           {}, &connection);
    }));
    other.waitUntilReached();
    // Here the draw itself meets the other station's insert. By the time it gets its answer 13 is
    // taken, so it gives 14 and the save has nothing to announce.
    if (!drawnBefore) {
        w.btnGerar->click();
        QCOMPARE(w.edtEan13->text(), QStringLiteral("14"));
    }
    if (drawnBefore)
        tests::dialogs().answer(Button::Ok);
    w.btnSalvarProduto->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             drawnBefore ? QStringList{QStringLiteral("O código de barras 13 foi gravado em outro produto "
                                                      "enquanto este era digitado; este produto ficou com o "
                                                      "código 14.")}
                         : QStringList{});
    // In product order: 14 on the edited product 1 in place of its 5, the untouched 12 on product
    // 2, and 13 on the other station's product 3. Both data rows end in the same table; only the
    // notice differs.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(ean13 order by codprod) from cadprod")).toString(),
             QStringLiteral("14,12,13"));
}

void TestCadastroProdutos::deletion_data()
{
    QTest::addColumn<QString>("usedIn"); // "" none
    // Test data can carry an int without registering a type; deletion() casts it back to Button.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("left");
    // Answering No also ends in a message, so two texts are expected here as well, and the one
    // product stays.
    QTest::newRow("nao_aborta") << "" << int(Button::No)
                                << QStringList{QStringLiteral("Tem certeza de que quer excluir esse produto?"),
                                               QStringLiteral("Processo abortado com sucesso.")}
                                << 1;
    // The refusal is the second text: the question comes first, and the entry invoice stops the
    // delete only after a Yes.
    QTest::newRow("nota_de_entrada_recusa")
        << "nfentradasitens" << int(Button::Yes)
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse produto?"),
                       QStringLiteral("Não será possível excluir este produto por conta de ele "
                                      "estar presente em alguma nota fiscal de entrada.")}
        << 1;
    QTest::newRow("exclui") << "" << int(Button::Yes)
                            << QStringList{QStringLiteral("Tem certeza de que quer excluir esse produto?"),
                                           QStringLiteral("Produto excluído com sucesso.")}
                            << 0;
}

void TestCadastroProdutos::deletion()
{
    QFETCH(QString, usedIn);
    QFETCH(int, answer);
    QFETCH(QStringList, told);
    QFETCH(int, left);
    registered(1, "AN0040", "ANEL");
    // A table name cannot be bound as a parameter, so it is put into the SQL text. The line names
    // product 1, the one deleted below.
    if (!usedIn.isEmpty())
        tests::exec(QStringLiteral("insert into %1 (codprod) values (1)").arg(usedIn));
    TfrmCadastroProdutos w;
    pick(w, QStringLiteral("AN0040"));
    w.btnAlterarProduto->click();
    // What the clerk typed after "Alterar" is theirs to give up: a delete
    // the program refuses leaves it in the fields, still to be saved.
    w.edtDescricao->setFocus();
    // end(false) puts the cursor after the text without selecting it, so the keys add to ANEL and
    // give ANEL LISO instead of replacing it.
    w.edtDescricao->end(false);
    QTest::keyClicks(w.edtDescricao, QStringLiteral(" LISO"));
    // The first answer goes to the question and the second, Ok, to the message that follows it in
    // all three rows.
    tests::dialogs().answer(static_cast<Button>(answer));
    tests::dialogs().answer(Button::Ok);
    w.btnExcluirProduto->click();
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod")).toInt(), left);
    // Excluir ends up disabled in all three rows, also where the product is still in the table.
    QCOMPARE(w.btnExcluirProduto->isEnabled(), false);
    if (!usedIn.isEmpty())
        QCOMPARE(w.edtDescricao->text(), QStringLiteral("ANEL LISO"));
    // Where the edit is still open it is given up before the window is destroyed; after a
    // completed delete there may be nothing to cancel.
    if (w.btnCancelarProduto->isEnabled())
        w.btnCancelarProduto->click();
}

void TestCadastroProdutos::listingFiltersAndPick()
{
    // The references run from AN0001 to AN0205, padded to four digits. The pointer qPrintable
    // gives is valid until registered() returns, and by then the text has been copied.
    for (int i = 1; i <= 205; ++i)
        registered(i, qPrintable(QStringLiteral("AN%1").arg(i, 4, 10, QLatin1Char('0'))), "ANEL");
    tests::exec(QStringLiteral("update cadprod set qtestoque = -1 where codprod = 3"));
    TfrmCadastroProdutos w;
    QCOMPARE(w.qryProd->RecordCount(), 205); // no limit here
    QCOMPARE(w.Label21->text(), QStringLiteral("205"));
    w.CheckBox1->click();
    // No product was given any stock, so the box for products in stock leaves an empty listing.
    QCOMPARE(w.qryProd->RecordCount(), 0);
    w.CheckBox4->click(); // negative stock unticks the other
    QVERIFY(!w.CheckBox1->isChecked());
    // Only product 3, set to -1 above, has negative stock.
    QCOMPARE(w.qryProd->RecordCount(), 1);
    QCOMPARE(w.Label21->text(), QStringLiteral("1"));
    // One row is left, so the double click can only mean product 3; it also brings the first page
    // to the front.
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(w.DBText2->text(), QStringLiteral("3"));
    QCOMPARE(w.PageControl->currentWidget(), w.TabSheet1);
}

void TestCadastroProdutos::printedList_data()
{
    QTest::addColumn<bool>("bySection");
    QTest::addColumn<QString>("paper");
    // The expected paper gives for each text its print row and the columns it spans, so a column
    // that moves fails the test just as a wrong word does: AN0001 has six characters and stands at
    // 1..6. The list of one section shows the unit and the price, 10,00 from the punit that
    // registered() stores.
    QTest::newRow("uma_secao_com_precos") << true << QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  RELACAO DE PRODUTOS\n"
        u"02  39..57          33  Departamento: TODOS\n"
        u"02  87..100         32  Pagina: 1 de 1\n"
        u"04  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"05  1..28+8          9  Secao: ANEIS\n"
        u"07  1..10           33  REFERENCIA\n"
        u"07  15..18          33  UND.\n"
        u"07  20..28          33  DESCRICAO\n"
        u"07  90..94          33  PRECO\n"
        u"08  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"09  1..6            32  AN0001\n"
        u"09  15..16          32  UN\n"
        u"09  20..25          32  ANEL A\n"
        u"09  90..94          32  10,00\n"
        u"10  1..6            32  AN0002\n"
        u"10  15..16          32  UN\n"
        u"10  20..25          32  ANEL B\n"
        u"10  90..94          32  10,00\n");
    // With no section chosen the list shows code and stock in place of unit and price, and repeats
    // the column headings under each section. The stock is 1.5 times the code, so product 2 reads
    // 3,000, product 1 reads 1,500 and product 3 reads 4,500.
    QTest::newRow("todas_as_secoes") << false << QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  RELACAO DE PRODUTOS\n"
        u"02  39..57          33  Departamento: TODOS\n"
        u"02  87..100         32  Pagina: 1 de 1\n"
        u"04  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"05  1..28+8          9  Secao: ANEIS\n"
        u"07  1..6            33  CODIGO\n"
        u"07  15..25          33  REFERENCIA.\n"
        u"07  35..43          33  DESCRICAO\n"
        u"07  90..96          33  ESTOQUE\n"
        u"08  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"09  1..1            32  2\n"
        u"09  15..20          32  AN0001\n"
        u"09  35..40          32  ANEL A\n"
        u"09  86..90          32  3,000\n"
        u"10  1..1            32  1\n"
        u"10  15..20          32  AN0002\n"
        u"10  35..40          32  ANEL B\n"
        u"10  86..90          32  1,500\n"
        u"11  1..45+6          9  Secao: PQ PINGENTES\n"
        u"13  1..6            33  CODIGO\n"
        u"13  15..25          33  REFERENCIA.\n"
        u"13  35..43          33  DESCRICAO\n"
        u"13  90..96          33  ESTOQUE\n"
        u"14  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"15  1..1            32  3\n"
        u"15  15..20          32  PG0001\n"
        u"15  35..42          32  PINGENTE\n"
        u"15  86..90          32  4,500\n");
}

void TestCadastroProdutos::printedList()
{
    QFETCH(bool, bySection);
    QFETCH(QString, paper);
    // Codes and references run in opposite directions here, so the paper shows which one sorts the
    // list: AN0001, which is product 2, is printed first.
    registered(1, "AN0002", "ANEL B");
    registered(2, "AN0001", "ANEL A");
    registered(3, "PG0001", "PINGENTE", 2);
    // Section 9 does not exist in cadsecao, and the expected papers do not have this product.
    registered(4, "ZZ0001", "SEM SECAO", 9);
    tests::exec(QStringLiteral("update cadprod set qtestoque = codprod * 1.5, und = 'UN'"));
    TfrmCadastroProdutos w;
    // As a filter this text would leave only the PINGENTE in the listing. The papers expected
    // still have both rings, so it must not narrow the print.
    type(w.edtLocalizaProduto, QStringLiteral("PING"));
    if (bySection)
        w.CheckBox2->click(); // the first section by name: ANEIS
    QString printed;
    tests::dialogs().answer(Button::Yes);
    // The preview is modal: its handler must be set before the click and runs while the click is
    // still in progress. That is also why it may write to the local variable by reference.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        printed = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Deseja imprimir a relação de produtos agora?")});
    QCOMPARE(printed, paper);
    QCOMPARE(w.edtLocalizaProduto->text(), QString()); // the description filter is cleared
}

static QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void TestCadastroProdutos::departmentNarrowsSections()
{
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values (1, 'JOIAS'), "
                               "(2, 'PRATA')"));
    // ANEIS goes to department 1 and PQ PINGENTES to department 2; BRINCOS, added next, makes a
    // second section for department 1.
    tests::exec(QStringLiteral("update cadsecao set coddepto = codsecao"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, coddepto) "
                               "values (3, 'BRINCOS', 'BR', 1)"));
    registered(1, "AN0001", "ANEL");
    registered(2, "PG0001", "PINGENTE", 2);
    registered(3, "BR0001", "BRINCO", 3);
    TfrmCadastroProdutos w;
    // With no department chosen the combo offers all three sections, sorted by name and not by
    // code.
    QCOMPARE(comboItems(w.DBLookupComboBox1), (QStringList{u"ANEIS"_qs, u"BRINCOS"_qs, u"PQ PINGENTES"_qs}));
    w.CheckBox3->click();
    QCOMPARE(w.qryProd->RecordCount(), 2); // the first department by name: JOIAS
    QCOMPARE(comboItems(w.DBLookupComboBox1), (QStringList{u"ANEIS"_qs, u"BRINCOS"_qs}));
    w.DBLookupComboBox2->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand for the window to react to PRATA.
    Q_EMIT w.DBLookupComboBox2->activated(1);
    QCOMPARE(comboItems(w.DBLookupComboBox1), QStringList{u"PQ PINGENTES"_qs});
    QCOMPARE(w.qryProd->RecordCount(), 1);
    // The section filter takes a section of the department chosen.
    w.CheckBox2->click();
    // PQ PINGENTES is the only section on offer now, and product 2 is its only product.
    QCOMPARE(w.qryProd->FieldByName(QStringLiteral("codprod")).AsInteger(), 2);
    w.CheckBox2->click();
    w.CheckBox3->click();
    QCOMPARE(comboItems(w.DBLookupComboBox1), (QStringList{u"ANEIS"_qs, u"BRINCOS"_qs, u"PQ PINGENTES"_qs}));
    QCOMPARE(w.DBLookupComboBox1->currentText(), QStringLiteral("PQ PINGENTES")); // the choice is kept
    // Both boxes are unticked again, so the section that remains chosen in the combo does not
    // narrow the listing.
    QCOMPARE(w.qryProd->RecordCount(), 3);
}

void TestCadastroProdutos::ncmTypedAsDigitsAndLastSale()
{
    registered(1, "AN0001", "ANEL");
    tests::exec(QStringLiteral("update cadprod set dtultvenda = '2026-03-10' where codprod = 1"));
    TfrmCadastroProdutos w;
    pick(w, QStringLiteral("AN0001"));
    // The last sale is stored year first and shown day first.
    QCOMPARE(w.lblDtUltVenda->text(), QStringLiteral("10/03/2026"));
    w.btnAlterarProduto->click();
    // Typed as the digits alone, the code is found in the nomenclature's list.
    leave(w.edtMercosul, QStringLiteral("71131900"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    // The digits gain their dots, 71131900 becoming 7113.19.00, and the name beside the field is
    // filled from the same code.
    QCOMPARE(w.edtMercosul->text(), QStringLiteral("7113.19.00"));
    QCOMPARE(w.lblNomeNCM->text(), QStringLiteral("ARTEFATOS DE JOALHARIA DE OUTROS METAIS PRECIOSOS"));
    w.btnSalvarProduto->click();
    // The dotted form is what gets stored. Nobody typed codgenero: its 71 matches the first two
    // digits of the code.
    QCOMPARE(row(1, "NomenclaturaMercosul, codgenero"), QStringLiteral("7113.19.00|71"));
}

// The list of one section prints its products of the chosen material (and
// with stock when asked) whatever the kind, deleted or negative-stock boxes
// of the listing say.
void TestCadastroProdutos::oneSectionListIgnoresTheOtherBoxes()
{
    registered(1, "AN0001", "ANEL A");
    registered(2, "AN0002", "ANEL B");
    registered(3, "AN0003", "ANEL C");
    // All three start as goods with a stock of 1; then B is marked as deleted and C is taken out
    // of the goods, so each fails the listing for a different reason.
    tests::exec(QStringLiteral("update cadprod set revenda = 'S', qtestoque = 1"));
    tests::exec(QStringLiteral("update cadprod set excluido = 'S' where codprod = 2"));
    tests::exec(QStringLiteral("update cadprod set revenda = 'N' where codprod = 3"));
    TfrmCadastroProdutos w;
    w.RadioGroup2->button(1)->click(); // goods only: C is left out of the listing
    w.CheckBox2->click();
    // Only A is left in the listing, so a print that simply followed the listing would miss B and
    // C.
    QCOMPARE(w.qryProd->RecordCount(), 1);
    QString printed;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        printed = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    tests::dialogs().take();
    // All three have to be on the paper; on a failure the message names the product that was not
    // found.
    for (const char *product : {"ANEL A", "ANEL B", "ANEL C"})
        QVERIFY2(printed.contains(QLatin1String(product)), product);
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the code moc generates
// for it has to be included here, after the class; without it the program would not link.
TARVELO_TEST_MAIN(TestCadastroProdutos)

#include "tst_cadastroprodutos.moc"
