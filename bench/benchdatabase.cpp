#include "bench/benchdatabase.h"

#include "bench/benchsupport.h"
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/connection.h"

#include <QSqlQuery>

namespace bench {

BenchDatabase openOrFill(platform::Connection &connection, const QString &database, const char *program,
                         QTextStream &out)
{
    connection.setDatabase(QString());
    connection.open();
    if (databaseExists(connection, database)) {
        connection.setDatabase(database);
        connection.open();
        if (filled(connection))
            return BenchDatabase::Opened;
        QTextStream(stderr) << program << ": o enchimento da base " << database
                            << " parou pela metade; apague-a para gerá-la de novo\n";
        return BenchDatabase::HalfFilled;
    }
    db::createDatabase(connection, database, db::Contents::StartRows, true);
    DataSizes sizes;
    if (const int seed = qEnvironmentVariableIntValue("TARVELO_BENCH_SEED"))
        sizes.seed = quint32(seed);
    if (const int orders = qEnvironmentVariableIntValue("TARVELO_BENCH_ORDERS"))
        sizes.orders = orders;
    double seconds = 0;
    try {
        seconds = generate(connection, sizes, [&](const QString &table, qint64 rows, double elapsed) {
            out << "  " << elapsed << " s: " << table << " " << rows << " linhas\n";
            out.flush();
        });
    } catch (...) {
        connection.setDatabase(QString());
        connection.open();
        run(connection, QStringLiteral("drop database `%1`").arg(database));
        throw;
    }
    QSqlQuery total(connection.database_());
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
    if (opened == BenchDatabase::HalfFilled)
        return false;
    if (opened == BenchDatabase::Opened)
        db::upgradeDatabase(connection);
    return true;
}

bool fillOnce(platform::Connection &connection, const QString &step, const std::function<void()> &fill)
{
    run(connection, QStringLiteral("create table if not exists bench_passo (passo varchar(120) not null primary key, "
                                   "feito datetime not null)"));
    QSqlQuery done(connection.database_());
    done.prepare(QStringLiteral("select count(*) from bench_passo where passo = ?"));
    done.addBindValue(step);
    if (!done.exec())
        connection.fail(done.lastError(), done.lastQuery());
    if (done.next() && done.value(0).toInt() > 0)
        return false;
    fill();
    QSqlQuery mark(connection.database_());
    mark.prepare(QStringLiteral("insert into bench_passo (passo, feito) values (?, now())"));
    mark.addBindValue(step);
    if (!mark.exec())
        connection.fail(mark.lastError(), mark.lastQuery());
    return true;
}

qint64 highestKey(platform::Connection &connection, const QString &table, const QString &column)
{
    QSqlQuery q = run(connection, QStringLiteral("select ifnull(max(`%1`), 0) from `%2`").arg(column, table));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void addManagementAccounts(platform::Connection &connection)
{
    fillOnce(connection, QStringLiteral("contas gerenciais"), [&] {
        run(connection, QStringLiteral(
            "insert ignore into cadcontagerencial (codconta, codgrupoconta, descricao, despesa, Fixa, CodContaN4) "
            "select seq, 1 + seq % 4, if(seq = 1, 'VENDAS', concat('CONTA ', lpad(seq, 2, '0'))), "
            "if(seq % 2 = 0, 'S', 'N'), 'N', concat('1.01.01.01.', lpad(seq, 3, '0')) from seq_1_to_20"));
    });
}

} // namespace bench
