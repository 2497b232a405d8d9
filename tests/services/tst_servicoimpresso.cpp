/*
 * Checks the printed service order, from the screen that saves it down to the rows on paper, and
 * the calculation of its gold figure. Orders are entered through the form or inserted in bulk,
 * saved, and caught in the print preview as text. Small helpers then cut that text into pages,
 * line ranges and rows without images, so that the expected texts hold only what can be read. The
 * gold calculation is also tested alone with a table of values, since its last cent depends on
 * cutting and not rounding.
 */
#include "tests/services/serviceorderfixture.h"
#include "tests/support/paper.h"

#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "services/serviceorders/serviceorderprint.h"

#include <QRegularExpression>

using platform::Button;
using namespace serviceorderfixture;

namespace {

// The order's pages as they reach paper, saved through the screen.
QString savedPaper(TfrmServicosNQ &w)
{
    // Stays empty if no preview opens; pages() then finds none and the page count of the calling
    // test fails.
    QString paper;
    // The handler must be in place before the save, because the preview opens inside that call. It
    // fills the local text by reference while the save is still running.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.sbSalvarClick();
    return paper;
}

// Splits the paper at the start of each page heading. The heading's remainder, such as "1 de 2
// ==", stays as the first row of its page, and the empty piece before the first heading is dropped
// so that the size equals the number of pages.
QStringList pages(const QString &paper)
{
    return paper.split(QRegularExpression(QStringLiteral("^== página "),
                                          QRegularExpression::MultilineOption),
                       Qt::SkipEmptyParts);
}

// The rows of one page from line `first` to `last`, its rules and bars apart.
QString pageLines(const QString &paper, int page, int first, int last)
{
    QStringList rows;
    // Pages count from 1. A page that does not exist gives an empty text here, so the comparison
    // fails without reading out of range. The first row is skipped because it is the rest of the
    // heading.
    for (const QString &row : pages(paper).value(page - 1).split(u'\n').mid(1)) {
        // The first two characters are the printed line. An empty row gives 0 and falls outside a
        // range that begins at 1.
        const int line = row.left(2).toInt();
        // Drops rows whose text is a lone bar, a frame border or a rule. Texts that merely begin
        // with a bar, such as "|Cliente....:", are kept.
        if (line >= first && line <= last && !row.endsWith(QStringLiteral("  |")) &&
            !row.contains(QStringLiteral("  +-")) && !row.contains(QStringLiteral("  --")))
            rows << row;
    }
    // The closing line break matches the expected texts, in which each row ends with one.
    return rows.join(u'\n') + u'\n';
}

// Removes the barcode's image rows, so the expected text does not have to spell out its bands. The
// empty piece after the last line break is kept, and joining restores that break.
QString withoutImages(const QString &rows)
{
    QStringList kept;
    for (const QString &row : rows.split(u'\n')) {
        if (!row.contains(QStringLiteral(" img ")))
            kept << row;
    }
    return kept.join(u'\n');
}

} // namespace

// Each test gets its own seeded data: init prepares it and cleanup removes it, also after a failed
// test, so orders start again from the same state.
class TestServicoImpresso : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
        // Completes customer 10 with the address and telephone that the header prints. Street and
        // number come out joined, as "RUA DAS FLORES, 12".
        tests::exec(QStringLiteral(R"(
            update cadcliente
            set endereco = 'RUA DAS FLORES', numero = '12', bairro = 'CENTRO', cidade = 'FORTALEZA',
                cep = '60000-000', tel1 = '(85) 3222-1111'
            where codcli = 10)"));
    }
    // Undoes init in reverse: the fixture's data goes first, then the base class closes down.
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void umaPagina();
    void trintaEQuatroLinhasEmDuasPaginas();
    void ouroDoPedido_data();
    void ouroDoPedido();
};

