/*
 * Exercises the SysPDV export from two sides: the form's button, whose fixed-width files are read
 * back and compared byte by byte, and the fixedrecord layout code called directly with hand-made
 * records. The form tests share the rows seeded by init and a temporary directory standing in for
 * the Windows drive; each queues its dialog answer, clicks, then reads the message, the check
 * boxes and the files. The layout tests check number rounding, the tally of cut texts and widened
 * numbers, and that rows read as server text give the same bytes as rows read as values.
 */
#include "tests/support/widgets.h"

#include "core/fiscal/fixedrecord.h"
#include "fiscal/exports/cutsreport.h"
#include "fiscal/exports/tfrmsyspdv.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/settings.h"
#include "platform/textfile.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// The marker returned when the file can't be opened keeps an absent file apart from an empty one,
// which nadaMarcado relies on when it expects zero bytes.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

} // namespace

// Qt runs init before and cleanup after every test function, and for every data row of numeros
// too, so a test may change the seeded rows or leave files behind without touching the next one.
class TestSysPDV : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The seeded rows are chosen for their edge cases, and the expected bytes further down are
    // derived from them: changing a value here means changing those literals as well.
    void init()
    {
        tests::TestCase::init();
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
        tests::truncate({u"cadcliente"_s, u"cadprod"_s, u"cadsecao"_s, u"caddepartamento"_s, u"cadsubsecao"_s});
        // Customer 12 brings accents, an apostrophe and a masked CPF; 13 an empty CPF with a CNPJ
        // and a null credit limit; 14 nulls nearly everywhere; 15 a CPF made of mask characters
        // and a name with an emoji.
        tests::exec(uR"(
            insert into cadcliente (codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, limcred)
            values (12, 'JOSÉ D''ÁVILA', '123.456.789-09', '', 'RUA SÃO JOÃO', '45', 'CENTRO', 'FORTALEZA', 'CE',
                    '60000-000', '(85) 3222-1111', 1500.5),
                   (13, 'LOJA ÁGUA LTDA', '', '12.345.678/0001-90', 'AV. BEIRA MAR', '1000', 'MEIRELES',
                    'FORTALEZA', 'CE', '60165-121', '', null),
                   (14, 'SEM DOCUMENTO', null, null, null, null, null, null, null, null, null, 0),
                   (15, 'BAR DO 🍺 ZÉ', '   .   .   -  ', '98.765.432/0001-10', 'RUA B', '2', 'CENTRO',
                    'FORTALEZA', 'CE', '60000-000', '', 0))"_s);
        // Product 1 has a 53-character description, too long for both the 45 and the 20 position
        // fields. Product 2 has a blank barcode, a three-digit section and null price, supplier
        // and dates.
        tests::exec(uR"(
            insert into cadprod (codprod, descricao, ean13, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco,
                                 estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca,
                                 perlucro, dtcadastro, peso)
            values (1, 'BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM', '7891234567895', 5, 'T01', 'N',
                    25.5, 20, 2, 10, 3, '2026-03-02', 'UN', 12.34, 'N', 106.65, '2025-01-15', 0.005),
                   (2, 'CORRENTE', '   ', 120, 'F', 'S', 80, null, 0, 0, null, null, 'PC', 40, 'S', null, null, null))"_s);
        // The blanks around FOLHEADOS are deliberate: the departments' file is expected to start
        // the name right after the code.
        tests::exec(u"insert into caddepartamento (coddepto, departamento) values (1, '  FOLHEADOS '), (2, 'SERVIÇOS')"_s);
        tests::exec(uR"(insert into cadsecao (codsecao, secao, coddepto)
                        values (5, 'BRINCOS', 1), (120, 'SEÇÃO COM UM NOME MUITO COMPRIDO DEMAIS', 2))"_s);
        tests::exec(u"insert into cadsubsecao (CodSubSecao, CodSecao, CodDepto, SubSecao) values (3, 5, 1, 'ARGOLAS')"_s);
    }
    void cleanup()
    {
        // The variable goes first, so that no path resolves to a directory already removed;
        // resetting the pointer then deletes the directory with the files in it.
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_root.reset();
        tests::TestCase::cleanup();
    }

    // Qt pairs the two by name: numeros runs once for each row that numeros_data adds.
    void numeros_data();
    void numeros();
    void arquivosGravados();
    void numeroQueNaoCabe();
    void arquivoQueNaoGrava();
    void nadaMarcado();
    void muitosTextosCortados();
    void linhaDoTextoComoDosValores();

