// Times what every start, login and exit of the program runs against the
// database: the start-up corrections and the daily stock snapshot, over
// 100,000 resale products, on a morning after a day's sales.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it creates and drops the database bench_startup:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   build/bin/bench_startup
//
// TARVELO_BENCH_DB_HOST defaults to 127.0.0.1. Each round starts from the
// morning's state (see prepareRound), so every round does the full work; each
// is run by the program and, from the same state again, as the same
// statements sent raw (recorded from the first round, sent straight over the
// MariaDB client library), alternately first. Then the same mornings with
// nothing to repair, as most are, by the program alone.
#include "app/housekeeping.h"
#include "core/stock/daysnapshot.h"
#include "core/stock/stockwriter.h"
#include "bench/benchsupport.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

using bench::median;
using bench::run;

constexpr int kResaleProducts = 100000;
constexpr int kRounds = 5;
constexpr int kDaysSales = 1; // the order of the day's sales

// 100,000 resale products, a tenth as many not for resale, and receivable
// titles; the sequence engine of MariaDB numbers the rows.
void seed(platform::Connection &connection)
{
    run(connection, QStringLiteral("update cadparametos set GeraEstoque = 'S'"));
    // With no stock yet: each round puts the opening figures in (prepareRound).
    run(connection, QStringLiteral(
        "insert into cadprod (codprod, descricao, revenda, qtestoque, quota) "
        "select seq, concat('PRODUTO ', seq), 'S', 0, 0 from seq_1_to_%1").arg(kResaleProducts));
    run(connection, QStringLiteral(
        "insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) "
        "select %1 + seq, concat('SERVICO ', seq), 'N', 0, 0, 15, 0 from seq_1_to_%2")
                        .arg(kResaleProducts).arg(kResaleProducts / 10));
    // The customer and the management account the titles name.
    run(connection, QStringLiteral("insert into cadcliente (codcli, cliente) values (1, 'CLIENTE')"));
    run(connection, QStringLiteral("insert ignore into cadcontagerencial (codconta, descricao) values (1, 'VENDAS')"));
    // A day's sales: one order of a piece of one resale product in fifty,
    // billed through the stock writer at each round (prepareRound).
    run(connection, QStringLiteral("insert into pedido (numped, codcli, dtpedido, tipopedido) "
                                   "values (%1, 1, current_date - interval 1 day, 'V')")
                        .arg(kDaysSales));
    run(connection, QStringLiteral(
        "insert into pedidoitens (numped, codprod, codcli, dtpedido, qt) "
        "select %1, seq, 1, current_date - interval 1 day, 1 from seq_1_to_%2 where seq % 50 = 7")
                        .arg(kDaysSales).arg(kResaleProducts));
    run(connection, QStringLiteral(
        "insert into contasreceber (codcli, numped, parcela, vlliq, codbanco, codcaixa, codconta) "
        "select 1, seq, 1, 100, 1, 1, 1 from seq_1_to_50000"));
}

