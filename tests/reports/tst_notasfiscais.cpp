/*
 * Drives three invoice forms against a small seeded database and compares their grids, totals and
 * printed paper with literal expectations. Before each test the tables are emptied and filled
 * again; the test then builds its form, works the widgets as a user would and reads the result
 * back from the grid, the labels, a query or the print preview. The analysis tests add further
 * data first, and they must do so before the form is built. The expected figures are sums over the
 * seeded rows and the periods hang on the fixed day, so a change to one seeded value usually moves
 * several expectations.
 */
#include "tests/reports/listedrows.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/radiogroup.h"
#include "reports/invoices/tfrmanaliseentradassaidas.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026. Outgoing invoices: 1 a sale, 2 a service, 3 a sale of
// CFOP 6108 (not registered), 4 cancelled, 5 an own entry invoice, 6 before
// the period. Incoming invoice 20 of a supplier.
void seed()
{
    // The rows below carry fixed numbers, so the tables are emptied before they go in again for
    // the next test. A table that a new test fills through seed() belongs in this list too;
    // cadfornec is emptied in seedAnalysis() instead, where it is filled.
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"nfentradas"_s, u"nfentradasitens"_s,
                     u"cadcliente"_s, u"cadcfop"_s, u"cadprod"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'ANA LIMA'), (2, 'BRUNO COSTA')"_s);
    // CFOP 6108 must stay unregistered: invoice 3 uses it to show that the outgoing list keeps
    // such an invoice while the analysis drops it.
    tests::exec(u"insert into cadcfop (cfop, Descricao) values (5102, 'VENDA'), (5933, 'SERVICO')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao) values (1, 'ANEL'), (2, 'BRINCO'), (3, 'CORRENTE')"_s);
    // Product and invoice values differ in invoices 1 and 3 (100 against 110, 30 against 30.5), so
    // a total taken from the wrong column shows up. The cancelled invoice carries 999, which would
    // stand out in a sum. Invoice 3 is dated before invoice 1, so a list in date order differs
    // from one in number order.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, vlprod, vlnota, "
                u"EntSai, dtcancel, tipo) values "
                u"(1, 101, '1', '5102', '2026-03-10', 1, 100, 110, 'SAIDA', null, 'A'), "
                u"(2, 102, '1', '5933', '2026-03-11', 2, 50, 50, 'SAIDA', null, 'S'), "
                u"(3, 103, '1', '6108', '2026-03-09', 2, 30, 30.5, 'SAIDA', null, 'A'), "
                u"(4, 104, '1', '5102', '2026-03-12', 1, 999, 999, 'SAIDA', '2026-03-13', 'A'), "
                u"(5, 105, '1', '5102', '2026-03-12', 1, 70, 70, 'ENTRADA', null, 'A'), "
                u"(6, 106, '1', '5102', '2026-01-12', 1, 80, 80, 'SAIDA', null, 'A')"_s);
    // The two lines of invoice 101 are equal in each value given here, so a query that merged
    // duplicates would lose one. The item of cancelled invoice 104 has the quantity 9, found
    // nowhere else in these rows.
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod, und, qtsaida, dtsaida) values "
                u"(1, 101, 1, 'UN', 2, '2026-03-10'), (1, 101, 1, 'UN', 2, '2026-03-10'), "
                u"(4, 104, 1, 'UN', 9, '2026-03-12'), (2, 102, 2, 'UN', 1, '2026-03-11')"_s);
    tests::exec(u"insert into nfentradas (numtransent, numnota, dtentrada, tipo, QtItens) "
                u"values (20, 501, '2026-03-05', 'A', 2)"_s);
    // Product 1 comes in by 'CX' and goes out by 'UN', so the unit shown has to come from the item
    // line. Product 3 has an incoming line only.
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codprod, und, qtent) values "
                u"(20, 501, 1, 'CX', 10), (20, 501, 3, 'UN', 4)"_s);
}