private:
    // Goes through the same Windows path mapping that init redirects, so tests name files as the
    // form does and still read them from the temporary directory.
    QString file(const char *name) const { return platform::windowsPath(u"C:\\SYSPDV\\"_s + QLatin1String(name)); }
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestSysPDV::numeros_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::newRow("codigo") << 7.0 << "00" << "07";
    QTest::newRow("valor") << 12.5 << "0000000000.00" << "0000000012.50";
    // As a double 1.005 lies slightly below the half (1.00499999...), so rounding the binary value
    // would give 1.00; the decimal figure has to give 1.01.
    QTest::newRow("arredonda") << 1.005 << "0000.00" << "0001.01";
    // Rounded half away from zero on the decimal figure, never on its binary
    // neighbour, nor on a nudge that carries a figure below the half over it.
    QTest::newRow("2,675") << 2.675 << "0000.00" << "0002.68";
    QTest::newRow("0,285") << 0.285 << "0000.00" << "0000.29";
    // The product is computed in binary, and whatever error it carries must not show in the cents.
    QTest::newRow("19,99 x 3") << 19.99 * 3 << "0000000000.00" << "0000000059.97";
    // Fifteen significant digits, still below the half: a tolerance wide enough to rescue 2.675 by
    // nudging it upwards would wrongly turn this one into 2.68.
    QTest::newRow("abaixo do meio fica") << 2.67499999999999 << "0000.00" << "0002.67";
    QTest::newRow("abaixo do meio fica: 0,28") << 0.28499999999999 << "0000.00" << "0000.28";
    QTest::newRow("milhoes abaixo do meio") << 12345678.0049999 << "0000000000.00" << "0012345678.00";
    // Rounding and overflow together: eleven integer digits against the picture's ten, so the text
    // grows to 14 characters while the cents still round up to .01.
    QTest::newRow("valor que nao cabe: arredonda") << 12345678901.005 << "0000000000.00" << "12345678901.01";
    QTest::newRow("peso") << 0.005 << "00000.000" << "00000.005";
    // The minus sign takes the place of one filling zero, so the text keeps the picture's 13
    // characters.
    QTest::newRow("negativo") << -12.5 << "0000000000.00" << "-000000012.50";
    QTest::newRow("cheio") << 99.0 << "00" << "99";
    QTest::newRow("nao cabe: inteiro") << 100.0 << "00" << "100";
    // The digits alone would fit; the sign needs a third place, so this counts as a widened number
    // just as 100 does.
    QTest::newRow("negativo nao cabe: inteiro") << -99.0 << "00" << "-99";
    QTest::newRow("bilhoes sem centavo a mais") << 5000000000.0 << "0000000000.00" << "5000000000.00";
    QTest::newRow("valor que nao cabe: inteiro") << 12345678901.5 << "0000000000.00" << "12345678901.50";
}

// A number as a field of a file lays it out: zero-filled to its picture, or
// written whole, and noted, when it needs more digits.
void TestSysPDV::numeros()
{
    QFETCH(double, value);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    // A record of one field whose width is the length of its picture. The getter ignores the row
    // it is given and returns the value under test, which is why an empty row is enough below.
    const fixedrecord::Record record{u"X.TXT"_s, {{u"valor"_s, fixedrecord::Kind::Number, int(picture.size()), picture,
                                                   [value](const QVariantMap &) { return QVariant(value); }}}};
    fixedrecord::Cuts noted;
    QCOMPARE(fixedrecord::format(record, {}, u"X.TXT, 1"_s, noted), text);
    // A text longer than its picture is the sign of an overflow, and it must be counted exactly
    // once.
    QCOMPARE(noted.numbers, text.size() > picture.size() ? 1 : 0);
}