// The weight totals of line 48 are figures printed by their mask, ending
// under the weights of their columns like the figures above them.
void TestServicoImpresso::umaPagina()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    // The unit price is the index times both rates, 300 x (0,0100 + 0,0050) = 4,500 per gram. The
    // total uses the outgoing weight: 1.450 g x 4,500 = 6.525,00.
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"), QStringLiteral("1,45"));
    // Typed after the first line was inserted, so it goes with the second one. It is printed in
    // capitals and cut to "FECHO SOLTO", which keeps it clear of the weight column.
    type(w.edtObs, QStringLiteral("fecho solto e pedra"));
    // With no outgoing weight the total falls back on the incoming one, 200 g x 0,350 = 70,00. The
    // kind "OUTROS" is printed as DV.
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,2"), {}, {}, QStringLiteral("OUTROS"));
    // A line without weight is still printed, with zeros, and adds nothing: the foot shows 1,700
    // in, 1,450 out and 6.595,00.
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0"));
    w.DBMemo1->setPlainText(QStringLiteral("URGENTE"));
    const QString paper = savedPaper(w);
    QCOMPARE(pages(paper).size(), 1);
    QCOMPARE(withoutImages(pageLines(paper, 1, 1, 66)), QString::fromUtf16(
        u"02  44+5..51+5      33  SERVICOS\n"
        u"02  87+6..95       128  Pagina: 1 de 1\n"
        u"04  1..26           32  |Cliente....: JOSE D'AVILA\n"
        u"04  70..84          32  Cod. Cli...: 10\n"
        u"05  1..32           32  |Endereco...: RUA DAS FLORES, 12\n"
        u"05  70..83          32  Pedido.....: 1\n"
        u"06  1..23           32  |Cidade.....: FORTALEZA\n"
        u"06  70..92          32  Data.......: 16/03/2026\n"
        u"07  1..20           32  |Bairro.....: CENTRO\n"
        u"07  70..81          32  Fone.......:\n"
        u"07  83..91+8        64  (85) 3222-1111\n"
        u"08  1..13           32  |CNPJ/CPF...:\n"
        u"08  70..91          32  CEP........: 60000-000\n"
        u"09  1..13           32  |Observacao.:\n"
        u"09  14+6..18+5      64  URGENTE\n"
        u"09  70..81          32  IE/RG......:\n"
        u"11  1..15           32  |INDICE: 300,00\n"
        u"13  1..9            32  |SEQ|REF.\n"
        u"13  20..28          32  DESCRICAO\n"
        u"13  39..39+4        64  TP\n"
        u"13  43..46          32  OBS.\n"
        u"13  50..71          32  |Kg ENT.|Kg SAI.|BANHO\n"
        u"13  73..79          32  |M.OBRA\n"
        u"13  81..93          32  |UNT.Gr|TOTAL\n"
        u"15  2..3+1          64  001\n"
        u"15  6..9+2          64  SE0001\n"
        u"15  12..20+1        64  BANHO DE OURO\n"
        u"15  39..39+4        65  AN\n"
        u"15  54+5..57        64  1,500\n"
        u"15  62+5..65        64  1,450\n"
        u"15  68+8..72        64  0,0100\n"
        u"15  76+8..80        64  0,0050\n"
        u"15  84+5..87        64  4,500\n"
        u"15  89+7..94+3      64  6.525,00\n"
        u"16  2..3+1          64  002\n"
        u"16  6..9+2          64  SE0002\n"
        u"16  12..14+5        64  SOLDA\n"
        u"16  39..39+4        65  DV\n"
        u"16  41..47+7        64  FECHO SOLTO\n"
        u"16  54+5..57        64  0,200\n"
        u"16  68+8..72        64  0,0100\n"
        u"16  76+8..80        64  0,0000\n"
        u"16  84+5..87        64  0,350\n"
        u"16  91+8..94+3      64  70,00\n"
        u"17  2..3+1          64  003\n"
        u"17  6..9+2          64  SE0002\n"
        u"17  12..14+5        64  SOLDA\n"
        u"17  39..39+4        65  AN\n"
        u"17  54+5..57        64  0,000\n"
        u"17  68+8..72        64  0,0100\n"
        u"17  76+8..80        64  0,0000\n"
        u"17  84+5..87        64  0,000\n"
        u"17  92+5..94+3      64  0,00\n"
        u"48  52+5..55        64  1,700\n"
        u"48  60+5..63        64  1,450\n"
        u"50  4..16           32  Banho: 14,500\n"
        u"50  27..36          32  M.O: 7,250\n"
        u"50  47..55          32  AU: 21,98\n"
        u"50  80..91          32  Valor Total:\n"
        u"51  80..82          32  R$:\n"
        u"51  85..92          33  6.595,00\n"
        u"53  2..45+8         66  VALOR POR EXTENSO: (SEIS MIL QUINHENTOS E NOVENTA E CINCO REAIS)\n"
        u"56  48..96          32  |_______________________________________________|\n"
        u"57  48..60          32  |JOSE D'AVILA\n"
        u"59  49..89+4       128  Digitado: JOAO 16/03/2026 10:30:00 Impresso: JOAO 16/03/2026 10:30:00\n"));
    // The order number's barcode, struck from line 55 on.
    QVERIFY(paper.contains(QRegularExpression(QStringLiteral("\\n55  4\\.\\.[^\\n]* img "))));
    // The frame closes under the barcode's last band, never across its bars.
    const QRegularExpressionMatch closing =
        QRegularExpression(QStringLiteral("\\n(\\d+)  1\\.\\.96 +32  \\+-+\\+-+\\+\\n(?![\\s\\S]*\\+-+\\+-+\\+)")).match(paper);
    // The lookahead rejects a match while another such border follows, so this is the last one on
    // the paper. On failure the whole paper is shown.
    QVERIFY2(closing.hasMatch(), qPrintable(paper));
    // The captured line number is searched again, this time for an image on that same line.
    QVERIFY2(!paper.contains(QRegularExpression(QStringLiteral("\\n") + closing.captured(1) + QStringLiteral("  \\S+ +img "))),
             qPrintable(paper));
}

