/*
 * Checks how amounts, plain numbers, dates and times are read, rounded, computed and printed, and
 * how the clock behind "today" can be held still. Most checks come in pairs: a data slot fills a
 * table of inputs and expected results, and its partner runs once per row, fetches the columns by
 * name and compares. Refusals are tested as closely as results, in some slots down to the
 * Portuguese message. The throwing readers are held against their optional-returning twins, and
 * the readers of typed figures against one another, so that a text cannot mean two things. Slots
 * that fix the clock must let it go again, because it is shared by the whole process.
 */
#include "tests/support/testsupport.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <type_traits>

using platform::Money;
using platform::RoundingMode;

// A double must never slip into a Money unrounded.
static_assert(!std::is_constructible_v<Money, double>);
// The int constructor is explicit: a bare integer passed where an amount is expected does not
// compile, while Money(3) does. Mixed arithmetic such as 3 * m("19,99") therefore needs operators
// of its own for int.
static_assert(!std::is_convertible_v<int, Money>);
static_assert(std::is_constructible_v<Money, int>);

namespace platform {
// Readable failures for QCOMPARE on amounts.
char *toString(const Money &value)
{
    // Four decimals show the whole resolution of a Money, so two amounts that differ by one raw
    // unit also look different in a failure message. QCOMPARE finds this overload by
    // argument-dependent lookup, which is why it stands in the namespace of Money. The returned
    // buffer is heap memory that QTest releases.
    return QTest::toString(FormatFloat(QStringLiteral("0.0000"), value));
}
} // namespace platform

namespace {

// Reads the amounts of the tables with the default separators, so they are written with a decimal
// comma, as in "0,10". A text that cannot be read makes Money::parse throw instead of giving zero,
// so a typing slip in a table shows up.
Money m(const char *text)
{
    return Money::parse(QString::fromUtf8(text));
}

} // namespace

using namespace Qt::StringLiterals;

// Qt Test calls the private slots in the order they are declared here and takes the slot named
// with the suffix _data as the table of its partner. Rename both together, or the test loses its
// rows. The class holds no state of its own; what one slot could leave behind for the next is the
// fixed clock.
class tst_Numbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedAmount_data();
    void typedAmount();
    void typedNumber_data();
    void typedNumber();
    void typedOrPastedText_data();
    void typedOrPastedText();
    void moneyReadersAgree_data();
    void moneyReadersAgree();
    void formatFloat_data();
    void formatFloat();
    void formatMoney_data();
    void formatMoney();
    void floatToStr_data();
    void floatToStr();
    void roundDecimal_data();
    void roundDecimal();
    void strToFloat_data();
    void strToFloat();
    void strToFloatRefuses_data();
    void strToFloatRefuses();
    void strToInt_data();
    void strToInt();

    void moneyArithmetic_data();
    void moneyArithmetic();
    void moneyFromDouble_data();
    void moneyFromDouble();
    void moneyRoundTo_data();
    void moneyRoundTo();
    void roundToInteger_data();
    void roundToInteger();
    void moneyParse_data();
    void moneyParse();
    void moneyOutOfRangeThrows();
    void moneyComparesAndConverts();
    void exactDecimal_data();
    void exactDecimal();
    void exactDecimalOutOfRangeThrows();
    void countOfADoubleIsItsDecimalFigure();

    void formatDateTime_data();
    void formatDateTime();
    void dateAndSqlTexts();
    void strToDate_data();
    void strToDate();
    void strToDateRefuses_data();
    void strToDateRefuses();
    void names();
    void incMonth_data();
    void incMonth();

    void clockCanBeFixed();
    void fixedClockGuardsNest();
};

// ---------------------------------------------------------------- masks

void tst_Numbers::formatFloat_data()
{
    // The columns must exist before the first row, and values are streamed into a row in column
    // order: mask, value, decimal separator, thousands separator, expected text. The types matter
    // too, since QFETCH asks for the exact type declared here.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("decimalSep");
    QTest::addColumn<QChar>("thousandsSep");
    QTest::addColumn<QString>("expected");

    const QChar comma = u',';
    const QChar dot = u'.';
    // Gives its rows the Brazilian separators, comma for decimals and dot for thousands. The masks
    // themselves keep the neutral notation, where a dot marks the decimals and a comma asks for
    // grouping.
    auto row = [&](const char *name, const char *mask, double value, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << value << comma << dot
                            << QString::fromUtf8(expected);
    };
    row("milhao", "##,##0.00", 1000000.0, "1.000.000,00");
    row("um_centavo", "##,##0.00", 0.01, "0,01");
    row("zero", "##,##0.00", 0.0, "0,00");
    row("negativo_com_milhar", "##,##0.00", -1234.5, "-1.234,50");
    // The double 2.675 is held slightly below the half, as 2.67499..., and 1.005 likewise.
    // Rounding the binary value would print 2,67 and 1,00; the expected 2,68 and 1,01 require
    // rounding the decimal figure as it is written.
    row("meio_binario_2_675", "0.00", 2.675, "2,68");
    row("meio_binario_1_005", "0.00", 1.005, "1,01");
    row("meio_negativo_afasta_do_zero", "0.00", -2.675, "-2,68");
    // The percent sign is plain text: 12.345 prints as 12,35 % and is not multiplied by a hundred.
    row("meio_percentual", "##,##0.00 %", 12.345, "12,35 %");
    // The counterpart of the halves above: 2.67499 is truly under the half, so whatever corrects
    // binary neighbours must not reach far enough to lift it.
    row("abaixo_do_meio", "0.00", 2.67499, "2,67");
    row("formato_de_campo_positivo", ",0.00;-,0.00", 1234.5, "1.234,50");
    // The second section formats negatives and carries its own minus sign, so no further sign may
    // be added: -3 gives "-3,00", not "--3,00". With no third section, zero uses the first one.
    row("formato_de_campo_menos_tres", ",0.00;-,0.00", -3.0, "-3,00");
    row("formato_de_campo_zero", ",0.00;-,0.00", 0.0, "0,00");
    row("tres_decimais", "##,##0.000", 1234.5678, "1.234,568");
    row("quatro_decimais", "##,##0.0000", 0.00005, "0,0001");
    row("codigo_seis_digitos", "000000", 42.0, "000042");
    row("dois_digitos", "00", 7.0, "07");
    // The zeros of a mask set a minimum width, not a maximum. 7 is padded to "07", but 123 under
    // "00" keeps its three digits.
    row("digitos_alem_da_mascara", "00", 123.0, "123");
    row("moeda", "R$ ##,##0.00", 1234.5, "R$ 1.234,50");
    // The automatic minus goes before the whole text, literals included, so it precedes the
    // currency sign instead of standing next to the digits.
    row("moeda_negativa_sinal_na_frente", "R$ ##,##0.00", -5.0, "-R$ 5,00");
    row("percentual_colado", "##,##0.00%", 5.0, "5,00%");
    row("inteiro_com_milhar", "#,##0", 1234567.4, "1.234.567");
    // Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3. Bankers rounding would give
    // 2 and -2.
    row("inteiro_meio_afasta", "#,##0", 2.5, "3");
    row("inteiro_meio_negativo", "#,##0", -2.5, "-3");
    row("sem_milhar", "0.00", 1234567.891, "1234567,89");
    row("valor_grande", "##,##0.00", 123456789012.34, "123.456.789.012,34");
    row("secao_zero", "0.00;(0.00);zero", 0.0, "zero");
    // A section written for negatives replaces the automatic sign: -1.5 is printed by its
    // magnitude inside the parentheses of the mask.
    row("secao_negativa_sem_sinal", "0.00;(0.00);zero", -1.5, "(1,50)");
    // The choice of section depends on the rounded figure. -0.001 is negative, but at two decimals
    // it is zero, so it takes the third section and not "(0,00)".
    row("arredonda_a_zero_usa_secao_zero", "0.00;(0.00);zero", -0.001, "zero");
    // The sign is decided after rounding too: -0.004 prints as "0,00", without a minus in front of
    // a zero.
    row("negativo_que_arredonda_a_zero", "##,##0.00", -0.004, "0,00");
    // An empty negative section counts as absent. The first section is used and the automatic
    // minus comes back, so the value does not vanish from the text.
    row("secao_negativa_vazia", "0.00;;zero", -2.0, "-2,00");
    // A minus written in a mask with a single section is a literal, so it is printed even for a
    // positive value.
    row("mascara_com_sinal_literal", "-##,##0.00", 12.5, "-12,50");
    // Inside quotes neither the 0 nor the semicolon has a meaning, so the quoted part must be
    // skipped before the mask is split into sections. Only the 0 after it takes the digit.
    row("literal_entre_aspas", "'x0;y' 0", 5.0, "x0;y 5");
    row("literal_entre_aspas_duplas", "0 \"kg\"", 5.0, "5 kg");
    // The E of the label is ordinary text here and must not switch the number to exponent
    // notation.
    row("texto_com_letra_e", "PESO: ##,##0.000", 1.5, "PESO: 1,500");
    // A # prints nothing for a digit that is not significant. Zero under "##,##" therefore has no
    // digits at all, and what remains is the literal with its leading blank.
    row("cerquilha_com_zero", "##,## dias", 0.0, " dias");
    row("cerquilha_com_valor", "##,## dias", 12.0, "12 dias");
    // A comma in a mask asks for grouping wherever it stands; it is not a decimal mark. The four
    // zeros demand four digits, so 12 becomes 0012 and is then grouped as "0.012". With 12345.6
    // the value rounds to 12346 and prints as "12.346".
    row("milhar_com_quatro_digitos", "#####0,000", 12.0, "0.012");
    row("milhar_com_quatro_digitos_grande", "#####0,000", 12345.6, "12.346");
    // Without a 0 before the dot no integer digit is forced, so 0.5 starts with the separator.
    row("sem_digito_inteiro", "#.00", 0.5, ",50");
    // Decimals marked with # drop their trailing zeros, and when none is left the separator goes
    // as well: 2.5 gives "2,5" and 2.0 gives "2". In "0.0#" the first decimal is obligatory, hence
    // "2,0".
    row("decimais_opcionais", "0.##", 2.5, "2,5");
    row("decimais_opcionais_inteiro", "0.##", 2.0, "2");
    row("decimal_obrigatorio_e_opcional", "0.0#", 2.0, "2,0");
    // An empty mask means general formatting, with as many decimals as the value needs.
    row("mascara_vazia_formato_geral", "", 2.5, "2,5");

    QTest::newRow("separadores_ingleses")
        << QStringLiteral("##,##0.00") << 1234.5 << dot << comma << QStringLiteral("1,234.50");
    // A null QChar as thousands separator turns grouping off even though the mask asks for it.
    QTest::newRow("sem_separador_de_milhar")
        << QStringLiteral("##,##0.00") << 1234.5 << comma << QChar() << QStringLiteral("1234,50");
}

