/*
 * Checks the two ABC ranking windows, of products and of customers, against figures written by
 * hand and against SQL run over the same tables. Before each test the shared sales are written
 * anew; the test then opens a window, sets its date, measure or filter through the widgets, and
 * reads back the grid, the labels or the texts of the report. The product ranking goes by the date
 * an order was billed and the customer ranking by the date it was taken, so the same order can
 * count in one and not in the other.
 */
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmabcclientes.h"
#include "reports/sales/tfrmabcprodutos.h"
#include "tests/reports/salesfixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace platform;
using namespace salesfixture;
using namespace Qt::StringLiterals;

namespace {

// The first column of each row, and the shares (the last column) summed.
QStringList codes(DBGrid *grid)
{
    // gridRows joins the cells of a row with '|', so "100|ANEL OURO|4,0|1.299,00|33,333 %" gives
    // "100".
    QStringList shown;
    for (const QString &row : gridRows(grid))
        shown << row.section(u'|', 0, 0);
    return shown;
}

double shares(const Query &q)
{
    // A null share reads as 0 here, so one missing from a list shows up as a sum short of 100.
    double sum = 0;
    const QueryRows rows(q);
    for (int r = 0; r < rows.count(); ++r)
        sum += rows.value(r, QStringLiteral("perc")).toDouble();
    return sum;
}

QString money(const QVariant &v)
{
    // A null value turns into 0 and would print as 0,00, so productRanking tests for null before
    // it calls this.
    return FormatFloat(QStringLiteral("##,##0.00"), v.toDouble());
}

} // namespace

// Qt Test runs the private slots; one named with _data fills the rows for the slot of the same
// name, and init runs before each row. The _data slots run ahead of init, so they hold only
// literals and must not read the database.
class tst_ABC : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void productRanking_data();
    void productRanking();
    void productRows();
    void productShareOfNothing();
    void productReport();
    void customerRanking_data();
    void customerRanking();
    void customerSalespersonFilter();
    void customerReport();
};

void tst_ABC::init()
{
    TestCase::init();
    // sales() empties the sales tables before filling them and sets the consumer back to 99, which
    // customerSalespersonFilter sets to null, so the tests do not depend on their order.
    sales();
}

// Product 100 has 2 + 1 + 1 pieces from orders 1001, 1002 and 1007, worth 200 + 100 + 999 =
// 1.299,00. Its line in 1004 is left out as not billed, and 1006 as out of statistics.
void tst_ABC::productRanking_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("total");
    // Billed in the last 90 days and counted: 100 4x 1.299,00; 101 3x 130,00;
    // 102 1x 300,00; 103 3x 30,00; 104 1x 20,00. Equal sums by code.
    QTest::newRow("quantidade") << 0 << QString() << QStringList{u"100"_s, u"101"_s, u"103"_s, u"102"_s, u"104"_s}
                                << u"12"_s << u"1.779,00"_s;
    // By value, 102 rises from fourth to second: a single piece, but worth 300,00.
    QTest::newRow("valor") << 1 << QString() << QStringList{u"100"_s, u"102"_s, u"101"_s, u"103"_s, u"104"_s}
                           << u"12"_s << u"1.779,00"_s;
    // The prefix narrows the whole too: the share is of what is listed.
    QTest::newRow("prefixo") << 0 << u"A"_s << QStringList{u"100"_s, u"103"_s} << u"7"_s << u"1.329,00"_s;
    // With no row listed both totals are blank, not 0.
    QTest::newRow("nada") << 1 << u"ZZ"_s << QStringList{} << QString() << QString();
    // A wildcard typed is only itself.
    QTest::newRow("curinga") << 1 << u"%"_s << QStringList{} << QString() << QString();
}

