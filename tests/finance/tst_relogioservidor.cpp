// Rows several workstations share are dated by the database server's clock,
// so a workstation whose clock is wrong cannot settle a title, return a
// cheque or book an expense on another day than the rest of the shop.

#include "tests/finance/chequefixture.h"

#include "core/finance/holderlog.h"
#include "finance/cashdesk/receipts.h"
#include "finance/cheques/chequemoves.h"
#include "finance/payroll/employeepayments.h"
#include "platform/connection.h"

using namespace Qt::StringLiterals;

// Each data row pairs an operation with a query that reads back the dates it wrote. The test sets
// the server's clock to 05/04/2026 while the workstation stays at 16/03/2026, so a date taken from
// the wrong clock is twenty days off and cannot match by chance.
class TestRelogioServidor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void datasDoServidor_data();
    void datasDoServidor();
};

namespace {

// The server's day, twenty days after the workstation's (tests::kNow).
const QDateTime kServer(QDate(2026, 4, 5), QTime(9, 15, 0));

using Operation = std::function<void(const finance::HolderLog &)>;

} // namespace

// QFETCH and addColumn pass values through QVariant's type system, which needs the type declared.
// The macro specialises a Qt template, so it must stand outside the unnamed namespace and before
// the first use.
Q_DECLARE_METATYPE(Operation)

void TestRelogioServidor::init()
{
    // The base class and the seed come first, then the rows the operations name: account 40 for
    // the expense, cheque 10 for the return, cheque 11 for the rest. contaspagar is emptied
    // because the expense query has no condition and must find just the row it booked.
    tests::TestCase::init();
    chequefixture::seed();
    tests::truncate({u"contaspagar"_s});
    tests::registered(tests::Register::Account, {40});
    chequefixture::cheque(10, 1, 1, "2026-04-10", "150", "000101", u"CDP"_s);
    chequefixture::cheque(11, 2, 2, "2026-03-20", "90", "000202", u"CP"_s);
    tests::exec(u"update contasreceber set CodDeposito = 3, QtDevolucao = 0 where codrec = 10"_s);
}

void TestRelogioServidor::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestRelogioServidor::datasDoServidor_data()
{
    namespace cheques = finance::cheques;
    namespace cashdesk = finance::cashdesk;
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("dates"); // the dates the operation wrote, as a query gives them

    QTest::newRow("recebimento total")
        << Operation([](const auto &log) { cashdesk::receiveInFull(log, platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, 11), u"1"_s); })
        << u"select dtquitacao from contasreceber where codrec = 11"_s;
    // A part payment writes two dates, the settlement and the start of the title holding the
    // balance, found through CodRecOrig. They come back as one text joined by a space.
    QTest::newRow("recebimento parcial: baixa e saldo")
        << Operation([](const auto &log) {
               cashdesk::receivePartially(log, platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, 11),
                                          platform::Money(40));
           })
        << u"select concat(max(dtquitacao), ' ', max(case when CodRecOrig = 11 then "
           "dtfaturamento end)) from contasreceber"_s;
    // A QCOMPARE that fails in here leaves only the lambda; the test is still marked as failed,
    // but its later checks run.
    QTest::newRow("devolução do cheque")
        << Operation([](const auto &log) { QCOMPARE(cheques::returnCheque(log, chequefixture::asNow(10)), 1); })
        << u"select DtDevolucao from contasreceber where codrec = 10"_s;
    QTest::newRow("recebimento em mãos")
        << Operation([](const auto &log) { cheques::receiveInHand(log, chequefixture::asNow(11)); })
        << u"select dtquitacao from contasreceber where codrec = 11"_s;
    QTest::newRow("conciliação")
        << Operation([](const auto &log) { cheques::conciliate(log, chequefixture::asNow(11)); })
        << u"select dtquitacao from contasreceber where codrec = 11"_s;
    // The lambda runs long after this loop has ended, so it captures the pointer by value.
    for (const cheques::BatchKind *kind : {&cheques::Custody, &cheques::Deposit}) {
        QTest::addRow("lote salvo (%s)", qPrintable(kind->table))
            << Operation([kind](const auto &log) {
                   const qint64 batch = cheques::openBatch(*kind);
                   cheques::addToBatch(*kind, batch, 11);
                   // The batch itself carries the workstation's day on purpose: a settlement date
                   // copied from it would read 16/03 and fail.
                   cheques::saveBatch(*kind, batch, {.numBanco = 341, .date = tests::kNow.date()}, log,
                                     chequefixture::storedTotal(*kind, batch));
               })
            << u"select dtquitacao from contasreceber where codrec = 11"_s;
    }
    QTest::newRow("despesa de funcionário")
        << Operation([](const auto &) {
               finance::bookPaidToEmployee({.codfunc = 12,
                                            .valor = platform::Money(25),
                                            .moeda = 1,
                                            .historico = u"ALMOCO"_s,
                                            .codconta = 40,
                                            .codbanco = 1});
           })
        << u"select concat_ws(' ', dtlancamento, dtvencimento, dtpagamento) from contaspagar"_s;
}

void TestRelogioServidor::datasDoServidor()
{
    QFETCH(Operation, operation);
    QFETCH(QString, dates);
    // The server's clock is set before the holder log is opened and stays set until the function
    // returns, so the log and the operation both work under it.
    tests::ServerClock server(kServer);
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    {
        // A long job opens the connection again; the server's clock goes on.
        platform::LongJob job;
        operation(*log);
    }
    // Each date is compared by itself, so one wrong date among several is enough to fail.
    const QStringList written = tests::scalar(dates).toString().split(u' ');
    QVERIFY(!written.isEmpty());
    for (const QString &date : written)
        QCOMPARE(date, kServer.date().toString(Qt::ISODate));
    // The holder log of the move is the server's too.
    if (tests::scalar(u"select count(*) from portador"_s).toInt() > 0)
        QCOMPARE(tests::scalar(u"select min(DtPorte) from portador"_s).toDate(), kServer.date());
}

TARVELO_TEST_MAIN(TestRelogioServidor)
#include "tst_relogioservidor.moc"