void tst_Numbers::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QChar, decimalSep);
    QFETCH(QChar, thousandsSep);
    QFETCH(QString, expected);
    QCOMPARE(platform::FormatFloat(mask, value, decimalSep, thousandsSep), expected);
}

void tst_Numbers::formatMoney_data()
{
    QTest::addColumn<QString>("mask");
    // The amounts are given as raw counts of ten-thousandths, so 26750 stands for 2,6750. This
    // puts exact halves and the ends of the range in the table without passing through a double or
    // a parser.
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("expected");

    // Here 2,6750 is an exact half, with no binary error to make up for, and it still goes away
    // from zero to 2,68.
    QTest::newRow("meio_exato") << QStringLiteral("0.00") << qint64(26750)
                                << QStringLiteral("2,68");
    QTest::newRow("meio_exato_negativo")
        << QStringLiteral("0.00") << qint64(-26750) << QStringLiteral("-2,68");
    QTest::newRow("meio_centavo") << QStringLiteral("##,##0.00") << qint64(50)
                                  << QStringLiteral("0,01");
    // -49 is -0,0049, which rounds to zero at the cent. The result uses the positive form and
    // shows no sign.
    QTest::newRow("abaixo_do_meio_negativo")
        << QStringLiteral(",0.00;-,0.00") << qint64(-49) << QStringLiteral("0,00");
    QTest::newRow("milhao") << QStringLiteral("R$ ##,##0.00") << qint64(10'000'000'000)
                            << QStringLiteral("R$ 1.000.000,00");
    // The largest amount has nineteen digits, more than a double can hold exactly. The last digits
    // come out right only if the formatting works on the integer.
    QTest::newRow("maior_valor") << QStringLiteral("##,##0.0000")
                                 << std::numeric_limits<qint64>::max()
                                 << QStringLiteral("922.337.203.685.477,5807");
    // The smallest amount has no positive counterpart in qint64, so code that takes the magnitude
    // by plain negation would overflow on this row.
    QTest::newRow("menor_valor") << QStringLiteral("##,##0.0000")
                                 << std::numeric_limits<qint64>::min()
                                 << QStringLiteral("-922.337.203.685.477,5808");
}

void tst_Numbers::formatMoney()
{
    QFETCH(QString, mask);
    QFETCH(qint64, raw);
    QFETCH(QString, expected);
    QCOMPARE(platform::FormatFloat(mask, Money::fromRaw(raw)), expected);
}

void tst_Numbers::floatToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("decimalSep");
    QTest::addColumn<QString>("expected");

    const QChar comma = u',';
    QTest::newRow("zero") << 0.0 << comma << QStringLiteral("0");
    // Negative zero compares equal to zero but carries a sign bit, which must not appear in the
    // text.
    QTest::newRow("zero_negativo") << -0.0 << comma << QStringLiteral("0");
    QTest::newRow("inteiro") << 3.0 << comma << QStringLiteral("3");
    QTest::newRow("inteiro_grande") << 1234567.0 << comma << QStringLiteral("1234567");
    QTest::newRow("meio") << 2.5 << comma << QStringLiteral("2,5");
    // The sum is 0.30000000000000004 as a double. Printing fifteen significant digits hides the
    // noise and leaves 0,3.
    QTest::newRow("soma_binaria") << 0.1 + 0.2 << comma << QStringLiteral("0,3");
    QTest::newRow("negativo") << -1234.5 << comma << QStringLiteral("-1234,5");
    QTest::newRow("um_terco") << 1.0 / 3 << comma << QStringLiteral("0,333333333333333");
    QTest::newRow("dois_tercos") << 2.0 / 3 << comma << QStringLiteral("0,666666666666667");
    // Fifteen digits are the most printed in plain notation. 999999999999999 still fits; 1e15
    // would need sixteen and changes to an exponent, written without plus sign or padding as
    // "1E15".
    QTest::newRow("quinze_digitos")
        << 999999999999999.0 << comma << QStringLiteral("999999999999999");
    QTest::newRow("dezesseis_digitos_expoente") << 1e15 << comma << QStringLiteral("1E15");
    // Digits past the fifteenth are rounded away: 1.23456789012345678 becomes 1,23456789012346
    // before the exponent is added.
    QTest::newRow("grande_arredondado")
        << 123456789012345678.0 << comma << QStringLiteral("1,23456789012346E17");
    // The lower bound of plain notation: 0.00001 is still written out, and a value ten times
    // smaller becomes "1E-6".
    QTest::newRow("pequeno_fixo") << 0.00001 << comma << QStringLiteral("0,00001");
    QTest::newRow("pequeno_expoente") << 0.000001 << comma << QStringLiteral("1E-6");
    QTest::newRow("pequeno_expoente_fracao") << -1.5e-7 << comma << QStringLiteral("-1,5E-7");
    QTest::newRow("ponto_para_sql") << 1234.5 << QChar(u'.') << QStringLiteral("1234.5");
    // Values that are not finite become words instead of raising an error, so callers that need a
    // figure must test for them beforehand.
    QTest::newRow("nao_numero") << std::nan("") << comma << QStringLiteral("NAN");
    QTest::newRow("infinito_negativo") << -HUGE_VAL << comma << QStringLiteral("-INF");
}

void tst_Numbers::floatToStr()
{
    QFETCH(double, value);
    QFETCH(QChar, decimalSep);
    QFETCH(QString, expected);
    QCOMPARE(platform::FloatToStr(value, decimalSep), expected);
}

void tst_Numbers::roundDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("meio_binario") << 2.675 << 2 << 2.68;
    QTest::newRow("meio_binario_negativo") << -2.675 << 2 << -2.68;
    QTest::newRow("meio_1_005") << 1.005 << 2 << 1.01;
    // The value has to be rounded in one step. Going through three decimals first would make
    // 12.345 and then 12.35, whereas 12.344999 is below the half and gives 12.34.
    QTest::newRow("abaixo_do_meio") << 12.344999 << 2 << 12.34;
    QTest::newRow("inteiro_meio") << 2.5 << 0 << 3.0;
    QTest::newRow("tres_decimais") << 0.0005 << 3 << 0.001;
}

