/*
 * Checks the cash-flow form against a few titles whose totals can be added up by hand. init puts
 * the registers in place, handWorkedFlow stores titles that belong in the flow beside others that
 * do not, and each test then sets the two dates, presses btnPesquisar and reads the totals, the
 * grid or the report. Receipts show as positive amounts and expenses as negative ones.
 */
#include "finance/reports/tfrmfluxocaixareal.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QTabWidget>

using namespace platform;
using namespace cashfixture;

namespace {

QDate day(int d)
{
    return QDate(2026, 3, d);
}

const QDate kClosed(2026, 3, 1);

// Due from 10/03 to 20/03 and still open: 500,00 from a customer (12/03),
// 300,00 to the supplier (15/03); later 45,00 from the employee, 55,00 from a
// title that names the employee and a customer, 25,00 to the employee.
// Titles that must not appear: of the open cash day, the pending title of an
// order, settled, paid, of an unknown account, of nobody.
void handWorkedFlow()
{
    receivable({.vlliq = 500, .codcli = 10, .vencimento = day(12), .encerrado = kClosed});
    // The titles to be left out fall due inside the tested dates and each has an amount of its
    // own, so one let in by mistake shows in the totals: this one would turn 500,00 into 1.200,00.
    receivable({.vlliq = 700, .codcli = 10, .vencimento = day(12)}); // cash day still open
    receivable({.vlliq = 800, .codcli = 10, .vencimento = day(12), .parcela = QStringLiteral("0"),
                .encerrado = kClosed});
    receivable({.quitacao = day(11), .vlliq = 900, .codcli = 10, .vencimento = day(12), .encerrado = kClosed});
    payable({.valor = 300, .codfornec = 4, .historico = QStringLiteral("NF 77"), .vencimento = day(15)});
    payable({.pagamento = day(14), .valor = 600, .codfornec = 4, .vencimento = day(15)});
    payable({.valor = 650, .codfornec = 4, .codconta = 99, .vencimento = day(15)});
    payable({.valor = 660, .historico = QStringLiteral("NINGUEM"), .vencimento = day(15)});

    // No encerrado here, yet it counts: the closed cash day is asked of the customer's titles
    // above, not of this one, which names only an employee.
    receivable({.vlliq = 45, .codfunc = 3, .historico = QStringLiteral("VALE FARMACIA"), .vencimento = day(18)});
    // Naming two people must not double it: receipts are 500 + 45 + 55 = 600, and counting it once
    // for each would give 655. The list shows the customer's name for it, not COMPRA.
    receivable({.vlliq = 55, .codcli = 10, .codfunc = 3, .historico = QStringLiteral("COMPRA"),
                .vencimento = day(19), .encerrado = kClosed});
    payable({.valor = 25, .codfunc = 3, .historico = QStringLiteral("COMISSAO"), .vencimento = day(19)});
}

QStringList totals(const TfrmFluxoCaixaReal &w)
{
    return {w.lblReceitas->text(), w.lblDespesas->text(), w.lblResultado->text()};
}

} // namespace

class tst_FluxoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void periods_data();
    void periods();
    void listsEachOpenTitleOnce();
    void printedFlow();
};

void tst_FluxoCaixa::init()
{
    // Qt Test calls only this init, before each data row too, so the base one must be called by
    // name. periods() stores the titles again for each row, and its totals hold only if those of
    // the row before are gone.
    TestCase::init();
    registers();
}

void tst_FluxoCaixa::periods_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");
    // Both ends of the period count: the 300,00 falls due on the 15th itself.
    QTest::newRow("despesas_e_receitas") << 10 << 15
                                         << QStringList{QStringLiteral("500,00"), QStringLiteral("-300,00"),
                                                        QStringLiteral("200,00")};
    // Expenses are 300 + 25 = 325, and 600 - 325 leaves 275.
    QTest::newRow("tudo") << 10 << 20
                          << QStringList{QStringLiteral("600,00"), QStringLiteral("-325,00"),
                                         QStringLiteral("275,00")};
    QTest::newRow("nada") << 21 << 22
                          << QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")};
}

void tst_FluxoCaixa::periods()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, expected);
    handWorkedFlow();
    TfrmFluxoCaixaReal w;
    w.d1->setDate(day(first));
    w.d2->setDate(day(last));
    w.btnPesquisar->click();
    QCOMPARE(totals(w), expected);
}

void tst_FluxoCaixa::listsEachOpenTitleOnce()
{
    handWorkedFlow();
    TfrmFluxoCaixaReal w;
    // The list is the one page of its tab.
    QCOMPARE(w.PageControl1->count(), 1);
    QCOMPARE(w.PageControl1->tabText(0), QStringLiteral("Descrição das Movimentações Financeiras"));
    QVERIFY(w.PageControl1->widget(0)->isAncestorOf(w.DBGrid1));
    // The form opens on the test's current day and lists nothing until the search is pressed.
    QCOMPARE(w.d1->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    w.d1->setDate(day(10));
    w.d2->setDate(day(20));
    w.btnPesquisar->click();
    const QStringList rows = gridRows(w.DBGrid1);
    // A wrong count ends the test here, before expected[i] could run past its five entries.
    QCOMPARE(rows.size(), 5);
    const QStringList expected{
        QStringLiteral("12/03/2026|JOAO|500,00|C"),   QStringLiteral("15/03/2026|NF 77|-300,00|D"),
        QStringLiteral("18/03/2026|VALE FARMACIA|45,00|C"), QStringLiteral("19/03/2026|JOAO|55,00|C"),
        QStringLiteral("19/03/2026|COMISSAO|-25,00|D")};
    // Compared place by place, so the order is checked as well: by date, and on the 19th the
    // receipt before the expense.
    for (int i = 0; i < rows.size(); ++i) {
        QStringList cells = rows[i].split(u'|');
        cells.removeAt(1); // the key, given by the database
        QCOMPARE(cells.join(u'|'), expected[i]);
    }
}

void tst_FluxoCaixa::printedFlow()
{
    handWorkedFlow();
    TfrmFluxoCaixaReal w;
    w.d1->setDate(day(10));
    w.d2->setDate(day(15));
    w.btnPesquisar->click();
    const QStringList texts = w.report().layout().texts(0);
    // contains matches whole texts, so the trailing space in the title counts. On a miss, the
    // message lists everything the page did hold.
    for (const QString &text :
         {QStringLiteral("Fluxo de Caixa "), QStringLiteral("Período 10/03/2026 a 15/03/2026"),
          QStringLiteral("Página 1 de 1"), QStringLiteral("Dt. Movimento"), QStringLiteral("NF 77"),
          QStringLiteral("-300,00"), QStringLiteral("Total das Despesas:"), QStringLiteral("Total das Receitas:"),
          QStringLiteral("500,00"), QStringLiteral("Resultado Total:"), QStringLiteral("200,00")})
        QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" em ") + texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("Impresso segunda-feira, 16 de março de 2026 às 10:30:00")));
}

TARVELO_TEST_MAIN(tst_FluxoCaixa)
#include "tst_fluxocaixa.moc"
