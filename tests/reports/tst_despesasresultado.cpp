/*
 * Exercises two finance forms over one seeded March: the expenses by account with their printed
 * listing, and the company result that sets revenue against expenses in grids, pies and prints.
 * Each test starts from the rows seed() writes, sets the period with march(), presses the form's
 * own buttons and compares the displayed or printed text. Printed pages are compared as text,
 * position by position, so a shifted column or line fails as surely as a wrong sum. Several tests
 * add, widen or delete rows first; they can do so freely because init() seeds again before the
 * next one.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/print/preview.h"
#include "platform/radiogroup.h"
#include "reports/finance/tfrmanalisedespesas.h"
#include "reports/finance/tfrmresultadoempresa.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QLegend>
#include <QLegendMarker>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Accounts 1 ALUGUEL and 2 SALARIOS (expenses), 3 MERCADORIAS (not one).
// Payables due in March 2026: rent 300 paid 300 to the supplier, rent 200
// open, salary 500 paid 480 to the employee who is also named a supplier,
// goods 1.000 paid to the supplier, a reversal of -20 paid to a customer on
// ALUGUEL; one due in February. Receipts in March: 600 cash (species 1),
// 300 cheque (species 2), 100 of a species no register has, 50 on an
// account no one has.
void seed()
{
    tests::truncate({u"cadcontagerencial"_s, u"cadcliente"_s, u"cadfunc"_s, u"cadfornec"_s, u"contaspagar"_s,
                     u"contasreceber"_s, u"cadmoeda"_s});
    // The prints carry this login in their line "Impresso por: MARIA".
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values "
                u"(1, 'ALUGUEL', 'S'), (2, 'SALARIOS', 'S'), (3, 'MERCADORIAS', 'N')"_s);
    // The two names differ so that the print shows which one it takes: "IMOB SUL", the trade name,
    // is expected.
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values (30, 'IMOBILIARIA SUL LTDA', 'IMOB SUL')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (20, 'JOAO SOUZA')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA LIMA')"_s);
    // Each row stands for one case: 2 has no payment date, 3 names both supplier and employee and
    // is paid 20 less than its value, 5 names a customer alone and is negative, 6 falls due before
    // March. ALUGUEL's paid sum in March is therefore 300 + 0 - 20 = 280.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, codcli, codconta, dtvencimento, dtpagamento, "
                u"valor, vlpago, historico) values "
                u"(1, 30, null, null, 1, '2026-03-05', '2026-03-05', 300, 300, 'ALUGUEL MARCO'), "
                u"(2, 30, null, null, 1, '2026-03-25', null, 200, null, 'ALUGUEL DEPOSITO'), "
                u"(3, 30, 20, null, 2, '2026-03-06', '2026-03-10', 500, 480, 'SALARIO'), "
                u"(4, 30, null, null, 3, '2026-03-07', '2026-03-07', 1000, 1000, 'COMPRA'), "
                u"(5, null, null, 10, 1, '2026-03-08', '2026-03-08', -20, -20, 'ESTORNO'), "
                u"(6, 30, null, null, 1, '2026-02-05', '2026-02-05', 280, 280, 'ALUGUEL FEV')"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH')"_s);
    // Account 99 and species 9 were deleted after their titles were written.
    tests::writtenBeforeGone({{tests::Register::Account, 99}, {tests::Register::Species, 9}}, [] {
        // moeda and moedaorig are crossed on purpose. By moedaorig cash has 600 and cheque 300; a
        // grouping by moeda would give the cheque 600 and fail. The 50 on account 99 counts in
        // neither the lines nor the total.
        tests::exec(u"insert into contasreceber (codcli, codconta, dtquitacao, vlliq, moeda, moedaorig) values "
                    u"(10, 3, '2026-03-05', 600, 2, '1'), (10, 3, '2026-03-06', 300, 1, '2'), "
                    u"(10, 3, '2026-03-07', 100, 1, '9'), (10, 99, '2026-03-08', 50, 1, '1')"_s);
    });
}

// Puts both ends of the period into a form's date fields. Seeded rows outside March, such as
// payable 6, must then stay out of every figure.
void march(platform::DateEdit *first, platform::DateEdit *second)
{
    first->setText(u"01/03/2026"_s);
    second->setText(u"31/03/2026"_s);
}

// Reads a pie as one text per slice, legend name, slice label and value, for example
// "DINHEIRO|66,67 %=600". It pairs legend markers with slices by index, which holds because a pie
// series has one marker per slice in the same order. The cast needs the chart's first series to be
// a pie.
QStringList slices(QChartView *view)
{
    QStringList shown;
    const auto series = view->chart()->series();
    // A chart without a series gives an empty list, and first() may not be called on an empty one.
    if (series.isEmpty())
        return shown;
    const QList<QLegendMarker *> markers = view->chart()->legend()->markers(series.first());
    const QList<QPieSlice *> pieces = static_cast<QPieSeries *>(series.first())->slices();
    for (int i = 0; i < pieces.size(); ++i)
        shown << markers.at(i)->label() + u'|' + pieces.at(i)->label() + u'=' + QString::number(pieces.at(i)->value());
    return shown;
}

} // namespace

class tst_DespesasResultado : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void expensesByPaymentState_data();
    void expensesByPaymentState();
    void closingTheAccountListSearches();
    void printsEachAccountWithItsPayments();
    void paymentsGoOnToANewPage();
    void printsNamesAndFiguresOfFullWidth();
    void resultSetsRevenueAgainstExpenses();
    void resultPrintsASideAsChartOrListing();
    void resultListingsLarguraCheia();
};

// Called by Qt Test before each test function and each data row, so deletions and widened names
// don't reach the next test.
void tst_DespesasResultado::init()
{
    TestCase::init();
    seed();
}

// Each row gives the filter's index, whether one account alone is wanted, then the grid's lines,
// the count of payables and the paid sum. The lines come in order of account name, which is why
// account 3 stands before account 2.
void tst_DespesasResultado::expensesByPaymentState_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<bool>("umaConta");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valor");
    // Open payables count with nothing paid; "Quitadas" is a payment date,
    // every account of the period whatever it is.
    QTest::newRow("Abertas") << 0 << false << QStringList{u"1|ALUGUEL|0,00"_s} << u"01"_s << u"0,00"_s;
    // Payables 1, 3, 4 and 5 have a payment date: 300 - 20 + 480 + 1000 = 1760. MERCADORIAS is
    // included although it isn't marked as an expense.
    QTest::newRow("Quitadas") << 1 << false
                              << QStringList{u"1|ALUGUEL|280,00"_s, u"3|MERCADORIAS|1.000,00"_s,
                                             u"2|SALARIOS|480,00"_s}
                              << u"04"_s << u"1.760,00"_s;
    // The open payable raises the count from 4 to 5 and leaves the sum as it was, since nothing
    // has been paid on it.
    QTest::newRow("Todas") << 2 << false
                           << QStringList{u"1|ALUGUEL|280,00"_s, u"3|MERCADORIAS|1.000,00"_s,
                                          u"2|SALARIOS|480,00"_s}
                           << u"05"_s << u"1.760,00"_s;
    // ALUGUEL alone has payables 1, 2 and 5 in March, hence a count of 3 and 280 paid.
    QTest::newRow("Todas, uma conta") << 2 << true << QStringList{u"1|ALUGUEL|280,00"_s} << u"03"_s << u"280,00"_s;
}

void tst_DespesasResultado::expensesByPaymentState()
{
    QFETCH(int, filtro);
    QFETCH(bool, umaConta);
    QFETCH(QStringList, linhas);
    QFETCH(QString, quantidade);
    QFETCH(QString, valor);
    TfrmAnaliseDespesas w;
    // The period comes before loadAccounts(), because the combo lists the accounts of the period
    // then set.
    march(w.edtPeriodo1, w.edtPeriodo2);
    w.loadAccounts(); // the combo's accounts of the period: ALUGUEL first
    w.RadioGroup1->setItemIndex(filtro);
    // Ticking the box limits the search to the account the combo stands on, ALUGUEL after the load
    // above.
    if (umaConta)
        w.CheckBox1->click();
    w.btnPesquisa->click();
    QCOMPARE(gridRows(w.DBGrid1), linhas);
    QCOMPARE(w.lblQuantidade->text(), quantidade);
    QCOMPARE(w.lblValor->text(), valor);
}

// The account list read again as it opens, for a period changed meanwhile,
// and closed without a pick: the grid follows what the list now shows.
void tst_DespesasResultado::closingTheAccountListSearches()
{
    TfrmAnaliseDespesas w;
    // The form is shown because the combo's popup is opened further down.
    w.show();
    march(w.edtPeriodo1, w.edtPeriodo2);
    w.loadAccounts();
    // The grid is filled without btnPesquisa being pressed: ticking the box is enough to search.
    w.CheckBox1->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|ALUGUEL|280,00"_s});
    // The shorter period still holds the rent due on 05/03 but no longer the reversal due on
    // 08/03, so ALUGUEL goes from 280 to 300.
    w.edtPeriodo2->setText(u"06/03/2026"_s);
    w.DBLookupComboBox1->showPopup();
    w.DBLookupComboBox1->hidePopup();
    // Lets queued events run before the grid is read, so a search put off until after the popup
    // closes is still seen.
    QCoreApplication::processEvents();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|ALUGUEL|300,00"_s});
}

// Covers the whole page layout. An account takes its name, the headings, a rule, its payments, a
// rule and the total; the next name stands three lines below that total, as 11 to 14 and 19 to 22
// show.
void tst_DespesasResultado::printsEachAccountWithItsPayments()
{
    TfrmAnaliseDespesas w;
    march(w.edtPeriodo1, w.edtPeriodo2);
    w.RadioGroup1->setItemIndex(2);
    // Each expected line gives the line on the page, the columns the text spans, a number and the
    // text. The date and time of printing are part of it, so the comparison needs the clock held
    // at 16/03/2026 10:30:00. The open rent has no payment date and so one text less on its line.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // ALUGUEL's total counts the customer's reversal, which is not listed;
    // the salary paid to someone who is both supplier and employee is listed
    // once, under the supplier's trade name.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  Analise de Despesas\n"
        u"01  91+6..99       128  Pagina: 1 de 1\n"
        u"02  31..65          32  Vencimento: 01/03/2026 a 31/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  42..54          32  Filtro: Todas\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"05  1..16+8          8  ALUGUEL\n"
        u"06  1..7            65  Vencimento\n"
        u"06  10..15+3        65  Pagamento\n"
        u"06  20..23+9        65  Destino\n"
        u"06  45..50+3        65  Historico\n"
        u"06  87+5..90        65  Valor\n"
        u"07  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"08  1..7            64  05/03/2026\n"
        u"08  10..16          64  05/03/2026\n"
        u"08  20..24+6        64  IMOB SUL\n"
        u"08  45..53+1        64  ALUGUEL MARCO\n"
        u"08  92+1..95+3      64  300,00\n"
        u"09  1..7            64  25/03/2026\n"
        u"09  20..24+6        64  IMOB SUL\n"
        u"09  45..55+2        64  ALUGUEL DEPOSITO\n"
        u"09  93+5..95+3      64  0,00\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  70..73+2        65  Total:\n"
        u"11  92+1..95+3      65  280,00\n"
        u"14  1..26+4          8  MERCADORIAS\n"
        u"15  1..7            65  Vencimento\n"
        u"15  10..15+3        65  Pagamento\n"
        u"15  20..23+9        65  Destino\n"
        u"15  45..50+3        65  Historico\n"
        u"15  87+5..90        65  Valor\n"
        u"16  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"17  1..7            64  07/03/2026\n"
        u"17  10..16          64  07/03/2026\n"
        u"17  20..24+6        64  IMOB SUL\n"
        u"17  45..48+2        64  COMPRA\n"
        u"17  90+7..95+3      64  1.000,00\n"
        u"18  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"19  70..73+2        65  Total:\n"
        u"19  90+7..95+3      65  1.000,00\n"
        u"22  1..19+2          8  SALARIOS\n"
        u"23  1..7            65  Vencimento\n"
        u"23  10..15+3        65  Pagamento\n"
        u"23  20..23+9        65  Destino\n"
        u"23  45..50+3        65  Historico\n"
        u"23  87+5..90        65  Valor\n"
        u"24  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"25  1..7            64  06/03/2026\n"
        u"25  10..16          64  10/03/2026\n"
        u"25  20..24+6        64  IMOB SUL\n"
        u"25  45..48+9        64  SALARIO\n"
        u"25  92+1..95+3      64  480,00\n"
        u"26  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"27  70..73+2        65  Total:\n"
        u"27  92+1..95+3      65  480,00\n"));
}

// Sixty rent payments of March, each with a history at its column's full
// width: the account's payments go on to page 2 under their headings again,
// and a history stops short of the value.
void tst_DespesasResultado::paymentsGoOnToANewPage()
{
    // Codes 101 to 160 keep clear of the seeded 1 to 6. Due on 01/03, these rents come before the
    // seeded payables of ALUGUEL, whose first is due on 05/03.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtvencimento, dtpagamento, valor, vlpago, "
                u"historico) select 100 + seq, 30, 1, '2026-03-01', '2026-03-02', 1, 1, repeat('H', 500) "
                u"from seq_1_to_60"_s);
    TfrmAnaliseDespesas w;
    march(w.edtPeriodo1, w.edtPeriodo2);
    w.RadioGroup1->setItemIndex(2);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The page heading repeats on both pages and differs in the page number alone.
    const auto header = [](int page) {
        return QString::fromUtf16(
        u"01  25+7..70+3       8  Analise de Despesas\n"
        u"01  91+6..99       128  Pagina: %1 de 2\n"
        u"02  31..65          32  Vencimento: 01/03/2026 a 31/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  42..54          32  Filtro: Todas\n"
        u"03  85+6..96       128  Impresso por: MARIA\n").arg(page);
    };
    // Column headings on the given line with the rule on the next one. The line is padded to two
    // digits, so 6 gives "06" and "07"; every %1 is replaced by the first arg() at once.
    const auto headings = [](int line) {
        return QString::fromUtf16(u"%1  1..7            65  Vencimento\n"
                                  u"%1  10..15+3        65  Pagamento\n"
                                  u"%1  20..23+9        65  Destino\n"
                                  u"%1  45..50+3        65  Historico\n"
                                  u"%1  87+5..90        65  Valor\n"
                                  u"%2  1..96           32  %3\n")
            .arg(line, 2, 10, QChar(u'0'))
            .arg(line + 1, 2, 10, QChar(u'0'))
            .arg(QString(96, u'-'));
    };
    // One rent payment as printed: of the 500 letters in its history 64 are left, which ends the
    // text before the value's column begins.
    const auto rent = [](int line) {
        return QString::fromUtf16(u"%1  1..7            64  01/03/2026\n"
                                  u"%1  10..16          64  02/03/2026\n"
                                  u"%1  20..24+6        64  IMOB SUL\n"
                                  u"%1  45..88+8        64  %2\n"
                                  u"%1  93+5..95+3      64  1,00\n")
            .arg(line, 2, 10, QChar(u'0'))
            .arg(QString(64, u'H'));
    };
    QString expected = u"== página 1 de 2 ==\n"_s + header(1) + u"05  1..16+8          8  ALUGUEL\n"_s + headings(6);
    for (int line = 8; line <= 63; ++line)
        expected += rent(line);
    expected += u"== página 2 de 2 ==\n"_s + header(2) + headings(5);
    for (int line = 7; line <= 10; ++line)
        expected += rent(line);
    const QString rule = QString(96, u'-');
    // After the last rents come the seeded payments of the same account, so its total stands once,
    // at the end: 60 x 1 + 300 + 0 - 20 = 340.
    expected += QString::fromUtf16(
        u"11  1..7            64  05/03/2026\n"
        u"11  10..16          64  05/03/2026\n"
        u"11  20..24+6        64  IMOB SUL\n"
        u"11  45..53+1        64  ALUGUEL MARCO\n"
        u"11  92+1..95+3      64  300,00\n"
        u"12  1..7            64  25/03/2026\n"
        u"12  20..24+6        64  IMOB SUL\n"
        u"12  45..55+2        64  ALUGUEL DEPOSITO\n"
        u"12  93+5..95+3      64  0,00\n"
        u"13  1..96           32  %1\n"
        u"14  70..73+2        65  Total:\n"
        u"14  92+1..95+3      65  340,00\n"
        u"17  1..26+4          8  MERCADORIAS\n").arg(rule);
    // The arg() call belongs to the text after the plus sign alone; headings() has already filled
    // in its own places.
    expected += headings(18) + QString::fromUtf16(
        u"20  1..7            64  07/03/2026\n"
        u"20  10..16          64  07/03/2026\n"
        u"20  20..24+6        64  IMOB SUL\n"
        u"20  45..48+2        64  COMPRA\n"
        u"20  90+7..95+3      64  1.000,00\n"
        u"21  1..96           32  %1\n"
        u"22  70..73+2        65  Total:\n"
        u"22  90+7..95+3      65  1.000,00\n"
        u"25  1..19+2          8  SALARIOS\n").arg(rule);
    expected += headings(26) + QString::fromUtf16(
        u"28  1..7            64  06/03/2026\n"
        u"28  10..16          64  10/03/2026\n"
        u"28  20..24+6        64  IMOB SUL\n"
        u"28  45..48+9        64  SALARIO\n"
        u"28  92+1..95+3      64  480,00\n"
        u"29  1..96           32  %1\n"
        u"30  70..73+2        65  Total:\n"
        u"30  92+1..95+3      65  480,00\n").arg(rule);
    QCOMPARE(paper, expected);
}

// The account's name at its full width, expanded, keeps to the page; a
// payment of a figure too wide for its room before the page's edge prints
// smaller, without its dots where it must, never without its digits.
void tst_DespesasResultado::printsNamesAndFiguresOfFullWidth()
{
    // Every account name becomes 50 characters long, its own text first and W after it, so any cut
    // shows in the print.
    tests::exec(u"update cadcontagerencial set descricao = rpad(descricao, 50, 'W')"_s);
    tests::exec(u"update cadfornec set fantasia = rpad('IMOB SUL ', 50, 'W'), fornecedor = rpad('IMOB ', 90, 'W')"_s);
    // A six-digit figure still fits with its dot. The text 999.999,99 can come from this payment
    // alone, since the reversal brings ALUGUEL's total down to 999.979,99.
    tests::exec(u"update contaspagar set vlpago = 999999.99, historico = rpad(historico, 200, 'W') where coddebito = 1"_s);
    // One digit more, and the figure is expected without its dots as 9999999,99.
    tests::exec(u"update contaspagar set vlpago = 9999999.99 where coddebito = 3"_s);
    TfrmAnaliseDespesas w;
    march(w.edtPeriodo1, w.edtPeriodo2);
    w.RadioGroup1->setItemIndex(2);
    // Positions are dropped here and the bare texts kept. contains() on this list matches a whole
    // text, never a part of one, so the checks below also fix where each text ends.
    const QStringList printed = tests::printedTexts(tests::previewedPaper([&] { w.btnImprimir->click(); }));
    // Of the 50 characters of the name exactly 40 are printed: ALUGUEL and 33 times W.
    QVERIFY(printed.contains(u"ALUGUEL"_s.leftJustified(40, u'W')));
    QVERIFY(printed.contains(u"999.999,99"_s));
    QVERIFY(printed.contains(u"9999999,99"_s));
    // This is how 9.999.999,99 would look with its last digit cut off, a wrong amount that reads
    // like a right one.
    QVERIFY(!printed.contains(u"9.999.999,9"_s));
}

// Goes from a full month to an empty one in steps, deleting rows behind the form's back and
// searching again after each deletion so that it reads the tables anew.
void tst_DespesasResultado::resultSetsRevenueAgainstExpenses()
{
    // A settled title without a value adds nothing to its species or the total.
    tests::exec(u"insert into contasreceber (codcli, codconta, dtquitacao, vlliq, moeda, moedaorig) values "
                u"(10, 3, '2026-03-09', null, 1, '1')"_s);
    TfrmResultadoEmpresa w;
    march(w.edtDt1, w.edtDt2);
    // The shares in the grid are of the listed species, not of the total: 600 / 900 gives 66,67
    // and 300 / 900 gives 33,33, while the label counts the unknown species too, 600 + 300 + 100 =
    // 1000.
    w.btnPesquisar->click();
    // Revenue by the species the title was made with; the unknown species
    // counts in the total only.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|DINHEIRO|600,00|66,6666666666667"_s,
                                               u"2|CHEQUE|300,00|33,3333333333333"_s}));
    QCOMPARE(w.lblReceitas->text(), u"R$ 1.000,00"_s);
    // Expense accounts only: ALUGUEL 300 - 20, SALARIOS 480.
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"2|SALARIOS|480,00|63,1578947368421"_s,
                                               u"1|ALUGUEL|280,00|36,8421052631579"_s}));
    // The 1000 paid for MERCADORIAS stays out, as that account isn't marked as an expense: 480 +
    // 280 = 760. The shares in the grid are of this sum, 480 / 760 = 63,16.
    QCOMPARE(w.lblDespesas->text(), u"R$ 760,00"_s);
    QCOMPARE(w.lblResultado->text(), u"R$ 240,00"_s);
    // Expenses as a percentage of the full revenue, 760 / 1000; the result above is the difference
    // of the same two figures, 240.
    QCOMPARE(w.lblCusto->text(), u"76,00 %"_s);
    // A slice per line: its name in the legend, its share on the pie (the
    // expenses' share through "##0,## %").
    QCOMPARE(slices(w.DBChart1), (QStringList{u"DINHEIRO|66,67 %=600"_s, u"CHEQUE|33,33 %=300"_s}));
    QCOMPARE(slices(w.DBChart2), (QStringList{u"SALARIOS|063 %=480"_s, u"ALUGUEL|037 %=280"_s}));

    // Revenue of no registered species alone: no line, the total still has it.
    tests::exec(u"delete from contasreceber where moedaorig <> '9'"_s);
    // What is left is the single title of 100 with species 9, so the result is 100 - 760 = -660.
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(w.lblReceitas->text(), u"R$ 100,00"_s);
    QCOMPARE(w.lblResultado->text(), u"-R$ 660,00"_s);

    // No revenue: the result is minus the expenses, the percentage the
    // expenses times 100; the revenue pie is empty.
    tests::exec(u"delete from contasreceber"_s);
    w.btnPesquisar->click();
    QCOMPARE(w.lblReceitas->text(), QString());
    QCOMPARE(w.lblResultado->text(), u"-R$ 760,00"_s);
    QCOMPARE(w.lblCusto->text(), u"76.000,00 %"_s);
    QCOMPARE(slices(w.DBChart1), QStringList());

    // Nor expenses: no total shown on either side, the result nil.
    tests::exec(u"delete from contaspagar"_s);
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid2), QStringList());
    QCOMPARE(w.lblDespesas->text(), QString());
    QCOMPARE(w.lblResultado->text(), u"R$ 0,00"_s);
    QCOMPARE(w.lblCusto->text(), u"0,00 %"_s);
}

// btnImprimir prints the expenses and SpeedButton1 the revenue; each first asks whether the chart
// is wanted. Yes is tried on one side and No on the other. The search button isn't pressed, so the
// prints have to get their figures for March without it.
void tst_DespesasResultado::resultPrintsASideAsChartOrListing()
{
    TfrmResultadoEmpresa w;
    march(w.edtDt1, w.edtDt2);
    QStringList texts;
    // Keeps the texts of the first page while the preview is open; returning 0 then closes it.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    // The answer has to be waiting before the click, because the question is asked and answered
    // while click() runs.
    tests::dialogs().answer(platform::Button::Yes);
    w.btnImprimir->click();
    // take() hands over the questions asked so far, so that first() after the next print is the
    // second question and not this one.
    auto asked = tests::dialogs().take();
    QCOMPARE(asked.first().text, u"Imprimir gráfico?"_s);
    QCOMPARE(asked.first().buttons, platform::Buttons(platform::Button::Yes | platform::Button::No));
    // Yes: the graphical page with the chart just saved, and no listing.
    QCOMPARE(texts, (QStringList{u"Gráfico de Resultado"_s, u"Impresso por: MARIA"_s,
                                 u"Impresso em: 16/03/2026 às 10:30:00"_s, u"Tipo: Despesas"_s,
                                 u"Período: 01/03/2026 a 31/03/2026"_s}));
    // Builds the report once more to learn the picture's file name, which the printed texts don't
    // tell.
    const platform::GraphicReport rv = w.chartReport(u"Despesas"_s);
    QVERIFY(QFileInfo::exists(rv.pictures.first().file));

    tests::dialogs().answer(platform::Button::No);
    // The two species add up to 900 while the listing's total says 1.000,00: the title of the
    // unknown species counts in the total without a line of its own, as on the form. The shares
    // are again of 900, printed with three decimals.
    const QString paper = tests::previewedPaper([&] { w.SpeedButton1->click(); });
    QCOMPARE(tests::dialogs().take().first().text, u"Imprimir Gráfico"_s);
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  Relacao de Receitas\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  37+3..58+7      64  Periodo: 01/03/2026 a 31/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..6+3          65  Cod.Conta\n"
        u"04  20..25+3        65  Descricao\n"
        u"04  65..67+5        65  Valor\n"
        u"04  85..91          65  Percentual\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..1+4          64  01\n"
        u"06  20..24+6        64  DINHEIRO\n"
        u"06  67+1..70+3      64  600,00\n"
        u"06  87+8..92+4      64  66,667 %\n"
        u"07  1..1+4          64  02\n"
        u"07  20..23+2        64  CHEQUE\n"
        u"07  67+1..70+3      64  300,00\n"
        u"07  87+8..92+4      64  33,333 %\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..15           35  Total: 1.000,00\n"));
}

// The species and the accounts at their columns' full width, of sums in the
// millions: each side's listing keeps its texts apart and on the paper.
void tst_DespesasResultado::resultListingsLarguraCheia()
{
    // Fills the names of species and accounts to their columns' width, the longest a listing can
    // be given to print.
    tests::fillToFullWidth({u"cadmoeda"_s, u"cadcontagerencial"_s}, {});
    tests::exec(u"update contasreceber set vlliq = 9999999.99"_s);
    // The condition leaves the open rent without a paid value, so the month keeps both paid and
    // open payables.
    tests::exec(u"update contaspagar set vlpago = 9999999.99 where vlpago is not null"_s);
    TfrmResultadoEmpresa w;
    march(w.edtDt1, w.edtDt2);
    // The casts bring both buttons to one common type, which the braced list needs for the loop.
    for (QAbstractButton *side : {static_cast<QAbstractButton *>(w.btnImprimir),
                                  static_cast<QAbstractButton *>(w.SpeedButton1)}) {
        tests::dialogs().answer(platform::Button::No); // the listing, not the chart
        // The run of W comes from the filled names, so finding it shows that the listing did print
        // them.
        QVERIFY(tests::previewCarries([&] { side->click(); }, u"WWW"_s));
        // Takes away the question just asked, so none is left over when the other side is printed.
        tests::dialogs().take();
    }
}

TARVELO_TEST_MAIN(tst_DespesasResultado)
#include "tst_despesasresultado.moc"
