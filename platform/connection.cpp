#include "platform/connection.h"
#include "platform/conflicterrors.h"
#include "platform/lockingreads.h"
#include "platform/timespent.h"
#include "platform/valuerefusal.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>

#include <mysql.h>
#include <poll.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

Connection *g_default = nullptr;

// What the user is told when the connection goes: what became of the work,
// and that the next action connects again.
const QString kLost = QStringLiteral(
    "A conexão com o servidor foi perdida; nada foi gravado. Tente de novo quando o servidor "
    "voltar: o programa se conecta outra vez.");
const QString kLostAtCommit = QStringLiteral(
    "A conexão com o servidor foi perdida enquanto a gravação era confirmada: ela pode ter sido "
    "gravada ou não. Confira antes de fazer de novo; o programa se conecta outra vez quando o "
    "servidor voltar.");
// A commit whose answer was lost, looked up on a new connection.
const QString kLostNotSaved = QStringLiteral(
    "A conexão com o servidor foi perdida enquanto a gravação era confirmada, e ela não foi gravada. "
    "Tente de novo: o programa se conecta outra vez.");
// The action's work was committed before the connection went. The reads
// after it failed, so the screen may not show it yet: no window reads itself
// again when the server is back, the clerk does.
const QString kLostAfterSave = QStringLiteral(
    "A conexão com o servidor foi perdida depois que a gravação foi confirmada: ela está gravada, não a "
    "faça de novo. A tela pode não mostrá-la: quando o servidor voltar, pesquise de novo, ou saia da "
    "tela e abra-a outra vez, para ver o que foi gravado.");
const QString kCannotConnect = QStringLiteral(
    "Não foi possível conectar ao servidor do banco de dados; nada foi gravado. Tente de novo "
    "quando ele voltar.");
// What the user is told when the server undid the work for another
// workstation's in every run: the server's own text stays for the log.
const QString kConflictShown = QStringLiteral(
    "Outra estação gravou os mesmos dados ao mesmo tempo e o servidor desfez esta gravação; nada foi "
    "gravado. Tente de novo.");
const QString kLockWaitShown = QStringLiteral(
    "Os dados desta gravação estão presos por outra estação há mais tempo do que o servidor espera; "
    "nada foi gravado. Tente de novo em alguns instantes.");
// The server left the transaction on its own, without telling the statement
// that met it (a cluster's abort reported to a statement whose report went
// unread): what the statements after it did is not the transaction's.
const QString kUndoneByServer = QStringLiteral("O servidor desfez a gravação; nada foi gravado. Tente de novo.");
const QString kNodeOutOfStep = QStringLiteral(
    "O servidor do banco de dados é um nó de um cluster que não está em dia com os outros nós "
    "(estado: %1); nada foi gravado. Aguarde alguns instantes até ele se sincronizar e tente de "
    "novo, ou use outro nó do cluster.");

// The server's own settings (db/server.cnf) say the same; a shared server of a
// company may not. 16 MB of group_concat holds any list a screen collects.
constexpr auto kSessionSettings =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,NO_ENGINE_SUBSTITUTION,"
    "ERROR_FOR_DIVISION_BY_ZERO', "
    "group_concat_max_len = 16777216";

// Server errors after which the connection is of no further use: the server
// went away, dropped it, timed out on it, or is shutting down.
bool connectionLost(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    switch (code) {
    case 1053: // server shutdown in progress
    case 1927: // connection was killed
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection at a system error
        return true;
    default:
        return false;
    }
}

int errorCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

// A table's trigger reported unreadable: by its codes, or as a syntax error
// in a trigger's body.
bool brokenTrigger(const QSqlError &error)
{
    const int code = errorCode(error);
    return code == 1710 || code == 1711 ||
           (code == 1064 && error.databaseText().contains(QLatin1String("has an error in its body")));
}

// The first word of a statement's text.
QStringView leadingWord(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    return QStringView(sql).mid(i, end - i);
}

