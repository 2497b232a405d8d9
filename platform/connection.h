#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "platform/preparedstatement.h"
#include <QVariant>

#include <functional>
#include <optional>
#include <memory>
#include <vector>
#include <unordered_map>
#include <stdexcept>

namespace platform {

// A statement or connection error after the error hook has shown it: the
// operation that raised it fails and whoever may react catches it.
// `message()` is what the user was shown; where that is the program's own
// wording (a connection lost, a cluster node out of step), `serverText()`
// keeps what the server or its client library said, for a log.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, const QString &statement = {}, int code = 0,
                           const QString &serverText = {});
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    // The server's or the client library's error number; 0 for the program's own.
    int code() const { return m_code; }
    QString serverText() const { return m_serverText.isEmpty() ? m_message : m_serverText; }

private:
    QString m_message;
    QString m_statement;
    int m_code;
    QString m_serverText;
};

// A deadlock, a lock waited for past the server's time, a row changed since
// the transaction read it, or a commit a database cluster refused because
// another node's transaction changed the same rows first: the server gave
// this transaction's place to another workstation's and undid it. `shown()`
// says whether the error hook was told; a conflict met inside a run of
// retryOnConflict that is not its last is not, since the whole transaction is
// run again.
class TransactionConflict : public DatabaseError
{
public:
    TransactionConflict(const QString &message, const QString &statement, bool shown, int code = 0)
        : DatabaseError(message, statement, code), m_shown(shown)
    {
    }
    bool shown() const { return m_shown; }

private:
    bool m_shown;
};

// How many times a transaction undone by a conflict is run in all before the
// user is told. A deadlock or another cluster node's commit is found at once,
// and on a busy cluster the same rows meet again and again for a second or
// so: those runs are many and cheap. A lock waited for past the server's time
// has already kept the user waiting that long each time: those are few.
inline constexpr int kConflictRuns = 10;
inline constexpr int kLockWaitRuns = 5;
inline constexpr int kLockWaitTimeout = 1205;

// What is left of those runs to one transaction.
struct ConflictRuns
{
    int conflicts = kConflictRuns - 1;
    int lockWaits = kLockWaitRuns - 1;
    // Whether a conflict reported with `code` may still be run again.
    bool allow(int code) const { return (code == kLockWaitTimeout ? lockWaits : conflicts) > 0; }
    void spend(int code) { --(code == kLockWaitTimeout ? lockWaits : conflicts); }
};

class Connection;

// A read whose rows are taken one at a time, each decoded into one list that
// is reused (Connection::openCursor): a file written from some hundred
// thousand rows keeps one row in memory, not all of them. The rows wait with
// the client library, so other statements of the connection may run
// meanwhile, another cursor's too.
class Cursor
{
public:
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const QSqlRecord &record() const { return m_record; }
    // The column of that name, whatever its case; -1 when there is none.
    int indexOf(const QString &name) const;
    // How many rows it gives: they wait whole with the client library.
    qint64 size() const;
    // Onto the next row (the first on the first call); false past the last.
    // Throws DatabaseError, through the connection's error hook, when the
    // rows cannot be read.
    bool next();
    // The current row, by column; the same values a dataset gives.
    const QVariantList &row() const { return m_row; }
    const QVariant &value(int column) const { return m_row.at(column); }

private:
    friend class Connection;
    Cursor(Connection *connection, std::unique_ptr<PreparedStatement> statement, const QString &shown);
    Connection *m_connection;
    std::unique_ptr<PreparedStatement> m_statement;
    QString m_shown;
    QSqlRecord m_record;
    QVariantList m_row;
};

// The rows of a read that binds no value, sent as text and taken one at a
// time as the server sends them, each value as the server wrote it: a file
// written from a hundred thousand rows reads them this way rather than
// keeping them all in memory and decoding binary rows into values it only
// turns into text again. Until its last row is read or the cursor is gone,
// the connection runs nothing else. A column of type FLOAT or BIT is
// refused: its text is not the value the binary protocol gives. The
// connection holds the client library's rows for the cursor: closed or
// opened again (a reconnect after a loss) it lets them go first, and the
// cursor's next read fails as a lost connection, never reading what the
// closed connection freed.
class TextCursor
{
public:
    ~TextCursor();
    TextCursor(const TextCursor &) = delete;
    TextCursor &operator=(const TextCursor &) = delete;

