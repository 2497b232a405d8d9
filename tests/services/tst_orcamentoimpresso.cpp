/*
 * Checks the printed quote by putting lines straight into the database and reading back the text
 * of the print preview. A test opens the quote screen, starts a quote with newQuote, adds its
 * lines with storeLine and calls savedPaper, which saves through the screen and returns every page
 * as text. pageLines and framedLines then cut that text down to the printed rows, or to the extent
 * of the grid's bars, for comparison with literals. The database is shared state: init seeds it
 * before a test and cleanup clears it afterwards. Lines must be stored before savedPaper runs,
 * since the preview is captured during that save.
 */
#include "tests/services/quotefixture.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"

#include "platform/print/printjob.h"

#include <QRegularExpression>

using platform::Button;
using namespace quotefixture;

namespace {

// A line of the quote as the line entry stores it.
void storeLine(qint64 numped, int codprod, double qt, double punit, double vldesc, double vlliq,
               double indouro = 0, const QString &obs = {})
{
    // Customer 10, salesperson 7, status O, the date and the index 285.5 are fixed here, so the
    // literals in the tests rely on them: the index prints as INDICE: 285,50.
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, vllucro,
                                 vllucroreal, vlcomissao, codfunc, status, dtpedido, indice,
                                 indouro, obs)
        values (?, 10, ?, ?, ?, ?, ?, 0, 0, 0, 7, 'O', '2026-03-16', 285.5, ?, ?))"),
                {numped, codprod, qt, punit, vldesc, vlliq, indouro,
                 obs.isEmpty() ? QVariant() : QVariant(obs)});
}

// The quote's pages as they reach paper, saved through the screen.
QString savedPaper(TfrmOrcamentoNQ &w)
{
    // Filled by the handler while the preview is open. The handler has to be registered before the
    // save, because the save is what opens that modal dialog. If no preview appears the text stays
    // empty and the comparisons fail.
    QString paper;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    // storeLine writes behind the screen's query, so the lines have to be read again before
    // saving.
    w.qryItensPedido->Refresh();
    w.sbSalvarClick();
    return paper;
}

// The rows of one page from line `first` to `last`, the grid's bars apart.
QString pageLines(const QString &paper, int page, int first, int last)
{
    // The text is cut at each page heading and the empty piece before the first one is dropped, so
    // page 1 is at index 0. A page that does not exist yields an empty string, not an error.
    const QStringList pages = paper.split(
        QRegularExpression(QStringLiteral("^== página "), QRegularExpression::MultilineOption),
        Qt::SkipEmptyParts);
    QStringList rows;
    // The first row is what remains of the page heading after the split, so it is skipped.
    for (const QString &row : pages.value(page - 1).split(u'\n').mid(1)) {
        const int line = row.left(2).toInt();
        // Bars are recognised by two spaces before the final bar. Texts that merely end in a bar,
        // such as |001| or SEQ|, have no such spaces and are kept.
        if (line >= first && line <= last && !row.endsWith(QStringLiteral("  |")))
            rows << row;
    }
    // The closing newline lets the expected literals end every row the same way. With no matching
    // row the result is a single newline.
    return rows.join(u'\n') + u'\n';
}

// The lines of a page that carry the grid's eleven bars, as "first-last".
QString framedLines(const QString &paper, int page)
{
    const QStringList pages = paper.split(
        QRegularExpression(QStringLiteral("^== página "), QRegularExpression::MultilineOption),
        Qt::SkipEmptyParts);
    // Bars counted by printed line number. QMap walks its keys in ascending order, which the
    // search for the first and last line below depends on.
    QMap<int, int> count;
    for (const QString &row : pages.value(page - 1).split(u'\n').mid(1)) {
        if (row.endsWith(QStringLiteral("  |")))
            ++count[row.left(2).toInt()];
    }
    int first = 0, last = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        // Nine bars are enough for a line to count as framed; lines with fewer are passed over.
        if (it.value() < 9)
            continue;
        if (!first)
            first = it.key();
        last = it.key();
    }
    // Gives 0-0 when no line has enough bars.
    return QStringLiteral("%1-%2").arg(first).arg(last);
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after every test and every
// data row. Each run therefore starts from the same seed, and a fresh quote can be expected to
// print as Pedido 1.
class TestOrcamentoImpresso : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The base class goes first and the seed second, because the update needs customer 10 to
    // exist. The address fields set here are the ones expected in the page header.
    void init()
    {
        tests::TestCase::init();
        seed();
        tests::exec(QStringLiteral(R"(
            update cadcliente
            set endereco = 'RUA DAS FLORES', numero = '12', bairro = 'CENTRO', cidade = 'FORTALEZA',
                cep = '60000-000', tel1 = '(85) 3222-1111'
            where codcli = 10)"));
    }
    // Undoes init in reverse: the quote data goes before the base class cleans up.
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void brutoEmDuasPaginas();
    void folheadoMostraOIndiceEOLiquido();
    void atacadoPelaOrdemDaTabela();
    void descontoNoCentavoDoDecimal_data();
    void descontoNoCentavoDoDecimal();
    void orcamentoNaLarguraCheia();
};

