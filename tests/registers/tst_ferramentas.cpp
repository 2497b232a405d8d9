/*
 * Covers the tool windows a clerk opens over another screen: the change calculator, the
 * nomenclature list and the product search, plus the function keys that open them. A small
 * catalogue is set up before each test, and the expected lists follow from which of its products
 * are on sale, in stock and in which section. Most tests drive the widgets and compare the
 * window's query row by row, so changing one seeded product can affect several tests. Windows
 * opened by a key are caught by a handler registered beforehand.
 */
#include "tests/support/widgets.h"

#include "app/tools/changebreakdown.h"
#include "app/tools/tfrmcalculatroco.h"
#include "app/tools/tfrmconsultaprodutos.h"
#include "app/tools/tfrmnomenclatura.h"
#include "registers/tfrmcadsecao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using platform::Button;
using platform::Money;

namespace {

// Reads the rows by number, in the order the query holds them, so a comparison with the result
// checks sorting as well as content. An empty query gives an empty list.
QStringList descriptions(platform::Query *query)
{
    QStringList values;
    const int index = query->FieldByName(QStringLiteral("descricao")).index();
    for (int row = 0; row < query->RecordCount(); ++row)
        values << query->valueAt(row, index).toString();
    return values;
}

} // namespace

class TestFerramentas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void troco_data();
    void troco();
    void calculadoraDeTroco_data();
    void calculadoraDeTroco();
    void calculadoraRecusaTextoQueNaoENumero();

    void teclasAbremAsFerramentasDeQualquerTela_data();
    void teclasAbremAsFerramentasDeQualquerTela();

    void nomenclaturaPorPrefixo();

    void consultaFiltros_data();
    void consultaFiltros();
    void consultaEstoqueESecao();
    void consultaFiltroMudaORotulo();
    void consultaOrdenaPeloTitulo();
    void consultaColunasOcultas();
    void consultaImagemDoProduto();
};

void TestFerramentas::init()
{
    tests::TestCase::init();
    // The nomenclature and parameter tables are not in this list; the nomenclature test counts on
    // rows that are there already.
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadsecao"),
                     QStringLiteral("cadfornec"), QStringLiteral("caddepartamento")});
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values "
                               "(1, 'JOIAS'), (2, 'BIJUTERIAS')"));
    // Department 1 has two sections and department 2 just one, which is what the section filter
    // test counts after changing department.
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, coddepto) values "
                               "(1, 'ANEIS', 1), (2, 'BRINCOS', 1), (3, 'COLARES', 2)"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia) values "
                               "(10, 'OURO FINO LTDA', 'OURO FINO')"));
    // Products 101, 102, 103 and 108 are the ones the search shows. The others each differ in one
    // point that keeps them out: 104 is marked excluded, 105 is raw material, 106 is not in the
    // price table and 107 names supplier 99, who does not exist. Product 102 has no stock. For the
    // picture test, 101 has a file, 102 an empty name and 103 a name with no file behind it.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, referencia, ean13, codfabricante, aplicacao,
                             qtestoque, punit, codsecao, codfornec, excluido, materiaprima,
                             TabPreco, foto)
        values (101, 'ANEL SOLITARIO', 'AN0001', '7891234500011', 'FAB-9', 'NOIVADO', 3, 89.9,
                1, 10, 'N', 'N', 'S', 'anel.png'),
               (102, 'ANEL APARADOR', 'AN0002', '7891234500028', 'FAB-1', 'CASAMENTO', 0, 45, 1,
                10, 'N', 'N', 'S', ''),
               (103, 'BRINCO ARGOLA', 'BR0001', '7891234500035', 'XAN-2', 'NOIVADO', 5, 30, 2,
                10, 'N', 'N', 'S', 'falta.png'),
               (104, 'ANEL EXCLUIDO', 'AN0003', null, null, null, 1, 1, 1, 10, 'S', 'N', 'S',
                null),
               (105, 'ANEL MATERIA PRIMA', 'AN0004', null, null, null, 1, 1, 1, 10, 'N', 'S',
                'S', null),
               (106, 'ANEL FORA DA TABELA', 'AN0005', null, null, null, 1, 1, 1, 10, 'N', 'N',
                'N', null),
               (107, 'ANEL SEM FORNECEDOR', 'AN0006', null, null, null, 1, 1, 1, 99, 'N', 'N',
                'S', null),
               (108, 'COLAR PEROLA', 'CO0001', null, 'FAB-3', 'FESTA', 2, 120, 3, 10, 'N', 'N',
                'S', null))"));
}