    const QSqlRecord &record() const { return m_record; }
    // The column of that name, whatever its case; -1 when there is none.
    int indexOf(const QString &name) const { return m_record.indexOf(name); }
    // Onto the next row (the first on the first call); false past the last.
    // Throws DatabaseError, through the connection's error hook, when the
    // rows cannot be read.
    bool next();
    bool isNull(int column) const { return m_values[column] == nullptr; }
    // The value's text in UTF-8 as sent; empty for null.
    QByteArrayView text(int column) const { return {m_values[column], qsizetype(m_lengths[column])}; }
    // The column's type as a Cursor gives its values.
    QMetaType type(int column) const { return m_types[size_t(column)]; }
    // The value of the current row as a Cursor gives it.
    QVariant value(int column) const;
    // Every value of the current row, made once per row when asked.
    const QVariantList &row() const;

private:
    friend class Connection;
    TextCursor() = default;
    Connection *m_connection = nullptr;
    QString m_shown;
    void *m_mysql = nullptr;
    void *m_result = nullptr; // the client library's result, read as it comes
    QSqlRecord m_record;
    std::vector<QMetaType> m_types;
    char **m_values = nullptr;
    const unsigned long *m_lengths = nullptr;
    mutable QVariantList m_row;
    mutable bool m_rowMade = false;
};

// A column of a table as the server's schema describes it.
struct ColumnInfo
{
    QString name;
    QString dataType; // lower case: "int", "varchar", "double", "date", ...
    bool primaryKey = false;
    bool autoIncrement = false;
    bool generated = false; // worked out by the server from other columns
    // The server may give it a value of its own whenever the row is updated
    // (ON UPDATE, or a trigger before the update of the table).
    bool updatedByServer = false;
    bool isUnsigned = false;
    qint64 maxChars = 0; // texts: characters it holds; 0 for other types
    qint64 maxBytes = 0; // texts: bytes it holds in its character set
    QString charset;     // texts: lower case ("utf8mb4", "latin1")
};

// The isolation a transaction reads at: the connection's own, or committed
// rows without a lock on each (a long read that must not hold others up).
enum class Isolation { AsConnection, ReadCommitted };

