#pragma once

#include "platform/dialogs.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtTest/QtTest>

#include <deque>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>

namespace platform {
class Connection;
}

namespace tests {

// The day every test runs on unless it fixes another.
inline const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 30, 0));

// What a box, input box or modal window showed.
struct RecordedDialog
{
    enum class Kind { Box, Input, Modal };
    Kind kind = Kind::Box;
    QString text;  // the box's text, the input's prompt or the window's class
    QString title;
    platform::Icon icon = platform::Icon::None;
    platform::Buttons buttons;
    platform::Button defaultButton = platform::Button::None; // the one Enter gives
    // A transaction of the default connection was open while the box showed:
    // its locks lasted as long as the user read.
    bool inTransaction = false;
};

// The tests' dialog service. Every box is recorded; each is answered from the
// queue of expected answers, and one nobody expected fails the test, as does
// an answer the box did not offer (the test checks what the box offered with
// recorded()/take()). A modal
// window is handed to a handler the test queued for its class, which fills its
// fields, clicks its buttons and gives its modal result (or -1 for the result
// the window set itself) — no nested event loop runs.
class ScriptedDialogs : public platform::DialogService
{
public:
    static ScriptedDialogs &instance();

    void answer(platform::Button button);
    void answerInput(const QString &text); // the empty text is Cancel
    void onModal(const QString &className, std::function<int(QDialog *)> handler);

    QList<RecordedDialog> recorded() const { return m_recorded; }
    // The recorded dialogs since the last take, and forget them.
    QList<RecordedDialog> take();
    // Texts of the boxes recorded since the last take.
    QStringList takeTexts();
    // Fails the current test when queued answers were never used; clears all.
    void verifyAndReset();
    // While set, a box nobody expected is answered with its safe button
    // (Cancelar, Não, OK), an input with nothing and a modal window is closed
    // at once, all recorded, instead of failing the test.
    void setLenient(bool lenient) { m_lenient = lenient; }
    // While lenient, a box nobody expected that offers "Sim" (else "OK") is
    // answered so, and an input with "1" (one asking for a date with the
    // day's date), as a clerk who goes on with what he pressed: a walk that
    // must reach what a button writes.
    void setLenientAgrees(bool agrees) { m_agrees = agrees; }
    // While lenient, a modal window nobody queued a handler for (a print
    // preview aside) goes to this one instead of being closed at once, as
    // onModal's handlers do: a walk that follows what a press opens.
    void setLenientModal(std::function<int(QDialog *)> handler) { m_lenientModal = std::move(handler); }

    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override;
    QString inputBox(QWidget *parent, const QString &title, const QString &prompt,
                     const QString &defaultText, bool password) override;
    int execModal(QDialog *window) override;

private:
    std::deque<platform::Button> m_answers;
    std::deque<QString> m_inputs;
    std::deque<std::pair<QString, std::function<int(QDialog *)>>> m_modals;
    QList<RecordedDialog> m_recorded;
    bool m_lenient = false;
    bool m_agrees = false;
    std::function<int(QDialog *)> m_lenientModal;
};

inline ScriptedDialogs &dialogs() { return ScriptedDialogs::instance(); }

// The test database: a fresh schema of its own for each test executable, from
// the same schema files as the program, on the server the test command started.
class TestDatabase
{
public:
    static platform::Connection &connection();
    static QString name();
    // Server settings, for tests that start the program or a second connection.
    static QString host();
    static int port();
    static QString password();
    // Points `connection` (another workstation, say) at the test database
    // with these settings, its session on the server's clock as the test's
    // connection has it now; it opens on first use.
    static void pointAt(platform::Connection &connection);
};

// Every test starts with the database server's clock, as the test connection
// sees it, stopped at kNow like the workstation's (platform::Clock). This
// sets the server's to `moment` for its lifetime, apart from the
// workstation's: a row stamped by the server shows the one, by the program
// the other. It holds across the connection opening again (a LongJob, a
// dropped link); afterwards the server's clock stands at kNow again.
class ServerClock
{
public:
    explicit ServerClock(const QDateTime &moment);
    ~ServerClock();
    ServerClock(const ServerClock &) = delete;
    ServerClock &operator=(const ServerClock &) = delete;
};

// Another workstation on the same server: `work` runs on a thread of its own
// with a connection of its own to the test database while the test goes on;
// the server's clock stands for it where it stands for the test (ServerClock).
// The work calls reached() where it holds what the test wants held (a
// transaction open after a chosen statement); the test's waitUntilReached()
// returns then. Whatever the work throws (a database error, a refusal) is
// kept and given by finish(), so it fails the test with its message instead
// of ending the test program. The destructor waits for the work to end.
class OtherWorkstation
{
public:
    explicit OtherWorkstation(std::function<void(platform::Connection &, OtherWorkstation &)> work);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;

    // Called by the work.
    void reached();
    // Called by the test: returns once the work reached its point or ended.
    void waitUntilReached();
    // Waits for the work to end: empty when it ended normally, else what it
    // threw. Use as QCOMPARE(other.finish(), QString()).
    QString finish();

private:
    void run(const std::function<void(platform::Connection &, OtherWorkstation &)> &work,
             const QDateTime &serverMoment);

    std::binary_semaphore m_reached{0};
    bool m_signalled = false;
    QString m_error;
    std::thread m_thread;
};

// A second workstation whose clerk works through the program's windows in the
// test's own thread: a connection of its own to the test database, on which
// the windows opened and the clicks given in `act` run (it is the program's
// connection for the while); the test's connection is the first
// workstation's. A window opened in `act` is used and closed in `act`.
class SecondDesk
{
public:
    SecondDesk();
    ~SecondDesk();
    SecondDesk(const SecondDesk &) = delete;
    SecondDesk &operator=(const SecondDesk &) = delete;

