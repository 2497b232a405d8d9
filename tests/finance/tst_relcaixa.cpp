/*
 * Stores receipts and payments, searches the cash report over some days of March 2026, and
 * compares its grid, labels and printed paper with figures worked out by hand. The titles go in
 * before the search, and the search comes before the labels are read or the print button is
 * clicked, since both show the period last searched. Screen and paper close differently: the
 * screen's final figure is receipts less payments of the period, while the paper carries on from
 * the balance before it. Data tables repeat a test body for account filters and for titles that
 * may or may not count.
 */
#include "app/logincontext.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

using namespace platform;
using namespace cashfixture;
using namespace Qt::StringLiterals;

namespace {

// Only the day varies, so the whole file stays within March 2026; a day past 31 would give an
// invalid QDate rather than roll over into April.
QDate day(int d)
{
    return QDate(2026, 3, d);
}

// 100,00 received in cash before the period; in it (10/03 to 16/03) 50,00
// received and then 30,00 paid to the supplier; a receipt by cheque that the
// cash report leaves out.
void handWorkedCash()
{
    receivable({.quitacao = day(1), .vlliq = 100, .codcli = 10, .contaN4 = QStringLiteral("1.1.01")});
    receivable({.quitacao = day(11), .vlliq = 50, .codcli = 10, .contaN4 = QStringLiteral("1.1.01")});
    payable({.pagamento = day(12), .valor = 30, .codfornec = 4, .historico = QStringLiteral("NF 55"),
             .contaN4 = QStringLiteral("2.1.01")});
    // The date lies inside the period and the amount is large, so a cheque that slipped through
    // would show at once: receipts of 1.049,00 in place of 50,00, and a third row in the grid.
    receivable({.quitacao = day(11), .vlliq = 999, .codcli = 10, .moeda = 2});
}

// Both dates are set before the click, so the search runs over the new period. The two days count
// as part of it: a search from 13 to 14 lists a payment made on the 14th.
void search(TfrmRelCaixa &w, int first, int last)
{
    w.dt1->setDate(day(first));
    w.dt2->setDate(day(last));
    w.btnPesquisar->click();
}

// The order is receipts, payments, final balance, balance before, date of the last movement
// before. Each expected list follows it, and balanceCountsTheListedTitlesOnly() cuts the list by
// position, so a label added or moved here changes those tests too.
QStringList figures(const TfrmRelCaixa &w)
{
    return {w.lblEntradas->text(), w.lblSaidas->text(), w.lblSaldoFinal->text(),
            w.lblSaldoInicial->text(), w.lblUltMov->text()};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calls init() before each test and
// each data row, and takes the rows of a test from the slot of the same name ending in _data. A
// renamed test must keep that pair together.
class tst_RelCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void handWorkedPeriod();
    void emptyPeriodPrintsTheBalanceBefore();
    void printedRunningBalance();
    void figuresOfMillionsKeepBetweenTheBars();
    void accountFilter_data();
    void accountFilter();
    void equalReceiptsCountAndListTwice();
    void zeroBalanceIsDebit();
    void balanceCountsTheListedTitlesOnly_data();
    void balanceCountsTheListedTitlesOnly();
};

// The base class prepares the test before the registers and the login are set on top of it.
// Because this happens again for each data row, titles stored by one case are not meant to reach
// the next.
void tst_RelCaixa::init()
{
    TestCase::init();
    registers();
    CurrentLogin = QStringLiteral("MARIA");
}

void tst_RelCaixa::handWorkedPeriod()
{
    handWorkedCash();
    TfrmRelCaixa w;
    // Before a search the form proposes the workstation's day, 16/03/2026, and lists nothing; the
    // account field stays closed until its check box is ticked.
    QCOMPARE(w.dt1->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QVERIFY(!w.edtConta->isEnabled());
    search(w, 10, 16);
    // A row reads date, account, name, history, received, paid. The titles hold only the codes 10
    // and 4, so the names JOAO and FORNECEDOR X show that the list looks up the registers. The
    // cheque of 999,00 is missing although its date is in the period.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{
        QStringLiteral("11/03/2026|1.1.01|JOAO|VENDAS|50,00|0,00"),
        QStringLiteral("12/03/2026|2.1.01|FORNECEDOR X|NF 55|0,00|30,00"),
    }));
    // The screen's final figure is the period's own result.
    QCOMPARE(figures(w), (QStringList{QStringLiteral("50,00"), QStringLiteral("30,00"), QStringLiteral("20,00"),
                                      QStringLiteral("100,00"), QStringLiteral("01/03/2026")}));
}