bool isWord(QStringView word, const char *known)
{
    return word.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

// A statement that changes nothing kept: a read, or a session setting.
bool changesNothing(const QString &sql)
{
    const QStringView word = leadingWord(sql);
    return isWord(word, "select") || isWord(word, "with") || isWord(word, "show") || isWord(word, "set");
}

// The one table a change writes, in lower case: an UPDATE, INSERT, REPLACE or
// DELETE of a single table. Empty when it cannot be told so (several tables
// joined, any other statement): the change may have written any table.
QString writtenTable(const QString &sql)
{
    static const QRegularExpression single(QStringLiteral(
        R"(^\s*(?:(update)(?:\s+(?:low_priority|ignore))*|(?:insert|replace)(?:\s+(?:low_priority|delayed|high_priority|ignore))*(?:\s+into)?|delete(?:\s+(?:low_priority|quick|ignore))*\s+from)\s+`?(\w+)`?(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = single.match(sql);
    if (!m.hasMatch())
        return {};
    if (!m.captured(1).isEmpty()) {
        // An UPDATE's tables run up to its SET: a join or a list of them may
        // write any of them.
        static const QRegularExpression set(QStringLiteral(R"(\bset\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QString rest = m.captured(3);
        const QString tables = rest.left(rest.indexOf(set));
        static const QRegularExpression several(QStringLiteral(R"(\bjoin\b|,)"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (tables.contains(several))
            return {};
    }
    return m.captured(2).toLower();
}

// Each write transaction stores its number in the row of its connection in
// this table, with its other changes: when the answer to its commit is lost,
// the row read on a new connection says whether the server kept it.
const QString kMarkerTable = QStringLiteral("confirmacao_gravacao");
const QString kWriteMarker = QStringLiteral(
    "insert into confirmacao_gravacao (chave, numero, gravado_em) values (?, ?, current_timestamp) "
    "on duplicate key update numero = values(numero), gravado_em = values(gravado_em)");

// A read that met a lost connection after the action's work was committed:
// run again once on a new connection, unseen.
struct LostRead
{
};

// The serverText of a conflict that is the server having left the
// transaction on its own.
const QString kLeftTransaction = QStringLiteral("transação desfeita pelo servidor");

// What a connection knows of its session beyond the driver's own: kept
// beside it, one for each connection alive, made as it is made and dropped
// with it.
struct SessionState
{
    // The server holds the transaction the program began (its answer to the
    // begin said so); false again once a statement of the program's own
    // ended it (a change of the schema commits).
    bool serverTransaction = false;
    // The key of the connection's row of confirmacao_gravacao, the number of
    // its last write transaction, and what the open one did.
    qint64 markerKey = 0;
    qint64 markersWritten = 0;
    qint64 markerNumber = 0;
    bool wrote = false;         // the open transaction sent a change
    // The last commit whose answer was lost unasked (lastUnknownCommit).
    std::optional<Connection::UnknownCommit> unknownCommit;
    bool markerWritten = false; // and its number
    std::optional<bool> markerTable; // the database has the table (asked once per connect)
    bool markersCleared = false;
    qint64 sessionId = 0; // the server's id of the open session
    // Outside any ClerkAction: the work was committed (noteSaved()).
    bool savedInAction = false;
    int savedLevel = 0;       // the event loop's level at the commit
    bool waitWatched = false; // the wait for the user ends it (noteSaved())
    // The clerk's actions open now and the modal windows between them,
    // innermost last (ClerkAction, ModalLevel).
    struct Frame
    {
        bool modal = false;
        bool saved = false; // the action committed work
        bool changed = false; // and a change among it, since it began
        int joined = 0;     // scopes opened inside it that are part of it
        int level = 0;      // a modal window's: the event loop's level it was opened at
        // What a locking read of the action found changed since a window
        // showed it (lockingreads.h): thrown before the action's first
        // change is sent, dropped when its transaction ends without one.
        std::exception_ptr refusal;
    };
    std::vector<Frame> actions;
    bool rereadable = false; // a read lost now may be run again (LostRead)
    // Where the columns of each locking read's rows come from, by its text
    // (lockingreads.h): asked of the server once per text and connect.
    QHash<QString, QList<ColumnOrigin>> origins;
    // What the steps posted for later go with: gone with the connection.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

std::mutex g_statesLock;
std::unordered_map<const Connection *, SessionState> g_states;

SessionState &stateOf(const Connection *connection)
{
    const std::lock_guard lock(g_statesLock);
    const auto [at, added] = g_states.try_emplace(connection);
    if (added)
        at->second.markerKey = qint64(QRandomGenerator::system()->generate64() >> 1);
    return at->second;
}

// The driver's client handle when the connection is open, else null.
MYSQL *openHandle(const Connection &connection)
{
    if (!connection.isOpen())
        return nullptr;
    const QVariant handle = connection.database_().driver()->handle();
    const char *type = handle.typeName();
    return type && (qstricmp(type, "mysql*") == 0 || qstricmp(type, "st_mysql*") == 0)
               ? *static_cast<MYSQL *const *>(handle.constData())
               : nullptr;
}

// The status every answer of the server carries says whether the session is
// inside a transaction: the one the program began is gone when it says no.
bool serverLeftTransaction(const Connection &connection)
{
    if (!connection.inTransaction() || !stateOf(&connection).serverTransaction)
        return false;
    const MYSQL *mysql = openHandle(connection);
    return mysql && !(mysql->server_status & SERVER_STATUS_IN_TRANS);
}

// Asked of the server: a refusal carries no status.
bool serverHoldsTransaction(Connection &connection)
{
    QSqlQuery q(connection.database_());
    if (!q.exec(QStringLiteral("select @@in_transaction")))
        connection.fail(q.lastError(), q.lastQuery());
    return q.next() && q.value(0).toInt() != 0;
}

// Whether the write transaction whose commit met a lost connection was
// kept, asked on a new connection; unknown when none can be had. Nothing is
// shown meanwhile.
std::optional<bool> commitKept(Connection &connection, const SessionState &state)
{
    const qint64 session = state.sessionId;
    const qint64 number = state.markerNumber;
    auto hook = std::move(connection.onError);
    connection.onError = nullptr;
    const auto restore = qScopeGuard([&] { connection.onError = std::move(hook); });
    try {
        connection.open();
        QSqlQuery q(connection.database_());
        // The old session may still be finishing its commit: the answer is
        // the row once it has ended.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (!q.exec(QStringLiteral("select count(*) from information_schema.processlist where id = %1")
                            .arg(session)) ||
                !q.next())
                return std::nullopt;
            if (q.value(0).toInt() == 0)
                break;
            if (waited.elapsed() > Connection::kInteractiveSeconds * 1000)
                return std::nullopt;
            QThread::msleep(20);
        }
        if (connection.clusterNode())
            q.exec(QStringLiteral("set session wsrep_sync_wait = 1"));
        if (!q.exec(QStringLiteral("select numero from confirmacao_gravacao where chave = %1").arg(state.markerKey)))
            return std::nullopt;
        const bool kept = q.next() && q.value(0).toLongLong() == number;
        if (connection.clusterNode())
            q.exec(QStringLiteral("set session wsrep_sync_wait = default"));
        return kept;
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

// A read met the connection lost after the action's work was committed:
// it runs again on a new connection (`reopen`). Without one, the user is
// told the work is kept.
void reconnectAfterSave(Connection &connection, const std::function<void()> &reopen)
{
    auto hook = std::move(connection.onError);
    connection.onError = nullptr;
    try {
        reopen();
    } catch (const DatabaseError &e) {
        connection.onError = std::move(hook);
        if (connection.onError)
            connection.onError(kLostAfterSave);
        throw DatabaseError(kLostAfterSave, e.statement(), e.code(), e.serverText());
    }
    connection.onError = std::move(hook);
}

// The action the statements now belong to: the innermost open one, a
// modal window's own statements outside a click (its showing) being the
// opener's; null outside any.
SessionState::Frame *openAction(SessionState &state)
{
    for (auto frame = state.actions.rbegin(); frame != state.actions.rend(); ++frame) {
        if (!frame->modal)
            return &*frame;
    }
    return nullptr;
}

// The transaction ended: what its locking reads found is no longer the
// action's to throw.
void dropRefusal(SessionState &state)
{
    if (SessionState::Frame *action = openAction(state))
        action->refusal = nullptr;
}

// Whether the work of the action the statements belong to was committed.
bool savedNow(SessionState &state)
{
    const SessionState::Frame *action = openAction(state);
    return action ? action->saved : state.savedInAction;
}

// Outside any action, the work committed holds until the program waits for
// the user again at the event loop's `level` (a box shown meanwhile waits a
// level above, and so does a modal window).
void savedOutsideActions(SessionState *state, int level)
{
    state->savedInAction = true;
    state->savedLevel = level;
    if (state->waitWatched)
        return;
    if (auto *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
        state->waitWatched = true;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, state->context.get(), [state] {
            if (state->savedInAction && QThread::currentThread()->loopLevel() <= state->savedLevel)
                state->savedInAction = false;
        });
    }
}

// The action's work is kept from here on: a read that meets a lost
// connection afterwards does not say that nothing was written. That holds
// for the reads that end the action, until the next write or transaction
// begins (a new piece of work, told of on its own: newWork()) or the
// connection is closed; outside any action, also until the program waits for
// the user again (savedOutsideActions()).
void noteSaved(const Connection *connection, bool changed)
{
    SessionState &state = stateOf(connection);
    if (SessionState::Frame *action = openAction(state)) {
        action->saved = true;
        action->changed = action->changed || changed;
    }
    else
        savedOutsideActions(&state, QThread::currentThread()->loopLevel());
}

// A write of its own or a transaction is about to begin: whatever becomes
// of it is its own to tell, not the last commit's.
void newWork(const Connection *connection)
{
    SessionState &state = stateOf(connection);
    if (SessionState::Frame *action = openAction(state))
        action->saved = false;
    else
        state.savedInAction = false;
}

// The state of a connection still alive; null once it is gone (a scope
// may outlive the connection it was opened on).
SessionState *liveStateOf(const Connection *connection)
{
    const std::lock_guard lock(g_statesLock);
    const auto found = g_states.find(connection);
    return found == g_states.end() ? nullptr : &found->second;
}

// A change of rows sent on its own, which the server commits as it runs it.
bool changesRows(const QString &sql)
{
    const QStringView word = leadingWord(sql);
    for (const auto *known : {"insert", "update", "delete", "replace"}) {
        if (isWord(word, known))
            return true;
    }
    return false;
}

// A plain read or change of rows: it never ends a transaction of itself,
// where a change of the schema, a lock of tables or a flush commits the
// one open.
bool readsOrChangesRows(const QString &sql)
{
    const QStringView word = leadingWord(sql);
    for (const auto *known : {"select", "insert", "update", "delete", "replace", "with"}) {
        if (isWord(word, known))
            return true;
    }
    return false;
}

LockingReadCheck g_lockingReadCheck = nullptr;
// The benchmarks' count of where the statements' time goes (countTimeSpent).
thread_local TimeSpent *g_timeSpent = nullptr;

// A read that locks the rows it returns. The words are looked for only in a
// statement that has them at all: most statements are not searched further.
bool locksRows(const QString &sql)
{
    const QStringView word = leadingWord(sql);
    if (!isWord(word, "select") && !isWord(word, "with"))
        return false;
    if (!sql.contains(QLatin1String("update"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("share"), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression locking(QStringLiteral(R"(\bfor\s+update\b|\block\s+in\s+share\s+mode\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return locking.match(sql).hasMatch();
}

// Where the columns of the rows of `sql` come from, as the server describes
// the statement prepared on its own (the table behind an alias, the column
// behind a name the statement gives it); empty when it cannot say.
QList<ColumnOrigin> originsOf(const Connection &connection, const QString &sql)
{
    SessionState &state = stateOf(&connection);
    if (const auto known = state.origins.constFind(sql); known != state.origins.constEnd())
        return *known;
    QList<ColumnOrigin> origins;
    if (MYSQL *mysql = openHandle(connection)) {
        if (MYSQL_STMT *stmt = mysql_stmt_init(mysql)) {
            const QByteArray text = sql.toUtf8();
            if (mysql_stmt_prepare(stmt, text.constData(), (unsigned long)text.size()) == 0) {
                if (MYSQL_RES *described = mysql_stmt_result_metadata(stmt)) {
                    const unsigned count = mysql_num_fields(described);
                    const MYSQL_FIELD *fields = mysql_fetch_fields(described);
                    for (unsigned i = 0; i < count; ++i)
                        origins.append({QString::fromUtf8(fields[i].table),
                                        QString::fromUtf8(fields[i].org_table),
                                        QString::fromUtf8(fields[i].org_name),
                                        QString::fromUtf8(fields[i].name)});
                    mysql_free_result(described);
                }
            }
            mysql_stmt_close(stmt);
        }
    }
    if (state.origins.size() >= 512)
        state.origins.clear();
    state.origins.insert(sql, origins);
    return origins;
}

} // namespace

// The server undid the statement or the whole transaction to let another
// workstation's go on; the same work run again a moment later goes through.
bool isConflictError(int code, const QString &serverText, bool clusterNode)
{
    switch (code) {
    case 1213: // a deadlock; on a cluster, also another node's commit
               // that changed the same rows first, found at any statement
               // or at the commit
    case 1205: // a lock waited for past the server's time, the commit's
               // own included (held up by a backup)
    case 1020: // a row changed since this transaction's snapshot read it
    case 1467: // the table's auto-increment lock could not be had
        return true;
    case 1710: // a trigger's body reported broken, named or not: on a
    case 1711: // cluster node, what a statement says when another node's
               // commit undoes its transaction while it opens a table and
               // reads that table's triggers (the same trigger runs cleanly
               // once the table is opened again). On a single server it is
               // a real fault of the trigger, shown at once.
        return clusterNode;
    case 1064: // the same, as a cluster test finds it reported: a syntax
               // error in the trigger's body, cut short where the abort
               // stopped its reading
        return clusterNode && serverText.contains(QLatin1String("has an error in its body"));
    case 1146: // a table that does not exist: on a cluster node, what a
               // statement also reports when the abort cuts short the
               // opening of a table its trigger writes (found by the same
               // test); a table really missing is shown after the last run
    case 1317: // a statement interrupted: on a cluster node, what one
               // reports when another node's commit undoes its transaction
               // while the statement is being prepared; on a single server
               // someone stopped it on purpose
        return clusterNode;
    default:
        return false;
    }
}

bool Connection::isConflict(const QSqlError &error) const
{
    return isConflictError(errorCode(error), error.databaseText(), m_clusterNode);
}

DatabaseError::DatabaseError(const QString &message, const QString &statement, int code,
                             const QString &serverText)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_code(code),
      m_serverText(serverText)
{
}

namespace {
constexpr size_t kMaxPreparedStatements = 512;
}

Connection::Connection(const QString &name) : m_name(name)
{
    stateOf(this);
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

Connection::~Connection()
{
    if (m_streaming)
        m_streaming->m_connection = nullptr;
    {
        const std::lock_guard lock(g_statesLock);
        g_states.erase(this);
    }
    if (g_default == this)
        g_default = nullptr;
    forgetStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            releaseStreaming();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database_() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::setTimeouts(int connectSeconds, int readWriteSeconds, int longJobSeconds)
{
    m_connectTimeout = connectSeconds;
    m_readWriteTimeout = readWriteSeconds;
    m_longJobTimeout = longJobSeconds;
}

LongJob::LongJob(Connection *connection)
    : m_connection(connection ? connection : Connection::defaultConnection())
{
    if (!m_connection)
        return;
    ++m_connection->m_longJobs;
    m_connection->applyLimit();
}

LongJob::~LongJob()
{
    if (!m_connection)
        return;
    --m_connection->m_longJobs;
    m_connection->applyLimit();
}

// Statements that reach the driver's connection directly (the schema's
// changes, a session setting) find the limit in place at once, not only
// after the next statement of a dataset. A connection that cannot be opened
// again says so at the next statement, not here.
void Connection::applyLimit()
{
    if (inTransaction() || !isOpen() || m_openedWith == wantedTimeout())
        return;
    auto hook = std::move(onError);
    onError = nullptr;
    try {
        open();
    } catch (...) {
        m_lost = true;
    }
    onError = std::move(hook);
}

void Connection::open()
{
    if (beforeConnect)
        beforeConnect(*this);
    forgetStatements();
    QSqlDatabase db = database_();
    if (db.isOpen()) {
        releaseStreaming();
        db.close();
    }
    db.setHostName(m_server);
    db.setPort(m_port);
    db.setDatabaseName(m_database);
    db.setUserName(m_userName);
    db.setPassword(m_password);
    // Without read and write timeouts a frozen server would freeze the program
    // with it. The driver's own reconnection stays off: it would send the
    // statement again on a new connection.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=%2")
                             .arg(m_connectTimeout)
                             .arg(wantedTimeout()));
    m_openedWith = wantedTimeout();
    m_lost = false;
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    m_conflictCode = 0;
    m_afterTransaction.clear();
    m_onFailure.clear();
    m_columns.clear();
    SessionState &state = stateOf(this);
    state.markerTable.reset();
    state.origins.clear();
    if (!db.open())
        fail(db.lastError());
    if (MYSQL *mysql = openHandle(*this))
        state.sessionId = qint64(mysql_thread_id(mysql));
    QSqlQuery q(db);
    // The screens send and read text as utf8mb4 whatever the server's default.
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4")))
        fail(q.lastError(), q.lastQuery());
    // A value the column cannot hold is refused, not cut, whatever the
    // server's own mode; and a group_concat is never cut short by a server
    // whose limit is lower than the lists the screens collect.
    if (!q.exec(QLatin1StringView(kSessionSettings)))
        fail(q.lastError(), q.lastQuery());
    // A server without the cluster's variable is no cluster node.
    m_clusterNode = q.exec(QStringLiteral("select @@global.wsrep_on")) && q.next() && q.value(0).toInt() != 0;
    if (m_clusterNode) {
        const QString refusal = nodeRefusal();
        if (!refusal.isEmpty()) {
            db.close();
            fail(refusal);
        }
    }
    if (afterConnect)
        afterConnect(*this);
    // The rows of connections long gone, once per connection's life: an
    // error here (a database made before the table) changes nothing. After
    // the session's own settings, so that "long gone" is reckoned by the
    // clock the session stamps its rows with.
    // Read first without a lock, then removed by key alone: a delete over a
    // range of dates would wait on the row another connection is writing in
    // its open transaction.
    if (!state.markersCleared) {
        state.markersCleared = true;
        QStringList gone;
        if (q.exec(QStringLiteral("select chave from confirmacao_gravacao "
                                  "where gravado_em < current_timestamp - interval 7 day limit 500"))) {
            while (q.next())
                gone << QString::number(q.value(0).toLongLong());
        }
        if (!gone.isEmpty())
            q.exec(QStringLiteral("delete from confirmacao_gravacao where chave in (%1)").arg(gone.join(u',')));
    }
}

void Connection::close()
{
    newWork(this);
    forgetStatements();
    QSqlDatabase db = database_();
    if (db.isOpen()) {
        releaseStreaming();
        db.close();
    }
    m_transactionDepth = 0;
    m_afterTransaction.clear();
    m_lost = false;
}

bool Connection::isOpen() const
{
    return !m_lost && database_().isOpen();
}

// The server may drop a connection while the program waits for the clerk
// (a restart, its idle limit, a kill): its socket is then closed, or holds
// the server's last words, though no statement of the program is under way.
// Found before a statement outside any transaction is sent, the connection
// is opened anew, as nothing of the clerk's work was on it, and the
// statement runs there; a server still gone says so as any connect does.
// Inside a transaction the loss is the transaction's, told where it is met.
void Connection::reopenIfDroppedWhileIdle()
{
    if (m_transactionDepth > 0 || m_lost || m_streaming || m_reconnecting)
        return;
    MYSQL *mysql = openHandle(*this);
    if (!mysql)
        return;
    const my_socket socket = mysql_get_socket(mysql);
    if (socket < 0)
        return;
    pollfd waiting{socket, POLLIN | POLLRDHUP, 0};
    if (::poll(&waiting, 1, 0) > 0 && (waiting.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)))
        m_lost = true;
}

void Connection::ensureOpen()
{
    openDatabase();
}

QSqlDatabase Connection::openDatabase()
{
    if (m_lost && m_transactionDepth > 0)
        fail(kLost);
    // Found by name under a lock: looked up once, as every statement asks.
    QSqlDatabase db = database_();
    // A LongJob began or ended since the connection opened: it opens again
    // with the other limit, never halfway through a transaction.
    const bool otherLimit = m_openedWith != wantedTimeout() && m_transactionDepth == 0;
    if (m_lost || !db.isOpen() || otherLimit) {
        m_reconnecting = true;
        const auto opened = qScopeGuard([this] { m_reconnecting = false; });
        open();
        db = database_();
    }
    return db;
}

void Connection::startTransaction(Isolation isolation)
{
    if (m_transactionDepth == 0) {
        newWork(this);
        reopenIfDroppedWhileIdle();
    }
    ensureOpen();
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        return;
    }
    reopenTablesOfBrokenTriggers();
    // Without "session", for the transaction begun next alone. Recorded with
    // the statements it goes before, so that they sent again raw read as
    // this transaction does.
    if (isolation == Isolation::ReadCommitted) {
        const QString readCommitted = QStringLiteral("set transaction isolation level read committed");
        if (onStatement)
            onStatement(readCommitted, {});
        executeText(readCommitted, {});
    }
    m_transactionDepth = 1;
    m_rollbackOnly = false;
    m_conflictCode = 0;
    SessionState &state = stateOf(this);
    state.wrote = false;
    state.markerWritten = false;
    m_onFailure.clear();
    m_retryTransaction = m_retryArmed;
    if (onStatement)
        onStatement(QStringLiteral("begin"), {});
    QSqlDatabase db = database_();
    state.serverTransaction = false;
    if (!db.transaction()) {
        m_transactionDepth = 0;
        m_retryTransaction = false;
        fail(db.lastError());
    }
    state.serverTransaction = true;
}

void Connection::commit()
{
    if (m_transactionDepth == 0)
        return;
    SessionState &state = stateOf(this);
    if (m_transactionDepth == 1 && state.wrote && !m_rollbackOnly && !m_lost) {
        try {
            // A database made before the table was: a lost commit stays
            // unknown.
            if (!state.markerTable)
                state.markerTable = !columns(kMarkerTable).isEmpty();
            if (*state.markerTable) {
                state.markerNumber = ++state.markersWritten;
                executeOnce(kWriteMarker, {state.markerKey, state.markerNumber}, {});
                state.markerWritten = true;
            }
        } catch (...) {
            // It failed as a statement of the transaction does: nothing of
            // it is kept.
            m_transactionDepth = 0;
            m_rollbackOnly = false;
            m_conflictCode = 0;
            m_retryArmed = m_retryTransaction = false;
            if (!m_lost)
                undoOnServer();
            transactionFailed();
            throw;
        }
    }
    // The server's last answer, before the commit is sent.
    const bool left = m_transactionDepth == 1 && serverLeftTransaction(*this);
    if (--m_transactionDepth > 0)
        return;
    dropRefusal(state);
    // Only the first outermost transaction is run again: a later one may
    // follow work already committed. This one's commit still counts as part
    // of it: a cluster certifies a transaction as it commits, and refuses it
    // then when another node changed the same rows first.
    m_retryArmed = false;
    const auto ended = qScopeGuard([this] {
        m_retryTransaction = false;
        m_conflictCode = 0;
    });
    QSqlDatabase db = database_();
    if (m_lost) {
        transactionFailed();
        fail(kLost);
    }
    if (m_rollbackOnly) {
        undoOnServer();
        m_rollbackOnly = false;
        transactionFailed();
        // A conflict undid the transaction and whoever met it carried on:
        // it is the conflict that ends it, to be run again whole.
        if (m_conflictCode != 0)
            failConflict(QStringLiteral("transação desfeita por um conflito"), QStringLiteral("commit"),
                         m_conflictCode);
        fail(QSqlError(QStringLiteral("transação desfeita"), {}, QSqlError::TransactionError));
    }
    if (left) {
        undoOnServer();
        transactionFailed();
        failConflict(kLeftTransaction, QStringLiteral("commit"), 1213);
    }
    if (onStatement)
        onStatement(QStringLiteral("commit"), {});
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        if (connectionLost(error) && state.markerWritten) {
            // Whether the server kept it is looked up on a new connection:
            // kept, the work is done; not kept, it says so; only a server
            // that cannot be reached leaves it unknown.
            // Kept aside: the new connection starts with none.
            auto after = std::move(m_afterTransaction);
            auto failed = std::move(m_onFailure);
            const std::optional<bool> kept = commitKept(*this, state);
            m_afterTransaction = std::move(after);
            m_onFailure = std::move(failed);
            if (kept == true) {
                m_onFailure.clear();
                noteSaved(this, state.wrote);
                runAfterTransaction();
                return;
            }
            if (kept == false) {
                transactionFailed();
                fail(kLostNotSaved);
            }
            // Left unknown: its mark stays as the server has it, and the
            // transactions after it write theirs under a key of their own.
            state.unknownCommit = UnknownCommit{state.markerKey, state.markerNumber};
            state.markerKey = qint64(QRandomGenerator::system()->generate64() >> 1);
            state.markersWritten = 0;
        }
        // A refused commit leaves nothing to keep: the server has undone the
        // transaction, or is told to here, so none of it is committed later
        // with the next transaction's work.
        if (!connectionLost(error))
            undoOnServer();
        transactionFailed();
        fail(error, QStringLiteral("commit"));
    }
    m_onFailure.clear();
    // A transaction that only read (a look under locks before a dialog
    // opens) kept nothing of the action's: a connection lost afterwards
    // is told as nothing written, not as work kept.
    if (stateOf(this).wrote)
        noteSaved(this, true);
    runAfterTransaction();
}

std::optional<Connection::UnknownCommit> Connection::lastUnknownCommit() const
{
    const SessionState *state = liveStateOf(this);
    return state ? state->unknownCommit : std::nullopt;
}

std::optional<bool> Connection::wasKept(const UnknownCommit &commit)
{
    // Nothing is shown: the caller tells what it found.
    auto hook = std::move(onError);
    onError = nullptr;
    const auto restore = qScopeGuard([&] { onError = std::move(hook); });
    try {
        StatementResult found =
            execute(QStringLiteral("select numero from confirmacao_gravacao where chave = ?"), {commit.key});
        return found.next() && found.value(0).toLongLong() == commit.number;
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

void Connection::waitsForUser()
{
    newWork(this);
}

bool Connection::inUnwrittenClerkAction() const
{
    const SessionState *state = liveStateOf(this);
    if (!state || state->actions.empty() || state->actions.back().modal ||
        state->actions.back().changed)
        return false;
    return !(m_transactionDepth > 0 && state->wrote);
}

ClerkAction::ClerkAction(Connection *connection)
    : m_connection(connection ? connection : Connection::defaultConnection())
{
    if (!m_connection)
        return;
    SessionState &state = stateOf(m_connection);
    if (!state.actions.empty() && !state.actions.back().modal)
        ++state.actions.back().joined;
    else
        state.actions.push_back({});
}

ClerkAction::~ClerkAction()
{
    SessionState *state = m_connection ? liveStateOf(m_connection) : nullptr;
    if (!state || state->actions.empty() || state->actions.back().modal)
        return;
    if (state->actions.back().joined > 0) {
        --state->actions.back().joined;
        return;
    }
    const bool saved = state->actions.back().saved;
    const bool changed = state->actions.back().changed;
    state->actions.pop_back();
    if (!saved)
        return;
    // What it committed counts for the action that opened its window, or,
    // outside any, until the program waits for the user where that window
    // was opened (or, with none, where this action ran).
    if (SessionState::Frame *opener = openAction(*state)) {
        opener->saved = true;
        opener->changed = opener->changed || changed;
        return;
    }
    int level = QThread::currentThread()->loopLevel();
    for (const SessionState::Frame &frame : state->actions) {
        if (frame.modal) {
            level = frame.level;
            break;
        }
    }
    savedOutsideActions(state, level);
}

ModalLevel::ModalLevel(Connection *connection)
    : m_connection(connection ? connection : Connection::defaultConnection())
{
    if (m_connection)
        stateOf(m_connection).actions.push_back({.modal = true, .level = QThread::currentThread()->loopLevel()});
}

ModalLevel::~ModalLevel()
{
    SessionState *state = m_connection ? liveStateOf(m_connection) : nullptr;
    if (!state)
        return;
    // Its actions have all ended by now; whatever is left above it goes with it.
    while (!state->actions.empty()) {
        const bool modal = state->actions.back().modal;
        state->actions.pop_back();
        if (modal)
            break;
    }
}

void Connection::whenTransactionEnds(std::function<void()> step)
{
    if (m_transactionDepth == 0)
        step();
    else
        m_afterTransaction.push_back(std::move(step));
}

void Connection::whenTransactionFails(std::function<void()> step)
{
    if (m_transactionDepth > 0)
        m_onFailure.push_back(std::move(step));
}

// Undoes the server's open transaction. A rollback the server does not
// answer with success may leave it open, and the next begin would commit
// it with the next work: the session is ended instead, which undoes it,
// and the next statement connects again.
void Connection::undoOnServer()
{
    QSqlDatabase db = database_();
    if (db.rollback())
        return;
    releaseStreaming();
    db.close();
    m_lost = true;
}

void Connection::transactionFailed()
{
    dropRefusal(stateOf(this));
    m_afterTransaction.clear();
    runFailureSteps();
}

void Connection::runFailureSteps()
{
    auto steps = std::move(m_onFailure);
    m_onFailure.clear();
    // They run while the failure's exception is on its way: one that fails
    // must not end the program.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        try {
            (*step)();
        } catch (...) {
        }
    }
}

void Connection::runAfterTransaction()
{
    auto steps = std::move(m_afterTransaction);
    m_afterTransaction.clear();
    // Ended by an exception: its own message is on the way to the user.
    if (std::uncaught_exceptions() > 0)
        return;
    for (const auto &step : steps)
        step();
}

void Connection::rollback()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        // An inner level gave up: the outer one can no longer commit.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    m_conflictCode = 0;
    m_retryArmed = m_retryTransaction = false;
    dropRefusal(stateOf(this));
    // A lost connection took its transaction with it.
    if (!m_lost)
        undoOnServer();
    runFailureSteps();
    runAfterTransaction();
}

namespace {

// A statement without values goes once-prepared only when it is a plain
// read or change of rows: those the binary protocol gives back as the text
// one does. Anything else (DDL, SET, USE, LOCK TABLES, CALL with its several
// results, SHOW) goes as text, as does a text the server will not prepare
// (several statements in one).
bool mayPrepare(const QString &sql)
{
    const QStringView word = leadingWord(sql);
    for (const auto *known : {"select", "insert", "update", "delete", "replace", "with"}) {
        if (isWord(word, known))
            return true;
    }
    return false;
}

constexpr qsizetype kMaxTextOnly = 512;

} // namespace

void *Connection::clientHandle()
{
    // The driver's own connection: its transactions and session settings
    // are the statements' too.
    const QVariant handle = openDatabase().driver()->handle();
    const char *type = handle.typeName();
    void *mysql = type && (qstricmp(type, "mysql*") == 0 || qstricmp(type, "st_mysql*") == 0)
                      ? *static_cast<void *const *>(handle.constData())
                      : nullptr;
    if (!mysql)
        fail(QStringLiteral("conexão sem acesso ao servidor (%1)").arg(QString::fromLatin1(handle.typeName())));
    return mysql;
}

PreparedStatement *Connection::prepared(const QString &sql, bool mayRefuse)
{
    void *mysql = clientHandle();
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        if (found->second->connectionHandle() == mysql)
            return found->second.get();
        // The driver connected again: the statements went with the old connection.
        forgetStatements();
    }
    // A program opens a bounded set of statement texts, but texts built at
    // run time (an update of the columns an edit changed) could add up past
    // the server's limit of prepared statements.
    if (m_statements.size() >= kMaxPreparedStatements)
        forgetStatements();
    auto statement = std::make_unique<PreparedStatement>(mysql, sql);
    if (mayRefuse && statement->prepared() && statement->readsBits())
        return nullptr;
    if (!statement->prepared()) {
        // A text the server refuses to prepare runs as text, which gives
        // the same message for a text that is wrong. Not a conflict: the
        // server has undone the transaction and tells it once, here; sent
        // again as text, the statement and those after it would run and
        // commit each on its own, outside the transaction the program
        // believes open.
        //
        // A refusal of another kind that came instead of the report that
        // the server undid the transaction (a cluster's abort met while the
        // statement was being prepared, reported as the statement
        // interrupted or a table missing) would let the text run outside
        // it: the text runs only while the server still holds the
        // transaction.
        if (mayRefuse && !connectionLost(statement->error()) && !isConflict(statement->error())) {
            if (m_transactionDepth > 0 && !serverHoldsTransaction(*this))
                failConflict(kLeftTransaction, sql, 1213);
            return nullptr;
        }
        fail(statement->error(), sql);
    }
    return m_statements.emplace(sql, std::move(statement)).first->second.get();
}

StatementResult Connection::execute(const QString &sql, const QVariantList &values, const QString &shown)
{
    if (m_transactionDepth > 0)
        return executeOnce(sql, values, shown);
    reopenIfDroppedWhileIdle();
    // A statement of its own is its own transaction, which a conflict undoes
    // whole: it is run again as a transaction would be, unseen until the
    // last run.
    const ConflictRuns outer = m_runsLeft;
    ConflictRuns left;
    for (int run = 1;; ++run) {
        m_retryingStatement = true;
        m_runsLeft = left;
        try {
            const auto done = qScopeGuard([this, outer] {
                m_retryingStatement = false;
                m_runsLeft = outer;
            });
            reopenTablesOfBrokenTriggers();
            SessionState &state = stateOf(this);
            state.rereadable = true;
            const auto once = qScopeGuard([&state] { state.rereadable = false; });
            return executeOnce(sql, values, shown);
        } catch (const LostRead &) {
            reconnectAfterSave(*this, [this] { openDatabase(); });
            return executeOnce(sql, values, shown);
        } catch (const TransactionConflict &conflict) {
            if (conflict.shown())
                throw;
            left.spend(conflict.code());
        }
        waitAfterConflict(run);
    }
}

StatementResult Connection::executeOnce(const QString &sql, const QVariantList &values, const QString &shown)
{
    // A change sent on its own is work of its own: a lost connection on the
    // way says what became of it, not of the last commit; run, it is kept,
    // and the reads that follow it are told so.
    bool ownWrite = false;
    {
        const TimeSpentOn reading(g_timeSpent ? &g_timeSpent->texts : nullptr);
        ownWrite = m_transactionDepth == 0 && !changesNothing(sql);
    }
    if (ownWrite)
        newWork(this);
    StatementResult result = send(sql, values, shown);
    bool saved = false, locks = false;
    {
        const TimeSpentOn reading(g_timeSpent ? &g_timeSpent->texts : nullptr);
        saved = ownWrite && changesRows(sql);
        locks = !saved && g_lockingReadCheck && locksRows(sql);
    }
    if (saved)
        noteSaved(this, true);
    else if (locks && inUnwrittenClerkAction()) {
        SessionState::Frame *action = openAction(stateOf(this));
        if (action && !action->refusal) {
            const TimeSpentOn comparing(g_timeSpent ? &g_timeSpent->lockingReads : nullptr);
            action->refusal = g_lockingReadCheck(*this, result, [this, &sql] { return originsOf(*this, sql); });
        }
    }
    return result;
}

void Connection::beforeSending(const QString &sql, const QString &shown)
{
    if (serverLeftTransaction(*this))
        failConflict(kLeftTransaction, shown.isEmpty() ? sql : shown, 1213);
    if (!changesNothing(sql)) {
        // A row locked by the action changed since a window showed it: the
        // action's own comparison had its say; nothing of it is written.
        if (SessionState::Frame *action = openAction(stateOf(this)); action && action->refusal)
            std::rethrow_exception(std::exchange(action->refusal, nullptr));
        const QString table = writtenTable(sql);
        if (table.isEmpty())
            ++m_changesToAnyTable;
        else
            ++m_changesByTable[table];
        if (m_transactionDepth > 0)
            stateOf(this).wrote = true;
    }
}

StatementResult Connection::send(const QString &sql, const QVariantList &values, const QString &shown)
{
    if (onStatement)
        onStatement(sql, values);
    {
        const TimeSpentOn reading(g_timeSpent ? &g_timeSpent->texts : nullptr);
        beforeSending(sql, shown);
    }
    if (g_timeSpent)
        ++g_timeSpent->count;
    const TimeSpentOn sending(g_timeSpent ? &g_timeSpent->statements : nullptr);
    const bool plain = values.isEmpty();
    if (plain && (!mayPrepare(sql) || m_textOnly.contains(sql)))
        return executeText(sql, shown);
    PreparedStatement *statement = prepared(sql, plain);
    if (!statement) {
        if (m_textOnly.size() >= kMaxTextOnly)
            m_textOnly.clear();
        m_textOnly.insert(sql);
        return executeText(sql, shown);
    }
    StatementResult result;
    if (!statement->execute(values, result)) {
        if (!statement->stale())
            fail(statement->error(), shown.isEmpty() ? sql : shown);
        // Only reading its rows failed, so it was a read: prepared anew, it
        // runs again.
        m_statements.erase(sql);
        statement = prepared(sql, false);
        if (!statement->execute(values, result))
            fail(statement->error(), shown.isEmpty() ? sql : shown);
    }
    if (serverLeftTransaction(*this))
        failConflict(kLeftTransaction, shown.isEmpty() ? sql : shown, 1213);
    return result;
}

std::unique_ptr<Cursor> Connection::openCursor(const QString &sql, const QVariantList &values, const QString &shown)
{
    reopenIfDroppedWhileIdle();
    for (bool first = true;; first = false) {
        try {
            SessionState &state = stateOf(this);
            state.rereadable = first && m_transactionDepth == 0;
            const auto once = qScopeGuard([&state] { state.rereadable = false; });
            if (onStatement)
                onStatement(sql, values);
            if (serverLeftTransaction(*this))
                failConflict(kLeftTransaction, shown.isEmpty() ? sql : shown, 1213);
            auto statement = std::make_unique<PreparedStatement>(clientHandle(), sql);
            if (!statement->prepared())
                fail(statement->error(), shown.isEmpty() ? sql : shown);
            StatementResult result;
            if (!statement->start(values, result))
                fail(statement->error(), shown.isEmpty() ? sql : shown);
            std::unique_ptr<Cursor> cursor(new Cursor(this, std::move(statement), shown.isEmpty() ? sql : shown));
            cursor->m_record = result.record();
            return cursor;
        } catch (const LostRead &) {
            reconnectAfterSave(*this, [this] { openDatabase(); });
        }
    }
}

Cursor::Cursor(Connection *connection, std::unique_ptr<PreparedStatement> statement, const QString &shown)
    : m_connection(connection), m_statement(std::move(statement)), m_shown(shown)
{
}

Cursor::~Cursor()
{
    m_statement->finish();
}

int Cursor::indexOf(const QString &name) const
{
    return m_record.indexOf(name);
}

qint64 Cursor::size() const
{
    return m_statement->storedRows();
}

bool Cursor::next()
{
    if (m_statement->fetch(m_row))
        return true;
    if (m_statement->failed())
        m_connection->fail(m_statement->error(), m_shown);
    return false;
}

std::unique_ptr<TextCursor> Connection::openTextCursor(const QString &sql)
{
    reopenIfDroppedWhileIdle();
    if (onStatement)
        onStatement(sql, {});
    if (serverLeftTransaction(*this))
        failConflict(kLeftTransaction, sql, 1213);
    auto *mysql = static_cast<MYSQL *>(clientHandle());
    const auto failed = [&] {
        fail(QSqlError(QStringLiteral("QMYSQL: Unable to execute query"), QString::fromUtf8(mysql_error(mysql)),
                       QSqlError::StatementError, QString::number(mysql_errno(mysql))),
             sql);
    };
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        failed();
    MYSQL_RES *result = mysql_use_result(mysql);
    if (!result)
        failed();
    std::unique_ptr<TextCursor> cursor(new TextCursor);
    releaseStreaming();
    m_streaming = cursor.get();
    cursor->m_connection = this;
    cursor->m_shown = sql;
    cursor->m_mysql = mysql;
    cursor->m_result = result;
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = fields[i];
        if (f.type == MYSQL_TYPE_FLOAT || f.type == MYSQL_TYPE_BIT)
            fail(QStringLiteral("coluna %1 de um tipo que não se lê como texto").arg(QString::fromUtf8(f.name)));
        const QMetaType type = columnType(f.type, f.flags);
        QSqlField field(QString::fromUtf8(f.name), type, QString::fromUtf8(f.table));
        field.setRequired(IS_NOT_NULL(f.flags));
        field.setLength(int(f.length));
        field.setPrecision(int(f.decimals));
        cursor->m_record.append(field);
        cursor->m_types.push_back(type);
    }
    return cursor;
}

// Lets the text cursor's rows go while the driver's connection they come
// from is still there; the cursor then reads as a lost connection.
void Connection::releaseStreaming()
{
    if (!m_streaming)
        return;
    mysql_free_result(static_cast<MYSQL_RES *>(m_streaming->m_result));
    m_streaming->m_result = nullptr;
    m_streaming->m_mysql = nullptr;
    m_streaming = nullptr;
}

TextCursor::~TextCursor()
{
    if (m_connection && m_connection->m_streaming == this)
        m_connection->m_streaming = nullptr;
    if (m_result)
        mysql_free_result(static_cast<MYSQL_RES *>(m_result));
}

bool TextCursor::next()
{
    m_rowMade = false;
    if (!m_result) {
        // The connection closed or connected again while the rows were
        // read: they are gone with it.
        m_values = nullptr;
        m_lengths = nullptr;
        if (m_connection)
            m_connection->fail(kLost);
        throw DatabaseError(kLost);
    }
    auto *result = static_cast<MYSQL_RES *>(m_result);
    m_values = mysql_fetch_row(result);
    m_rowMade = false;
    if (m_values) {
        m_lengths = mysql_fetch_lengths(result);
        return true;
    }
    m_lengths = nullptr;
    // The rows come from the server as they are read: past the last one,
    // or a connection lost on the way.
    auto *mysql = static_cast<MYSQL *>(m_mysql);
    if (mysql_errno(mysql) != 0)
        m_connection->fail(QSqlError(QStringLiteral("QMYSQL: Unable to fetch data"),
                                     QString::fromUtf8(mysql_error(mysql)), QSqlError::StatementError,
                                     QString::number(mysql_errno(mysql))),
                           m_shown);
    return false;
}

namespace {

template <typename Number>
std::optional<Number> integerFromText(QByteArrayView text)
{
    Number n{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

// "2024-03-05" and "2024-03-05 10:20:30.123456" as the server writes them;
// a zero date is an invalid one, as the binary protocol gives it.
QDateTime dateTimeFromText(QByteArrayView text)
{
    const auto part = [&](qsizetype at, qsizetype length) {
        return at + length <= text.size() ? integerFromText<int>(text.sliced(at, length)).value_or(0) : 0;
    };
    const QDate date(part(0, 4), part(5, 2), part(8, 2));
    int msec = 0;
    if (text.size() > 20)
        msec = part(20, std::min<qsizetype>(text.size() - 20, 3)) *
               (text.size() - 20 >= 3 ? 1 : text.size() - 20 == 2 ? 10 : 100);
    return QDateTime(date, QTime(part(11, 2), part(14, 2), part(17, 2), msec));
}

} // namespace

QVariant TextCursor::value(int column) const
{
    const QMetaType type = m_types[size_t(column)];
    if (isNull(column))
        return QVariant(type);
    const QByteArrayView bytes = text(column);
    switch (type.id()) {
    // A short integer comes as an int, as the driver gives a text sent as
    // it is, and never as a char.
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        return integerFromText<int>(bytes).value_or(0);
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return integerFromText<unsigned>(bytes).value_or(0);
    case QMetaType::LongLong:
        return integerFromText<qlonglong>(bytes).value_or(0);
    case QMetaType::ULongLong:
        return integerFromText<qulonglong>(bytes).value_or(0);
    case QMetaType::Double:
        return doubleFromText(bytes.data(), static_cast<unsigned long>(bytes.size()));
    case QMetaType::QDate:
        return dateTimeFromText(bytes).date();
    case QMetaType::QDateTime:
        return dateTimeFromText(bytes);
    case QMetaType::QByteArray:
        return bytes.toByteArray();
    default:
        return QString::fromUtf8(bytes);
    }
}

const QVariantList &TextCursor::row() const
{
    if (!m_rowMade) {
        const qsizetype count = qsizetype(m_types.size());
        m_row.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            m_row[i] = value(int(i));
        m_rowMade = true;
    }
    return m_row;
}

StatementResult Connection::executeText(const QString &sql, const QString &shown)
{
    ensureOpen();
    QSqlQuery query(database_());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    beforeSending(sql, shown);
    if (!query.exec(sql))
        fail(query.lastError(), shown.isEmpty() ? sql : shown);
    StatementResult result = StatementResult::read(query);
    if (readsOrChangesRows(sql) && serverLeftTransaction(*this))
        failConflict(kLeftTransaction, shown.isEmpty() ? sql : shown, 1213);
    else if (serverLeftTransaction(*this))
        // The program's own statement ended it (a change of the schema
        // commits the transaction open): nothing the server undid.
        stateOf(this).serverTransaction = false;
    return result;
}

void Connection::forgetStatements()
{
    m_statements.clear();
    stateOf(this).origins.clear();
}

QList<ColumnOrigin> columnOrigins(const Connection &connection, const QString &sql)
{
    return originsOf(connection, sql);
}

TimeSpent *countTimeSpent(TimeSpent *into)
{
    return std::exchange(g_timeSpent, into);
}

void setLockingReadCheck(LockingReadCheck check)
{
    g_lockingReadCheck = check;
}

void Connection::fail(const QSqlError &error, const QString &statement)
{
    QString serverText = error.databaseText();
    if (serverText.isEmpty())
        serverText = error.driverText();
    if (serverText.isEmpty())
        serverText = error.text();
    const int code = errorCode(error);
    QString message = serverText;
    if (const QString refused = valueRefusal(code, serverText); !refused.isEmpty())
        message = refused;
    if (connectionLost(error)) {
        m_lost = true;
        // Only a commit, or a change sent on its own, may have reached the
        // server with its answer lost on the way back.
        const QStringView verb = leadingWord(statement);
        const bool perhapsWritten =
            isWord(verb, "commit") || (m_transactionDepth == 0 && !verb.isEmpty() && !isWord(verb, "select") &&
                                       !isWord(verb, "show") && !isWord(verb, "with") && !isWord(verb, "set"));
        // After the action's work was committed, whatever failed, that work
        // is kept; a read is run again once, unseen, on a new connection.
        SessionState &state = stateOf(this);
        const bool afterSave = savedNow(state) && m_transactionDepth == 0 && !isWord(verb, "commit");
        if (afterSave && state.rereadable && changesNothing(statement)) {
            state.rereadable = false;
            throw LostRead();
        }
        message = afterSave ? kLostAfterSave : perhapsWritten ? kLostAtCommit : kLost;
    } else if (m_reconnecting && error.type() == QSqlError::ConnectionError) {
        message = savedNow(stateOf(this)) ? kLostAfterSave : kCannotConnect;
    } else if (isConflict(error)) {
        if (code == 1146) {
            // "Table 'database.table' doesn't exist": the same, for the
            // table whose opening was cut short.
            const QString table = serverText.section(u'\'', 1, 1).section(u'.', -1);
            if (!table.isEmpty() && !m_unreadTables.contains(table))
                m_unreadTables << table;
        } else if (brokenTrigger(error)) {
            // "Trigger 'name' has an error in its body", or an unnamed one.
            const QString name = serverText.startsWith(QLatin1String("Trigger '")) ? serverText.section(u'\'', 1, 1)
                                                                                  : QString();
            if (name.isEmpty())
                m_unnamedBrokenTrigger = true;
            else if (!m_brokenTriggers.contains(name))
                m_brokenTriggers << name;
        }
        failConflict(serverText, statement, code);
    } else if (m_clusterNode && (code == 1047 || (code >= 1000 && code < 2000))) {
        // The node may have fallen out of step since the connect: then that,
        // not the statement, is what went wrong, and the next action
        // connects and asks again.
        const QString refusal = nodeRefusal();
        if (!refusal.isEmpty()) {
            m_lost = true;
            message = refusal;
        }
    }
    if (onError)
        onError(message);
    throw DatabaseError(message, statement, code, serverText);
}

// A statement that another node's commit undid while it opened a table and
// read the table's triggers leaves that table, as the node keeps it open for
// the next statements, with its triggers reported broken: every statement on
// it, of any workstation of the node, fails so until the table is opened
// anew. Before the work runs again (outside any transaction: closing tables
// commits one) the tables are closed on this node alone; the wait for the
// transactions using them is cut short, and a table still held then is closed
// as soon as they end. Whatever fails here, the next run meets the same fault
// and asks again.
void Connection::reopenTablesOfBrokenTriggers()
{
    if ((m_brokenTriggers.isEmpty() && m_unreadTables.isEmpty() && !m_unnamedBrokenTrigger) ||
        m_transactionDepth > 0)
        return;
    QStringList tables;
    const auto quoted = [](const QString &table) { return QStringLiteral("`%1`").arg(QString(table).replace(u'`', QStringLiteral("``"))); };
    for (const QString &table : std::as_const(m_unreadTables))
        tables << quoted(table);
    m_unreadTables.clear();
    // A statement prepared while the abort cut the opening short keeps
    // finding the table missing however often the table is opened anew:
    // this connection's statements are prepared afresh at the next run.
    forgetStatements();
    QSqlQuery q(openDatabase());
    for (const QString &trigger : std::as_const(m_brokenTriggers)) {
        q.prepare(QStringLiteral("select event_object_table from information_schema.triggers "
                                 "where trigger_schema = database() and trigger_name = ?"));
        q.addBindValue(trigger);
        if (q.exec() && q.next())
            tables << quoted(q.value(0).toString());
    }
    const bool all = m_unnamedBrokenTrigger || tables.isEmpty();
    m_brokenTriggers.clear();
    m_unnamedBrokenTrigger = false;
    q.exec(QStringLiteral("set @tarvelo_espera = @@session.lock_wait_timeout, session lock_wait_timeout = 2"));
    q.exec(all ? QStringLiteral("flush local tables") : QStringLiteral("flush local tables ") + tables.join(u','));
    q.exec(QStringLiteral("set session lock_wait_timeout = @tarvelo_espera"));
}

QString Connection::nodeRefusal()
{
    // A node out of step refuses reads of tables, not SHOW.
    QSqlQuery q(database_());
    if (!q.exec(QStringLiteral("show global status where variable_name in "
                               "('wsrep_ready', 'wsrep_local_state_comment')")))
        return {};
    QString ready, state;
    while (q.next()) {
        const QString name = q.value(0).toString().toLower();
        (name == u"wsrep_ready" ? ready : state) = q.value(1).toString();
    }
    const bool serves = ready.compare(u"ON", Qt::CaseInsensitive) == 0 &&
                        (state == u"Synced" || state == u"Donor/Desynced");
    return serves ? QString() : kNodeOutOfStep.arg(state.isEmpty() ? QStringLiteral("desconhecido") : state);
}

// `serverText` is what the server said, for the log: the user reads the
// program's own words.
void Connection::failConflict(const QString &serverText, const QString &statement, int code)
{
    // A deadlock has undone the transaction and the server runs what
    // follows each on its own: whoever catches this may not commit a part.
    if (m_transactionDepth > 0) {
        m_rollbackOnly = true;
        m_conflictCode = code;
    }
    // Met inside a transaction that is to be run again, its commit
    // included, while runs are left for its kind: nobody is told yet.
    const bool quiet = (m_retryTransaction || (m_retryingStatement && m_transactionDepth == 0)) &&
                       m_runsLeft.allow(code);
    const QString message = serverText == kLeftTransaction    ? kUndoneByServer
                            : code == kLockWaitTimeout       ? kLockWaitShown
                                                             : kConflictShown;
    if (!quiet && onError)
        onError(message);
    throw TransactionConflict(message, statement, !quiet, code);
}

void waitAfterConflict(int run)
{
    const int longest = 10 << std::clamp(run - 1, 0, 6);
    QThread::msleep(1 + QRandomGenerator::global()->bounded(longest));
}

void Connection::fail(const QString &message)
{
    if (onError)
        onError(message);
    throw DatabaseError(message);
}

quint64 Connection::changesSentTo(const QString &table) const
{
    return m_changesToAnyTable + m_changesByTable.value(table.toLower());
}

QList<ColumnInfo> Connection::columns(const QString &table)
{
    const QString key = table.toLower();
    const auto cached = m_columns.constFind(key);
    if (cached != m_columns.constEnd())
        return *cached;
    ensureOpen();
    QSqlQuery q(database_());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral(
        "select c.column_name, c.data_type, c.column_type, c.column_key, c.extra,"
        " c.character_maximum_length, c.character_octet_length, c.character_set_name, t.gatilho"
        " from information_schema.columns c"
        " cross join (select count(*) > 0 as gatilho from information_schema.triggers"
        "             where event_object_schema = database() and event_object_table = ?"
        "               and action_timing = 'BEFORE' and event_manipulation = 'UPDATE') t"
        " where c.table_schema = database() and c.table_name = ?"
        " order by c.ordinal_position");
    // A refused prepare is the read's failure: left unread, the query would
    // run as text and its report (the server undid the transaction) be lost.
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    q.addBindValue(table);
    q.addBindValue(table);
    if (!q.exec())
        fail(q.lastError(), sql);
    QList<ColumnInfo> list;
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        c.dataType = q.value(1).toString().toLower();
        c.isUnsigned =
            q.value(2).toString().contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
        c.primaryKey = q.value(3).toString() == QLatin1String("PRI");
        c.autoIncrement = q.value(4).toString().contains(QLatin1String("auto_increment"),
                                                         Qt::CaseInsensitive);
        c.generated = q.value(4).toString().contains(QLatin1String("generated"), Qt::CaseInsensitive);
        c.updatedByServer =
            q.value(8).toInt() != 0 || q.value(4).toString().contains(QLatin1String("on update"), Qt::CaseInsensitive);
        c.maxChars = q.value(5).toLongLong();
        c.maxBytes = q.value(6).toLongLong();
        c.charset = q.value(7).toString().toLower();
        list.append(c);
    }
    // One not found is not kept: the table may yet be created.
    if (!list.isEmpty())
        m_columns.insert(key, list);
    return list;
}

Connection *Connection::defaultConnection()
{
    return g_default;
}

void Connection::setDefaultConnection(Connection *connection)
{
    g_default = connection;
}

Transaction::Transaction(Connection *connection, Isolation isolation)
    : m_connection(connection ? connection : Connection::defaultConnection())
{
    m_connection->startTransaction(isolation);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection->rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_connection->commit();
}

} // namespace platform
