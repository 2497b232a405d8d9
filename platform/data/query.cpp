#include "platform/data/query.h"

#include "platform/connection.h"
#include "platform/data/queryvalues.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <stdexcept>

// The dataset's statement, its parameters, opening, closing and reading
// again. Its other parts: the fields (queryfields.cpp), fetching the rows and
// paging (queryfetch.cpp), navigation, editing with the check that a row is
// still as read (queryediting.cpp), filter and sort, master/detail.
namespace platform {

using namespace datasetvalues;

DatasetError::DatasetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

} // namespace

QString parseParameters(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            const qsizetype start = i++;
            while (i < n && sql[i] != c) {
                if (sql[i] == u'\\' && c != u'`')
                    ++i;
                ++i;
            }
            out.append(QStringView(sql).mid(start, i - start + 1));
            continue;
        }
        if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || c == u'#') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
            continue;
        }
        const bool startsName = i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_');
        const bool afterWord = i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == u':');
        if (c == u':' && startsName && !afterWord) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out.append(u'?');
            i = j - 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

QString likeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString likePrefix(const QString &text)
{
    return escapeLike(text) + u'%';
}

// ---------------------------------------------------------------- Query

namespace {

// Every thread's datasets in one list: a workstation's helper thread (a
// second connection reading a value) makes and drops its own while the
// windows' thread looks for what its windows show, so the list is only
// touched under its lock.
struct LiveQueries
{
    QMutex lock;
    QList<const Query *> queries;
};

LiveQueries &liveQueries()
{
    static LiveQueries live;
    return live;
}

} // namespace

Query::Query(QObject *owner, Connection *connection) : QObject(owner), m_connection(connection)
{
    LiveQueries &live = liveQueries();
    const QMutexLocker locker(&live.lock);
    live.queries.append(this);
}

Query::~Query()
{
    LiveQueries &live = liveQueries();
    const QMutexLocker locker(&live.lock);
    live.queries.removeOne(this);
}

// Only the calling thread's: another thread may drop one of its own the
// moment the list is handed out, and no window's dataset lives there.
QList<const Query *> Query::live()
{
    LiveQueries &live = liveQueries();
    const QMutexLocker locker(&live.lock);
    QList<const Query *> mine;
    const QThread *here = QThread::currentThread();
    for (const Query *query : std::as_const(live.queries)) {
        if (query->thread() == here)
            mine.append(query);
    }
    return mine;
}

Connection *Query::connection() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw DatasetError(
            QStringLiteral("%1: sem conexão com o banco de dados.").arg(objectName()));
    return c;
}

void Query::setSql(const QString &sql)
{
    Close();
    // A search run again at every key typed sets the same text.
    if (sql == m_sql)
        return;
    replaceStatement(sql);
}

void Query::setSqlForReopen(const QString &sql)
{
    if (m_state != DatasetState::Browse || !m_details.empty() || hasPendingUpdates()) {
        setSql(sql);
        return;
    }
    if (sql != m_sql)
        replaceStatement(sql);
}