// For the analysis: how each invoice went out, a coupon (7) with no CFOP and
// no series, an invoice (8) that says nothing of it; supplier 9 and the
// incoming invoice's figures.
void seedAnalysis()
{
    tests::truncate({u"cadfornec"_s});
    // Invoices 4 and 6 need no TipoSaida, as the cancellation and the period already keep them out
    // of the lists.
    tests::exec(u"update nfsaidas set TipoSaida = 'NF' where numtranssaida in (1, 2, 3, 5)"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, vlprod, vlnota, "
                u"EntSai, dtcancel, tipo, TipoSaida, COO) values "
                u"(7, 107, null, null, '2026-03-14', 1, 20, 20, 'SAIDA', null, 'A', 'CF', 4411), "
                u"(8, 108, '2', '5102', '2026-03-15', 2, 5, 5, 'SAIDA', null, 'A', null, null)"_s);
    // Two units at 25 make 50 a line, and the two lines together the 100 of the invoice's
    // products. The item of invoice 102 gets no price and is expected on paper as 0,00.
    tests::exec(u"update nfsaidasitens set prvenda = 25, vltotalnf = 50, numsaidas = numsaidas where numtranssaida = 1"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (9, 'DISTRIBUIDORA SUL')"_s);
    // There is no where clause because invoice 20 is the single incoming one. Its total of 300 and
    // its items' 280 differ on purpose of the checks, which expect both figures side by side.
    tests::exec(u"update nfentradas set codfornec = 9, serie = '1', cfop = '5102', vltotalnf = 300, vlitens = 280"_s);
    // Quantities 10 and 4 at 20 give 200 and 80, which add up to the 280 set as vlitens above.
    tests::exec(u"update nfentradasitens set prcompra = 20, vltotalnf = qtent * 20"_s);
}

// What a search must not write: the CFOPs and series left null.
QString checksums()
{
    // Both concat_ws and group_concat skip nulls, so ifnull puts a '-' in their place to make each
    // empty field visible. The coupon reads "7:-:-" and would read "7:5102:D" had the search
    // stored what it displays. The order by clauses keep two snapshots comparable, whatever order
    // the server reads the rows in.
    return tests::scalar(u"select concat((select group_concat(concat_ws(':', numtranssaida, ifnull(cfop, '-'), "
                         u"ifnull(serie, '-')) order by numtranssaida) from nfsaidas), ' / ', "
                         u"(select group_concat(ifnull(cfop, '-') order by numsaidas) from nfsaidasitens))"_s)
        .toString();
}

} // namespace

// Qt Test runs init() before each test function and again before each row of its _data function,
// so no row sees what an earlier one changed in the seeded tables.
class tst_NotasFiscais : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsValidOutgoingInvoicesByFilter_data();
    void listsValidOutgoingInvoicesByFilter();
    void printsTheOutgoingList();
    void movesProductsThroughInvoices();
    void readsALongMovementWhole();
    void analysisFiltersAndWritesNothing_data();
    void analysisFiltersAndWritesNothing();
    void printsTheAnalysis();
};

void tst_NotasFiscais::init()
{
    // This slot takes the place of the base class's init(), which therefore has to be called by
    // hand, and before the seeding.
    TestCase::init();
    seed();
}

void tst_NotasFiscais::listsValidOutgoingInvoicesByFilter_data()
{
    // The columns are the radio button's index, the invoice numbers in grid order, and the three
    // labels: count, products, invoices. The count is expected with two digits, as in "01".
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("totals");
    // Invoice 103 is missing here although "Todas Exceto Serviços" lists it, so the two filters
    // are not interchangeable even with services left out of both.
    QTest::newRow("Somente Vendas") << 0 << u"101"_s << QStringList{u"01"_s, u"100,00"_s, u"110,00"_s};
    QTest::newRow("Somente Serviços") << 1 << u"102"_s << QStringList{u"01"_s, u"50,00"_s, u"50,00"_s};
    // The numbers follow the issue dates 09, 10 and 11 March. Products add up to 100 + 50 + 30 =
    // 180 and invoices to 110 + 50 + 30.5 = 190.5; the cancelled, the own entry and the January
    // invoices add nothing.
    QTest::newRow("Todas") << 2 << u"103,101,102"_s << QStringList{u"03"_s, u"180,00"_s, u"190,50"_s};
    QTest::newRow("Todas Exceto Serviços") << 3 << u"103,101"_s << QStringList{u"02"_s, u"130,00"_s, u"140,50"_s};
}