// With nothing between 13/03 and 16/03 the balance before takes in all the earlier cash: 100,00 +
// 50,00 - 30,00 = 120,00, last moved on 12/03. The period's own three figures are zero on the
// screen, yet the paper must still close at 120,00.
void tst_RelCaixa::emptyPeriodPrintsTheBalanceBefore()
{
    handWorkedCash();
    TfrmRelCaixa w;
    search(w, 13, 16);
    QCOMPARE(figures(w), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                      QStringLiteral("120,00"), QStringLiteral("12/03/2026")}));
    const QString paper = paperOf([&] { w.SpeedButton1->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  7+1..82+9        8  Relacao do Caixa Todas as Contas\n"
        u"03  29+5..60+5      32  Periodo: 13/03/2026 a 16/03/2026\n"
        u"04  38+5..51+5      32  Pagina :1 de 1\n"
        u"05  1..2+8          64  Data\n"
        u"05  10..15+3        64  Historico\n"
        u"05  68..71+2        64  Debito\n"
        u"05  78..81+9        64  Credito\n"
        u"05  88..90+5        64  Saldo\n"
        u"06  1..1            32  |\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  9..9            32  |\n"
        u"06  20..20          32  |\n"
        u"06  65..65          32  |\n"
        u"06  75..75          32  |\n"
        u"06  85..85          32  |\n"
        u"06  94..94          32  |\n"
        u"06  96..96          32  |\n"
        u"07  1..1            32  |\n"
        u"07  9..9            32  |\n"
        u"07  20..20          32  |\n"
        u"07  21..29+8        65  Saldo Anterior\n"
        u"07  65..65          32  |\n"
        u"07  75..75          32  |\n"
        u"07  85..85          32  |\n"
        u"07  89+8..93        65  120,00\n"
        u"07  94..94          32  |\n"
        u"07  95..94+7        65  C\n"
        u"07  96..96          32  |\n"
        u"08  1..1            32  |\n"
        u"08  1..96           33  ------------------------------------------------------------------------------------------------\n"
        u"08  9..9            32  |\n"
        u"08  20..20          32  |\n"
        u"08  65..65          32  |\n"
        u"08  75..75          32  |\n"
        u"08  85..85          32  |\n"
        u"08  94..94          32  |\n"
        u"08  96..96          32  |\n"
        u"10  1..12           33  Resumo.....:\n"
        u"11  1..12           33  Debitos....:\n"
        u"11  35..38          33  0,00\n"
        u"12  1..12           33  Creditos...:\n"
        u"12  35..38          33  0,00\n"
        u"13  1..12           33  Saldo Final:\n"
        u"13  33..38          33  120,00\n"));
}

