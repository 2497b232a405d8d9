/*
 * Drives the open titles report against receivables put in the database and compares its grid,
 * totals and printed page with exact text. The test functions below, except the long list, start
 * from the same six titles, which have to exist before the window is made because its first list
 * is already there on construction. Expected day counts run from 16/03/2026, the end date the
 * window opens with. Rows pass through one helper that keeps only the compared columns, while
 * printouts are checked as lines of text with their positions.
 */
#include "finance/reports/tfrmreltitulosabertos.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>

using namespace platform;
using namespace cashfixture;

namespace {

// A day of March 2026, the month of the 16/03 that overdue days are counted from. Outside 1 to 31
// the QDate is invalid.
QDate day(int d)
{
    return QDate(2026, 3, d);
}

// Open on 16/03: JOAO (SP) a cheque due today and a duplicata due in ten
// days, MARIA (MG) a promissory note ten days overdue, PEDRO (SP) cash
// fifteen days overdue. Never listed: a card title and a settled one.
void openTitles()
{
    // The moeda numbers are the species stored on a title (1 DINHEIRO, 2 CHEQUE, 3 DUPLICATA, 4
    // PROMISSORIA in the expected rows). They are not the ids of the window's choices, where 0 is
    // cheque and 3 is all of them.
    receivable({.vlliq = 100, .codcli = 10, .moeda = 2, .vencimento = day(16)});
    receivable({.vlliq = 200, .codcli = 10, .moeda = 3, .vencimento = day(26)});
    receivable({.vlliq = 300, .codcli = 11, .moeda = 4, .vencimento = day(6)});
    receivable({.vlliq = 50, .codcli = 12, .moeda = 1, .vencimento = day(1)});
    // This title and the next fall due on 05/03, inside every period searched here, so only their
    // species and settlement keep them out. Either one slipping in would change both the count and
    // the total.
    receivable({.vlliq = 999, .codcli = 10, .moeda = 5, .vencimento = day(5)});
    receivable({.quitacao = day(10), .vlliq = 888, .codcli = 11, .moeda = 2, .vencimento = day(5)});
}

// Due date | days | customer | value | species, in list order.
QStringList listed(const TfrmRelTitulosAbertos &w)
{
    QStringList rows;
    for (const QString &row : gridRows(w.DBGrid1)) {
        // The grid has more columns than are compared. The cells are taken by position, so a
        // column added or moved before the seventh means changing these indexes.
        const QStringList c = row.split(u'|');
        rows << QStringList{c[0], c[2], c[4], c[5], c[6]}.join(u'|');
    }
    return rows;
}

} // namespace

// Qt Test calls init before each test function and again before each data row, so every case books
// its own titles.
class tst_TitulosAbertos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void opensWithEverythingDueUntilToday();
    void species_data();
    void species();
    void nameThatMatchesNobody();
    void stateIgnoresNameAndSpecies();
    void printedList();
    void printsThePeriodTypedSinceTheSearch();
    void longListGoesOnToPage2();
};

void tst_TitulosAbertos::init()
{
    // Named with its class because this init hides the inherited one, which would otherwise not
    // run.
    TestCase::init();
    registers();
}

