#pragma once

// The benchmarks' shared database: opened when an earlier run filled it,
// else made and filled by the generator.

#include <QString>
#include <QTextStream>

namespace platform {
class Connection;
}

namespace bench {

enum class BenchDatabase {
    Opened,     // filled by an earlier run
    Created,    // made and filled now
    Unusable,   // an earlier fill stopped half-way, or an earlier generator
                // filled it without all the benchmarks read: nothing to measure on
};

// Opens `database` on the connection, or creates and fills it (the sizes'
// seed and orders from TARVELO_BENCH_SEED and TARVELO_BENCH_ORDERS, or
// `orders` when given), telling the fill's progress on `out`. A fill that
// fails drops the database, so the next run does not take it as filled.
BenchDatabase openOrFill(platform::Connection &connection, const QString &database, const char *program,
                         QTextStream &out, int orders = 0);

// The benchmark's connection set up as the program's (the server from the
// environment, long timeouts, the default connection) and the shared
// database (TARVELO_BENCH_DB_NAME, default bench_loja) opened and brought up
// to this build's tables, or made and filled. False, with the reason told,
// when the server is not given or the database is unusable.
bool openShared(platform::Connection &connection, const char *program, QTextStream &out);

} // namespace bench
