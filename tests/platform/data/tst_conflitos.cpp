#include "tests/support/testsupport.h"

#include "platform/connection.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <semaphore>
#include <thread>

// Two workstations on one server: a second connection, in a thread of its
// own, takes row locks the program's connection then runs into.
namespace {

class OtherStation
{
public:
    // Locks `rows` (a where condition) in a transaction of its own and keeps
    // them until release(); `thenLock`, when given, is updated after
    // go() and the transaction committed, else it is rolled back at release().
    OtherStation(QString rows, QString thenLock)
        : m_rows(std::move(rows)), m_thenLock(std::move(thenLock)), m_thread([this] { work(); })
    {
        m_locked.acquire();
    }
    ~OtherStation()
    {
        release();
        m_thread.join();
    }
    void go() { m_go.release(); }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_go.release();
        }
    }
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }

private:
    void work()
    {
        platform::Connection c(QStringLiteral("OutraEstacao"));
        tests::TestDatabase::pointAt(c);
        try {
            c.open();
            c.startTransaction();
            c.execute(QStringLiteral("update conflito set v = v + 1 where ") + m_rows, {});
            m_holding = true;
            m_locked.release();
            m_go.acquire();
            if (m_thenLock.isEmpty()) {
                c.rollback();
            } else {
                c.execute(QStringLiteral("update conflito set v = v + 1 where ") + m_thenLock, {});
                c.commit();
            }
        } catch (const platform::DatabaseError &e) {
            m_error = e.message();
            m_failed = true;
            if (!m_holding)
                m_locked.release();
        }
    }

    QString m_rows, m_thenLock, m_error;
    std::binary_semaphore m_locked{0}, m_go{0};
    bool m_released = false;
    bool m_failed = false;
    bool m_holding = false;
    std::thread m_thread;
};

// Gives the other station a moment to ask for the row the program holds.
// Which of the two asks last does not change the outcome: the one closing
// the cycle meets it, and the server undoes the transaction that changed
// fewer rows, the program's.
void letOtherWait()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000 &&
           tests::scalar(QStringLiteral("select count(*) from information_schema.innodb_trx "
                                        "where trx_state = 'LOCK WAIT'"))
                   .toInt() == 0)
        QThread::msleep(5);
}

int value(int id)
{
    return tests::scalar(QStringLiteral("select v from conflito where id = ?"), {id}).toInt();
}

} // namespace

class tst_Conflitos : public tests::TestCase
{
    Q_OBJECT

    platform::Connection &c = tests::TestDatabase::connection();
    QStringList m_shown;
    std::function<void(const QString &)> m_hook;

private Q_SLOTS:
    void initTestCase()
    {
        tests::exec(QStringLiteral("create table conflito (id int primary key, v int not null) engine = InnoDB"));
    }

    void init()
    {
        tests::TestCase::init();
        tests::exec(QStringLiteral("delete from conflito"));
        tests::exec(QStringLiteral("insert into conflito select seq, 0 from seq_1_to_50"));
        m_shown.clear();
        m_hook = c.onError;
        c.onError = [this](const QString &message) { m_shown << message; };
    }

    void cleanup()
    {
        c.onError = m_hook;
        tests::exec(QStringLiteral("set session innodb_lock_wait_timeout = default"));
        tests::TestCase::cleanup();
    }

    // The program's transaction closes a cycle with another workstation's,
    // which has changed more rows, so the server undoes the program's. It is
    // run again whole, unseen, after the other one ends: each change counted
    // once, none of the first run's left behind.
    void deadlockIsRunAgainWhole()
    {
        OtherStation other(QStringLiteral("id between 2 and 50"), QStringLiteral("id = 1"));
        int runs = 0;
        platform::retryOnConflict(&c, [&] {
            ++runs;
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            if (runs == 1) {
                other.go();
                letOtherWait();
            }
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
            transaction.commit();
        });
        QCOMPARE(runs, 2);
        QCOMPARE(m_shown, QStringList());
        QVERIFY(!other.failed());
        QCOMPARE(value(1), 11);
        QCOMPARE(value(2), 11);
        QCOMPARE(value(3), 1);
        QVERIFY(!c.inTransaction());
    }

    // A transaction begun to read committed rows sees a row another
    // workstation commits meanwhile; the next one, at the connection's own
    // level, keeps to what its first read saw.
    void readCommittedHoldsForItsTransactionOnly()
    {
        platform::Connection other(QStringLiteral("OutraEstacao"));
        tests::TestDatabase::pointAt(other);
        other.open();
        const auto rows = [] { return tests::scalar(QStringLiteral("select count(*) from conflito")).toInt(); };
        for (const auto isolation : {platform::Isolation::ReadCommitted, platform::Isolation::AsConnection}) {
            platform::Transaction transaction(&c, isolation);
            const int before = rows();
            other.execute(QStringLiteral("insert into conflito (id, v) values (?, 0)"),
                          {isolation == platform::Isolation::ReadCommitted ? 101 : 102});
            QCOMPARE(rows(), isolation == platform::Isolation::ReadCommitted ? before + 1 : before);
            transaction.commit();
        }
        QCOMPARE(rows(), 52);
    }

    // A lock held past the server's wait: the second wait in a row is shown
    // once and fails the operation with nothing of it written; a lock given
    // back after the first wait lets the second run through unseen.
    void lockWaitTimeout_data()
    {
        QTest::addColumn<int>("heldRuns");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("shown");
        QTest::newRow("freed after the first wait") << 1 << true << 0;
        QTest::newRow("held through both runs") << 2 << false << 1;
    }
    void lockWaitTimeout()
    {
        QFETCH(int, heldRuns);
        QFETCH(bool, written);
        QFETCH(int, shown);
        tests::exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        OtherStation other(QStringLiteral("id = 1"), {});
        int runs = 0;
        bool failed = false;
        try {
            platform::retryOnConflict(&c, [&] {
                if (++runs > heldRuns)
                    other.release();
                platform::Transaction transaction(&c);
                c.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
                c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
                transaction.commit();
            });
        } catch (const platform::TransactionConflict &e) {
            failed = true;
            QVERIFY(e.shown());
            QVERIFY2(e.message().contains(QLatin1String("Lock wait timeout")), qPrintable(e.message()));
        }
        other.release();
        QCOMPARE(runs, 2);
        QCOMPARE(failed, !written);
        QCOMPARE(m_shown.size(), shown);
        QCOMPARE(value(2), written ? 10 : 0);
        QCOMPARE(value(1), written ? 10 : 0);
    }

    // Code that catches the conflict and carries on cannot commit the part of
    // the transaction the server kept (a lock wait timeout undoes only its
    // statement): the commit fails and undoes it all.
    void caughtConflictCommitsNothing()
    {
        tests::exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        OtherStation other(QStringLiteral("id = 1"), {});
        {
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
            try {
                c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
                QFAIL("a trava da outra estação não foi esperada");
            } catch (const platform::TransactionConflict &e) {
                QVERIFY(e.shown());
            }
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, transaction.commit());
        }
        other.release();
        QCOMPARE(value(2), 0);
        QVERIFY(!c.inTransaction());
    }
};

TARVELO_TEST_MAIN(tst_Conflitos)
#include "tst_conflitos.moc"
