// Times the mass price change on a catalogue of 100,000 products of the
// gross family: the set-based change of the window (prices, margins and one
// history row per product, in one transaction) against the row-by-row loop
// of three statements per product, each committed by itself, timed on a
// sample of the same catalogue in the same run and scaled to the catalogue.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it creates and drops the database bench_massprice:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_massprice
//
// TARVELO_BENCH_DB_HOST defaults to 127.0.0.1; TARVELO_BENCH_LOOP_ROWS sets
// the loop's sample (default 5,000 products).
#include "bench/benchsupport.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "registers/products/massprice.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace {

using bench::median;
using bench::run;

constexpr int kProducts = 100000;
constexpr int kRounds = 3;

void seed(platform::Connection &connection)
{
    run(connection, QStringLiteral(
        "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, pcompra, "
        "PRBRUTO, PRCUSTOBRUTO, punit, pcusto, peso) "
        "select seq, concat(elt(1 + seq % 10, 'BR','AN','PG','BC','TE','CO','BH','CJ','PU','GP'), "
        "lpad(seq div 10, 5, '0')), concat('PRODUTO ', seq), 1, 0, 10 + seq % 97 / 4, "
        "20 + seq % 89 / 4, 15 + seq % 13, 30 + seq % 83 / 4, 12, 2.5 from seq_1_to_%1")
                        .arg(kProducts));
}

// The row-by-row loop: every product read once, in description order, then
// its history row, its price and its margin, each statement by itself.
void rowByRow(platform::Connection &connection, int limit, double percent)
{
    QSqlQuery products(connection.database_());
    products.setForwardOnly(true);
    products.exec(QStringLiteral("select codprod, pcompra, PRBRUTO from cadprod where "
                                 "left(Referencia, 2) in ('BR','AN','PG','BC','TE','CO','BH',"
                                 "'CJ','PU','GP') order by descricao limit %1")
                      .arg(limit));
    const QString p = QString::number(percent, 'f', 2);
    while (products.next()) {
        const QString code = products.value(0).toString();
        run(connection, QStringLiteral("insert into LogPrecos set BrutoCompra=%1, Bruto=%2, "
                                       "DtPreco=current_date, HrPreco=current_time, "
                                       "codusur='1', Usuario='ADMIN', codprod=%3")
                            .arg(products.value(1).toString(), products.value(2).toString(), code));
        run(connection, QStringLiteral("update cadprod set PRBRUTO=round(PRBRUTO*(1+(%1/100)),2) "
                                       "where codprod=%2")
                            .arg(p, code));
        run(connection, QStringLiteral("update cadprod set MARGELUCROBRUTO=round(((PRBRUTO-"
                                       "PRCUSTOBRUTO)*100)/PRCUSTOBRUTO,2) where codprod=%1")
                            .arg(code));
    }
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_massprice"))
        return 2;
    platform::Connection::setDefaultConnection(&connection);
    const int sample = qEnvironmentVariableIntValue("TARVELO_BENCH_LOOP_ROWS") > 0
                           ? qEnvironmentVariableIntValue("TARVELO_BENCH_LOOP_ROWS")
                           : 5000;
    const QString database = QStringLiteral("bench_massprice");
    try {
        db::createDatabase(connection, database, db::Contents::StartRows, true);
        seed(connection);
        QList<qint64> sets;
        int changed = 0;
        for (int round = 0; round < kRounds; ++round) {
            massprice::Change change;
            change.choice = massprice::Choice::Gross;
            change.percent = round % 2 ? -5 : 5;
            change.userCode = 1;
            change.login = QStringLiteral("ADMIN");
            QElapsedTimer timer;
            timer.start();
            changed = massprice::apply(connection, change);
            sets << timer.nsecsElapsed() / 1000;
        }
        QElapsedTimer timer;
        timer.start();
        rowByRow(connection, sample, 5);
        const double loopMs = timer.nsecsElapsed() / 1e6;
        const double loopWholeMs = loopMs * kProducts / sample;
        const double setMs = median(sets) / 1000.0;
        out << "produtos alterados por rodada: " << changed << "\n"
            << "em conjunto, uma transação (mediana de " << kRounds << "): " << setMs
            << " ms; pior: " << *std::max_element(sets.begin(), sets.end()) / 1000.0 << " ms\n"
            << "linha a linha, " << sample << " produtos: " << loopMs << " ms; "
            << "levado a " << kProducts << ": " << loopWholeMs / 1000.0 << " s\n"
            << "vezes mais rápido: " << loopWholeMs / setMs << "\n";
        run(connection, QStringLiteral("drop database `%1`").arg(database));
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_massprice: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