void TestFerramentas::troco_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("lines");
    // The largest value that fits is taken first: 62,50 less 50 leaves 12,50, less 10 leaves 2,50,
    // less 2 leaves 0,50, which is one coin.
    QTest::newRow("exemplo_62_50")
        << "62,50" << true
        << QStringList{"1 nota de cinquenta reais", "1 nota de dez reais", "1 nota de dois reais",
                       "1 moeda de cinquenta centavos"};
    // Notes and the one-real coin make up 388; of the 0,88 left, 50, 25 and 10 centavos take 0,85,
    // and three single centavos close the amount. One is spelled in the singular and three in the
    // plural.
    QTest::newRow("todas_as_especies")
        << "388,88" << true
        << QStringList{"1 nota de duzentos reais",      "1 nota de cem reais",
                       "1 nota de cinquenta reais",     "1 nota de vinte reais",
                       "1 nota de dez reais",           "1 nota de cinco reais",
                       "1 nota de dois reais",          "1 moeda de um real",
                       "1 moeda de cinquenta centavos", "1 moeda de vinte e cinco centavos",
                       "1 moeda de dez centavos",       "3 moedas de um centavo"};
    // 400,20 is two notes of 200 and two coins of 10 centavos, so the plural is checked for both
    // nouns.
    QTest::newRow("plural") << "400,20" << true
                            << QStringList{"2 notas de duzentos reais", "2 moedas de dez centavos"};
    QTest::newRow("zero_nada") << "0" << true << QStringList{};
    // Less than nothing to give back is still a valid amount; it just has no lines.
    QTest::newRow("negativo_nada") << "-12,50" << true << QStringList{};
    // Half a centavo cannot be paid out, so the result is marked invalid, yet the part that can be
    // paid is still listed.
    QTest::newRow("fracao_de_centavo_invalida")
        << "10,005" << false << QStringList{"1 nota de dez reais"};
}

void TestFerramentas::troco()
{
    QFETCH(QString, change);
    QFETCH(bool, valid);
    QFETCH(QStringList, lines);
    const ChangeBreakdown b = breakDownChange(Money::parse(change));
    QCOMPARE(b.valid, valid);
    QCOMPARE(b.lines, lines);
}

void TestFerramentas::calculadoraDeTroco_data()
{
    QTest::addColumn<QString>("debt");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("debtShown");
    QTest::addColumn<QString>("paidShown");
    QTest::addColumn<QString>("change");
    // The number of lines is enough here, since their wording is checked in troco.
    QTest::addColumn<int>("memoLines");
    QTest::newRow("troco_62_50") << "37,50"
                                 << "100"
                                 << "37,50"
                                 << "100,00"
                                 << "62,50" << 4;
    // The shortfall is shown as a negative change, and a negative amount has no notes or coins to
    // list.
    QTest::newRow("pago_abaixo_da_divida") << "100"
                                           << "37,5"
                                           << "100,00"
                                           << "37,50"
                                           << "-62,50" << 0;
    // Typed, the keypad's "." is the decimal comma and the second mark is
    // dropped: "1.000,00" goes in as "1,00000", one real, as the field shows.
    QTest::newRow("ponto_do_teclado") << ""
                                      << "1.000,00"
                                      << "0,00"
                                      << "1,00"
                                      << "1,00" << 1;
}

void TestFerramentas::calculadoraDeTroco()
{
    QFETCH(QString, debt);
    QFETCH(QString, paid);
    QFETCH(QString, debtShown);
    QFETCH(QString, paidShown);
    QFETCH(QString, change);
    QFETCH(int, memoLines);
    TfrmCalculaTroco w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Corvane - Cálculo de Troco"));
    // The expected time is a constant, so this holds only while the window reads a clock held at
    // that moment.
    QCOMPARE(w.lblHora->text(), QStringLiteral("10:30:00"));
    w.edtVlDivida->setFocus();
    type(w.edtVlDivida, debt);
    QTest::keyClick(w.edtVlDivida, Qt::Key_Return); // Enter moves on, which leaves the field
    QCOMPARE(QApplication::focusWidget(), w.edtVlPago);
    type(w.edtVlPago, paid);
    // Leaving this second field is what formats the amount paid and brings the change up to date;
    // read before it, the labels would be those of the earlier state.
    QTest::keyClick(w.edtVlPago, Qt::Key_Return);
    QCOMPARE(w.edtVlDivida->text(), debtShown);
    QCOMPARE(w.edtVlPago->text(), paidShown);
    QCOMPARE(w.lblTroco->text(), change);
    const QString memo = w.Memo1->toPlainText();
    // Splitting an empty string still gives one element, so the empty memo is counted as 0
    // separately.
    QCOMPARE(memo.isEmpty() ? 0 : int(memo.split(u'\n').size()), memoLines);
}

