#pragma once

// The benchmarks' shared database: opened when an earlier run filled it,
// else made and filled by the generator.

#include <QString>
#include <QTextStream>

#include <functional>

namespace platform {
class Connection;
}

namespace bench {

enum class BenchDatabase {
    Opened,     // filled by an earlier run
    Created,    // made and filled now
    HalfFilled, // an earlier fill stopped half-way: nothing to measure on
};

// Opens `database` on the connection, or creates and fills it (the sizes'
// seed and orders from TARVELO_BENCH_SEED and TARVELO_BENCH_ORDERS), telling
// the fill's progress on `out`. A fill that fails drops the database, so the
// next run does not take it as filled.
BenchDatabase openOrFill(platform::Connection &connection, const QString &database, const char *program,
                         QTextStream &out);

// The benchmark's connection set up as the program's (the server from the
// environment, long timeouts, the default connection) and the shared
// database (TARVELO_BENCH_DB_NAME, default bench_loja) opened and brought up
// to this build's tables, or made and filled. False, with the reason told,
// when the server is not given or an earlier fill stopped half-way.
bool openShared(platform::Connection &connection, const char *program, QTextStream &out);

// Several benchmarks add to the same shared database in whatever order they
// run. Each adding step is named by its benchmark and step, and `fill` runs
// only while the database does not record that name as done, so no step
// mistakes another benchmark's rows for its own. True when it ran now.
bool fillOnce(platform::Connection &connection, const QString &step, const std::function<void()> &fill);

// The table's highest key now (0 when empty): a step that sets its own keys
// takes them above it, clear of the keys other benchmarks' steps took.
qint64 highestKey(platform::Connection &connection, const QString &table, const QString &column);

// The twenty management accounts the account, break-even and payables
// reports read, added once whichever benchmark asks first.
void addManagementAccounts(platform::Connection &connection);

} // namespace bench
