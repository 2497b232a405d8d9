// Times the invoice generation on a database of a shop after years of use
// (filled by bench/datagen: 1,000,000 orders, 100,000 products, 50,000
// customers): the generation list as it opens (the last 90 days of orders,
// shown and painted), and the invoice of one billed order of 20 lines (the
// checks, the header and lines, the fiscal stock, the order marked and the
// counters, one transaction); each beside the same statements sent raw
// (recorded from one run, sent again straight over the MariaDB client
// library), the median of the rounds of each. Each round invoices an order of
// its own, made beforehand (not timed).
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_invoice
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kRounds = 9;
constexpr int kLines = 20;

// A billed order of its own per round, 20 lines of products spread over the
// catalogue, for a customer who is not the consumer.
qint64 billedOrder(platform::Connection &connection, int round)
{
    const qint64 numped = 90000000 + round;
    bench::run(connection, QStringLiteral("delete from pedido where numped = %1").arg(numped));
    bench::run(connection, QStringLiteral("delete from pedidoitens where numped = %1").arg(numped));
    // An earlier run's invoice of the same order, cancelled.
    bench::run(connection, QStringLiteral("update nfsaidas set dtcancel = current_date "
                                          "where numped = %1 and dtcancel is null").arg(numped));
    bench::run(connection, QStringLiteral("insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, "
                                          "desistiu, vlliquido) values (%1, 2, current_date, current_date, 'S', "
                                          "'N', 0)")
                               .arg(numped));
    bench::run(connection,
               QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit) "
                              "select %1, 2, 1 + (%2 * 1009 + seq * 997) mod 100000, 1 + seq mod 5, 10 + seq mod 7 "
                              "from seq_1_to_%3")
                   .arg(numped)
                   .arg(round)
                   .arg(kLines));
    return numped;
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
        if (!bench::openShared(connection, "bench_invoice", out))
            return 2;
        bench::run(connection, QStringLiteral("update cadparametos set numnota = ifnull(numnota, 1), "
                                              "SeloFiscal = ifnull(SeloFiscal, 1), serienf = '1', "
                                              "cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', "
                                              "pericms_interno = 18, pericms_externo = 12"));
        QSqlQuery listed = bench::run(connection, QStringLiteral(
                                                      "select count(*) from pedido where dtpedido between "
                                                      "current_date - interval 90 day and current_date"));
        listed.next();
        out << "pedidos dos últimos 90 dias: " << listed.value(0).toLongLong() << "\n";

        bench::RawReplay raw(connection);
        const auto record = [&](const std::function<void()> &action) {
            QList<bench::Statement> statements;
            connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                statements.append({sql, values});
            };
            action();
            connection.onStatement = nullptr;
            return statements;
        };

        const auto openList = [] {
            TfrmGeraNotaFiscal window;
            window.show();
            QCoreApplication::processEvents();
        };
        const QList<bench::Statement> listStatements = record(openList);
        QList<qint64> screen, direct;
        for (int round = 1; round <= kRounds; ++round) {
            if (round % 2 == 0) {
                screen << bench::timed(openList);
                direct << bench::timed([&] { raw.send(listStatements); });
            } else {
                direct << bench::timed([&] { raw.send(listStatements); });
                screen << bench::timed(openList);
            }
        }
        out << "lista da geração ao abrir: mediana " << bench::median(screen) / 1000.0 << " ms; comandos diretos ("
            << listStatements.size() << "): mediana " << bench::median(direct) / 1000.0 << " ms\n";

        const auto invoice = [](qint64 numped) {
            const auto order = invoicing::fromorder::readOrder(numped);
            if (!order.hasLines || order.validInvoice)
                throw platform::DatabaseError(QStringLiteral("pedido sem itens ou já faturado"));
            invoicing::fromorder::generate(numped, true);
        };
        const qint64 recorded = billedOrder(connection, 0);
        const QList<bench::Statement> invoiceStatements = record([&] { invoice(recorded); });
        screen.clear();
        direct.clear();
        for (int round = 1; round <= kRounds; ++round) {
            const qint64 numped = billedOrder(connection, round);
            if (round % 2 == 0) {
                screen << bench::timed([&] { invoice(numped); });
                direct << bench::timed([&] { raw.send(invoiceStatements); });
            } else {
                direct << bench::timed([&] { raw.send(invoiceStatements); });
                screen << bench::timed([&] { invoice(numped); });
            }
        }
        out << "nota de um pedido de " << kLines << " linhas: mediana " << bench::median(screen) / 1000.0
            << " ms; comandos diretos (" << invoiceStatements.size() << "): mediana "
            << bench::median(direct) / 1000.0 << " ms\n";
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_invoice: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