// 35 lines in BRUTO: 34 on page 1, which goes on, the 35th and the footer on page 2.
// Each page's header reads the line the page starts with: page 2 shows the
// index of the 35th line.
void TestOrcamentoImpresso::brutoEmDuasPaginas()
{
    TfrmOrcamentoNQ w;
    // The 0 goes with the BRUTO heading expected below; the wholesale test passes 2.
    newQuote(w, QStringLiteral("10"), 0);
    const qint64 numped = w.QuoteNumber();
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA LOJA"));
    storeLine(numped, 3, 1, 40, 10, 36, 1.2, QStringLiteral("FECHO REFORCADO E GRAVACAO"));
    tests::exec(QStringLiteral("update pedidoitens set indice = 301.25 where numped = ?"), {numped});
    for (int i = 0; i < 34; ++i)
        storeLine(numped, 1, 2, 50, 0, 100);
    const QString paper = savedPaper(w);
    QCOMPARE(pageLines(paper, 2, 11, 11), QStringLiteral("11  2..15           32  INDICE: 301,25\n"));
    QCOMPARE(paper.count(QStringLiteral("== página ")), 2);
    QCOMPARE(pageLines(paper, 1, 1, 15), QString::fromUtf16(
        u"02  28+1..67+9       8  ORCAMENTO - BRUTO\n"
        u"02  80+6..88       128  Pagina: 1 de 2\n"
        u"03  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
        u"04  2..26           32  Cliente....: JOSE D'AVILA\n"
        u"04  70..84          32  Cod. Cli...: 10\n"
        u"05  2..32           32  Endereco...: RUA DAS FLORES, 12\n"
        u"05  70..83          32  Pedido.....: 1\n"
        u"06  2..23           32  Cidade.....: FORTALEZA\n"
        u"06  70..92          32  Data.......: 16/03/2026\n"
        u"07  2..20           32  Bairro.....: CENTRO\n"
        u"07  70..96          32  Fone.......: (85) 3222-1111\n"
        u"08  2..13           32  CNPJ/CPF...:\n"
        u"08  70..91          32  CEP........: 60000-000\n"
        u"09  70..81          32  IE/RG......:\n"
        u"10  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"11  2..15           32  INDICE: 285,50\n"
        u"11  20..34+4        64  OBS.: ENTREGAR NA LOJA\n"
        u"12  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"13  2..5            32  SEQ|\n"
        u"13  7..11           32  REF.|\n"
        u"13  25..33          32  DESCRICAO\n"
        u"13  45..48          32  |UN|\n"
        u"13  50+5..53+5      32  QTDE\n"
        u"13  56..64          32  |IND./GR|\n"
        u"13  66..70          32  UNIT.\n"
        u"13  73+5..78+5      32  DESC.%\n"
        u"13  83+5..86+5      32  LIQ.\n"
        u"13  90..94          32  TOTAL\n"
        u"14  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"15  1..5            32  |001|\n"
        u"15  6..9+2          64  AN0001\n"
        u"15  12..19+4        64  BRUTO - ANEL\n"
        u"15  46..46+4        64  UN\n"
        u"15  51+8..54+3      64  2,000\n"
        u"15  60+5..63        64  0,000\n"
        u"15  67+8..71        64  50,000\n"
        u"15  76+5..79        64  0,000\n"
        u"15  83+8..87        64  50,000\n"
        u"15  91+1..94+3      64  100,00\n"));
    QCOMPARE(pageLines(paper, 1, 48, 66), QString::fromUtf16(
        u"48  1..5            32  |034|\n"
        u"48  6..9+2          64  AN0001\n"
        u"48  12..19+4        64  BRUTO - ANEL\n"
        u"48  46..46+4        64  UN\n"
        u"48  51+8..54+3      64  2,000\n"
        u"48  60+5..63        64  0,000\n"
        u"48  67+8..71        64  50,000\n"
        u"48  76+5..79        64  0,000\n"
        u"48  83+8..87        64  50,000\n"
        u"48  91+1..94+3      64  100,00\n"
        u"49  1..94           32  ----------------------------------------------------------------------------------------------\n"
        u"50  1..12           32  Continua....\n"
        u"51  1..94           32  ----------------------------------------------------------------------------------------------\n"));
    // Gross is 34 x 100 + 40 = 3.440,00, net 34 x 100 + 36 = 3.436,00, and the difference is 4,00.
    // Pieces are 34 x 2 + 1 = 69. The line's text follows the description after a bar and is cut
    // to the column. Its stored indouro of 1.2 does not show in a BRUTO quote, where IND./GR reads
    // 0,000.
    QCOMPARE(pageLines(paper, 2, 15, 66), QString::fromUtf16(
        u"15  1..5            32  |035|\n"
        u"15  6..9+2          64  PU0003\n"
        u"15  12..32+7        64  BRUTO - PULSEIRA | FECHO REFORC\n"
        u"15  46..46+4        64  UN\n"
        u"15  51+8..54+3      64  1,000\n"
        u"15  60+5..63        64  0,000\n"
        u"15  67+8..71        64  40,000\n"
        u"15  75+8..79        64  10,000\n"
        u"15  83+8..87        64  36,000\n"
        u"15  91+8..94+3      64  36,00\n"
        u"50  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"51  2..11+5         64  QTDE. ITENS: 35\n"
        u"51  48..61+7        64  Vl Bruto...: 3.440,00\n"
        u"51  82..95          33  Valor Liquido:\n"
        u"52  2..11+5         64  QTDE. PECAS: 69\n"
        u"52  48..58+9        64  Vl Desconto: 4,00\n"
        u"52  78..81+8       129  3.436,00\n"
        u"53  2..45+8         66  VALOR POR EXTENSO: (TRES MIL QUATROCENTOS E TRINTA E SEIS REAIS)\n"
        u"54  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"56  48..94          32  _______________________________________________\n"
        u"57  48..60          32  |JOSE D'AVILA\n"
        u"59  49..89+4       128  Digitado: JOAO 16/03/2026 10:30:00 Impresso: JOAO 16/03/2026 10:30:00\n"
        u"60  2..95           32  ----------------------------------------------------------------------------------------------\n"));
    // The grid's frame: the rows of page 1, down to the footer on the last page.
    QCOMPARE(framedLines(paper, 1), QStringLiteral("15-48"));
    QCOMPARE(framedLines(paper, 2), QStringLiteral("15-49"));
}

