/*
 * Checks a cash report window end to end against a real database: listed rows, totals and printed
 * paper. The tests share the seeded tables and the current login, set afresh before each test. A
 * test first adds or changes rows, then builds the window, which has its lists and totals ready
 * once constructed. Expected values are written out by hand for the small cases and asked of the
 * server, or added up from the listed rows, for the long ones.
 */
#include "tests/reports/listedrows.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/numbers/format.h"
#include "reports/finance/tfrmcaixasimples.h"

#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026; the period is 01/03 to 16/03. Invoices: 1 a sale, 2 of
// CFOP 5405, 3 cancelled, 4 of February. Payments of type 'A': two alike to
// supplier 5, one to employee 7; one of type 'B'; one of February.
void seed()
{
    // The rows below use fixed keys, so the tables are emptied first; otherwise a second run would
    // meet the rows of the one before.
    tests::truncate({u"nfsaidas"_s, u"cadcliente"_s, u"contaspagar"_s, u"cadfornec"_s, u"cadfunc"_s});
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'ANA LIMA')"_s);
    // Invoice 3 was cancelled on 20/03, after the period ends, and still must not count: having a
    // cancellation date is what excludes it, not when that date falls. Its 999 would show at once
    // in a total.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, cfop, dtemissao, codcli, vlnota, dtcancel) values "
                u"(1, 101, '5102', '2026-03-10', 1, 500, null), (2, 102, '5405', '2026-03-11', 1, 70, null), "
                u"(3, 103, '5102', '2026-03-12', 1, 999, '2026-03-20'), (4, 104, '5102', '2026-02-10', 1, 80, null)"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values (5, 'DISTRIBUIDORA SUL LTDA', 'DIST SUL')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (7, 'JOSE MOTORISTA')"_s);
    // Each payment names a supplier or an employee and leaves the other null. Those that count add
    // up to 40 + 40 + 25,50 = 105,50.
    tests::exec(u"insert into contaspagar (codfornec, codfunc, tipo, dtpagamento, vlpago, historico) values "
                u"(5, null, 'A', '2026-03-05', 40, 'FRETE'), (5, null, 'A', '2026-03-05', 40, 'FRETE'), "
                u"(null, 7, 'A', '2026-03-06', 25.5, 'VALE'), (5, null, 'B', '2026-03-07', 300, 'BOLETO'), "
                u"(5, null, 'A', '2026-02-05', 90, 'ANTIGO')"_s);
}

} // namespace

class tst_CaixaSimples : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void sumsSalesAndPaymentsOfThePeriod();
    void printsTheStatement();
    void printsOnlyTheSummaryWithoutMoney();
    // Qt Test pairs this with the test of the same name by the _data suffix, so the two must be
    // renamed together.
    void countsTheSaleCfopsOnly_data();
    void countsTheSaleCfopsOnly();
    void readsLongListsWholeAndSumsTheirRows();
};

// Qt Test calls this before each test function and before each data row, so rows inserted or
// deleted by one case do not reach the next.
void tst_CaixaSimples::init()
{
    TestCase::init();
    seed();
}

void tst_CaixaSimples::sumsSalesAndPaymentsOfThePeriod()
{
    TfrmCaixaSimples w;
    // The fourth column is the client's code; the invoice's own key, numtranssaida, is not shown.
    QCOMPARE(gridRows(w.grdReceitas), QStringList{u"10/03/2026|101|5102|1|ANA LIMA|500,00"_s});
    // The two equal payments are two payments.
    QCOMPARE(gridRows(w.grdDespesas),
             (QStringList{u"05/03/2026|5|DIST SUL|40,00|FRETE"_s, u"05/03/2026|5|DIST SUL|40,00|FRETE"_s,
                          u"06/03/2026|7|JOSE MOTORISTA|25,50|VALE"_s}));
    // The result is revenue less expenses: 500,00 - 105,50 = 394,50.
    QCOMPARE((QStringList{w.lblReceitas->text(), w.lblDespesas->text(), w.lblResultado->text()}),
             (QStringList{u"500,00"_s, u"105,50"_s, u"394,50"_s}));
    // The expected sum reads contaspagar alone, without the supplier and employee tables. This
    // holds while no seeded payment names both; one that does is listed twice, as the long list
    // test shows.
    QCOMPARE(w.despesas(), platform::Money::fromDouble(
                               tests::scalar(u"select sum(vlpago) from contaspagar where tipo = 'A' and "
                                             u"dtpagamento between '2026-03-01' and '2026-03-16'"_s)
                                   .toDouble()));
}

