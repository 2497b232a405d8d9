// Times the rebuild of both stock figures from the documents on a database of
// a shop after years of use (filled by bench/datagen: 100,000 products,
// the orders' lines and the billing's stock movement of each), beside the same work done
// product by product, one statement after another, as a screen would loop
// over the products (the physical one also with two plain updates per
// product, set to 0 and then raised); and the product extract of one product
// over a year. Then the physical rebuild beside its own statements sent raw,
// and the sum of the orders' movement rows by product sent alone, on that
// database and on a shop of 100,000 orders (TARVELO_BENCH_SMALL_DB_NAME,
// default bench_loja_pequena, filled here when it is missing): the plan has
// to read the movements once at either size.
// The figures and movements the rebuilds commit are given back at the end.
// The loop is timed over a sample of the products and scaled to all of them;
// it runs in a transaction that is rolled back, so it changes nothing.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_recalculation
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing.
#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/preparedstatement.h"
#include "stock/extract/tfrmextratoprod.h"
#include "stock/recalculation/stockrecalculation.h"

#include <QSqlQuery>
#include <QTextStream>

namespace {

constexpr int kSample = 2000; // products the loop is timed over
constexpr int kRounds = 3;

// What the orders' movement rows of a product took from the stock (the
// Save's, the billing's, the exchanges'), counted as the set-based rebuild
// counts them, with the stock writer's own sums: the rows that record they
// moved it, and those that record nothing as far as the product is for
// resale. The product is bound twice.
QString salesSql()
{
    return QStringLiteral("select %1 from cadprod "
                          "left join (select codprod, %2 from extratoitens "
                          "where codprod = ? and tipo in ('PN', 'EN', 'SP') group by codprod) vendas "
                          "on vendas.codprod = cadprod.codprod where cadprod.codprod = ?")
        .arg(stock::movedTotalSql(QStringLiteral("vendas")), stock::movedSumsSql(QStringLiteral("ifnull(qt, 0)")));
}

QVariant value(platform::Connection &connection, const QString &sql, const QVariantList &values)
{
    platform::StatementResult result = connection.execute(sql, values);
    return result.next() ? result.value(0) : QVariant();
}

// The physical figure product by product: each source read for the product,
// then the figure written through the stock writer, as the set-based rebuild
// writes it, so that the two sides differ only in reading product by product.
void physicalLoop(platform::Connection &connection, const QList<qint64> &products)
{
    const QString salesText = salesSql();
    for (const qint64 codprod : products) {
        const double entries = value(connection, QStringLiteral(
            "select ifnull(sum(nfentradasitens.qtent), 0) from nfentradas, nfentradasitens "
            "where nfentradas.numtransent = nfentradasitens.numtransent and nfentradas.tipo like '%B' "
            "and nfentradasitens.codprod = ?"), {codprod}).toDouble();
        const double sales = value(connection, salesText, {codprod, codprod}).toDouble();
        const double counts = value(connection, QStringLiteral(
            "select ifnull(sum(itensinventario.qt - itensinventario.qtantestoque), 0) from itensinventario, "
            "cadinventario where cadinventario.codinvent = itensinventario.codinvent "
            "and cadinventario.dtatualiza is not null and itensinventario.codprod = ?"), {codprod}).toDouble();
        stock::settlePhysical(QStringLiteral("select :codprod codprod, :qt qt"),
                              {{QStringLiteral("codprod"), codprod}, {QStringLiteral("qt"), entries - sales + counts}},
                              {}, &connection);
    }
}

// The same loop writing as a screen looping over the products would: each
// product's figure set to 0, then raised by what the documents give, two
// single-row updates (the writer's plain move, without a row, as the
// start-up's corrections use), after a read of the figure the first takes
// away. The set-based rebuild is measured against this form too.
void physicalLoopPlain(platform::Connection &connection, const QList<qint64> &products)
{
    const stock::Options plain{stock::Products::Every, stock::Log::NoRow};
    const QString salesText = salesSql();
    for (const qint64 codprod : products) {
        const double entries = value(connection, QStringLiteral(
            "select ifnull(sum(nfentradasitens.qtent), 0) from nfentradas, nfentradasitens "
            "where nfentradas.numtransent = nfentradasitens.numtransent and nfentradas.tipo like '%B' "
            "and nfentradasitens.codprod = ?"), {codprod}).toDouble();
        const double sales = value(connection, salesText, {codprod, codprod}).toDouble();
        const double counts = value(connection, QStringLiteral(
            "select ifnull(sum(itensinventario.qt - itensinventario.qtantestoque), 0) from itensinventario, "
            "cadinventario where cadinventario.codinvent = itensinventario.codinvent "
            "and cadinventario.dtatualiza is not null and itensinventario.codprod = ?"), {codprod}).toDouble();
        const double current = value(connection, QStringLiteral("select ifnull(qtestoque, 0) from cadprod where codprod = ?"),
                                     {codprod}).toDouble();
        stock::move({.codprod = codprod, .qt = stock::Quantity::fromDouble(-current), .tipo = stock::InventoryIn}, plain,
                    &connection);
        stock::move({.codprod = codprod, .qt = stock::Quantity::fromDouble(entries - sales + counts),
                     .tipo = stock::InventoryIn},
                    plain, &connection);
    }
}

// The fiscal figure product by product: four reads, the figure it replaces
// and one write each.
void fiscalLoop(platform::Connection &connection, const QList<qint64> &products)
{
    for (const qint64 codprod : products) {
        const double e = value(connection, QStringLiteral(
            "select ifnull(sum(nfentradasitens.qtent), 0) from nfentradas, nfentradasitens, cadprod, cadfornec "
            "where nfentradas.tipo like '%A%' and nfentradas.numtransent = nfentradasitens.numtransent "
            "and nfentradas.codfornec = cadfornec.codfornec and cadprod.codprod = nfentradasitens.codprod "
            "and cadprod.codprod = ?"), {codprod}).toDouble();
        const double s = value(connection, QStringLiteral(
            "select ifnull(sum(nfsaidasitens.qtsaida), 0) from nfsaidas, nfsaidasitens, cadprod, cadcliente "
            "where nfsaidas.tipo like '%A%' and nfsaidas.numtranssaida = nfsaidasitens.numtranssaida "
            "and nfsaidas.codcli = cadcliente.codcli and nfsaidas.numnota = nfsaidasitens.numnota "
            "and nfsaidas.EntSai = 'SAIDA' and nfsaidas.dtcancel is null and nfsaidas.Finalidade = 'N' "
            "and cadprod.codprod = nfsaidasitens.codprod and cadprod.codprod = ?"), {codprod}).toDouble();
        const double p = value(connection, QStringLiteral(
            "select ifnull(sum(qt), 0) from producaoitens, producao where qt > 0 "
            "and producaoitens.codproducao = producao.codproducao and producaoitens.codprod = ?"), {codprod}).toDouble();
        const double c = value(connection, QStringLiteral(
            "select ifnull(sum(qt), 0) from producaoitens, producao where qt < 0 "
            "and producaoitens.codproducao = producao.codproducao and producaoitens.codprod = ?"), {codprod}).toDouble();
        // The writer sets a figure only over the one read before it.
        const double current = value(connection, QStringLiteral("select ifnull(quota, 0) from cadprod where codprod = ?"),
                                     {codprod}).toDouble();
        stock::setFiscal(codprod, stock::Quantity::fromDouble(current), stock::Quantity::fromDouble(e - s + p + c),
                         &connection);
    }
}

// The shop's stock figures and movements as they are now, to be given back
// once the rebuilds timed have committed theirs.
std::function<void()> keepStock(platform::Connection &connection)
{
    connection.execute(QStringLiteral("drop table if exists bench_estoque_antes"), {});
    connection.execute(QStringLiteral("create table bench_estoque_antes (primary key (codprod)) "
                                      "select codprod, qtestoque, quota from cadprod"), {});
    const QVariant lastMove = value(connection, QStringLiteral("select ifnull(max(codextrato), 0) from extratoitens"), {});
    return [&connection, lastMove] {
        connection.execute(QStringLiteral("update cadprod join bench_estoque_antes a using (codprod) "
                                          "set cadprod.qtestoque = a.qtestoque, cadprod.quota = a.quota"), {});
        connection.execute(QStringLiteral("delete from extratoitens where codextrato > ?"), {lastMove});
        connection.execute(QStringLiteral("drop table bench_estoque_antes"), {});
    };
}

// The physical rebuild beside the statements it sends, recorded once and sent
// raw (the same transaction, the same lock on every product, the same
// gathering of the targets), one round of each in turn; and the orders'
// movement rows summed by product as the rebuild sums them, sent alone.
void rebuildBesideRaw(platform::Connection &connection, QTextStream &out, const QString &fill)
{
    const qint64 moves = value(connection, QStringLiteral("select count(*) from extratoitens"), {}).toLongLong();
    QList<bench::Statement> statements;
    connection.onStatement = [&](const QString &sql, const QVariantList &values) { statements.append({sql, values}); };
    recalculation::rebuildPhysical();
    connection.onStatement = nullptr;
    const QString salesAlone =
        QStringLiteral("select count(*), sum(moved), sum(unrecorded) from (select codprod, %1 from extratoitens "
                       "where tipo in ('PN', 'EN', 'SP') group by codprod) vendas")
            .arg(stock::movedSumsSql(QStringLiteral("ifnull(qt, 0)")));
    bench::RawReplay raw(connection);
    QList<qint64> program, direct, sums;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            program << bench::timed([] { recalculation::rebuildPhysical(); });
            direct << bench::timed([&] { raw.send(statements); });
        } else {
            direct << bench::timed([&] { raw.send(statements); });
            program << bench::timed([] { recalculation::rebuildPhysical(); });
        }
        sums << bench::timed([&] { raw.send({{salesAlone, {}}}); });
    }
    out << "recálculo físico, " << fill << " (" << moves << " movimentos): mediana " << bench::median(program) / 1000.0
        << " ms; comandos diretos (" << statements.size() << "): mediana " << bench::median(direct) / 1000.0
        << " ms; a soma das vendas por produto, sozinha: mediana " << bench::median(sums) / 1000.0 << " ms\n";
    out.flush();
}

