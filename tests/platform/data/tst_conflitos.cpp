#include "tests/support/testsupport.h"
#include "tests/support/refusedcommits.h"

#include "platform/conflicterrors.h"
#include "platform/connection.h"
#include "platform/data/query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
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

// A database of its own on the first two nodes of a database cluster
// (scripts/cluster, its folder named by TARVELO_TEST_CLUSTER), with the table
// conflito of rows 1 and 2; not ready without a cluster.
class Cluster
{
public:
    Cluster()
    {
        const QString dir = qEnvironmentVariable("TARVELO_TEST_CLUSTER");
        if (dir.isEmpty())
            return;
        const auto read = [&](const char *name) {
            QFile file(dir + u'/' + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
        };
        const int port = read("port").isEmpty() ? 23900 : read("port").toInt();
        m_password = read("root-password");
        m_database = tests::TestDatabase::name() + QStringLiteral("_cluster");
        for (int n = 0; n < 3; ++n) {
            auto node = std::make_unique<platform::Connection>(QStringLiteral("no%1_%2").arg(n + 1).arg(quintptr(this)));
            node->setServer(QStringLiteral("127.0.0.1"));
            node->setPort(port + (n == 2 ? 0 : n)); // the third: another workstation on the first node
            node->setPassword(read("root-password"));
            node->setDatabase(QString());
            m_nodes.push_back(std::move(node));
        }
        platform::Connection &a = *m_nodes[0];
        a.open();
        a.onError = [this](const QString &message) { m_shown << message; };
        a.execute(QStringLiteral("drop database if exists `%1`").arg(m_database), {});
        a.execute(QStringLiteral("create database `%1`").arg(m_database), {});
        // The other nodes apply the new database in the cluster's order, a
        // moment later: the connections wait for it.
        for (auto &node : m_nodes) {
            node->setDatabase(m_database);
            QElapsedTimer timer;
            timer.start();
            for (;;) {
                try {
                    node->open();
                    break;
                } catch (const platform::DatabaseError &) {
                    if (timer.elapsed() > 10000)
                        throw;
                    QThread::msleep(20);
                }
            }
        }
        a.execute(QStringLiteral("create table conflito (id int primary key, v int not null) engine = InnoDB"), {});
        a.execute(QStringLiteral("insert into conflito values (1, 0), (2, 0)"), {});
        // The other node changes the rows as the first wrote them: it waits
        // until it has applied what the cluster committed before.
        m_nodes[1]->execute(QStringLiteral("set session wsrep_sync_wait = 15"), {});
    }
    ~Cluster()
    {
        if (m_nodes.empty())
            return;
        try {
            m_nodes[2]->execute(QStringLiteral("drop database if exists `%1`").arg(m_database), {});
        } catch (const platform::DatabaseError &) {
        }
    }
    bool ready() const { return !m_nodes.empty(); }
    // Points `connection` (made on another thread, say) at node `n`'s
    // database.
    void pointAt(platform::Connection &connection, int n) const
    {
        connection.setServer(QStringLiteral("127.0.0.1"));
        connection.setPort(m_nodes[size_t(n)]->port());
        connection.setPassword(m_password);
        connection.setDatabase(m_database);
    }
    platform::Connection &node(int n) { return *m_nodes[size_t(n)]; }
    QStringList shown() const { return m_shown; }
    // Until the read, on the first node, gives 1: another node's commit has
    // reached it.
    void waitForFirstNode(const QString &sql)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            platform::StatementResult r = m_nodes[2]->execute(sql, {});
            if (r.next() && r.value(0).toInt() == 1)
                return;
            QThread::msleep(5);
        }
    }
    // Rows 1 and 2's values as every node holds them once all is applied;
    // "differ" when two nodes do not agree.
    QString values()
    {
        return everyNode(QStringLiteral("select group_concat(v order by id) from conflito"));
    }
    // The first value of the read on every node once all is applied; "differ"
    // when two nodes do not agree.
    QString everyNode(const QString &sql)
    {
        QStringList seen;
        for (auto &node : m_nodes) {
            node->execute(QStringLiteral("set session wsrep_sync_wait = 1"), {});
            platform::StatementResult r = node->execute(sql, {});
            seen << (r.next() ? r.value(0).toString() : QString());
        }
        seen.removeDuplicates();
        return seen.size() == 1 ? seen.first() : QStringLiteral("differ: ") + seen.join(u'|');
    }