void tst_CaixaSimples::printsTheStatement()
{
    TfrmCaixaSimples w;
    // The whole page is compared, including the time of issue, so the test depends on a fixed
    // clock as well as on the seeded login. One more listed row would move everything printed
    // below it down a line.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The invoice number ends at column 13, under its heading, a blank short
    // of the CFOP: ending at 10 it would run over the date from its third
    // digit.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  32+9..63+1       8  Caixa Simples\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  78+4..96       128  Emitido em: 16/03/2026 10:30:00\n"
        u"03  86+2..96       128  Emitido por: MARIA\n"
        u"06  1..8            33  Receitas\n"
        u"08  1..4+9          64  Emissao\n"
        u"08  10..13+9        64  No Nota\n"
        u"08  15..16+8        64  CFOP\n"
        u"08  20..23+9        64  Cliente\n"
        u"08  90..92+5        64  Valor\n"
        u"09  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"10  1..7            64  10/03/2026\n"
        u"10  11+9..13        64  101\n"
        u"10  15..16+8        64  5102\n"
        u"10  20..24+6        64  ANA LIMA\n"
        u"10  92+1..95+3      64  500,00\n"
        u"11  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"12  70..73+2        64  Total:\n"
        u"12  92+1..95+3      65  500,00\n"
        u"13  1..8            33  Despesas\n"
        u"15  1..6+3          64  Pagamento\n"
        u"15  10..13+9        64  Destino\n"
        u"15  40..45+3        64  Historico\n"
        u"15  90..92+5        64  Valor\n"
        u"16  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"17  1..7            64  05/03/2026\n"
        u"17  10..14+6        64  DIST SUL\n"
        u"17  40..42+5        64  FRETE\n"
        u"17  92+8..95+3      64  40,00\n"
        u"18  1..7            64  05/03/2026\n"
        u"18  10..14+6        64  DIST SUL\n"
        u"18  40..42+5        64  FRETE\n"
        u"18  92+8..95+3      64  40,00\n"
        u"19  1..7            64  06/03/2026\n"
        u"19  10..18+8        64  JOSE MOTORISTA\n"
        u"19  40..41+8        64  VALE\n"
        u"19  92+8..95+3      64  25,50\n"
        u"20  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"21  70..73+2        64  Total:\n"
        u"21  92+1..95+3      65  105,50\n"
        u"24  1..7            33  Resumo:\n"
        u"25  1..10           32  Receita  :\n"
        u"25  23..28          32  500,00\n"
        u"26  1..10           32  Despesa  :\n"
        u"26  23..28          32  105,50\n"
        u"27  1..10           33  Resultado:\n"
        u"27  23..28          33  394,50\n"));
}

void tst_CaixaSimples::printsOnlyTheSummaryWithoutMoney()
{
    // The invoice stays in the period with a value of zero, so the revenue section has to
    // disappear because there is no money, not because there are no rows.
    tests::exec(u"update nfsaidas set vlnota = 0"_s);
    tests::exec(u"delete from contaspagar"_s);
    TfrmCaixaSimples w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The plural appears in the section heading alone; the summary's line reads "Receita  :" and
    // does not match.
    QVERIFY(!paper.contains(u"Receitas"_s));
    QVERIFY(paper.contains(u"Resultado:"_s));
}

// Every CFOP of a sale of goods inside and outside the state is revenue;
// returns, shipments for other ends and purchases are not, whatever their
// value.
void tst_CaixaSimples::countsTheSaleCfopsOnly_data()
{
    QTest::addColumn<QString>("cfop");
    QTest::addColumn<bool>("counted");
    // 5403 counts while 5405 does not, so the codes cannot be reduced to a shared prefix such as
    // 54. Each code also names its data row, which tells a failing CFOP at once.
    for (const char *cfop : {"5101", "5102", "5403", "6101", "6102", "6403"})
        QTest::newRow(cfop) << QString::fromLatin1(cfop) << true;
    for (const char *cfop : {"5405", "5949", "6949", "5202", "1102", "5910"})
        QTest::newRow(cfop) << QString::fromLatin1(cfop) << false;
}

