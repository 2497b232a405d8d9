/*
 * Checks the product listing and the printed offer lists of TfrmCustos against rows that the tests
 * insert themselves. The listing tests set the form's boxes and search fields, then read back the
 * references left in qryProd and compare them with an expected string. The offer tests click a
 * print button, answer the audit question and compare the text of the previewed pages, down to row
 * and column. Both rest on init(), which empties the tables and adds the sections and departments
 * the filters need. Dialog answers have to be queued before the click that opens the dialogs,
 * because the preview is handled inside that click.
 */
#include "app/logincontext.h"
#include "platform/data/query.h"
#include "registers/products/tfrmcustos.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// One cadprod row in the order listedProducts() binds it, so the members and the insert's column
// list have to change together. The rows are written as bare braces, where two swapped numbers or
// two swapped letters would still compile.
struct Listed
{
    int code;
    const char *reference;
    const char *description;
    // Goes to qtestoque and may be negative: the -2 of BR0002 is what the negative stock filter
    // finds.
    double stock;
    double punit;
    const char *material;
    const char *kind;
    const char *deleted;
    // Either 1 or 2, the sections init() inserts; section 1 lies in department 1 and section 2 in
    // department 2.
    int section;
};

// Inserts the rows in the order given, so a test can hand them over unsorted and show that the
// form does the sorting. fromLatin1 turns each byte into one character, so these texts have to
// stay plain ASCII; offerProduct() takes a QString and can carry accents.
void listedProducts(std::initializer_list<Listed> rows)
{
    for (const Listed &r : rows)
        tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, "
                                   "qtestoque, punit, materiaprima, revenda, excluido, codsecao) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.code, QString::fromLatin1(r.reference), QString::fromLatin1(r.description),
                     r.stock, r.punit, QString::fromLatin1(r.material),
                     QString::fromLatin1(r.kind), QString::fromLatin1(r.deleted), r.section});
}

// Walks the form's own query and joins the references with blanks, so selection and order are
// compared at once; an empty listing gives an empty string. The walk leaves the query past its
// last row, and a test that needs a current row has to call First() again.
QString listedReferences(const TfrmCustos &w)
{
    QStringList out;
    platform::Query &q = *w.qryProd;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("Referencia")).AsString();
    return out.join(u' ');
}

// Offer columns of one product: its group prices and offer flags.
void offerProduct(int code, const QString &reference, const QString &description,
                  const QString &offers, double price, double suggestion)
{
    // The letters of offers fill OfertaAcessorio, OfertaBruto, OfertaFolheado and OfertaKit in
    // that order, so "NSNN" offers the gross price alone. One pair of figures serves the groups:
    // price goes to punit, PRBRUTO and VlKit, suggestion to VlSugeridoPR, VlSugeridoBR, sugindice
    // and VlSugVendaKit.
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, "
                               "OfertaAcessorio, OfertaBruto, OfertaFolheado, OfertaKit, punit, "
                               "VlSugeridoPR, PRBRUTO, VlSugeridoBR, sugindice, VlKit, "
                               "VlSugVendaKit, foradelinha, excluido) values (?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N')"),
                {code, reference, description, offers.mid(0, 1), offers.mid(1, 1),
                 offers.mid(2, 1), offers.mid(3, 1), price, suggestion, price, suggestion,
                 suggestion, price, suggestion});
}

// Queues the answer to the audit question and a handler for the preview, then clicks. The handler
// writes to a local string by reference, so it has to run inside click(); by the time click()
// returns, the text of the pages is complete.
QString printOffer(QPushButton *button, Button audit)
{
    QString paper;
    tests::dialogs().answer(audit);
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    button->click();
    return paper;
}

} // namespace

class TestCustosListagem : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void listingFilters_data();
    void listingFilters();
    void referenceSearchIgnoresTheFilters();
    void openedRowStepsThroughItsOwnPrefix();
    void offerList();
    void offerListAtFullWidth();
    void auditOfTheKits();
    void eightyFourthProductStartsASecondPage();
};

void TestCustosListagem::initTestCase()
{
    // The sheet expected by offerList() names ADMIN as the one who printed it, so this login is
    // part of that comparison.
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
}

void TestCustosListagem::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadsecao"),
                     QStringLiteral("caddepartamento"), QStringLiteral("LogPrecos")});
    // Codes and names sort alike here: JOIAS and ANEIS come first in both orders, and both belong
    // to the AN products.
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values "
                               "(1, 'JOIAS'), (2, 'RELOGIOS')"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, coddepto) "
                               "values (1, 'ANEIS', 'AN', 1), (2, 'BRINCOS', 'BR', 2)"));
}

