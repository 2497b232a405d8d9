/*
 * Prints seeded orders and compares the resulting paper, row by row, with the layout written out
 * in each test. Most tests build the order list window, move its query to one order, call a print
 * method and read the job back from the preview dialog that opens. The compact quote and the order
 * totals go straight to the functions behind them, with no window. The database tables and the
 * login values are shared state, refilled before each test. A test that changes the data does so
 * before it builds the window, since the list already holds its rows once constructed.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/print/printjob.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "sales/orders/orderdata.h"
#include "sales/prints/orderextraprints.h"
#include "sales/prints/orderprints.h"
#include "sales/orders/tfrmconsultapedidos.h"


namespace {

// The customer, three products and three orders of one customer: a quote, a
// sale with three installments and a service order.
void seedDocuments()
{
    // The two customers fill different fields: the first has CPF and RG, the second CNPJ and IE,
    // and the second also lacks a street and number, so its address label prints with nothing
    // after it. The city is seeded with its accent, SÃO PAULO, while the expected papers read SAO
    // PAULO, so these rows also cover the removal of accents on the way to the printer.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep,
                                tel1, cpf, cnpj, rg, ie)
        values (1, 'ANA LIMA', 'ANA', 'RUA DAS FLORES', '120', 'CENTRO', 'SÃO PAULO', 'SP',
                '01000-000', '(11) 3333-4444', '123.456.789-09', '', '12.345.678-9', ''),
               (2, 'JOIAS BRILHO LTDA', 'BRILHO', '', '', 'VILA NOVA', 'SANTOS', 'SP', '11000-000',
                '(13) 2222-1111', '', '12.345.678/0001-90', '', '123.456.789.110'))"));
    // Codes and references are set so that insertion order differs from print order: by code they
    // run AN, CO, BR, while the quote prints AN0001, BR0003, CO0002. The cormiudeza letter feeds
    // two subtotals of the sale: the C product gives Vl Corrente 150,00, and the two M products
    // give Vl Miudeza 90 + 45 = 135,00.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, cormiudeza, indbanho, indmaodeobra,
                             vendaemouro, punit)
        values (1, 'AN0001', 'ANEL DE PRATA', 'UN', 'M', 0.5, 2, 'N', 50),
               (2, 'CO0002', 'CORRENTE DE OURO 45CM', 'UN', 'C', 1, 3, 'S', 150),
               (3, 'BR0003', 'BRINCO ARGOLA', 'PR', 'M', 0.2, 1, 'N', 15))"));
    // Salesperson 7 was deleted after the orders were written: printed
    // without a name.
    tests::writtenBeforeGone({{tests::Register::Employee, 7}}, [] {
        // Orders 201 and 202 belong to customer 1 and order 203 to customer 2. Each vlliquido
        // equals the sum of the net lines inserted below: 90 + 150 + 45 = 285 and 120 + 40 = 160.
        // Order 203 starts with index 250 while its lines carry 260, a difference that the service
        // test relies on. Only 201 and 203 have an obs1, so the sale shows the layout without one.
        tests::exec(QStringLiteral(R"(
            insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc,
                                codusur, usuariodig, dtpedido, HrPedido, obs1, vlliquido, indice)
            values (201, 'O', 'O', 'S', 'N', 1, 7, '1', 'MARIA', '2026-03-15', '14:20:00',
                    'ENTREGAR NA LOJA', 285, 250.5),
                   (202, 'V', 'V', 'S', 'N', 1, 7, '1', 'MARIA', '2026-03-15', '14:25:10', '', 285, 250.5),
                   (203, 'S', 'S', 'S', 'N', 2, 7, '1', 'MARIA', '2026-03-15', '15:00:00',
                    'BANHO DE OURO 10 MILESIMOS', 160, 250))"));
    });
    // The quote and the sale get identical lines, so any difference between their expected papers
    // comes from the print and not from the data.
    for (int numped : {201, 202}) {
        // Line one is 2 x 50 = 100 less 10, net 90; the others carry no discount. Gross is
        // therefore 100 + 150 + 45 = 295, discount 10 and net 285, the three figures at the foot
        // of the prints. The remarks cover a filled, an empty and a null obs: just the filled one
        // adds " | ARO 18" after the description.
        tests::exec(QStringLiteral(R"(
            insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, indouro, indice, obs)
            values (?, 1, 1, 2, 50, 10, 90, 1.5, 250.5, 'ARO 18'),
                   (?, 1, 2, 1, 150, 0, 150, 3.2, 250.5, ''),
                   (?, 1, 3, 3, 15, 0, 45, 0, 250.5, null))"),
                    {numped, numped, numped});
    }
    // The first line has both an entry and an exit weight, the second has an exit weight of zero,
    // which leaves its Kg SAI. cell blank on paper. Weights are stored in grams and printed in
    // kilograms: 1500 appears as 1,500. POLIR E LIMPAR is longer than its column and tests the cut
    // to POLIR E LIMP.
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, kgentrada, kgsaida,
                                 indbanho, indmaodeobra, indice, tiposervico, obs)
        values (203, 2, 1, 1, 120, 0, 120, 1500, 1450, 0.8, 1.2, 260, 'B', 'POLIR E LIMPAR'),
               (203, 2, 3, 1, 40, 0, 40, 500, 0, 0.4, 0.6, 260, 'R', null))"));
    // The due dates lie 30, 60 and 90 days after 2026-03-15, which gives the Prz column of the
    // sale and its average of (30 + 60 + 90) / 3 = 60 days. Three times 95 makes the order's net
    // value of 285.
    tests::exec(QStringLiteral(R"(
        insert into cadformapag (numped, parcela, valor, dtpartida, dtvencimento, documento, tipo)
        values (202, 1, 95, '2026-03-15', '2026-04-14', 'DUP-1', 1),
               (202, 2, 95, '2026-03-15', '2026-05-14', 'DUP-2', 1),
               (202, 3, 95, '2026-03-15', '2026-06-13', 'DUP-3', 1))"));
}

// Prints one order through the window and returns its paper as text. The print is passed as a
// member pointer because the print methods take no order number: they work on the row where the
// window's query stands, so locating the order is what selects it.
QString printedPaper(TfrmConsultaPedidos &w, int numped, void (TfrmConsultaPedidos::*print)())
{
    // Filled from inside the dialog handler. If the print opens no preview it stays empty, and the
    // caller's comparison shows an empty paper.
    QString paper;
    // The handler has to be registered before the print is called, because the preview is modal:
    // the print method does not return until the dialog has been dealt with. Reading the job
    // inside the handler also means the dialog still exists at that moment.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        // The value handed back as the dialog's result; 0 is what Qt uses for a rejected dialog,
        // so the preview ends without being accepted.
        return 0;
    });
    // An order missing from the list gives back a sentence instead of a paper. The test then fails
    // with the order number in its message, rather than printing whichever row happens to be
    // current.
    if (!w.qryEst->Locate(QStringLiteral("numped"), numped))
        return QStringLiteral("pedido %1 fora da lista").arg(numped);
    (w.*print)();
    return paper;
}

// The rows of the paper on one page's line.
QStringList onLine(const QString &paper, int page, int line)
{
    // Rows come back in the order they have in the paper text, with the line number removed and
    // runs of blanks reduced to one. The paper row "15  12..20+1        64  BRINCO ARGOLA" becomes
    // "12..20+1 64 BRINCO ARGOLA". A line that prints nothing gives an empty list.
    QStringList rows;
    // Zero until the first page heading has been read, so rows before any heading belong to no
    // page that a caller asks for.
    int current = 0;
    const QString prefix = QStringLiteral("%1  ").arg(line, 2, 10, QLatin1Char('0'));
    // Empty parts are skipped, so the line break that ends the paper does not yield a blank row.
    for (const QString &row : paper.split(u'\n', Qt::SkipEmptyParts)) {
        // Split at blanks, the heading "== página 2 de 3 ==" has "==" as field 0, "página" as
        // field 1 and the page number as field 2. The page has to be tracked because line numbers
        // start again on each page. Rows whose whole text is a single bar are left out further
        // down: they are the vertical rules of the table, and they would hide that a line has no
        // content of its own.
        if (row.startsWith(QStringLiteral("== página ")))
            current = row.section(u' ', 2, 2).toInt();
        else if (current == page && row.startsWith(prefix) && !row.endsWith(QStringLiteral("  |")))
            rows << row.mid(4).simplified();
    }
    return rows;
}

} // namespace

// One slot per printed document or rule, plus slots ending in _data that supply the rows for the
// test of the same name. Qt Test finds the slots through the meta-object, so a test declared
// outside the private slots section would not run. The window is a local variable of each test,
// and nothing is kept in the class between tests.
class TestImpressaoPedidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void orcamento();
    void venda();
    void servico();
    void orcamentoBrutoEAtacado_data();
    void orcamentoBrutoEAtacado();
    void quebraDePaginaDoOrcamento_data();
    void quebraDePaginaDoOrcamento();
    void parcelasDaVenda_data();
    void parcelasDaVenda();
    void descontoDoPedido_data();
    void descontoDoPedido();
    void cupom();
    void formularioDeOrdemDeServico();
    void orcamentoCompacto();
    void espelhoDoPedido();
    void impressosDaListaNaLarguraCheia();
};

// Runs before each test function and before each data row. Rows that update or insert records
// therefore start from the same three orders and cannot affect one another.
void TestImpressaoPedidos::init()
{
    // This init takes the place of the base class one for Qt Test, so the base has to be called by
    // hand, and first, before the database is touched.
    tests::TestCase::init();
    // The tables are emptied before seeding because the seed uses fixed keys such as order 201 and
    // product 1. cadsecao is not seeded, but it is in the list because the wholesale test inserts
    // sections 1 and 2 for each of its data rows, and the second row would otherwise meet the
    // records of the first.
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadformapag"), QStringLiteral("cadsecao")});
    seedDocuments();
    // The login is printed at the foot of the quote, the sale and the service order, as "Impresso:
    // JOAO". It differs from MARIA, who is stored as having typed the orders, so the two names
    // cannot be swapped unnoticed.
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentProfileCode = QStringLiteral("1");
}

// Undoes init in reverse order: the login values are global, so they are cleared before the base
// class finishes its own cleanup.
void TestImpressaoPedidos::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Compares the whole quote of order 201. splitRules separates the paper into text and vertical
// bars, so that a wrong rule and a wrong text show up in different comparisons.
void TestImpressaoPedidos::orcamento()
{
    // Nothing is called between building the window and locating an order, so the list is filled
    // by construction. Data changed after this point would not be in the rows already loaded.
    TfrmConsultaPedidos w;
    const tests::RuledPaper paper = tests::splitRules(printedPaper(w, 201, &TfrmConsultaPedidos::ImprimirOrcamentoClick));
    // Each row holds the line, the column span with any offset after a plus sign, a number and the
    // text. The item figures follow from the seed: AN0001 shows unit price 50,000, discount 10,000
    // percent and net unit price 90 / 2 = 45,000. QTDE. ITENS counts the three lines, while QTDE.
    // PECAS adds up their quantities, 2 + 3 + 1 = 6. The foot carries a fixed print time,
    // 16/03/2026 10:30:00, so the comparison holds just while the program's clock gives that
    // moment.
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"02  37+7..58+3       8  ORCAMENTO\n"
                                            u"02  80+6..88       128  Pagina: 1 de 1\n"
                                            u"03  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
                                            u"04  2..22           32  Cliente....: ANA LIMA\n"
                                            u"04  70..83          32  Cod. Cli...: 1\n"
                                            u"05  2..33           32  Endereco...: RUA DAS FLORES, 120\n"
                                            u"05  70..85          32  Pedido.....: 201\n"
                                            u"06  2..23           32  Cidade.....: SAO PAULO\n"
                                            u"06  70..92          32  Data.......: 15/03/2026\n"
                                            u"07  2..20           32  Bairro.....: CENTRO\n"
                                            u"07  70..96          32  Fone.......: (11) 3333-4444\n"
                                            u"08  2..28           32  CNPJ/CPF...: 123.456.789-09\n"
                                            u"08  70..91          32  CEP........: 01000-000\n"
                                            u"09  2..13           32  Observacao.:\n"
                                            u"09  70..94          32  IE/RG......: 12.345.678-9\n"
                                            u"10  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"11  2..15           32  INDICE: 250,50\n"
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
                                            u"15  12..26+4        64  ANEL DE PRATA | ARO 18\n"
                                            u"15  46..46+4        64  UN\n"
                                            u"15  51+8..54+3      64  2,000\n"
                                            u"15  60+5..63        64  1,500\n"
                                            u"15  67+8..71        64  50,000\n"
                                            u"15  75+8..79        64  10,000\n"
                                            u"15  83+8..87        64  45,000\n"
                                            u"15  91+8..94+3      64  90,00\n"
                                            u"16  1..5            32  |002|\n"
                                            u"16  6..9+2          64  BR0003\n"
                                            u"16  12..20+1        64  BRINCO ARGOLA\n"
                                            u"16  46..46+4        64  PR\n"
                                            u"16  51+8..54+3      64  3,000\n"
                                            u"16  60+5..63        64  0,000\n"
                                            u"16  67+8..71        64  15,000\n"
                                            u"16  76+5..79        64  0,000\n"
                                            u"16  83+8..87        64  15,000\n"
                                            u"16  91+8..94+3      64  45,00\n"
                                            u"17  1..5            32  |003|\n"
                                            u"17  6..9+2          64  CO0002\n"
                                            u"17  12..25+7        64  CORRENTE DE OURO 45CM\n"
                                            u"17  46..46+4        64  UN\n"
                                            u"17  51+8..54+3      64  1,000\n"
                                            u"17  60+5..63        64  3,200\n"
                                            u"17  67+1..71        64  150,000\n"
                                            u"17  76+5..79        64  0,000\n"
                                            u"17  83+1..87        64  150,000\n"
                                            u"17  91+1..94+3      64  150,00\n"
                                            u"50  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"51  2..10+8         64  QTDE. ITENS: 3\n"
                                            u"51  48..60+3        64  Vl Bruto...: 295,00\n"
                                            u"51  82..95          33  Valor Liquido:\n"
                                            u"52  2..10+8         64  QTDE. PECAS: 6\n"
                                            u"52  48..59+6        64  Vl Desconto: 10,00\n"
                                            u"52  80+4..93+8       9  285,00\n"
                                            u"53  2..38+1         66  VALOR POR EXTENSO: (DUZENTOS E OITENTA E CINCO REAIS)\n"
                                            u"54  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"56  48..94          32  _______________________________________________\n"
                                            u"57  48..56          32  |ANA LIMA\n"
                                            u"59  49..90         128  Digitado: MARIA 15/03/2026 14:20:00 Impresso: JOAO 16/03/2026 10:30:00\n"
                                            u"60  2..95           32  ----------------------------------------------------------------------------------------------\n"));
    QCOMPARE(paper.bars, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"13: 72 80 88\n"
                                            u"15-17: 11 45 48 56 64 72 80 88 96\n"
                                            u"18-49: 1 5 11 45 48 56 64 72 80 88 96\n"
                                            u"55-56: 48\n"
                                            u"58-59: 48\n"));
    // The separator fills columns 2 to 95, which is 95 - 2 + 1 = 94 characters. The constant is
    // checked on its own because a change in its length would shift each print that uses it.
    QCOMPARE(SeparatorLine, QString(94, u'-'));
}

// Prints the sale with its installments. It shares the quote's customer block and item table, but
// the table ends one line earlier, the foot adds the two subtotals by kind of product, and the
// payments stand beside the signature.
void TestImpressaoPedidos::venda()
{
    TfrmConsultaPedidos w;
    const tests::RuledPaper paper = tests::splitRules(printedPaper(w, 202, &TfrmConsultaPedidos::ImprimirVendasClick));
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"02  41+3..54+7       8  VENDAS\n"
                                            u"02  80+6..88       128  Pagina: 1 de 1\n"
                                            u"03  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
                                            u"04  2..22           32  Cliente....: ANA LIMA\n"
                                            u"04  70..83          32  Cod. Cli...: 1\n"
                                            u"05  2..33           32  Endereco...: RUA DAS FLORES, 120\n"
                                            u"05  70..85          32  Pedido.....: 202\n"
                                            u"06  2..23           32  Cidade.....: SAO PAULO\n"
                                            u"06  70..92          32  Data.......: 15/03/2026\n"
                                            u"07  2..20           32  Bairro.....: CENTRO\n"
                                            u"07  70..96          32  Fone.......: (11) 3333-4444\n"
                                            u"08  2..28           32  CNPJ/CPF...: 123.456.789-09\n"
                                            u"08  70..91          32  CEP........: 01000-000\n"
                                            u"09  2..13           32  Observacao.:\n"
                                            u"09  70..94          32  IE/RG......: 12.345.678-9\n"
                                            u"10  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"11  2..15           32  INDICE: 250,50\n"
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
                                            u"15  12..26+4        64  ANEL DE PRATA | ARO 18\n"
                                            u"15  46..46+4        64  UN\n"
                                            u"15  51+8..53+6      64  2,00\n"
                                            u"15  60+5..63        64  1,500\n"
                                            u"15  67+8..71        64  50,000\n"
                                            u"15  75+8..79        64  10,000\n"
                                            u"15  83+8..87        64  45,000\n"
                                            u"15  91+8..94+3      64  90,00\n"
                                            u"16  1..5            32  |002|\n"
                                            u"16  6..9+2          64  BR0003\n"
                                            u"16  12..20+1        64  BRINCO ARGOLA\n"
                                            u"16  46..46+4        64  PR\n"
                                            u"16  51+8..53+6      64  3,00\n"
                                            u"16  60+5..63        64  0,000\n"
                                            u"16  67+8..71        64  15,000\n"
                                            u"16  76+5..79        64  0,000\n"
                                            u"16  83+8..87        64  15,000\n"
                                            u"16  91+8..94+3      64  45,00\n"
                                            u"17  1..5            32  |003|\n"
                                            u"17  6..9+2          64  CO0002\n"
                                            u"17  12..25+7        64  CORRENTE DE OURO 45CM\n"
                                            u"17  46..46+4        64  UN\n"
                                            u"17  51+8..53+6      64  1,00\n"
                                            u"17  60+5..63        64  3,200\n"
                                            u"17  67+1..71        64  150,000\n"
                                            u"17  76+5..79        64  0,000\n"
                                            u"17  83+1..87        64  150,000\n"
                                            u"17  91+1..94+3      64  150,00\n"
                                            u"49  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"50  2..10+8         64  QTDE. ITENS: 3\n"
                                            u"50  22..34+3        64  Vl Corrente: 150,00\n"
                                            u"50  48..60+3        64  Vl Bruto...: 295,00\n"
                                            u"50  82..95          33  Valor Liquido:\n"
                                            u"51  2..10+8         64  QTDE. PECAS: 6\n"
                                            u"51  22..34+3        64  Vl Miudeza.: 135,00\n"
                                            u"51  48..59+6        64  Vl Desconto: 10,00\n"
                                            u"51  80+4..93+8       9  285,00\n"
                                            u"52  2..38+1         66  VALOR POR EXTENSO: (DUZENTOS E OITENTA E CINCO REAIS)\n"
                                            u"53  2..95           32  ----------------------------------------------------------------------------------------------\n"
                                            u"54  3..9            32  Parcela\n"
                                            u"54  14..18          32  Valor\n"
                                            u"54  23..32          32  Vencimento\n"
                                            u"54  34..36          32  Prz\n"
                                            u"54  38..46          32  Documento\n"
                                            u"55  3..7            32  01/03\n"
                                            u"55  14+8..19+8      16  95,00\n"
                                            u"55  23..32          32  14/04/2026\n"
                                            u"55  34..35          32  30\n"
                                            u"55  38..42          32  DUP-1\n"
                                            u"56  3..7            32  02/03\n"
                                            u"56  14+8..19+8      16  95,00\n"
                                            u"56  23..32          32  14/05/2026\n"
                                            u"56  34..35          32  60\n"
                                            u"56  38..42          32  DUP-2\n"
                                            u"56  48..94          32  _______________________________________________\n"
                                            u"57  3..7            32  03/03\n"
                                            u"57  14+8..19+8      16  95,00\n"
                                            u"57  23..32          32  13/06/2026\n"
                                            u"57  34..35          32  90\n"
                                            u"57  38..42          32  DUP-3\n"
                                            u"57  48..56          32  |ANA LIMA\n"
                                            u"59  3..22           32  Prazo Medio: 60 Dias\n"
                                            u"59  49..90         128  Digitado: MARIA 15/03/2026 14:25:10 Impresso: JOAO 16/03/2026 10:30:00\n"
                                            u"60  2..95           32  ----------------------------------------------------------------------------------------------\n"));
    QCOMPARE(paper.bars, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"13: 11 72 80 88\n"
                                            u"15-17: 11 45 48 56 64 72 80 88 96\n"
                                            u"18-48: 1 5 11 45 48 56 64 72 80 88 96\n"
                                            u"54-56: 48\n"
                                            u"58-59: 48\n"));
}

// Prints the service order of the second customer. Besides the paper, it checks that printing
// writes to the database: the order is seeded with index 250, its lines with 260, and after the
// print the pedido record holds 260.
void TestImpressaoPedidos::servico()
{
    TfrmConsultaPedidos w;
    const tests::RuledPaper paper = tests::splitRules(printedPaper(w, 203, &TfrmConsultaPedidos::ImprimirServicosClick));
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"01  1..96           32  +----------------------------------------------------------------------------------------------+\n"
                                            u"02  44+5..51+5      33  SERVICOS\n"
                                            u"02  80+6..88       128  Pagina: 1 de 1\n"
                                            u"03  1..96           32  +----------------------------------------------------------------------------------------------+\n"
                                            u"04  1..31           32  |Cliente....: JOIAS BRILHO LTDA\n"
                                            u"04  70..83          32  Cod. Cli...: 2\n"
                                            u"05  1..13           32  |Endereco...:\n"
                                            u"05  70..85          32  Pedido.....: 203\n"
                                            u"06  1..20           32  |Cidade.....: SANTOS\n"
                                            u"06  70..92          32  Data.......: 15/03/2026\n"
                                            u"07  1..23           32  |Bairro.....: VILA NOVA\n"
                                            u"07  70..81          32  Fone.......:\n"
                                            u"07  83..91+8        64  (13) 2222-1111\n"
                                            u"08  1..13           32  |CNPJ/CPF...:\n"
                                            u"08  70..91          32  CEP........: 11000-000\n"
                                            u"09  1..13           32  |Observacao.:\n"
                                            u"09  14+6..31+8      64  BANHO DE OURO 10 MILESIMOS\n"
                                            u"09  70..81          32  IE/RG......:\n"
                                            u"10  1..96           32  +----------------------------------------------------------------------------------------------+\n"
                                            u"11  1..15           32  |INDICE: 260,00\n"
                                            u"12  1..96           32  +---+-----+--------------------------+-----------+-------+-------+------+-------+------+-------+\n"
                                            u"13  1..9            32  |SEQ|REF.\n"
                                            u"13  20..28          32  DESCRICAO\n"
                                            u"13  39..39+4        64  TP\n"
                                            u"13  43..46          32  OBS.\n"
                                            u"13  50..71          32  |Kg ENT.|Kg SAI.|BANHO\n"
                                            u"13  73..79          32  |M.OBRA\n"
                                            u"13  81..93          32  |UNT.Gr|TOTAL\n"
                                            u"14  1..96           32  +---+-----+--------------------------+-----------+-------+-------+------+-------+------+-------+\n"
                                            u"15  2..3+1          64  001\n"
                                            u"15  6..9+2          64  AN0001\n"
                                            u"15  12..20+1        64  ANEL DE PRATA\n"
                                            u"15  39..38+7        65  B\n"
                                            u"15  41..48+4        64  POLIR E LIMP\n"
                                            u"15  54+5..57        64  1,500\n"
                                            u"15  62+5..65        64  1,450\n"
                                            u"15  68+8..72        64  0,8000\n"
                                            u"15  76+8..80        64  0,0000\n"
                                            u"15  84+5..87        64  0,083\n"
                                            u"15  91+1..94+3      64  120,00\n"
                                            u"16  2..3+1          64  002\n"
                                            u"16  6..9+2          64  BR0003\n"
                                            u"16  12..20+1        64  BRINCO ARGOLA\n"
                                            u"16  39..38+7        65  R\n"
                                            u"16  54+5..57        64  0,500\n"
                                            u"16  68+8..72        64  0,4000\n"
                                            u"16  76+8..80        64  0,0000\n"
                                            u"16  84+5..87        64  0,080\n"
                                            u"16  91+8..94+3      64  40,00\n"
                                            u"48  52+5..55        64  2,000\n"
                                            u"48  60+5..63        64  1,450\n"
                                            u"49  1..96           32  +----------------------------------------------------------------------------+-----------------+\n"
                                            u"50  4..19           32  Banho: 1.360,000\n"
                                            u"50  27..40          32  M.O: 2.040,000\n"
                                            u"50  47..54          32  AU: 0,61\n"
                                            u"50  80..91          32  Valor Total:\n"
                                            u"51  80..82          32  R$:\n"
                                            u"51  87..92          33  160,00\n"
                                            u"52  1..96           32  +----------------------------------------------------------------------------+-----------------+\n"
                                            u"53  2..31+1         66  VALOR POR EXTENSO: (CENTO E SESSENTA REAIS)\n"
                                            u"54  1..96           32  +----------------------------------------------+-----------------------------------------------+\n"
                                            u"55  img  674 pontos\n"
                                            u"56  img  674 pontos\n"
                                            u"56  48..96          32  |_______________________________________________|\n"
                                            u"57  img  674 pontos\n"
                                            u"57  48..65          32  |JOIAS BRILHO LTDA\n"
                                            u"58  img  674 pontos\n"
                                            u"59  img  674 pontos\n"
                                            u"59  49..90         128  Digitado: MARIA 15/03/2026 15:00:00 Impresso: JOAO 16/03/2026 10:30:00\n"
                                            u"60  img  674 pontos\n"
                                            u"61  img  674 pontos\n"
                                            u"62  img  674 pontos\n"
                                            u"63  img  674 pontos\n"
                                            u"64  1..96           32  +----------------------------------------------+-----------------------------------------------+\n"));
    QCOMPARE(paper.bars, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"2: 1 96\n"
                                            u"4-9: 96\n"
                                            u"11: 96\n"
                                            u"13: 11 38 96\n"
                                            u"15-48: 1 5 11 38 50 58 66 73 81 88 96\n"
                                            u"50-51: 1 78 96\n"
                                            u"53: 1 96\n"
                                            u"55: 1 48 96\n"
                                            u"56: 1\n"
                                            u"57: 1 96\n"
                                            u"58-63: 1 48 96\n"));
    // The order keeps the gold index of its first line.
    QCOMPARE(tests::scalar(QStringLiteral("select indice from pedido where numped = 203")).toDouble(), 260.0);
}

// The expected strings are written as they would be read off the paper, line number first, but
// with single blanks. The test cuts that number off before comparing, because onLine has already
// used it to find the row.
void TestImpressaoPedidos::orcamentoBrutoEAtacado_data()
{
    QTest::addColumn<QString>("vendaBruto");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    // VENDABRUTO S puts BRUTO in the title and before each description looked at here. The first
    // item is still the ring, with its remark kept after the description.
    QTest::newRow("bruto") << "S" << "02 28+1..67+9 8 ORCAMENTO - BRUTO"
                           << "15 12..32 64 BRUTO - ANEL DE PRATA | ARO 18";
    // VENDABRUTO K does the same with ATACADO, and also changes the order of the lines: the
    // earring comes first because its section stands first in the price table.
    QTest::newRow("atacado") << "K" << "02 25+7..70+3 8 ORCAMENTO - ATACADO"
                             << "15 12..27+1 64 ATACADO - BRINCO ARGOLA";
}

// Turns the seeded quote into a gross or a wholesale one and checks the title, the first item line
// and the index column. The rest of the layout is covered by the test of the plain quote.
void TestImpressaoPedidos::orcamentoBrutoEAtacado()
{
    QFETCH(QString, vendaBruto);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    // Changed before the window is built, so the list already loads the order with its new kind.
    tests::exec(QStringLiteral("update pedido set VENDABRUTO = ? where numped = 201"), {vendaBruto});
    // Wholesale lines go by their section's place in the price table.
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, OrdemTabela) values (1, 'BRINCOS', 1), "
                               "(2, 'ANEIS', 2)"));
    tests::exec(QStringLiteral("update cadprod set codsecao = if(codprod = 3, 1, 2)"));
    TfrmConsultaPedidos w;
    // Clicked before printing, because printedPaper locates the order among the rows that the list
    // holds at that moment.
    w.RadioGroup4Items->button(4)->click();
    const QString paper = printedPaper(w, 201, &TfrmConsultaPedidos::ImprimirOrcamentoClick);
    QCOMPARE(onLine(paper, 1, 2).first(), title.mid(3));
    QVERIFY2(onLine(paper, 1, 15).contains(firstLine.mid(3)), qPrintable(onLine(paper, 1, 15).join(u'\n')));
    // No gold index on gross or wholesale quotes.
    QVERIFY(onLine(paper, 1, 15).contains(QStringLiteral("60+5..63 64 0,000")));
}

void TestImpressaoPedidos::quebraDePaginaDoOrcamento_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastLineOnPage2");
    // Exactly 34 lines fill the first page, and the quote still takes two: the totals go to a
    // second page whose item table is empty. The empty string means no item is expected there.
    QTest::newRow("trinta_e_quatro_linhas") << 34 << 2 << "";
    QTest::newRow("trinta_e_cinco_linhas") << 35 << 2 << "|035|";
}

// Fills the quote with a chosen number of equal lines and follows what moves to the next page: the
// items, the notice that the quote continues and the totals.
void TestImpressaoPedidos::quebraDePaginaDoOrcamento()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(QString, lastLineOnPage2);
    tests::exec(QStringLiteral("delete from pedidoitens where numped = 201"));
    // The lines are all the same product, so their order does not matter, and the running number
    // printed in the first column is what tells them apart.
    for (int i = 0; i < lines; ++i)
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq) "
                                   "values (201, 3, 1, 15, 0, 15)"));
    TfrmConsultaPedidos w;
    const QString paper = printedPaper(w, 201, &TfrmConsultaPedidos::ImprimirOrcamentoClick);
    // The heading carries the total number of pages, so this one check on page 1 fixes the page
    // count of the whole print.
    QVERIFY(paper.contains(QStringLiteral("== página 1 de %1 ==").arg(pages)));
    QCOMPARE(onLine(paper, 1, 48).first(), QStringLiteral("1..5 32 |034|"));
    QCOMPARE(onLine(paper, 1, 50), QStringList{QStringLiteral("1..12 32 Continua....")});
    const QStringList page2 = onLine(paper, 2, 15);
    // The row "1..5 32 |035|" splits into the span, the number and the text; section from field 2
    // on keeps "|035|". An empty list is turned into an empty string first, because first() needs
    // at least one element.
    QCOMPARE(page2.isEmpty() ? QString() : page2.first().section(u' ', 2), lastLineOnPage2);
    // The footer on the last page.
    QVERIFY(onLine(paper, pages, 51).join(u'|').contains(QStringLiteral("QTDE. ITENS: %1").arg(lines)));
    QVERIFY(!onLine(paper, 1, 51).join(u'|').contains(QStringLiteral("QTDE")));
}

void TestImpressaoPedidos::parcelasDaVenda_data()
{
    QTest::addColumn<int>("installments");
    QTest::addColumn<int>("daysApart");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("average");
    // Pages count from 1, as in the page heading that onLine reads.
    QTest::addColumn<int>("lastPage"); // where the last installment prints
    QTest::addColumn<int>("lastLine");
    // Both average positions are 0 in the row without an average. No page or line has that number,
    // and the test does not look them up in that case.
    QTest::addColumn<int>("averagePage"); // where "Prazo Médio" prints
    QTest::addColumn<int>("averageLine");
    // More than four installments run on below the signature, so that none
    // prints over another, "Prazo Médio" under the last of them, never over it, as the
    // order's own printout has them; those past the page's foot, and then
    // "Prazo Médio", go on to a page of their own.
    QTest::newRow("cinco") << 5 << 30 << "01/05" << "Prazo Medio: 90 Dias" << 1 << 59 << 1 << 60;
    QTest::newRow("doze") << 12 << 30 << "01/012" << "Prazo Medio: 195 Dias" << 1 << 66 << 2 << 55;
    // With zero days between them, both installments fall due on the order's own date. The average
    // term is then 0 and the print leaves that text out altogether.
    QTest::newRow("todas_no_dia") << 2 << 0 << "01/02" << "" << 1 << 56 << 0 << 0;
}

// Replaces the seeded installments of the sale and checks labels and positions. The amounts do not
// add up to the order's value, which has no effect on what is compared here.
void TestImpressaoPedidos::parcelasDaVenda()
{
    QFETCH(int, installments);
    QFETCH(int, daysApart);
    QFETCH(QString, first);
    QFETCH(QString, average);
    QFETCH(int, lastPage);
    QFETCH(int, lastLine);
    // The seed's three installments have to go first; otherwise they would be counted in the label
    // and in the average.
    tests::exec(QStringLiteral("delete from cadformapag"));
    for (int i = 1; i <= installments; ++i) {
        // Installment i falls due i x daysApart days after 2026-03-15. With 30 days the first is
        // 2026-04-14, and with 0 days it is the start date itself.
        tests::exec(QStringLiteral("insert into cadformapag (numped, parcela, valor, dtpartida, dtvencimento, "
                                   "documento, tipo) values (202, ?, 10, '2026-03-15', ?, '', 1)"),
                    {i, QDate(2026, 3, 15).addDays(i * daysApart)});
    }
    TfrmConsultaPedidos w;
    const QString paper = printedPaper(w, 202, &TfrmConsultaPedidos::ImprimirVendasClick);
    QVERIFY(onLine(paper, 1, 55).join(u'|').contains(first));
    // Builds the label as the print does: the installment number is padded to two digits, and the
    // count follows a fixed zero as it is. Five installments give "05/05" and twelve give
    // "12/012".
    QVERIFY(onLine(paper, lastPage, lastLine)
                .join(u'|')
                .contains(QStringLiteral("%1/0%2").arg(installments, 2, 10, QLatin1Char('0')).arg(installments)));
    QFETCH(int, averagePage);
    QFETCH(int, averageLine);
    // Checks both directions: the text must be on the paper when an average is expected and must
    // be absent from every page when it is not.
    QCOMPARE(paper.contains(QStringLiteral("Prazo Medio")), !average.isEmpty());
    if (!average.isEmpty())
        QVERIFY(onLine(paper, averagePage, averageLine).join(u'|').contains(average));
}

// The meaning of vldesc depends on the order type. For V and O it is a percentage of the line, for
// I, P and E an amount per unit. The line inserted by the test has quantity 2 and unit price 50.
void TestImpressaoPedidos::descontoDoPedido_data()
{
    QTest::addColumn<QString>("tipopedido");
    QTest::addColumn<double>("vldesc");
    QTest::addColumn<double>("vlliq");
    QTest::addColumn<QString>("totals"); // net, discount, gross
    // Ten percent of 2 x 50 = 100 is 10, which together with the net 90 gives a gross of 100.
    QTest::newRow("percentual") << "V" << 10.0 << 90.0 << "90,00 10,00 100,00";
    // A full discount leaves a net of 0, from which the gross cannot be worked back. It has to
    // come from the quantity and the price, 2 x 50 = 100.
    QTest::newRow("percentual_inteiro") << "V" << 100.0 << 0.0 << "0,00 100,00 100,00";
    QTest::newRow("sem_desconto") << "O" << 0.0 << 100.0 << "100,00 0,00 100,00";
    // Here 5 is taken off each unit, so the discount is 2 x 5 = 10. Read as a percentage it would
    // give 5, so the row tells the two readings apart.
    QTest::newRow("por_unidade_do_formulario") << "I" << 5.0 << 90.0 << "90,00 10,00 100,00";
    // 50 off each of two units is 100, the whole value of the line. As a percentage it would be
    // half of that.
    QTest::newRow("por_unidade_inteiro") << "P" << 50.0 << 0.0 << "0,00 100,00 100,00";
    // 100 off each of two units is 200. The gross is expected to be 200 as well, net plus
    // discount, and not the 100 that quantity times unit price would give.
    QTest::newRow("por_unidade_externo") << "E" << 100.0 << 0.0 << "0,00 200,00 200,00";
}

// Calls the totals function directly, without a window or a paper, and formats its three values as
// a print would.
void TestImpressaoPedidos::descontoDoPedido()
{
    QFETCH(QString, tipopedido);
    QFETCH(double, vldesc);
    QFETCH(double, vlliq);
    QFETCH(QString, totals);
    // Order 900 is not seeded, so this is its one line and the totals come from it alone.
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq) "
                               "values (900, 1, 2, 50, ?, ?)"),
                {vldesc, vlliq});
    // There is no pedido record for 900: the type that decides how the discount is read is the one
    // passed in here, not one looked up in the table.
    const QVariantMap read = readOrderTotals(900, tipopedido);
    QStringList shown;
    // The order of the names has to match that of the expected string: net, discount, gross.
    // Formatted and joined, the first data row becomes "90,00 10,00 100,00".
    for (const char *field : {"TotalLiquido", "Desconto", "totalBruto"})
        shown << platform::formatPrintValue(read.value(QString::fromLatin1(field)), QStringLiteral("##,##0.00"));
    QCOMPARE(shown.join(u' '), totals);
}

// Prints the sale on the narrow coupon, 48 columns wide, and compares the raw paper without
// splitting off bars.
void TestImpressaoPedidos::cupom()
{
    TfrmConsultaPedidos w;
    const QString paper = printedPaper(w, 202, &TfrmConsultaPedidos::ImprimirCupom);
    // Each item takes two lines, the second with quantity and reference. The description is cut at
    // 18 characters, "CORRENTE DE OURO 4", because the unit starts in column 20. The item
    // subtotals are net, 90 + 45 + 150 = 285, whereas the general total is the gross 295, from
    // which the discount of 10 is then taken to reach the 285 to pay. The installments carry no
    // count here, just their number.
    QCOMPARE(paper, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                       u"01  18..30          17  MINHA EMPRESA\n"
                                       u"04  1..48           16  ------------------------------------------------\n"
                                       u"05  14..34          16  * * * ORCAMENTO * * *\n"
                                       u"06  8..37           16  S E M   V A L O R  F I S C A L\n"
                                       u"07  1..30           16  Pedido: 202   Data: 15/03/2026\n"
                                       u"08  1..17           16  Cliente: ANA LIMA\n"
                                       u"09  1..48           16  ------------------------------------------------\n"
                                       u"10  1..46           16  Descricao          UN   Vl.Unit.     Sub-Total\n"
                                       u"11  1..48           16  ------------------------------------------------\n"
                                       u"12  1..13           16  ANEL DE PRATA\n"
                                       u"12  20..21          16  UN\n"
                                       u"12  30..34          16  50,00\n"
                                       u"12  44..48          16  90,00\n"
                                       u"13  3..12           16  2 x AN0001\n"
                                       u"14  1..13           16  BRINCO ARGOLA\n"
                                       u"14  20..21          16  PR\n"
                                       u"14  30..34          16  15,00\n"
                                       u"14  44..48          16  45,00\n"
                                       u"15  3..12           16  3 x BR0003\n"
                                       u"16  1..18           16  CORRENTE DE OURO 4\n"
                                       u"16  20..21          16  UN\n"
                                       u"16  29..34          16  150,00\n"
                                       u"16  43..48          16  150,00\n"
                                       u"17  3..12           16  1 x CO0002\n"
                                       u"18  1..48           16  ------------------------------------------------\n"
                                       u"19  1..24           16  Total Geral do Orcamento\n"
                                       u"19  43..48          16  295,00\n"
                                       u"20  1..19           16  (-) Desconto Global\n"
                                       u"20  44..48          16  10,00\n"
                                       u"21  1..16           17  VALOR A PAGAR R$\n"
                                       u"21  43..48          17  285,00\n"
                                       u"22  1..48           16  ------------------------------------------------\n"
                                       u"23  14..31          16  FORMA DE PAGAMENTO\n"
                                       u"24  1..2            16  01\n"
                                       u"24  5..14           16  14/04/2026\n"
                                       u"24  44..48          16  95,00\n"
                                       u"25  1..2            16  02\n"
                                       u"25  5..14           16  14/05/2026\n"
                                       u"25  44..48          16  95,00\n"
                                       u"26  1..2            16  03\n"
                                       u"26  5..14           16  13/06/2026\n"
                                       u"26  44..48          16  95,00\n"
                                       u"27  1..48           16  ------------------------------------------------\n"
                                       u"28  12..36          16  Obrigado pela preferencia\n"
                                       u"29  13..35          16  V O L T E   S E M P R E\n"
                                       u"30  10..35          16  ***  SEM VALOR FISCAL  ***\n"));
}

// Prints order 201 on the service order form as a wholesale order, which puts ATACADO in the title
// and before each description.
void TestImpressaoPedidos::formularioDeOrdemDeServico()
{
    // No sections exist in this test, so the wholesale lines print without a place in the price
    // table to sort by.
    tests::exec(QStringLiteral("update pedido set VENDABRUTO = 'K' where numped = 201"));
    TfrmConsultaPedidos w;
    const tests::RuledPaper paper =
        tests::splitRules(printedPaper(w, 201, &TfrmConsultaPedidos::ImprimirFormularioOS));
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"01  17+3..78+7       9  Ordem de Servico - ATACADO\n"
                                            u"01  88+6..96       128  Pagina: 1 de 1\n"
                                            u"03  1..13           33  MINHA EMPRESA\n"
                                            u"03  60..75+8        64  CNPJ: 00.000.000/0000-00\n"
                                            u"04  60..61+1        64  IE:\n"
                                            u"05  1..3+5          64  Fone:\n"
                                            u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                            u"07  1..21           32  Cliente: 1 - ANA LIMA\n"
                                            u"07  70..80          32  Pedido: 201\n"
                                            u"08  1..29           32  Endereco: RUA DAS FLORES, 120\n"
                                            u"08  70..85          32  Data: 15/03/2026\n"
                                            u"09  1..22           32  Cidade: SAO PAULO - SP\n"
                                            u"09  70..89          32  Fone: (11) 3333-4444\n"
                                            u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                            u"11  1..4            33  Item\n"
                                            u"11  7..12           33  Codigo\n"
                                            u"11  16..24          33  Descricao\n"
                                            u"11  56..57          33  UN\n"
                                            u"11  65..68          33  Qtde\n"
                                            u"11  74..81          33  Vl.Unit.\n"
                                            u"11  88..96          33  Sub-Total\n"
                                            u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                            u"13  1..3            32  001\n"
                                            u"13  7..12           32  000003\n"
                                            u"13  16..38          32  ATACADO - BRINCO ARGOLA\n"
                                            u"13  56..57          32  PR\n"
                                            u"13  68..68          32  3\n"
                                            u"13  77..81          32  15,00\n"
                                            u"13  92..96          32  45,00\n"
                                            u"14  1..3            32  002\n"
                                            u"14  7..12           32  000001\n"
                                            u"14  16..38          32  ATACADO - ANEL DE PRATA\n"
                                            u"14  56..57          32  UN\n"
                                            u"14  68..68          32  2\n"
                                            u"14  77..81          32  50,00\n"
                                            u"14  92..96          32  90,00\n"
                                            u"15  1..3            32  003\n"
                                            u"15  7..12           32  000002\n"
                                            u"15  16..46          32  ATACADO - CORRENTE DE OURO 45CM\n"
                                            u"15  56..57          32  UN\n"
                                            u"15  68..68          32  1\n"
                                            u"15  76..81          32  150,00\n"
                                            u"15  91..96          32  150,00\n"
                                            u"37  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                            u"38  1..41           33  * * * VALIDO SOMENTE COMO ORCAMENTO * * *\n"
                                            u"38  70..75          33  Total:\n"
                                            u"38  91..96          33  285,00\n"
                                            u"39  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                            u"40  1..67+2         64  As informacoes acima, foram por mim fornecidas,  por  livre  e  expotanea vontade assumindo toda\n"
                                            u"41  1..45+5         64  a responsabilidade por elas e pelo pagamento das parcelas abaixo.\n"
                                            u"43  1..23           32  01) ___/___/___ R$_____\n"
                                            u"43  25..47          32  02) ___/___/___ R$_____\n"
                                            u"43  49..71          32  03) ___/___/___ R$_____\n"
                                            u"43  73..95          32  04) ___/___/___ R$_____\n"
                                            u"45  1..23           32  05) ___/___/___ R$_____\n"
                                            u"45  25..47          32  06) ___/___/___ R$_____\n"
                                            u"45  49..71          32  07) ___/___/___ R$_____\n"
                                            u"45  73..95          32  08) ___/___/___ R$_____\n"
                                            u"47  1..23           32  09) ___/___/___ R$_____\n"
                                            u"47  25..47          32  10) ___/___/___ R$_____\n"
                                            u"47  49..71          32  11) ___/___/___ R$_____\n"
                                            u"47  73..95          32  12) ___/___/___ R$_____\n"
                                            u"49  1..23           32  13) ___/___/___ R$_____\n"
                                            u"49  25..47          32  14) ___/___/___ R$_____\n"
                                            u"49  49..71          32  15) ___/___/___ R$_____\n"
                                            u"49  73..95          32  16) ___/___/___ R$_____\n"
                                            u"51  1..23           32  17) ___/___/___ R$_____\n"
                                            u"51  25..47          32  18) ___/___/___ R$_____\n"
                                            u"51  49..71          32  19) ___/___/___ R$_____\n"
                                            u"51  73..95          32  20) ___/___/___ R$_____\n"
                                            u"55  48..94          32  _______________________________________________\n"
                                            u"56  49..56          32  ANA LIMA\n"));
    // The form has no vertical rules, so what is left after splitting is the page heading alone. A
    // bar appearing anywhere would add a row.
    QCOMPARE(paper.bars, QStringLiteral("== página 1 de 1 ==\n"));
}

// Prints the compact quote without the list window: the order is described by hand, its data read,
// and the job filled directly.
void TestImpressaoPedidos::orcamentoCompacto()
{
    // Only the number, the type and the kind of sale are set. The customer, the items and the
    // totals on the paper are found by readOrderExtra from the database.
    ListedOrder order;
    order.numped = 201;
    order.tipopedido = QStringLiteral("O");
    order.vendaBruto = QStringLiteral("N");
    const OrderExtra data = readOrderExtra(order);
    platform::PrintJob job(compactQuoteProfile());
    // This profile asks for no preview, so there would be no dialog for printedPaper to read from.
    // The paper is taken from the job itself instead.
    QVERIFY(!job.profile().preview);
    printCompactQuote(job, data);
    const QString paper = tests::paperText(job);
    QCOMPARE(paper, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                       u"01  44..52          33  ORCAMENTO\n"
                                       u"01  88+6..96       128  Pagina: 1 de 1\n"
                                       u"02  1..32+2         64  MINHA EMPRESA  CNPJ: 00.000.000/0000-00  Fone:\n"
                                       u"03  1..12+6         64  Pedido: 0000000201\n"
                                       u"03  33..45+3        64  Digitado por: ADMIN\n"
                                       u"03  65..73+8        64  Prev. Entrega:\n"
                                       u"04  1..8+4          64  Vendedor(a):\n"
                                       u"04  65..75+2        64  Data: 15/03/2026\n"
                                       u"05  1..14+7         64  Cliente: 1 - ANA LIMA\n"
                                       u"05  65..78          64  Fone: (11) 3333-4444\n"
                                       u"06  1..25+2         64  RUA DAS FLORES, 120 - SAO PAULO - SP\n"
                                       u"07  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                       u"08  1..2+8          64  ITEM\n"
                                       u"08  7..10+2         64  CODIGO\n"
                                       u"08  15..21          64  REFERENCIA\n"
                                       u"08  25..30+3        64  DESCRICAO\n"
                                       u"08  60..60+4        64  UN\n"
                                       u"08  65..66+8        64  QTDE\n"
                                       u"08  75..79+6        64  VL.UNIT.\n"
                                       u"08  88..93+3        64  SUB-TOTAL\n"
                                       u"09  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                       u"10  1..2+1          64  001\n"
                                       u"10  7..10+2         64  000001\n"
                                       u"10  15..18+2        64  AN0001\n"
                                       u"10  25..33+1        64  ANEL DE PRATA\n"
                                       u"10  60..60+4        64  UN\n"
                                       u"10  72+3..72        64  2\n"
                                       u"10  75..77+5        64  50,00\n"
                                       u"10  88..90+5        64  90,00\n"
                                       u"11  1..2+1          64  002\n"
                                       u"11  7..10+2         64  000003\n"
                                       u"11  15..18+2        64  BR0003\n"
                                       u"11  25..33+1        64  BRINCO ARGOLA\n"
                                       u"11  60..60+4        64  PR\n"
                                       u"11  72+3..72        64  3\n"
                                       u"11  75..77+5        64  15,00\n"
                                       u"11  88..90+5        64  45,00\n"
                                       u"12  1..2+1          64  003\n"
                                       u"12  7..10+2         64  000002\n"
                                       u"12  15..18+2        64  CO0002\n"
                                       u"12  25..38+7        64  CORRENTE DE OURO 45CM\n"
                                       u"12  60..60+4        64  UN\n"
                                       u"12  72+3..72        64  1\n"
                                       u"12  75..78+2        64  150,00\n"
                                       u"12  88..91+2        64  150,00\n"
                                       u"28  1..96           32  ------------------------------------------------------------------------------------------------\n"
                                       u"29  1..15+4         64  Obs.: ENTREGAR NA LOJA\n"
                                       u"29  70..81          33  Total Bruto:\n"
                                       u"29  91..96          33  295,00\n"
                                       u"30  70..84          33  Total Desconto:\n"
                                       u"30  92..96          33  10,00\n"
                                       u"31  1..39+2         64  Comprador:_________________________________      Qtde: 6\n"
                                       u"31  70..83          33  Total Liquido:\n"
                                       u"31  91..96          33  285,00\n"));
}

// The mirror asks before it prints, so both answers are tried: No has to end after the question,
// Yes has to open the preview. printedPaper is not used because this print is a graphic document,
// whose texts are read without line and column positions.
void TestImpressaoPedidos::espelhoDoPedido()
{
    TfrmConsultaPedidos w;
    QVERIFY(w.qryEst->Locate(QStringLiteral("numped"), 201));
    // The answer is queued before the call, since the question is modal and would otherwise have
    // nobody to reply to it. No preview handler is registered yet, as none should be needed.
    tests::dialogs().answer(platform::Button::No);
    w.ImprimirEspelhoPedido();
    // Takes the dialogs recorded so far and keeps the first, which is the question just answered.
    const tests::RecordedDialog asked = tests::dialogs().take().first();
    QCOMPARE(asked.text, QStringLiteral("Deseja imprimir esse pedido agora?"));
    QCOMPARE(asked.title, QStringLiteral("Pergunta"));

    QStringList texts;
    tests::dialogs().answer(platform::Button::Yes);
    // Registered after the No round, so that the texts can come only from the call answered with
    // Yes.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        // The cast relies on the handler being called just for dialogs of the class named above.
        // The texts are copied out here, while the preview and its document still exist.
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    w.ImprimirEspelhoPedido();
    // The heading has to be the very first text of the page; the checks that follow accept any
    // position.
    QCOMPARE(texts.first(), QStringLiteral("Pedido 201"));
    // contains on a string list compares whole entries, so each expected text must be a separate
    // piece of the document and not part of a longer one.
    QVERIFY(texts.contains(QStringLiteral("Cliente: 1 - ANA LIMA")));
    QVERIFY(texts.contains(QStringLiteral("CORRENTE DE OURO 45CM")));
    QVERIFY(texts.contains(QStringLiteral("285,00")));
}

// The customers and the products at their columns' full width: the coupon,
// the service order form and the order's mirror printed from the list keep
// their texts apart and on the paper.
void TestImpressaoPedidos::impressosDaListaNaLarguraCheia()
{
    // The fill runs on top of the seeded records and before the window is built, so the list and
    // the prints both see the long texts. The foto column is named separately from the tables and
    // left as it was.
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadprod")}, {QStringLiteral("foto")});
    TfrmConsultaPedidos w;
    // Pairs each order with the print to run on it. The service form uses order 203, whose
    // customer is the second one, so both customers' long texts reach a paper.
    const QList<std::pair<int, void (TfrmConsultaPedidos::*)()>> prints{
        {202, &TfrmConsultaPedidos::ImprimirCupom}, {203, &TfrmConsultaPedidos::ImprimirFormularioOS}};
    for (const auto &printed : prints) {
        QVERIFY(w.qryEst->Locate(QStringLiteral("numped"), printed.first));
        // The seeded customers and products contain no WWW, so a print that carries it got it from
        // the widened columns. On failure the message is the order number, which tells which of
        // the two prints it was.
        QVERIFY2(tests::previewCarries([&] { (w.*printed.second)(); }, QStringLiteral("WWW")),
                 qPrintable(QString::number(printed.first)));
    }
    // The mirror is kept out of the list above because it asks its question first and needs an
    // answer queued for it.
    QVERIFY(w.qryEst->Locate(QStringLiteral("numped"), 201));
    tests::dialogs().answer(platform::Button::Yes);
    QVERIFY(tests::previewCarries([&] { w.ImprimirEspelhoPedido(); }, QStringLiteral("WWW")));
    // The recorded question is taken and dropped: its wording is already checked in
    // espelhoDoPedido.
    tests::dialogs().take();
}

// Supplies the program's entry point for this one test class. The moc output is included after it
// because the class is declared in a source file and not in a header, and without it the signals
// and slots data that Qt Test reads would be undefined.
TARVELO_TEST_MAIN(TestImpressaoPedidos)
#include "tst_impressaopedidos.moc"