void tst_ABC::productRanking()
{
    QFETCH(int, tipo);
    QFETCH(QString, prefix);
    QFETCH(QStringList, ranking);
    QFETCH(QString, quantity);
    QFETCH(QString, total);
    TfrmABCProdutos w;
    // The window opens on today less 90 days: 16/03/2026 gives 16/12/2025.
    QCOMPARE(w.dt1->typed(), u"16/12/2025"_s);
    w.RadioGroup1->button(tipo)->click();
    type(w.Edit1, prefix);
    QCOMPARE(codes(w.DBGrid1), ranking);
    QCOMPARE(w.lblQuantidade->text(), quantity);
    QCOMPARE(w.lblTotal->text(), total);
    // The shares are doubles, so their sum is compared within a tolerance; an empty list has no
    // whole to make 100.
    if (!ranking.isEmpty())
        QVERIFY(qAbs(shares(*w.qryABC) - 100) < 1e-9);
    // Each row's share as the server works it out from the lines.
    const QString measure = tipo == 1 ? u"vlliq"_s : u"qt"_s;
    // The inner sum adds up a product's lines and the window sum adds those sums over the products
    // left by the where, so the share is of the filtered list. The result is one string such as
    // "100 33.3333|101 25.0000", in the order the grid must have. A typed % is bound as \%%, a
    // literal percent sign followed by the wildcard.
    const QVariant lines = tests::scalar(
        u"select group_concat(concat(s.codprod, ' ', s.perc) order by s.m desc, s.codprod separator '|') from ("
        "select i.codprod, sum(i.%1) m, sum(i.%1) * 100 / sum(sum(i.%1)) over () perc from pedidoitens i "
        "join pedido p on p.numped = i.numped join cadprod pr on pr.codprod = i.codprod "
        "where p.Estatistica = 'S' and p.dtfatura between '2025-12-16' and '2026-03-16' and pr.descricao like ? "
        "group by i.codprod) s"_s.arg(measure),
        {prefix == u"%"_s ? u"\\%%"_s : prefix + u'%'});
    // No rows make group_concat null; splitting an empty string would give one empty entry and the
    // row counts would differ.
    const QStringList expected = lines.isNull() ? QStringList() : lines.toString().split(u'|');
    const QueryRows rows(*w.qryABC);
    QCOMPARE(rows.count(), expected.size());
    for (int r = 0; r < rows.count(); ++r) {
        QCOMPARE(rows.value(r, u"codprod"_s).toString(), expected.at(r).section(u' ', 0, 0));
        QVERIFY(qAbs(rows.value(r, u"perc"_s).toDouble() - expected.at(r).section(u' ', 1).toDouble()) < 1e-9);
    }
    // The totals against a plain sum of the lines.
    const QVariant plain = tests::scalar(
        u"select sum(i.vlliq) from pedidoitens i join pedido p on p.numped = i.numped "
        "join cadprod pr on pr.codprod = i.codprod where p.Estatistica = 'S' and p.dtfatura is not null "
        "and p.dtfatura between '2025-12-16' and '2026-03-16' and pr.descricao like ?"_s,
        {prefix == u"%"_s ? u"\\%%"_s : prefix + u'%'});
    // The sum of no lines is null and stands for the blank label.
    QCOMPARE(plain.isNull() ? QString() : money(plain), total);
}

void tst_ABC::productRows()
{
    TfrmABCProdutos w;
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Código"_s, u"Descrição"_s, u"Qtde"_s, u"Valor"_s, u"Perc."_s}));
    // The same product leads by both measures, but its share changes: 4 of 12 pieces is 33,333 %,
    // 1.299,00 of 1.779,00 is 73,019 %.
    QCOMPARE(gridRows(w.DBGrid1).first(), u"100|ANEL OURO|4,0|1.299,00|33,333 %"_s);
    w.RadioGroup1->button(1)->click();
    QCOMPARE(gridRows(w.DBGrid1).first(), u"100|ANEL OURO|4,0|1.299,00|73,019 %"_s);
}

// Products listed that sold nothing in all (lines of no quantity and no
// value): the whole is nothing, and a share of it is none, not a number
// divided by zero.
void tst_ABC::productShareOfNothing()
{
    tests::exec(u"insert into cadprod (codprod, descricao, codsecao, codfornec) values (105, 'ZERADO', 1, 1), "
                "(106, 'ZERO B', 1, 1)"_s);
    // Billed inside the period, so the two products are listed and only their sums are zero.
    order(1010, 10, 2, march(9), march(9), {{105, 0, 0}, {106, 0, 0}});
    TfrmABCProdutos w;
    for (int tipo : {0, 1}) {
        w.RadioGroup1->button(tipo)->click();
        type(w.Edit1, u"ZER"_s);
        QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"105|ZERADO|0,0|0,00|"_s, u"106|ZERO B|0,0|0,00|"_s}));
        // The grid's empty last cell could come from formatting alone; the field itself must be
        // null.
        QVERIFY(w.qryABC->FieldByName(u"perc"_s).IsNull());
    }
}

void tst_ABC::productReport()
{
    TfrmABCProdutos w;
    GraphicReport rv = w.report();
    const QueryRows rows(*w.qryABC);
    // The report keeps a pointer to rows, so rows must live until the layout is done.
    rv.rows = &rows;
    const QStringList texts = rv.layout().allTexts();
    // Each text must match a whole printed text, so "Impresso por: " stands apart from the name
    // after it. "05" is the number of products listed.
    for (const QString &text : {u"Relatório de ABC de Produtos"_s, u"Tipo: Por Quantidade"_s,
                                u"Período: 16/12/2025 a 16/03/2026"_s, u"Impresso por: "_s, u"Qt. Itens:"_s,
                                u"05"_s, u"1.779,00"_s, u"ANEL OURO"_s, u"33,333 %"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" em "_s + texts.join(u'|')));
}

