#pragma once

#include "tests/support/testsupport.h"

#include "platform/connection.h"

#include <QSqlQuery>

#include <functional>

namespace tests {

// Drops the test connection's session, killed from another connection as a
// server restarted or a cluster node lost drops it, just before the `at`th
// statement of the next action from its first transaction on ("begin" is
// the first; the count goes on past its "commit", through the reads after
// it, until stop()); with `gone`, the server then refuses new connections
// too until back(). With `keptAtCommit`, a drop that falls on the commit
// comes once the server has kept it: only its answer is lost.
class DroppedBefore
{
public:
    DroppedBefore(int at, bool gone, bool keptAtCommit = false) : m_at(at) { watch(gone, keptAtCommit); }
    // Just before the `at`th statement from now on, reads before any
    // transaction included: a run of clicks is counted whole.
    struct FromNow
    {
    };
    DroppedBefore(FromNow, int at, bool gone) : m_at(at), m_counting(true) { watch(gone, false); }
    // Just before the first statement whose text begins with `start`,
    // transaction or not (a change sent on its own has no "begin").
    DroppedBefore(const QString &start, bool gone, bool keptAtCommit = false) : m_start(start)
    {
        watch(gone, keptAtCommit);
    }
    ~DroppedBefore()
    {
        back();
        tests::TestDatabase::connection().onStatement = m_hook;
    }
    DroppedBefore(const DroppedBefore &) = delete;
    DroppedBefore &operator=(const DroppedBefore &) = delete;
    // The statement the connection was dropped before; empty when the
    // action had fewer.
    QString statement() const { return m_statement; }
    // It came after the action's commit had been answered.
    bool afterCommit() const { return m_afterCommit; }
    // The action is over: the statements of the next ones are not counted.
    void stop()
    {
        m_counting = false;
        m_stopped = true;
    }
    // The server takes connections again.
    void back() { tests::TestDatabase::connection().setPort(m_port); }

private:
    void watch(bool gone, bool keptAtCommit)
    {
        tests::TestDatabase::pointAt(m_killer);
        // Connected now, not in the middle of the statement it drops.
        m_killer.ensureOpen();
        platform::Connection &c = tests::TestDatabase::connection();
        m_session = tests::scalar(QStringLiteral("select connection_id()")).toLongLong();
        m_port = c.port();
        m_hook = c.onStatement;
        c.onStatement = [this, &c, gone, keptAtCommit](const QString &sql, const QVariantList &values) {
            if (m_hook)
                m_hook(sql, values);
            if (!m_statement.isEmpty() || m_stopped)
                return;
            if (!m_start.isEmpty()) {
                if (sql.simplified().startsWith(m_start, Qt::CaseInsensitive)) {
                    if (keptAtCommit && sql == u"commit")
                        QSqlQuery(c.database_()).exec(QStringLiteral("commit"));
                    drop(c, sql, gone);
                }
                return;
            }
            if (sql == u"begin" && m_seen == 0)
                m_counting = true;
            if (m_counting && sql == u"commit")
                m_committed = true;
            if (m_counting && ++m_seen == m_at) {
                if (keptAtCommit && sql == u"commit")
                    QSqlQuery(c.database_()).exec(QStringLiteral("commit"));
                drop(c, sql, gone);
                m_afterCommit = m_committed && sql != u"commit";
            }
        };
    }
    void drop(platform::Connection &c, const QString &sql, bool gone)
    {
        m_killer.execute(QStringLiteral("kill connection %1").arg(m_session), {});
        m_statement = sql;
        if (gone)
            c.setPort(1); // nobody listens there: every connect is refused
    }

    QString m_start;
    int m_at = 0;
    int m_seen = 0;
    int m_port = 0;
    bool m_counting = false;
    bool m_stopped = false;
    bool m_committed = false;
    bool m_afterCommit = false;
    qint64 m_session = 0;
    QString m_statement;
    std::function<void(const QString &, const QVariantList &)> m_hook;
    platform::Connection m_killer{QStringLiteral("Derrubador")};
};

} // namespace tests