void TestServicoImpresso::trintaEQuatroLinhasEmDuasPaginas()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    // seq_1_to_34 is a MariaDB sequence table that yields one row per number, which gives 34 equal
    // lines without entering them on screen. The weight 100 is in grams and is printed as 0,100
    // kg; each line is worth 100 x 0,35 = 35.
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, indice, indmaodeobra, indbanho, kgentrada,
                                 kgsaida, punit, vlliq, vendaemouro, tiposervico, status)
        select ?, 10, 2, 300, 0, 0.01, 100, 0, 0.35, 35, 'N', 'AN', 'S'
        from seq_1_to_34)"),
                {numped});
    // The lines were written past the form, so its query must read them again before the order is
    // saved and printed.
    w.qryItensPedido->Refresh();
    const QString paper = savedPaper(w);
    QCOMPARE(pages(paper).size(), 2);
    QCOMPARE(withoutImages(pageLines(paper, 1, 46, 66)), QString::fromUtf16(
        u"46  2..3+1          64  032\n"
        u"46  6..9+2          64  SE0002\n"
        u"46  12..14+5        64  SOLDA\n"
        u"46  39..39+4        65  AN\n"
        u"46  54+5..57        64  0,100\n"
        u"46  68+8..72        64  0,0100\n"
        u"46  76+8..80        64  0,0000\n"
        u"46  84+5..87        64  0,350\n"
        u"46  91+8..94+3      64  35,00\n"
        u"47  2..3+1          64  033\n"
        u"47  6..9+2          64  SE0002\n"
        u"47  12..14+5        64  SOLDA\n"
        u"47  39..39+4        65  AN\n"
        u"47  54+5..57        64  0,100\n"
        u"47  68+8..72        64  0,0100\n"
        u"47  76+8..80        64  0,0000\n"
        u"47  84+5..87        64  0,350\n"
        u"47  91+8..94+3      64  35,00\n"
        u"48  2..3+1          64  034\n"
        u"48  6..9+2          64  SE0002\n"
        u"48  12..14+5        64  SOLDA\n"
        u"48  39..39+4        65  AN\n"
        u"48  54+5..57        64  0,100\n"
        u"48  68+8..72        64  0,0100\n"
        u"48  76+8..80        64  0,0000\n"
        u"48  84+5..87        64  0,350\n"
        u"48  91+8..94+3      64  35,00\n"
        u"50  1..12           32  Continua....\n"));
    // Page 2 holds the header, the empty frame and the totals.
    QCOMPARE(withoutImages(pageLines(paper, 2, 11, 66)), QString::fromUtf16(
        u"11  1..15           32  |INDICE: 300,00\n"
        u"13  1..9            32  |SEQ|REF.\n"
        u"13  20..28          32  DESCRICAO\n"
        u"13  39..39+4        64  TP\n"
        u"13  43..46          32  OBS.\n"
        u"13  50..71          32  |Kg ENT.|Kg SAI.|BANHO\n"
        u"13  73..79          32  |M.OBRA\n"
        u"13  81..93          32  |UNT.Gr|TOTAL\n"
        u"48  52+5..55        64  3,400\n"
        u"48  60+5..63        64  0,000\n"
        u"50  4..15           32  Banho: 0,000\n"
        u"50  27..36          32  M.O: 0,000\n"
        u"50  47..54          32  AU: 3,96\n"
        u"50  80..91          32  Valor Total:\n"
        u"51  80..82          32  R$:\n"
        u"51  85..92          33  1.190,00\n"
        u"53  2..33+2         66  VALOR POR EXTENSO: (MIL CENTO E NOVENTA REAIS)\n"
        u"56  48..96          32  |_______________________________________________|\n"
        u"57  48..60          32  |JOSE D'AVILA\n"
        u"59  49..89+4       128  Digitado: JOAO 16/03/2026 10:30:00 Impresso: JOAO 16/03/2026 10:30:00\n"));
}

