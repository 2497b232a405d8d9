/*
 * Checks two receivables windows, the list of titles settled in a period and the cash desk's
 * receipts of a day, against a seeded database. Each test function first writes rows to
 * contasreceber, then builds the window, which searches as it is constructed, and compares grids,
 * totals and printed texts with literal values. Rows must therefore exist before the window does,
 * or the test has to search again. One test also compares the first window with a plain SQL
 * statement of what it should list. The seeded rows mix titles that count with near misses, each
 * failing one condition.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "platform/numbers/format.h"
#include "reports/receivables/tfrmrelacaorecebimentocaixa.h"
#include "reports/receivables/tfrmtitulosliquidadosperiodo.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <tuple>

using namespace platform;
using namespace receivablefixture;

namespace {

// Settled in the period: JOAO's duplicata on 10/03 and MARIA's cheque
// (not tied to an order) on 12/03. Never listed: PEDRO's title of a species
// no longer registered, an employee's title, JOAO's title settled in
// February and his open one.
void settledTitles()
{
    // The current species is 1 on all these rows while the original one varies. A search reading
    // the wrong column would show DINHEIRO where DUPLICATA and CHEQUE are expected. A null
    // customer makes the row an employee's title, with codfunc 3.
    const auto settled = [](QVariant codcli, const char *species, double value, QDate day, int numped,
                            const char *avulso, const char *history) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("codfunc"), codcli.isNull() ? 3 : 0},
               {QStringLiteral("moedaorig"), QString::fromLatin1(species)}, {QStringLiteral("moeda"), 1},
               {QStringLiteral("vlliq"), value},
               {QStringLiteral("dtquitacao"), day.isValid() ? QVariant(day) : QVariant()},
               {QStringLiteral("numped"), numped}, {QStringLiteral("avulso"), QString::fromLatin1(avulso)},
               {QStringLiteral("historico"), QString::fromLatin1(history)}});
    };
    settled(10, "3", 100, day(10), 301, "N", "PARCELA 1");
    settled(11, "2", 200.5, day(12), 0, "S", "RECIBO 9");
    settled(12, "99", 999, day(12), 303, "N", "");
    settled(QVariant(), "1", 888, day(12), 0, "S", "VALE");
    settled(10, "3", 777, day(1, 2), 304, "N", "");
    settled(10, "3", 666, QDate(), 305, "N", "");
}

// Billed on 16/03 and taken in by the closing: JOAO 50,00 in cash, MARIA
// 120,00 by cheque, PEDRO 30,00 once a card's, now cash. Not counted: an
// order's pending row, a title whose cash is still open, a title of 15/03.
void cashDay()
{
    // Here the roles are reversed: the original species is 5 throughout and the current one
    // varies, so grouping by the original would put all the money on one line. A closed row
    // carries its own billing day in cxencerrado, an open one null.
    const auto billed = [](int codcli, const char *parcela, int moeda, double value, QDate day, bool closed) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("parcela"), QString::fromLatin1(parcela)},
               {QStringLiteral("moeda"), moeda}, {QStringLiteral("moedaorig"), QStringLiteral("5")},
               {QStringLiteral("vlliq"), value}, {QStringLiteral("dtfaturamento"), day},
               {QStringLiteral("cxencerrado"), closed ? QVariant(day) : QVariant()}});
    };
    billed(10, "1", 1, 50, day(16), true);
    billed(11, "2", 2, 120, day(16), true);
    billed(12, "1", 1, 30, day(16), true);
    // Parcela 0 marks the pending row. Counting it would raise DINHEIRO from 80,00 to 480,00.
    billed(10, "0", 1, 400, day(16), true);
    billed(10, "1", 1, 60, day(16), false);
    billed(10, "1", 1, 70, day(15), true);
}

} // namespace

// Qt Test runs the private slots as test functions and calls init before each, so every function
// seeds its own titles and none relies on another's rows. As the class is declared in a .cpp file,
// its moc output has to be included at the end.
class tst_TitulosLiquidados : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void settledInThePeriod();
    void settledPrintoutCoversEveryCustomer();
    void longListReadByPagesPrintsWhole();
    void settledAsTheirDefinition();
    void cashDeskDayBySpecies();
    void cashDeskDayStillOpenShowsNothing();
    void cashDeskReports();
    void cashDeskReportsLarguraCheia();
};

void tst_TitulosLiquidados::init()
{
    TestCase::init();
    registers();
    // The settled printout is expected to carry this login in its "Impresso por" line.
    CurrentLogin = QStringLiteral("MARIA");
}

void tst_TitulosLiquidados::settledInThePeriod()
{
    settledTitles();
    TfrmTitulosLiquidadosPeriodo w;
    // The period already starts at 14/02/2026 when the window opens, which leaves out the title
    // settled on 1 February. No search click is needed before reading the grid.
    QCOMPARE(w.edtDt1->typed(), QStringLiteral("14/02/2026"));
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("10/03/2026|DUPLICATA|100,00|10|JOAO|301|N|PARCELA 1"),
                          QStringLiteral("12/03/2026|CHEQUE|200,50|11|MARIA|0|S|RECIBO 9")}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 300,50"));
    // Typing alone narrows the list and the total, without the search button. The text comes back
    // in capitals, and the total drops from 300,50 to MARIA's 200,50.
    type(w.Edit1, QStringLiteral("mar"));
    QCOMPARE(w.Edit1->text(), QStringLiteral("MAR"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 200,50"));
    type(w.Edit1, QStringLiteral("X"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    // With no title found the total is blank, not R$ 0,00.
    QCOMPARE(w.lblTotal->text(), QString());
}

void tst_TitulosLiquidados::settledPrintoutCoversEveryCustomer()
{
    settledTitles();
    TfrmTitulosLiquidadosPeriodo w;
    type(w.Edit1, QStringLiteral("MAR"));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // Printing drops the customer filter: the field is empty afterwards and JOAO's title is on
    // paper though MAR was typed.
    QCOMPARE(w.Edit1->text(), QString());
    // The whole page is compared, positions included, so a moved column fails as much as a wrong
    // value. The total is 100,00 + 200,50.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  14+9..81+1       8  Relacao de Titulos Recebidos\n"
        u"01  83+7..96        64  Impresso por: MARIA\n"
        u"02  32+5..63+5      32  Periodo: 14/02/2026 a 16/03/2026\n"
        u"02  87+2..96        64  Pagina: 1 de 1\n"
        u"03  74+6..96        64  Impresso em: 16/03/2026 10:30:00\n"
        u"04  1..2+8          64  Data\n"
        u"04  10..13+2        64  Pedido\n"
        u"04  20..23+9        64  Cliente\n"
        u"04  55..66+6        64  Forma de Pagamento\n"
        u"04  75..78+2        64  Avulso\n"
        u"04  90..92+5        64  Valor\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  10/03/2026\n"
        u"06  10..11+1        64  301\n"
        u"06  20..21+8        64  JOAO\n"
        u"06  55..60+3        64  DUPLICATA\n"
        u"06  75..74+7        64  N\n"
        u"06  92+1..95+3      64  100,00\n"
        u"07  1..7            64  12/03/2026\n"
        u"07  10..9+7         64  0\n"
        u"07  20..22+5        64  MARIA\n"
        u"07  55..58+2        64  CHEQUE\n"
        u"07  75..74+7        64  S\n"
        u"07  92+1..95+3      64  200,50\n"
        u"08  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"09  70..73+2        65  Total:\n"
        u"09  92+1..95+3      65  300,50\n"));
}

void tst_TitulosLiquidados::longListReadByPagesPrintsWhole()
{
    // MariaDB's sequence table yields 250 titles of 1,00 each. The remainder of seq by 10 spreads
    // them over 1 to 10 March, inside the period the window opens with.
    tests::exec(QStringLiteral("insert into contasreceber (codcli, moedaorig, vlliq, dtquitacao, numped) "
                               "select 10, '3', 1, '2026-03-01' + interval seq % 10 day, seq from seq_1_to_250"));
    TfrmTitulosLiquidadosPeriodo w;
    // The grid holds the first page; the total covers every title, and so does the printout.
    QCOMPARE(w.qryAnalitico->readRowCount(), 200);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 250,00"));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // JOAO is printed once per title, so the count shows that the 50 rows beyond the first page
    // were read for the paper.
    QCOMPARE(paper.count(QStringLiteral("  64  JOAO")), 250);
    QVERIFY(paper.contains(QStringLiteral("65  250,00")));
}

// The titles and the total shown are those of the search as it is defined:
// the titles joined to their customer and to the species their original
// species names, settled in the period (both dates in), of the customers
// whose name starts with what was typed. The original species is text: a
// species' number written another way still names it, text that is no
// number names none.
void tst_TitulosLiquidados::settledAsTheirDefinition()
{
    // A null name matches no LIKE pattern, not even a bare %, so this customer's title stays out
    // when nothing is typed.
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (13, null)"));
    // MariaDB compares a number with text numerically, so " 3", "03" and "3.0" all equal 3, and
    // "3x" does too by its leading digits. "3.5" equals no species' code, and "X" and the empty
    // text count as 0. The other rows lack a customer, a name, a registered species or a date in
    // the period.
    const QList<std::tuple<QVariant, QVariant, QDate>> titles{
        {10, QStringLiteral("3"), day(1)},      {10, QStringLiteral("03"), day(2)},
        {11, QStringLiteral(" 3"), day(3)},     {11, QStringLiteral("3.0"), day(4)},
        {12, QStringLiteral("3x"), day(5)},     {12, QStringLiteral("3.5"), day(5)},
        {10, QStringLiteral("X"), day(6)},      {10, QStringLiteral(""), day(7)},
        {10, QVariant(), day(8)},               {10, QStringLiteral("4"), day(9)},
        {99, QStringLiteral("1"), day(10)},     {13, QStringLiteral("1"), day(11)},
        {QVariant(), QStringLiteral("1"), day(12)}, {11, QStringLiteral("5"), day(28, 2)},
        {12, QStringLiteral("6"), day(31)},     {10, QStringLiteral("2"), day(1, 4)},
        {11, QStringLiteral("1"), QDate()}};
    // Doubling gives each title its own power of two, so a total belongs to exactly one set of
    // titles. The first check's six add up to 1 + 2 + 4 + 8 + 16 + 16384 = 16415.
    double value = 1;
    for (const auto &[codcli, species, settled] : titles) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("moedaorig"), species},
               {QStringLiteral("vlliq"), value},
               {QStringLiteral("dtquitacao"), settled.isValid() ? QVariant(settled) : QVariant()}});
        value *= 2;
    }
    // The inner joins drop a title whose customer or species is not found. The expression to
    // select is put into the SQL text, while dates and name are bound as values.
    const auto definition = [](QDate d1, QDate d2, const QString &name, const char *what) {
        return tests::scalar(QStringLiteral("select %1 from contasreceber r "
                                            "join cadcliente c on c.codcli = r.codcli "
                                            "join cadmoeda m on m.codmoeda = r.moedaorig "
                                            "where r.dtquitacao between ? and ? and c.cliente like ?")
                                 .arg(QString::fromLatin1(what)),
                             {QVariant(d1), QVariant(d2), QVariant(name + u'%')});
    };
    TfrmTitulosLiquidadosPeriodo w;
    const auto check = [&](QDate d1, QDate d2, const QString &name, int count) {
        w.edtDt1->setDate(d1);
        w.edtDt2->setDate(d2);
        type(w.Edit1, name);
        // The click comes after both dates and the name are set, so the rows read below belong to
        // the complete set of conditions.
        w.btnPesquisa->click();
        QStringList shown;
        // Walking the query to its end reads beyond a first page, which counting the grid's rows
        // would not.
        for (w.qryAnalitico->First(); !w.qryAnalitico->Eof(); w.qryAnalitico->Next())
            shown << w.qryAnalitico->FieldByName(QStringLiteral("codrec")).AsString();
        // Both lists are sorted as text, 10 before 2, so the comparison is of which titles are
        // shown and not of their order.
        shown.sort();
        // group_concat gives null when nothing matches. Skipping empty parts turns that into an
        // empty list instead of a list of one empty string.
        QStringList defined =
            definition(d1, d2, name, "group_concat(r.codrec order by r.codrec separator ' ')").toString().split(
                u' ', Qt::SkipEmptyParts);
        defined.sort();
        QCOMPARE(shown, defined);
        const QVariant sum = definition(d1, d2, name, "sum(r.vlliq)");
        QCOMPARE(w.lblTotal->text(),
                 sum.isNull() ? QString() : FormatFloat(QStringLiteral("R$ ##,##0.00"), sum.toDouble()));
        // The literal count guards against the window and the definition agreeing on a wrong
        // result.
        QCOMPARE(shown.size(), count);
    };
    check(day(1), day(31), QString(), 6);
    // Both end dates count: one title is settled on 28 February, the other on 1 March.
    check(day(28, 2), day(1), QString(), 2);
    // Two titles are settled that day, but only "3x" names a species.
    check(day(5), day(5), QString(), 1);
    check(day(1), day(31), QStringLiteral("MA"), 2);
    // JOAO's "3" and "03" in March and his "2" on 1 April; his "4" names no registered species.
    check(day(1), day(1, 4), QStringLiteral("J"), 3);
    check(day(13), day(27), QString(), 0);
    // No species registered (gone before the schema kept them): no title
    // names one.
    tests::beforeTheDeleteGuard(QStringLiteral("cadmoeda"),
                                [] { tests::exec(QStringLiteral("delete from cadmoeda")); });
    check(day(1), day(31), QString(), 0);
}

void tst_TitulosLiquidados::cashDeskDayBySpecies()
{
    cashDay();
    TfrmRelacaoRecebimentoCaixa w;
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.dt->typed(), QStringLiteral("16/03/2026"));
    // By the species the titles hold now.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{QStringLiteral("CHEQUE|120,00"), QStringLiteral("DINHEIRO|80,00")}));
    // One row per title, where the first grid sums by species: 50,00 + 30,00 make the 80,00 of
    // DINHEIRO.
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{QStringLiteral("CHEQUE|120,00|11|MARIA"),
                                               QStringLiteral("DINHEIRO|50,00|10|JOAO"),
                                               QStringLiteral("DINHEIRO|30,00|12|PEDRO")}));
    QCOMPARE(w.lblTotal1->text(), QStringLiteral("R$ 200,00"));
    QCOMPARE(w.lblData1->text(), QStringLiteral("16/03/2026"));
}

void tst_TitulosLiquidados::cashDeskDayStillOpenShowsNothing()
{
    cashDay();
    TfrmRelacaoRecebimentoCaixa w;
    // The window was built while the day was closed and has already shown it. Reopening the titles
    // afterwards makes the next search clear the grids, the total and the date.
    tests::exec(QStringLiteral("update contasreceber set cxencerrado = null"));
    w.btnPesquisar->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.DBGrid2->model()->rowCount(), 0);
    QCOMPARE(w.lblTotal1->text(), QString());
    QCOMPARE(w.lblData1->text(), QString());
}

void tst_TitulosLiquidados::cashDeskReports()
{
    cashDay();
    TfrmRelacaoRecebimentoCaixa w;
    const QStringList byTitle = reportTexts([&] { w.btnAnalitico->click(); });
    // Texts are compared in the order they are laid out, with their inner spacing. The two reports
    // space the page number differently, and only this one puts R$ before each title's value.
    QCOMPARE(byTitle.join(u'|'),
             QStringLiteral("Relatório de Recebimento do Caixa - Analítico|Página 1 de 1|"
                            "Data   de   Competência: 16/03/2026|Cód. Cliente|Cliente|Moeda|Valor|"
                            "11|MARIA|CHEQUE|R$  120,00|10|JOAO|DINHEIRO|R$  50,00|12|PEDRO|DINHEIRO|R$  30,00|"
                            "Total|R$  200,00"));
    const QStringList bySpecies = reportTexts([&] { w.btnSintetico->click(); });
    QCOMPARE(bySpecies.join(u'|'),
             QStringLiteral("Relatório de Recebimento do Caixa - Sintético|Página  1  de  1|"
                            "Data   de   Competência: 16/03/2026|Moeda|Valor|CHEQUE|120,00|DINHEIRO|80,00|"
                            "Total|R$  200,00"));
}

// The customers and the species at their columns' full width, of sums in
// the millions: both reports keep their texts apart and on the page.
void tst_TitulosLiquidados::cashDeskReportsLarguraCheia()
{
    cashDay();
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadmoeda")}, {QStringLiteral("foto")});
    // The three counted titles now total 29.999.999,97, and DINHEIRO's two make 19.999.999,98.
    // This and the widening come before the window is built, since it reads its rows then.
    tests::exec(QStringLiteral("update contasreceber set vlliq = 9999999.99"));
    TfrmRelacaoRecebimentoCaixa w;
    QVERIFY(tests::previewCarries([&] { w.btnAnalitico->click(); }, QStringLiteral("WWW")));
    QVERIFY(tests::previewCarries([&] { w.btnSintetico->click(); }, QStringLiteral("WWW")));
}

TARVELO_TEST_MAIN(tst_TitulosLiquidados)
#include "tst_titulosliquidados.moc"
