// The due-titles window: open payables due today, overdue, tomorrow and in two
// days, open receivables due today and overdue, each with its total.
#include "tests/support/widgets.h"

#include "app/tools/tfrmtitulosemaberto.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The order is that of the window's tabs and is used as the index into its grids, totals, lists
// and tabButtons. Tomorrow's page comes after the customers' pages, so the values cannot be sorted
// by date or by supplier without breaking those lookups. The enum is unscoped so that a value
// converts to an index by itself.
enum Page { FornecHoje, FornecVencidos, ClientesHoje, ClientesVencidos, FornecAmanha, Fornec2Dias };

} // namespace

// All tests start from the titles written in init() and build a window of their own. The lists are
// already filled when the window has been built, before it is shown.
class TestTitulosEmAberto : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void paginasListamETotalizam();
    void abreNaPaginaDeAmanhaEMostraALegenda();
    void paginaReleQuandoMostradaOuClicadaComODireito_data();
    void paginaReleQuandoMostradaOuClicadaComODireito();
};

void TestTitulosEmAberto::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("contaspagar"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadfornec"), QStringLiteral("cadcliente")});
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(1, 'OURO FINO LTDA'), (2, 'CAIXAS E EMBALAGENS')"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values "
                               "(10, 'MARIA DAS GRAÇAS'), (11, 'JOSE PEREIRA')"));
    // Today is 16/03/2026. Supplier 99 was deleted after its payable was written.
    tests::registered(tests::Register::Supplier, {99});
    // Two payables belong on no page: the paid one, and the one due on 19/03, which is three days
    // ahead and so outside the page for two days. The overdue ones are inserted newest first, so
    // that the order in the grid can be told from the order of insertion.
    tests::exec(QStringLiteral(
        "insert into contaspagar (codfornec, dtvencimento, valor, dtpagamento) values "
        "(1, '2026-03-16', 1500.5, null), "
        "(2, '2026-03-16', 99.5, '2026-03-16'), "   // paid: nowhere
        "(99, '2026-03-16', 10, null), "            // no supplier: in the total only
        "(2, '2026-03-10', 250, null), "
        "(1, '2026-02-28', 1000, null), "
        "(2, '2026-03-17', 320.25, null), "
        "(1, '2026-03-17', 79.75, null), "
        "(1, '2026-03-19', 5, null)"));
    // Done after the insert, which leaves a payable whose supplier no longer exists. Its 10,00
    // must still count in today's total.
    tests::deregistered(tests::Register::Supplier, {99});
    // The receivables use moeda 2, shown as CHEQUE, and moeda 1, shown as DINHEIRO. The settled
    // title of 300 must appear in neither the grid nor the total.
    tests::exec(QStringLiteral(
        "insert into contasreceber (codcli, dtvencimento, vlliq, dtquitacao, moeda) values "
        "(10, '2026-03-16', 75, null, 2), "         // due today: due today, not late
        "(10, '2026-03-15', 200, null, 2), "
        "(11, '2026-03-15', 300, '2026-03-15', 1), "
        "(11, '2026-03-01', 50, null, 1)"));
}

void TestTitulosEmAberto::paginasListamETotalizam()
{
    TfrmTitulosEmAberto w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Títulos em Aberto"));
    QCOMPARE(gridRows(w.grids.at(FornecHoje)),
             QStringList{QStringLiteral("16/03/2026|1|OURO FINO LTDA|1.500,50")});
    // 1500.50 from the row listed plus 10.00 from the payable without a supplier, so this total is
    // larger than the sum of the grid.
    QCOMPARE(w.totals.at(FornecHoje)->text(), QStringLiteral("R$ 1.510,50"));
    QCOMPARE(gridTitles(w.grids.at(FornecVencidos)),
             (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Código"),
                          QStringLiteral("Forncedor"), QStringLiteral("Valor")}));
    // Ordered by due date and not by insertion: 28/02 comes before 10/03. The total is 1000 + 250.
    QCOMPARE(gridRows(w.grids.at(FornecVencidos)),
             (QStringList{QStringLiteral("28/02/2026|1|OURO FINO LTDA|1.000,00"),
                          QStringLiteral("10/03/2026|2|CAIXAS E EMBALAGENS|250,00")}));
    QCOMPARE(w.totals.at(FornecVencidos)->text(), QStringLiteral("R$ 1.250,00"));
    QCOMPARE(gridRows(w.grids.at(ClientesHoje)),
             QStringList{QStringLiteral("16/03/2026|10|MARIA DAS GRAÇAS|CHEQUE|75,00")});
    QCOMPARE(w.totals.at(ClientesHoje)->text(), QStringLiteral("R$ 75,00"));
    QCOMPARE(gridTitles(w.grids.at(ClientesVencidos)),
             (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Código"),
                          QStringLiteral("Cliente"), QStringLiteral("Tipo"),
                          QStringLiteral("Valor")}));
    // Again the oldest comes first, and the total of 250,00 is 50 + 200 without the settled 300.
    QCOMPARE(gridRows(w.grids.at(ClientesVencidos)),
             (QStringList{QStringLiteral("01/03/2026|11|JOSE PEREIRA|DINHEIRO|50,00"),
                          QStringLiteral("15/03/2026|10|MARIA DAS GRAÇAS|CHEQUE|200,00")}));
    QCOMPARE(w.totals.at(ClientesVencidos)->text(), QStringLiteral("R$ 250,00"));
    QCOMPARE(gridRows(w.grids.at(FornecAmanha)).size(), 2);
    // 320.25 + 79.75. This total carries no "R$", unlike those of the four pages before it.
    QCOMPARE(w.totals.at(FornecAmanha)->text(), QStringLiteral("400,00"));
    QCOMPARE(gridRows(w.grids.at(Fornec2Dias)), QStringList());
    // A page without titles has an empty total, not a zero.
    QCOMPARE(w.totals.at(Fornec2Dias)->text(), QString());
}

