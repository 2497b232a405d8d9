/*
 * Two tests compare a sales order's printed pages, read back as text, with the exact rows, columns
 * and bars expected. The first fills the database, drives the sales screen to a save and catches
 * the print job from the preview dialog; the second hands small tables straight to
 * printSalesOrder. Both turn the job into text with tests::paperText, and pageLines and barsByLine
 * then cut that text into a page's text rows and a count of its grid bars. The expected stamps
 * read 16/03/2026 10:30:00, so the first test needs the test clock to stand at that moment.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/print/printjob.h"
#include "sales/prints/orderprint.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QRegularExpression>

using platform::Button;

namespace {

// A line of the order as the line entry stores it.
void storeLine(qint64 numped, int codprod, double qt, double punit, double vldesc, double vlliq,
               double indouro = 0, const QString &obs = {})
{
    // The fixed 10 and 7 are the customer and salesperson that init inserts, so those codes must
    // change together. An empty obs is bound as null rather than as an empty string, which keeps a
    // line without a note distinct in the table.
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, vllucro,
                                 vllucroreal, vlcomissao, codfunc, status, dtpedido, indice,
                                 indouro, obs)
        values (?, 10, ?, ?, ?, ?, ?, 0, 0, 0, 7, 'V', '2026-03-16', 250.5, ?, ?))"),
                {numped, codprod, qt, punit, vldesc, vlliq, indouro,
                 obs.isEmpty() ? QVariant() : QVariant(obs)});
}

// The order's pages as they reach paper, saved through the screen.
QString savedPaper(TfrmVendasNQ &w)
{
    // Stays empty if the save opens no preview, so the page count in the caller then fails with 0
    // instead of 2.
    QString paper;
    // The handler has to be registered before the save, because the preview opens inside
    // sbSalvarClick. It reads the job while the dialog still exists and keeps only the text, which
    // outlives it.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.sbSalvarClick();
    return paper;
}

// The rows of one page, without the grid's bars (counted apart), from line
// `first` to `last`.
QString pageLines(const QString &paper, int page, int first, int last)
{
    // The text is cut at each page header, and SkipEmptyParts drops the empty piece before the
    // first one, so page 1 is at index 0. A page that does not exist gives an empty string from
    // value() instead of failing.
    const QStringList pages = paper.split(
        QRegularExpression(QStringLiteral("^== página "), QRegularExpression::MultilineOption),
        Qt::SkipEmptyParts);
    QStringList rows;
    // mid(1) skips what is left of the header line. The first two characters of a row are its
    // paper line; text that is not a number there reads as 0 and falls outside ranges that start
    // at 1.
    for (const QString &row : pages.value(page - 1).split(u'\n').mid(1)) {
        const int line = row.left(2).toInt();
        // Two spaces before the final bar mark a row holding a lone bar. "|001|" also ends in a
        // bar, but its last three characters are "01|", so it stays among the text rows.
        if (line >= first && line <= last && !row.endsWith(QStringLiteral("  |")))
            rows << row;
    }
    // The closing newline matches the expected literals, which end each row with one. With no row
    // in the range the result is a single newline, not an empty string.
    return rows.join(u'\n') + u'\n';
}

// The grid's bars of each line of a page, as "line:count".
QStringList barsByLine(const QString &paper, int page)
{
    const QStringList pages = paper.split(
        QRegularExpression(QStringLiteral("^== página "), QRegularExpression::MultilineOption),
        Qt::SkipEmptyParts);
    // A QMap keeps the lines in ascending order, whatever order the bars were printed in, so the
    // result can be compared with a list built by counting upwards. A line with no lone bar has no
    // entry at all, not a "line:0".
    QMap<int, int> count;
    for (const QString &row : pages.value(page - 1).split(u'\n').mid(1)) {
        if (row.endsWith(QStringLiteral("  |")))
            ++count[row.left(2).toInt()];
    }
    QStringList out;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, so neither test sees the other's rows
// or login. The second test needs none of the rows, since it builds its own tables.
class TestPedidoImpresso : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pedidoDeDuasPaginas();
    void parcelasAlemDaQuartaDescemAAssinatura();
};

void TestPedidoImpresso::init()
{
    tests::TestCase::init();
    // Emptying the tables first lets the fixed codes below be inserted again for each test without
    // clashing with earlier rows.
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("cadformapag"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadfunc"),
                     QStringLiteral("extratoitens")});
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, tipovendedor) values "
                               "(7, 'MARIA BALCAO', 'I')"));
    // Ties user 1, the CurrentUserCode set at the end of init, to salesperson 7, the one storeLine
    // writes on the order lines.
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    // The doubled quotes are SQL escapes, so the name stored is JOSÉ D'ÁVILA; the paper is
    // expected to show it without accents, as JOSE D'AVILA. Customer 1 is the one CodCliConsumidor
    // points to below, and has nothing but a name.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, cep, tel1, cpf, rg)
        values (1, 'CONSUMIDOR', null, null, null, null, null, null, null, null),
               (10, 'JOSÉ D''ÁVILA', 'RUA DAS FLORES', '12', 'CENTRO', 'FORTALEZA',
                '60000-000', '(85) 3222-1111', '529.982.247-25', '20071234567'))"));
    // The long description is there to be cut: the paper keeps its first 46 characters, up to
    // "POLI". cormiudeza separates the two subtotals: the 'M' lines add up under Vl Miudeza and
    // the 'C' line under Vl Corrente.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, cormiudeza, punit,
                             excluido, foradelinha)
        values (1, 'AN0001', 'ANEL DE PRATA COM PEDRA AZUL E ACABAMENTO POLIDO FINO', 'UN', 'N',
                'M', 12.5, 'N', 'N'),
               (2, 'PU0002', 'PULSEIRA GROUMET', 'GR', 'N', 'C', 40, 'N', 'N'))"));
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set VerEstoque = 'N', LancContReceberPedido = 'N', VendeCliAtraso = 'S',
            CodCliConsumidor = 1, vlourocompra = 250.5, fotos = '')"));
    // This login is expected in the footer, both after "Digitado:" and after "Impresso:".
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

void TestPedidoImpresso::cleanup()
{
    // The login lives in globals that outlast the test object's calls, so it is cleared here and
    // set again by the next init.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// 40 lines: 34 on the first page, which says it goes on, six on the second
// with the totals, the amount in words, the installments and their term.
void TestPedidoImpresso::pedidoDeDuasPaginas()
{
    TfrmVendasNQ w;
    // The order has to be started before its number is read, because the lines and installments
    // below are inserted under that number. The exit handler is called directly, so the customer
    // is taken up without moving the focus.
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA LOJA"));
    const qint64 numped = w.currentOrder();
    // Gross is 1 x 40 x 12.5 = 500, and the 10 is a percentage, which leaves 450. This line is
    // stored first but expected last, as 040, so the paper does not follow the order of insertion.
    // Its note is cut after "FECHO REFORC".
    storeLine(numped, 2, 1, 40, 10, 450, 12.5, QStringLiteral("FECHO REFORCADO E GRAVACAO"));
    // This adds 38 lines of 20, and the one after it brings 24.50: 38 x 20 + 24.50 = 784.50, the
    // Vl Miudeza expected. With the first line that makes 40 items and 1 + 39 x 2 = 79 pieces.
    for (int i = 1; i < 39; ++i)
        storeLine(numped, 1, 2, 10, 0, 20);
    storeLine(numped, 1, 2, 12.25, 0, 24.5);
    // The installments add up to the net total: 400 + 400 + 434.50 = 1,234.50 = 450 + 784.50.
    // Their terms count from 16/03, and the average is the plain one, 151 / 3 = 50.33, printed as
    // 50.
    tests::exec(QStringLiteral(R"(
        insert into cadformapag (numped, parcela, forma, dtpartida, dtvencimento, valor, tipo,
                                 documento)
        values (?, 1, 'CHEQUE', '2026-03-16', '2026-04-15', 400, 1, '0'),
               (?, 2, 'CHEQUE', '2026-03-16', '2026-05-15', 400, 1, '0'),
               (?, 3, 'CHEQUE', '2026-03-16', '2026-05-16', 434.5, 1, '0'))"),
                {numped, numped, numped});
    // The rows were inserted straight into the tables, behind the screen's back, so its query has
    // to read them again before the save prints them.
    w.qryItensPedido->Refresh();
    const QString paper = savedPaper(w);

    // The accent matters: the page's own "Pagina: 1 de 2" does not match, so only the headers
    // between pages are counted.
    QCOMPARE(paper.count(QStringLiteral("== página ")), 2);
    QCOMPARE(pageLines(paper, 1, 1, 15), QString::fromUtf16(
        u"02  41+3..54+7       9  VENDAS\n"
        u"02  75..88          32  Pagina: 1 de 2\n"
        u"03  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
        u"04  2..18+5         64  Cliente....: JOSE D'AVILA\n"
        u"04  70..84          32  Cod. Cli...: 10\n"
        u"05  2..22+7         64  Endereco...: RUA DAS FLORES, 12\n"
        u"05  70..83          32  Pedido.....: 1\n"
        u"06  2..16+4         64  Cidade.....: FORTALEZA\n"
        u"06  70..92          32  Data.......: 16/03/2026\n"
        u"07  2..14+3         64  Bairro.....: CENTRO\n"
        u"07  70..96          32  Fone.......: (85) 3222-1111\n"
        u"08  2..19+9         64  CNPJ/CPF...: 529.982.247-25\n"
        u"08  70..91          32  CEP........: 60000-000\n"
        u"09  70..93          32  IE/RG......: 20071234567\n"
        u"10  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"11  2..18           32  INDICE:    250,50\n"
        u"11  20..34+4        64  OBS.: ENTREGAR NA LOJA\n"
        u"12  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"13  2..9            32  SEQ|REF.\n"
        u"13  25..33          32  DESCRICAO\n"
        u"13  45..48          32  |UN|\n"
        u"13  50+5..53+5      32  QTDE\n"
        u"13  56..69          32  |IND./GR|UNIT.\n"
        u"13  73+5..78+5      32  DESC.%\n"
        u"13  82+5..85+5      32  LIQ.\n"
        u"13  90..94          32  TOTAL\n"
        u"14  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"15  1..5            32  |001|\n"
        u"15  6..9+2          64  AN0001\n"
        u"15  12..43+2        64  ANEL DE PRATA COM PEDRA AZUL E ACABAMENTO POLI\n"
        u"15  46..46+4        64  UN\n"
        u"15  51+8..53+6      64  2,00\n"
        u"15  60+5..63        64  0,000\n"
        u"15  67+8..71        64  10,000\n"
        u"15  76+5..79        64  0,000\n"
        u"15  83+8..87        64  10,000\n"
        u"15  91+8..94+3      64  20,00\n"));
    QCOMPARE(pageLines(paper, 1, 48, 66), QString::fromUtf16(
        u"48  1..5            32  |034|\n"
        u"48  6..9+2          64  AN0001\n"
        u"48  12..43+2        64  ANEL DE PRATA COM PEDRA AZUL E ACABAMENTO POLI\n"
        u"48  46..46+4        64  UN\n"
        u"48  51+8..53+6      64  2,00\n"
        u"48  60+5..63        64  0,000\n"
        u"48  67+8..71        64  10,000\n"
        u"48  76+5..79        64  0,000\n"
        u"48  83+8..87        64  10,000\n"
        u"48  91+8..94+3      64  20,00\n"
        u"49  1..94           32  ----------------------------------------------------------------------------------------------\n"
        u"50  2..13           32  Continua....\n"
        u"51  2..95           32  ----------------------------------------------------------------------------------------------\n"));
    // The last lines, the totals with the net total in words, the
    // installments with their average term (30, 60 and 61 days: 50) and the
    // signature.
    QCOMPARE(pageLines(paper, 2, 19, 66), QString::fromUtf16(
        u"19  1..5            32  |039|\n"
        u"19  6..9+2          64  AN0001\n"
        u"19  12..43+2        64  ANEL DE PRATA COM PEDRA AZUL E ACABAMENTO POLI\n"
        u"19  46..46+4        64  UN\n"
        u"19  51+8..53+6      64  2,00\n"
        u"19  60+5..63        64  0,000\n"
        u"19  67+8..71        64  12,250\n"
        u"19  76+5..79        64  0,000\n"
        u"19  83+8..87        64  12,250\n"
        u"19  91+8..94+3      64  24,50\n"
        u"20  1..5            32  |040|\n"
        u"20  6..9+2          64  PU0002\n"
        u"20  12..32+7        64  PULSEIRA GROUMET | FECHO REFORC\n"
        u"20  46..46+4        64  GR\n"
        u"20  51+8..53+6      64  1,00\n"
        u"20  59+8..63        64  12,500\n"
        u"20  67+8..71        64  40,000\n"
        u"20  75+8..79        64  10,000\n"
        u"20  83+1..87        64  450,000\n"
        u"20  91+1..94+3      64  450,00\n"
        u"49  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"50  2..16           32  QTDE. ITENS: 40\n"
        u"50  22..43          32  Vl Corrente:    450,00\n"
        u"50  48..69          32  Vl Bruto...:  1.284,50\n"
        u"50  82..95          32  Valor Liquido:\n"
        u"51  2..16           32  QTDE. PECAS: 79\n"
        u"51  22..43          32  Vl Miudeza.:    784,50\n"
        u"51  48..69          32  Vl Desconto:     50,00\n"
        u"51  79..86          33  1.234,50\n"
        u"52  2..55+6         64  VALOR POR EXTENSO: (MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS)\n"
        u"53  2..95           32  ----------------------------------------------------------------------------------------------\n"
        u"54  3..9            32  Parcela\n"
        u"54  14..18          32  Valor\n"
        u"54  23..32          32  Vencimento\n"
        u"54  34..36          32  Prz\n"
        u"54  38..46          32  Documento\n"
        u"55  3..7            32  01/03\n"
        u"55  13..18          32  400,00\n"
        u"55  23..32          32  15/04/2026\n"
        u"55  34..35          32  30\n"
        u"55  38..38          32  0\n"
        u"56  3..7            32  02/03\n"
        u"56  13..18          32  400,00\n"
        u"56  23..32          32  15/05/2026\n"
        u"56  34..35          32  60\n"
        u"56  38..38          32  0\n"
        u"56  48..94          32  _______________________________________________\n"
        u"57  3..7            32  03/03\n"
        u"57  13..18          32  434,50\n"
        u"57  23..32          32  16/05/2026\n"
        u"57  34..35          32  61\n"
        u"57  38..38          32  0\n"
        u"57  49..56+4        64  JOSE D'AVILA\n"
        u"59  3..22           32  Prazo Medio: 50 Dias\n"
        u"59  49..89+4       128  Digitado: JOAO 16/03/2026 10:30:00 Impresso: JOAO 16/03/2026 10:30:00\n"
        u"60  2..95           32  ----------------------------------------------------------------------------------------------\n"));

    // Eleven bars a grid line (those beside a text print with it); on the
    // last page they reach the footer.
    QStringList first{QStringLiteral("13:4")};
    QStringList last{QStringLiteral("13:4")};
    for (int line = 15; line <= 48; ++line) {
        first << QStringLiteral("%1:9").arg(line);
        last << QStringLiteral("%1:%2").arg(line).arg(line <= 20 ? 9 : 11);
    }
    for (int line = 54; line <= 59; ++line)
        last << QStringLiteral("%1:1").arg(line);
    QCOMPARE(barsByLine(paper, 1), first);
    QCOMPARE(barsByLine(paper, 2), last);
}

// Six installments run on below the signature; the average term and the
// closing rule go under the last of them instead of over it.
void TestPedidoImpresso::parcelasAlemDaQuartaDescemAAssinatura()
{
    // One product line is enough, since only the foot of the page is compared. The tables are
    // passed to the printing by pointer and so must outlive that call.
    const platform::TableRows lines({QStringLiteral("qt"), QStringLiteral("vlliq")}, {{1, 10}});
    platform::TableRows installments({QStringLiteral("parcela"), QStringLiteral("valor"),
                                      QStringLiteral("prazo")});
    // The terms run 30, 60 and so on to 180, which average 630 / 6 = 105 days.
    for (int i = 1; i <= 6; ++i)
        installments.append({i, 10, 30 * i});
    // The rule is a global that this test sets itself before printing, as it opens no screen. Its
    // 94 dashes fill columns 2 to 95 of the expected closing line.
    SeparatorLine = QString(94, u'-');
    platform::PrintJob job(platform::PrintProfile{QStringLiteral("Vendas")});
    printSalesOrder(job, {.lines = &lines, .installments = &installments, .net = platform::Money(10)});
    const QString paper = tests::paperText(job);
    QCOMPARE(pageLines(paper, 1, 60, 66), QString::fromUtf16(
        u"60  3..7            32  06/06\n"
        u"60  14..18          32  10,00\n"
        u"60  34..36          32  180\n"
        u"61  3..23           32  Prazo Medio: 105 Dias\n"
        u"62  2..95           32  ----------------------------------------------------------------------------------------------\n"));
}

// The class has Q_OBJECT and is declared in a .cpp, so the moc output has to be included after it
// or the test does not link.
TARVELO_TEST_MAIN(TestPedidoImpresso)
#include "tst_pedidoimpresso.moc"