// The gold index is the product's, else the line's; the net unit price is the
// unit price on a line without discount, an exchange line too.
void TestOrcamentoImpresso::folheadoMostraOIndiceEOLiquido()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"));
    const qint64 numped = w.QuoteNumber();
    // Stored ahead of product 1 but expected after it, so the sequence numbers on paper do not
    // follow the order of insertion.
    storeLine(numped, 2, 2, 713.75, 10, 1284.75, 2.5);
    storeLine(numped, 1, 1, 50, 0, 50, 1.25);
    // The exchange line carries quantity, price and net value all negative. Its printed total is
    // the stored -10, not -1 x -10.
    storeLine(numped, 10, -1, -10, 0, -10);
    const QString paper = savedPaper(w);
    QCOMPARE(paper.count(QStringLiteral("== página ")), 1);
    QCOMPARE(pageLines(paper, 1, 15, 17), QString::fromUtf16(
        u"15  1..5            32  |001|\n"
        u"15  6..9+2          64  AN0001\n"
        u"15  12..13+8        64  ANEL\n"
        u"15  46..46+4        64  UN\n"
        u"15  51+8..54+3      64  1,000\n"
        u"15  60+5..63        64  1,250\n"
        u"15  67+8..71        64  50,000\n"
        u"15  76+5..79        64  0,000\n"
        u"15  83+8..87        64  50,000\n"
        u"15  91+8..94+3      64  50,00\n"
        u"16  1..5            32  |002|\n"
        u"16  6..9+2          64  OU0002\n"
        u"16  12..19+4        64  ANEL DE OURO\n"
        u"16  46..46+4        64  GR\n"
        u"16  51+8..54+3      64  2,000\n"
        u"16  60+5..63        64  2,500\n"
        u"16  67+1..71        64  713,750\n"
        u"16  75+8..79        64  10,000\n"
        u"16  83+1..87        64  642,375\n"
        u"16  89+7..94+3      64  1.284,75\n"
        u"17  1..5            32  |003|\n"
        u"17  6..9+2          64  PC0010\n"
        u"17  12..16+6        64  PINGENTE\n"
        u"17  46..46+4        64  UN\n"
        u"17  51+1..54+3      64  -1,000\n"
        u"17  60+5..63        64  0,000\n"
        u"17  67+1..71        64  -10,000\n"
        u"17  76+5..79        64  0,000\n"
        u"17  83+1..87        64  -10,000\n"
        u"17  91+1..94+3      64  -10,00\n"));
    // The exchange line lowers the sums: gross 1427.50 + 50 - 10 = 1.467,50, net 1284.75 + 50 - 10
    // = 1.324,75, discount 142,75. It takes one piece off, 2 + 1 - 1 = 2, yet still counts as an
    // item.
    QCOMPARE(pageLines(paper, 1, 50, 66), QString::fromUtf16(
        u"50  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"51  2..10+8         64  QTDE. ITENS: 3\n"
        u"51  48..61+7        64  Vl Bruto...: 1.467,50\n"
        u"51  82..95          33  Valor Liquido:\n"
        u"52  2..10+8         64  QTDE. PECAS: 2\n"
        u"52  48..60+3        64  Vl Desconto: 142,75\n"
        u"52  78..81+8       129  1.324,75\n"
        u"53  2..59+8         66  VALOR POR EXTENSO: (MIL TREZENTOS E VINTE E QUATRO REAIS E SETENTA E CINCO CENTAVOS)\n"
        u"54  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"56  48..94          32  _______________________________________________\n"
        u"57  48..60          32  |JOSE D'AVILA\n"
        u"59  49..89+4       128  Digitado: JOAO 16/03/2026 10:30:00 Impresso: JOAO 16/03/2026 10:30:00\n"
        u"60  2..95           32  ----------------------------------------------------------------------------------------------\n"));
    QCOMPARE(framedLines(paper, 1), QStringLiteral("15-49"));
}

