/*
 * Checks the report of orders by salesperson and by customer, on screen and on paper, and the
 * dialog that breaks one salesperson's row down by customer. The tests start from the orders
 * written by seed() and read grids and footer labels as text. The same figures are reached by
 * several routes: a count in SQL, the dialog opened from a row and the printed page. A change to
 * which orders count therefore has to show alike in all of them.
 */
#include "platform/dateedit.h"
#include "reports/customers/tfrmanalisedepositivacaoclientes.h"
#include "reports/customers/tfrmpositivacao.h"
#include "tests/reports/customerfixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace platform;
using namespace customerfixture;
using namespace Qt::StringLiterals;

namespace {

// Joins the number of orders, the number of distinct customers and the value. The labels are
// passed in because the report and the dialog each have their own three.
QString footer(QLabel *qtde, QLabel *positiva, QLabel *valor)
{
    return qtde->text() + u'|' + positiva->text() + u'|' + valor->text();
}

} // namespace

class tst_Positivacao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void bySalespersonAndCustomer();
    void drillDownAgreesWithTheRow();
    void emptyPeriod();
    void periodOfOneDay_data();
    void periodOfOneDay();
    void printed();
    void drillDownPrinted();
};

void tst_Positivacao::init()
{
    // Qt Test calls init() before each test function and each data row. The base class's
    // preparation runs only through this call, and it comes before the seed.
    TestCase::init();
    seed();
}

void tst_Positivacao::bySalespersonAndCustomer()
{
    // An order whose customer is not registered (any more) counts nowhere.
    order(1008, 77, 3, QDate(2026, 3, 9), QDate(2026, 3, 9), "S", {{100, 1, 500}});
    // The form searches as it opens, so the extra order has to be written before this line. Were
    // 1008 counted, BRUNO would show three orders instead of two.
    TfrmAnaliseDePositivacaoClientes w;
    QCOMPARE(w.D1->typed(), u"01/03/2026"_s);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // By order date, so 1003 (not billed) counts; 1004 is out of statistics
    // and 1005's salesperson is not registered. JOAO bought from both
    // salespeople: once in the total, once for each.
    QCOMPARE(gridRows(w.grdVendedor), (QStringList{u"3|BRUNO|02|70,00|02"_s, u"2|ANINHA|02|150,00|01"_s}));
    // Both grids divide the same 220,00: 70 + 150 by salesperson, 180 + 40 by customer. JOAO's
    // 180,00 is 30,00 from BRUNO and 150,00 from ANINHA.
    QCOMPARE(gridRows(w.grdCliente), (QStringList{u"10|JOAO|03|180,00|01"_s, u"11|MARIA|01|40,00|01"_s}));
    QCOMPARE(footer(w.lblQuantidade, w.lblPositivados, w.lblValor), u"04|02|220,00"_s);
    // The footer against a count over the orders themselves.
    const QString counted = u"from pedido p join cadcliente c on c.codcli = p.codcli join cadfunc f on "
                            u"f.codfunc = p.codfunc where p.Estatistica = 'S' and p.dtpedido between "
                            u"'2026-03-01' and '2026-03-16'"_s;
    // The inner joins drop orders whose customer or salesperson is not registered, as the form is
    // expected to do. The dates in the query repeat the form's default period, so the two have to
    // change together.
    QCOMPARE(tests::scalar(u"select count(*) "_s + counted).toInt(), 4);
    QCOMPARE(tests::scalar(u"select count(distinct p.codcli) "_s + counted).toInt(), 2);
    QCOMPARE(tests::scalar(u"select sum(p.vlliquido) "_s + counted).toDouble(), 220.0);
}

void tst_Positivacao::drillDownAgreesWithTheRow()
{
    TfrmAnaliseDePositivacaoClientes w;
    QStringList seen;
    // The handler is registered before the key press because the dialog is modal: its contents
    // have to be read while it is open, and the returned Rejected closes it.
    tests::dialogs().onModal(u"TfrmPositivacao"_s, [&](QDialog *d) {
        // static_cast checks nothing at run time; it relies on the dialog being of the class named
        // to onModal.
        auto *p = static_cast<TfrmPositivacao *>(d);
        seen << p->D1->typed() + u' ' + p->D2->typed() + u' ' + p->lblVendedor->text();
        seen << gridRows(p->DBGrid1);
        seen << footer(p->lblQuantidade, p->lblPositivados, p->lblValor);
        return int(QDialog::Rejected);
    });
    // Row 0 is BRUNO, in the order bySalespersonAndCustomer expects. Return acts on the current
    // row, so that is set first.
    w.grdVendedor->setCurrentIndex(w.grdVendedor->model()->index(0, 0));
    QTest::keyClick(w.grdVendedor, Qt::Key_Return);
    // Had the dialog not opened, seen would be empty and the comparison would fail. The last
    // entry, 02|70,00|02, has to match the figures of BRUNO's row in the report.
    QCOMPARE(seen, (QStringList{u"01/03/2026 16/03/2026 BRUNO"_s, u"10|JOAO|01|30,00|01"_s,
                                u"11|MARIA|01|40,00|01"_s, u"02|02|70,00"_s}));
}

