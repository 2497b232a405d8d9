/*
 * Compares the Brazilian helpers of the platform library with known answers: amounts written out
 * in Portuguese, CPF and CNPJ check digits, EAN-13 check digits and Codabar bars. The first four
 * groups are table driven: a _data slot fills rows, and the slot of the same name fetches one row
 * at a time by column name and compares one result. The two Codabar tests draw into small
 * in-memory images and read the pixels back, so no printer or window takes part. No state passes
 * from one test to another.
 */
#include "tests/support/testsupport.h"
#include "platform/br/codabar.h"
#include "platform/br/documents.h"
#include "platform/br/extenso.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace platform;

class tst_Br : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by name, so amountInWords() gets its rows from
    // amountInWords_data(). Rename both together, or the QFETCH calls find no data.
    void amountInWords_data();
    void amountInWords();
    void checkDigits_data();
    void checkDigits();
    void documents_data();
    void documents();
    void validator_data();
    void validator();
    void ean13_data();
    void ean13();
    void codabarBars();
    void codabarRefusesOtherCharacters();
};

void tst_Br::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    // The texts are decoded as UTF-8 because the expected words hold accented letters, as in
    // "milhão" and "três".
    auto row = [](const char *name, const char *amount, const char *words) {
        QTest::newRow(name) << QString::fromUtf8(amount) << QString::fromUtf8(words);
    };
    row("zero", "0", "zero reais");
    row("um_centavo", "0,01", "um centavo");
    row("so_centavos", "0,50", "cinquenta centavos");
    row("um_real", "1,00", "um real");
    row("um_real_e_um_centavo", "1,01", "um real e um centavo");
    row("dois_reais", "2", "dois reais");
    row("dezenas_e_unidades", "15,15", "quinze reais e quinze centavos");
    row("cem", "100", "cem reais");
    row("cento_e_um", "101", "cento e um reais");
    // One thousand is "mil", without "um", while a million keeps it ("um milhão").
    row("mil_sem_um", "1.000", "mil reais");
    row("mil_e_um", "1.001", "mil e um reais");
    // The last group is joined by "e" when it is below 100 or a round hundred: 1.001 and 1.100
    // take it, 1.101 and 1.234 do not.
    row("mil_e_cem", "1.100", "mil e cem reais");
    row("mil_cento_e_um", "1.101", "mil cento e um reais");
    row("valor_do_pedido", "1.234,50", "mil duzentos e trinta e quatro reais e cinquenta centavos");
    row("vinte_e_um_mil", "21.000", "vinte e um mil reais");
    row("maior_abaixo_do_milhao", "999.999,99",
        "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove "
        "centavos");
    // "de" comes before "reais" only when nothing follows the millions or billions in the whole
    // part. Cents do not count, so 1.000.000,01 keeps it and 1.000.001 loses it.
    row("um_milhao_de_reais", "1.000.000,00", "um milhão de reais");
    row("um_milhao_de_reais_e_um_centavo", "1.000.000,01", "um milhão de reais e um centavo");
    row("milhao_e_um", "1.000.001", "um milhão e um reais");
    row("milhoes_e_milhares", "2.500.000", "dois milhões e quinhentos mil reais");
    row("milhao_milhares_e_unidades", "1.002.003", "um milhão dois mil e três reais");
    row("bilhoes_redondos", "3.000.000.000", "três bilhões de reais");
    row("negativo", "-10", "menos dez reais");
    // A half cent that binary floating point would get wrong: 2.675 is stored there slightly below
    // the half and would round to 2,67 instead of 2,68.
    row("arredonda_meio_centavo_para_cima", "2,675", "dois reais e sessenta e oito centavos");
}

void tst_Br::amountInWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(platform::amountInWords(Money::parse(amount)), words);
}

