/*
 * Checks the PRICE loan calculation at three levels: the bare functions, the calculator form and
 * the sheet it prints. The table tests call priceFinancing and priceFinancingRefusal directly,
 * while the others type or paste into the form's fields, click its buttons and read the labels or
 * the paper. Messages and the print preview are modal, so their answers and handlers are
 * registered before the click that opens them.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "finance/financing/pricefinancing.h"
#include "finance/financing/tfrmanfinanciamentoprice.h"
#include "platform/numbers/format.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

// Gives two decimals with a dot for thousands and a comma for decimals, although the mask is
// written the other way round: 1066.1854... becomes 1.066,19. A comparison through it sees only
// the rounded cents.
QString shown(Money value)
{
    return platform::FormatFloat(u"##,##0.00"_s, value);
}

} // namespace

// The PRICE calculator: the formula against published tables, the refused
// figures, the screen and its printed sheet.
class TestFinanciamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same
    // name once per row, so the two names must stay paired.
    void formulaDasTabelasPublicadas_data();
    void formulaDasTabelasPublicadas();
    void taxaOuPrazoInvalidosRecusados_data();
    void taxaOuPrazoInvalidosRecusados();
    void telaMostraOsValores();
    void recusaMantemOsValoresAnteriores();
    void impressaoTrazOsValoresDaTela();
};

void TestFinanciamento::formulaDasTabelasPublicadas_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("term");
    QTest::addColumn<QString>("instalment");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("total");
    // Twelve times the rounded 88,85 would be 1.066,20; the expected 1.066,19 needs the unrounded
    // 88,84878...
    QTest::newRow("1000_1pct_12") << u"1000"_s << 1.0 << 12.0 << u"88,85"_s << u"66,19"_s
                                  << u"1.066,19"_s;
    QTest::newRow("10000_2pct_24") << u"10000"_s << 2.0 << 24.0 << u"528,71"_s << u"2.689,06"_s
                                   << u"12.689,06"_s;
    QTest::newRow("5000_3pct_10") << u"5000"_s << 3.0 << 10.0 << u"586,15"_s << u"861,53"_s
                                  << u"5.861,53"_s;
    // The long term makes early rounding plain: 360 x 1.028,61 is 370.299,60, which is 0,93 short
    // of the expected total.
    QTest::newRow("100000_1pct_360") << u"100000"_s << 1.0 << 360.0 << u"1.028,61"_s
                                     << u"270.300,53"_s << u"370.300,53"_s;
    QTest::newRow("250000_meio_pct_240") << u"250000"_s << 0.5 << 240.0 << u"1.791,08"_s
                                         << u"179.858,64"_s << u"429.858,64"_s;
    // One instalment is the amount and a month's interest.
    QTest::newRow("uma_prestacao") << u"1000"_s << 5.0 << 1.0 << u"1.050,00"_s << u"50,00"_s
                                   << u"1.050,00"_s;
    // Interest and total come from the unrounded instalment (683,36083...).
    QTest::newRow("prazo_fracionado") << u"1000"_s << 2.0 << 1.5 << u"683,36"_s << u"25,04"_s
                                      << u"1.025,04"_s;
    QTest::newRow("valor_com_centavos") << u"1234,56"_s << 1.99 << 18.0 << u"82,28"_s
                                        << u"246,40"_s << u"1.480,96"_s;
}

void TestFinanciamento::formulaDasTabelasPublicadas()
{
    QFETCH(QString, amount);
    QFETCH(double, rate);
    QFETCH(double, term);
    const finance::PriceFinancing f = finance::priceFinancing(Money::parse(amount), rate, term);
    QFETCH(QString, instalment);
    QFETCH(QString, interest);
    QFETCH(QString, total);
    QCOMPARE(shown(f.instalment), instalment);
    QCOMPARE(shown(f.interest), interest);
    QCOMPARE(shown(f.finalAmount), total);
}

void TestFinanciamento::taxaOuPrazoInvalidosRecusados_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("term");
    QTest::addColumn<QString>("message");
    QTest::newRow("taxa_zero") << 0.0 << 12.0 << u"A taxa mensal deve ser maior que zero."_s;
    QTest::newRow("taxa_negativa") << -1.0 << 12.0 << u"A taxa mensal deve ser maior que zero."_s;
    QTest::newRow("prazo_zero") << 1.0 << 0.0
                                << u"A quantidade de prestações deve ser maior que zero."_s;
    QTest::newRow("prazo_negativo") << 1.0 << -3.0
                                    << u"A quantidade de prestações deve ser maior que zero."_s;
    // The rate is above zero, yet 1 plus it is still exactly 1 in a double, so 1 - (1 + i)^-n in
    // the PRICE formula would be zero and could not be divided by. Hence a message of its own.
    QTest::newRow("taxa_infima") << 1e-18 << 12.0
                                 << u"A taxa mensal é pequena demais para o cálculo."_s;
}

void TestFinanciamento::taxaOuPrazoInvalidosRecusados()
{
    QFETCH(double, rate);
    QFETCH(double, term);
    QFETCH(QString, message);
    QCOMPARE(finance::priceFinancingRefusal(rate, term), message);
    // The text lets a caller ask beforehand; calculating with the same figures anyway throws.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, finance::priceFinancing(Money(1000), rate, term));
}

void TestFinanciamento::telaMostraOsValores()
{
    TfrmAnFinanciamentoPRICE w;
    w.show();
    QCOMPARE(w.ValorP->text(), u"0,00"_s);
    QCOMPARE(w.TaxaP->text(), u"1,00"_s);
    QCOMPARE(w.Prestacao->text(), u"1"_s);
    // The rate is left at its initial 1,00, so the results must equal the first row of the formula
    // table.
    type(w.ValorP, u"1000,00"_s);
    type(w.Prestacao, u"12"_s);
    w.btnCalcular->click();
    QCOMPARE(w.LPrestacaoC->text(), u"88,85"_s);
    QCOMPARE(w.LJurosC->text(), u"66,19"_s);
    QCOMPARE(w.LValorC->text(), u"1.066,19"_s);
    // The coefficient with all its digits.
    QCOMPARE(w.LCoeficiente->text(), u"0,0888487886783417"_s);

    // Pasted with a decimal dot, each figure is read as typed with the comma.
    paste(w.ValorP, u"1000.00"_s);
    // Taken for a thousands separator, the dot would turn 1.5 into 15; the 91,68 below holds only
    // for 1,5% over 12 months.
    paste(w.TaxaP, u"1.5"_s);
    paste(w.Prestacao, u"12"_s);
    w.btnCalcular->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(w.LPrestacaoC->text(), u"91,68"_s);

    // A fraction of instalments is a term like any other.
    type(w.ValorP, u"1000"_s);
    type(w.TaxaP, u"2"_s);
    type(w.Prestacao, u"1,5"_s);
    w.btnCalcular->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(w.LPrestacaoC->text(), u"683,36"_s);
    QCOMPARE(w.LJurosC->text(), u"25,04"_s);
    QCOMPARE(w.LValorC->text(), u"1.025,04"_s);
}

void TestFinanciamento::recusaMantemOsValoresAnteriores()
{
    TfrmAnFinanciamentoPRICE w;
    type(w.ValorP, u"1000"_s);
    type(w.Prestacao, u"12"_s);
    w.btnCalcular->click();
    tests::dialogs().answer(Button::Ok);
    type(w.TaxaP, u"0"_s);
    w.btnCalcular->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"A taxa mensal deve ser maior que zero."_s});
    tests::dialogs().answer(Button::Ok);
    paste(w.TaxaP, u"1,0x"_s); // the keys keep the letter out; a paste brings it in
    w.btnCalcular->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"'1,0x' não é um valor numérico válido"_s});
    // Both results still belong to the first calculation, 1000 at 1% over 12; neither refusal
    // cleared or replaced them.
    QCOMPARE(w.LPrestacaoC->text(), u"88,85"_s);
    QCOMPARE(w.LValorC->text(), u"1.066,19"_s);
}

void TestFinanciamento::impressaoTrazOsValoresDaTela()
{
    TfrmAnFinanciamentoPRICE w;
    type(w.ValorP, u"1000"_s);
    type(w.TaxaP, u"1,00"_s);
    type(w.Prestacao, u"12"_s);
    QString paper;
    // The handler runs while click() is still in progress, so paper is filled before the
    // comparison. Each expected line begins with the row and the first and last column: 88,85 in
    // 24..28 and 1.066,19 in 21..28 are both right-aligned to column 28.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    // btnCalcular is not clicked in this test, so the printing has to work out the results itself.
    w.btnImprimir->click();
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  21..41          33  CALCULO DE PRESTACOES\n"
        u"03  3..20           32  Dados para Calculo\n"
        u"04  3..33           32  Valor Original:     R$ 1.000,00\n"
        u"06  3..28           32  Taxa:               1,00 %\n"
        u"07  3..24           32  Qtde de Prestacoes: 12\n"
        u"09  3..12           32  Resultados\n"
        u"11  3..16           32  Prestacao    :\n"
        u"11  24..28          33  88,85\n"
        u"12  3..16           32  Juros a Pagar:\n"
        u"12  24..28          33  66,19\n"
        u"13  3..16           32  Valor Final  :\n"
        u"13  21..28          33  1.066,19\n"
        u"14  3..40           32  Coeficiente  :      0,0888487886783417\n"
        u"18  3..56           32  Departamento    :   __________________________________\n"
        u"20  3..56           32  Ass. Funcionario:   __________________________________\n"
        u"22  3..56           32  Ass. Gerente    :   __________________________________\n"));
}

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included here, after the
// class; without it the program would not link.
TARVELO_TEST_MAIN(TestFinanciamento)
#include "tst_financiamento.moc"
