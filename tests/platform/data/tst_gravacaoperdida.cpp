#include "tests/support/droppedbefore.h"
#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/query.h"

#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

// What the clerk is told when the connection goes around an action's
// commit: the work whose transaction the server kept is said to be saved,
// and only it and the reads that follow it; a commit whose answer was lost
// is looked up on a new connection.
class tst_GravacaoPerdida : public tests::TestCase
{
    Q_OBJECT

    platform::Connection &c = tests::TestDatabase::connection();
    QStringList m_shown;
    std::function<void(const QString &)> m_hook;

    // The ids of the rows, as the server holds them.
    QString rows()
    {
        c.ensureOpen();
        return tests::scalar(QStringLiteral("select ifnull(group_concat(id order by id), '') from gravacao")).toString();
    }
    void commitOne()
    {
        platform::Transaction transaction(&c);
        c.execute(QStringLiteral("insert into gravacao values (1)"), {});
        transaction.commit();
    }

private Q_SLOTS:
    void initTestCase()
    {
        tests::exec(QStringLiteral("create table gravacao (id int primary key) engine = InnoDB"));
    }

    void init()
    {
        tests::TestCase::init();
        c.ensureOpen();
        tests::exec(QStringLiteral("delete from gravacao"));
        m_shown.clear();
        m_hook = c.onError;
        c.onError = [this](const QString &message) { m_shown << message; };
    }

    void cleanup()
    {
        c.onError = m_hook;
        c.ensureOpen();
        tests::TestCase::cleanup();
    }

