/*
 * Checks the list of customers in default: which titles it takes in, how late each one is, the
 * total, the search by name and the printout. A title counts when it fell due before the first day
 * of the server's current month, is not settled and belongs to a registered customer. The form
 * reads its rows as it is built, so titles and server clock must be set before it is created; a
 * later change of the clock shows after btnAtualizar is clicked.
 */
#include "reports/receivables/tfrmrelacaoinadimplencia.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace receivablefixture;

namespace {

// On 16/03/2026: PEDRO owes since 10/01, JOAO since 28/02 and an order
// billed but not split yet (installment 0) due 15/02. Not in default: MARIA's
// title due on the first of the month, JOAO's title settled, a title of a
// customer no longer registered.
void seedTitles()
{
    const auto open = [](int codcli, int numped, const char *parcela, QDate due, double value) {
        // Billing is put 30 days before the due date, which gives the dates expected in the grid:
        // due 10/01/2026, billed 11/12/2025.
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("numped"), numped},
               {QStringLiteral("parcela"), QString::fromLatin1(parcela)},
               {QStringLiteral("dtfaturamento"), due.addDays(-30)}, {QStringLiteral("dtvencimento"), due},
               {QStringLiteral("vlliq"), value}});
    };
    open(10, 101, "1", day(28, 2), 100);
    open(11, 102, "1", day(1), 200);
    open(12, 103, "2", day(10, 1), 250.5);
    open(10, 104, "0", day(15, 2), 30);
    // The titles to be left out have values of their own, 200, 999 and 888, so one that slipped in
    // could be told from the total.
    open(99, 105, "1", day(1, 2), 999);
    const qint64 settled = title({{QStringLiteral("codcli"), 10}, {QStringLiteral("numped"), 106},
                                  {QStringLiteral("parcela"), QStringLiteral("1")},
                                  {QStringLiteral("dtvencimento"), day(1, 2)}, {QStringLiteral("vlliq"), 888}});
    // The title is created open and then settled by the key that title returned. It is due 01/02,
    // so the settlement date alone keeps it out.
    tests::exec(QStringLiteral("update contasreceber set dtquitacao = '2026-03-02' where codrec = ?"), {settled});
}

} // namespace

class tst_Inadimplencia : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void overdueBeforeTheMonthOldestFirst();
    void firstDayOfAMonth();
    void nothingInDefault();
    void atualizarReadsAgainForEveryCustomer();
    void printout();
};

void tst_Inadimplencia::init()
{
    // The registers go in after the base set-up, and titles are left to each test, so that
    // nothingInDefault can run without them.
    TestCase::init();
    registers();
}

void tst_Inadimplencia::overdueBeforeTheMonthOldestFirst()
{
    seedTitles();
    TfrmRelacaoInadimplencia w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Inadimplencia"));
    // The delay in the last column counts days up to 16/03/2026: from 10/01 that is 21 + 28 + 16 =
    // 65. The oldest due date comes first, whatever the customer.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("12|PEDRO|103|2|11/12/2025|10/01/2026|250,50|65"),
                          QStringLiteral("10|JOAO|104|0|16/01/2026|15/02/2026|30,00|29"),
                          QStringLiteral("10|JOAO|101|1|29/01/2026|28/02/2026|100,00|16")}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 380,50"));
    // The field turns the text into capitals, and the total follows the filter: 30 + 100 = 130.
    type(w.edtCliente, QStringLiteral("jo"));
    QCOMPARE(w.edtCliente->text(), QStringLiteral("JO"));
    QCOMPARE(w.qryInadimplencia->RecordCount(), 2);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 130,00"));
}

void tst_Inadimplencia::firstDayOfAMonth()
{
    seedTitles();
    // On 01/04, the server's day, MARIA's title due 01/03 is in default, and
    // so is everything due up to 31/03.
    title({{QStringLiteral("codcli"), 11}, {QStringLiteral("dtvencimento"), day(31)}, {QStringLiteral("vlliq"), 5}});
    // Due on the first of the current month itself, this title marks the limit and must stay out.
    title({{QStringLiteral("codcli"), 11}, {QStringLiteral("dtvencimento"), day(1, 4)}, {QStringLiteral("vlliq"), 7}});
    // The clock is set before the form is built, because the constructor already reads the list.
    tests::ServerClock server(QDateTime(day(1, 4), QTime(8, 0)));
    TfrmRelacaoInadimplencia w;
    QCOMPARE(w.qryInadimplencia->RecordCount(), 5);
    // The three older titles make 380,50; with MARIA's 200 and the 5 due on 31/03 that is 585,50.
    QCOMPARE(w.lblTotal->text(), QStringLiteral("R$ 585,50"));
}

void tst_Inadimplencia::nothingInDefault()
{
    TfrmRelacaoInadimplencia w;
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    // An empty list leaves the total blank, not R$ 0,00.
    QCOMPARE(w.lblTotal->text(), QString());
}

void tst_Inadimplencia::atualizarReadsAgainForEveryCustomer()
{
    seedTitles();
    TfrmRelacaoInadimplencia w;
    type(w.edtCliente, QStringLiteral("PE"));
    QCOMPARE(w.qryInadimplencia->RecordCount(), 1);
    // A day later on the server the delays have grown by one; the name is emptied.
    tests::ServerClock server(tests::kNow.addDays(1));
    // One click clears the name, so all three rows come back, and reads the server's day again, so
    // PEDRO's delay goes from 65 to 66.
    w.btnAtualizar->click();
    QCOMPARE(w.edtCliente->text(), QString());
    QCOMPARE(gridRows(w.DBGrid1).first(), QStringLiteral("12|PEDRO|103|2|11/12/2025|10/01/2026|250,50|66"));
    QCOMPARE(w.qryInadimplencia->RecordCount(), 3);
}

void tst_Inadimplencia::printout()
{
    seedTitles();
    TfrmRelacaoInadimplencia w;
    const QStringList texts = reportTexts([&] { w.btnImprimir->click(); });
    QCOMPARE(texts.mid(0, 10),
             (QStringList{QStringLiteral("Relatório de Inadimplencia"), QStringLiteral("Página 1 de 1"),
                          QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Pedido"),
                          QStringLiteral("Parc."), QStringLiteral("Dt Fatura"), QStringLiteral("Vencimento"),
                          QStringLiteral("Atraso"), QStringLiteral("Valor")}));
    // After ten heading texts each row takes eight, so the rows start at 10, 18 and 26. On paper
    // the delay comes before the value, the reverse of the grid.
    QCOMPARE(texts.mid(10, 8).join(u'|'), QStringLiteral("12|PEDRO|103|2|11/12/2025|10/01/2026|65|250,50"));
    // With no length given, mid runs to the end, so this also proves that nothing is printed after
    // the total.
    QCOMPARE(texts.mid(26).join(u'|'), QStringLiteral("10|JOAO|101|1|29/01/2026|28/02/2026|16|100,00|Total:|380,50"));
}

TARVELO_TEST_MAIN(tst_Inadimplencia)
#include "tst_inadimplencia.moc"
