#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace platform {

// Where the time of a connection's statements goes, for the benchmarks that
// say where an action's time goes beside the same statements sent raw:
// nanoseconds, added up while a TimeSpent is installed (countTimeSpent), on
// every connection of the thread that installed it.
struct TimeSpent
{
    qint64 statements = 0;   // sent and their rows read: the server and the client library
    qint64 texts = 0;        // each statement's text read for what it does (a change, a lock, its table)
    qint64 lockingReads = 0; // the rows a locking read gave compared with what the windows show
    int count = 0;           // statements sent
};

// Installs `into` (nullptr: nothing is counted any more); gives the one it replaces.
TimeSpent *countTimeSpent(TimeSpent *into);

// Adds the time from its creation to its end to `*into`, when there is one.
class TimeSpentOn
{
public:
    explicit TimeSpentOn(qint64 *into) : m_into(into)
    {
        if (m_into)
            m_timer.start();
    }
    ~TimeSpentOn()
    {
        if (m_into)
            *m_into += m_timer.nsecsElapsed();
    }
    TimeSpentOn(const TimeSpentOn &) = delete;
    TimeSpentOn &operator=(const TimeSpentOn &) = delete;

private:
    qint64 *m_into;
    QElapsedTimer m_timer;
};

} // namespace platform