void TestFerramentas::calculadoraRecusaTextoQueNaoENumero()
{
    TfrmCalculaTroco w;
    type(w.edtVlDivida, QStringLiteral("10"));
    // The window is not shown and no focus moves, so the exit handler is called by hand. This
    // first call leaves 10 as the last good value.
    w.edtVlDividaExit();
    // The keys keep letters out; pasted, they reach the field and its reading.
    paste(w.edtVlDivida, QStringLiteral("dez"));
    tests::dialogs().answer(Button::Ok);
    // The handler fails on text that is not a number, and the failure has to end as exactly one
    // error box that quotes the text.
    platform::guarded([&] { w.edtVlDividaExit(); });
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    QVERIFY(boxes.first().text.contains(QStringLiteral("dez")));
    // The failed reading must not touch the debt: it is still the 10 read before, not zero.
    QCOMPARE(w.divida(), Money(10));
}

void TestFerramentas::teclasAbremAsFerramentasDeQualquerTela_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tool");
    // The column is an int, so the key is converted here and turned back into a Qt::Key when it is
    // pressed.
    QTest::newRow("F7_consulta_de_produtos") << int(Qt::Key_F7) << "TfrmConsultaProdutos";
    QTest::newRow("F2_nomenclatura") << int(Qt::Key_F2) << "TfrmNomenclatura";
    QTest::newRow("F9_calculo_de_troco") << int(Qt::Key_F9) << "TfrmCalculaTroco";
}

void TestFerramentas::teclasAbremAsFerramentasDeQualquerTela()
{
    QFETCH(int, key);
    QFETCH(QString, tool);
    TfrmCadSecao screen;
    screen.show();
    // Stays null if the key opens nothing, so the comparison below fails in that case instead of
    // passing by chance.
    QWidget *owner = nullptr;
    QString title;
    tests::dialogs().onModal(tool, [&](QDialog *d) {
        owner = d->parentWidget();
        title = d->windowTitle();
        return -1;
    });
    // The key goes to an edit inside the screen, as when a clerk is typing. keyClick returns after
    // the modal window is done, so owner and title are filled in by then.
    QTest::keyClick(screen.Edit1, Qt::Key(key));
    // The tool has to belong to the screen it was called from, not stand on its own.
    QCOMPARE(owner, &screen);
    QVERIFY(!title.isEmpty());
}

void TestFerramentas::nomenclaturaPorPrefixo()
{
    TfrmNomenclatura w;
    w.show();
    QApplication::setActiveWindow(&w);
    const int all = w.qryLista->RecordCount();
    // A lower bound rather than an exact count, so adding entries to the table does not break the
    // test.
    QVERIFY(all >= 10); // the starting set
    type(w.Edit1, QStringLiteral("bijuterias de metais"));
    QCOMPARE(w.qryLista->RecordCount(), 2);
    type(w.Edit1, QStringLiteral("joalharia"));
    QCOMPARE(w.qryLista->RecordCount(), 0); // names that begin with it
    w.Edit1->setFocus();
    // From the search box the down arrow leads straight into the list, with no mouse or Tab.
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.DBGrid1);
}