    void act(const std::function<void()> &steps);
    platform::Connection &connection() { return *m_connection; }

private:
    std::unique_ptr<platform::Connection> m_connection;
};

// Returns once some transaction on the server waits for a row lock (the
// other workstation has run into the one `connection` holds, say), or after
// some seconds when none does. Asked over `connection`, which may be busy
// holding the lock but not running a statement.
void waitForLockWait(platform::Connection &connection);

// Work for an OtherWorkstation that holds what `step` writes: `step` runs in a
// transaction of its own, which is kept open, after reached(), until a
// transaction of the test waits for a lock it holds (waitForLockWait), and
// is then committed. `step` throws to say it did not get what it was to hold.
std::function<void(platform::Connection &, OtherWorkstation &)>
heldUntilWaitedFor(std::function<void(platform::Connection &)> step);

// Runs one statement with positional (?) values; fails the test on error.
void exec(const QString &sql, const QVariantList &values = {});
// First column of the first row, or an invalid QVariant when there is none.
QVariant scalar(const QString &sql, const QVariantList &values = {});

// The registers a fixture's money names: the schema refuses a money row on a
// code its register has no row for. Each code not registered yet gets a row
// named after it ("CLIENTE 3", "CONTA 4", "CAIXA 2"); a row the test made
// itself is left as it is.
enum class Register { Customer, Employee, Supplier, Account, CashBox, Bank /* the bank list, bancos */, Product, Species };
void registered(Register kind, std::initializer_list<qint64> codes);
// Deletes those rows again: money written before its register row went, as
// a company's older rows may name nothing. The schema refuses to delete a
// register's row that money or a document names, so the rows go as on a
// database from before that guard (beforeTheDeleteGuard).
void deregistered(Register kind, std::initializer_list<qint64> codes);
// Runs `work` as on a database from before the schema kept `registerTable`'s
// rows from deletion and their codes from change: its guards are dropped
// while `work` runs, and the schema changes that make them run again after,
// as the upgrade of such a database does. Rows deleted or renumbered so stand
// for a company's older rows.
void beforeTheDeleteGuard(const QString &registerTable, const std::function<void()> &work);
// The same for the whole of a scope: the guards of the registers named are
// dropped while it lives (a test of what follows a register row
// deleted under the money that names it, as an older database allows).
class DeleteGuardsDropped
{
public:
    explicit DeleteGuardsDropped(const QStringList &registerTables);
    ~DeleteGuardsDropped();
    DeleteGuardsDropped(const DeleteGuardsDropped &) = delete;
    DeleteGuardsDropped &operator=(const DeleteGuardsDropped &) = delete;

private:
    QStringList m_guards;
};
// The same for a write of the test's helpers that may name codes gone: each
// code given (a null or 0 is none) that its register lacks is registered
// while `write` runs and deleted after it.
void writtenBeforeGone(std::initializer_list<std::pair<Register, QVariant>> codes,
                       const std::function<void()> &write);

// Where the sales totals the orders' triggers keep (resumovendas) differ from
// the same sums worked out from the orders and their lines: the first key that
// differs with both sides, or empty when they agree.
QString salesTotalsDifference();
// The same for the totals of the titles the triggers of the titles and the
// orders keep (resumotitulos), against the titles whose order is counted.
QString titleTotalsDifference();
// The same for the receipts and payments kept per day, kind and account
// (saldocontas), against the titles and their parties' registers.
QString accountBalancesDifference();
// Runs `work` as on a database from before the schema checked what
// `table`'s rows name: its checks ("Sem cadastro") are dropped while `work`
// runs, and the schema changes that make them run again after. Rows written
// so stand for a company's older rows (a species typed as free text).
void writtenBeforeTheChecks(const QString &table, const std::function<void()> &work);
// Puts the rows of `copy` (a table made like `table`, "create table … like")
// back into `table`, those `where` chooses: a row gone is inserted again,
// a row still there given the copy's values. Unlike "replace into", a row
// still there is never deleted, which the schema refuses for a register's
// row that money or a document names.
void putBack(const QString &table, const QString &copy, const QString &where = {});
// Empties the given tables (foreign-key checks off while it runs).
void truncate(const QStringList &tables);

// Base of every test class: installs the scripted dialogs and the fixed clock
// for each test function and checks afterwards that every queued answer was
// used. A test class that declares its own init() or cleanup() calls these.
class TestCase : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void init();
    void cleanup();
};

// Sets up the application, the database and the dialog service, runs the
// test class and drops the test schema.
int runTests(int argc, char **argv, const std::function<std::unique_ptr<QObject>()> &makeTest);

// The tests of one folder share an executable; each test class registers
// itself under the name of its source file (tst_clientes.cpp: "tst_clientes"),
// and the executable runs the one its first argument names.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char *sourceFile, TestFactory make, bool usesDatabase);
int runRegisteredTest(int argc, char **argv);

} // namespace tests

// The registration's variable is named after the class: several test files
// compile as one unit.
#define TARVELO_TEST_REGISTER(TestClass, usesDatabase)                                             \
    static const bool tarvelo_test_registered_##TestClass = tests::registerTest(                  \
        __FILE__, [] { return std::unique_ptr<QObject>(new TestClass); }, usesDatabase);

// A test class with its own database schema, scripted dialogs and fixed clock.
#define TARVELO_TEST_MAIN(TestClass) TARVELO_TEST_REGISTER(TestClass, true)

// A test class that needs only the application object (it sets up what else it uses).
#define TARVELO_TEST_PLAIN(TestClass) TARVELO_TEST_REGISTER(TestClass, false)
