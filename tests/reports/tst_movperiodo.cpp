/*
 * Checks the window that sets the period's billing against its payments: the two lists, the
 * printed movement with its totals, the reading of long lists and the fit of long texts on paper.
 * Titles enter by their billing day and payments by the day paid, whatever their due dates. Every
 * test starts from the same seeded rows and changes the tables before it opens the window, which
 * reads today's movement when created. The paper is taken from the preview that the print button
 * opens, so the expected totals pass through the same path a user would follow.
 */
#include "tests/reports/listedrows.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/dateedit.h"
#include "reports/finance/tfrmmovperiodo.h"

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Today, 16/03/2026: titles 1 (cash) and 2 (card) of order 50 billed today,
// 3 an order's title not yet split, 4 typed by hand, 5 of yesterday.
// Payments today: two alike to supplier 5, a 'B' one to employee 7.
void seed()
{
    // The keys are fixed and the tests add hundreds of rows, so all six tables are emptied before
    // each one.
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s, u"contaspagar"_s, u"cadfornec"_s,
                     u"cadfunc"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'ANA LIMA')"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda) values (1, 'DINHEIRO'), (2, 'CARTAO')"_s);
    // Title 2 falls due in April and still belongs to today, because the billing day decides.
    // Title 3 is kept out by parcela 0 and title 4 by avulso 'S'; their amounts, 999 and 888,
    // would stand out in the total of 160,50.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, dtfaturamento, dtvencimento, vlliq, moeda, "
                u"parcela, avulso, historico) values "
                u"(1, 50, 1, '2026-03-16', '2026-03-16', 100, 1, 1, 'N', 'PARCELA 1'), "
                u"(2, 50, 1, '2026-03-16', '2026-04-16', 60.5, 2, 2, 'N', 'PARCELA 2'), "
                u"(3, 51, 1, '2026-03-16', '2026-03-16', 999, 1, 0, 'N', 'SEM PARCELAS'), "
                u"(4, null, 1, '2026-03-16', '2026-03-16', 888, 1, 1, 'S', 'AVULSO'), "
                u"(5, 49, 1, '2026-03-15', '2026-03-15', 777, 1, 1, 'N', 'ONTEM')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (5, 'DISTRIBUIDORA SUL LTDA')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (7, 'JOSE MOTORISTA')"_s);
    // Debits 10 and 11 differ in nothing but coddebito, so a list that merged equal rows without
    // looking at it would lose 40. Debit 12 has no supplier and takes its name from cadfunc; its
    // earlier due date does not matter, as it was paid today.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, tipo, dtpagamento, dtvencimento, vlpago, "
                u"historico, Duplicata) values "
                u"(10, 5, null, 'A', '2026-03-16', '2026-03-16', 40, 'FRETE', '123/1'), "
                u"(11, 5, null, 'A', '2026-03-16', '2026-03-16', 40, 'FRETE', '123/1'), "
                u"(12, null, 7, 'B', '2026-03-16', '2026-03-10', 25.5, 'VALE', null)"_s);
}

} // namespace

// init runs before each test function, so the rows widened or added in bulk by one test are gone
// in the next.
class tst_MovPeriodo : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsBilledInstallmentsAndEveryPayment();
    void printsTheMovement();
    void readsLongListsWhole();
    void keepsRegistersOfFullWidthToTheirColumns();
};

void tst_MovPeriodo::init()
{
    // The base class's init runs only through this call; the rows are written after it.
    TestCase::init();
    seed();
}

void tst_MovPeriodo::listsBilledInstallmentsAndEveryPayment()
{
    TfrmMovPeriodo w;
    // The window opens on the payments tab; the billing grid is read all the same, as the next
    // check shows.
    QCOMPARE(w.PageControl1->currentWidget(), w.grdPagas);
    QCOMPARE(gridRows(w.grdFaturamento),
             (QStringList{u"16/03/2026|16/03/2026|1|50|ANA LIMA|DINHEIRO|100,00|PARCELA 1"_s,
                          u"16/03/2026|16/04/2026|2|50|ANA LIMA|CARTAO|60,50|PARCELA 2"_s}));
    // The column headed by a supplier on paper holds the employee's name for debit 12.
    QCOMPARE(gridRows(w.grdPagas),
             (QStringList{u"16/03/2026|16/03/2026|10|DISTRIBUIDORA SUL LTDA|40,00|FRETE"_s,
                          u"16/03/2026|16/03/2026|11|DISTRIBUIDORA SUL LTDA|40,00|FRETE"_s,
                          u"16/03/2026|10/03/2026|12|JOSE MOTORISTA|25,50|VALE"_s}));

    // A period with nothing prints nothing.
    w.D1->setText(u"01/01/2026"_s);
    w.D2->setText(u"02/01/2026"_s);
    // Given before the click: the message waits for its answer, and the click would not return
    // without one.
    tests::dialogs().answer(Button::Ok);
    // Only the print button is clicked after the dates change, without a search, so printing has
    // to go by the period typed and not by the rows the grids showed.
    w.btnImprimir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não há informações a serem processadas."_s});
}

