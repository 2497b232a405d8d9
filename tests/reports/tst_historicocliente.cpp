/*
 * Checks a customer's order history and product consumption, from the search by name through the
 * modal windows it opens to the printed paper. The fixture is seeded again before every test, and
 * the expected counts and totals follow from those rows, so a change to the seed shifts figures in
 * many tests. Windows opened by a click or by Enter are modal, so their handlers and answers are
 * registered before the key or click that opens them. Other tests skip the search and hand the
 * customer to the form through prepare.
 */
#include "platform/dateedit.h"
#include "reports/customers/tfrmconsumoclienteproduto.h"
#include "reports/customers/tfrmitenspedido.h"
#include "reports/customers/tfrmrelhistoricoclientes.h"
#include "reports/customers/tfrmrelpedidos.h"
#include "reports/customers/tfrmrelprodutosconsumidos.h"
#include "reports/sales/saleskit.h"
#include "tests/reports/customerfixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace customerfixture;
using namespace Qt::StringLiterals;

namespace {

// Reads the display text of one column, top to bottom, so values compare as the user sees them,
// such as 01000 for order 1000.
QStringList column(platform::DBGrid *grid, int column)
{
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, column).data().toString();
    return shown;
}

// The grid's row of the text, picked as the user does: selected, then Enter.
void pick(platform::DBGrid *grid, const QString &text, int col = 1)
{
    // The match is on the whole text, and the first row wins if it occurs twice. The column
    // searched defaults to 1, the name in the customer grids; the order grid is searched by its
    // number in column 0.
    const int row = int(column(grid, col).indexOf(text));
    // A failed check returns from this helper only: the test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY2(row >= 0, qPrintable(text));
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QTest::keyClick(grid, Qt::Key_Return);
}

// An order of JOAO billed but out of statistics: in no history and no
// consumption of his.
void orderOutOfStatistics()
{
    // It is customer 10's, and with its billing date it differs from the orders that count by the
    // "N" alone. If that were ignored, the history would show four orders instead of three.
    order(1006, 10, 2, QDate(2026, 3, 11), QDate(2026, 3, 11), "N", {{100, 1, 500}});
}

} // namespace

class tst_HistoricoCliente : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void customersByTheStartOfTheName();
    void historyOfACustomer();
    void customerWithoutHistory();
    void consumptionOfACustomer();
    void consumptionOfOneProduct();
    void consumptionPeriodOnLeavingTheSecondDate();
    void noCustomerToOpen();
    void consumptionPrinted();
    void consumptionPrintedOnTwoPages();
};

void tst_HistoricoCliente::init()
{
    // The base set-up comes first, then the rows, so that each test starts from the same seed
    // whatever the one before it inserted.
    TestCase::init();
    seed();
}

void tst_HistoricoCliente::customersByTheStartOfTheName()
{
    TfrmRelHistoricoClientes w;
    QCOMPARE(column(w.DBGrid1, 1), (QStringList{u"ANA LUCIA"_s, u"BETO"_s, u"JOAO"_s, u"MARIA"_s, u"PEDRO"_s}));
    // Typed in lower case, it still finds ANA LUCIA.
    type(w.edtNome, u"a"_s);
    QCOMPARE(column(w.DBGrid1, 1), (QStringList{u"ANA LUCIA"_s}));
    // Not the names that hold the text further on (MARIA).
    type(w.edtNome, u"AR"_s);
    QCOMPARE(column(w.DBGrid1, 1), QStringList());
    // In an SQL LIKE the underscore stands for any one character and would bring back all five
    // names. The empty result shows that it is taken literally.
    type(w.edtNome, u"_"_s);
    QCOMPARE(column(w.DBGrid1, 1), QStringList());
    type(w.edtNome, QString());
    QCOMPARE(column(w.DBGrid1, 1).size(), 5);
}