// Wholesale lines by the sections' order in the price table, then by price.
void TestOrcamentoImpresso::atacadoPelaOrdemDaTabela()
{
    // The table order is the reverse of the section codes, so sorting by codsecao would fail the
    // test.
    tests::truncate({QStringLiteral("cadsecao")});
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, OrdemTabela) values "
                               "(1, 'ANEIS', 2), (2, 'PULSEIRAS', 1)"));
    // Products 3 and 4 go to PULSEIRAS, which comes first; 1 and 10 go to ANEIS.
    tests::exec(QStringLiteral("update cadprod set codsecao = if(codprod in (3, 4), 2, 1)"));
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"), 2);
    const qint64 numped = w.QuoteNumber();
    // The insertion order matches neither sections nor prices. Expected is 4 (25) and 3 (30), then
    // 10 (4) and 1 (5): price rises within a section, but the section decides first.
    storeLine(numped, 1, 1, 5, 0, 5);
    storeLine(numped, 4, 1, 25, 0, 25);
    storeLine(numped, 3, 1, 30, 0, 30);
    storeLine(numped, 10, 1, 4, 0, 4);
    const QString paper = savedPaper(w);
    QStringList described;
    // Keeps the reference and description rows, picked by their starting columns 6 and 12. The
    // trailing newline of pageLines gives an empty row, which matches neither.
    for (const QString &row : pageLines(paper, 1, 15, 18).split(u'\n')) {
        if (row.contains(QStringLiteral("  6..9+2 ")) || row.contains(QStringLiteral("  12..")))
            described << row;
    }
    QCOMPARE(described.join(u'\n') + u'\n', QString::fromUtf16(
        u"15  6..9+2          64  CR0004\n"
        u"15  12..23+6        64  ATACADO - CORRENTE\n"
        u"16  6..9+2          64  PU0003\n"
        u"16  12..23+6        64  ATACADO - PULSEIRA\n"
        u"17  6..9+2          64  PC0010\n"
        u"17  12..23+6        64  ATACADO - PINGENTE\n"
        u"18  6..9+2          64  AN0001\n"
        u"18  12..20+8        64  ATACADO - ANEL\n"));
    QVERIFY(paper.contains(QStringLiteral("ORCAMENTO - ATACADO\n")));
}