void tst_MovPeriodo::printsTheMovement()
{
    TfrmMovPeriodo w;
    // The totals follow from the seed: billing 100 + 60,50 = 160,50, payments 40 + 40 + 25,50 =
    // 105,50 and a result of 55,00. The summary groups the billing by species, CARTAO before
    // DINHEIRO, though the list has them the other way round. Debit 12 has no Duplicata, so its
    // line prints nothing in that column.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The two equal payments print as two lines and count twice. The values
    // end at the page's last column.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  19+7..76+3       8  Movimentacoes do Periodo\n"
        u"03  32+5..63+5      32  Periodo: 16/03/2026 a 16/03/2026\n"
        u"03  87..100         32  Pagina: 1 de 1\n"
        u"05  1..28+8          8  Faturamento:\n"
        u"07  1..7+7          64  Faturamento\n"
        u"07  10..16          64  Vencimento\n"
        u"07  20..26          64  Lancamento\n"
        u"07  30..33+2        64  Pedido\n"
        u"07  40..43+9        64  Cliente\n"
        u"07  70..72+5        64  Moeda\n"
        u"07  90..92+5        64  Valor\n"
        u"08  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"09  1..7            64  16/03/2026\n"
        u"09  10..16          64  16/03/2026\n"
        u"09  20..19+7        64  1\n"
        u"09  30..30+4        64  50\n"
        u"09  40..44+6        64  ANA LIMA\n"
        u"09  70..74+6        64  DINHEIRO\n"
        u"09  92+8..96        64  100,00\n"
        u"10  1..7            64  16/03/2026\n"
        u"10  10..16          64  16/04/2026\n"
        u"10  20..19+7        64  2\n"
        u"10  30..30+4        64  50\n"
        u"10  40..44+6        64  ANA LIMA\n"
        u"10  70..73+2        64  CARTAO\n"
        u"10  93+5..96        64  60,50\n"
        u"11  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"12  70..73+2        65  Total:\n"
        u"12  92+8..96        65  160,50\n"
        u"15  1..21+6          8  Despesas:\n"
        u"17  1..6+3          64  Pagamento\n"
        u"17  10..16          64  Vencimento\n"
        u"17  20..26          64  Lancamento\n"
        u"17  30..35+3        64  Duplicata\n"
        u"17  40..46          64  Fornecedor\n"
        u"17  90..92+5        64  Valor\n"
        u"18  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"19  1..7            64  16/03/2026\n"
        u"19  10..16          64  16/03/2026\n"
        u"19  20..20+4        64  10\n"
        u"19  30..32+5        64  123/1\n"
        u"19  40..54+4        64  DISTRIBUIDORA SUL LTDA\n"
        u"19  93+5..96        64  40,00\n"
        u"20  1..7            64  16/03/2026\n"
        u"20  10..16          64  16/03/2026\n"
        u"20  20..20+4        64  11\n"
        u"20  30..32+5        64  123/1\n"
        u"20  40..54+4        64  DISTRIBUIDORA SUL LTDA\n"
        u"20  93+5..96        64  40,00\n"
        u"21  1..7            64  16/03/2026\n"
        u"21  10..16          64  10/03/2026\n"
        u"21  20..20+4        64  12\n"
        u"21  40..48+8        64  JOSE MOTORISTA\n"
        u"21  93+5..96        64  25,50\n"
        u"22  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"23  70..73+2        65  Total:\n"
        u"23  92+8..96        65  105,50\n"
        u"24  1..21           33  Resumo do Faturamento\n"
        u"26  1..4+2          64  CARTAO\n"
        u"26  42+8..45+3      64  60,50\n"
        u"27  1..5+6          64  DINHEIRO\n"
        u"27  42+1..45+3      64  100,00\n"
        u"29  1..21           32  Total Faturamento   :\n"
        u"29  42+1..45+3      65  160,50\n"
        u"30  1..21           32  Despesas            :\n"
        u"30  42+1..45+3      65  105,50\n"
        u"31  1..21           32  Resultado do Periodo:\n"
        u"31  42+8..45+3      65  55,00\n"));
}