void tst_TitulosAbertos::opensWithEverythingDueUntilToday()
{
    openTitles();
    TfrmRelTitulosAbertos w;
    QCOMPARE(w.d1->typed(), QStringLiteral("01/01/2000"));
    QCOMPARE(w.d2->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.moedas->checkedId(), 3);
    // No search is clicked: these rows come from opening the window. The duplicata due on 26/03 is
    // past the end date, which leaves 50 + 300 + 100 = 450.
    QCOMPARE(listed(w), (QStringList{QStringLiteral("01/03/2026|15|PEDRO|50,00|DINHEIRO"),
                                     QStringLiteral("06/03/2026|10|MARIA|300,00|PROMISSORIA"),
                                     QStringLiteral("16/03/2026|0|JOAO|100,00|CHEQUE")}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 450,00"));
    QCOMPARE(w.lblQtde->text(), QStringLiteral("3"));
    QStringList states;
    for (int i = 0; i < w.DBLookupComboBox1->count(); ++i)
        states << w.DBLookupComboBox1->itemText(i);
    // JOAO and PEDRO are both in SP, yet the state is offered once, and the states come in
    // alphabetical order.
    QCOMPARE(states, (QStringList{QStringLiteral("MG"), QStringLiteral("SP")}));
}

void tst_TitulosAbertos::species_data()
{
    // The first column is the id of the button to click. A title not yet due has negative days:
    // 16/03 less 26/03 gives -10.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("cheque") << 0 << QStringList{QStringLiteral("16/03/2026|0|JOAO|100,00|CHEQUE")};
    QTest::newRow("duplicata") << 1 << QStringList{QStringLiteral("26/03/2026|-10|JOAO|200,00|DUPLICATA")};
    QTest::newRow("promissoria") << 2 << QStringList{QStringLiteral("06/03/2026|10|MARIA|300,00|PROMISSORIA")};
    QTest::newRow("todos") << 3
                           << QStringList{QStringLiteral("01/03/2026|15|PEDRO|50,00|DINHEIRO"),
                                          QStringLiteral("06/03/2026|10|MARIA|300,00|PROMISSORIA"),
                                          QStringLiteral("16/03/2026|0|JOAO|100,00|CHEQUE"),
                                          QStringLiteral("26/03/2026|-10|JOAO|200,00|DUPLICATA")};
}

void tst_TitulosAbertos::species()
{
    QFETCH(int, choice);
    QFETCH(QStringList, expected);
    openTitles();
    TfrmRelTitulosAbertos w;
    w.d2->setDate(day(31));
    // Another choice is clicked first so that the one under test is a real change. The window
    // opens on 3, so testing 3 goes through 0, and the others go through 3. The clicks also have
    // to bring in the end date just set, or the title of 26/03 would be absent.
    w.moedas->button(choice == 3 ? 0 : 3)->click();
    w.moedas->button(choice)->click();
    QCOMPARE(listed(w), expected);
    QCOMPARE(w.lblQtde->text(), QString::number(expected.size()));
}

void tst_TitulosAbertos::nameThatMatchesNobody()
{
    openTitles();
    TfrmRelTitulosAbertos w;
    type(w.Edit1, QStringLiteral("MA"));
    // Typing alone refreshes the list, with no click on the search button.
    QCOMPARE(listed(w), QStringList{QStringLiteral("06/03/2026|10|MARIA|300,00|PROMISSORIA")});
    type(w.Edit1, QStringLiteral("ZZ"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.lblQtde->text(), QStringLiteral("0"));
    // With nothing found the total is blank, not a zero amount, while the count still reads 0.
    QCOMPARE(w.lblTotal->text(), QString());
    // A wildcard typed is only itself.
    type(w.Edit1, QStringLiteral("%"));
    // As a wildcard of SQL's like, a lone % would match any name and bring titles back.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
}

void tst_TitulosAbertos::stateIgnoresNameAndSpecies()
{
    openTitles();
    TfrmRelTitulosAbertos w;
    w.d2->setDate(day(31));
    // Promissory notes and a name nobody has are set first. Had either still counted, the SP list
    // below would be empty.
    w.moedas->button(2)->click();
    type(w.Edit1, QStringLiteral("ZZ"));
    const int sp = w.DBLookupComboBox1->findText(QStringLiteral("SP"));
    w.DBLookupComboBox1->setCurrentIndex(sp);
    // Setting the index from code does not emit activated, which QComboBox sends only for a user's
    // choice, so it is emitted by hand.
    Q_EMIT w.DBLookupComboBox1->activated(sp);
    QCOMPARE(listed(w), (QStringList{QStringLiteral("01/03/2026|15|PEDRO|50,00|DINHEIRO"),
                                     QStringLiteral("16/03/2026|0|JOAO|100,00|CHEQUE"),
                                     QStringLiteral("26/03/2026|-10|JOAO|200,00|DUPLICATA")}));
    // PEDRO's 50, JOAO's 100 and his 200; MARIA's 300 is in MG.
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 350,00"));
}

void tst_TitulosAbertos::printedList()
{
    openTitles();
    TfrmRelTitulosAbertos w;
    w.d2->setDate(day(31));
    w.btnPesquisar->click();
    // The whole page is compared, so any shift in a position, a heading or the row order fails
    // here. Rows come by due date, and the total is 50 + 300 + 100 + 200 = 650.
    QCOMPARE(paperOf([&] { w.SpeedButton2->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  14+9..81+1       8  Relacao de Titulos em Aberto\n"
        u"02  32+5..63+5      33  Periodo: 01/01/2000 a 31/03/2026\n"
        u"03  40..56          32  Tipo Moeda: Todos\n"
        u"04  1..7            64  Vencimento\n"
        u"04  10..16+7        64  Faturamento\n"
        u"04  20..21+1        64  Atr\n"
        u"04  25..28+9        64  Cliente\n"
        u"04  75..77+5        64  Moeda\n"
        u"04  90..92+5        64  Valor\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  01/03/2026\n"
        u"06  10..16          64  05/01/2026\n"
        u"06  20..20+4        64  15\n"
        u"06  25..27+5        64  PEDRO\n"
        u"06  75..79+6        64  DINHEIRO\n"
        u"06  92+8..95+3      64  50,00\n"
        u"07  1..7            64  06/03/2026\n"
        u"07  10..16          64  05/01/2026\n"
        u"07  20..20+4        64  10\n"
        u"07  25..27+5        64  MARIA\n"
        u"07  75..81+7        64  PROMISSORIA\n"
        u"07  92+1..95+3      64  300,00\n"
        u"08  1..7            64  16/03/2026\n"
        u"08  10..16          64  05/01/2026\n"
        u"08  20..19+7        64  0\n"
        u"08  25..26+8        64  JOAO\n"
        u"08  75..78+2        64  CHEQUE\n"
        u"08  92+1..95+3      64  100,00\n"
        u"09  1..7            64  26/03/2026\n"
        u"09  10..16          64  05/01/2026\n"
        u"09  20..21+1        64  -10\n"
        u"09  25..26+8        64  JOAO\n"
        u"09  75..80+3        64  DUPLICATA\n"
        u"09  92+1..95+3      64  200,00\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  1..4+9          65  Qtde: 4\n"
        u"11  70..73+2        65  Total:\n"
        u"11  92+1..95+3      65  650,00\n"));
}

// A period typed after the last search and printed at once: the heading names
// it, so the titles and the total under it are that period's, not the list
// last searched.
void tst_TitulosAbertos::printsThePeriodTypedSinceTheSearch()
{
    openTitles();
    TfrmRelTitulosAbertos w;
    type(w.d1, QStringLiteral("01/01/2026"));
    type(w.d2, QStringLiteral("10/03/2026"));
    w.btnPesquisar->click();
    // Only the titles due on 01/03 and 06/03 are in this first period, so a printout of the old
    // list could not pass for the new one.
    QCOMPARE(listed(w).size(), 2);
    type(w.d1, QStringLiteral("05/03/2026"));
    type(w.d2, QStringLiteral("31/03/2026"));
    const QString paper = paperOf([&] { w.SpeedButton2->click(); });
    QVERIFY2(paper.contains(QStringLiteral("  Periodo: 05/03/2026 a 31/03/2026\n")), qPrintable(paper));
    QStringList dues;
    // Takes the due dates only: the text must start in the first column and be a date, which
    // passes over the Vencimento heading and the billing dates at column 10.
    static const QRegularExpression due(QStringLiteral("\n\\d\\d  1\\.\\.7 +64  (\\d\\d/\\d\\d/\\d{4})\n"));
    for (auto it = due.globalMatch(paper); it.hasNext();)
        dues << it.next().captured(1);
    QCOMPARE(dues, (QStringList{QStringLiteral("06/03/2026"), QStringLiteral("16/03/2026"),
                                QStringLiteral("26/03/2026")}));
    // The dot has to match line breaks for the pattern to run from the count to the total, which
    // must be the last line printed: 300 + 100 + 200 = 600.
    QVERIFY2(paper.contains(QRegularExpression(QStringLiteral("  Qtde: 3\n.*  600,00\n$"),
                                               QRegularExpression::DotMatchesEverythingOption)),
             qPrintable(paper));
}

void tst_TitulosAbertos::longListGoesOnToPage2()
{
    for (int i = 0; i < 59; ++i)
        receivable({.vlliq = 1, .codcli = 10, .moeda = 2, .vencimento = day(1)});
    TfrmRelTitulosAbertos w;
    const QString paper = paperOf([&] { w.SpeedButton2->click(); });
    // The text before the first page mark is empty and is skipped, so pages[0] is page 1.
    const QStringList pages = paper.split(QStringLiteral("== página "), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\n63 [^\n]*JOAO\n"))));
    QVERIFY2(pages[1].contains(QRegularExpression(QStringLiteral("\n06 [^\n]*JOAO\n"))), qPrintable(pages[1]));
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("\n08 [^\n]*Qtde: 59\n"))));
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("\n08 [^\n]*59,00\n"))));
}

TARVELO_TEST_MAIN(tst_TitulosAbertos)
#include "tst_titulosabertos.moc"