// "AU:" is the order's value over its gold value cut at the cent, from the
// exact quotient: 1.239,99 / 1.000 is 1,23999, and 1,23.
void TestServicoImpresso::ouroDoPedido_data()
{
    // Values are given as text with a decimal comma and parsed in the test, so no binary fraction
    // enters before the calculation.
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("goldValue");
    QTest::addColumn<QString>("gold");
    QTest::newRow("quase_1,24") << "1239,99" << "1000" << "1,23";
    // Rounding 1,99999 would give 2,00.
    QTest::newRow("quase_2") << "1999,99" << "1000" << "1,99";
    QTest::newRow("dizima") << "6595" << "300" << "21,98";
    // An exact quotient must keep its last cent and not slip to 2,45.
    QTest::newRow("exato") << "2460" << "1000" << "2,46";
    QTest::newRow("valor_do_ouro_com_centavos") << "100" << "0,03" << "3.333,33";
    // An order without a gold value prints 0,00 in place of a division by zero.
    QTest::newRow("sem_valor_do_ouro") << "1239,99" << "0" << "0,00";
}

void TestServicoImpresso::ouroDoPedido()
{
    QFETCH(QString, net);
    QFETCH(QString, goldValue);
    QFETCH(QString, gold);
    const platform::Money au = goldOfOrder(platform::Money::parse(net), platform::Money::parse(goldValue));
    // The mask is written with an English comma and point, while the result uses Brazilian
    // separators, as in 3.333,33. Comparing the formatted text checks the figure as it would be
    // read on paper.
    QCOMPARE(platform::FormatFloat(QStringLiteral("##,##0.00"), au), gold);
}

TARVELO_TEST_MAIN(TestServicoImpresso)
#include "tst_servicoimpresso.moc"