    // One write committed, the next dropped just before its commit: looked
    // up on a new connection, that one was not kept, and the clerk is told
    // so; each commit is known by a number of its own, so the first one's
    // row does not pass for the second's.
    void commitNotKeptIsToldNotSaved()
    {
        commitOne();
        tests::DroppedBefore drop(QStringLiteral("commit"), false);
        {
            platform::Transaction transaction(&c);
            c.execute(QStringLiteral("insert into gravacao values (2)"), {});
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, transaction.commit());
        }
        QCOMPARE(drop.statement(), QStringLiteral("commit"));
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().contains(QStringLiteral("e ela não foi gravada")), qPrintable(m_shown.first()));
        QCOMPARE(rows(), QStringLiteral("1"));
    }

    void whatFollowsASave_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("waited");
        QTest::addColumn<QString>("said");
        QTest::newRow("uma leitura") << "select" << false << "ela está gravada, não a faça de novo";
        QTest::newRow("uma alteração avulsa") << "insert" << false << "Não foi possível conectar";
        QTest::newRow("uma transação") << "begin" << false << "Não foi possível conectar";
        QTest::newRow("uma leitura da ação seguinte") << "select" << true << "Não foi possível conectar";
    }

    // A write committed; the server then goes away, met by a read of the
    // same action ("está gravada"). What comes next is told as its own: a
    // read of that action still follows the save, a change sent on its own
    // or a new transaction is new work that cannot connect, and so is a
    // read once the program has waited for the user.
    void whatFollowsASave()
    {
        QFETCH(QString, next);
        QFETCH(bool, waited);
        QFETCH(QString, said);
        commitOne();
        tests::DroppedBefore drop(QStringLiteral("select 'depois'"), true);
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.execute(QStringLiteral("select 'depois'"), {}));
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().contains(QStringLiteral("ela está gravada, não a faça de novo")),
                 qPrintable(m_shown.first()));
        m_shown.clear();
        if (waited)
            c.waitsForUser();
        if (next == u"select") {
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.execute(QStringLiteral("select count(*) from gravacao"), {}));
        } else if (next == u"insert") {
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.execute(QStringLiteral("insert into gravacao values (2)"), {}));
        } else {
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, platform::Transaction{&c});
        }
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().contains(said), qPrintable(m_shown.first()));
        drop.back();
        QCOMPARE(rows(), QStringLiteral("1"));
    }

    void whatAnActionIsTold_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("said");
        // ( ) a click or key, [ ] a modal window, c a commit, w a change of
        // its own, r the read that meets the server gone.
        QTest::newRow("a leitura depois da gravação") << "(c r)" << "ela está gravada";
        QTest::newRow("um clique novo na janela que a gravação abriu") << "(c [(r)])" << "nada foi gravado";
        QTest::newRow("a leitura depois da janela em que se gravou")
            << "(c [(w) (w)] r)" << "ela está gravada";
        QTest::newRow("a janela gravou, a ação não") << "([(c)] r)" << "ela está gravada";
        QTest::newRow("a janela nada gravou") << "([(r)] r)" << "nada foi gravado";
        QTest::newRow("o botão que o manipulador aperta") << "(c (r))" << "ela está gravada";
        QTest::newRow("a ação seguinte") << "(c) (r)" << "nada foi gravado";
    }

    // The word belongs to the clerk's action: a click or key (ClerkAction),
    // those it presses itself part of it, each one in a window it opened
    // (ModalLevel) an action of its own whose commits count for it too.
    void whatAnActionIsTold()
    {
        QFETCH(QString, steps);
        QFETCH(QString, said);
        std::vector<std::unique_ptr<platform::ClerkAction>> actions;
        std::vector<std::unique_ptr<platform::ModalLevel>> windows;
        std::optional<tests::DroppedBefore> drop;
        int written = 10;
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case '(': actions.push_back(std::make_unique<platform::ClerkAction>(&c)); break;
            case ')': actions.pop_back(); break;
            case '[': windows.push_back(std::make_unique<platform::ModalLevel>(&c)); break;
            case ']': windows.pop_back(); break;
            case 'c': commitOne(); break;
            case 'w': c.execute(QStringLiteral("insert into gravacao values (?)"), {++written}); break;
            case 'r':
                drop.reset();
                c.ensureOpen();
                drop.emplace(QStringLiteral("select 'depois'"), true);
                QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.execute(QStringLiteral("select 'depois'"), {}));
                break;
            default: break;
            }
        }
        // The last read's word.
        QVERIFY(!m_shown.isEmpty());
        QVERIFY2(m_shown.last().contains(said), qPrintable(m_shown.last()));
    }

    // A write committed, and then a change sent on its own that meets the
    // lost connection on its way: it may have reached the server, the clerk
    // is told so, and nothing says it is saved. Sent again, it is written
    // once; the reads after it follow it.
    void changeOfItsOwnAfterASave()
    {
        commitOne();
        {
            tests::DroppedBefore drop(QStringLiteral("insert into gravacao values (2)"), false);
            QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                                     c.execute(QStringLiteral("insert into gravacao values (2)"), {}));
            QCOMPARE(drop.statement(), QStringLiteral("insert into gravacao values (2)"));
        }
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().contains(QStringLiteral("pode ter sido gravada ou não")), qPrintable(m_shown.first()));
        QCOMPARE(rows(), QStringLiteral("1"));
        m_shown.clear();
        c.execute(QStringLiteral("insert into gravacao values (2)"), {});
        tests::DroppedBefore drop(QStringLiteral("select 'depois'"), true);
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.execute(QStringLiteral("select 'depois'"), {}));
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().contains(QStringLiteral("ela está gravada")), qPrintable(m_shown.first()));
        drop.back();
        QCOMPARE(rows(), QStringLiteral("1,2"));
    }

    // What the platform describes of a table is its holder's whatever the
    // connection does meanwhile: a statement after a lost link opens the
    // connection again, which empties the connection's cache of columns, and
    // setting a dataset's table again builds its description anew. Both are
    // held here as a window holds them, by reference across statements, on
    // purpose: given by value, the reference holds a copy of its own; were
    // either handed out by reference into the cache again, the sanitizer run
    // (scripts/test --sanitize) reports the memory read after it was freed.
    void descriptionOutlivesAReconnect()
    {
        const auto &columns = c.columns(QStringLiteral("gravacao"));
        platform::Query dataset(nullptr);
        dataset.setSql(QStringLiteral("select id from gravacao"));
        dataset.setUpdateTable(QStringLiteral("gravacao"), QStringLiteral("id"));
        dataset.Open();
        const auto &column = dataset.columnOf(dataset.FieldByName(QStringLiteral("id")));
        {
            // A read that meets the lost link runs again on a connection
            // opened anew.
            tests::DroppedBefore drop(QStringLiteral("select 'depois'"), false);
            platform::StatementResult read = c.execute(QStringLiteral("select 'depois'"), {});
            QVERIFY(read.next());
            QCOMPARE(drop.statement(), QStringLiteral("select 'depois'"));
        }
        QCOMPARE(c.columns(QStringLiteral("gravacao")).size(), 1);
        dataset.setUpdateTable(QStringLiteral("gravacao"), QStringLiteral("id"));
        QCOMPARE(columns.size(), 1);
        QCOMPARE(columns.first().name, QStringLiteral("id"));
        QCOMPARE(columns.first().dataType, QStringLiteral("int"));
        QVERIFY(column);
        QCOMPARE(column->name, QStringLiteral("id"));
    }
};

TARVELO_TEST_MAIN(tst_GravacaoPerdida)
#include "tst_gravacaoperdida.moc"
