#include "tests/support/refusedcommits.h"

#include "tests/support/testsupport.h"

#include <QSqlQuery>

namespace tests {

RefusedCommits::RefusedCommits(int count, platform::Connection *connection)
    : m_connection(connection ? connection : &TestDatabase::connection()), m_left(count)
{
    TestDatabase::pointAt(m_backup);
    // Its stages wait for the other tests' schema changes and commits on the
    // shared server: on a busy machine that may take longer than a
    // workstation's limit, and a hold lost on the way would leave the
    // refused commit's transaction open.
    m_backup.setTimeouts(5, 600);
    m_backup.open();
    m_hook = m_connection->onStatement;
    m_connection->onStatement = [this](const QString &sql, const QVariantList &values) {
        // Held for the commit alone: whatever the connection sends next
        // (a rollback is not told, the next begin or statement is) goes
        // through.
        if (sql == u"commit" && m_left > 0) {
            --m_left;
            ++m_refused;
            try {
                hold();
            } catch (...) {
                // Never leave the transaction open for the next one's begin
                // to commit: the test fails on the error instead.
                QSqlQuery(m_connection->database_()).exec(QStringLiteral("rollback"));
                waitForLocks(true);
                throw;
            }
        } else {
            release();
        }
        if (m_hook)
            m_hook(sql, values);
    };
}

RefusedCommits::~RefusedCommits()
{
    release();
    m_connection->onStatement = m_hook;
}

void RefusedCommits::hold()
{
    if (m_holding)
        return;
    // The refused commit waits for nothing, so the refusal comes at once.
    // Set for this commit alone, on the session as it is now (a long job
    // opens the connection again with its own time limits): a commit that
    // waited for the hold would hold every test's commits with it. Sent
    // past the statement hook, as the commit is already on its way.
    waitForLocks(false);
    m_backup.execute(QStringLiteral("backup stage start"), {});
    m_backup.execute(QStringLiteral("backup stage block_commit"), {});
    m_holding = true;
}

void RefusedCommits::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_backup.execute(QStringLiteral("backup stage end"), {});
    // The commits after it wait, as anywhere, for a moment another test of
    // the shared server holds every commit: refused then, they would run
    // their work again more times than the test counts.
    waitForLocks(true);
}

void RefusedCommits::waitForLocks(bool wait)
{
    QSqlQuery(m_connection->database_())
        .exec(wait ? QStringLiteral("set session lock_wait_timeout = default")
                   : QStringLiteral("set session lock_wait_timeout = 0"));
}

} // namespace tests