// The state of a morning: yesterday's snapshot taken as the program takes
// it (every resale product's row still holding), a day's sales since (the
// stock of one product in fifty moved), today's snapshot not taken, and the
// defects the corrections repair (null figures on a twentieth of the
// products, stock on products not for resale, titles without bank, cash box
// and account), which change those products' figures too.
// Without `defects`, a morning of a shop whose data needs no repair: the
// corrections find nothing and the snapshot writes the day's moved products.
void prepareRound(platform::Connection &connection, bool defects = true)
{
    // Every round starts from the same opening figures. The stocks are set
    // through the stock writer, as a count sets them (its rows logged), so
    // that across the rounds every product's stock stays its figure plus its
    // movements; the costs are no stock and are put back as they are.
    {
        platform::Transaction opening(&connection);
        stock::settlePhysical(QStringLiteral("select codprod, if(revenda = 'S', codprod % 50, 0) qt from cadprod"),
                              {}, {}, &connection, stock::Locking::EveryFirst);
        stock::settleFiscal(QStringLiteral("select codprod, if(revenda = 'S', codprod % 40, 0) qt from cadprod"),
                            {}, &connection);
        opening.commit();
    }
    run(connection, QStringLiteral("update cadprod set pcusto = 10 + codprod % 97 / 4, custocont = 10 + codprod % 89 / 4 "
                                   "where revenda = 'S'"));
    run(connection, QStringLiteral("truncate table estoque"));
    run(connection, QStringLiteral("truncate table estoquedias"));
    run(connection, QStringLiteral(
        "insert into estoque (codprod, qt, dtestoque, codusur, usuario, hora, quota, vlcusto, "
        "custocont, dtfinal) select codprod, qtestoque, current_date - interval 1 day, 1, 'ADMIN', "
        "'18:00:00', quota, pcusto, custocont, '9999-12-31' from cadprod where revenda = 'S'"));
    run(connection, QStringLiteral("insert into estoquedias (dia, codusur, usuario, hora) "
                                   "values (current_date - interval 1 day, 1, 'ADMIN', '18:00:00')"));
    // Yesterday's snapshot read every product changed before it.
    run(connection, QStringLiteral("truncate table estoquealterado"));
    // The day's sales billed since, through the stock writer.
    {
        platform::Transaction billing(&connection);
        stock::moveOrderLines(kDaysSales, stock::BilledAtCashDesk, {}, &connection);
        billing.commit();
    }
    if (defects) {
        run(connection, QStringLiteral(
            "update cadprod set qtestoque = null, pcusto = null, quota = null, custocont = null "
            "where revenda = 'S' and codprod % 20 = 0"));
        run(connection, QStringLiteral("update cadprod set qtestoque = 3 where revenda = 'N' and codprod % 7 = 0"));
        run(connection, QStringLiteral(
            "update contasreceber set codbanco = null, codcaixa = null, codconta = null "
            "where codrec % 10 = 0"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection(QStringLiteral("bench"));
    if (!bench::configure(connection, "bench_startup"))
        return 2;
    // The set-up's statements may outlast the program's interactive limit on
    // a busy machine; the timed ones run as the program runs them.
    connection.setTimeouts(10, 3600);
    const QString database = QStringLiteral("bench_startup");
    try {
        db::createDatabase(connection, database, db::Contents::StartRows, true);
        seed(connection);
        QList<qint64> corrections;
        QList<qint64> snapshots;
        QList<qint64> rawCorrections;
        QList<qint64> rawSnapshots;
        QList<bench::Statement> correctionStatements;
        QList<bench::Statement> snapshotStatements;
        bench::RawReplay raw(connection);
        const auto program = [&](bool record) {
            QList<bench::Statement> *into = &correctionStatements;
            if (record)
                connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                    into->append({sql, values});
                };
            QElapsedTimer timer;
            timer.start();
            shell::runStartupCorrections(connection);
            corrections << timer.restart();
            into = &snapshotStatements;
            const auto outcome = shell::takeStockSnapshot(connection, QStringLiteral("1"), QStringLiteral("ADMIN"));
            snapshots << timer.elapsed();
            connection.onStatement = nullptr;
            if (outcome != shell::SnapshotOutcome::Taken)
                throw platform::DatabaseError(QStringLiteral("o retrato do estoque não foi tirado"));
        };
        const auto direct = [&] {
            QElapsedTimer timer;
            timer.start();
            raw.send(correctionStatements);
            rawCorrections << timer.restart();
            raw.send(snapshotStatements);
            rawSnapshots << timer.elapsed();
        };
        for (int round = 0; round < kRounds; ++round) {
            prepareRound(connection);
            if (round % 2 == 0) {
                program(round == 0);
                prepareRound(connection);
                direct();
            } else {
                direct();
                prepareRound(connection);
                program(false);
            }
        }
        // The same mornings with nothing to repair, the program alone.
        QList<qint64> clean;
        for (int round = 0; round < kRounds; ++round) {
            prepareRound(connection, false);
            QElapsedTimer timer;
            timer.start();
            shell::runStartupCorrections(connection);
            shell::takeStockSnapshot(connection, QStringLiteral("1"), QStringLiteral("ADMIN"));
            clean << timer.elapsed();
        }
        // Today's rows as its readers read them, and those written today.
        const std::unique_ptr<platform::Query> rows = platform::sql::rows(
            QStringLiteral("select (select count(*) from %1) do_dia, "
                           "(select count(*) from estoque where dtestoque = :dia) escritas")
                .arg(stock::snapshot::dayRows(QStringLiteral("hoje"))),
            {{"dia", platform::sql::value("select current_date", {}, &connection)}}, &connection);
        QList<qint64> totals;
        QList<qint64> rawTotals;
        for (int i = 0; i < kRounds; ++i) {
            totals << corrections[i] + snapshots[i];
            rawTotals << rawCorrections[i] + rawSnapshots[i];
        }
        out << "produtos de revenda: " << kResaleProducts << ", linhas do retrato do dia: "
            << rows->FieldByName(QStringLiteral("do_dia")).AsInteger() << " (escritas no dia: "
            << rows->FieldByName(QStringLiteral("escritas")).AsInteger() << "), núcleos: " << QThread::idealThreadCount() << "\n"
            << "correções de início (mediana de " << kRounds << "): " << median(corrections) << " ms; comandos diretos ("
            << correctionStatements.size() << "): " << median(rawCorrections) << " ms\n"
            << "retrato do estoque (mediana): " << median(snapshots) << " ms; comandos diretos ("
            << snapshotStatements.size() << "): " << median(rawSnapshots) << " ms\n"
            << "total (mediana): " << median(totals) << " ms; comandos diretos: " << median(rawTotals)
            << " ms; pior rodada: " << *std::max_element(totals.begin(), totals.end()) << " ms\n"
            << "manhã sem nada a corrigir, correções e retrato (mediana): " << median(clean) << " ms\n"
            << "carga da máquina: " << bench::machineLoad(3) << "\n";
        run(connection, QStringLiteral("drop database `%1`").arg(database));
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_startup: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