void tst_Numbers::roundDecimal()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference. That forgives the last binary digits of
    // 2.68 but still tells it from 2.67.
    QCOMPARE(platform::RoundDecimal(value, decimals), expected);
}

void tst_Numbers::strToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSep");
    QTest::addColumn<double>("expected");

    const QChar comma = u',';
    QTest::newRow("virgula") << QStringLiteral("12,5") << comma << 12.5;
    QTest::newRow("brancos_em_volta") << QStringLiteral(" 3 ") << comma << 3.0;
    QTest::newRow("negativo") << QStringLiteral("-0,25") << comma << -0.25;
    QTest::newRow("sinal_mais") << QStringLiteral("+7") << comma << 7.0;
    // Digits may be missing on one side of the separator, so ",5" and "5," are both numbers. A
    // separator with no digit on either side is refused in the next table.
    QTest::newRow("sem_inteiro") << QStringLiteral(",5") << comma << 0.5;
    QTest::newRow("virgula_no_fim") << QStringLiteral("5,") << comma << 5.0;
    // Exponents are accepted at this level. The readers for typed figures further down refuse
    // them, so the two are not interchangeable.
    QTest::newRow("expoente") << QStringLiteral("1,5E3") << comma << 1500.0;
    QTest::newRow("ponto_quando_pedido") << QStringLiteral("2.5") << QChar(u'.') << 2.5;
}

void tst_Numbers::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSep);
    QFETCH(double, expected);
    QCOMPARE(platform::StrToFloat(text, decimalSep), expected);
    // The optional compares by plain equality, which is stricter than the tolerant comparison of
    // the doubles above it. It also proves that the reader which does not throw returns the same
    // value.
    QCOMPARE(platform::TryStrToFloat(text, decimalSep), std::optional<double>(expected));
}

void tst_Numbers::strToFloatRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSep");

    const QChar comma = u',';
    QTest::newRow("letras") << QStringLiteral("abc") << comma;
    QTest::newRow("vazio") << QString() << comma;
    QTest::newRow("so_brancos") << QStringLiteral("   ") << comma;
    QTest::newRow("so_sinal") << QStringLiteral("-") << comma;
    QTest::newRow("so_virgula") << QStringLiteral(",") << comma;
    // Thousands dots are not understood by this reader, although Money::parse accepts the same
    // text. Refusing is essential, since skipping or misplacing the dot would change the amount
    // silently.
    QTest::newRow("ponto_de_milhar") << QStringLiteral("1.234,56") << comma;
    QTest::newRow("ponto_com_separador_virgula") << QStringLiteral("2.5") << comma;
    QTest::newRow("virgula_com_separador_ponto") << QStringLiteral("2,5") << QChar(u'.');
    QTest::newRow("duas_virgulas") << QStringLiteral("1,2,3") << comma;
    QTest::newRow("letra_no_fim") << QStringLiteral("12a") << comma;
    QTest::newRow("expoente_sem_digitos") << QStringLiteral("1E") << comma;
    // The text is well formed but exceeds the range of a double. It counts as a failed conversion
    // and does not come back as infinity.
    QTest::newRow("fora_da_faixa") << QStringLiteral("1E999") << comma;
}

void tst_Numbers::strToFloatRefuses()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSep);
    QVERIFY(!platform::TryStrToFloat(text, decimalSep));
    // The exception is caught by hand because its message is checked as well. It quotes the text
    // exactly as given, so the row of three blanks expects those blanks between the quotes.
    try {
        platform::StrToFloat(text, decimalSep);
        QFAIL("no ConversionError");
    } catch (const platform::ConversionError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    }
}

void tst_Numbers::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("expected");

    QTest::newRow("simples") << QStringLiteral("42") << std::optional<int>(42);
    QTest::newRow("negativo_com_brancos") << QStringLiteral(" -7 ") << std::optional<int>(-7);
    QTest::newRow("sinal_mais") << QStringLiteral("+3") << std::optional<int>(3);
    // Leading zeros do not change the base: "0042" is 42, where an octal reading would give 34.
    QTest::newRow("zeros_a_esquerda") << QStringLiteral("0042") << std::optional<int>(42);
    // The last value that fits a 32-bit int. One more, 2147483648, is refused in a later row
    // instead of wrapping round to a negative number.
    QTest::newRow("maior_inteiro")
        << QStringLiteral("2147483647") << std::optional<int>(2147483647);
    QTest::newRow("vazio") << QString() << std::optional<int>();
    QTest::newRow("letras") << QStringLiteral("abc") << std::optional<int>();
    QTest::newRow("decimal") << QStringLiteral("1,5") << std::optional<int>();
    QTest::newRow("fora_da_faixa") << QStringLiteral("2147483648") << std::optional<int>();
    QTest::newRow("branco_no_meio") << QStringLiteral("1 2") << std::optional<int>();
}

void tst_Numbers::strToInt()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(platform::TryStrToInt(text), expected);
    // An empty expectation marks a refusal. Rows with a value finish here, so the code after this
    // block runs just for texts on which StrToInt has to throw.
    if (expected) {
        QCOMPARE(platform::StrToInt(text), *expected);
        return;
    }
    try {
        platform::StrToInt(text);
        QFAIL("no ConversionError");
    } catch (const platform::ConversionError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    }
}

// ---------------------------------------------------------------- money

void tst_Numbers::moneyArithmetic_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<Money>("result");
    QTest::addColumn<Money>("expected");

    // The result is computed while the table is being built, and the test slot merely compares. An
    // operator that throws therefore breaks off the whole table and not a single row.
    auto row = [](const char *name, Money result, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(name) << result << m(expected);
    };
    row("soma_de_centavos", m("0,10") + m("0,20"), "0,30");
    row("subtracao_negativa", m("1,00") - m("2,50"), "-1,50");
    // The exact product is 0,61725, a half at the fourth place, so it goes to 0,6173. The negative
    // row mirrors it away from zero.
    row("produto_meio_afasta", m("1,2345") * m("0,5"), "0,6173");
    row("produto_negativo_meio_afasta", m("-1,2345") * m("0,5"), "-0,6173");
    row("divisao_dizima", m("10") / m("3"), "3,3333");
    row("divisao_dizima_sobe", m("20") / m("3"), "6,6667");
    row("divisao_dizima_negativa", m("-20") / m("3"), "-6,6667");
    row("vezes_inteiro", m("19,99") * 3, "59,97");
    row("inteiro_vezes", 3 * m("19,99"), "59,97");
    // Half of the smallest unit is 0,00005, which rounds back up to the unit itself. Dividing an
    // amount in two and adding the halves can thus give more than the whole.
    row("dividido_por_inteiro_meio", m("0,0001") / 2, "0,0001");
    row("dividido_por_inteiro_meio_negativo", m("-0,0001") / 2, "-0,0001");
    // A double factor is taken as the decimal it is written as. The nearest double to 1.1 is not
    // exactly 1.1, but the product must be exactly 110.
    row("vezes_decimal", m("100") * 1.1, "110");
    row("vezes_um_decimo", m("0,30") * 0.1, "0,03");
    row("vezes_fator_de_margem", m("150") * 1.35, "202,50");
    // The factor keeps all its decimals. Squeezing it into the four places of a Money is not what
    // is meant: the product 1,00005 is rounded once, to 1,0001.
    row("vezes_double_lido_como_decimal", m("1") * 1.00005, "1,0001");
    row("dividido_por_double", m("10") / 4.0, "2,5");
    row("dividido_por_double_dizima", m("1") / 3.0, "0,3333");
    row("dividido_por_double_pequeno", m("1") / 0.0003, "3333,3333");
    // A quotient too small for the fourth decimal becomes zero without an error. The opposite
    // case, a tiny divisor, overflows and throws.
    row("dividido_por_double_enorme", m("1") / 1e30, "0");
    // Ten additions of 0,1 have to give exactly 1. The same loop over doubles ends at
    // 0.9999999999999999. The lambda is called on the spot, so the row receives the finished sum.
    row(
        "dez_vezes_um_decimo_soma_um",
        [] {
            Money sum;
            for (int i = 0; i < 10; ++i)
                sum += m("0,1");
            return sum;
        }(),
        "1");
}

void tst_Numbers::moneyArithmetic()
{
    QFETCH(Money, result);
    QFETCH(Money, expected);
    QCOMPARE(result, expected);
}

