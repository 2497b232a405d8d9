/*
 * Gives the current time, from the workstation or from the database server, and lets a fixed
 * moment stand in for the workstation's. That moment is one optional shared by the whole process
 * and reached only under one mutex; while it is empty, the real time is given.
 */
#include "platform/numbers/clock.h"

#include "platform/connection.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

QMutex &clockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<QDateTime> &fixedStorage()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDateTime Clock::now()
{
    {
        QMutexLocker lock(&clockMutex());
        if (fixedStorage())
            return *fixedStorage();
    }
    return QDateTime::currentDateTime();
}

void Clock::fix(const QDateTime &moment)
{
    setFixedMoment(moment);
}

void Clock::release()
{
    setFixedMoment(std::nullopt);
}

bool Clock::isFixed()
{
    return fixedMoment().has_value();
}

std::optional<QDateTime> Clock::fixedMoment()
{
    QMutexLocker lock(&clockMutex());
    return fixedStorage();
}

void Clock::setFixedMoment(const std::optional<QDateTime> &moment)
{
    QMutexLocker lock(&clockMutex());
    fixedStorage() = moment;
}

QDateTime ServerClock::now(Connection *connection)
{
    Connection *on = connection ? connection : Connection::defaultConnection();
    StatementResult result = on->execute(QStringLiteral("select current_timestamp"), {});
    if (!result.next())
        on->fail(QStringLiteral("O servidor não informou a data e a hora."));
    return result.value(0).toDateTime();
}

// The previous moment is read before the new one is set, so nested guards destroyed in reverse
// order each restore the outer one; an empty previous moment brings the real time back.
FixedClock::FixedClock(const QDateTime &moment) : m_previous(Clock::fixedMoment())
{
    Clock::fix(moment);
}

FixedClock::~FixedClock()
{
    Clock::setFixedMoment(m_previous);
}

} // namespace platform
