// Fills the benchmarks' shared database with bench/datagen: a shop after
// three years of use and everything the benchmarks read beside it, written
// once, set-based, so that every benchmark then starts on it in seconds.
// Prints each table's rows as its parts end and the time of the whole fill.
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   build/bin/bench_fill
//
// The database is TARVELO_BENCH_DB_NAME (default bench_loja); one already
// there is left as it is (drop it to fill it again). TARVELO_BENCH_SEED picks
// another seed, TARVELO_BENCH_ORDERS fewer orders (the rest scaled with them).
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "platform/connection.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_fill"))
        return 2;
    connection.setTimeouts(10, 3600);
    const QString database = qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    out << "carga da máquina: " << bench::machineLoad(3) << "\n";
    out.flush();
    try {
        switch (bench::openOrFill(connection, database, "bench_fill", out)) {
        case bench::BenchDatabase::Opened:
            out << "a base " << database << " já está cheia\n";
            break;
        case bench::BenchDatabase::Created:
            break;
        case bench::BenchDatabase::Unusable:
            return 2;
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_fill: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    out << "carga da máquina: " << bench::machineLoad(3) << "\n";
    return 0;
}
