/*
 * Checks how the quote form prices a line, from reference, quantity, sale mode, payment option and
 * discount to the texts in its fields. newQuote() opens a quote on a fresh form, typeLine() or
 * LookUpProduct() brings a product in, and the test reads the edits, so expected values are
 * strings and their number of decimals counts. Modal searches and message answers are queued
 * before the call that raises them, and takeTexts() then gives the messages shown.
 */
#include "tests/services/quotefixture.h"

#include "services/quotes/quotesearch.h"

#include <QLabel>

using platform::Button;
using namespace quotefixture;

class TestPrecosOrcamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void caminhosDePreco_data();
    void caminhosDePreco();
    void quantidadeAMeia_data();
    void quantidadeAMeia();
    void limiteDeDesconto_data();
    void limiteDeDesconto();
    void codigoDeBarras_data();
    void codigoDeBarras();
    void quantidadeNaConsulta_data();
    void quantidadeNaConsulta();
    void produtoNaoEncontradoOuForaDeLinhaAbreAPesquisa();
    void orcamentoReabertoPrecificaAoSairDaQuantidade();
    void ofertaPiscaNoModoDaOferta();
};

// Each road of the pricing, to the cent: the sale mode (0 BRUTO, 1
// FOLHEADO/ACESSÓRIO, 2 ATACADO), the payment option and a typed discount.
void TestPrecosOrcamento::caminhosDePreco_data()
{
    // opcao is the button position in RadioGroup1Items: in these rows 0 gives no discount, 1 gives
    // 10% and 2 gives 15%. An empty desconto leaves the field untyped.
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("liquido");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("indice");

    // 713,750 less 10% is 642,375, and two pieces make 1284,75. The net price keeps its third
    // decimal; rounded to the cent first, it would give 1284,76.
    QTest::newRow("ouro folheado, opcao 10%")
        << 1 << "" << "OU0002" << "2" << 1 << "" << "713,750" << "642,375" << "1284,75" << "2,500";
    QTest::newRow("liso folheado") << 1 << "" << "AN0001" << "3" << 0 << "" << "50,000" << "50,000"
                                   << "150,000" << "0,000";
    QTest::newRow("desconto do cliente da lugar ao da opcao")
        << 1 << "10" << "AN0001" << "1" << 0 << "" << "50,000" << "50,000" << "50,000" << "0,000";
    // The total stops at the cent the cash desk collects, shown to the thousandth.
    QTest::newRow("liso folheado, desconto que deixa meio centavo")
        << 1 << "" << "AN0001" << "2" << 0 << "0,125" << "50,000" << "49,938" << "99,880" << "0,000";
    // AN0001 has no raw price, so mode 0 falls back on the 50 it costs when plated; BR0006 in the
    // next row has one and uses it.
    QTest::newRow("liso bruto sem preco bruto")
        << 0 << "" << "AN0001" << "2" << 0 << "" << "50,000" << "50,000" << "100,000" << "0,000";
    QTest::newRow("liso bruto com preco bruto, 10%")
        << 0 << "" << "BR0006" << "2" << 1 << "" << "12,000" << "10,800" << "21,600" << "0,000";
    QTest::newRow("ouro em bruto") << 0 << "" << "OU0002" << "1" << 0 << "" << "100,000"
                                   << "100,000" << "100,00" << "0,000";
    QTest::newRow("atacado pelo kit, 50% digitado")
        << 2 << "" << "AN0001" << "3" << 0 << "50" << "5,000" << "2,500" << "7,500" << "0,000";
    QTest::newRow("corrente PU folheado") << 1 << "" << "PU0003" << "2" << 0 << "" << "40,000"
                                          << "40,000" << "80,00" << "1,200";
    // The price comes out as zero and no message tells of it; the other two modes price the same
    // chain, at 40 and at 25.
    QTest::newRow("corrente de outra letra folheado fica sem preco")
        << 1 << "" << "CR0004" << "2" << 0 << "" << "0,000" << "0,000" << "0,00" << "0,000";
    QTest::newRow("corrente de outra letra em bruto")
        << 0 << "" << "CR0004" << "2" << 0 << "" << "40,000" << "40,000" << "80,00" << "0,000";
    QTest::newRow("corrente de outra letra no atacado")
        << 2 << "" << "CR0004" << "2" << 0 << "" << "25,000" << "25,000" << "50,000" << "0,000";
    QTest::newRow("cordao de ouro folheado")
        << 1 << "" << "CG0005" << "1" << 0 << "" << "856,500" << "856,500" << "856,50" << "3,000";
    // The index stays at 3,000 in wholesale though the price is another: 300 less 15% is 255,
    // times two 510. OU0002 in mode 0, by contrast, shows an index of zero.
    QTest::newRow("cordao de ouro no atacado, 15%")
        << 2 << "" << "CG0005" << "2" << 2 << "" << "300,000" << "255,000" << "510,000" << "3,000";
}