// The gross and the discount are cut at the cent of the lines' decimal
// figures: a line of 0,20 at 10 % (0,18) was 0,0199... in binary and printed a
// discount of 0,01 and a gross of 0,19.
void TestOrcamentoImpresso::descontoNoCentavoDoDecimal_data()
{
    // The gross is worked back from the net value and the percentage, not taken from punit: in the
    // last row punit is 0.28, but 0.25 / 0.9 cut at the cent gives 0,27.
    QTest::addColumn<double>("punit");
    QTest::addColumn<double>("vldesc");
    QTest::addColumn<double>("vlliq");
    // The expected amounts are text with a decimal comma, compared as printed.
    QTest::addColumn<QString>("bruto");
    QTest::addColumn<QString>("desconto");
    QTest::newRow("0,20 a 10%") << 0.20 << 10.0 << 0.18 << QStringLiteral("0,20") << QStringLiteral("0,02");
    QTest::newRow("0,30 a 10%") << 0.30 << 10.0 << 0.27 << QStringLiteral("0,30") << QStringLiteral("0,03");
    QTest::newRow("29,00 a 10%") << 29.0 << 10.0 << 26.1 << QStringLiteral("29,00") << QStringLiteral("2,90");
    QTest::newRow("19,99 sem desconto") << 19.99 << 0.0 << 19.99 << QStringLiteral("19,99") << QStringLiteral("0,00");
    // 1.15 / 0.5 = 2.30, so half of the gross is the discount and both halves must come out as
    // exact cents.
    QTest::newRow("1,15 a 50%") << 2.30 << 50.0 << 1.15 << QStringLiteral("2,30") << QStringLiteral("1,15");
    // 0,25 net at 10 % is 0,2777... gross: the discount is cut, not rounded.
    QTest::newRow("0,25 liquido a 10%") << 0.28 << 10.0 << 0.25 << QStringLiteral("0,27") << QStringLiteral("0,02");
}

// Runs once for each row above, with a quote of one piece, so the totals are that line's own
// figures.
void TestOrcamentoImpresso::descontoNoCentavoDoDecimal()
{
    QFETCH(double, punit);
    QFETCH(double, vldesc);
    QFETCH(double, vlliq);
    QFETCH(QString, bruto);
    QFETCH(QString, desconto);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"));
    const qint64 numped = w.QuoteNumber();
    storeLine(numped, 1, 1, punit, vldesc, vlliq);
    const QString paper = savedPaper(w);
    const auto shown = [&](const QString &caption) {
        // The caption is escaped because its dots would otherwise match any character. The amount
        // is the run of non-blanks after one space; without a match the result is empty and the
        // comparison fails.
        const QRegularExpression amount(QRegularExpression::escape(caption) + QStringLiteral(" (\\S+)"));
        return amount.match(paper).captured(1);
    };
    QCOMPARE(shown(QStringLiteral("Vl Bruto...:")), bruto);
    QCOMPARE(shown(QStringLiteral("Vl Desconto:")), desconto);
    // The screen's own totals are worked out apart from the printout's: the
    // same figures, so the clerk reads what the customer gets on paper.
    QVERIFY(w.reloadQuote(numped));
    // Read after reloadQuote, so the labels come from the stored quote. They use the same text
    // form as the paper, which lets one expected column serve both.
    QCOMPARE(w.lblVlBruto->text(), bruto);
    QCOMPARE(w.lblVlDesc->text(), desconto);
}

// The customer, the salesperson, the company and the products at their
// columns' full width, a long observation and line text, figures of
// millions: every page of the quote keeps its texts apart and on the paper,
// the signing name too.
void TestOrcamentoImpresso::orcamentoNaLarguraCheia()
{
    // Done before the quote is started, so that the screen and the printout work with the widened
    // records.
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadprod"), QStringLiteral("cadfunc"),
                            QStringLiteral("cadempresa")},
                           {QStringLiteral("foto"), QStringLiteral("logotipo")});
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"), 0);
    const qint64 numped = w.QuoteNumber();
    // leftJustified pads with W, a wide letter, up to 160 characters; the spaces in the leading
    // words are kept.
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA LOJA ").leftJustified(160, u'W'));
    // The net value is consistent with the other figures: 9999 x 999.99 = 9998900.01 with no
    // discount.
    storeLine(numped, 3, 9999, 999.99, 0, 9998900.01, 1.2, QStringLiteral("FECHO REFORCADO ").leftJustified(100, u'W'));
    // 41 lines in all. As a BRUTO page that goes on holds 34, the quote needs a second page and
    // both page layouts are exercised.
    for (int i = 0; i < 40; ++i)
        storeLine(numped, 1, 9999, 999.99, 0, 9998900.01);
    const QString paper = savedPaper(w); // the reader fails on a text over another or cut
    // Makes sure the padded texts did reach the paper, so that the layout check inside savedPaper
    // had wide text to work on. On failure the whole text is shown.
    QVERIFY2(paper.contains(QStringLiteral("WWW")), qPrintable(paper));
}

// The class has Q_OBJECT in a .cpp, so the moc output has to be included here, after the class
// definition.
TARVELO_TEST_MAIN(TestOrcamentoImpresso)
#include "tst_orcamentoimpresso.moc"
