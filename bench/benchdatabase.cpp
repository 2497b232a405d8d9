/*
 * Finds the benchmark base by name and either reuses it or builds it, leaving the connection on
 * it. A base already there is judged by two marks that generate leaves: the schema comment, which
 * says whether a fill ended, and a row in bench_passo, which says whether this generator made it.
 * openShared configures the connection first, then hands it to openOrFill, and brings only a
 * reused base up to date.
 */
#include "bench/benchdatabase.h"

#include "bench/benchsupport.h"
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/conflicterrors.h"
#include "platform/connection.h"

#include <QSqlQuery>

namespace bench {

BenchDatabase openOrFill(platform::Connection &connection, const QString &database, const char *program,
                         QTextStream &out, int orders)
{
    // Connects with no database selected, since the named one may not exist yet.
    connection.setDatabase(QString());
    connection.open();
    if (databaseExists(connection, database)) {
        connection.setDatabase(database);
        connection.open();
        if (filled(connection) && complete(connection))
            return BenchDatabase::Opened;
        // Asked again only to choose the message: a finished fill without the completion row is an
        // older generator's, otherwise the fill was cut short.
        if (filled(connection))
            QTextStream(stderr) << program << ": a base " << database
                                << " foi enchida por um gerador anterior, sem tudo o que os benchmarks leem; "
                                   "apague-a (ou escolha outra em TARVELO_BENCH_DB_NAME) para gerá-la de novo\n";
        else
            QTextStream(stderr) << program << ": o enchimento da base " << database
                                << " parou pela metade; apague-a para gerá-la de novo\n";
        return BenchDatabase::Unusable;
    }
    db::createDatabase(connection, database, db::Contents::StartRows, true);
    DataSizes sizes;
    // Unset, zero or non-numeric text all read as 0, which keeps the default seed.
    if (const int seed = qEnvironmentVariableIntValue("TARVELO_BENCH_SEED"))
        sizes.seed = quint32(seed);
    // The caller's count wins over the environment; with neither, the default of DataSizes stands.
    if (orders > 0)
        sizes.orders = orders;
    else if (const int typed = qEnvironmentVariableIntValue("TARVELO_BENCH_ORDERS"))
        sizes.orders = typed;
    double seconds = 0;
    try {
        seconds = generate(connection, sizes, [&](const QString &table, qint64 rows, double elapsed) {
            out << "  " << elapsed << " s: " << table << " " << rows << " linhas\n";
            out.flush();
        });
    } catch (const platform::DatabaseError &e) {
        // A server too loaded to take the fill is no fault of the data: what
        // is written stays for a look, never dropped for it.
        if (platform::isConflictError(e.code(), e.serverText(), connection.clusterNode()))
            throw;
        // Reconnects outside the base before dropping it; the bare throw then passes on the
        // original error.
        connection.setDatabase(QString());
        connection.open();
        run(connection, QStringLiteral("drop database `%1`").arg(database));
        throw;
    } catch (...) {
        connection.setDatabase(QString());
        connection.open();
        run(connection, QStringLiteral("drop database `%1`").arg(database));
        throw;
    }
    QSqlQuery total(connection.database_());
    // The server's table_rows can be estimates, hence "cerca de" in the message. The 0.001 floor
    // avoids dividing by zero: 9,000,000 rows in 300 s print 30000.
    total.exec(QStringLiteral(
        "select sum(table_rows) from information_schema.tables where table_schema = database()"));
    total.next();
    out << "dados gerados em " << seconds << " s (cerca de "
        << qint64(total.value(0).toLongLong() / qMax(seconds, 0.001)) << " linhas/s)\n";
    return BenchDatabase::Created;
}

bool openShared(platform::Connection &connection, const char *program, QTextStream &out)
{
    if (!configure(connection, program))
        return false;
    connection.setTimeouts(10, 3600);
    platform::Connection::setDefaultConnection(&connection);
    const QString database = qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    const BenchDatabase opened = openOrFill(connection, database, program, out);
    if (opened == BenchDatabase::Unusable)
        return false;
    if (opened == BenchDatabase::Opened)
        db::upgradeDatabase(connection);
    return true;
}

} // namespace bench
