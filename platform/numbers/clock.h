#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace platform {

class Connection;

// Two clocks, and which one a date or time takes.
//
// The database server's clock (ServerClock) is the clock of record. Every
// workstation shares the one database while their own clocks disagree by
// minutes or days, and the cash day, the closing, the production stages and
// every report by date assume one clock. So every stamp a row carries of when
// it was written (a movement's or a document's date, a settlement, the start
// and end of a production stage, the day a line was finished, a log row's date
// and time) is the server's: the statement says current_date, current_time or
// current_timestamp itself, or, where the value is needed outside the
// statement (several statements that must carry one moment, a text that quotes
// it), the writer reads ServerClock::now() once, inside its transaction, and
// uses that for all of them.
//
// The workstation's clock (Clock) is for the person at the screen: what a
// screen shows as today or now, the default of a date the clerk may still
// change, the period a report opens with, a typed date checked against today,
// a printout's "printed at", and the few columns a writer keeps as the
// workstation's time on purpose. A writer of server stamps that reads it says
// so with a comment naming the workstation's clock on that line or just above
// (cmake/CheckServerStamps.cmake lists those writers and checks it).

// The workstation's clock. Nothing may call QDateTime::currentDateTime(),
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

// The database server's clock, as the connection's session sees it (the
// program's own connection without one). Each call is one round trip: call it
// once per transaction and stamp every row of it with what it gave.
class ServerClock
{
public:
    static QDateTime now(Connection *connection = nullptr);
    static QDate today(Connection *connection = nullptr) { return now(connection).date(); }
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