void tst_Br::checkDigits_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("digits");
    // Weights 10 down to 2 give 295, which leaves 9 modulo 11, so the first digit is 11 - 9 = 2.
    // With that digit appended, weights 11 down to 2 give 347, remainder 6, so the second is 5.
    QTest::newRow("cpf") << false << "529982247"
                         << "25";
    // The sum is 210, remainder 1, and 11 - 1 = 10 does not fit in one digit, so it becomes 0. The
    // second sum, 255, leaves 2 and gives 9.
    QTest::newRow("cpf_primeiro_digito_10_vira_0") << false << "123456789"
                                                   << "09";
    QTest::newRow("cpf_base_curta") << false << "12345678"
                                    << "";
    QTest::newRow("cpf_base_com_letra") << false << "12345678x"
                                        << "";
    QTest::newRow("cnpj") << true << "112223330001"
                          << "81";
    QTest::newRow("cnpj_segundo_digito_10_vira_0") << true << "000000000001"
                                                   << "91";
    // The base must be bare digits, 12 for a CNPJ and 9 for a CPF; anything else gives an empty
    // string. The validity checks tested below do accept the mask.
    QTest::newRow("cnpj_com_pontuacao_recusado") << true << "11.222.333/0001"
                                                 << "";
}

void tst_Br::checkDigits()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, base);
    QFETCH(QString, digits);
    QCOMPARE(cnpj ? cnpjCheckDigits(base) : cpfCheckDigits(base), digits);
}

void tst_Br::documents_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("cpf_com_mascara") << false << "529.982.247-25" << true;
    QTest::newRow("cpf_so_digitos") << false << "52998224725" << true;
    QTest::newRow("cpf_digito_errado") << false << "529.982.247-26" << false;
    QTest::newRow("cpf_curto") << false << "529.982.247-2" << false;
    QTest::newRow("cnpj_com_mascara") << true << "11.222.333/0001-81" << true;
    QTest::newRow("cnpj_digito_errado") << true << "11.222.333/0001-80" << false;
    // Empty text is not a valid document here, although the validator lets an unfilled mask pass
    // without an error.
    QTest::newRow("cnpj_vazio") << true << "" << false;
}

void tst_Br::documents()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(cnpj ? isValidCnpj(text) : isValidCpf(text), valid);
}

void tst_Br::validator_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: valid, no error event
    QTest::newRow("cpf_valido") << false << "529.982.247-25"
                                << "";
    // What an input mask holds before anything is typed: separators and blanks, no digits. It
    // counts as not filled in, so an optional field raises no error.
    QTest::newRow("cpf_vazio_da_mascara_nao_e_erro") << false << "   .   .   -  "
                                                     << "";
    QTest::newRow("cpf_digito_errado") << false << "529.982.247-26"
                                       << "Dígito verificador do CPF inválido.";
    QTest::newRow("cpf_incompleto") << false << "529.982.24 -  "
                                    << "CPF deve ter 11 dígitos. (Apenas números)";
    // Its check digits are arithmetically right (sums 54 and 65 both leave 10, giving 1 and 1), so
    // only a separate rule against repeated digits refuses it.
    QTest::newRow("cpf_digitos_iguais") << false << "111.111.111-11"
                                        << "CPF inválido.";
    QTest::newRow("cnpj_valido") << true << "11.222.333/0001-81"
                                 << "";
    QTest::newRow("cnpj_digito_errado") << true << "11.222.333/0001-82"
                                        << "Dígito verificador do CNPJ inválido.";
    QTest::newRow("cnpj_com_letras") << true << "11.222.333/0001-8A"
                                     << "CNPJ deve ter 14 dígitos. (Apenas números)";
}