void TestPrecosOrcamento::caminhosDePreco()
{
    QFETCH(int, modo);
    QFETCH(QString, cliente);
    QFETCH(QString, referencia);
    QFETCH(QString, quantidade);
    QFETCH(int, opcao);
    QFETCH(QString, desconto);

    TfrmOrcamentoNQ w;
    newQuote(w, cliente, modo);
    // The option is chosen before the line is typed, so that the line is priced with it from the
    // start.
    w.RadioGroup1Items->button(opcao)->click();
    typeLine(w, referencia, quantidade);
    if (!desconto.isEmpty()) {
        type(w.edtDesc, desconto);
        // The insertion prices the line again before it writes it.
        w.RecalculateLine();
    }
    QTEST(w.edtUnit->text(), "unit");
    QTEST(w.edtLiquido->text(), "liquido");
    QTEST(w.edtTotal->text(), "total");
    QTEST(w.edtIndiceGr->text(), "indice");
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestPrecosOrcamento::quantidadeAMeia_data()
{
    // MD0007 is worth 10 a unit here, so the total reveals the quantity used: 2,3 counts as 2, 2,5
    // stays and 2,7 counts as 3.
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QString>("total");
    QTest::newRow("abaixo da metade cai") << "2,3" << "20,000";
    QTest::newRow("metade exata fica") << "2,5" << "25,000";
    QTest::newRow("acima da metade sobe") << "2,7" << "30,000";
}

void TestPrecosOrcamento::quantidadeAMeia()
{
    QFETCH(QString, digitada);
    TfrmOrcamentoNQ w;
    newQuote(w);
    typeLine(w, QStringLiteral("MD0007"), digitada);
    QTEST(w.edtTotal->text(), "total");
}

// Only the administrator profile, or a wholesale quote, gives more than 20%.
void TestPrecosOrcamento::limiteDeDesconto_data()
{
    // Two pieces of AN0001 with 50% typed: plated, 2 x 50 gives 100, or 50 when the discount
    // holds; in wholesale 2 x 5 gives 10 and then 5.
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("total");
    QTest::newRow("vendedor no folheado") << "2" << 1 << true << "100,000";
    QTest::newRow("vendedor no atacado") << "2" << 2 << false << "5,000";
    QTest::newRow("administrador no folheado") << "1" << 1 << false << "50,000";
}

void TestPrecosOrcamento::limiteDeDesconto()
{
    QFETCH(QString, perfil);
    QFETCH(int, modo);
    QFETCH(bool, recusado);
    // The profile lives outside the form and has a say in whether edtDesc is enabled, so it is set
    // before the form is built.
    CurrentProfileCode = perfil;
    TfrmOrcamentoNQ w;
    newQuote(w, {}, modo);
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    // Outside wholesale a seller gets the payment option's discount only.
    QCOMPARE(w.edtDesc->isEnabled(), perfil == u"1" || modo == 2);
    // Typed where the field is open: a reopened quote leaves it so for anyone.
    w.edtDesc->setText(QStringLiteral("50"));
    if (recusado)
        tests::dialogs().answer(Button::Ok);
    w.RecalculateLine();
    QCOMPARE(tests::dialogs().takeTexts(),
             recusado ? QStringList{QStringLiteral("Desconto não permitido")} : QStringList());
    // A refusal resets the discount to 0 instead of capping it at 20, and the total goes back to
    // the full price.
    QCOMPARE(w.edtDesc->text(), recusado ? QStringLiteral("0") : QStringLiteral("50"));
    QTEST(w.edtTotal->text(), "total");
}

void TestPrecosOrcamento::codigoDeBarras_data()
{
    QTest::addColumn<QString>("lido");
    QTest::addColumn<bool>("acha");
    // Without its leading zeros and its last digit, 0007891234567890 becomes 789123456789, the
    // code of the next row. That one is found as it stands, so the lookup can't just cut a digit
    // off every code.
    QTest::newRow("com zeros e digito verificador") << "0007891234567890" << true;
    QTest::newRow("como gravado") << "789123456789" << true;
    QTest::newRow("so zeros") << "0000000" << false;
    QTest::newRow("so letras") << "ABC" << false;
}

void TestPrecosOrcamento::codigoDeBarras()
{
    QFETCH(QString, lido);
    QFETCH(bool, acha);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    type(w.edtBarras, lido);
    // A code that is found asks for the quantity, so the reply must be waiting; for the others
    // nothing is queued and no line may be written.
    if (acha)
        tests::dialogs().answerInput(QStringLiteral("3"));
    w.edtBarrasKeyDown();
    const int lines = tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt();
    QCOMPARE(lines, acha ? 1 : 0);
    if (acha) {
        // Product 1, three pieces, 150 in all: vlliq holds the net value of the line, 3 x 50, not
        // that of one piece.
        QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', codprod, qt, vlliq) from pedidoitens"))
                     .toString(),
                 QStringLiteral("1|3|150"));
        // The 3 belongs to the line written; the field itself reads 1 afterwards.
        QCOMPARE(w.edtQt->text(), QStringLiteral("1"));
    }
}