void TestFerramentas::consultaFiltros_data()
{
    // The number is the id of the radio button in the filter group, as consultaFiltros looks it
    // up.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Typed in small letters, stored in capitals, and still found. APARADOR comes before SOLITARIO
    // although its code is higher: the list is ordered by description.
    QTest::newRow("descricao_comeca")
        << 0 << "anel" << QStringList{"ANEL APARADOR", "ANEL SOLITARIO"};
    // The word is in ANEL SOLITARIO but not at its start, and the description filter looks at the
    // start.
    QTest::newRow("descricao_nao_contem") << 0 << "solitario" << QStringList{};
    QTest::newRow("cod_interno") << 1 << "103" << QStringList{"BRINCO ARGOLA"};
    // FAB-1, FAB-3 and FAB-9 match, while XAN-2 does not. The order is again that of the
    // descriptions, not of the manufacturer codes.
    QTest::newRow("cod_fabricante_comeca")
        << 2 << "fab" << QStringList{"ANEL APARADOR", "ANEL SOLITARIO", "COLAR PEROLA"};
    // This filter looks anywhere in the barcode, so the last digits are enough: of the three
    // barcodes on show, one has 00035 in it.
    QTest::newRow("cod_barras_contem") << 3 << "00035" << QStringList{"BRINCO ARGOLA"};
    QTest::newRow("referencia_contem")
        << 4 << "0001" << QStringList{"ANEL SOLITARIO", "BRINCO ARGOLA", "COLAR PEROLA"};
    QTest::newRow("aplicacao_contem")
        << 5 << "oiva" << QStringList{"ANEL SOLITARIO", "BRINCO ARGOLA"};
    // Taken as a wildcard, "%" would list the whole catalogue; taken as a character, it matches no
    // description.
    QTest::newRow("curinga_digitado_e_literal") << 0 << "%" << QStringList{};
}

void TestFerramentas::consultaFiltros()
{
    QFETCH(int, filtro);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TfrmConsultaProdutos w;
    // The filter is chosen before typing because changing it empties the search box.
    w.filtros->button(filtro)->click();
    type(w.Edit1, typed);
    QCOMPARE(descriptions(w.qryProdutos), expected);
    // The counter is padded to two digits, so no match reads "00" and three read "03".
    QCOMPARE(w.lblQuantidade->text(),
             QStringLiteral("%1").arg(expected.size(), 2, 10, QChar(u'0')));
}

void TestFerramentas::consultaEstoqueESecao()
{
    TfrmConsultaProdutos w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Consulta de Produtos"));
    QCOMPARE(descriptions(w.qryProdutos),
             (QStringList{"ANEL APARADOR", "ANEL SOLITARIO", "BRINCO ARGOLA", "COLAR PEROLA"}));
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("04"));
    // Leaves out what is not in stock; ANEL APARADOR, with quantity 0, is the one to go.
    w.CheckBox1->click();
    QCOMPARE(descriptions(w.qryProdutos),
             (QStringList{"ANEL SOLITARIO", "BRINCO ARGOLA", "COLAR PEROLA"}));
    // Switched off again, so that the section filter is tried alone and the ring without stock can
    // come back.
    w.CheckBox1->click();
    // The first section until one is chosen.
    w.CheckBox2->click();
    QCOMPARE(descriptions(w.qryProdutos), (QStringList{"ANEL APARADOR", "ANEL SOLITARIO"}));
    const int bijuterias = w.DBLookupComboBox1->findText(QStringLiteral("BIJUTERIAS"));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand after it.
    w.DBLookupComboBox1->setCurrentIndex(bijuterias);
    Q_EMIT w.DBLookupComboBox1->activated(bijuterias);
    // The second box has to be refilled by the choice of department: BIJUTERIAS has the single
    // section COLARES. Choosing a section before that would pick from the old list.
    QCOMPARE(w.DBLookupComboBox2->count(), 1);
    Q_EMIT w.DBLookupComboBox2->activated(0);
    QCOMPARE(descriptions(w.qryProdutos), QStringList{"COLAR PEROLA"});
}

void TestFerramentas::consultaFiltroMudaORotulo()
{
    TfrmConsultaProdutos w;
    type(w.Edit1, QStringLiteral("anel"));
    w.filtros->button(TfrmConsultaProdutos::Referencia)->click();
    QCOMPARE(w.Label1->text(), QStringLiteral("Digite a Referência do Produto desejado:"));
    // A new filter starts from an empty box, and the list goes back to the four products on show.
    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(w.qryProdutos->RecordCount(), 4);
    w.filtros->button(TfrmConsultaProdutos::CodInterno)->click();
    QCOMPARE(w.Label1->text(), QStringLiteral("Digite o Código Inteno do Produto desejado:"));
}

