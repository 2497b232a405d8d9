/*
 * Feeds receipt::computeLine with texts as a clerk would type them and compares the figures it
 * returns with a literal. Each row starts from line(), where the rates are all "0", and overwrites
 * just the ones it exercises. figures() then flattens the result into one positional string, so
 * one comparison covers the whole line.
 */
#include "stock/receipt/receiptline.h"
#include "tests/support/testsupport.h"

#include <cmath>

using receipt::LineFigures;
using receipt::LineTyping;

Q_DECLARE_METATYPE(LineTyping)

namespace {

// The figures a case checks, in one text: discount, freight, IPI, ST and its
// base, PIS base and value, COFINS value, ICMS and IPI bases, total, cost.
QString figures(const LineFigures &f)
{
    // The expected texts are positional: moving or adding a figure here shifts the rows of
    // computeLine_data.
    QStringList parts;
    // Rounding to six places drops binary residue, and 'g' drops trailing zeros, so 30.0 reads
    // "30".
    for (double v : {f.discount, f.freight, f.ipi, f.substitution, f.substitutionBase, f.pisBase, f.pis, f.cofins,
                     f.icmsBase, f.ipiBase, f.total, f.accountingCost})
        parts << QString::number(std::round(v * 1e6) / 1e6, 'g', 12);
    return parts.join(u' ');
}

LineTyping line(const QString &qt, const QString &price)
{
    // "0" switches a rate off, so a row shows the effect of the fields it sets and no other.
    return {.qt = qt,
            .price = price,
            .discount = u"0"_qs,
            .freight = u"0"_qs,
            .icms = u"0"_qs,
            .ipi = u"0"_qs,
            .substitution = u"0"_qs,
            .pis = u"0"_qs,
            .cofins = u"0"_qs,
            .advance = u"0"_qs,
            .difference = u"0"_qs};
}

} // namespace

class TestLinhaEntrada : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void computeLine_data();
    void computeLine();
};

void TestLinhaEntrada::computeLine_data()
{
    QTest::addColumn<LineTyping>("typing");
    QTest::addColumn<bool>("documentFreight");
    QTest::addColumn<QString>("expected");

    // The total covers the quantity, 3 x 10 = 30, while the cost is per unit, 10.
    QTest::newRow("so_preco") << line(u"3"_qs, u"10,00"_qs) << true << u"0 0 0 0 0 0 0 0 0 0 30 10"_qs;
    LineTyping all = line(u"2"_qs, u"1.000,00"_qs);
    all.discount = u"10"_qs;
    all.freight = u"5"_qs;
    all.icms = u"12"_qs;
    all.ipi = u"10"_qs;
    all.substitution = u"20"_qs;
    all.pis = u"1,65"_qs;
    all.cofins = u"7,6"_qs;
    all.advance = u"2"_qs;
    all.difference = u"3"_qs;
    // B = 1000 + 50 + 200 + 100 - 100 = 1250; PIS 20,625, COFINS 95; unit
    // 1000 - 100 + 100 + 200 = 1200; cost 1200 + 20 + 30 + 50 - 115,625.
    QTest::newRow("todos_os_termos_com_frete_na_nota")
        << all << true << u"100 50 100 200 1000 1250 20.625 95 1000 1000 2500 1184.375"_qs;
    // Only the flag differs from the row above: the total loses 2 x 50 of freight, 2500 to 2400,
    // and the cost stays.
    QTest::newRow("frete_zero_na_nota_fica_fora_do_total_mas_no_custo")
        << all << false << u"100 50 100 200 1000 1250 20.625 95 1000 1000 2400 1184.375"_qs;
    LineTyping zeroComma = line(u"1"_qs, u"10"_qs);
    zeroComma.substitution = u"0,0"_qs;
    zeroComma.pis = u"0,0"_qs;
    // "0,0" is not "0": the tax applies, at 0, and its base is the price.
    QTest::newRow("zero_virgula_zero_aplica") << zeroComma << true << u"0 0 0 0 10 10 0 0 0 0 10 10"_qs;
    // A null text counts as "0", not as "0,0": both bases stay 0.
    LineTyping empty = line(u"1"_qs, u"10"_qs);
    empty.substitution = QString();
    empty.icms = QString();
    QTest::newRow("vazio_nao_aplica") << empty << true << u"0 0 0 0 0 0 0 0 0 0 10 10"_qs;
    // The total is 0,125 x 8 = 1, but the ICMS base is the unit price, 8.
    LineTyping fraction = line(u"0,125"_qs, u"8,00"_qs);
    fraction.icms = u"17"_qs;
    QTest::newRow("quantidade_fracionada") << fraction << true << u"0 0 0 0 0 0 0 0 8 0 1 8"_qs;
}

void TestLinhaEntrada::computeLine()
{
    QFETCH(LineTyping, typing);
    QFETCH(bool, documentFreight);
    QFETCH(QString, expected);
    QCOMPARE(figures(receipt::computeLine(typing, documentFreight)), expected);
}

TARVELO_TEST_PLAIN(TestLinhaEntrada)
#include "tst_linhaentrada.moc"
