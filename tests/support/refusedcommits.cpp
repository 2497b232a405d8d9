#include "tests/support/refusedcommits.h"

#include "tests/support/testsupport.h"

#include <QSqlQuery>

namespace tests {

RefusedCommits::RefusedCommits(int count, platform::Connection *connection)
    : m_connection(connection ? connection : &TestDatabase::connection()), m_left(count)
{
    TestDatabase::pointAt(m_backup);
    m_backup.open();
    m_connection->execute(QStringLiteral("set session lock_wait_timeout = 0"), {});
    m_hook = m_connection->onStatement;
    m_connection->onStatement = [this](const QString &sql, const QVariantList &values) {
        // Held for the commit alone: whatever the connection sends next
        // (a rollback is not told, the next begin or statement is) goes
        // through.
        if (sql == u"commit" && m_left > 0) {
            --m_left;
            ++m_refused;
            hold();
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
    try {
        m_connection->execute(QStringLiteral("set session lock_wait_timeout = default"), {});
    } catch (...) {
    }
}

void RefusedCommits::hold()
{
    if (m_holding)
        return;
    // The session may be a new one since the constructor (a long job opens
    // the connection again with its own time limits): a commit that waited
    // for the hold would hold every test's commits with it. Sent past the
    // statement hook, as the commit is already on its way.
    QSqlQuery(m_connection->database_()).exec(QStringLiteral("set session lock_wait_timeout = 0"));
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
}

} // namespace tests