// A balance's figure ends before the bar at column 94 and its "C" or "D"
// stands between the bars at 94 and 96, never over them, so both stay readable.
void tst_RelCaixa::printedRunningBalance()
{
    handWorkedCash();
    TfrmRelCaixa w;
    search(w, 10, 16);
    // 100,00 C before; 150,00 C after the receipt, 120,00 C after the payment.
    const QString paper = paperOf([&] { w.SpeedButton1->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  7+1..82+9        8  Relacao do Caixa Todas as Contas\n"
        u"03  29+5..60+5      32  Periodo: 10/03/2026 a 16/03/2026\n"
        u"04  38+5..51+5      32  Pagina :1 de 1\n"
        u"05  1..2+8          64  Data\n"
        u"05  10..15+3        64  Historico\n"
        u"05  68..71+2        64  Debito\n"
        u"05  78..81+9        64  Credito\n"
        u"05  88..90+5        64  Saldo\n"
        u"06  1..1            32  |\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  9..9            32  |\n"
        u"06  20..20          32  |\n"
        u"06  65..65          32  |\n"
        u"06  75..75          32  |\n"
        u"06  85..85          32  |\n"
        u"06  94..94          32  |\n"
        u"06  96..96          32  |\n"
        u"07  1..1            32  |\n"
        u"07  9..9            32  |\n"
        u"07  20..20          32  |\n"
        u"07  21..29+8        65  Saldo Anterior\n"
        u"07  65..65          32  |\n"
        u"07  75..75          32  |\n"
        u"07  85..85          32  |\n"
        u"07  89+8..93        65  100,00\n"
        u"07  94..94          32  |\n"
        u"07  95..94+7        65  C\n"
        u"07  96..96          32  |\n"
        u"08  1..1            32  |\n"
        u"08  2..8            64  11/03/2026\n"
        u"08  9..9            32  |\n"
        u"08  10..13+2        64  1.1.01\n"
        u"08  20..20          32  |\n"
        u"08  21..24+9        64  |VENDAS\n"
        u"08  65..65          32  |\n"
        u"08  70+8..73+3      64  50,00\n"
        u"08  75..75          32  |\n"
        u"08  81+5..83+3      64  0,00\n"
        u"08  85..85          32  |\n"
        u"08  89+8..93        64  150,00\n"
        u"08  94..94          32  |\n"
        u"08  95..94+7        64  C\n"
        u"08  96..96          32  |\n"
        u"09  1..1            32  |\n"
        u"09  2..8            64  12/03/2026\n"
        u"09  9..9            32  |\n"
        u"09  10..13+2        64  2.1.01\n"
        u"09  20..20          32  |\n"
        u"09  21..24+2        64  |NF 55\n"
        u"09  65..65          32  |\n"
        u"09  71+5..73+3      64  0,00\n"
        u"09  75..75          32  |\n"
        u"09  80+8..83+3      64  30,00\n"
        u"09  85..85          32  |\n"
        u"09  89+8..93        64  120,00\n"
        u"09  94..94          32  |\n"
        u"09  95..94+7        64  C\n"
        u"09  96..96          32  |\n"
        u"10  1..1            32  |\n"
        u"10  1..96           33  ------------------------------------------------------------------------------------------------\n"
        u"10  9..9            32  |\n"
        u"10  20..20          32  |\n"
        u"10  65..65          32  |\n"
        u"10  75..75          32  |\n"
        u"10  85..85          32  |\n"
        u"10  94..94          32  |\n"
        u"10  96..96          32  |\n"
        u"12  1..12           33  Resumo.....:\n"
        u"13  1..12           33  Debitos....:\n"
        u"13  34..38          33  50,00\n"
        u"14  1..12           33  Creditos...:\n"
        u"14  34..38          33  30,00\n"
        u"15  1..12           33  Saldo Final:\n"
        u"15  33..38          33  120,00\n"));
    // Printing leaves the screen's figure alone: it stays at 50,00 - 30,00 = 20,00 while the paper
    // ends at 120,00, which includes the 100,00 from before.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("20,00"));
}

// "Saldo Anterior" sums every receipt since the data began: a shop passes a
// million. Figures too wide for their bars print smaller, every digit kept,
// none across a bar (the paper reader fails the test on one).
void tst_RelCaixa::figuresOfMillionsKeepBetweenTheBars()
{
    // The amounts are chosen so that the balance gains a digit and comes back: 1.111.111,11
    // before, 11.111.111,10 after the receipt, 1.111.111,11 again after the equal payment.
    receivable({.quitacao = day(1), .vlliq = 1111111.11, .codcli = 10, .contaN4 = QStringLiteral("1.1.01")});
    receivable({.quitacao = day(11), .vlliq = 9999999.99, .codcli = 10, .contaN4 = QStringLiteral("1.1.01")});
    payable({.pagamento = day(12), .valor = 9999999.99, .codfornec = 4, .historico = QStringLiteral("NF 55"),
             .contaN4 = QStringLiteral("2.1.01")});
    TfrmRelCaixa w;
    search(w, 10, 16);
    const QStringList texts = tests::printedTexts(paperOf([&] { w.SpeedButton1->click(); }));
    // A figure may print with or without its thousands points, but no digit may be lost. remove()
    // works on a copy, so the failure text and the loop's list keep the figure as written.
    for (const QString &figure : {u"1.111.111,11"_s, u"9999999,99"_s, u"11.111.111,10"_s})
        QVERIFY2(texts.contains(figure) || texts.contains(QString(figure).remove(u'.')), qPrintable(texts.join(u'\n')));
    // The summary's two totals are the same amount, so a count of two also requires them to print
    // in another form than the columns do; in the same form the count would be four.
    QCOMPARE(texts.count(u"9999999,99"_s), 2); // the receipt's debit and the payment's credit
}