void tst_NotasFiscais::listsValidOutgoingInvoicesByFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, notes);
    QFETCH(QStringList, totals);
    TfrmRelNFSaidas w;
    w.rgFiltros->setItemIndex(filter);
    // The signal is sent by hand so that the form reacts as it would to a click; the test does not
    // count on setItemIndex() alone to start the search.
    Q_EMIT w.rgFiltros->itemClicked(filter);
    QStringList listed;
    // A grid row arrives as its cells joined by '|'. Sections count from 0, so 4 picks the fifth
    // column, the invoice number.
    for (const QString &row : gridRows(w.DBGrid1))
        listed << row.section(u'|', 4, 4);
    QCOMPARE(listed.join(u','), notes);
    QCOMPARE((QStringList{child<QLabel>(&w, "lblQuantidade")->text(), child<QLabel>(&w, "lblTotalProdutos")->text(),
                          child<QLabel>(&w, "lblTotalNotas")->text()}),
             totals);
}

void tst_NotasFiscais::printsTheOutgoingList()
{
    TfrmRelNFSaidas w;
    // No filter is chosen, and the heading "Todas as Notas" shows that the form starts on the
    // whole list. The CFOP summary gives 110,00 + 50,00 = 160,00 against a total of 190,50; the
    // 30,50 between them is invoice 103. Series '1' is printed as "001".
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The invoice of an unregistered CFOP is listed and counted, but not in the summary.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  29+5..62+5      32  Relacao de Notas Fiscais de Saidas\n"
        u"02  31..61          32  Periodo:14/02/2026 a 16/03/2026\n"
        u"03  39+5..52+5      32  Todas as Notas\n"
        u"05  1..4+9          64  Emissao\n"
        u"05  10..11+8        64  Nota\n"
        u"05  20..23+9        64  Cliente\n"
        u"05  55..57+5        64  Serie\n"
        u"05  60..61+8        64  CFOP\n"
        u"05  65..69+6        64  Vl. Prod\n"
        u"05  80..84+6        64  Vl. Nota\n"
        u"06  1..7            64  09/03/2026\n"
        u"06  10..11+1        64  103\n"
        u"06  20..26+7        64  BRUNO COSTA\n"
        u"06  55..56+1        64  001\n"
        u"06  60..61+8        64  6108\n"
        u"06  67+8..70+3      64  30,00\n"
        u"06  82+8..85+3      64  30,50\n"
        u"07  1..7            64  10/03/2026\n"
        u"07  10..11+1        64  101\n"
        u"07  20..24+6        64  ANA LIMA\n"
        u"07  55..56+1        64  001\n"
        u"07  60..61+8        64  5102\n"
        u"07  67+1..70+3      64  100,00\n"
        u"07  82+1..85+3      64  110,00\n"
        u"08  1..7            64  11/03/2026\n"
        u"08  10..11+1        64  102\n"
        u"08  20..26+7        64  BRUNO COSTA\n"
        u"08  55..56+1        64  001\n"
        u"08  60..61+8        64  5933\n"
        u"08  67+8..70+3      64  50,00\n"
        u"08  82+8..85+3      64  50,00\n"
        u"11  1..13           33  Quantidade..:\n"
        u"11  30..31          32  03\n"
        u"12  1..13           33  Vl. Produtos:\n"
        u"12  33..38          32  180,00\n"
        u"13  1..13           33  Vl. Notas...:\n"
        u"13  33..38          32  190,50\n"
        u"15  1..4            33  CFOP\n"
        u"15  30..34          33  Valor\n"
        u"16  1..4            32  5102\n"
        u"16  33..38          32  110,00\n"
        u"17  1..4            32  5933\n"
        u"17  34..38          32  50,00\n"));
}