// The whole export with every figure fitting its field: the customers' box is ticked by hand
// because it starts clear, while the other five files are written from boxes already ticked.
void TestSysPDV::arquivosGravados()
{
    TfrmSysPDV w;
    QVERIFY(!w.checkBox(6)->isChecked());
    w.checkBox(6)->setChecked(true);
    // A section code of three digits does not fit the products' two: moved out of the way here.
    tests::exec(u"update cadprod set codsecao = 12 where codprod = 2"_s);
    // The answer is queued before the click because the message is shown, and answered, inside
    // Button1Click.
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].title, u"Inforamção"_s);
    QCOMPARE(told[0].icon, platform::Icon::Information);
    // Product 1 is reported twice for the same column, since its description fills two fields, of
    // 45 and of 20 positions, and each cut is noted on its own.
    QCOMPARE(told[0].text,
             u"Arquivos C:\\SYSPDV\\ gravado com sucesso.\n\n"
             u"Textos maiores que o campo:\n"
             u"SYSPGRP.TXT, codsecao 120: campo secao cortado em 30 posições (\"SEÇÃO COM UM NOME MUITO COMPRIDO DEMAIS\")\n"
             u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 45 posições (\"BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM\")\n"
             u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 20 posições (\"BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM\")"_s);
    // A written file clears its box, so another press doesn't write it again.
    for (int box : {6, 7, 12, 21, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(w.gauge(2)->value(), 2);

    // Accents are flattened here, the apostrophe turns into a blank, and CPF, postcode and phone
    // lose their mask. Street and number are joined by a comma, which stays alone for customer 14,
    // and a null credit limit is written as zero.
    QCOMPARE(bytesOf(file("SYSPCLI.TXT")),
             QByteArray("000000000000012JOSE D AVILA                            12345678909   RUA SAO JOAO, 45                             CENTRO         FORTALEZA           CE600000008532221111  0000001500.500000000000.0000\r\n"
                        "000000000000013LOJA AGUA LTDA                          12345678000190AV. BEIRA MAR, 1000                          MEIRELES       FORTALEZA           CE60165121            0000000000.000000000000.0000\r\n"
                        "000000000000014SEM DOCUMENTO                                         ,                                                                                                     0000000000.000000000000.0000\r\n"
                        // A CPF of its mask alone gives way to the CNPJ; the
                        // emoji is one character the code page lacks.
                        "000000000000015BAR DO ? ZE                             98765432000110RUA B, 2                                     CENTRO         FORTALEZA           CE60000000            0000000000.000000000000.0000\r\n"));
    // Product 2 has no line here because its barcode is blank.
    QCOMPARE(bytesOf(file("SYSPAUX.TXT")), QByteArray("000000000000017891234567895       \r\n"));
    // Department in two digits, section in three, then the name, not padded. Unlike the customers'
    // file, this one keeps accents, as single Windows-1252 bytes: Ç is C7 and Ã is C3.
    QCOMPARE(bytesOf(file("SYSPGRP.TXT")), QByteArray("01005BRINCOS\r\n02120SE\xC7\xC3O COM UM NOME MUITO COMPRI\r\n"));
    QCOMPARE(bytesOf(file("SYSPSEC.TXT")),
             QByteArray("01FOLHEADOS                     \r\n02SERVI\xC7OS                      \r\n"));
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
    const QByteArray products = bytesOf(file("SYSPPRO.TXT"));
    const QList<QByteArray> lines = products.split('\n');
    // Two records give three pieces: the last line also ends in a line break, which leaves an
    // empty piece after it.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].size(), 417); // 416 and the CR
    QCOMPARE(lines[0],
             QByteArray("00000000000001BRINCO FOLHEADO A OURO COM PEDRA DE ZIRC\xD4NIA BRINCO FOLHEADO A OU05NT01N0000.0000.0000"
                        ".0000.000000000025.500000000020.00365NS0000000002.000000000010.0000030000000025.500000000020.0000000"
                        "00025.500000000020.00AP0000000000.00202603021UN N0000000012.34NNSONNN0106.650106.650106.65A15012025 "
                        "       020320260203202602032026N                    000000.00000000.000000000000000000.00000000.0000"
                        "000.00500000.005\r"));
    QCOMPARE(lines[1].mid(0, 14), QByteArray("00000000000002"));
    // Offset 79 is the code (14) plus the two descriptions (45 and 20). From there come section
    // 12, a fixed N, the tax code F padded to three places and the variable weight flag S.
    QCOMPARE(lines[1].mid(79, 7), QByteArray("12NF  S"));
    // Product 2 has no last cost date; a null date is written as 30 December 1899, day zero of
    // Delphi's date type, where product 1 has 20260302.
    QCOMPARE(lines[1].mid(236, 8), QByteArray("18991230"));
}

// Section 120 takes three characters where the products have two: the number
// is written whole and moves the rest of its line on by one, the message says
// so, and the files after it are written as usual.
void TestSysPDV::numeroQueNaoCabe()
{
    TfrmSysPDV w;
    // Section 120 is left as init seeds it, unlike in arquivosGravados, which moves product 2 to
    // section 12.
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(u"Arquivos C:\\SYSPDV\\ gravado com sucesso."_s), qPrintable(told[0]));
    // Only the beginning and the end of the message are compared; the list of cut texts lies
    // between them.
    QVERIFY2(told[0].endsWith(u"\n\nNúmeros maiores que o campo, gravados inteiros (o resto da linha se desloca):\n"
                              u"SYSPPRO.TXT, codprod 2: campo codsecao gravado com 3 posições em vez de 2 (\"120\")"_s),
             qPrintable(told[0]));
    const QList<QByteArray> lines = bytesOf(file("SYSPPRO.TXT")).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].size(), 417);
    // One more than the 417 of the line before, which keeps its length: the shift stays within the
    // record that has the wide number.
    QCOMPARE(lines[1].size(), 418);
    QCOMPARE(lines[1].mid(79, 8), QByteArray("120NF  S"));
    // A widened number is a notice, not a failure, so the products' box is cleared along with the
    // others.
    for (int box : {7, 12, 21, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(bytesOf(file("SYSPSEC.TXT")).count('\n'), 2);
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
}

// A file that cannot be written is told and keeps its box for the next press;
// the files before and after it are written all the same.
void TestSysPDV::arquivoQueNaoGrava()
{
    // A folder where the products' file should go: nothing can take its name.
    QVERIFY(QDir().mkpath(file("SYSPPRO.TXT")));
    TfrmSysPDV w;
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].title, u"Atenção"_s);
    // The first two paragraphs are compared whole, with their record counts. The customers' file
    // isn't listed because its box was never ticked.
    QCOMPARE(told[0].text.section(u"\n\n"_s, 0, 1),
             u"Nem todos os arquivos foram gravados em C:\\SYSPDV\\.\n\n"
             u"Gravados:\nSYSPAUX.TXT: 1 registro(s)\nSYSPGRP.TXT: 2 registro(s)\n"
             u"SYSPSEC.TXT: 2 registro(s)\nSYSPSBG.TXT: 1 registro(s)"_s);
    // The third paragraph is checked up to the file's name; the reason that follows it is left
    // open.
    QVERIFY2(told[0].text.section(u"\n\n"_s, 2, 2).startsWith(u"Não gravados:\nSYSPPRO.TXT: "_s),
             qPrintable(told[0].text));
    QVERIFY(w.checkBox(21)->isChecked());
    for (int box : {7, 12, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
}

// Two edge cases in a row: one box ticked over an empty table, then a press with no box ticked at
// all. Both end in the plain success message.
void TestSysPDV::nadaMarcado()
{
    TfrmSysPDV w;
    for (QCheckBox *box : std::as_const(w.checkBoxes))
        box->setChecked(false);
    tests::truncate({u"cadsubsecao"_s});
    w.checkBox(28)->setChecked(true);
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Arquivos C:\\SYSPDV\\ gravado com sucesso."_s});
    // Zero records still create the file: a missing one would read as the marker from bytesOf and
    // fail here.
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray());
    // The first press cleared box 28, so this one finds nothing to write.
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Arquivos C:\\SYSPDV\\ gravado com sucesso."_s});
}

// A catalogue whose every name is longer than the short description: the
// message names the first twenty and counts the rest.
void TestSysPDV::muitosTextosCortados()
{
    fixedrecord::Cuts cuts;
    for (int i = 1; i <= 25; ++i)
        cuts.add({u"SYSPPRO.TXT, codprod %1"_s.arg(i), u"descricao"_s, u"NOME LONGO"_s, 20});
    // The detailed list stops at twenty entries while the count goes on, which is how the report
    // can still tell that 25 - 20 = 5 more were cut.
    QCOMPARE(cuts.noted.size(), 20);
    const QStringList lines = exportfiles::cutsReport(cuts).split(u'\n');
    // The report opens with two line breaks so that it can be appended to the success message: two
    // empty lines, the heading, twenty cuts and the closing count make 24, and the first cut is at
    // index 3.
    QCOMPARE(lines.size(), 2 + 1 + 20 + 1);
    QCOMPARE(lines[3], u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 20 posições (\"NOME LONGO\")"_s);
    QCOMPARE(lines.last(), u"... e mais 5 texto(s) cortado(s)."_s);
}

// A row read as text lays out as the same row read as values, then encoded:
// numbers, dates and ASCII texts straight from the server's text; the rest
// (accents, an emoji, blanks beyond ASCII's, a value of another type, a
// picture of its own, a field worked out from the row) through the values.
// The same fields are cut and noted, under the same row.
void TestSysPDV::linhaDoTextoComoDosValores()
{
    // One column for each type whose server text could be laid out differently from its value;
    // create or replace lets the test start over a table left by an earlier run.
    tests::exec(uR"(create or replace table campos (id int primary key, n int, u bigint unsigned, d double,
                                                    dc decimal(15,4), t varchar(80), dt date, dh datetime(3)))"_s);
    // Row 2 is all nulls, against the empty string of row 6. Row 3 has negatives, an unsigned
    // number beyond the signed 64-bit range and dates at both extremes. Row 4 has no-break spaces,
    // a tab, a line break and the delimited layout's own separator inside a text. In row 5, 123456
    // overflows three places and 99999.9999 gains a digit when rounded to three decimals.
    tests::exec(uR"(
        insert into campos values
            (1, 7, 42, 1234.565, 0.005, '  PLAIN ASCII  ', '2024-02-29', '2024-02-29 13:45:10.250'),
            (2, null, null, null, null, null, null, null),
            (3, -3, 18000000000000000000, -0.004, -12345678901.5, 'AÇÃO É 🍺', '1000-01-01', '9999-12-31 23:59:59'),
            (4, 0, 0, 12345678.9, 1, concat(char(0xC2A0 using utf8mb4), ' NBSP\tTAB|x\n ', char(0xC2A0 using utf8mb4)),
             null, '2024-01-01 00:00:00'),
            (5, 123456, 1, 0, 99999.9999, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2023-12-31', null),
            (6, 1, 2, 0.1, 0, '', '2024-03-01', '2024-03-01 00:00:00'))"_s);
    using fixedrecord::Field;
    using fixedrecord::Kind;
    // The column is an index into the select list below: 0 id, 1 n, 2 u, 3 d, 4 dc, 5 t, 6 dt, 7
    // dh. Reordering that list would silently point the fields at other columns.
    const auto at = [](const char *name, Kind kind, int width, const QString &picture, qsizetype column) {
        Field f{QString::fromLatin1(name), kind, width, picture};
        f.column = column;
        return f;
    };
    const auto trimmed = [&](Field f) {
        f.trimmed = true;
        return f;
    };
    // Used with an ASCII fill and with º, which is one byte in Windows-1252 but two in UTF-8, so a
    // fill counted in the wrong encoding would break the width.
    const auto filled = [&](Field f, QChar fill) {
        f.fill = fill;
        return f;
    };
    // Has no column of its own: the value comes from a function of the whole row, so it can't be
    // copied from the server's text.
    Field lowered{u"minusculas"_s, Kind::Text, 15};
    lowered.valueAt = [](const QVariantList &row) { return QVariant(row.at(5).toString().toLower()); };
    // Several fields mismatch kind and column on purpose, such as a text laid out as a number or a
    // date and numbers laid out as text, because both ways of reading must agree on those too.
    fixedrecord::Record fixed{u"X.TXT"_s,
                              {at("n", Kind::Number, 3, u"000"_s, 1),
                               at("u", Kind::Number, 10, u"0000000000"_s, 2),
                               at("d", Kind::Number, 13, u"0000000000.00"_s, 3),
                               at("dc", Kind::Number, 9, u"00000.000"_s, 4),
                               at("t", Kind::Number, 5, u"00.00"_s, 5),
                               at("t", Kind::Text, 10, {}, 5),
                               trimmed(at("t", Kind::Text, 30, {}, 5)),
                               filled(at("t", Kind::Padded, 12, {}, 5), u'*'),
                               filled(at("t", Kind::Padded, 12, {}, 5), u'º'),
                               at("t", Kind::Tail, 8, {}, 5),
                               at("n", Kind::Text, 6, {}, 1),
                               at("d", Kind::Text, 12, {}, 3),
                               at("dt", Kind::Text, 10, {}, 6),
                               at("dt", Kind::Date, 8, u"yyyyMMdd"_s, 6),
                               at("dh", Kind::Date, 8, u"ddMMyyyy"_s, 7),
                               at("dt", Kind::Date, 10, u"dd/MM/yyyy"_s, 6),
                               at("t", Kind::Date, 8, u"yyyyMMdd"_s, 5),
                               {QString(), Kind::Constant, 2, u"Ç|"_s},
                               lowered}};
    // The separated layout, with zero widths, covers the Plain and General kinds that the fixed
    // one lacks.
    fixedrecord::Record delimited{u"Y.TXT"_s,
                                  {at("t", Kind::Plain, 0, {}, 5), at("d", Kind::General, 0, u","_s, 3),
                                   at("n", Kind::General, 0, {}, 1), at("dt", Kind::Plain, 0, {}, 6),
                                   at("dc", Kind::General, 0, u","_s, 4)},
                                  u"L|"_s, u"|"_s, u"~"_s, false};
    // Ordered by id because the two readings are compared by position.
    const QString sql = u"select id, n, u, d, dc, t, dt, dh from campos order by id"_s;
    for (const fixedrecord::Record &record : {fixed, delimited}) {
        QList<QByteArray> expected;
        fixedrecord::Cuts expectedCuts;
        {
            // The reference result: the row is laid out as a string from its values and encoded
            // afterwards. The block ends this cursor before the text one is opened.
            const auto rows = platform::sql::cursor(sql);
            while (rows->next()) {
                QString line;
                fixedrecord::formatInto(line, record, rows->row(), [&] { return rows->value(0).toString(); },
                                        expectedCuts);
                expected << platform::toWindows1252(line);
            }
        }
        QList<QByteArray> lines;
        fixedrecord::Cuts cuts;
        {
            const auto rows = platform::sql::textCursor(sql);
            while (rows->next()) {
                QByteArray line;
                // Passing the cursor itself and a byte array selects the other route, which yields
                // encoded bytes directly, so there is no conversion step here.
                fixedrecord::formatInto(line, record, *rows, [&] { return rows->value(0).toString(); }, cuts);
                lines << line;
            }
        }
        // Pins the number of rows, as the loop below would pass without comparing anything if none
        // were read.
        QCOMPARE(lines.size(), 6);
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i], expected[i]);
        // The totals are compared besides the noted entries because that list stops at twenty and
        // could hide a difference beyond it.
        QCOMPARE(cuts.texts, expectedCuts.texts);
        QCOMPARE(cuts.numbers, expectedCuts.numbers);
        QCOMPARE(cuts.noted.size(), expectedCuts.noted.size());
        for (qsizetype i = 0; i < cuts.noted.size(); ++i) {
            const fixedrecord::Cut &a = cuts.noted[i], &b = expectedCuts.noted[i];
            QCOMPARE(a.record, b.record);
            QCOMPARE(a.field, b.field);
            QCOMPARE(a.value, b.value);
            QCOMPARE(a.width, b.width);
            QCOMPARE(a.widened, b.widened);
        }
    }
    // What the fields cover: texts cut and numbers widened among them.
    fixedrecord::Cuts cuts;
    // Guards the comparison above, which would also hold if neither reading cut or widened
    // anything: the sample rows must keep producing both, as 123456 does in a three-digit field.
    const auto rows = platform::sql::textCursor(sql);
    while (rows->next()) {
        QByteArray line;
        fixedrecord::formatInto(line, fixed, *rows, [&] { return rows->value(0).toString(); }, cuts);
    }
    QVERIFY(cuts.texts > 0);
    QVERIFY(cuts.numbers > 0);
}

// The class is declared in this source and not in a header, so the code moc generates for it has
// to be included here, after the declaration.
TARVELO_TEST_MAIN(TestSysPDV)
#include "tst_syspdv.moc"