// Each row gives the description typed, the check boxes to flip from their starting state, the
// button of each radio group and the references that must remain, in order.
void TestCustosListagem::listingFilters_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("toggles"); // check boxes ticked or unticked by their names
    QTest::addColumn<int>("material");    // RadioGroup1, 3 "Todos"
    QTest::addColumn<int>("kind");        // RadioGroup2, 3 "Todos"
    QTest::addColumn<QString>("listed");
    QTest::newRow("vazio_por_referencia_sem_excluidos") << "" << "" << 3 << 3
                                                        << "AN0001 AN0002 BR0001 BR0002";
    // CheckBox5 starts ticked, so naming it unticks it and AN0003, the row with excluido S, joins
    // the list.
    QTest::newRow("mostra_excluidos") << "" << "CheckBox5" << 3 << 3
                                      << "AN0001 AN0002 AN0003 BR0001 BR0002";
    QTest::newRow("descricao_an") << "AN" << "" << 3 << 3 << "AN0001 AN0002";
    // The two stock conditions apply together: no stock is above and below zero at once, so
    // nothing is listed.
    QTest::newRow("estoque_e_negativo_nada") << "" << "CheckBox1 CheckBox4" << 3 << 3 << "";
    QTest::newRow("somente_estoque") << "" << "CheckBox1" << 3 << 3 << "AN0001 BR0001";
    QTest::newRow("estoque_negativo") << "" << "CheckBox4" << 3 << 3 << "BR0002";
    QTest::newRow("preco_zerado") << "" << "CheckBox6" << 3 << 3 << "AN0002 BR0002";
    // BR0001 is the one row with N in both materiaprima and revenda.
    QTest::newRow("produto_final_servico") << "" << "" << 2 << 0 << "BR0001";
    // No section is picked after the tick, so the filter works with the first by name, ANEIS, and
    // leaves the products of section 1.
    QTest::newRow("secao_primeira_por_nome") << "" << "CheckBox2" << 3 << 3 << "AN0001 AN0002";
    QTest::newRow("departamento_primeiro_por_nome") << "" << "CheckBox3" << 3 << 3
                                                    << "AN0001 AN0002";
}

void TestCustosListagem::listingFilters()
{
    QFETCH(QString, description);
    QFETCH(QString, toggles);
    QFETCH(int, material);
    QFETCH(int, kind);
    QFETCH(QString, listed);
    // BR0002 is inserted first and has a lower code than BR0001, so neither insertion order nor
    // code order can produce the expected lists; sorting by reference does.
    listedProducts({{4, "BR0002", "BRINCO B", -2, 0, "S", "S", "N", 2},
                    {1, "AN0001", "ANEL A", 3, 10, "S", "S", "N", 1},
                    {3, "AN0003", "ANEL EXCLUIDO", 0, 10, "S", "S", "S", 1},
                    {2, "AN0002", "ANEL B", 0, 0, "I", "S", "N", 1},
                    {5, "BR0001", "BRINCO A", 5, 20, "N", "N", "N", 2}});
    TfrmCustos w;
    QCOMPARE(w.pages->tabText(2), QStringLiteral("LISTAGEM"));
    QVERIFY(w.CheckBox5->isChecked());
    w.RadioGroup1->button(material)->setChecked(true);
    w.RadioGroup2->button(kind)->setChecked(true);
    for (const QString &name : toggles.split(u' ', Qt::SkipEmptyParts)) {
        auto *box = w.findChild<QCheckBox *>(name);
        // Flips the box instead of ticking it, because CheckBox5 starts ticked and the others are
        // expected to start clear. The names in the data have to be the object names of the form's
        // check boxes, as findChild looks them up by those.
        box->setChecked(!box->isChecked());
    }
    // No product has a reference starting with XX. If the listing took this field into account
    // nothing would be found, and the last check of the test wants the field emptied by the
    // listing.
    type(w.edtRef, QStringLiteral("XX"));
    type(w.edtLocalizaProduto, description);
    w.listProducts();
    QCOMPARE(listedReferences(w), listed);
    // The count is padded to two digits: four references read "04" and an empty list "00".
    QCOMPARE(w.lblQuantidade->text(),
             QStringLiteral("%1").arg(listed.split(u' ', Qt::SkipEmptyParts).size(), 2, 10,
                                      QLatin1Char('0')));
    QCOMPARE(w.edtRef->text(), QString());
}