void tst_NotasFiscais::movesProductsThroughInvoices()
{
    // The list is expected to be filled as soon as the form is built, with no search started by
    // the test.
    TfrmMovItensFiscal w;
    // The two equal lines of invoice 101 both moved; the cancelled invoice did not.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"05/03/2026|1|ANEL|CX|10|E|501"_s, u"05/03/2026|3|CORRENTE|UN|4|E|501"_s,
                          u"10/03/2026|1|ANEL|UN|2|S|101"_s, u"10/03/2026|1|ANEL|UN|2|S|101"_s,
                          u"11/03/2026|2|BRINCO|UN|1|S|102"_s}));
    // The text is matched against the start of the description without regard to case: "an" finds
    // ANEL, with one incoming and two outgoing lines.
    type(w.Edit1, u"an"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    // A new period counts from the next change of the text.
    w.D1->setText(u"06/03/2026"_s);
    // Still 3 rows: the incoming line of 05/03 is now outside the period, but nothing has run the
    // query again.
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    // Both "an" and "a" match ANEL alone, so the drop from 3 rows to 2 can come only from the new
    // starting date, which shuts out 05/03.
    type(w.Edit1, u"a"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
}

// The movement is read a page at a time: every line comes once, in the
// list's order, the lines of an invoice without a number first in their
// day, with the text typed or without.
void tst_NotasFiscais::readsALongMovementWhole()
{
    // The seq_1_to_N tables are MariaDB's sequence engine. Four of the 30 invoices (7, 14, 21, 28)
    // get no number and the rest share 200 to 204, for example 201 for both 1 and 6. Many lines
    // thus tie on date and number, which is where reading by pages could skip or repeat one.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, dtemissao, codcli, EntSai) "
                u"select 100 + seq, if(seq % 7 = 0, null, 200 + seq % 5), '2026-03-10', 1, 'SAIDA' "
                u"from seq_1_to_30"_s);
    // The join has no condition between the two tables, so each of the 30 new invoices gets 24
    // lines, 720 in all. Starting above 100 keeps the seeded invoices 1 to 6 out of it.
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod, und, qtsaida, dtsaida) "
                u"select n.numtranssaida, n.numnota, 1 + l.seq % 3, 'UN', l.seq, '2026-03-10' "
                u"from nfsaidas n join seq_1_to_24 l where n.numtranssaida > 100"_s);
    // All 150 lines go to invoice 20, and 16 of them have no number of their own although the
    // invoice has one. The order therefore has to follow the number on the item line.
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codprod, und, qtent) "
                u"select 20, if(seq % 9 = 0, null, 501), 1 + seq % 3, 'UN', seq from seq_1_to_150"_s);
    // Puts the incoming lines on the same day as the new outgoing ones, so the type has to
    // separate them within the day.
    tests::exec(u"update nfentradas set dtentrada = '2026-03-10'"_s);
    // The server builds the whole list in a single statement, as a yardstick for the one read by
    // pages. MariaDB sorts nulls first in ascending order, so lines without a number lead within
    // their day and type. The line key is numsaidas or codent, two separate counters, hence the
    // type beside it. The joined text runs to thousands of characters, and a group_concat_max_len
    // below that would cut it and fail the comparison.
    const QString expected = u"select group_concat(concat_ws('/', tipo, linha) order by data, tipo, nota, codprod, linha) "
                             u"from (select i.dtsaida data, 'S' tipo, i.numnota nota, i.codprod, i.numsaidas linha "
                             u"from nfsaidasitens i join nfsaidas n on n.numtranssaida = i.numtranssaida "
                             u"join cadprod p on p.codprod = i.codprod "
                             u"where n.dtcancel is null and p.descricao like ? "
                             u"union all select e.dtentrada, 'E', i.numnota, i.codprod, i.codent "
                             u"from nfentradasitens i join nfentradas e on e.numtransent = i.numtransent "
                             u"join cadprod p on p.codprod = i.codprod where p.descricao like ?) m "
                             u"where data between '2026-03-01' and '2026-03-16'"_s;
    TfrmMovItensFiscal w;
    // Without text 720 + 3 outgoing and 150 + 2 incoming lines are due, 875 in all. With "AN" only
    // product 1 is left: 240 + 2 outgoing and 50 + 1 incoming, 293.
    for (const QString &text : {QString(), u"AN"_s}) {
        type(w.Edit1, text);
        const QStringList lines = listedRows(*w.qryMovimento, {u"tipo"_s, u"linha"_s});
        // Keeps the comparison from passing on two lists that agree only because both are short or
        // empty.
        QVERIFY(lines.size() > 200);
        // listedRows() parts the fields with '|' and the query with '/', so one is turned into the
        // other. The pattern is bound twice, once for each half of the union.
        QCOMPARE(lines.join(u',').replace(u'|', u'/'),
                 tests::scalar(expected, {QVariant(text + u'%'), QVariant(text + u'%')}).toString());
    }
}