void Query::replaceStatement(const QString &sql)
{
    QStringList names;
    QString text = parseParameters(sql, &names);
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : std::as_const(names)) {
        const bool seen = std::any_of(params.begin(), params.end(), [&](const auto &p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        auto param = std::make_unique<Param>(name);
        for (const auto &old : m_params) {
            if (old->name().compare(name, Qt::CaseInsensitive) == 0)
                param->setValue(old->value());
        }
        params.push_back(std::move(param));
    }
    m_params = std::move(params);
    m_paramSlots.clear();
    for (const QString &name : std::as_const(names)) {
        const auto it = std::find_if(m_params.begin(), m_params.end(), [&](const auto &p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        m_paramSlots.push_back(int(it - m_params.begin()));
    }
    m_text = std::move(text);
    m_sql = sql;
    m_fieldsRead = false; // the fields held are another statement's
}

Param &Query::ParamByName(const QString &name)
{
    for (const auto &p : m_params) {
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return *p;
    }
    throw DatasetError(
        QStringLiteral("%1: parâmetro '%2' não encontrado.").arg(objectName(), name));
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    ParamByName(name).setValue(value);
    return *this;
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const auto &p : m_params)
        names.append(p->name());
    return names;
}

// Each ":name" becomes a bound '?' and the statement is prepared once on the
// connection and bound again on each run; a text without parameters goes as
// it is, and the connection sends as text what it cannot prepare.
StatementResult Query::execute() const
{
    Connection *c = connection();
    if (m_paramSlots.empty())
        return c->execute(m_sql, {}, m_sql);
    return c->execute(m_text, boundValues(), m_sql);
}

std::unique_ptr<Cursor> Query::openCursor() const
{
    return connection()->openCursor(m_paramSlots.empty() ? m_sql : m_text, boundValues(), m_sql);
}

// The value of each '?' of the text as sent, in order.
QVariantList Query::boundValues() const
{
    QVariantList values;
    values.reserve(qsizetype(m_paramSlots.size()));
    for (const int slot : m_paramSlots)
        values.append(m_params[size_t(slot)]->value());
    return values;
}

void Query::Open()
{
    if (Active())
        return;
    fetch([this] { return m_visible.empty() ? -1 : 0; });
    m_bof = true;
    m_eof = m_visible.empty();
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// No rows, no row being edited, nothing waiting to be written.
void Query::dropRows()
{
    m_rows.clear();
    m_visible.clear();
    m_moreRows = false;
    m_editRow = nullptr;
    m_cursor = -1;
    m_bof = m_eof = true;
    m_pending.clear();
    m_pendingDeletes.clear();
}

void Query::Close()
{
    if (!Active())
        return;
    resetRows([&] {
        dropRows();
        m_modified = false;
    });
    setState(DatasetState::Inactive);
    Q_EMIT dataChanged(nullptr);
    closeDetails();
}

int Query::ExecSQL()
{
    return execute().numRowsAffected();
}

void Query::Reopen()
{
    // Rows kept back for a master, and a master's details, go the long way;
    // a detail with nothing kept back reads its rows as any dataset does.
    if (m_state != DatasetState::Browse || !m_details.empty() || hasPendingUpdates()) {
        Close();
        Open();
        return;
    }
    try {
        fetch([this] { return m_visible.empty() ? -1 : 0; });
    } catch (...) {
        Close();
        throw;
    }
    m_bof = true;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

bool Query::ReopenIfFound()
{
    if ((m_state != DatasetState::Browse && m_state != DatasetState::Inactive) || m_master
        || !m_details.empty() || hasPendingUpdates())
        throw DatasetError(QStringLiteral("%1: ReopenIfFound só num conjunto em consulta, sem "
                                          "mestre nem detalhes")
                               .arg(objectName()));
    const bool wasOpen = Active();
    try {
        if (!fetch([this] { return m_visible.empty() ? -1 : 0; }, true))
            return false;
    } catch (...) {
        Close();
        throw;
    }
    m_bof = true;
    m_eof = m_visible.empty();
    if (!wasOpen)
        setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
    return true;
}

void Query::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    checkBrowseMode();
    if (m_state != DatasetState::Browse)
        return;
    const int key = keyIndex();
    const QVariant keyValue =
        key >= 0 && m_cursor >= 0 ? m_visible[m_cursor]->values[key] : QVariant();
    const int oldCursor = m_cursor;
    const int read = readRowCount();
    fetch([&] {
        if (!isNull(keyValue)) {
            for (size_t i = 0; i < m_visible.size(); ++i) {
                if (compareValues(m_visible[i]->values[key], keyValue) == 0)
                    return int(i);
            }
        }
        return m_visible.empty() ? -1 : std::clamp(oldCursor, 0, int(m_visible.size()) - 1);
    }, false, read);
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

} // namespace platform
