/*
 * Runs a small billed-titles report built on ReportWindow and checks what it shows and prints. The
 * two dates and the optional bank become one where clause that feeds both a listing query and a
 * totals query, so the grid, the labels and the paper speak of the same search. Building the
 * window already searches, so tests insert their rows first. Expected dates hang on the test
 * clock, which stands at 16/03/2026 10:30:00.
 */
#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/print/preview.h"
#include "app/reportwindow.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

using namespace platform;

namespace {

constexpr auto ListSql = R"sql(
select codrec, vlliq
from contasreceber
%1
order by codrec
)sql";

// A sum over no rows is null in SQL, so ifnull makes an empty search total 0; count(*) gives 0 by
// itself. The %1 takes the same clause as the listing, so the totals cover exactly the rows
// listed.
constexpr auto TotalSql = R"sql(
select count(*) qtde, ifnull(sum(vlliq), 0) total
from contasreceber
%1
)sql";

// A report of the usual kind, built as a report screen builds itself: the
// titles billed in a period, with a bank filter, a listing and its totals.
class TfrmRelTitulos : public ReportWindow
{
public:
    // The order matters: the queries exist before the grid and totals that are tied to them, and
    // openWithSearch comes last, once the dates, the filter and the click handler that a search
    // needs are in place.
    explicit TfrmRelTitulos(QWidget *owner = nullptr) : ReportWindow(owner)
    {
        setWindowTitle(QStringLiteral("Relação de Títulos"));
        qryLista = new Query(this);
        qryTotal = new Query(this);
        std::tie(dt1, dt2) =
            addPeriod(QStringLiteral("dt1"), QStringLiteral("dt2"), PeriodDefault::Last30Days,
                      QStringLiteral("Data pesquisada:"));
        // The typed code goes in as :codigo, and the column named last supplies the text shown
        // beside it: code 1 shows BANCO DO BRASIL in bankFilter.
        banco = addFilter(QStringLiteral("CheckBox1"), QStringLiteral("Filtrar por Banco"),
                          QStringLiteral("edtCodBanco"),
                          QStringLiteral("select banco from cadbanco where codbanco = :codigo"),
                          QStringLiteral("banco"));
        btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
        btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
        DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                          {{QStringLiteral("codrec"), QStringLiteral("Código"), -1, {}, {}},
                           {QStringLiteral("vlliq"),
                            QStringLiteral("Valor"),
                            -1,
                            {},
                            QStringLiteral("##,##0.00")}});
        // The mask pads the count to two digits: two titles read 02 and none reads 00.
        lblQtde = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQtde"), qryTotal,
                           QStringLiteral("qtde"), QStringLiteral("00"));
        // The mask is written with a comma for thousands and a point for decimals, but the text
        // comes out the Brazilian way: 30 reads 30,00.
        lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal,
                            QStringLiteral("total"), QStringLiteral("##,##0.00"));
        onClick(btnPesquisar, [this] { btnPesquisarClick(); });
        onClick(btnImprimir, [this] { btnImprimirClick(); });
        // Leaving the code field repeats the search, so the totals follow a new bank without a
        // click on btnPesquisar.
        wireFilter(banco, [this] { btnPesquisarClick(); });
        onRowChosen(DBGrid1, [this] { ++chosen; });
        openWithSearch(btnPesquisar);
    }

    // The dates are read before either query is touched, so a date that cannot be read ends the
    // search with the previous rows still showing.
    void btnPesquisarClick()
    {
        QVariantMap values{{QStringLiteral("d1"), dt1->date()},
                           {QStringLiteral("d2"), dt2->date()}};
        // Both ends count: a title billed on the first or the last day of the period is listed.
        QString where = QStringLiteral("where dtfaturamento between :d1 and :d2");
        if (banco.active()) {
            where += QStringLiteral(" and codbanco = :codbanco");
            // The value goes in only together with its placeholder, so the statement and its
            // values keep matching. The code is used as typed; one that no title has simply finds
            // no rows.
            values.insert(QStringLiteral("codbanco"), banco.code->text());
        }
        reopen(qryLista, QString::fromUtf8(ListSql).arg(where), values);
        reopen(qryTotal, QString::fromUtf8(TotalSql).arg(where), values);
    }

    // Searches again before printing, so the paper follows the dates and the bank as they stand
    // now and not as they stood at the last search.
    void btnImprimirClick()
    {
        btnPesquisarClick();
        const QString money = QStringLiteral("##,##0.00");
        ListingHeader header;
        header.title = windowTitle();
        header.subtitle =
            QStringLiteral("Período: ") + dt1->typed() + QStringLiteral(" a ") + dt2->typed();
        header.headings = {{1, QStringLiteral("Código")}, {83, QStringLiteral("Valor")}};
        Listing listing;
        listing.pageHeader = ListingHeaderCells(header);
        // The fields are columns of ListSql. Title 1 prints as 000001, and amounts line up on the
        // right: 1.234,50 and 0,50 both end at 85+3 on the expected page.
        listing.detail.cells = {
            {.column = 1, .style = Style::Cpi17, .field = QStringLiteral("codrec"),
             .mask = QStringLiteral("000000")},
            {.column = 80, .style = Style::Cpi17, .field = QStringLiteral("vlliq"), .mask = money},
        };
        listing.total.cells = {
            {.column = 1, .text = SeparatorLine},
            {.line = 1, .column = 1, .style = Style::Cpi12 | Style::Bold,
             .text = QStringLiteral("Total:")},
            {.line = 1, .column = 80, .style = Style::Cpi12 | Style::Bold,
             .field = QStringLiteral("total"), .mask = money},
        };
        // The totals come from the totals query of the same search.
        const QueryRows totals(*qryTotal);
        // Row 0 always exists, since an aggregate without group by returns one row even when no
        // title matches.
        const PrintContext record(totals, 0);
        PrintJob job(MatrixPrintProfile(windowTitle()));
        printListing(job, listing, QueryRows(*qryLista), &record);
        job.close(this);
    }

    Query *qryLista = nullptr;
    Query *qryTotal = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    Filter banco;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    int chosen = 0;
};