void tst_CaixaSimples::countsTheSaleCfopsOnly()
{
    QFETCH(QString, cfop);
    QFETCH(bool, counted);
    // The date lies inside the period and no cancellation is given, so the CFOP alone decides
    // whether this invoice is listed.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, cfop, dtemissao, codcli, vlnota) "
                u"values (9, 109, ?, '2026-03-13', 1, 33)"_s,
                {cfop});
    TfrmCaixaSimples w;
    QStringList expected{u"10/03/2026|101|5102|1|ANA LIMA|500,00"_s};
    // Dated 13/03, the added invoice follows the seeded one of 10/03. When counted, it brings the
    // total to 500 + 33 = 533,00.
    if (counted)
        expected << u"13/03/2026|109|"_s + cfop + u"|1|ANA LIMA|33,00"_s;
    QCOMPARE(gridRows(w.grdReceitas), expected);
    QCOMPARE(w.lblReceitas->text(), counted ? u"533,00"_s : u"500,00"_s);
}

// A year of invoices and payments is read a page at a time and summed on the
// server: every row comes once, in the list's order (the invoices without a
// number first in their day, a page ending among them; the two lines of a
// payment to a supplier who is also an employee on either side of a page's
// end), and the footer is the sum of the rows listed.
void tst_CaixaSimples::readsLongListsWholeAndSumsTheirRows()
{
    // Keys run from 101 to 400. The first 220 have no number; after that neighbours share one (seq
    // 222 and 223 both get 1111), so the key must settle the order. The comparison yields 0 or 1,
    // moving the last ten to 03/03. Cents vary too: seq 150 is worth 150,50.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, cfop, dtemissao, codcli, vlnota) "
                u"select 100 + seq, if(seq <= 220, null, 1000 + seq div 2), '5102', "
                u"'2026-03-02' + interval (seq > 290) day, 1, seq + (seq % 100) / 100 from seq_1_to_300"_s);
    // Codes run from 1000 to 1249, all on 01/03 and so ahead of the seeded payments. Number 1199
    // names both supplier 5 and employee 7, and gives two rows.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, tipo, dtpagamento, vlpago, historico) "
                u"select 1000 + seq, 5, if(seq = 199, 7, null), 'A', '2026-03-01', 1 + seq / 100, 'LOTE' "
                u"from seq_0_to_249"_s);
    TfrmCaixaSimples w;
    const QStringList invoices = listedRows(*w.qryReceitas, {u"numtranssaida"_s});
    // The 300 new invoices and the seeded one of 10/03. The set below has the same size only if no
    // key was read twice.
    QCOMPARE(invoices.size(), 301);
    QCOMPARE(QSet<QString>(invoices.begin(), invoices.end()).size(), 301);
    // The server sorts nulls first, as the list must. The joined keys take 1201 characters, so
    // group_concat_max_len has to allow at least that many.
    QCOMPARE(invoices.join(u','),
             tests::scalar(u"select group_concat(numtranssaida order by dtemissao, numnota, numtranssaida) "
                           u"from nfsaidas where dtcancel is null and cfop = '5102' "
                           u"and dtemissao between '2026-03-01' and '2026-03-16'"_s)
                 .toString());
    // Both codes are needed to tell rows apart, as the two lines of payment 1199 share their
    // coddebito.
    const QStringList payments = listedRows(*w.qryDespesas, {u"coddigo"_s, u"coddebito"_s});
    // 250 new payments, one extra line for 1199, and the three seeded ones.
    QCOMPARE(payments.size(), 254);
    // Positions count from zero: the supplier's line of 1199 is the 200th row and the employee's
    // the 201st.
    QCOMPARE(payments.mid(198, 4), (QStringList{u"5|1198"_s, u"5|1199"_s, u"7|1199"_s, u"5|1200"_s}));

    const platform::Money revenue = listedSum(*w.qryReceitas, u"vlnota"_s);
    const platform::Money expenses = listedSum(*w.qryDespesas, u"valor"_s);
    QCOMPARE(w.receitas(), revenue);
    // Payment 1199, worth 2,99, counts once for each of its lines, giving 669,74; a plain sum over
    // contaspagar would fall 2,99 short of the list.
    QCOMPARE(w.despesas(), expenses);
    // The label is checked against 45798,50 - 669,74 = 45128,76, subtracted as Money before
    // formatting.
    QCOMPARE(w.lblResultado->text(), platform::FormatFloat(u"##,##0.00"_s, revenue - expenses));
}

TARVELO_TEST_MAIN(tst_CaixaSimples)
#include "tst_caixasimples.moc"