void tst_Numbers::moneyFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");

    QTest::newRow("meio_binario") << 2.675 << qint64(26750);
    QTest::newRow("soma_binaria") << 0.1 + 0.2 << qint64(3000);
    // In raw units the value is 10000.5, a half, so it goes to 10001, and the negative twin to
    // -10001.
    QTest::newRow("quinta_casa_meio") << 1.00005 << qint64(10001);
    QTest::newRow("quinta_casa_meio_negativo") << -1.00005 << qint64(-10001);
    // Four tenths of a raw unit round to zero, so a double that is not zero can become an amount
    // that is.
    QTest::newRow("abaixo_de_meio_decimo_milesimo") << 0.00004 << qint64(0);
    // The value equals 1234567891234.5 raw units. The half is still recognised with fourteen
    // significant digits in play.
    QTest::newRow("valor_grande") << 123456789.12345 << qint64(1234567891235);
}

void tst_Numbers::moneyFromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Money::fromDouble(value).raw(), raw);
}

void tst_Numbers::moneyRoundTo_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<QString>("expected");

    const auto bankers = RoundingMode::Bankers;
    const auto away = RoundingMode::HalfAwayFromZero;
    auto row = [](const char *name, const char *value, int decimals, RoundingMode mode,
                  const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(value) << decimals << mode
                            << QString::fromUtf8(expected);
    };
    // Bankers rounding sends a half to the even neighbour: 2,5 to 2 and 3,5 to 4, with the same
    // magnitudes for negatives.
    row("bancario_2_5_para_2", "2,5", 0, bankers, "2");
    row("bancario_3_5_para_4", "3,5", 0, bankers, "4");
    row("bancario_menos_2_5", "-2,5", 0, bankers, "-2");
    row("bancario_menos_3_5", "-3,5", 0, bankers, "-4");
    // The even rule applies to exact halves alone. 2,5001 is past the half and goes up to 3.
    row("bancario_acima_do_meio", "2,5001", 0, bankers, "3");
    // With decimals the last kept digit decides: in 2,665 the 6 is even and stays, in 2,675 the 7
    // is odd and becomes 8.
    row("bancario_centavos_par", "2,665", 2, bankers, "2,66");
    row("bancario_centavos_impar", "2,675", 2, bankers, "2,68");
    row("afasta_2_5_para_3", "2,5", 0, away, "3");
    row("afasta_menos_2_5", "-2,5", 0, away, "-3");
    row("afasta_centavos", "2,665", 2, away, "2,67");
    row("afasta_abaixo_do_meio", "2,4999", 0, away, "2");
    // Four places are the full resolution of a Money, so nothing is left to round.
    row("quatro_casas_inalterado", "1,2345", 4, away, "1,2345");
}

void tst_Numbers::moneyRoundTo()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(RoundingMode, mode);
    QFETCH(QString, expected);
    QCOMPARE(Money::parse(value).roundTo(decimals, mode), Money::parse(expected));
}

void tst_Numbers::roundToInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("bancario_2_5") << 2.5 << RoundingMode::Bankers << qint64(2);
    QTest::newRow("bancario_3_5") << 3.5 << RoundingMode::Bankers << qint64(4);
    // Zero counts as even, so 0.5 goes down to 0 under bankers rounding.
    QTest::newRow("bancario_0_5") << 0.5 << RoundingMode::Bankers << qint64(0);
    QTest::newRow("bancario_menos_2_5") << -2.5 << RoundingMode::Bankers << qint64(-2);
    QTest::newRow("bancario_acima") << 2.51 << RoundingMode::Bankers << qint64(3);
    QTest::newRow("afasta_2_5") << 2.5 << RoundingMode::HalfAwayFromZero << qint64(3);
    QTest::newRow("afasta_menos_2_5") << -2.5 << RoundingMode::HalfAwayFromZero << qint64(-3);
}

void tst_Numbers::roundToInteger()
{
    QFETCH(double, value);
    QFETCH(RoundingMode, mode);
    QFETCH(qint64, expected);
    QCOMPARE(platform::roundToInteger(value, mode), expected);
}

void tst_Numbers::moneyParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSep");
    QTest::addColumn<std::optional<qint64>>("raw");

    const QChar comma = u',';
    const QChar dot = u'.';
    auto ok = [](qint64 raw) { return std::optional<qint64>(raw); };
    // An empty optional is the mark of a text that must be refused, as distinct from ok(0), which
    // would be a valid amount of zero.
    const std::optional<qint64> refused;
    QTest::newRow("com_milhar") << QStringLiteral("1.234,56") << comma << ok(12345600);
    QTest::newRow("milhoes") << QStringLiteral("1.234.567,8") << comma << ok(12345678000);
    QTest::newRow("sem_milhar") << QStringLiteral("1234,56") << comma << ok(12345600);
    QTest::newRow("negativo") << QStringLiteral("-0,5") << comma << ok(-5000);
    QTest::newRow("inteiro_com_brancos") << QStringLiteral(" 12 ") << comma << ok(120000);
    // This reader rounds a fifth decimal: 0,00005 becomes one raw unit. For figures typed by a
    // user use tryParseTyped, which refuses decimals beyond the cent.
    QTest::newRow("quinta_casa_arredonda") << QStringLiteral("0,00005") << comma << ok(1);
    QTest::newRow("ponto_decimal") << QStringLiteral("1234.56") << dot << ok(12345600);
    QTest::newRow("grupo_curto") << QStringLiteral("1.23,4") << comma << refused;
    // A dot must be followed by a group of exactly three digits. Reading "12.34" by dropping the
    // dot would yield 1234, a hundred times too much.
    QTest::newRow("ponto_sem_grupo") << QStringLiteral("12.34") << comma << refused;
    QTest::newRow("grupo_longo") << QStringLiteral("1.2345,6") << comma << refused;
    QTest::newRow("ponto_inicial") << QStringLiteral(".123") << comma << refused;
    QTest::newRow("duas_virgulas") << QStringLiteral("1,2,3") << comma << refused;
    // When the dot is the decimal mark the comma does not take over the role of thousands
    // separator; a text holding both is refused.
    QTest::newRow("milhar_com_ponto_decimal") << QStringLiteral("1.234,56") << dot << refused;
    QTest::newRow("vazio") << QString() << comma << refused;
    QTest::newRow("letras") << QStringLiteral("abc") << comma << refused;
    QTest::newRow("so_virgula") << QStringLiteral(",") << comma << refused;
    // The digits are valid, but scaled by 10000 they no longer fit a qint64. The reader reports a
    // refusal here and not the std::overflow_error that arithmetic raises.
    QTest::newRow("fora_da_faixa") << QStringLiteral("999999999999999999") << comma << refused;
}

void tst_Numbers::moneyParse()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSep);
    QFETCH(std::optional<qint64>, raw);
    const auto parsed = Money::tryParse(text, decimalSep);
    // Must come before the raw values are compared: QCOMPARE leaves the slot on a mismatch, so the
    // parsed optional is not dereferenced when it is empty.
    QCOMPARE(parsed.has_value(), raw.has_value());
    if (raw) {
        QCOMPARE(parsed->raw(), *raw);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(platform::ConversionError, Money::parse(text, decimalSep));
}

