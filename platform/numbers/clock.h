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
// every report by date assume one clock. So every date and time the program
// stores is the server's: a movement's or a document's date and time, a
// settlement, a cancellation, the start and end of a production stage, a log
// row's date and time and the day and time its text quotes, the date a new
// row is registered or opened with. The statement says current_date,
// current_time or current_timestamp itself, or, where the value is needed
// outside the statement (several statements that must carry one moment, a
// text that quotes it, a new row a window fills before it is posted), the
// writer reads ServerClock::now() once, inside its transaction or when the
// row is begun, and uses that for all of them. A date the clerk may change on
// a new row whose own stamps are the server's starts as the server's day too,
// so a row left as proposed carries one day.
//
// The server's day is also the day that decides. Every "today" a figure the
// clerk acts on is worked out from (a customer in arrears, a title five days
// late that refuses credit, the days a title is late, a window of days counted
// back from today, the due date proposed for a part of a document) is the
// server's: current_date in the statement (datediff(current_date, ...),
// adddate(current_date, -5)), or ServerClock read once for the window. So two
// workstations never refuse and let through the same customer on one day.
//
// A question about today is the server's too (a typed date before today, a
// due date past), and so is a day a printout states as its own (a receipt's
// "Data:", an invoice's day of exit): the clerk reads them as the day of
// record. So is a day the program proposes: a date field's default (left as
// proposed, it is stored), the period a window opens with and a calendar's
// day (a period ending on the workstation's day would leave out what the
// server dated today, on a workstation a day behind).
//
// The workstation's clock (Clock) is for the person at the screen, never for
// what the program stamps, decides or proposes by itself: what a screen shows
// as now (a clock, a greeting), the century of a typed year, a printout's own
// stamp of when it was printed and a file handed to another program. A read
// of it that may reach a stored row (in a source that writes rows, or handed
// to another unit) says why with a comment naming the workstation's clock on
// that line or just above; cmake/CheckServerStamps.cmake searches every
// source for those reads, and fails on one bound into a statement, counted
// (daysTo), compared (but for a typed year's century, said so), set into a
// row's field, proposed as a field's day or a period's, or handed to a
// printout as the day it states.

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