// The program's one database connection over QtSql's MySQL driver. Every
// dataset of every window runs on it; a closed connection is opened again on
// demand, running the before-connect hook each time.
//
// A connection the server dropped (restarted, stopped, or silent past the
// read or write timeout) fails the statement that met it with a message
// saying so, and is opened again by the next statement: nothing is sent
// again behind the user's back. Inside a transaction it stays failed until
// the transaction has been left, so the rest of it cannot run on a new
// connection without its first part. The message says what became of the
// work: nothing written when the connection went before the commit (the
// server undoes a transaction whose connection is gone), perhaps written
// when it went with the commit or with a change sent on its own, whose
// answer never came. After an action's commit the reads that end it say
// the work is kept (one is run again, unseen, on a new connection); a
// change or a transaction after it is new work, told of on its own. The
// action is the clerk's click or key (ClerkAction): a new click in a window
// an action opened is an action of its own.
//
// A node of a database cluster (Galera) serves the program only while it is
// in step with the others: a node still catching up after a restart, or cut
// off from the rest, holds rows the others have changed. Each connect asks
// the node (wsrep_ready and wsrep_local_state_comment) and refuses one that
// is neither synced nor giving another node its rows (a donor keeps taking
// statements and holds every commit; the cluster's transfer was chosen so);
// a statement that fails on a cluster node asks again, so an action that
// meets a node gone out of step says so and what to do, and the next one
// connects and asks anew.
class Connection
{
public:
    explicit Connection(const QString &name = QStringLiteral("UniConnection1"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString server() const { return m_server; }
    void setServer(const QString &server) { m_server = server; }
    QString database() const { return m_database; }
    void setDatabase(const QString &database) { m_database = database; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    void setPassword(const QString &password) { m_password = password; }
    // Seconds to connect, and to wait for each read or write of a statement
    // before the connection counts as lost: `readWriteSeconds` for the
    // statements of a screen, which a person waits on; `longJobSeconds` while
    // a LongJob is alive (a backup, a recalculation, a report over years).
    // They apply from the next open.
    void setTimeouts(int connectSeconds, int readWriteSeconds, int longJobSeconds = kLongJobSeconds);
    static constexpr int kInteractiveSeconds = 10;
    static constexpr int kLongJobSeconds = 900;
    // The read and write limit the open connection was opened with.
    int readWriteTimeout() const { return m_openedWith; }

    // Runs before every attempt to connect, the automatic ones included.
    std::function<void(Connection &)> beforeConnect;
    // Runs on the new session after every successful connect, the automatic
    // ones included, so a session setting outlives the connection opening
    // again (a LongJob's other limit, a server that dropped it).
    std::function<void(Connection &)> afterConnect;
    // Told each statement the datasets and execute() send, with its values, and the
    // outermost transaction's "begin" and "commit": for the
    // benchmarks, which send the same statements again on their own.
    std::function<void(const QString &sql, const QVariantList &values)> onStatement;
    // How many statements that may change rows of the table the connection
    // has sent, those that may change any table included: a dataset tells
    // by it whether its hooks wrote into its own table.
    quint64 changesSentTo(const QString &table) const;
    // Shown every error of the connection and of its statements before the
    // operation fails.
    std::function<void(const QString &message)> onError;

    void open();   // throws DatabaseError
    void close();
    // The server is a node of a database cluster (wsrep_on), as the last
    // connect found it.
    bool clusterNode() const { return m_clusterNode; }
    bool isOpen() const; // false once the server has dropped it
    void ensureOpen();

    QSqlDatabase database_() const;

    // Runs the statement of that text with the values of its '?' marks, in
    // order. The statement is prepared on this connection the first time and
    // kept until the connection closes or forgetStatements(), so a statement
    // run again and again goes to the server once and then only its values,
    // one round trip a run. A statement without values that is not a read or
    // change of rows, or that the server will not prepare, goes as text each
    // time. Fails through fail(), naming `shown` (else the text) as the
    // statement.
    StatementResult execute(const QString &sql, const QVariantList &values, const QString &shown = {});
    // The same for a read whose rows are taken one at a time (Cursor); the
    // statement is prepared for the cursor alone and goes with it.
    std::unique_ptr<Cursor> openCursor(const QString &sql, const QVariantList &values, const QString &shown = {});
    // A read that binds no value, over the text protocol (TextCursor).
    std::unique_ptr<TextCursor> openTextCursor(const QString &sql);
    // Drops the prepared statements; after a change of the current database
    // (USE) they would still name the tables of the old one.
    void forgetStatements();

    // Nested transactions are flattened: only the outermost level talks to
    // the server.
    // An outermost transaction may read committed rows, for itself alone:
    // the next one is at the connection's own level again. A nested one
    // keeps the level of the one it is inside.
    void startTransaction(Isolation isolation = Isolation::AsConnection);
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    // A write transaction whose commit met the lost connection while the
    // server could not be asked whether it kept it ("pode ter sido gravada
    // ou não"): its mark, kept apart from the marks of the transactions
    // after it, so that a window can later tell its own work from another
    // workstation's.
    struct UnknownCommit
    {
        qint64 key = 0;
        qint64 number = 0;
        bool operator==(const UnknownCommit &) const = default;
    };
    // The last such commit of this connection, if any.
    std::optional<UnknownCommit> lastUnknownCommit() const;
    // Whether the server kept it, asked now; unknown when it cannot be asked.
    std::optional<bool> wasKept(const UnknownCommit &commit);
    // Runs `step` once the outermost transaction has ended (at once when none
    // is open): a message about what a transaction found is shown after its
    // locks are given back, not while the user reads it. Dropped when the
    // commit fails or the transaction ends by an exception.
    void whenTransactionEnds(std::function<void()> step);
    // Runs `step` when the outermost transaction ends without being
    // committed (rolled back, or its commit refused): whoever took a write
    // inside it for done (a dataset's row posted inside another
    // transaction) goes back to what it held before. Steps run newest
    // first; they are dropped when the commit succeeds. At once never: with
    // no transaction open the step is dropped.
    void whenTransactionFails(std::function<void()> step);

    // The action is over and the program waits for the user's next: a
    // failure from here on is no longer told as following the last commit
    // ("…ela está gravada…"). Outside a ClerkAction, the event loop says so
    // itself whenever it waits at the level that commit was made at;
    // whatever drives the windows without waiting in one (a benchmark's
    // clerk) says so here.
    void waitsForUser();
    // Inside a clerk's action (ClerkAction) that has neither committed work
    // nor sent a change in the transaction open now: what its windows show
    // is still what the clerk acts on, none of it written by the action.
    bool inUnwrittenClerkAction() const;

    // While armed, the next outermost transaction that meets a conflict at
    // any of its statements, its commit included, throws TransactionConflict
    // without telling the error hook, so that its caller may run it again
    // whole (retryOnConflict), as long as `left` has a run left for that
    // kind of conflict.
    void setRetryingConflicts(bool armed, ConflictRuns left = {})
    {
        m_retryArmed = armed;
        m_runsLeft = left;
    }

    // Runs the error hook, then throws.
    [[noreturn]] void fail(const QSqlError &error, const QString &statement = {});
    [[noreturn]] void fail(const QString &message);

    // The columns of a table of the current database, in their order; read
    // from the schema once per table until the connection is opened again.
    // Empty for a table that does not exist. Given by value (a shared copy,
    // cheap): the cache is emptied whenever the connection opens again,
    // which any statement may do after a lost link, and a list handed out
    // by reference would be freed under its holder.
    QList<ColumnInfo> columns(const QString &table);

    // The connection windows use unless told otherwise (UniConnection1).
    static Connection *defaultConnection();
    static void setDefaultConnection(Connection *connection);

private:
    QString m_name;
    QString m_server = QStringLiteral("localhost");
    QString m_database = QStringLiteral("norvik");
    int m_port = 3306;
    QString m_userName = QStringLiteral("root");
    QString m_password;
    int m_connectTimeout = 5;
    int m_readWriteTimeout = kInteractiveSeconds;
    int m_longJobTimeout = kLongJobSeconds;
    int m_longJobs = 0;   // LongJobs alive
    int m_openedWith = 0; // the read/write limit of the open connection
    int wantedTimeout() const { return m_longJobs > 0 ? m_longJobTimeout : m_readWriteTimeout; }
    void applyLimit();
    friend class LongJob;
    // The text cursor reading its rows now, let go before the driver's
    // connection closes (releaseStreaming).
    TextCursor *m_streaming = nullptr;
    void releaseStreaming();
    void reopenIfDroppedWhileIdle();
    friend class TextCursor;
    int m_transactionDepth = 0;
    quint64 m_changesToAnyTable = 0;
    QHash<QString, quint64> m_changesByTable; // by lower-case table name
    bool m_rollbackOnly = false;
    bool m_lost = false;
    bool m_clusterNode = false;
    bool m_reconnecting = false; // opened again on demand, not by open()
    bool m_retryArmed = false;
    // The outermost transaction began while armed; it holds until that
    // transaction has ended, its commit included.
    bool m_retryTransaction = false;
    int m_conflictCode = 0; // the conflict that undid the open transaction, else 0
    bool m_retryingStatement = false; // a statement of its own, to be run again
    ConflictRuns m_runsLeft;
    std::vector<std::function<void()>> m_afterTransaction;
    std::vector<std::function<void()>> m_onFailure;
    void runAfterTransaction();
    // The outermost transaction ended without its commit: the failure steps
    // run and the after-transaction steps are dropped.
    void transactionFailed();
    void undoOnServer();
    void runFailureSteps();
    [[noreturn]] void failConflict(const QString &message, const QString &statement, int code);
    // Whether the server undid the statement or its transaction for
    // another's (see connection.cpp), on this server.
    bool isConflict(const QSqlError &error) const;
    // Why the node the connection reaches cannot serve the program now, or
    // empty when it can (or is no cluster node); asked over the open session.
    QString nodeRefusal();
    // Triggers a cluster's abort left reported broken on this node (their
    // names; all, when unnamed), and tables it left reported missing: their
    // tables are closed before the work is run again (see connection.cpp).
    QStringList m_brokenTriggers;
    QStringList m_unreadTables; // reported missing the same way
    bool m_unnamedBrokenTrigger = false;
    void reopenTablesOfBrokenTriggers();
    QHash<QString, QList<ColumnInfo>> m_columns; // by lower-case table name
    // The driver's connection, opened first when it is not (as ensureOpen).
    QSqlDatabase openDatabase();
    // The client library's handle of the driver's connection, opened first.
    void *clientHandle();
    // Null when `mayRefuse` and the server refused the text.
    PreparedStatement *prepared(const QString &sql, bool mayRefuse);
    StatementResult executeText(const QString &sql, const QString &shown);
    StatementResult executeOnce(const QString &sql, const QVariantList &values, const QString &shown);
    // The statement to the server, as it is.
    StatementResult send(const QString &sql, const QVariantList &values, const QString &shown);
    // Before a statement goes: refused as a conflict when the transaction the
    // program began is gone on the server; a change counted for its table,
    // and for its transaction as a write.
    void beforeSending(const QString &sql, const QString &shown);

    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> m_statements; // by SQL text
    QSet<QString> m_textOnly; // texts without values the server would not prepare
};

// One action of the clerk, a click or a key, for its lifetime: the program
// opens one around each it dispatches (platform::Application for the
// clicks and keys of every window, the base window for the clicks its
// handlers make). A lost connection is told as this action's: nothing
// written while it has committed nothing; looked up at its commit; kept
// after it, for the reads that end it. One opened while another is open at
// the same level (a button a handler presses, a field's step the focus
// moving on runs) is part of that one. A modal window (ModalLevel) starts a
// level of its own: each click or key in it is an action of its own, which
// begins with nothing committed whatever the action that opened the window
// did. What it commits counts for that action too: the reads that end it
// once the window has closed (a Save's printout after its installments) are
// told that the work is kept. Statements outside any action (a benchmark's
// clerk, a test calling a handler) follow the last commit until the
// program waits for the user again (Connection::waitsForUser).
class ClerkAction
{
public:
    explicit ClerkAction(Connection *connection = nullptr);
    ~ClerkAction();
    ClerkAction(const ClerkAction &) = delete;
    ClerkAction &operator=(const ClerkAction &) = delete;

private:
    const Connection *m_connection;
};

// A modal window, for its lifetime (platform::ShowModal opens one): the
// clicks and keys in it are new actions (ClerkAction).
class ModalLevel
{
public:
    explicit ModalLevel(Connection *connection = nullptr);
    ~ModalLevel();
    ModalLevel(const ModalLevel &) = delete;
    ModalLevel &operator=(const ModalLevel &) = delete;

private:
    const Connection *m_connection;
};

// For its lifetime the connection's statements may wait the long limit for
// the server instead of the interactive one: a frozen server stops a screen
// for seconds, while a job known to be long is not cut off halfway. The
// connection is opened again with the other limit at its next statement
// outside a transaction (the limit is fixed when a connection opens).
class LongJob
{
public:
    explicit LongJob(Connection *connection = nullptr);
    ~LongJob();
    LongJob(const LongJob &) = delete;
    LongJob &operator=(const LongJob &) = delete;

private:
    Connection *m_connection;
};

// Begins a transaction and rolls it back when left without commit(), so an
// exception halfway through a multi-statement change leaves nothing written.
class Transaction
{
public:
    explicit Transaction(Connection *connection = nullptr, Isolation isolation = Isolation::AsConnection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection *m_connection;
    bool m_done = false;
};

// The short wait, longer each time and never the same on two workstations,
// before the run after the `run`th: two that met on the same rows do not meet
// again at once.
void waitAfterConflict(int run);

// Runs `work`, which opens one outermost transaction of its own and keeps
// every change it makes inside it. When the server undoes that transaction
// for a conflict with another workstation's (TransactionConflict), at any
// statement or at its commit, `work` runs again from its start, unseen by the
// user, until a conflict of one kind has come as many times as ConflictRuns
// allows it; only that last one is shown and thrown. A transaction that began after the first one committed is
// not run again: it follows work already done. Inside an outer transaction
// nothing whole can be run again: `work` runs once.
template <class Work>
auto retryOnConflict(Connection *connection, Work &&work) -> decltype(work())
{
    Connection *c = connection ? connection : Connection::defaultConnection();
    if (c->inTransaction())
        return work();
    struct Armed
    {
        Connection *c;
        ~Armed() { c->setRetryingConflicts(false); }
    };
    ConflictRuns left;
    for (int run = 1;; ++run) {
        try {
            Armed armed{c};
            c->setRetryingConflicts(true, left);
            return work();
        } catch (const TransactionConflict &conflict) {
            if (conflict.shown())
                throw;
            left.spend(conflict.code());
        }
        waitAfterConflict(run);
    }
}

} // namespace platform