// A title on no bank unless one is given.
void addTitle(int days, double value, const QVariant &bank = QVariant(QMetaType::fromType<int>()))
{
    // Days count back from the test clock: 30 gives 14/02/2026, the first day of the default
    // period, and 31 the day before it. The statement leaves codrec to the database, so titles are
    // numbered in the order they are added.
    tests::exec(QStringLiteral(
                    "insert into contasreceber (dtfaturamento, vlliq, codbanco) values (?, ?, ?)"),
                {tests::kNow.date().addDays(-days), value, bank});
}

// Tells the field it has lost the focus without moving the focus. sendEvent returns only after the
// handlers have run, so the name lookup and the new search can be checked on the next line.
void leave(QWidget *edit)
{
    QFocusEvent event(QEvent::FocusOut);
    QApplication::sendEvent(edit, &event);
}

// The clerk types the code over what the field holds: a field nobody typed
// looks nothing up when it is left other than by Tab.
void typeOver(QLineEdit *edit, const QString &text)
{
    // Keys reach only the field that holds the keyboard.
    edit->window()->show();
    // In a window that is not active, setFocus is only remembered until it becomes so.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    // With everything selected the first key replaces the old content; otherwise the initial 0
    // would stay beside the 1 typed.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class tst_ReportWindow : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void defaultPeriods_data();
    void defaultPeriods();
    void opensShowingTheDefaultSearch();
    void bankFilter();
    void badDateStopsTheSearch();
    void listingPrintsHeaderRowsAndTotals();
    void enterOnGridActsAsDoubleClick();
};

// QTest calls this before every test and before each data row. It hides the base's init, hence the
// explicit call. Emptied tables keep one test's titles out of the next one's counts, and the login
// is the name printed after "Impresso por:".
void tst_ReportWindow::init()
{
    TestCase::init();
    tests::truncate({QStringLiteral("contasreceber"), QStringLiteral("cadbanco")});
    CurrentLogin = QStringLiteral("MARIA");
}

// The kind travels as an int and is cast back in defaultPeriods. Each row brings its own today, so
// the results do not depend on the test clock.
void tst_ReportWindow::defaultPeriods_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate today(2026, 3, 16);
    // From 16/03, 16 days back is 28/02, and 14 more make 14/02.
    QTest::newRow("ultimos_30_dias")
        << int(PeriodDefault::Last30Days) << today << QDate(2026, 2, 14) << today;
    QTest::newRow("mes_corrente") << int(PeriodDefault::MonthToDate) << today << QDate(2026, 3, 1)
                                  << today;
    // On the first of the month the period is that single day and does not reach into the month
    // before.
    QTest::newRow("mes_corrente_no_dia_1") << int(PeriodDefault::MonthToDate) << QDate(2026, 3, 1)
                                           << QDate(2026, 3, 1) << QDate(2026, 3, 1);
    QTest::newRow("hoje") << int(PeriodDefault::Today) << today << today << today;
    QTest::newRow("ultimos_60_dias")
        << int(PeriodDefault::Last60Days) << today << QDate(2026, 1, 15) << today;
    // 16 days reach 28/02, 28 more 31/01, 31 more 31/12, and the last 15 of the 90 give
    // 16/12/2025.
    QTest::newRow("ultimos_90_dias_atravessa_o_ano")
        << int(PeriodDefault::Last90Days) << today << QDate(2025, 12, 16) << today;
}

void tst_ReportWindow::defaultPeriods()
{
    QFETCH(int, kind);
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const auto period = defaultPeriod(PeriodDefault(kind), today);
    QCOMPARE(period.first, first);
    QCOMPARE(period.second, last);
}