private:
    QString m_database;
    QString m_password;
    std::vector<std::unique_ptr<platform::Connection>> m_nodes;
    QStringList m_shown;
};

// A table whose trigger reports its own body broken (error 1710, as the
// server reports a trigger it cannot read) while gatilho_estado says so.
void createTriggerReportingBroken(platform::Connection &c)
{
    c.execute(QStringLiteral("create table if not exists gatilho (id int primary key, v int) engine = InnoDB"), {});
    c.execute(QStringLiteral("create table if not exists gatilho_estado (quebrado int) engine = InnoDB"), {});
    c.execute(QStringLiteral("delete from gatilho"), {});
    c.execute(QStringLiteral("delete from gatilho_estado"), {});
    c.execute(QStringLiteral("insert into gatilho_estado values (1)"), {});
    c.execute(QStringLiteral("create or replace trigger tg_gatilho before insert on gatilho for each row "
                             "if (select quebrado from gatilho_estado) = 1 then "
                             "signal sqlstate 'HY000' set mysql_errno = 1710, message_text = "
                             "'Trigger ''tg_gatilho'' has an error in its body: ''erro de sintaxe'''; "
                             "end if"),
              {});
}

// A trigger long enough that reading it when its table is opened takes a
// while, keeping a total beside its rows as the kept totals do.
void createLongTrigger(platform::Connection &c)
{
    c.execute(QStringLiteral("create table registro (id int auto_increment primary key, v int not null) engine = InnoDB"), {});
    c.execute(QStringLiteral("create table registro_soma (k int primary key, total bigint not null) engine = InnoDB"), {});
    QString body;
    for (int i = 1; i <= 400; ++i)
        body += QStringLiteral("if NEW.v = -%1 then set @registro = concat('caso ', %1, ' de ', NEW.id); end if;\n").arg(i);
    c.execute(QStringLiteral("create trigger tg_registro after insert on registro for each row begin\n") + body +
                  QStringLiteral("insert into registro_soma (k, total) select 1, NEW.v from dual where NEW.v > 0 "
                                 "on duplicate key update registro_soma.total = registro_soma.total + values(total);\n"
                                 "end"),
              {});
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

    // The statements a transaction sends, as recorded to be sent again raw,
    // carry its isolation: sent again, they read what the program's read.
    void recordedStatementsCarryTheIsolation()
    {
        QStringList sent;
        c.onStatement = [&](const QString &sql, const QVariantList &) { sent << sql.simplified(); };
        const auto stop = qScopeGuard([&] { c.onStatement = nullptr; });
        for (const auto isolation : {platform::Isolation::ReadCommitted, platform::Isolation::AsConnection}) {
            platform::Transaction transaction(&c, isolation);
            transaction.commit();
        }
        QCOMPARE(sent, (QStringList{QStringLiteral("set transaction isolation level read committed"),
                                    QStringLiteral("begin"), QStringLiteral("commit"), QStringLiteral("begin"),
                                    QStringLiteral("commit")}));
    }

    // A lock held past the server's wait: a wait in the last run is shown
    // once and fails the operation with nothing of it written; a lock given
    // back after the first wait lets the next run through unseen.
    void lockWaitTimeout_data()
    {
        QTest::addColumn<int>("heldRuns");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("shown");
        QTest::newRow("freed after the first wait") << 1 << true << 0;
        QTest::newRow("held through every run") << platform::kLockWaitRuns << false << 1;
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
            // In Portuguese, not in the server's words.
            QVERIFY2(e.message().startsWith(QStringLiteral("Os dados desta gravação estão presos por outra estação")),
                     qPrintable(e.message()));
        }
        other.release();
        QCOMPARE(runs, written ? 2 : platform::kLockWaitRuns);
        QCOMPARE(failed, !written);
        QCOMPARE(m_shown.size(), shown);
        QCOMPARE(value(2), written ? 10 : 0);
        QCOMPARE(value(1), written ? 10 : 0);
    }

    // A conflict found at once (a deadlock, another cluster node's commit)
    // is run again more times than a lock wait, which has kept the user
    // waiting each time: on a busy cluster the same rows meet again and
    // again for a moment. The server refuses the first `refused` runs, inside
    // a transaction or a statement of its own; only a refusal in the last
    // run is shown, with nothing of the work written.
    void deadlocksRunMoreTimesThanLockWaits_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("written");
        for (const bool inTransaction : {true, false}) {
            const char *where = inTransaction ? "transaction" : "statement";
            QTest::addRow("%s, past the lock waits' runs", where) << inTransaction << platform::kLockWaitRuns + 2 << true;
            QTest::addRow("%s, every run", where) << inTransaction << platform::kConflictRuns << false;
        }
    }
    void deadlocksRunMoreTimesThanLockWaits()
    {
        QFETCH(bool, inTransaction);
        QFETCH(int, refused);
        QFETCH(bool, written);
        // The count lives in the session, which no rollback gives back.
        tests::exec(QStringLiteral(
            "create or replace procedure recusa_com_deadlock() begin"
            " if @recusas > 0 then set @recusas = @recusas - 1;"
            " signal sqlstate '40001' set mysql_errno = 1213,"
            " message_text = 'Deadlock found when trying to get lock; try restarting transaction';"
            " end if; update conflito set v = v + 10 where id = 1; end"));
        c.execute(QStringLiteral("set @recusas = ?"), {refused});
        int runs = 0;
        bool failed = false;
        try {
            platform::retryOnConflict(&c, [&] {
                ++runs;
                if (!inTransaction) {
                    c.execute(QStringLiteral("call recusa_com_deadlock()"), {});
                    return;
                }
                platform::Transaction transaction(&c);
                c.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
                c.execute(QStringLiteral("call recusa_com_deadlock()"), {});
                transaction.commit();
            });
        } catch (const platform::TransactionConflict &e) {
            failed = true;
            QVERIFY(e.shown());
        }
        QCOMPARE(tests::scalar(QStringLiteral("select @recusas")).toInt(), written ? 0 : refused - platform::kConflictRuns);
        QCOMPARE(runs, inTransaction ? (written ? refused + 1 : platform::kConflictRuns) : 1);
        QCOMPARE(failed, !written);
        QCOMPARE(m_shown.size(), written ? 0 : 1);
        QCOMPARE(value(1), written ? 10 : 0);
        QCOMPARE(value(2), written && inTransaction ? 10 : 0);
    }

    // The commit itself refused (as a cluster refuses one that another
    // node's transaction beat to its rows): the transaction is run again
    // whole, unseen, and its change is counted once.
    void conflictAtCommitIsRunAgain()
    {
        const tests::RefusedCommits refused(1, &c);
        int runs = 0;
        platform::retryOnConflict(&c, [&] {
            ++runs;
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            transaction.commit();
        });
        QCOMPARE(refused.refused(), 1);
        QCOMPARE(runs, 2);
        QCOMPARE(m_shown, QStringList());
        QCOMPARE(value(1), 10);
        QVERIFY(!c.inTransaction());
    }

    // The server leaves the transaction without the statement that met it
    // being told (on a cluster node, an abort reported to a statement whose
    // report went unread; here the session's transaction is rolled back on
    // its own connection, behind the program): the statements after it would
    // be kept each on its own and the commit would find nothing to commit.
    // The next statement, or the commit, finds the server out of the
    // transaction and counts it as a conflict: the work is run again whole,
    // or, outside a run again, refused with a message; never taken for done.
    void transactionLeftSilently_data()
    {
        QTest::addColumn<bool>("retried");
        QTest::addColumn<bool>("beforeCommit");
        for (const bool retried : {true, false}) {
            for (const bool beforeCommit : {false, true})
                QTest::addRow("%s, %s", retried ? "run again" : "on its own",
                              beforeCommit ? "before the commit" : "between statements")
                    << retried << beforeCommit;
        }
    }
    void transactionLeftSilently()
    {
        QFETCH(bool, retried);
        QFETCH(bool, beforeCommit);
        const auto undo = [&] {
            QSqlQuery q(c.database_());
            QVERIFY(q.exec(QStringLiteral("rollback")));
        };
        int runs = 0;
        QString failed;
        const auto work = [&] {
            ++runs;
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            if (runs == 1 && !beforeCommit)
                undo();
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
            if (runs == 1 && beforeCommit)
                undo();
            transaction.commit();
        };
        try {
            if (retried)
                platform::retryOnConflict(&c, work);
            else
                work();
        } catch (const platform::TransactionConflict &e) {
            QVERIFY(e.shown());
            failed = e.message();
        }
        QCOMPARE(runs, retried ? 2 : 1);
        QCOMPARE(failed, retried ? QString() : QStringLiteral("O servidor desfez a gravação; nada foi gravado. Tente de novo."));
        QCOMPARE(m_shown, retried ? QStringList() : QStringList{failed});
        QCOMPARE(value(1), retried ? 10 : 0);
        QCOMPARE(value(2), retried ? 10 : 0);
        QVERIFY(!c.inTransaction());
    }

    // Which errors count as a conflict, to be run again, on a single server
    // and on a node of a database cluster: on a node, also what a statement
    // reports when another node's commit undoes its transaction halfway
    // through it; on a single server those are real faults, shown at once.
    // (Runs without a cluster: the classification alone.)
    void conflictCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("onNode");
        const auto row = [](const char *name, int code, const char *text, bool onServer, bool onNode) {
            QTest::newRow(name) << code << QString::fromUtf8(text) << onServer << onNode;
        };
        row("deadlock", 1213, "Deadlock found when trying to get lock; try restarting transaction", true, true);
        row("lock wait", 1205, "Lock wait timeout exceeded; try restarting transaction", true, true);
        row("row changed since read", 1020, "Record has changed since last read in table 'conflito'", true, true);
        row("auto-increment lock", 1467, "Failed to read auto-increment value from storage engine", true, true);
        row("trigger broken, named", 1710, "Trigger 'tg' has an error in its body: 'x'", false, true);
        row("trigger broken, unnamed", 1711, "Unknown trigger has an error in its body: 'x'", false, true);
        row("trigger body cut short", 1064, "Trigger 'tg' has an error in its body: 'You have an error in your SQL syntax'", false, true);
        row("plain syntax error", 1064, "You have an error in your SQL syntax; check the manual", false, false);
        row("table missing", 1146, "Table 'banco.registro_soma' doesn't exist", false, true);
        row("statement interrupted", 1317, "Query execution was interrupted", false, true);
        row("duplicate key", 1062, "Duplicate entry '1' for key 'PRIMARY'", false, false);
        row("column cannot be null", 1048, "Column 'v' cannot be null", false, false);
        row("connection lost", 2013, "Lost connection to server during query", false, false);
    }
    void conflictCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, onServer);
        QFETCH(bool, onNode);
        QCOMPARE(platform::isConflictError(code, text, false), onServer);
        QCOMPARE(platform::isConflictError(code, text, true), onNode);
    }

    // A refused commit of a transaction that is not to be run again is
    // shown, and leaves nothing of it behind for the next transaction to
    // commit.
    void refusedCommitLeavesNothing()
    {
        const tests::RefusedCommits refused(1, &c);
        {
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            QVERIFY_THROWS_EXCEPTION(platform::TransactionConflict, transaction.commit());
        }
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(!c.inTransaction());
        platform::Transaction next(&c);
        c.execute(QStringLiteral("update conflito set v = v + 1 where id = 2"), {});
        next.commit();
        QCOMPARE(value(1), 0);
        QCOMPARE(value(2), 1);
    }

    // A statement of its own is its own transaction: one the server undid
    // for a conflict runs again, unseen.
    void statementOfItsOwnIsRunAgain()
    {
        tests::exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        OtherStation other(QStringLiteral("id = 1"), {});
        int statements = 0;
        c.onStatement = [&](const QString &, const QVariantList &) {
            if (++statements == 2)
                other.release();
        };
        c.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
        c.onStatement = nullptr;
        QCOMPARE(statements, 2);
        QCOMPARE(m_shown, QStringList());
        QCOMPARE(value(1), 10);
    }

    // Two workstations on two nodes of a database cluster (scripts/cluster,
    // its folder named by TARVELO_TEST_CLUSTER) change one row: the one that
    // commits second is refused by the cluster at its commit, and its
    // transaction is run again whole, unseen, counting each change once.
    void clusterRefusesTheSecondCommit()
    {
        Cluster cluster;
        if (!cluster.ready())
            QSKIP("sem cluster: TARVELO_TEST_CLUSTER nomeia a pasta de scripts/cluster");
        platform::Connection &a = cluster.node(0), &b = cluster.node(1);
        int runs = 0;
        platform::retryOnConflict(&a, [&] {
            ++runs;
            platform::Transaction transaction(&a);
            a.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            if (runs == 1)
                b.execute(QStringLiteral("update conflito set v = v + 100 where id = 1"), {});
            transaction.commit();
        });
        // Refused once for the other node's commit; on a busy cluster the
        // run after it may meet another node's work too, and is run again
        // as the program allows. Each change is counted once all the same.
        QVERIFY2(runs >= 2 && runs <= platform::kConflictRuns, qPrintable(QString::number(runs)));
        QCOMPARE(cluster.shown(), QStringList());
        QCOMPARE(cluster.values(), QStringLiteral("110,0"));
    }

    // Another node's commit undoes a transaction while its workstation is
    // between two statements: the next one meets the conflict, even when it
    // is a text this connection prepares for the first time, and nothing
    // after it runs outside the transaction: the whole is run again.
    void clusterConflictBeforeANewStatement()
    {
        Cluster cluster;
        if (!cluster.ready())
            QSKIP("sem cluster: TARVELO_TEST_CLUSTER nomeia a pasta de scripts/cluster");
        platform::Connection &a = cluster.node(0), &b = cluster.node(1);
        int runs = 0;
        platform::retryOnConflict(&a, [&] {
            ++runs;
            platform::Transaction transaction(&a);
            a.execute(QStringLiteral("update conflito set v = v + 10 where id = 1"), {});
            if (runs == 1) {
                b.execute(QStringLiteral("update conflito set v = v + 100 where id = 1"), {});
                cluster.waitForFirstNode(QStringLiteral("select v = 100 from conflito where id = 1"));
            }
            a.execute(QStringLiteral("select count(*) from conflito where v >= 0"), {});
            a.execute(QStringLiteral("update conflito set v = v + 10 where id = 2"), {});
            transaction.commit();
        });
        QCOMPARE(cluster.values(), QStringLiteral("110,10"));
        // As above: one run undone for the other node's commit, perhaps more
        // on a busy cluster, within what the program allows.
        QVERIFY2(runs >= 2 && runs <= platform::kConflictRuns, qPrintable(QString::number(runs)));
        QCOMPARE(cluster.shown(), QStringList());
    }

    // A trigger's body reported broken, at the first run: on a single
    // server a fault of the trigger, shown at once and not run again; on a
    // cluster node what a statement reports when another node's commit
    // undoes its transaction while it opens the table and reads the table's
    // triggers, so the transaction is run again, unseen.
    void triggerReportedBroken_data()
    {
        QTest::addColumn<bool>("onCluster");
        QTest::newRow("single server") << false;
        QTest::newRow("cluster node") << true;
    }
    void triggerReportedBroken()
    {
        QFETCH(bool, onCluster);
        std::optional<Cluster> cluster;
        if (onCluster) {
            cluster.emplace();
            if (!cluster->ready())
                QSKIP("sem cluster: TARVELO_TEST_CLUSTER nomeia a pasta de scripts/cluster");
        }
        platform::Connection &a = onCluster ? cluster->node(0) : c;
        createTriggerReportingBroken(a);
        int runs = 0;
        QString failed;
        try {
            platform::retryOnConflict(&a, [&] {
                platform::Transaction transaction(&a);
                if (++runs > 1)
                    a.execute(QStringLiteral("update gatilho_estado set quebrado = 0"), {});
                a.execute(QStringLiteral("insert into gatilho values (?, 1)"), {runs});
                transaction.commit();
            });
        } catch (const platform::DatabaseError &e) {
            failed = e.message();
        }
        platform::StatementResult rows = a.execute(QStringLiteral("select group_concat(id) from gatilho"), {});
        const QString written = rows.next() ? rows.value(0).toString() : QString();
        if (onCluster) {
            QCOMPARE(failed, QString());
            QCOMPARE(runs, 2);
            QCOMPARE(cluster->shown(), QStringList());
            QCOMPARE(written, QStringLiteral("2"));
        } else {
            QVERIFY2(failed.contains(QLatin1String("has an error in its body")), qPrintable(failed));
            QCOMPARE(runs, 1);
            QCOMPARE(m_shown, QStringList{failed});
            QCOMPARE(written, QString());
        }
    }

    // Another node's commit undoes a transaction at whatever point its
    // statement has reached (the opening of a table and the reading of its
    // long trigger, made anew each run, among them): whatever that
    // statement reports, the transaction is run again, unseen, and each
    // change is counted once on every node.
    void clusterUndoesAtAnyPoint()
    {
        Cluster cluster;
        if (!cluster.ready())
            QSKIP("sem cluster: TARVELO_TEST_CLUSTER nomeia a pasta de scripts/cluster");
        platform::Connection &a = cluster.node(0);
        // A run again changes the row as the other node's commit left it: on
        // a loaded machine this node may apply that commit later than the
        // next run begins, and the cluster would refuse that run for it.
        a.execute(QStringLiteral("set session wsrep_sync_wait = 3"), {});
        createLongTrigger(a);
        constexpr int kTransactions = 150;
        std::counting_semaphore<kTransactions + 1> go{0};
        std::atomic<bool> done{false};
        std::atomic<int> made{0}; // the other node's changes made
        std::atomic<bool> otherStopped{false};
        QString otherFailed;
        // The other node changes the row this transaction holds, once per
        // transaction, as soon as this one holds it.
        std::thread other([&] {
            platform::Connection b(QStringLiteral("outro_no"));
            cluster.pointAt(b, 1);
            try {
                b.execute(QStringLiteral("set session wsrep_sync_wait = 3"), {});
                for (;;) {
                    go.acquire();
                    if (done)
                        return;
                    b.execute(QStringLiteral("update conflito set v = v + 1 where id = 1"), {});
                    ++made;
                }
            } catch (const platform::DatabaseError &e) {
                otherFailed = e.message();
                otherStopped = true;
            }
        });
        int runs = 0;
        QString failed;
        QStringList seen;
        try {
            for (int i = 1; i <= kTransactions; ++i) {
                // The table read from its files again: its trigger is read
                // as the next transaction opens it.
                a.execute(QStringLiteral("flush local tables registro"), {});
                bool first = true;
                seen.clear();
                platform::retryOnConflict(&a, [&] {
                    ++runs;
                    try {
                        platform::Transaction transaction(&a);
                        a.execute(QStringLiteral("update conflito set v = v + 1000 where id = 1"), {});
                        if (std::exchange(first, false))
                            go.release();
                        a.execute(QStringLiteral("insert into registro (v) values (?)"), {i});
                        transaction.commit();
                    } catch (const platform::DatabaseError &e) {
                        // Each run's refusal, told if the last one is shown.
                        seen << QStringLiteral("%1 em %2").arg(e.code()).arg(e.statement().left(40));
                        throw;
                    }
                });
            }
        } catch (const platform::DatabaseError &e) {
            // The server's own report beside the message, to tell which
            // refusal came back every run.
            failed = e.message();
            qInfo("recusada a cada execução: %s", qPrintable(seen.join(QStringLiteral("; "))));
        }
        // The other node's last changes asked for are made before it stops
        // (on a loaded machine it may still be behind).
        QElapsedTimer behind;
        behind.start();
        while (failed.isEmpty() && made < kTransactions && !otherStopped && behind.elapsed() < 60000)
            QThread::msleep(10);
        done = true;
        go.release();
        other.join();
        QCOMPARE(failed, QString());
        QCOMPARE(otherFailed, QString());
        QCOMPARE(cluster.shown(), QStringList());
        qInfo("%d transações, %d execuções", kTransactions, runs);
        QCOMPARE(cluster.values(), QStringLiteral("%1,0").arg(1001 * kTransactions));
        QCOMPARE(cluster.everyNode(QStringLiteral("select concat(count(*), ':', sum(v)) from registro")),
                 QStringLiteral("%1:%2").arg(kTransactions).arg(kTransactions * (kTransactions + 1) / 2));
        QCOMPARE(cluster.everyNode(QStringLiteral("select total from registro_soma")),
                 QString::number(kTransactions * (kTransactions + 1) / 2));
    }

    // A node cut off from the others (as a lost network cuts it) and then
    // catching up: a workstation on it is refused with a message that says
    // to wait or use another node, at its connect (the login) and at an
    // action that meets it, and works again once the node is back in step.
    void clusterNodeOutOfStepIsRefused()
    {
        Cluster cluster;
        if (!cluster.ready())
            QSKIP("sem cluster: TARVELO_TEST_CLUSTER nomeia a pasta de scripts/cluster");
        platform::Connection admin(QStringLiteral("no3_admin")), clerk(QStringLiteral("no3_estacao"));
        cluster.pointAt(admin, 0);
        cluster.pointAt(clerk, 0);
        admin.setPort(admin.port() + 2);
        clerk.setPort(clerk.port() + 2);
        QStringList shown;
        clerk.onError = [&](const QString &message) { shown << message; };
        // The node's state, and whether it takes statements.
        const auto state = [&] {
            platform::StatementResult r = admin.execute(
                QStringLiteral("show status where variable_name in ('wsrep_local_state_comment', 'wsrep_ready')"), {});
            QStringList values;
            while (r.next())
                values << r.value(1).toString();
            values.sort();
            return values.join(u' ');
        };
        const auto waitFor = [&](const std::function<bool()> &done) {
            QElapsedTimer timer;
            timer.start();
            while (!done() && timer.elapsed() < 120000)
                QThread::msleep(100);
            return done();
        };
        const auto isolate = [&](bool on) {
            admin.execute(QStringLiteral("set global wsrep_provider_options = 'gmcast.isolate=%1'").arg(on ? 1 : 0), {});
        };
        // The third node applies the new database in the cluster's order, a
        // moment after the first made it: the workstation waits for it.
        QVERIFY(waitFor([&] {
            try {
                clerk.open();
                return true;
            } catch (const platform::DatabaseError &) {
                return false;
            }
        }));
        QVERIFY(clerk.clusterNode());
        shown.clear();
        auto rejoin = qScopeGuard([&] { isolate(false); });
        isolate(true);
        QVERIFY2(waitFor([&] { return state() != u"ON Synced"; }), qPrintable(state()));
        const QString outOfStep = QStringLiteral("O servidor do banco de dados é um nó de um cluster que não está em dia");
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, clerk.execute(QStringLiteral("select count(*) from conflito"), {}));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(outOfStep) && shown.first().contains(QStringLiteral("use outro nó")),
                 qPrintable(shown.first()));
        shown.clear();
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, clerk.open());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(outOfStep), qPrintable(shown.first()));
        shown.clear();
        rejoin.dismiss();
        isolate(false);
        QVERIFY2(waitFor([&] { return state() == u"ON Synced"; }), qPrintable(state()));
        platform::StatementResult rows = clerk.execute(QStringLiteral("select count(*) from conflito"), {});
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 2);
        QCOMPARE(shown, QStringList());
    }

    // A dataset's row posted inside a transaction that its commit then undid
    // is written again by the run again, with what was typed; a new row does
    // not keep the key of the undone insert. A Post of its own is run again
    // whole by itself, its details with it.
    void postedRowsAreWrittenAgain_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("insert");
        QTest::newRow("edit inside a transaction") << true << false;
        QTest::newRow("insert inside a transaction") << true << true;
        QTest::newRow("edit on its own") << false << false;
        QTest::newRow("insert on its own") << false << true;
    }
    void postedRowsAreWrittenAgain()
    {
        QFETCH(bool, inside);
        QFETCH(bool, insert);
        tests::exec(QStringLiteral("create table if not exists conflito_pai (pai int auto_increment primary key, "
                                   "nome varchar(20)) engine = InnoDB"));
        tests::exec(QStringLiteral("create table if not exists conflito_filho (id int auto_increment primary key, "
                                   "pai int not null, v int) engine = InnoDB"));
        tests::exec(QStringLiteral("delete from conflito_filho"));
        tests::exec(QStringLiteral("delete from conflito_pai"));
        tests::exec(QStringLiteral("insert into conflito_pai (pai, nome) values (7, 'ANTES')"));
        platform::Query parent(nullptr, &c);
        parent.setSql(QStringLiteral("select * from conflito_pai where pai = :pai"));
        parent.setUpdateTable(QStringLiteral("conflito_pai"));
        parent.bind(QStringLiteral("pai"), insert ? 0 : 7);
        platform::Query lines(nullptr, &c);
        lines.setSql(QStringLiteral("select * from conflito_filho where pai = :pai order by id"));
        lines.setUpdateTable(QStringLiteral("conflito_filho"));
        lines.setMaster(&parent, {QStringLiteral("pai")});
        parent.Open();
        if (insert)
            parent.Append();
        else
            parent.Edit();
        parent.FieldByName(QStringLiteral("nome")).setValue(QStringLiteral("DIGITADO"));
        lines.Append();
        lines.FieldByName(QStringLiteral("v")).setValue(5);
        lines.Post();

        const tests::RefusedCommits refused(1, &c);
        if (inside) {
            platform::retryOnConflict(&c, [&] {
                platform::Transaction transaction(&c);
                QVERIFY(parent.Post());
                QVERIFY(!parent.FieldByName(QStringLiteral("pai")).IsNull());
                transaction.commit();
            });
        } else {
            QVERIFY(parent.Post());
        }
        QCOMPARE(refused.refused(), 1);
        QCOMPARE(m_shown, QStringList());
        QCOMPARE(parent.State(), platform::DatasetState::Browse);
        const QVariant id = tests::scalar(QStringLiteral("select max(pai) from conflito_pai"));
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from conflito_pai")).toInt(), insert ? 2 : 1);
        QCOMPARE(tests::scalar(QStringLiteral("select nome from conflito_pai where pai = ?"), {id}).toString(),
                 QStringLiteral("DIGITADO"));
        QCOMPARE(parent.FieldByName(QStringLiteral("pai")).AsInteger(), id.toInt());
        QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat(pai, ':', v)) from conflito_filho")).toString(),
                 id.toString() + QStringLiteral(":5"));
        QCOMPARE(lines.FieldByName(QStringLiteral("pai")).AsInteger(), id.toInt());
    }

    // A row deleted with its lines, the commit refused once: deleted once,
    // unseen, as a posted row is written again.
    void deletedRowIsDeletedAgain()
    {
        tests::exec(QStringLiteral("create table if not exists conflito_pai (pai int auto_increment primary key, "
                                   "nome varchar(20)) engine = InnoDB"));
        tests::exec(QStringLiteral("create table if not exists conflito_filho (id int auto_increment primary key, "
                                   "pai int not null, v int) engine = InnoDB"));
        tests::exec(QStringLiteral("delete from conflito_filho"));
        tests::exec(QStringLiteral("delete from conflito_pai"));
        tests::exec(QStringLiteral("insert into conflito_pai (pai, nome) values (7, 'SAI'), (8, 'FICA')"));
        tests::exec(QStringLiteral("insert into conflito_filho (pai, v) values (7, 1), (7, 2), (8, 3)"));
        platform::Query parent(nullptr, &c);
        parent.setSql(QStringLiteral("select * from conflito_pai where pai = 7"));
        parent.setUpdateTable(QStringLiteral("conflito_pai"));
        platform::Query lines(nullptr, &c);
        lines.setSql(QStringLiteral("select * from conflito_filho where pai = :pai order by id"));
        lines.setUpdateTable(QStringLiteral("conflito_filho"));
        lines.setMaster(&parent, {QStringLiteral("pai")});
        parent.Open();

        const tests::RefusedCommits refused(1, &c);
        parent.Delete();
        QCOMPARE(refused.refused(), 1);
        QCOMPARE(m_shown, QStringList());
        QVERIFY(parent.IsEmpty());
        QCOMPARE(tests::scalar(QStringLiteral("select group_concat(nome) from conflito_pai")).toString(), QStringLiteral("FICA"));
        QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat(pai, ':', v)) from conflito_filho")).toString(),
                 QStringLiteral("8:3"));
    }

    // A dataset's row posted inside a transaction rolled back goes back to
    // being edited with what was typed: nothing shows as stored that is not.
    void postedRowIsTakenBackOnRollback()
    {
        tests::exec(QStringLiteral("create table if not exists conflito_pai (pai int auto_increment primary key, "
                                   "nome varchar(20)) engine = InnoDB"));
        tests::exec(QStringLiteral("delete from conflito_pai"));
        platform::Query parent(nullptr, &c);
        parent.setSql(QStringLiteral("select * from conflito_pai where pai = :pai"));
        parent.setUpdateTable(QStringLiteral("conflito_pai"));
        parent.bind(QStringLiteral("pai"), 0);
        parent.Open();
        parent.Append();
        parent.FieldByName(QStringLiteral("nome")).setValue(QStringLiteral("DIGITADO"));
        {
            platform::Transaction transaction(&c);
            QVERIFY(parent.Post());
            QCOMPARE(parent.State(), platform::DatasetState::Browse);
        }
        QCOMPARE(parent.State(), platform::DatasetState::Insert);
        QVERIFY(parent.FieldByName(QStringLiteral("pai")).IsNull());
        QCOMPARE(parent.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("DIGITADO"));
        QVERIFY(parent.Post());
        QCOMPARE(tests::scalar(QStringLiteral("select nome from conflito_pai where pai = ?"),
                               {parent.FieldByName(QStringLiteral("pai")).value()})
                     .toString(),
                 QStringLiteral("DIGITADO"));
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