void TestFerramentas::consultaOrdenaPeloTitulo()
{
    TfrmConsultaProdutos w;
    const int price = w.columnOf(QStringLiteral("punit"));
    // The cursor is put on the last row first, so that RecNo 1 below proves that sorting takes it
    // back to the top.
    w.qryProdutos->Last();
    Q_EMIT w.DBGrid1->horizontalHeader()->sectionClicked(price);
    QCOMPARE(descriptions(w.qryProdutos).first(), QStringLiteral("BRINCO ARGOLA"));
    QCOMPARE(w.qryProdutos->RecNo(), 1);
    // A second click on the same title turns the order round: the cheapest, at 30, led before, and
    // now the dearest, at 120, does.
    Q_EMIT w.DBGrid1->horizontalHeader()->sectionClicked(price);
    QCOMPARE(descriptions(w.qryProdutos).first(), QStringLiteral("COLAR PEROLA"));
}

void TestFerramentas::consultaColunasOcultas()
{
    TfrmConsultaProdutos w;
    w.show();
    const int application = w.columnOf(QStringLiteral("aplicacao"));
    // Both columns start hidden but are brought up in different ways: the check box governs the
    // first, and F5 and F6 show and hide the second.
    const int lowest = w.columnOf(QStringLiteral("vlmenorpreco"));
    QVERIFY(w.DBGrid1->isColumnHidden(application));
    QVERIFY(w.DBGrid1->isColumnHidden(lowest));
    w.CheckBox3->click();
    QVERIFY(!w.DBGrid1->isColumnHidden(application));
    w.CheckBox3->click();
    QVERIFY(w.DBGrid1->isColumnHidden(application));
    // The keys are sent to the search box, so they have to work while the focus is in a field.
    QTest::keyClick(w.Edit1, Qt::Key_F5);
    QVERIFY(!w.DBGrid1->isColumnHidden(lowest));
    QTest::keyClick(w.Edit1, Qt::Key_F6);
    QVERIFY(w.DBGrid1->isColumnHidden(lowest));
    QTest::keyClick(w.Edit1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestFerramentas::consultaImagemDoProduto()
{
    // Declared before the window and therefore destroyed after it, so the picture is on disk for
    // as long as the window may read it.
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("anel.png"))));
    // The folder is stored with its closing slash, while the products hold a bare file name such
    // as anel.png.
    tests::exec(QStringLiteral("update cadparametos set fotos = ?"),
                {QVariant(folder.path() + u'/')});
    TfrmConsultaProdutos w;
    w.show();
    // The QVERIFY in here leaves the lambda and not the test: after a failed Locate the test is
    // marked as failed but runs on.
    auto pickAndShow = [&](int code) {
        QVERIFY(w.qryProdutos->Locate(QStringLiteral("codprod"), code));
        w.ImagemdoProduto1Click();
    };
    // One answer is queued before each of the two products, since each must bring exactly one box.
    tests::dialogs().answer(Button::Ok);
    pickAndShow(102);
    tests::dialogs().answer(Button::Ok);
    pickAndShow(103);
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    // An empty file name and a missing file are told apart: the first is plain information, the
    // second a warning that something registered cannot be found.
    QCOMPARE(boxes.at(0).text,
             QStringLiteral("Não há imagem de produto cadastrado para esse produto"));
    QCOMPARE(boxes.at(0).title, QStringLiteral("Informação"));
    QCOMPARE(boxes.at(1).text, QStringLiteral("Não foi encontrada essa imagem"));
    QCOMPARE(boxes.at(1).title, QStringLiteral("Atenção"));
    QVERIFY(!w.pnlImagem->isVisible());

    pickAndShow(101);
    QVERIFY(w.pnlImagem->isVisible());
    QCOMPARE(w.lblDescricaoImagem->text(), QStringLiteral("ANEL SOLITARIO"));
    // While the picture is up, the grid and the search box are off, so the product cannot change
    // underneath it; a click on the picture gives the grid back.
    QVERIFY(!w.DBGrid1->isEnabled());
    QVERIFY(!w.Edit1->isEnabled());
    QTest::mouseClick(w.Image1, Qt::LeftButton);
    QVERIFY(!w.pnlImagem->isVisible());
    QVERIFY(w.DBGrid1->isEnabled());
}

TARVELO_TEST_MAIN(TestFerramentas)
#include "tst_ferramentas.moc"