// The titles of day 0 and day 30 make 10,50 + 19,50 = 30,00. A period starting one day too early
// would take in the 100 and show 130,00.
void tst_ReportWindow::opensShowingTheDefaultSearch()
{
    addTitle(0, 10.5);
    addTitle(30, 19.5);
    addTitle(31, 100); // the day before the period
    platform::Connection &connection = tests::TestDatabase::connection();
    {
        TfrmRelTitulos window;
        QCOMPARE(window.dt1->typed(), QStringLiteral("14/02/2026"));
        QCOMPARE(window.dt2->typed(), QStringLiteral("16/03/2026"));
        QCOMPARE(window.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(window.lblQtde->text(), QStringLiteral("02"));
        QCOMPARE(window.lblTotal->text(), QStringLiteral("30,00"));
        // A report over years is not cut off by the limit of a screen's statement.
        QCOMPARE(connection.readWriteTimeout(), platform::Connection::kLongJobSeconds);
    }
    // The block above has destroyed the window, and with it the longer limit on the connection
    // must end.
    QCOMPARE(connection.readWriteTimeout(), platform::Connection::kInteractiveSeconds);
}

void tst_ReportWindow::bankFilter()
{
    tests::exec(
        QStringLiteral("insert into cadbanco (codbanco, banco) values (1, 'BANCO DO BRASIL'), (2, 'ITAU')"));
    addTitle(1, 10, 1);
    addTitle(2, 20, 2);
    TfrmRelTitulos window;
    QCOMPARE(window.lblQtde->text(), QStringLiteral("02"));
    // While the box is unchecked the code is disabled and holds 0, and the titles of both banks
    // are counted.
    QVERIFY(!window.banco.code->isEnabled());
    QCOMPARE(window.banco.code->text(), QStringLiteral("0"));

    window.banco.check->setChecked(true);
    QVERIFY(window.banco.code->isEnabled());
    typeOver(window.banco.code, QStringLiteral("1"));
    leave(window.banco.code);
    QCOMPARE(window.banco.name->text(), QStringLiteral("BANCO DO BRASIL"));
    QCOMPARE(window.lblTotal->text(), QStringLiteral("10,00"));

    // A code nobody has: no name, and the search runs with the code as typed.
    typeOver(window.banco.code, QStringLiteral("99"));
    leave(window.banco.code);
    QCOMPARE(window.banco.name->text(), QString());
    QCOMPARE(window.lblQtde->text(), QStringLiteral("00"));

    // Switching to another program is no leaving of the field.
    window.banco.code->selectAll();
    // The field is emptied so that the two ways of losing focus can be told apart: after a switch
    // of program it stays empty, after a real leaving it goes back to 0.
    QTest::keyClick(window.banco.code, Qt::Key_Backspace);
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window.banco.code, &away);
    QCOMPARE(window.banco.code->text(), QString());
    leave(window.banco.code);
    QCOMPARE(window.banco.code->text(), QStringLiteral("0"));

    window.banco.check->setChecked(false);
    QVERIFY(!window.banco.code->isEnabled());
}

void tst_ReportWindow::badDateStopsTheSearch()
{
    addTitle(1, 10);
    TfrmRelTitulos window;
    QCOMPARE(window.lblQtde->text(), QStringLiteral("01"));
    // The table is emptied behind the window's back, so a search that ran in spite of the bad date
    // would clear the grid. One row left proves that none did.
    tests::exec(QStringLiteral("delete from contasreceber"));
    window.dt1->clear();
    QCOMPARE(window.dt1->typed(), QStringLiteral("  /  /    "));
    // The answer is queued before the click, because the message comes up while the click is still
    // being handled.
    tests::dialogs().answer(Button::Ok);
    window.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'  /  /    ' não é uma data válida")});
    // Nothing was queried: the grid still shows the last search.
    QCOMPARE(window.DBGrid1->model()->rowCount(), 1);
}

void tst_ReportWindow::listingPrintsHeaderRowsAndTotals()
{
    addTitle(1, 1234.5);
    addTitle(2, 0.5);
    TfrmRelTitulos window;
    QString paper;
    // Set before the click, since the preview opens during it. The handler copies the page into
    // paper while the dialog still exists, then rejects it so that the click can return.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *dialog) {
        paper = tests::paperText(tests::previewJob(dialog));
        return int(QDialog::Rejected);
    });
    window.btnImprimir->click();
    // Accents are gone on paper: "Relação de Títulos" prints as "Relacao de Titulos". The total is
    // 1234,50 + 0,50 = 1.235,00.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  26+9..69+1       8  Relacao de Titulos\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 14/02/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  83..85+5        64  Valor\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..4+2          64  000001\n"
        u"06  80+7..85+3      64  1.234,50\n"
        u"07  1..4+2          64  000002\n"
        u"07  83+5..85+3      64  0,50\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..6            33  Total:\n"
        u"09  81..88          33  1.235,00\n"));
}

void tst_ReportWindow::enterOnGridActsAsDoubleClick()
{
    addTitle(1, 10);
    TfrmRelTitulos window;
    // The opening search has already filled the grid with one row. Expecting exactly 1 also
    // catches a key that chooses the row twice.
    QTest::keyClick(window.DBGrid1, Qt::Key_Return);
    QCOMPARE(window.chosen, 1);
}

TARVELO_TEST_MAIN(tst_ReportWindow)
#include "tst_reportwindow.moc"