void tst_HistoricoCliente::historyOfACustomer()
{
    orderOutOfStatistics();
    TfrmRelHistoricoClientes w;
    QStringList seen;
    // This handler runs inside pick, while the orders window is open. It registers the handler for
    // the lines window before picking order 1000, so the two windows nest and their texts reach
    // seen in the order they open.
    tests::dialogs().onModal(u"TfrmRelPedidos"_s, [&](QDialog *d) {
        auto *orders = static_cast<TfrmRelPedidos *>(d);
        // Billed and in statistics: not 1003 (not billed), nor 1006 (out of statistics).
        seen << gridRows(orders->DBGrid1);
        seen << orders->lblQuantidade->text() + u'|' + orders->lblTotal->text();
        tests::dialogs().onModal(u"TfrmItensPedido"_s, [&](QDialog *i) {
            auto *lines = static_cast<TfrmItensPedido *>(i);
            // The line of product 999, not registered, is neither listed nor counted.
            seen << gridRows(lines->DBGrid1);
            seen << lines->lblQuantidade->text() + u'|' + lines->lblTotal->text();
            return int(QDialog::Rejected);
        });
        pick(orders->DBGrid1, u"1000"_s, 0);
        return int(QDialog::Rejected);
    });
    pick(w.DBGrid1, u"JOAO"_s);
    // The three orders add up to 200 + 100 + 50 = 350, and the count is padded to two digits.
    // Order 1000 shows 200,00 while its window of lines totals 120,00, since the order's value
    // does not depend on which of its products are registered.
    QCOMPARE(seen, (QStringList{u"1000|10|JOAO|200,00"_s, u"1001|10|JOAO|100,00"_s, u"1002|10|JOAO|50,00"_s,
                                u"03|350,00"_s, u"100|ANEL|1|120,00|120,00"_s, u"01|120,00"_s}));
    // The total against a plain sum of the history.
    QCOMPARE(tests::scalar(u"select sum(vlliquido) from pedido where codcli = 10 and dtfatura is not null "
                           u"and Estatistica = 'S'"_s).toDouble(), 350.0);
}

void tst_HistoricoCliente::customerWithoutHistory()
{
    TfrmRelPedidos w;
    w.prepare({13});
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblQuantidade->text(), u"00"_s);
    // With no orders the total is blank rather than 0,00, while the count still reads 00.
    QCOMPARE(w.lblTotal->text(), QString());
}

void tst_HistoricoCliente::consumptionOfACustomer()
{
    orderOutOfStatistics();
    TfrmRelProdutosConsumidos w;
    w.prepare({10, u"JOAO"_s});
    QCOMPARE(w.lblCliente->text(), u"JOAO"_s);
    // The form opens with a period from 1900 to the present day, so nothing billed up to now is
    // cut off by date.
    QCOMPARE(w.d1->typed(), u"01/01/1900"_s);
    QCOMPARE(w.d2->typed(), u"16/03/2026"_s);
    QVERIFY(!w.cbProduto->isEnabled());
    // By billing date, then description; lines, not orders, are counted; the
    // order not billed, the one out of statistics and the unregistered
    // product are left out.
    QCOMPARE(column(w.DBGrid1, 0), (QStringList{u"01000"_s, u"01001"_s, u"01001"_s, u"01002"_s}));
    QCOMPARE(column(w.DBGrid1, 7), (QStringList{u"ANEL"_s, u"ANEL"_s, u"COLAR"_s, u"COLAR"_s}));
    QCOMPARE(w.lblQtde->text(), u"04"_s);
    // The lines are 120 of order 1000, 80 and 20 of order 1001 and 50 of order 1002, which makes
    // 270. The history gives 350 for the same orders; the 80 between them belongs to order 1000.
    QCOMPARE(w.lblTotal->text(), u"270,00"_s);
    QCOMPARE(tests::scalar(u"select sum(i.vlliq) from pedido p join pedidoitens i on i.numped = p.numped "
                           u"join cadprod pr on pr.codprod = i.codprod where p.codcli = 10 and p.Estatistica = 'S' "
                           u"and p.dtfatura is not null"_s).toDouble(), 270.0);
}

void tst_HistoricoCliente::consumptionOfOneProduct()
{
    TfrmRelProdutosConsumidos w;
    w.prepare({10, u"JOAO"_s});
    w.chkProduto->click();
    QVERIFY(w.cbProduto->isEnabled());
    QCOMPARE(w.lblQtde->text(), u"04"_s); // checking alone changes nothing
    // The list is filtered when a product is chosen, not when the box is checked. COLAR leaves the
    // lines of 20 and 50, hence 70,00.
    QVERIFY(chooseItem(w.cbProduto, u"COLAR"_s));
    QCOMPARE(w.cbProduto->count(), 2);
    QCOMPARE(column(w.DBGrid1, 7), (QStringList{u"COLAR"_s, u"COLAR"_s}));
    QCOMPARE(w.lblQtde->text() + u'|' + w.lblTotal->text(), u"02|70,00"_s);
    // Unchecking drops the filter at once, without another choice in the combo box, and all four
    // lines return.
    w.chkProduto->click();
    QVERIFY(!w.cbProduto->isEnabled());
    QCOMPARE(w.lblQtde->text(), u"04"_s);
}