// Figures worked out of doubles as the decimals they are written as, and
// rounded once: each of these falls a unit short, or over, on its binary
// neighbour (2,675 is held as 2,67499...; 19,99 x 3 as 59,96999...).
void tst_Numbers::exactDecimal_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<QChar>("op"); // '*', '-', '+', or '%': a less b percent of it
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<RoundingMode>("mode");
    // The expected result as a whole number of units at the given place: 1,005 at two decimals is
    // 101 hundredths.
    QTest::addColumn<qint64>("count");
    const auto away = RoundingMode::HalfAwayFromZero;
    const auto bankers = RoundingMode::Bankers;
    QTest::newRow("1,005_ao_centavo") << 1.005 << QChar(u'*') << 1.0 << 2 << away << qint64(101);
    QTest::newRow("2,675_ao_centavo") << 2.675 << QChar(u'*') << 1.0 << 2 << away << qint64(268);
    QTest::newRow("0,285_ao_centavo") << 0.285 << QChar(u'*') << 1.0 << 2 << away << qint64(29);
    QTest::newRow("menos_1,005") << -1.005 << QChar(u'*') << 1.0 << 2 << away << qint64(-101);
    QTest::newRow("bancario_2,665") << 2.665 << QChar(u'*') << 1.0 << 2 << bankers << qint64(266);
    QTest::newRow("bancario_2,675") << 2.675 << QChar(u'*') << 1.0 << 2 << bankers << qint64(268);
    // The nearest trap to the half: the figure has fifteen significant digits and lies just under
    // 2,675. It must stay at 267, so a tolerance added before rounding would be wrong.
    QTest::newRow("abaixo_do_meio_fica") << 2.67499999999999 << QChar(u'*') << 1.0 << 2 << away << qint64(267);
    QTest::newRow("19,99_x_3") << 19.99 << QChar(u'*') << 3.0 << 2 << away << qint64(5997);
    QTest::newRow("19,99_menos_10%") << 19.99 << QChar(u'%') << 10.0 << 3 << away << qint64(17991);
    // The product is 3,08625 and is rounded directly to 3,09. Operands may have more decimals than
    // the result.
    QTest::newRow("quatro_casas_x_quantidade") << 1.2345 << QChar(u'*') << 2.5 << 2 << away << qint64(309);
    QTest::newRow("milhoes_a_tres_casas") << 8475829.9455 << QChar(u'%') << 0.0 << 3 << away
                                          << qint64(8475829946);
    // The exact product is 18228047,955, a half at the cent among ten significant digits, so the
    // count ends in 96.
    QTest::newRow("produto_de_milhoes") << 25481.3 << QChar(u'*') << 715.35 << 2 << away << qint64(1822804796);
    QTest::newRow("soma_exata") << 0.1 << QChar(u'+') << 0.2 << 16 << away << qint64(3000000000000000);
    QTest::newRow("diferenca_exata") << 0.3 << QChar(u'-') << 0.1 << 16 << away << qint64(2000000000000000);
    QTest::newRow("zero") << 0.0 << QChar(u'*') << 19.99 << 2 << away << qint64(0);
    // Too small to reach the cent, the value counts as zero units and raises no error.
    QTest::newRow("muito_pequeno") << 1e-30 << QChar(u'*') << 1.0 << 2 << away << qint64(0);
}

void tst_Numbers::exactDecimal()
{
    using platform::Decimal;
    QFETCH(double, a);
    QFETCH(QChar, op);
    QFETCH(double, b);
    QFETCH(int, decimals);
    QFETCH(RoundingMode, mode);
    QFETCH(qint64, count);
    const Decimal x = Decimal::fromDouble(a);
    const Decimal y = Decimal::fromDouble(b);
    // Shifting by -2 moves the decimal point two places to the left, which divides by a hundred
    // without rounding. For 19,99 less 10 percent the steps are 0,10, then 1,999, then 17,991, and
    // the only rounding happens in count().
    const Decimal r = op == u'*'   ? x * y
                      : op == u'+' ? x + y
                      : op == u'-' ? x - y
                                   : x - x * y.shifted(-2);
    QCOMPARE(r.count(decimals, mode), count);
    // Money has four decimals, so the rows asking for sixteen places stop here. For the rest the
    // count is scaled up to raw units: 101 at two places times 100 gives 10100.
    if (decimals <= 4)
        QCOMPARE(r.toMoney(decimals, mode), Money::fromRaw(count * qint64(std::pow(10, 4 - decimals))));
}

void tst_Numbers::exactDecimalOutOfRangeThrows()
{
    using platform::Decimal;
    const Decimal wide = Decimal::fromDouble(123456789012345.0);
    // The cube is about 1.9e42. Exact arithmetic has a limited width, and going past it must throw
    // and not lose digits quietly.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, wide * wide * wide);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromDouble(1e300).count(2, RoundingMode::Bankers));
    // Both terms can be read, but their exact sum would need 61 digits. Dropping the small term
    // would be a hidden rounding, so the addition throws.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromDouble(1e30) + Decimal::fromDouble(1e-30));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromDouble(std::nan("")));
    // Rounded to a whole number the largest amount goes up to 922337203685478, which is more than
    // a Money can hold. The decimal itself is fine; the conversion back is what fails.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal(Money::fromRaw(std::numeric_limits<qint64>::max()))
                                                      .toMoney(0, RoundingMode::HalfAwayFromZero));
    // Equality goes by value: the amount with its four fixed places and the double with one
    // decimal are the same figure.
    QCOMPARE(Decimal(Money::parse(u"1,50"_s)), Decimal::fromDouble(1.5));
}

// The quick count agrees with the figure read whole: over a run of amounts
// at the cent and at the third place, halves among them, near halves, and
// figures past its quick reach.
void tst_Numbers::countOfADoubleIsItsDecimalFigure()
{
    using platform::Decimal;
    QList<double> values{2.67499999999999, 0.28499999999999, 12345678.0049999, 999999999.995, 1e-9,
                         123456789012.345, -2.675, 0.0};
    // The first series steps through the thousandths up to 49,999 and so meets the halves at the
    // cent, such as 2,675. The second is a product and quotient of doubles and brings in binary
    // noise. The third repeats the first with negative sign.
    for (int k = 0; k < 50000; ++k)
        values << k / 1000.0 << k * 7.77 / 100.0 << -k / 1000.0;
    for (const double v : std::as_const(values)) {
        for (const int decimals : {0, 2, 3}) {
            for (const RoundingMode mode : {RoundingMode::HalfAwayFromZero, RoundingMode::Bankers}) {
                // The slow path, which builds the decimal and then counts, serves as the reference
                // for the shortcut countOf().
                const qint64 whole = Decimal::fromDouble(v).count(decimals, mode);
                // A plain comparison keeps some 900,000 checks quick, and a message is built only
                // on failure. Seventeen significant digits are enough to identify the exact double
                // that went wrong.
                if (Decimal::countOf(v, decimals, mode) != whole)
                    QFAIL(qPrintable(u"%1 a %2 casas"_s.arg(v, 0, 'g', 17).arg(decimals)));
            }
        }
    }
}

void tst_Numbers::moneyOutOfRangeThrows()
{
    const Money max = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money min = Money::fromRaw(std::numeric_limits<qint64>::min());
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, max + Money::fromRaw(1));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, min - Money::fromRaw(1));
    // The magnitude of the smallest amount is one raw unit larger than the greatest, so negating
    // it has no result.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, -min);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * 2);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * Money(2));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * 1.5);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money(1) / 1e-30);
    // The number fits a 64-bit integer, but its raw form would be 1e19, above the limit of about
    // 9.22e18. The constructor has to check the scaling.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money(1'000'000'000'000'000LL));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(1e300));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(std::nan("")));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, max.roundTo(0, RoundingMode::HalfAwayFromZero));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, platform::roundToInteger(1e19));
    // Division by zero raises std::domain_error, apart from the std::overflow_error of results
    // that do not fit. The rule holds for the three kinds of divisor: Money, int and double.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Money(1) / Money());
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Money(1) / 0);
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Money(1) / 0.0);

    // A failed += leaves the amount as it was.
    Money total = max;
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, total += Money(1));
    QCOMPARE(total, max);
}

void tst_Numbers::moneyComparesAndConverts()
{
    // One whole unit is 10000 raw, so 10001 is the very next larger amount.
    QVERIFY(Money(1) < Money::fromRaw(10001));
    QVERIFY(Money(-1) < Money());
    QCOMPARE(Money(2), m("2,0000"));
    QCOMPARE(-m("1,5"), m("-1,5"));
    QVERIFY(Money().isZero());
    QVERIFY(!Money::fromRaw(1).isZero());
    QVERIFY(m("-0,0001").isNegative());
    QCOMPARE(m("1234,5678").toDouble(), 1234.5678);
    // An amount prints without its trailing zeros, so the four stored decimals do not show: 2,5000
    // is "2,5" and a whole amount has no separator.
    QCOMPARE(platform::FloatToStr(m("2,5000")), QStringLiteral("2,5"));
    QCOMPARE(platform::FloatToStr(m("-1234,56"), u'.'), QStringLiteral("-1234.56"));
    QCOMPARE(platform::FloatToStr(Money(3)), QStringLiteral("3"));
}

// ---------------------------------------------------------------- dates