void TestTitulosEmAberto::abreNaPaginaDeAmanhaEMostraALegenda()
{
    TfrmTitulosEmAberto w;
    w.show();
    // The window opens on tomorrow's page, not on the first tab, and the tab button and the
    // caption in Label2 have to agree with it.
    QCOMPARE(w.PageControl1->currentIndex(), int(FornecAmanha));
    QVERIFY(w.tabButtons.at(FornecAmanha)->isChecked());
    QCOMPARE(w.Label2->text(), QStringLiteral("Títulos de Fornecedores Vencendo Amanhã"));
    // A click on a tab button must move both the page and the caption.
    w.tabButtons.at(ClientesVencidos)->click();
    QCOMPARE(w.PageControl1->currentIndex(), int(ClientesVencidos));
    QCOMPARE(w.Label2->text(), QStringLiteral("Títulos de Clientes Vencidos"));
    QStringList captions;
    for (QToolButton *tab : std::as_const(w.tabButtons))
        captions << tab->text();
    // Compares the captions in the order of Page, so it also catches buttons that were put in
    // another order than the pages they open.
    QCOMPARE(captions, (QStringList{QStringLiteral("Títulos de Fornecedores Vencendo Hoje"),
                                    QStringLiteral("Títulos de Fornecedores Vencidos"),
                                    QStringLiteral("Títulos de Clientes Vencendo Hoje"),
                                    QStringLiteral("Títulos de Clientes Vencidos"),
                                    QStringLiteral("Títulos de Fornecedores Vencendo Amanhã"),
                                    QStringLiteral("Títulos de Fornecedores Vencendo em 2 Dias")}));
}

void TestTitulosEmAberto::paginaReleQuandoMostradaOuClicadaComODireito_data()
{
    // onShow says whether the page reads its list again when it becomes the current one,
    // onRightClick whether it does so on the context popup. Today's customers do neither.
    // Tomorrow's page, the one the window opens on, has no row.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<bool>("onRightClick");
    QTest::newRow("fornecedores_hoje") << int(FornecHoje) << true << false;
    QTest::newRow("fornecedores_vencidos") << int(FornecVencidos) << true << true;
    QTest::newRow("clientes_hoje") << int(ClientesHoje) << false << false;
    QTest::newRow("clientes_vencidos") << int(ClientesVencidos) << true << false;
    QTest::newRow("fornecedores_2_dias") << int(Fornec2Dias) << true << true;
}

void TestTitulosEmAberto::paginaReleQuandoMostradaOuClicadaComODireito()
{
    QFETCH(int, page);
    QFETCH(bool, onShow);
    QFETCH(bool, onRightClick);
    TfrmTitulosEmAberto w;
    const bool customers = page == ClientesHoje || page == ClientesVencidos;
    // The date has to fall on the page under test, or the new title would not show even after a
    // reading: 16/03 for today, 18/03 for two days ahead, and a January date for the overdue
    // pages. A row for tomorrow's page would need a date of its own here.
    const QString due = page == FornecHoje || page == ClientesHoje ? QStringLiteral("2026-03-16")
                        : page == Fornec2Dias                      ? QStringLiteral("2026-03-18")
                                                                   : QStringLiteral("2026-01-05");
    // Writes straight to the database, so the window can learn of the title only by reading again.
    // Customer 10 and supplier 1 exist, so the title gets a line in the list.
    const auto add = [&] {
        if (customers)
            tests::exec(QStringLiteral("insert into contasreceber (codcli, dtvencimento, vlliq, "
                                       "moeda) values (10, ?, 1, 1)"),
                        {due});
        else
            tests::exec(QStringLiteral("insert into contaspagar (codfornec, dtvencimento, valor) "
                                       "values (1, ?, 1)"),
                        {due});
    };
    const int before = w.lists.at(page)->RecordCount();
    add();
    w.TabSheetContextPopup(page);
    // The caption follows the page that was right-clicked, whether or not its list was read again.
    QCOMPARE(w.Label2->text(), w.PageControl1->tabText(page));
    // The first added title shows only if the right click read the list again. For overdue
    // suppliers the count goes from 2 to 3; for overdue customers it stays at 2.
    QCOMPARE(w.lists.at(page)->RecordCount(), before + (onRightClick ? 1 : 0));
    add();
    w.PageControl1->setCurrentIndex(page);
    // Reading on show brings in both added titles, whatever the right click did: overdue customers
    // go from 2 to 4. Without it the count stays where the right click left it, so today's
    // customers remain at 1.
    QCOMPARE(w.lists.at(page)->RecordCount(), before + (onShow ? 2 : onRightClick ? 1 : 0));
}

TARVELO_TEST_MAIN(TestTitulosEmAberto)
#include "tst_titulosemaberto.moc"
