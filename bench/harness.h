#pragma once

// What the benchmarks that drive windows share: a dialog service for a run
// with nobody at the screen, a stopwatch, and the timing of a window's search
// beside its own statements sent raw.

#include "platform/connection.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QString>
#include <QTextStream>

#include <functional>

namespace platform {
class DateEdit;
class Query;
}

namespace bench {

// No one answers during a benchmark. By default every box or modal window
// stops the run with what it asked, so a search that starts asking is seen at
// once. `AnswerAsAClerk` answers Yes to a question offering it, Ok to a
// notice, and closes a printout's preview unprinted, as a clerk going about
// the day's work would; anything else still stops the run.
class BenchDialogs : public platform::DialogService
{
public:
    enum Mode { RefuseAll, AnswerAsAClerk };
    explicit BenchDialogs(Mode mode = RefuseAll) : m_mode(mode) {}
    platform::Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override;
    QString inputBox(QWidget *, const QString &, const QString &prompt, const QString &,
                     bool) override;
    int execModal(QDialog *window) override;

private:
    Mode m_mode;
};

// Microseconds the action took.
qint64 timed(const std::function<void()> &action);

// The median of `rounds` runs of the action, in milliseconds.
double medianMilliseconds(int rounds, const std::function<void()> &action);

// Processes what an action left for the event loop (layout requests,
// repaints, deferred deletes) until nothing is left: a shown window is then
// as the person sees it.
void settle();

// One action of a clerk at a workstation, as a person does it: `work` runs,
// the windows settle, and the workstation waits for the clerk's next action,
// so that what becomes of that one is told as its own, never as following
// this one's commit. "ok", or the kind of error ("deadlock",
// "espera_de_trava", "erro") and what the clerk was told, the server's words
// in braces when they differ, and the statement in brackets.
QString clerkAction(platform::Connection &connection, const std::function<void()> &work);

// The search's median and its statements' median sent raw, one round of each
// in turn (five of each), printed with the rows the search found when
// `rows` is given. TARVELO_BENCH_ONLY, when set, keeps only the searches
// whose name holds it.
void measureSearch(platform::Connection &connection, QTextStream &out, const QString &name,
                   const std::function<void()> &search, const std::function<int()> &rows = {});

// The year of days that ends on `lastDay`, typed in a period's two fields.
void setYear(platform::DateEdit *first, platform::DateEdit *second, const QDate &lastDay);

// The rows a window's dataset has read, or 0 when it is closed.
int shownRows(const platform::Query *query);

} // namespace bench