void tst_Numbers::formatDateTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");

    // Day, month, minute and second all differ and have one digit, so the rows reveal both swapped
    // fields and missing padding. The 45 milliseconds do the same for a three-digit field.
    const QDateTime tuesday(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    auto row = [](const char *name, const char *format, const QDateTime &value,
                  const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(format) << value << QString::fromUtf8(expected);
    };
    // The quoted pieces must be copied as they are; otherwise the d in " de " would be taken for a
    // day.
    row("saudacao_da_barra", " dddd\" , \"dd\" de \"mmmm\" de \"yyyy", tuesday,
        " terça-feira , 05 de março de 2024");
    // Letters count the same in either case, and with no hour before it M is the month.
    row("mes_do_holerite", "MMMM/YYYY", QDateTime(QDate(2024, 12, 1), QTime(8, 0)),
        "dezembro/2024");
    row("nomes_curtos", "ddd dd/mmm/yy", QDateTime(QDate(2024, 6, 9), QTime(8, 0)),
        "dom 09/jun/24");
    row("sabado_com_acento", "dddd ddd", QDateTime(QDate(2024, 6, 8), QTime(8, 0)), "sábado sáb");
    row("sem_zeros", "d/m/yyyy", tuesday, "5/3/2024");
    row("pasta_de_backup", "ddmmyyyy", tuesday, "05032024");
    // After an hour field mm means minutes: this prints 07, the minutes of 14:07, and not 03 for
    // March. The row with date and time has both meanings in a single format.
    row("hh_mm_sao_minutos", "hh:mm", tuesday, "14:07");
    row("hora_maiuscula", "HH:MM:SS", tuesday, "14:07:09");
    row("hora_com_n", "hh:nn:ss", tuesday, "14:07:09");
    row("data_e_hora", "dd/mm/yyyy hh:mm", tuesday, "05/03/2024 14:07");
    // The reinterpretation as minutes ends once the minutes have been written with nn, so the mm
    // that follows is the month again.
    row("mes_depois_dos_minutos", "hh:nn mm", tuesday, "14:07 03");
    row("milissegundos", "ss.zzz z", tuesday, "09.045 45");
    row("literal_aspas_simples", "'dia' d", tuesday, "dia 5");
    row("literal_com_letras_de_token", "\"hoje: dd/mm\" d", tuesday, "hoje: dd/mm 5");
    // Five d's give the short date and six the long one. They must be recognised by the full
    // length of the run, before it could be cut into dddd and d.
    row("data_curta", "ddddd", tuesday, "05/03/2024");
    row("data_longa", "dddddd", tuesday, "terça-feira, 5 de março de 2024");
    row("hora_curta_e_longa", "t tt", tuesday, "14:07 14:07:09");
    row("c_com_hora", "c", tuesday, "05/03/2024 14:07:09");
    // At exactly midnight the general format leaves the time out, so a pure date shows no
    // "00:00:00".
    row("c_meia_noite", "c", midnight, "05/03/2024");
    row("mes_de_tres_letras_maio", "mmm", QDateTime(QDate(2024, 5, 1), QTime(8, 0)), "mai");
}

void tst_Numbers::formatDateTime()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::FormatDateTime(format, value), expected);
}

void tst_Numbers::dateAndSqlTexts()
{
    QCOMPARE(platform::DateToStr(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // An invalid date prints as empty text and raises no error.
    QCOMPARE(platform::DateToStr(QDate()), QString());
    QCOMPARE(platform::SqlDate(QDate(2024, 3, 5)), QStringLiteral("20240305"));
    // The milliseconds are cut off, not rounded: 03.999 stays at second 03.
    QCOMPARE(platform::SqlTime(QTime(9, 5, 3, 999)), QStringLiteral("09:05:03"));
    QCOMPARE(platform::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDate(1999, 12, 31)),
             QStringLiteral("31/12/1999"));
}

void tst_Numbers::strToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    // Read with the clock fixed on 16/03/2026.
    QTest::newRow("completa") << QStringLiteral("05/03/2024") << QDate(2024, 3, 5);
    QTest::newRow("sem_zeros") << QStringLiteral("5/3/2024") << QDate(2024, 3, 5);
    QTest::newRow("brancos_em_volta") << QStringLiteral(" 05/03/2024 ") << QDate(2024, 3, 5);
    QTest::newRow("ano_curto_deste_seculo") << QStringLiteral("05/03/24") << QDate(2024, 3, 5);
    QTest::newRow("ano_curto_seculo_passado") << QStringLiteral("05/03/99") << QDate(1999, 3, 5);
    // A two-digit year falls in a window that starts fifty years before the current one. With the
    // clock in 2026, 76 is 1976 and 75 is 2075, so these two rows hold both edges.
    QTest::newRow("ano_curto_limite_inferior") << QStringLiteral("05/03/76") << QDate(1976, 3, 5);
    QTest::newRow("ano_curto_limite_superior") << QStringLiteral("05/03/75") << QDate(2075, 3, 5);
    // A missing year is taken from the clock, here 2026.
    QTest::newRow("sem_ano") << QStringLiteral("05/03") << QDate(2026, 3, 5);
    QTest::newRow("bissexto") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
    // Digits alone are split by position into day, month and year. Eight digits give a full year,
    // six a short one and four no year at all.
    QTest::newRow("so_digitos") << QStringLiteral("17122026") << QDate(2026, 12, 17);
    QTest::newRow("so_digitos_ano_curto") << QStringLiteral("171226") << QDate(2026, 12, 17);
    // Every date field reads the day and month alone the same way, typed as
    // digits or left with the year blank in the field's mask.
    QTest::newRow("so_dia_e_mes_em_digitos") << QStringLiteral("1712") << QDate(2026, 12, 17);
    QTest::newRow("ano_em_branco_na_mascara") << QStringLiteral("17/12/    ") << QDate(2026, 12, 17);
}

void tst_Numbers::strToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The guard needs a name to live to the end of the slot; a temporary would release the clock
    // at once. Without it the rows with a short or missing year would change their result as the
    // years pass.
    const platform::FixedClock clock(QDate(2026, 3, 16));
    QCOMPARE(platform::StrToDate(text), expected);
    QCOMPARE(platform::TryStrToDate(text), std::optional<QDate>(expected));
}

void tst_Numbers::strToDateRefuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("vazio") << QString();
    QTest::newRow("mascara_vazia") << QStringLiteral("  /  /    ");
    // A day that its month does not have is refused and not carried over into March.
    QTest::newRow("dia_31_de_fevereiro") << QStringLiteral("31/02/2024");
    QTest::newRow("29_de_fevereiro_nao_bissexto") << QStringLiteral("29/02/2023");
    QTest::newRow("dia_32") << QStringLiteral("32/01/2024");
    QTest::newRow("dia_zero") << QStringLiteral("00/01/2024");
    QTest::newRow("mes_13") << QStringLiteral("05/13/2024");
    QTest::newRow("hifens") << QStringLiteral("05-03-2024");
    QTest::newRow("formato_iso") << QStringLiteral("2024-03-05");
    QTest::newRow("texto_no_fim") << QStringLiteral("5/3/2024x");
    QTest::newRow("letras") << QStringLiteral("abc");
    QTest::newRow("ano_de_cinco_digitos") << QStringLiteral("05/03/20245");
    QTest::newRow("digitos_de_dia_inexistente") << QStringLiteral("31022026");
    // Seven digits fit none of the accepted splits, and neither do three. Guessing which field is
    // short could yield a wrong date.
    QTest::newRow("sete_digitos") << QStringLiteral("1712202");
    QTest::newRow("tres_digitos") << QStringLiteral("171");
    QTest::newRow("so_dia_com_barra") << QStringLiteral("17//");
    // A year written whole with its century left as zeros: no year a shop means.
    QTest::newRow("ano_0026") << QStringLiteral("15/03/0026");
    QTest::newRow("ano_de_tres_digitos") << QStringLiteral("15/03/026");
    QTest::newRow("digitos_do_ano_0026") << QStringLiteral("15030026");
    // A slip of a digit of the century ("1026" typed for 2026) and the years
    // before 1900 no shop records, each end of them.
    QTest::newRow("ano_1026") << QStringLiteral("15/03/1026");
    QTest::newRow("ano_1000") << QStringLiteral("01/01/1000");
    QTest::newRow("ano_1899") << QStringLiteral("31/12/1899");
    QTest::newRow("digitos_do_ano_1026") << QStringLiteral("15031026");
}

void tst_Numbers::strToDateRefuses()
{
    QFETCH(QString, text);
    QVERIFY(!platform::TryStrToDate(text));
    try {
        platform::StrToDate(text);
        QFAIL("no ConversionError");
    } catch (const platform::ConversionError &error) {
        // The message repeats the text with its blanks, so for an empty mask it shows the bare
        // slashes as the field held them.
        QCOMPARE(error.message(), QStringLiteral("'%1' não é uma data válida").arg(text));
    }
}