void tst_Br::validator()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, text);
    QFETCH(QString, error);
    DocumentValidator validator(cnpj ? DocumentValidator::Kind::Cnpj
                                     : DocumentValidator::Kind::Cpf);
    // The spy records only what is emitted after it is connected, so it must exist before the
    // document is set and validated.
    QSignalSpy spy(&validator, &DocumentValidator::error);
    validator.setDocument(text);
    QCOMPARE(validator.validate(), error.isEmpty());
    QCOMPARE(validator.errorMessage(), error);
    if (error.isEmpty()) {
        QCOMPARE(spy.count(), 0);
    } else {
        // Exactly one event is expected for a refusal. QCOMPARE leaves the function when it fails,
        // so the next line does not read from an empty list.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), error);
    }
}

void tst_Br::ean13_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("check");
    // Weights alternate 1 and 3 from the left: 20 + 3 x 23 = 89, and 1 completes it to 90.
    QTest::newRow("doze_digitos") << "400638133393" << 1;
    QTest::newRow("outro") << "123456789012" << 8;
    QTest::newRow("soma_multipla_de_10_da_0") << "000000000000" << 0;
    // Padded to twelve digits, the 1 lands on the last position, whose weight is 3, and 7
    // completes 3 to 10.
    QTest::newRow("zeros_a_esquerda_acrescentados") << "1" << 7;
    // A code that already carries its check digit is refused with -1, not checked; 0 cannot signal
    // refusal because it is a real check digit.
    QTest::newRow("treze_digitos_recusado") << "4006381333931" << -1;
    QTest::newRow("letras_recusadas") << "12345678901A" << -1;
    QTest::newRow("vazio_recusado") << "" << -1;
}

void tst_Br::ean13()
{
    QFETCH(QString, digits);
    QFETCH(int, check);
    QCOMPARE(ean13CheckDigit(digits), check);
}

void tst_Br::codabarBars()
{
    // The order printouts: a 169 x 65 picture, the symbol from (1, 1), 50 high,
    // narrow 2 and wide 4 pixels. "123456" between start A and stop B.
    QImage picture(169, 65, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(drawCodabar(picture, {1, 1}, QStringLiteral("123456")));
    // Start and stop have three wide elements each, 20 pixels; the six digits have two each, 18
    // pixels. With seven gaps of 2: 40 + 108 + 14 = 162.
    QCOMPARE(codabarWidth(QStringLiteral("123456")), 162);

    // Reads pixels from `from` up to but not including `to` as text, 1 for black. The mask drops
    // the alpha byte, which is set even for black.
    auto row = [&](int y, int from, int to) {
        QString bits;
        for (int x = from; x < to; ++x)
            bits += (picture.pixel(x, y) & 0xFFFFFF) == 0 ? u'1' : u'0';
        return bits;
    };
    // Start A = 0011010: bar 2, space 2, bar 4, space 4, bar 2, space 4, bar 2;
    // then the gap of 2 and "1" = 0000110 begins with a narrow bar.
    QCOMPARE(row(1, 0, 25), QStringLiteral("0110011110000110000110011"));
    // Drawn from y = 1 and 50 high, the bars must fill rows 1 to 50 and leave rows 0 and 51 white.
    QCOMPARE(row(50, 0, 25), row(1, 0, 25));
    QCOMPARE(row(0, 0, 169), QString(169, u'0'));
    QCOMPARE(row(51, 0, 169), QString(169, u'0'));
    // Stop B = 0101001 ends with a wide bar on the symbol's last pixels.
    QCOMPARE(row(1, 155, 169), QStringLiteral("11001111000000"));
}

void tst_Br::codabarRefusesOtherCharacters()
{
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(!drawCodabar(picture, {0, 0}, QStringLiteral("12X4")));
    // A is a Codabar start and stop character, so it is refused inside the data even though the
    // symbology knows it.
    QVERIFY(!drawCodabar(picture, {0, 0}, QStringLiteral("1A2")));
    QCOMPARE(codabarWidth(QStringLiteral("12X4")), 0);
    // A symbol drawn at (0, 0) would begin with a black bar there, so a white pixel shows the
    // refusal came before any drawing.
    QCOMPARE(picture.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TARVELO_TEST_PLAIN(tst_Br)
#include "tst_br.moc"