void tst_NotasFiscais::analysisFiltersAndWritesNothing_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("byCfop");
    // Neither 102, a service, nor 105, an own entry invoice, is expected here, though both have
    // TipoSaida 'NF'; the filter looks at more than that field.
    QTest::newRow("Notas Fiscais") << 0 << u"101"_s << u"5102=110"_s;
    QTest::newRow("Cupons Fiscais") << 1 << u"107"_s << u"5102=20"_s;
    QTest::newRow("Todos") << 2 << u"101,102,105,107,108"_s << u"5102=205 5933=50"_s;
    QTest::newRow("NF-e Entradas") << 3 << u"105"_s << u"5102=70"_s;
}

// Invoice 3's CFOP is not registered: it is left out everywhere. The coupon
// without CFOP and series reads as 5102 and 'D', and nothing is written.
void tst_NotasFiscais::analysisFiltersAndWritesNothing()
{
    QFETCH(int, filter);
    QFETCH(QString, notes);
    QFETCH(QString, byCfop);
    seedAnalysis();
    // Taken after the seeding but before the form exists, so that anything written while the form
    // opens is caught as well.
    const QString before = checksums();
    TfrmAnaliseEntradasSaidas w;
    w.rgFiltro->setItemIndex(filter);
    Q_EMIT w.rgFiltro->itemClicked(filter);
    QStringList listed;
    for (const QString &row : gridRows(w.grdSaidas))
        listed << row.section(u'|', 4, 4);
    QCOMPARE(listed.join(u','), notes);
    QStringList sums;
    for (int row = 0; row < w.qryCfopSaidas->RecordCount(); ++row) {
        // Record numbers start at 1, the loop at 0.
        w.qryCfopSaidas->setRecNo(row + 1);
        // QString::number() writes a double with six significant digits and no trailing zeros,
        // giving "110" and not "110,00". Sums of more digits would come out rounded or with an
        // exponent.
        sums << w.qryCfopSaidas->FieldByName(u"cfop"_s).AsString() + u"="_s +
                    QString::number(w.qryCfopSaidas->FieldByName(u"valor"_s).AsFloat());
    }
    QCOMPARE(sums.join(u' '), byCfop);
    QCOMPARE(w.btnImprimirSaidas->text(), filter == 3 ? u"Imprimir NF-e Entradas"_s : u"Imprimir Saídas"_s);
    // The filter acts on the outgoing side only: the same incoming row is expected for all four
    // choices.
    QCOMPARE(gridRows(w.grdEntradas), QStringList{u"05/03/2026|20|501|DISTRIBUIDORA SUL|1|5102|300,00|280,00|VENDA"_s});
    // Under this filter the coupon is the only row, and the check of the numbers above has already
    // ended the test if the list were empty, so first() has a row to return.
    if (filter == 1)
        QCOMPARE(gridRows(w.grdSaidas).first(), u"1|14/03/2026|20,00|20,00|107|D|5102|ANA LIMA|7|VENDA|CF|4411"_s);
    // Comes last, after the search and all the reading, so that a write at any of these steps
    // shows.
    QCOMPARE(checksums(), before);
}