void tst_Numbers::names()
{
    QCOMPARE(platform::MonthName(1), QStringLiteral("janeiro"));
    QCOMPARE(platform::MonthName(3), QStringLiteral("março"));
    QCOMPARE(platform::MonthName(12), QStringLiteral("dezembro"));
    QCOMPARE(platform::ShortMonthName(2), QStringLiteral("fev"));
    // Days are numbered as QDate::dayOfWeek() does, 1 for Monday to 7 for Sunday, so its result
    // can be passed straight in.
    QCOMPARE(platform::DayName(QDate(2024, 3, 5).dayOfWeek()), QStringLiteral("terça-feira"));
    QCOMPARE(platform::DayName(7), QStringLiteral("domingo"));
    QCOMPARE(platform::ShortDayName(6), QStringLiteral("sáb"));
    // Numbers outside the range give an empty text, at both ends for months. Callers get no
    // exception to warn them.
    QCOMPARE(platform::MonthName(0), QString());
    QCOMPARE(platform::MonthName(13), QString());
    QCOMPARE(platform::DayName(8), QString());
}

void tst_Numbers::incMonth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");

    // When the target month is shorter, the day is brought back to its last one: 31 January plus a
    // month is 29 February in 2024 and 28 in 2023.
    QTest::newRow("fim_de_janeiro_bissexto") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("fim_de_janeiro_comum") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
    QTest::newRow("virada_de_ano") << QDate(2024, 12, 15) << 1 << QDate(2025, 1, 15);
    QTest::newRow("para_tras") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 29);
    // The same limit applies across years, since 2025 has no 29 February.
    QTest::newRow("doze_meses") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
}

void tst_Numbers::incMonth()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(platform::IncMonth(date, months), expected);
}

// ---------------------------------------------------------------- clock

void tst_Numbers::clockCanBeFixed()
{
    // The fixed time is shared by the whole process, and a failed QCOMPARE returns at once. The
    // guard makes sure later slots get the running clock back; when the test passes, release()
    // simply runs a second time.
    const auto restore = qScopeGuard([] { platform::Clock::release(); });
    const QDateTime moment(QDate(2026, 3, 16), QTime(10, 30, 0));
    platform::Clock::fix(moment);
    QVERIFY(platform::Clock::isFixed());
    QCOMPARE(platform::Clock::now(), moment);
    QCOMPARE(platform::Clock::today(), QDate(2026, 3, 16));
    QCOMPARE(platform::Clock::currentTime(), QTime(10, 30, 0));

    platform::Clock::release();
    QVERIFY(!platform::Clock::isFixed());
    // The real clock runs again (the file's only direct read, to compare).
    QVERIFY(qAbs(platform::Clock::now().secsTo(QDateTime::currentDateTime())) < 60);
}

void tst_Numbers::fixedClockGuardsNest()
{
    const QDateTime outer(QDate(2026, 3, 16), QTime(10, 30, 0));
    const QDateTime inner(QDate(2020, 1, 1), QTime(8, 0, 0));
    {
        const platform::FixedClock outerGuard(outer);
        {
            const platform::FixedClock innerGuard(inner);
            QCOMPARE(platform::Clock::now(), inner);
        }
        // The end of the inner guard has to bring back the time set by the outer one. Releasing
        // the clock outright would pass the last check but fail here.
        QCOMPARE(platform::Clock::now(), outer);
    }
    QVERIFY(!platform::Clock::isFixed());
}

// Money typed by a user stops at the cent: split parts of "33,335" and
// "66,665" or a partial receipt of "12,345" are refused, not stored with
// fractions of a cent.
void tst_Numbers::typedAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    // Expected amounts are written with a decimal dot whatever separator the row uses, and an
    // empty text means a refusal.
    QTest::addColumn<QString>("amount"); // "" when refused
    QTest::addColumn<QString>("refusal");
    const QString cents = QStringLiteral("informe o valor com até duas casas decimais.");
    QTest::newRow("centavos") << QStringLiteral("33,33") << QChar(u',') << QStringLiteral("33.33") << QString();
    QTest::newRow("tres casas") << QStringLiteral("33,335") << QChar(u',') << QString()
                                << QStringLiteral("'33,335' não é um valor válido: ") + cents;
    QTest::newRow("cinco casas arredondaria") << QStringLiteral("12,34501") << QChar(u',') << QString()
                                              << QStringLiteral("'12,34501' não é um valor válido: ") + cents;
    // Zeros past the cent add nothing to the value, so the amount counts as having two decimals.
    QTest::newRow("zeros depois do centavo") << QStringLiteral("66,6700") << QChar(u',')
                                             << QStringLiteral("66.67") << QString();
    QTest::newRow("milhares") << QStringLiteral("1.234,5") << QChar(u',') << QStringLiteral("1234.5") << QString();
    QTest::newRow("inteiro") << QStringLiteral("100") << QChar(u',') << QStringLiteral("100") << QString();
    QTest::newRow("negativo") << QStringLiteral("-0,01") << QChar(u',') << QStringLiteral("-0.01") << QString();
    // The separator decides the meaning. With a decimal dot this is twelve and 345 thousandths and
    // is refused; with a decimal comma the dot would group thousands.
    QTest::newRow("ponto decimal") << QStringLiteral("12.345") << QChar(u'.') << QString()
                                   << QStringLiteral("'12.345' não é um valor válido: ") + cents;
    QTest::newRow("texto") << QStringLiteral("abc") << QChar(u',') << QString()
                           << QStringLiteral("'abc' não é um valor numérico válido");
}

void tst_Numbers::typedAmount()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    const std::optional<platform::Money> typed = platform::Money::tryParseTyped(text, separator);
    // Settles first whether the text was taken, so the branches below can rely on it and the
    // optional is not read while empty.
    QCOMPARE(typed.has_value(), !amount.isEmpty());
    if (typed) {
        QCOMPARE(*typed, platform::Money::parse(amount, u'.'));
        QCOMPARE(platform::Money::parseTyped(text, separator), *typed);
    } else {
        try {
            platform::Money::parseTyped(text, separator);
            QFAIL("a refused amount was read");
        } catch (const platform::ConversionError &e) {
            QCOMPARE(e.message(), refusal);
        }
    }
}

// A figure typed by a user under the rule of its field: what no shop can mean
// is refused in words that say what the field takes; 0 is a real count.
void tst_Numbers::typedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("refusal"); // "" when taken
    QTest::newRow("contagem_zero") << QStringLiteral("0") << 3 << false << QString();
    QTest::newRow("quantidade_com_milesimos") << QStringLiteral("1,234") << 3 << false << QString();
    // Blanks around the figure are ignored, and so are its trailing zeros: four decimals were
    // typed, but one is significant, which a limit of three allows.
    QTest::newRow("zeros_alem_do_milesimo") << QStringLiteral(" 2,5000 ") << 3 << false << QString();
    QTest::newRow("quantidade_negativa") << QStringLiteral("-5") << 3 << false
                                         << QStringLiteral("'-5' não é um valor válido: o valor não pode ser negativo.");
    // No one types an exponent: it is no figure, however it would read.
    QTest::newRow("quantidade_enorme") << QStringLiteral("1e300") << 3 << false
                                       << QStringLiteral("'1e300' não é um valor numérico válido");
    // The bound is tested from both sides: 1000000000000 is too large, while 999999999999,999 in
    // the next row still passes. The refusal has its own wording, so the user can tell size from
    // form.
    QTest::newRow("maior_que_a_coluna") << QStringLiteral("1000000000000") << 3 << false
                                        << QStringLiteral("'1000000000000' está fora da faixa de valores deste campo.");
    QTest::newRow("maior_quantidade_da_coluna") << QStringLiteral("999999999999,999") << 3 << false << QString();
    QTest::newRow("casas_demais_na_quantidade")
        << QStringLiteral("1,23456789") << 3 << false
        << QStringLiteral("'1,23456789' não é um valor válido: informe o valor com até três casas decimais.");
    // An exponent could hide seven decimals. The text is turned down as no number at all, before
    // its decimals are counted.
    QTest::newRow("expoente_com_casas_escondidas")
        << QStringLiteral("1E-7") << 3 << false << QStringLiteral("'1E-7' não é um valor numérico válido");
    QTest::newRow("preco_negativo") << QStringLiteral("-20,00") << 2 << false
                                    << QStringLiteral("'-20,00' não é um valor válido: o valor não pode ser negativo.");
    QTest::newRow("preco_de_tres_casas") << QStringLiteral("14,285") << 3 << false << QString();
    QTest::newRow("centavo_e_meio") << QStringLiteral("14,285") << 2 << false
                                    << QStringLiteral("'14,285' não é um valor válido: informe o valor com até duas "
                                                      "casas decimais.");
    QTest::newRow("quatro_casas") << QStringLiteral("1,23456") << 4 << false
                                  << QStringLiteral("'1,23456' não é um valor válido: informe o valor com até quatro "
                                                    "casas decimais.");
    // With no decimals allowed the sentence has a different form, not the "até ... casas" wording
    // with a number in it.
    QTest::newRow("inteiro") << QStringLiteral("1,5") << 0 << false
                             << QStringLiteral("'1,5' não é um valor válido: informe um valor sem casas decimais.");
    QTest::newRow("negativo_onde_cabe") << QStringLiteral("-3,5") << 2 << true << QString();
    QTest::newRow("texto") << QStringLiteral("1,0x") << 2 << false
                           << QStringLiteral("'1,0x' não é um valor numérico válido");
}

