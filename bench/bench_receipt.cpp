// Times the Save of a goods receipt of 100 lines on a database of a shop
// after years of use (filled by bench/datagen: 100,000 products, 5,000,000
// stock movements): the entry confirmed, both stock figures moved, a movement
// row and an average cost per line, all in one transaction; and the same
// statements sent raw (sent again straight over the MariaDB client library),
// the median of the rounds of each. Each round's products are its own (100
// lines of 90 products, ten of them on two lines each); its statements are
// recorded from an untimed Save of an entry of those products, then a Save of
// a second entry and the recorded statements sent raw for a third, both
// typed beforehand (not timed), are timed in turn: both sides write the same
// products, as warm as each other.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_receipt
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "stock/receipt/receiptstock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kRounds = 7;
constexpr int kLines = 100;

// A typed entry of type 'AB' with its lines, as the receipt window leaves it
// before its Save; the products, the round's, spread over the catalogue.
// `copy` tells apart the entries of one round.
qint64 typedEntry(platform::Connection &connection, int round, int copy)
{
    const int numnota = 800000 + round * 10 + copy;
    bench::run(connection, QStringLiteral(
                               "insert into nfentradas (codfornec, numnota, serie, dtemissao, dtentrada, tipo, "
                               "codconta, codusurent, usurent) values (1, %1, '1', current_date, current_date, 'AB', "
                               "1, 1, 'ADMIN')")
                               .arg(numnota));
    QSqlQuery id = bench::run(connection, QStringLiteral("select last_insert_id()"));
    id.next();
    const qint64 numtransent = id.value(0).toLongLong();
    // Lines 1..100 over products 1000 * round + 997 * k (k = line mod 90):
    // the last ten lines repeat a product of the first ten.
    bench::run(connection,
               QStringLiteral("insert into nfentradasitens (numtransent, numnota, codfornec, codprod, und, qtent, "
                              "prcompra, aliqicms, aliqipi, aliqst, AliqPis, AliqCofins, vlfreteent, VlAntecip, "
                              "VlDiferencialAliq, dtentrada) "
                              "select %1, %2, 1, 1 + (%3 * 1009 + (seq mod 90) * 997) mod 100000, 'UN', 1 + seq mod 7, "
                              "10 + seq mod 13, 17, 5, 0, 1.65, 7.6, 0.3, 0, 0, current_date from seq_1_to_%4")
                   .arg(numtransent)
                   .arg(numnota)
                   .arg(round)
                   .arg(kLines));
    return numtransent;
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    try {
        if (!bench::openShared(connection, "bench_receipt", out))
            return 2;
        QSqlQuery moves = bench::run(connection, QStringLiteral("select count(*) from extratoitens"));
        moves.next();
        out << "movimentos de estoque: " << moves.value(0).toLongLong() << "\n";

        const auto save = [](qint64 numtransent) {
            const receipt::Saved saved = receipt::save({.numtransent = numtransent, .updateStock = true});
            if (saved.stock != receipt::Outcome::Updated)
                throw platform::DatabaseError(QStringLiteral("a entrada não foi atualizada"));
        };

        bench::RawReplay raw(connection);
        QList<qint64> screen, direct;
        qsizetype sent = 0;
        for (int round = 1; round <= kRounds; ++round) {
            QList<bench::Statement> statements;
            const qint64 recorded = typedEntry(connection, round, 0);
            connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                statements.append({sql, values});
            };
            save(recorded);
            connection.onStatement = nullptr;
            sent = statements.size();
            const qint64 program = typedEntry(connection, round, 1);
            const QList<bench::Statement> replay = bench::rebased(statements, recorded, typedEntry(connection, round, 2));
            if (round % 2 == 0) {
                screen << bench::timed([&] { save(program); });
                direct << bench::timed([&] { raw.send(replay); });
            } else {
                direct << bench::timed([&] { raw.send(replay); });
                screen << bench::timed([&] { save(program); });
            }
        }
        out << "gravação de uma entrada de " << kLines << " linhas com estoque: mediana "
            << bench::median(screen) / 1000.0 << " ms; comandos diretos (" << sent
            << "): mediana " << bench::median(direct) / 1000.0 << " ms\n";
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_receipt: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