void tst_HistoricoCliente::consumptionPeriodOnLeavingTheSecondDate()
{
    TfrmRelProdutosConsumidos w;
    w.prepare({10, u"JOAO"_s});
    w.show();
    // The test depends on real focus changes, and focusWidget gives d2 only if the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.d1->setFocus();
    w.d1->selectAll();
    // With the old date selected the digits replace it, and they are typed without separators.
    QTest::keyClicks(w.d1, u"01032026"_s);
    QCOMPARE(w.lblQtde->text(), u"04"_s);
    QTest::keyClick(w.d1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.d2);
    QCOMPARE(w.lblQtde->text(), u"04"_s); // leaving d1 does nothing
    // The second date, left as it stood, by Tab: Tab always runs its step.
    QTest::keyClick(w.d2, Qt::Key_Tab);
    // From 01/03/2026 on, order 1000 falls out, and 80 + 20 + 50 = 150 remains in three lines.
    QCOMPARE(w.lblQtde->text() + u'|' + w.lblTotal->text(), u"03|150,00"_s);
}

void tst_HistoricoCliente::noCustomerToOpen()
{
    TfrmConsumoClienteProduto w;
    QCOMPARE(w.DBGrid1->model()->columnCount(), 8);
    type(w.edtNome, u"XYZ"_s);
    // The answer is queued before Enter is pressed, since the message box would otherwise wait for
    // a user. XYZ matches no customer, so the grid is empty and there is no row to open.
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Não há cliente selecionado."_s);
    QCOMPARE(boxes.first().icon, Icon::Warning);

    QString opened;
    tests::dialogs().onModal(u"TfrmRelProdutosConsumidos"_s, [&](QDialog *d) {
        auto *c = static_cast<TfrmRelProdutosConsumidos *>(d);
        opened = c->lblCliente->text() + u'|' + c->lblQtde->text();
        return int(QDialog::Rejected);
    });
    type(w.edtNome, u"MA"_s);
    pick(w.DBGrid1, u"MARIA"_s);
    // The name and the count prove that the row picked reached the consumption window, where MARIA
    // has a single line.
    QCOMPARE(opened, u"MARIA|01"_s);
}

void tst_HistoricoCliente::consumptionPrinted()
{
    TfrmRelProdutosConsumidos w;
    w.prepare({10, u"JOAO"_s});
    w.chkProduto->click();
    QVERIFY(chooseItem(w.cbProduto, u"COLAR"_s));
    // The paper follows the filter on the screen: the heading gains a line with the product, and
    // just the two COLAR lines are printed.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..100+8         8  Relatorio de Consumo de Cliente X Produtos\n"
        u"02  39..51          33  Cliente: JOAO\n"
        u"03  38+5..51+5      32  Produto: COLAR\n"
        u"04  1..6+3          65  Dt.Fatura\n"
        u"04  10..13+2        65  Codigo\n"
        u"04  20..25+3        65  Descricao\n"
        u"04  72..74+5        65  Qtde.\n"
        u"04  81..85+6        65  Pr.Unit.\n"
        u"04  90..95+3        65  Sub-Total\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  03/03/2026\n"
        u"06  15..16+1        64  101\n"
        u"06  20..22+5        64  COLAR\n"
        u"06  75+3..75        64  1\n"
        u"06  82+8..85+3      64  20,00\n"
        u"06  92+8..95+3      64  20,00\n"
        u"07  1..7            64  10/03/2026\n"
        u"07  15..16+1        64  101\n"
        u"07  20..22+5        64  COLAR\n"
        u"07  75+3..75        64  1\n"
        u"07  82+8..85+3      64  50,00\n"
        u"07  92+8..95+3      64  50,00\n"));
}

void tst_HistoricoCliente::consumptionPrintedOnTwoPages()
{
    // 60 lines: 58 on the first page (lines 6 to 63), 2 on the second.
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                u"select 1002, 10, 101, 1, 1, 1 from seq_1_to_56"_s);
    TfrmRelProdutosConsumidos w;
    w.prepare({10, u"JOAO"_s});
    QCOMPARE(w.lblQtde->text(), u"60"_s);
    const QString paper = paperOf([&] { w.btnImprimir->click(); });
    // The text starts with a page mark, so the split gives an empty first part; skipping it makes
    // the parts match the pages.
    const QStringList pages = paper.split(u"== página "_s, Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages.at(1).contains(u"Relatorio de Consumo de Cliente X Produtos"_s), qPrintable(pages.at(1)));
    // A line that starts with "1..7" carries the billing date, so this finds the last detail line
    // at 63 and nothing below it.
    QVERIFY2(pages.at(0).contains(u"\n63  1..7"_s) && !pages.at(0).contains(u"\n64  "_s), qPrintable(pages.at(0)));
    QVERIFY2(pages.at(1).contains(u"\n07  1..7"_s) && !pages.at(1).contains(u"\n08  1..7"_s),
             qPrintable(pages.at(1)));
}

TARVELO_TEST_MAIN(tst_HistoricoCliente)
#include "tst_historicocliente.moc"
