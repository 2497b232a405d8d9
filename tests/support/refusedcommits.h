#pragma once

#include "platform/connection.h"

#include <functional>

namespace tests {

// The server refuses the next `count` commits of a connection (the test's
// own unless told), as a database cluster refuses a commit that another
// node's transaction beat to its rows: the commit fails with a conflict and
// the transaction is undone. Another connection's backup holds every commit
// of the server back for the moment of each of those commits, and the
// refused commit waits for none (lock_wait_timeout 0), so the refusal comes
// at once; the other tests' commits, and this connection's other commits,
// wait that moment, so another test's refusal never refuses them. Commits
// after those go through.
class RefusedCommits
{
public:
    explicit RefusedCommits(int count, platform::Connection *connection = nullptr);
    ~RefusedCommits();
    RefusedCommits(const RefusedCommits &) = delete;
    RefusedCommits &operator=(const RefusedCommits &) = delete;

    int refused() const { return m_refused; }

private:
    void hold();
    void release();
    void waitForLocks(bool wait);

    platform::Connection *m_connection;
    platform::Connection m_backup{QStringLiteral("Backup")};
    std::function<void(const QString &, const QVariantList &)> m_hook;
    int m_left;
    int m_refused = 0;
    bool m_holding = false;
};

} // namespace tests