void TestCustosListagem::referenceSearchIgnoresTheFilters()
{
    // Each product has stock 0 and AN0001 is marked deleted, so the ticked stock box and the box
    // that hides deleted products would leave nothing of the AN search if they applied. Both AN
    // references must still be listed.
    listedProducts({{1, "AN0002", "ANEL B", 0, 10, "S", "S", "N", 1},
                    {2, "AN0001", "ANEL A", 0, 10, "S", "S", "S", 1},
                    {3, "BR0001", "BRINCO", 0, 10, "S", "S", "N", 2},
                    {4, "A_0001", "SUBLINHADO", 0, 10, "S", "S", "N", 2}});
    TfrmCustos w;
    w.CheckBox1->setChecked(true);
    type(w.edtRef, QStringLiteral("AN"));
    QTest::keyClick(w.edtRef, Qt::Key_Return);
    QCOMPARE(listedReferences(w), QStringLiteral("AN0001 AN0002"));
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("02"));
    // The underscore must be matched as a letter. As a LIKE wildcard, "A_" would also bring AN0001
    // and AN0002.
    type(w.edtRef, QStringLiteral("A_"));
    QTest::keyClick(w.edtRef, Qt::Key_Return);
    QCOMPARE(listedReferences(w), QStringLiteral("A_0001"));
    // The notes column on cream, the others on the grid's own colour.
    const QAbstractItemModel *model = w.DBGrid1->model();
    // The header is checked first, so that a moved column shows up as such and not as a wrong
    // colour.
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Observação"));
    QCOMPARE(model->index(0, 5).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFF, 0xFB, 0xF0));
    // An invalid variant for the background role leaves the painting to the view's own colours.
    QVERIFY(!model->index(0, 2).data(Qt::BackgroundRole).isValid());
}

void TestCustosListagem::openedRowStepsThroughItsOwnPrefix()
{
    listedProducts({{1, "AN0001", "ANEL A", 0, 10, "S", "S", "N", 1},
                    {2, "AN0002", "BRILHANTE", 0, 10, "S", "S", "N", 1},
                    {3, "BR0001", "BRINCO", 0, 10, "S", "S", "N", 2},
                    {4, "AN0003", "ANEL C", 0, 10, "S", "S", "N", 1}});
    TfrmCustos w;
    // Typing is enough to run the search, with no call to listProducts(). BRI begins the
    // descriptions of products whose references have different prefixes, AN0002 and BR0001.
    type(w.edtLocalizaProduto, QStringLiteral("BRI"));
    QCOMPARE(listedReferences(w), QStringLiteral("AN0002 BR0001"));
    // listedReferences() left the query at its end; the row to open is AN0002 again.
    w.qryProd->First();
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(w.pages->currentIndex(), 0); // "DETALHES"
    QCOMPARE(w.edtDescricao->text(), QStringLiteral("BRILHANTE"));
    QVERIFY(w.btnAlterar->isEnabled());
    // The steps go through the references of the product opened, not of the
    // description typed.
    QCOMPARE(w.qryAcha->RecordCount(), 3);
    // From AN0002 the next of AN0001, AN0002 and AN0003 is AN0003. Stepping through the typed
    // search would have led to BR0001.
    w.btnProximo->click();
    QCOMPARE(w.edtRefConf->text(), QStringLiteral("AN0003"));
    // Opening a product and stepping to another must leave no price history.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from LogPrecos")).toInt(), 0);
}

// Compares the whole gross price sheet. AN0002 has the lower code but prints after AN0001, since
// the sheet goes by reference. BR0001 is not on offer, AN0009 is out of line, and AC0001 is left
// out although its gross flag is S.
void TestCustosListagem::offerList()
{
    offerProduct(1, QStringLiteral("AN0002"), QStringLiteral("ANEL SOLITÁRIO"), u"NSNN"_s, 1234.5, 1300);
    offerProduct(2, QStringLiteral("AN0001"), QStringLiteral("ANEL"), u"NSNN"_s, 99, 110);
    offerProduct(3, QStringLiteral("BR0001"), QStringLiteral("BRINCO"), u"NNNN"_s, 50, 60);
    offerProduct(4, QStringLiteral("AC0001"), QStringLiteral("CORRENTE"), u"SSNN"_s, 10, 12);
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, OfertaBruto, "
                               "PRBRUTO, VlSugeridoBR, foradelinha, excluido) values "
                               "(5, 'AN0009', 'FORA DE LINHA', 'S', 1, 2, 'S', 'N')"));
    TfrmCustos w;
    const QString paper = printOffer(w.btnOfertaBruto, Button::No);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Fazer auditoria?")});
    // The prices are aligned on their right edge: 110,00 takes columns 75 to 80 and 1.300,00
    // columns 73 to 80. The accent of SOLITÁRIO is dropped on paper. The date and time are
    // literals, so the comparison needs the clock the sheet reads to stand at that moment.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  45+5..50+5      32  BRUTOS\n"
        u"01  78..96          32  Impresso por: ADMIN\n"
        u"02  64..96          32  Impresso em.: 16/03/2026 10:30:00\n"
        u"03  77..96          32  Pagina......: 1 de 1\n"
        u"04  1..10           32  REFERENCIA\n"
        u"04  15..23          32  DESCRICAO\n"
        u"04  73..80          32  SUGESTAO\n"
        u"04  91..96          32  OFERTA\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..6            32  AN0001\n"
        u"06  15..16+8        64  ANEL\n"
        u"06  75..80          32  110,00\n"
        u"06  92..96          32  99,00\n"
        u"07  1..6            32  AN0002\n"
        u"07  15..23+8        64  ANEL SOLITARIO\n"
        u"07  73..80          32  1.300,00\n"
        u"07  89..96          32  1.234,50\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"));

}