// Microseconds of the loop over the sample, scaled to every product.
qint64 loopOverAll(platform::Connection &connection, const QList<qint64> &sample, qint64 products,
                   const std::function<void(platform::Connection &, const QList<qint64> &)> &loop)
{
    platform::Transaction transaction(&connection);
    const qint64 micros = bench::timed([&] { loop(connection, sample); });
    return micros * products / qMax<qint64>(sample.size(), 1);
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
        if (!bench::openShared(connection, "bench_recalculation", out))
            return 2;
        // The fiscal rebuild takes the current year from the server's clock:
        // this session's stands in the year the data was made for, also
        // across the long job's opening of the connection again.
        connection.afterConnect = [](platform::Connection &c) {
            c.execute(QStringLiteral("set timestamp = unix_timestamp('2026-12-31 12:00:00')"), {});
        };
        connection.afterConnect(connection);
        const qint64 products = value(connection, QStringLiteral("select count(*) from cadprod"), {}).toLongLong();
        const qint64 moves = value(connection, QStringLiteral("select count(*) from extratoitens"), {}).toLongLong();
        const qint64 lines = value(connection, QStringLiteral("select count(*) from pedidoitens"), {}).toLongLong();
        out << "produtos: " << products << "; movimentos de estoque: " << moves << "; linhas de pedido: " << lines
            << "\n";
        QList<qint64> sample;
        for (qint64 i = 0; i < kSample; ++i)
            sample << 1 + (i * 50) % products;

        // Each round times the rebuilds and then each loop over its own part
        // of the sample, so that both sides meet the same load of the machine
        // (a loop of single statements suffers far more from a busy machine
        // than a few long statements do).
        // The rebuilds commit what they settle; the shop's figures and movements
        // as filled are given back afterwards, so that the benchmarks run
        // after this one (the stock analyses' pie) still find stock to show.
        const auto giveBack = keepStock(connection);

        QList<qint64> physical, fiscal;
        qint64 physicalLoopMicros = 0, physicalPlainMicros = 0, fiscalLoopMicros = 0;
        const qsizetype part = (sample.size() + kRounds - 1) / kRounds;
        for (int round = 0; round < kRounds; ++round) {
            physical << bench::timed([] { recalculation::rebuildPhysical(); });
            fiscal << bench::timed([] { recalculation::rebuildFiscal(); });
            const QList<qint64> slice = sample.mid(round * part, part);
            physicalLoopMicros += loopOverAll(connection, slice, products, physicalLoop) / kRounds;
            physicalPlainMicros += loopOverAll(connection, slice, products, physicalLoopPlain) / kRounds;
            fiscalLoopMicros += loopOverAll(connection, slice, products, fiscalLoop) / kRounds;
        }
        const auto report = [&out](const char *name, qint64 setBased, qint64 loop) {
            out << name << ": de uma vez " << setBased / 1000.0 << " ms; produto a produto (estimado) "
                << loop / 1000.0 << " ms; " << double(loop) / double(qMax<qint64>(setBased, 1)) << " vezes\n";
        };
        report("recálculo físico", bench::median(physical), physicalLoopMicros);
        report("recálculo físico (laço com as duas atualizações simples)", bench::median(physical), physicalPlainMicros);
        report("recálculo fiscal", bench::median(fiscal), fiscalLoopMicros);
        rebuildBesideRaw(connection, out, QStringLiteral("loja de 1.000.000 de pedidos"));
        giveBack();

        extract::Search search;
        search.first = QDate(2026, 1, 1);
        search.last = QDate(2026, 12, 31);
        search.byProduct = true;
        search.product = QString::number(products / 2);
        const auto [sql, values] = extract::statement(search);
        QList<qint64> extractTimes;
        for (int round = 0; round < 7; ++round) {
            extractTimes << bench::timed([&, &sql = sql, &values = values] {
                platform::Query query(nullptr, &connection);
                query.setSql(sql);
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    query.bind(it.key(), it.value());
                query.Open();
            });
        }
        out << "extrato de um produto num ano: mediana " << bench::median(extractTimes) / 1000.0 << " ms\n";
        out.flush();

        // The same rebuild on a shop of 100,000 orders, where the server may
        // plan the sums otherwise than on the big one.
        const QString small = qEnvironmentVariable("TARVELO_BENCH_SMALL_DB_NAME", QStringLiteral("bench_loja_pequena"));
        if (bench::openOrFill(connection, small, "bench_recalculation", out, 100000) == bench::BenchDatabase::Unusable)
            return 2;
        db::upgradeDatabase(connection);
        connection.afterConnect(connection);
        const auto giveBackSmall = keepStock(connection);
        rebuildBesideRaw(connection, out, QStringLiteral("loja de 100.000 pedidos"));
        giveBackSmall();
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_recalculation: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
