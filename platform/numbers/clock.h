#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace platform {

// The one clock of the program. Every date and time the program stamps, shows
// or compares comes from here: nothing may call QDateTime::currentDateTime(),
// QDate::currentDate() or QTime::currentTime() directly, so that tests can stop
// time at a chosen moment. Where a row shared by the workstations is stamped
// by the server's clock (the service-order stages, the holder log, the
// settlement date of a receipt or a cheque move, an employee's expense), the
// statement says current_timestamp or current_date itself: the workstations'
// clocks need not agree. The tests stop the server's clock too
// (tests::ServerClock).
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime currentTime() { return now().time(); }

    // Stops the clock at `moment` until release(); for tests.
    static void fix(const QDateTime &moment);
    static void release();
    static bool isFixed();

private:
    friend class FixedClock;
    static std::optional<QDateTime> fixedMoment();
    static void setFixedMoment(const std::optional<QDateTime> &moment);
};

// Stops the clock for its lifetime and then puts back whatever was there before,
// so guards nest.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment);
    explicit FixedClock(QDate day, QTime time = QTime(12, 0)) : FixedClock(QDateTime(day, time)) {}
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

private:
    std::optional<QDateTime> m_previous;
};

} // namespace platform