// Looking the product up takes a quantity left empty or typed as "0" for one
// piece; any other text, the "0,000" the field starts with included, is left
// for the clerk.
void TestPrecosOrcamento::quantidadeNaConsulta_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois");
    QTest::newRow("vazia") << "" << "1";
    QTest::newRow("zero") << "0" << "1";
    QTest::newRow("zero com brancos") << " 0 " << "1";
    // Zero as a number but not as text: a numeric test would turn this row and the next into 1, so
    // the trimmed text is what has to equal "0".
    QTest::newRow("zero com casas, como ao abrir") << "0,000" << "0,000";
    QTest::newRow("zero com virgula") << "0," << "0,";
    QTest::newRow("digitada") << "2,5" << "2,5";
}

void TestPrecosOrcamento::quantidadeNaConsulta()
{
    QFETCH(QString, antes);
    TfrmOrcamentoNQ w;
    newQuote(w);
    w.edtQt->setText(antes);
    type(w.edtCodProd, QStringLiteral("AN0001"));
    w.LookUpProduct();
    QTEST(w.edtQt->text(), "depois");
}

void TestPrecosOrcamento::produtoNaoEncontradoOuForaDeLinhaAbreAPesquisa()
{
    TfrmOrcamentoNQ w;
    newQuote(w);
    // Not found: the search opens without a word; its pick prices the product.
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoOrcamentoNQ"), [](QDialog *d) {
        auto *search = static_cast<QuoteSearch *>(d);
        type(search->searchEdit, QStringLiteral("PULSEIRA"));
        search->search();
        search->pick();
        return -1;
    });
    type(w.edtCodProd, QStringLiteral("XX9999"));
    w.LookUpProduct();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("PU0003"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("40,000"));
    // The quantity the field opened with is still to be typed.
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,000"));

    // Out of line: told, then the search, left without a pick.
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoOrcamentoNQ"), [](QDialog *d) {
        static_cast<QuoteSearch *>(d)->leave();
        return -1;
    });
    type(w.edtCodProd, QStringLiteral("FL0009"));
    w.LookUpProduct();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
    // The 40,000 of PU0003 priced above must not stay beside a reference that was refused.
    QCOMPARE(w.edtUnit->text(), QStringLiteral("0,000"));
}

// A quote opened for change: Enter in the reference presets the discount only;
// leaving the quantity prices the product.
void TestPrecosOrcamento::orcamentoReabertoPrecificaAoSairDaQuantidade()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    save(w);
    QVERIFY(w.reloadQuote(w.QuoteNumber()));
    type(w.edtCodProd, QStringLiteral("BR0006"));
    w.LookUpProduct();
    QCOMPARE(w.edtUnit->text(), QStringLiteral("0,000"));
    QCOMPARE(w.edtDesc->text(), QStringLiteral("00"));
    // Enter and exit are called by hand in the order focus would bring them, with the text typed
    // in between. Pricing comes with the exit: 2 x 10 gives 20.
    w.edtQtEnter();
    type(w.edtQt, QStringLiteral("2"));
    w.edtQtExit();
    QCOMPARE(w.edtUnit->text(), QStringLiteral("10,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("20,000"));
}

void TestPrecosOrcamento::ofertaPiscaNoModoDaOferta()
{
    TfrmOrcamentoNQ w;
    newQuote(w);
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QVERIFY(w.tmOferta->isActive());
    // isVisibleTo() tells whether the label would show along with its form, so the check holds
    // even if the form itself isn't on screen.
    const bool shown = w.lblOferta->isVisibleTo(&w);
    w.tmOfertaTimer();
    QCOMPARE(w.lblOferta->isVisibleTo(&w), !shown);
    // BR0006 gets no offer, so the timer stops; the label must end hidden whichever half of the
    // blink it was in.
    typeLine(w, QStringLiteral("BR0006"), QStringLiteral("1"));
    QVERIFY(!w.tmOferta->isActive());
    QVERIFY(!w.lblOferta->isVisibleTo(&w));
}

TARVELO_TEST_MAIN(TestPrecosOrcamento)
#include "tst_precosorcamento.moc"