// A reference and a description of their columns' full width and prices of
// millions: the reference whole before the description (a code is never cut:
// smaller), the first 70 letters of the description condensed before the
// suggested price, every price whole.
void TestCustosListagem::offerListAtFullWidth()
{
    offerProduct(1, QStringLiteral("AN00000000000000000X"),
                 QStringLiteral("ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA TAMANHO 18 ARO FINO POLIDO"),
                 u"NSNN"_s, 1234567.89, 9999999.99);
    TfrmCustos w;
    const QString paper = printOffer(w.btnOfertaBruto, Button::No); // fails on a text over another
    tests::dialogs().takeTexts();
    QVERIFY2(paper.contains(u"06  1..12          128  AN00000000000000000X\n"_s), qPrintable(paper));
    // The full description has 78 letters; the cut after FIN leaves 70, ending in column 63, clear
    // of the suggested price that starts in column 69.
    QVERIFY2(paper.contains(u"06  15..63          64  ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA TAMANHO 18 "
                            u"ARO FIN\n"_s),
             qPrintable(paper));
    QVERIFY2(paper.contains(u"06  69..80          32  9.999.999,99\n"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"06  85..96          32  1.234.567,89\n"_s), qPrintable(paper));
}

// Answering Yes prints a different sheet: the kits not on offer whose price differs from the
// suggested one. AN0001 has 118 against 117,30 and is listed, AN0002 has equal figures and is not.
// AN0003 differs too, but its kit flag is S. AC0001 repeats the figures and flags of AN0001, so
// its reference is what keeps it out.
void TestCustosListagem::auditOfTheKits()
{
    offerProduct(1, QStringLiteral("AN0001"), QStringLiteral("KIT DIFERENTE"), u"NNNN"_s, 118, 117.3);
    offerProduct(2, QStringLiteral("AN0002"), QStringLiteral("KIT IGUAL"), u"NNNN"_s, 117.3, 117.3);
    offerProduct(3, QStringLiteral("AN0003"), QStringLiteral("KIT EM OFERTA"), u"NNNS"_s, 100, 117.3);
    offerProduct(4, QStringLiteral("AC0001"), QStringLiteral("ACESSORIO"), u"NNNN"_s, 118, 117.3);
    TfrmCustos w;
    const QString paper = printOffer(w.btnOfertaKit, Button::Yes);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Fazer auditoria?")});
    QVERIFY2(paper.contains(u"  KIT AUDITORIA\n"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"06  15..23+1        64  KIT DIFERENTE\n"_s), qPrintable(paper));
    QVERIFY2(!paper.contains(u"KIT IGUAL"_s) && !paper.contains(u"KIT EM OFERTA"_s)
                 && !paper.contains(u"ACESSORIO"_s),
             qPrintable(paper));
}

void TestCustosListagem::eightyFourthProductStartsASecondPage()
{
    for (int i = 1; i <= 84; ++i)
        offerProduct(i, QStringLiteral("AC%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("ACESSORIO %1").arg(i), u"SNNN"_s, 10, 12);
    TfrmCustos w;
    const QString paper = printOffer(w.btnOfertaAcessorio, Button::No);
    tests::dialogs().takeTexts();
    const QString second = paper.mid(paper.indexOf(u"== página 2 de 2 =="_s));
    QVERIFY2(paper.contains(u"88  1..6            32  AC0083\n"_s), qPrintable(paper));
    QVERIFY2(second.contains(u"01  43+5..52+5      32  ACESSORIOS\n"_s), qPrintable(second));
    QVERIFY2(second.contains(u"03  77..96          32  Pagina......: 2 de 2\n"_s), qPrintable(second));
    QVERIFY2(second.contains(u"06  1..6            32  AC0084\n"_s), qPrintable(second));
    QVERIFY2(second.contains(u"07  1..95"_s), qPrintable(second));
}

TARVELO_TEST_MAIN(TestCustosListagem)

#include "tst_custoslistagem.moc"