// The filter reaches the balance before as well as the period. Account 2.1.01 has no payment
// before 10/03, so its balance is 0,00 and the last movement is blank, and its result is 0,00 -
// 30,00 = -30,00. An account that does not exist gives zeros, not the unfiltered report.
void tst_RelCaixa::accountFilter_data()
{
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("receitas") << QStringLiteral("1.1.01")
                              << QStringList{QStringLiteral("50,00"), QStringLiteral("0,00"),
                                             QStringLiteral("50,00"), QStringLiteral("100,00"),
                                             QStringLiteral("01/03/2026")};
    QTest::newRow("despesas") << QStringLiteral("2.1.01")
                              << QStringList{QStringLiteral("0,00"), QStringLiteral("30,00"),
                                             QStringLiteral("-30,00"), QStringLiteral("0,00"), QString()};
    QTest::newRow("inexistente") << QStringLiteral("9.9")
                                 << QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"),
                                                QStringLiteral("0,00"), QStringLiteral("0,00"), QString()};
}

void tst_RelCaixa::accountFilter()
{
    QFETCH(QString, conta);
    QFETCH(QStringList, expected);
    handWorkedCash();
    TfrmRelCaixa w;
    // The steps of search() are written out because the box and the account must be set between
    // the dates and the click.
    w.dt1->setDate(day(10));
    w.dt2->setDate(day(16));
    w.CheckBox2->setChecked(true);
    QVERIFY(w.edtConta->isEnabled());
    w.edtConta->setText(conta);
    w.btnPesquisar->click();
    QCOMPARE(figures(w), expected);
    // Clearing the box must list all the accounts again with no further click. No filtered case
    // shows more than one row, so the two rows can only come from a fresh list.
    w.CheckBox2->setChecked(false);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
}

// Two receipts alike in every value given here are still two titles. A query that merged equal
// rows would list one and total 20,00 instead of 40,00.
void tst_RelCaixa::equalReceiptsCountAndListTwice()
{
    receivable({.quitacao = day(11), .vlliq = 20, .codcli = 10});
    receivable({.quitacao = day(11), .vlliq = 20, .codcli = 10});
    TfrmRelCaixa w;
    search(w, 10, 16);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(w.lblEntradas->text(), QStringLiteral("40,00"));
    const QString paper = paperOf([&] { w.SpeedButton1->click(); });
    // The leading spaces and the line end pin a whole printed text, so 140,00 would not pass for
    // 40,00. The balance before is zero, so the running balance reaches 40,00 and is a credit.
    QVERIFY2(paper.contains(QStringLiteral("  40,00\n")) && paper.contains(QStringLiteral("  C\n")),
             qPrintable(paper));
}