void tst_ABC::customerRanking_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("total");
    // Billed orders taken in the period; the consumer's is left out.
    QTest::newRow("valor") << 0 << QDate(2025, 12, 16)
                           << QStringList{u"10|JOAO|2|1.249,00|73,514 %"_s, u"11|MARIA|1|400,00|23,543 %"_s,
                                          u"12|PEDRO|1|50,00|2,943 %"_s}
                           << u"04"_s << u"1.699,00"_s;
    // The measure changes only the shares here: JOAO has 2 of 4 orders, 50 %, and 1.249,00 of
    // 1.699,00, 73,514 %. MARIA and PEDRO tie with one order each.
    QTest::newRow("pedidos") << 1 << QDate(2025, 12, 16)
                             << QStringList{u"10|JOAO|2|1.249,00|50,000 %"_s, u"11|MARIA|1|400,00|25,000 %"_s,
                                            u"12|PEDRO|1|50,00|25,000 %"_s}
                             << u"04"_s << u"1.699,00"_s;
    // Taken before the period though billed in it: not counted.
    QTest::newRow("marco") << 0 << march(1)
                           << QStringList{u"10|JOAO|1|250,00|83,333 %"_s, u"12|PEDRO|1|50,00|16,667 %"_s}
                           << u"02"_s << u"300,00"_s;
}

void tst_ABC::customerRanking()
{
    QFETCH(int, tipo);
    QFETCH(QDate, from);
    QFETCH(QStringList, rows);
    QFETCH(QString, orders);
    QFETCH(QString, total);
    TfrmABCClientes w;
    w.dt1->setDate(from);
    w.RadioGroup1->button(tipo)->click();
    QCOMPARE(gridRows(w.DBGrid1), rows);
    QCOMPARE(w.lblQuantidade->text(), orders);
    QCOMPARE(w.lblTotal->text(), total);
    // Sums the orders' own totals, not their lines, and names the consumer 99 outright, as the
    // fixture sets it.
    const QVariant plain = tests::scalar(
        u"select sum(vlliquido) from pedido where Estatistica = 'S' and dtfatura is not null and codcli <> 99 "
        "and dtpedido between ? and '2026-03-16'"_s,
        {from});
    QCOMPARE(money(plain), total);
}

void tst_ABC::customerSalespersonFilter()
{
    TfrmABCClientes w;
    QCOMPARE(w.lblVendedor->text(), QString());
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    w.CheckBox1->click();
    QVERIFY(w.DBLookupComboBox1->isEnabled());
    QStringList offered;
    for (int i = 0; i < w.DBLookupComboBox1->count(); ++i)
        offered << w.DBLookupComboBox1->itemText(i);
    // A one-letter name is no salesperson; two of one nickname both offered.
    QCOMPARE(offered, (QStringList{u"ANINHA"_s, u"ANINHA"_s, u"BRUNO"_s}));
    // Nothing picked yet: the first of the list.
    QCOMPARE(w.lblVendedor->text(), u"ANINHA"_s);
    // JOAO's row shows which ANINHA comes first: ANA (2) sold to him, CARLA (4) only to PEDRO. The
    // share is of the chosen salesperson's sales, hence 100 %.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10|JOAO|2|1.249,00|100,000 %"_s});
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"BRUNO"_s));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"11|MARIA|1|400,00|100,000 %"_s});
    QCOMPARE(w.lblTotal->text(), u"400,00"_s);
    w.CheckBox1->click();
    QCOMPARE(w.lblVendedor->text(), u"TODOS"_s);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 3);

    // Without a consumer in the parameters nobody is left out.
    tests::exec(u"update cadparametos set CodCliConsumidor = null"_s);
    // From 14/03 on only 1005 counts, as 1006 is out of statistics. In SQL a comparison with null
    // is never true, so a bare "codcli <> null" would list nobody.
    w.dt1->setDate(march(14));
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"99|CONSUMIDOR|1|80,00|100,000 %"_s});
}

void tst_ABC::customerReport()
{
    TfrmABCClientes w;
    w.RadioGroup1->button(1)->click();
    GraphicReport rv = w.report();
    // Read after the click, so the rows are those of the measure the report names.
    const QueryRows rows(*w.qryABCValor);
    rv.rows = &rows;
    const QStringList texts = rv.layout().allTexts();
    for (const QString &text : {u"Relatório de ABC de Clientes"_s, u"Tipo Por Quantidade de Pedidos"_s,
                                u"Vendedor(a): "_s, u"Usuário: "_s, u"Qt.Ped."_s, u"1.699,00"_s, u"JOAO"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" em "_s + texts.join(u'|')));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included below for
// it to link.
TARVELO_TEST_MAIN(tst_ABC)
#include "tst_abc.moc"