// The billing and the payments are read a page at a time; what counts every
// row reads them all, no row twice: the two lines of a payment to a supplier
// who is also an employee fall on either side of a page's end.
void tst_MovPeriodo::readsLongListsWhole()
{
    // Adds 450 titles of 1,00, keys 101 to 550, shared evenly between the two species.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, dtfaturamento, dtvencimento, vlliq, moeda, "
                u"parcela, avulso) select 100 + seq, 100 + seq, 1, '2026-03-16', '2026-03-16', 1, 1 + seq % 2, 1, 'N' "
                u"from seq_1_to_450"_s);
    // Adds 250 payments of 2,00, keys 1000 to 1249. The one with seq 196 names both supplier 5 and
    // employee 7, so it is listed twice, once under each name.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, tipo, dtpagamento, dtvencimento, vlpago) "
                u"select 1000 + seq, 5, if(seq = 196, 7, null), 'A', '2026-03-16', '2026-03-16', 2 "
                u"from seq_0_to_249"_s);
    TfrmMovPeriodo w;
    // 450 and the two seeded titles: the count has to cover all rows before the list has been read
    // to its end.
    QCOMPARE(w.qryFaturamento->RecordCount(), 452);
    // The name is read along with coddebito, since the key alone cannot tell the two lines of
    // debit 1196 apart.
    const QStringList paid = listedRows(*w.qryPagas, {u"fornecedor"_s, u"coddebito"_s});
    // 3 seeded, 250 added and 1 more for the payment listed twice.
    QCOMPARE(paid.size(), 254);
    // After the three seeded rows, debit 1000 stands at index 3, so 1195 is at 198 and the two
    // lines of 1196 at 199 and 200, the last of the first 200 rows and the first after them.
    // Changing the seeded payments or seq 196 moves the pair off that boundary.
    QCOMPARE(paid.mid(198, 4), (QStringList{u"DISTRIBUIDORA SUL LTDA|1195"_s, u"DISTRIBUIDORA SUL LTDA|1196"_s,
                                            u"JOSE MOTORISTA|1196"_s, u"DISTRIBUIDORA SUL LTDA|1197"_s}));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY(paper.contains(u"Total Faturamento   :"_s));
    // The billing total over all pages: 160,50 + 450 × 1,00.
    QVERIFY(paper.contains(u"610,50"_s));
    QVERIFY(paper.contains(u"607,50"_s)); // 105,50 + 251 × 2,00
}

// Names, species and the bill's number at their columns' full width, and
// figures of millions: each text keeps to its column (the paper is read for
// texts over others), the figures whole up to the page's edge.
void tst_MovPeriodo::keepsRegistersOfFullWidthToTheirColumns()
{
    // W is among the widest letters, so a name filled up with it takes about the most room its
    // length can need.
    tests::exec(u"update cadcliente set cliente = rpad('ANA LIMA ', 80, 'W')"_s);
    tests::exec(u"update cadfornec set fornecedor = rpad('DISTRIBUIDORA SUL ', 90, 'W')"_s);
    tests::exec(u"update cadfunc set nome = rpad('JOSE MOTORISTA ', 50, 'W')"_s);
    // Both species are widened, so the summary by species has to cope with them as well as the
    // list.
    tests::exec(u"update cadmoeda set moeda = rpad(moeda, 50, 'W')"_s);
    tests::exec(u"update contaspagar set Duplicata = repeat('9', 15), vlpago = 9999999.99 where coddebito = 10"_s);
    // Title 2 keeps its 60,50, which carries the billing total past ten million: 9.999.999,99 +
    // 60,50 = 10.000.060,49.
    tests::exec(u"update contasreceber set vlliq = 9999999.99 where codrec = 1"_s);
    TfrmMovPeriodo w;
    // Split into single texts, because contains on a list matches a whole text: a number cut short
    // or a name one letter too long is not found.
    const QStringList printed = tests::printedTexts(tests::previewedPaper([&] { w.btnImprimir->click(); }));
    // A bill's number is never cut: fifteen digits print whole, smaller.
    QVERIFY(printed.contains(QString(15, u'9')));
    // The name has 90 letters in the table and exactly 30 on paper. leftJustified pads as rpad
    // does, which gives the same first 30 letters.
    QVERIFY(printed.contains(u"DISTRIBUIDORA SUL "_s.leftJustified(30, u'W')));
    QVERIFY(printed.contains(u"ANA LIMA "_s.leftJustified(30, u'W')));
    // The species column is narrower and keeps 20 of the 50 letters.
    QVERIFY(printed.contains(u"DINHEIRO"_s.leftJustified(20, u'W')));
    // Title 1 and debit 10 have the same amount, so this holds as soon as one of them prints
    // whole.
    QVERIFY(printed.contains(u"9.999.999,99"_s));
    QVERIFY(printed.contains(u"10.000.060,49"_s)); // the billing's total
}

// The moc output included after it supplies the meta-object through which Qt Test finds the
// private slots.
TARVELO_TEST_MAIN(tst_MovPeriodo)
#include "tst_movperiodo.moc"