// A balance of exactly zero, before the period or after a row, reads
// "0,00 D": only a balance above zero is a credit.
void tst_RelCaixa::zeroBalanceIsDebit()
{
    // The cash stands at 120,00 after 12/03, so the payment of 120,00 on 14/03 brings it to
    // exactly zero and the 5,00 on 20/03 takes it below.
    handWorkedCash();
    payable({.pagamento = day(14), .valor = 120, .codfornec = 4, .historico = QStringLiteral("NF 56"),
             .contaN4 = QStringLiteral("2.1.01")});
    payable({.pagamento = day(20), .valor = 5, .codfornec = 4, .historico = QStringLiteral("NF 57"),
             .contaN4 = QStringLiteral("2.1.01")});
    // A balance's figure and its letter, which stands between the last bars.
    const auto balances = [](const QString &paper) {
        // Pairs each letter with the nearest figure before it on the same line. Of 50,00, 0,00,
        // 150,00 and "C" on one line only "150,00 C" is kept. This relies on the paper giving a
        // line's texts from left to right.
        QStringList found;
        static const QRegularExpression run(QStringLiteral("^(\\d+)\\s+\\S+\\s+\\d+  (.*)$"));
        static const QRegularExpression figure(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
        QString line, last;
        for (const QString &row : paper.split(u'\n')) {
            const auto m = run.match(row);
            if (!m.hasMatch())
                continue;
            // Forgetting the figure when the line changes keeps a letter from being paired with a
            // figure of the line above. Summary figures have no letter after them and so drop out.
            if (m.captured(1) != line)
                last.clear();
            line = m.captured(1);
            if (figure.match(m.captured(2)).hasMatch())
                last = m.captured(2);
            else if (!last.isEmpty() && (m.captured(2) == u"C" || m.captured(2) == u"D"))
                found << last + u' ' + m.captured(2);
        }
        return found;
    };
    TfrmRelCaixa w;
    // The first search meets zero after a row, the second meets it as the balance before. Both use
    // one form, so the second must also replace the first period's rows and balance.
    search(w, 13, 14);
    QCOMPARE(balances(paperOf([&] { w.SpeedButton1->click(); })),
             (QStringList{QStringLiteral("120,00 C"), QStringLiteral("0,00 D")}));
    search(w, 15, 20);
    QCOMPARE(balances(paperOf([&] { w.SpeedButton1->click(); })),
             (QStringList{QStringLiteral("0,00 D"), QStringLiteral("-5,00 D")}));
}

// The balance before the period checks each supplier, customer and account
// once, not each title; a title whose registers are gone stays out of it, as
// it stays out of the list. Each case adds one title of 7,00 on 05/03.
void tst_RelCaixa::balanceCountsTheListedTitlesOnly_data()
{
    QTest::addColumn<bool>("received");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<int>("codconta");
    QTest::addColumn<int>("moeda");
    QTest::addColumn<QStringList>("before"); // balance and last movement before 10/03

    // The 7,00 either raises the 100,00 to 107,00, lowers it to 93,00 or leaves it, and the date
    // tells the same story: 05/03 when the title counts, 01/03 when it does not. Checking both
    // catches a title left out of the sum but still taken as the last movement.
    const QStringList counted{QStringLiteral("107,00"), QStringLiteral("05/03/2026")};
    const QStringList paid{QStringLiteral("93,00"), QStringLiteral("05/03/2026")};
    const QStringList left{QStringLiteral("100,00"), QStringLiteral("01/03/2026")};
    QTest::newRow("receipt of a customer") << true << QVariant(11) << 1 << 1 << counted;
    // Each refused case differs from a counted one in a single value: the code, the account or the
    // currency. An empty QVariant stands for a title with no customer or supplier at all.
    QTest::newRow("receipt of a customer gone") << true << QVariant(77) << 1 << 1 << left;
    QTest::newRow("receipt of nobody") << true << QVariant() << 1 << 1 << left;
    QTest::newRow("receipt in an account gone") << true << QVariant(11) << 99 << 1 << left;
    QTest::newRow("receipt by cheque") << true << QVariant(11) << 1 << 2 << left;
    QTest::newRow("payment to a supplier") << false << QVariant(4) << 2 << 1 << paid;
    QTest::newRow("payment to a supplier gone") << false << QVariant(44) << 2 << 1 << left;
    QTest::newRow("payment to nobody") << false << QVariant() << 2 << 1 << left;
}

void tst_RelCaixa::balanceCountsTheListedTitlesOnly()
{
    QFETCH(bool, received);
    QFETCH(QVariant, code);
    QFETCH(int, codconta);
    QFETCH(int, moeda);
    QFETCH(QStringList, before);
    handWorkedCash();
    if (received)
        receivable(
            {.quitacao = day(5), .vlliq = 7, .codcli = code, .codconta = codconta, .moeda = moeda});
    else
        payable({.pagamento = day(5),
                 .valor = 7,
                 .codfornec = code,
                 .codconta = codconta,
                 .historico = QStringLiteral("NF 77")});
    TfrmRelCaixa w;
    search(w, 10, 16);
    // mid(3) drops the period's three figures, which the added title cannot change because 05/03
    // is before the period, and leaves the balance before and its last date.
    QCOMPARE(figures(w).mid(3), before);
}

TARVELO_TEST_MAIN(tst_RelCaixa)
#include "tst_relcaixa.moc"