void tst_Positivacao::emptyPeriod()
{
    TfrmAnaliseDePositivacaoClientes w;
    w.D1->setDate(QDate(2025, 1, 1));
    w.D2->setDate(QDate(2025, 1, 31));
    // The form opened with March's rows in it, so this search has to clear both grids and bring
    // the footer back to zeros.
    w.btnPesquisar->click();
    QCOMPARE(w.grdVendedor->model()->rowCount(), 0);
    QCOMPARE(w.grdCliente->model()->rowCount(), 0);
    QCOMPARE(footer(w.lblQuantidade, w.lblPositivados, w.lblValor), u"00|00|0,00"_s);
}

// A period of one day holds that day's orders: both its ends are in it.
void tst_Positivacao::periodOfOneDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("salesperson");
    QTest::addColumn<QString>("customer");
    // The two days hold BRUNO's two orders of the default period, 30,00 and 40,00, which make up
    // his 70,00 there.
    QTest::newRow("12/03") << QDate(2026, 3, 12) << u"3|BRUNO|01|30,00|01"_s << u"10|JOAO|01|30,00|01"_s;
    QTest::newRow("08/03") << QDate(2026, 3, 8) << u"3|BRUNO|01|40,00|01"_s << u"11|MARIA|01|40,00|01"_s;
}

void tst_Positivacao::periodOfOneDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, salesperson);
    QFETCH(QString, customer);
    TfrmAnaliseDePositivacaoClientes w;
    w.D1->setDate(day);
    w.D2->setDate(day);
    w.btnPesquisar->click();
    // A list of exactly one row also shows that no order of another day slips in.
    QCOMPARE(gridRows(w.grdVendedor), QStringList{salesperson});
    QCOMPARE(gridRows(w.grdCliente), QStringList{customer});
}

void tst_Positivacao::printed()
{
    TfrmAnaliseDePositivacaoClientes w;
    // The whole page is compared, positions included. 70,00 and 150,00 start at different places
    // but both end at 80+3, so the values are aligned on the right. The last line repeats the
    // screen's footer: Positivacao is 02, not the 02 + 01 of the rows, because JOAO bought from
    // both. The printing time is part of the text, so the test needs the clock to stand at
    // 16/03/2026 10:30:00.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..81+6          8  Analise de Positivacao de Clientes\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  31..65          32  Dt. Pedido: 01/03/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  88+6..95+4     128  Impresso por:\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  10..14+6        64  Vendedor\n"
        u"04  60..66          64  Qt. Pedido\n"
        u"04  75..77+5        64  Valor\n"
        u"04  88..94+7        64  Positivacao\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..0+7          64  3\n"
        u"06  10..12+5        64  BRUNO\n"
        u"06  60..60+4        64  02\n"
        u"06  77+8..80+3      64  70,00\n"
        u"06  88..88+4        64  02\n"
        u"07  1..0+7          64  2\n"
        u"07  10..13+2        64  ANINHA\n"
        u"07  60..60+4        64  02\n"
        u"07  77+1..80+3      64  150,00\n"
        u"07  88..88+4        64  01\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..9+8          65  Quantidade: 04\n"
        u"09  40..52+3        65  Total Geral: 220,00\n"
        u"09  80..89+5        65  Positivacao: 02\n"));
}

void tst_Positivacao::drillDownPrinted()
{
    TfrmPositivacao w;
    // The dialog is used here without the report: prepare() hands it the period as typed text, the
    // salesperson's key and the name for the heading, and has to come before printing.
    w.prepare({u"01/03/2026"_s, u"16/03/2026"_s, 3, u"BRUNO"_s});
    // The paper has no column for the grid's last figure, the 01 beside each customer; only the
    // footer carries Positivacao. Its totals are those the dialog shows on screen, 30 + 40 =
    // 70,00.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..81+6          8  Analise de Positivacao de Clientes\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  31..65          32  Dt. Pedido: 01/03/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  39+5..56+5      33  Vendedor(a): BRUNO\n"
        u"03  88+6..95+4     128  Impresso por:\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  10..13+9        64  Cliente\n"
        u"04  50..51+8        64  Qtde\n"
        u"04  70..72+5        64  Valor\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..1+4          64  10\n"
        u"06  10..11+8        64  JOAO\n"
        u"06  50..50+4        64  01\n"
        u"06  72+8..75+3      64  30,00\n"
        u"07  1..1+4          64  11\n"
        u"07  10..12+5        64  MARIA\n"
        u"07  50..50+4        64  01\n"
        u"07  72+8..75+3      64  40,00\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..9+8          65  Quantidade: 02\n"
        u"09  40..51+6        65  Total Geral: 70,00\n"
        u"09  80..89+5        65  Positivacao: 02\n"));
}

TARVELO_TEST_MAIN(tst_Positivacao)
#include "tst_positivacao.moc"