void tst_NotasFiscais::printsTheAnalysis()
{
    seedAnalysis();
    TfrmAnaliseEntradasSaidas w;
    const QString outgoing = tests::previewedPaper([&] { w.btnImprimirSaidas->click(); });
    const QString incoming = tests::previewedPaper([&] { w.btnImprimirEntradas->click(); });
    // An invoice without items prints its line, its CFOP and its rule; a coupon
    // without series prints "00D".
    QCOMPARE(outgoing, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  31+5..64+5      32  Relacao de Notas Fiscais de Saidas\n"
        u"02  33..63          32  Periodo:14/02/2026 a 16/03/2026\n"
        u"02  87+9..96        64  Pagina 1 de 1\n"
        u"03  46..50          33  Todos\n"
        u"05  1..4+9          64  Emissao\n"
        u"05  10..11+8        64  Nota\n"
        u"05  20..23+9        64  Cliente\n"
        u"05  55..57+5        64  Serie\n"
        u"05  60..61+8        64  CFOP\n"
        u"05  65..69+6        64  Vl. Prod\n"
        u"05  80..84+6        64  Vl. Nota\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"07  1..7            64  10/03/2026\n"
        u"07  10..11+1        64  101\n"
        u"07  20..24+6        64  ANA LIMA\n"
        u"07  55..56+1        64  001\n"
        u"07  60..61+8        64  5102\n"
        u"07  67+1..70+3      64  100,00\n"
        u"07  82+1..85+3      64  110,00\n"
        u"08  1..8+4          65  5102 - VENDA\n"
        u"09  1..4+2          64  Codigo\n"
        u"09  10..15+3        64  Descricao\n"
        u"09  50..51+1        64  UND\n"
        u"09  60..61+8        64  QTDE\n"
        u"09  65..70+3        64  Vl. Unit.\n"
        u"09  80..85+3        64  Vl. Total\n"
        u"10  1..0+7          64  1\n"
        u"10  10..11+8        64  ANEL\n"
        u"10  50..50+4        64  UN\n"
        u"10  60..59+7        64  2\n"
        u"10  67+8..70+3      64  25,00\n"
        u"10  82+8..85+3      64  50,00\n"
        u"11  1..0+7          64  1\n"
        u"11  10..11+8        64  ANEL\n"
        u"11  50..50+4        64  UN\n"
        u"11  60..59+7        64  2\n"
        u"11  67+8..70+3      64  25,00\n"
        u"11  82+8..85+3      64  50,00\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"13  1..7            64  11/03/2026\n"
        u"13  10..11+1        64  102\n"
        u"13  20..26+7        64  BRUNO COSTA\n"
        u"13  55..56+1        64  001\n"
        u"13  60..61+8        64  5933\n"
        u"13  67+8..70+3      64  50,00\n"
        u"13  82+8..85+3      64  50,00\n"
        u"14  1..9+8          65  5933 - SERVICO\n"
        u"15  1..4+2          64  Codigo\n"
        u"15  10..15+3        64  Descricao\n"
        u"15  50..51+1        64  UND\n"
        u"15  60..61+8        64  QTDE\n"
        u"15  65..70+3        64  Vl. Unit.\n"
        u"15  80..85+3        64  Vl. Total\n"
        u"16  1..0+7          64  2\n"
        u"16  10..13+2        64  BRINCO\n"
        u"16  50..50+4        64  UN\n"
        u"16  60..59+7        64  1\n"
        u"16  68+5..70+3      64  0,00\n"
        u"16  83+5..85+3      64  0,00\n"
        u"17  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"18  1..7            64  12/03/2026\n"
        u"18  10..11+1        64  105\n"
        u"18  20..24+6        64  ANA LIMA\n"
        u"18  55..56+1        64  001\n"
        u"18  60..61+8        64  5102\n"
        u"18  67+8..70+3      64  70,00\n"
        u"18  82+8..85+3      64  70,00\n"
        u"19  1..8+4          65  5102 - VENDA\n"
        u"20  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"21  1..7            64  14/03/2026\n"
        u"21  10..11+1        64  107\n"
        u"21  20..24+6        64  ANA LIMA\n"
        u"21  55..56+1        64  00D\n"
        u"21  60..61+8        64  5102\n"
        u"21  67+8..70+3      64  20,00\n"
        u"21  82+8..85+3      64  20,00\n"
        u"22  1..8+4          65  5102 - VENDA\n"
        u"23  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"24  1..7            64  15/03/2026\n"
        u"24  10..11+1        64  108\n"
        u"24  20..26+7        64  BRUNO COSTA\n"
        u"24  55..56+1        64  002\n"
        u"24  60..61+8        64  5102\n"
        u"24  68+5..70+3      64  5,00\n"
        u"24  83+5..85+3      64  5,00\n"
        u"25  1..8+4          65  5102 - VENDA\n"
        u"26  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"27  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"28  1..13           33  Quantidade..:\n"
        u"28  30..31          32  05\n"
        u"29  1..13           33  Vl. Produtos:\n"
        u"29  33..38          32  245,00\n"
        u"30  1..13           33  Vl. Notas...:\n"
        u"30  33..38          32  255,00\n"
        u"32  1..4            33  CFOP\n"
        u"32  30..34          33  Valor\n"
        u"33  1..4            32  5102\n"
        u"33  33..38          32  205,00\n"
        u"34  1..4            32  5933\n"
        u"34  34..38          32  50,00\n"));
    // The items come to 200,00 + 80,00 = 280,00, the products' total, while the CFOP summary takes
    // the invoice's 300,00.
    QCOMPARE(incoming, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  30+5..65+5      32  Relacao de Notas Fiscais de Entradas\n"
        u"02  33..63          32  Periodo:14/02/2026 a 16/03/2026\n"
        u"02  87+9..96        64  Pagina 1 de 1\n"
        u"05  1..4+9          64  Entrada\n"
        u"05  10..11+8        64  Nota\n"
        u"05  20..26          64  Fornecedor\n"
        u"05  55..57+5        64  Serie\n"
        u"05  60..61+8        64  CFOP\n"
        u"05  65..69+6        64  Vl. Prod\n"
        u"05  80..84+6        64  Vl. Nota\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"07  1..7            64  05/03/2026\n"
        u"07  10..11+1        64  501\n"
        u"07  20..30+9        64  DISTRIBUIDORA SUL\n"
        u"07  55..56+1        64  001\n"
        u"07  60..61+8        64  5102\n"
        u"07  67+1..70+3      64  280,00\n"
        u"07  82+1..85+3      64  300,00\n"
        u"08  1..8+4          65  5102 - VENDA\n"
        u"09  1..4+2          64  Codigo\n"
        u"09  10..15+3        64  Descricao\n"
        u"09  50..51+1        64  UND\n"
        u"09  60..61+8        64  QTDE\n"
        u"09  65..70+3        64  Vl. Unit.\n"
        u"09  80..85+3        64  Vl. Total\n"
        u"10  1..0+7          64  1\n"
        u"10  10..11+8        64  ANEL\n"
        u"10  50..50+4        64  CX\n"
        u"10  60..60+4        64  10\n"
        u"10  67+8..70+3      64  20,00\n"
        u"10  82+1..85+3      64  200,00\n"
        u"11  1..0+7          64  3\n"
        u"11  10..14+6        64  CORRENTE\n"
        u"11  50..50+4        64  UN\n"
        u"11  60..59+7        64  4\n"
        u"11  67+8..70+3      64  20,00\n"
        u"11  82+8..85+3      64  80,00\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"13  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"14  1..13           32  Quantidade..:\n"
        u"14  30..31          32  01\n"
        u"15  1..13           32  Vl. Produtos:\n"
        u"15  33..38          32  280,00\n"
        u"16  1..13           32  Vl. Notas...:\n"
        u"16  33..38          32  300,00\n"
        u"18  1..4            33  CFOP\n"
        u"18  30..34          33  Valor\n"
        u"19  1..4            32  5102\n"
        u"19  33..38          32  300,00\n"));
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included here; without it the class's meta-object would be missing at link time.
TARVELO_TEST_MAIN(tst_NotasFiscais)
#include "tst_notasfiscais.moc"