void tst_Numbers::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, negative);
    QFETCH(QString, refusal);
    // The rule consists of the number of decimals and whether negatives are allowed. No largest
    // value is given, so the default one applies to these rows.
    const platform::TypedNumber rule{decimals, negative};
    QCOMPARE(platform::typedNumberError(text, rule), refusal);
    if (refusal.isEmpty()) {
        // StrToFloat can serve as the reference because none of the accepted rows has a thousands
        // dot, which it would refuse.
        QCOMPARE(platform::readTypedNumber(text, rule), platform::StrToFloat(text.trimmed()));
    } else {
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, platform::readTypedNumber(text, rule));
    }
}

// Every typed or pasted number is read one way: the comma is the decimal
// mark and dots group thousands; a dot that cannot group thousands is the
// decimal mark the keys make of a typed "."; what reads neither way is
// refused, never read a hundred or a thousand times too large.
void tst_Numbers::typedOrPastedText_data()
{
    // The read column holds the text after normalising, with thousands dots removed and a comma as
    // decimal mark. It is still text, so zeros such as those of "0,500" are kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // "-" when refused
    QTest::addColumn<QString>("amount"); // Money::tryParseTyped, "-" when refused
    const auto row = [](const char *name, const char *text, const char *read, const char *amount) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(read) << QString::fromUtf8(amount);
    };
    row("virgula", "1234,56", "1234,56", "1234.56");
    row("milhar_e_virgula", "1.234,56", "1234,56", "1234.56");
    row("milhares", "1.234.567", "1234567", "1234567");
    // An ambiguous text: three digits after the dot and one nonzero digit before it form a valid
    // group, so it is a thousand and not a little over one.
    row("ponto_de_milhar", "1.234", "1234", "1234");
    row("ponto_decimal_de_planilha", "1234.56", "1234,56", "1234.56");
    row("ponto_decimal_curto", "1.5", "1,5", "1.5");
    // The text is a sound number, but as money it has more than two decimals. Normalising and the
    // limit of cents are separate steps, hence the two columns.
    row("quatro_casas_com_ponto", "12.3456", "12,3456", "-");
    // Four digits before the dot cannot open a grouped figure, so the dot must be the decimal mark
    // even with three digits after it.
    row("grupo_grande_antes_do_ponto", "1234.567", "1234,567", "-");
    row("ponto_no_inicio", ".5", ",5", "0.5");
    // Three digits after a leading dot are no thousands group: no digit stands before it.
    row("ponto_no_inicio_com_tres_digitos", ".500", ",500", "0.5");
    // Nor after a leading zero: a weight under a kilo is written so, and no
    // grouped figure starts with a zero.
    row("zero_e_tres_digitos", "0.500", "0,500", "0.5");
    row("zero_e_milesimos", "0.006", "0,006", "-");
    row("zero_e_um_digito", "0.5", "0,5", "0.5");
    row("zero_negativo_e_tres_digitos", "-0.500", "-0,500", "-0.5");
    row("zeros_e_tres_digitos", "00.500", "00,500", "0.5");
    row("zero_virgula_tres_digitos", "0,500", "0,500", "0.5");
    row("zero_e_dois_grupos", "0.500.000", "-", "-");
    row("zero_agrupado_com_virgula", "0.500,5", "-", "-");
    row("negativo_com_ponto", "-1.5", "-1,5", "-1.5");
    row("espacos_em_volta", " 2.5 ", "2,5", "2.5");
    // Normalising lets an exponent through unchanged, and the money reader then refuses it.
    row("expoente", "1e300", "1e300", "-");
    row("dois_pontos_decimais", "1.2.3", "-", "-");
    // The English order of marks is refused. Taking the comma as decimal mark would make little
    // more than one out of a thousand.
    row("ponto_depois_da_virgula", "1,234.56", "-", "-");
    row("ponto_junto_da_virgula", "1.,5", "-", "-");
    row("milhar_mal_agrupado", "1.23,4", "-", "-");
    row("duas_virgulas", "1,2,3", "-", "-");
}

// The row that keeps an e in its normalised text is left out of the last comparison, because
// readTypedNumber refuses exponents while typedNumberText passes them on. The rule used there
// allows four decimals and negatives, so for the other rows it is the form of the text that
// decides.
void tst_Numbers::typedOrPastedText()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(QString, amount);
    const std::optional<QString> plain = platform::typedNumberText(text);
    QCOMPARE(plain.value_or(u"-"_s), read);
    const std::optional<platform::Money> money = platform::Money::tryParseTyped(text);
    QCOMPARE(money ? platform::FloatToStr(*money, u'.') : u"-"_s, amount);
    // The number readers of the screens agree with it.
    if (plain && !plain->contains(u'e'))
        QCOMPARE(platform::readTypedNumber(text, platform::TypedNumber{4, true}), platform::StrToFloat(*plain));
    else if (!plain)
        QCOMPARE(platform::typedNumberError(text, platform::TypedNumber{4, true}),
                 u"'%1' não é um valor numérico válido"_s.arg(text.trimmed()));
}

// Money is read one way: a field made a figure field with the money rule and
// a window that reads an amount with Money::tryParseTyped take the same texts
// as the same amounts, and refuse the others in the same words. No exponent
// is an amount, nor is a figure past the largest the database keeps.
void tst_Numbers::moneyReadersAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount"); // "-" when refused
    const auto row = [](const char *text, const char *amount) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(amount);
    };
    row("1,5e3", "-");
    row("0,5e1", "-");
    row("1E2", "-");
    // A Money could hold this figure, so the refusal comes from the narrower limit for typed
    // amounts.
    row("9999999999999", "-");
    row("1.000.000.000.000", "-");
    row("999.999.999.999,99", "999999999999.99");
    // Below the size limit but with a third decimal, so this row is refused for its decimals and
    // not for its size.
    row("999999999999,999", "-");
    row("1.234,56", "1234.56");
    row("1234.56", "1234.56");
    row(" 7,10 ", "7.1");
    row("-0,01", "-0.01");
    row("12,345", "-");
    row("abc", "-");
    row("-", "-");
}

void tst_Numbers::moneyReadersAgree()
{
    QFETCH(QString, text);
    QFETCH(QString, amount);
    // The same limits the money reader applies on its own: two decimals, negatives allowed and the
    // largest value named explicitly.
    const platform::TypedNumber money{2, true, platform::TypedNumber::kLargest};
    const QString refusal = platform::typedNumberError(text, money);
    const std::optional<platform::Money> typed = platform::Money::tryParseTyped(text);
    QCOMPARE(typed ? platform::FloatToStr(*typed, u'.') : u"-"_s, amount);
    // An empty refusal and a value must go together; a text taken by one reader and refused by the
    // other fails here.
    QCOMPARE(refusal.isEmpty(), typed.has_value());
    if (typed) {
        // The detour through a double must not cost a cent. Even 999999999999,99 has just fourteen
        // significant digits, which a double keeps.
        QCOMPARE(platform::Money::fromDouble(platform::readTypedNumber(text, money)), *typed);
    } else {
        // For refused texts the wording is compared in full, so a change to one reader's message
        // has to be made in the other as well.
        try {
            platform::Money::parseTyped(text);
            QFAIL("a refused amount was read");
        } catch (const platform::ConversionError &e) {
            QCOMPARE(e.message(), refusal);
        }
    }
}

// The moc output included below is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
TARVELO_TEST_PLAIN(tst_Numbers)

#include "tst_numbers.moc"
