// Times the accounting exports of a month on a database of a shop after years
// of use (bench/datagen's: 100,000 products, 50,000 customers, 200 suppliers)
// with a busy month of invoices (November 2026: 20,000 sales invoices of 5
// items and 2,000 incoming invoices of 10 items, series "BX"): the Líder file of the month's incoming invoices and the
// Fortes file of both, each written by its window as the clerk presses "Gerar
// Arquivo", beside the same statements sent raw (recorded from one run, sent
// again straight over the MariaDB client library), the median of the rounds
// of each (TARVELO_BENCH_ROUNDS, default 5). Target: under 2 s each.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_accountingexports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. The files go to a
// temporary folder standing in for C:\.
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "fiscal/exports/tfrmintegracaofortes.h"
#include "fiscal/exports/tfrmintegracaolider.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/dateedit.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

const QDate kFirst(2026, 11, 1);
const QDate kLast(2026, 11, 30);

template <typename Window> void exportMonth()
{
    Window window;
    window.d1->setDate(kFirst);
    window.d2->setDate(kLast);
    window.show();
    window.Button1->click();
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>(bench::BenchDialogs::AnswerAsAClerk));
    QTemporaryDir root;
    qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", root.path().toUtf8());
    const int rounds = qEnvironmentVariableIntValue("TARVELO_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TARVELO_BENCH_ROUNDS")
                           : 5;
    try {
        if (!bench::openShared(connection, "bench_accountingexports", out))
            return 2;
        bench::RawReplay raw(connection);
        const auto measure = [&](const char *name, const std::function<void()> &action) {
            QList<bench::Statement> statements;
            connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                statements.append({sql, values});
            };
            action();
            connection.onStatement = nullptr;
            QList<qint64> screen, direct;
            for (int round = 1; round <= rounds; ++round) {
                if (round % 2 == 0) {
                    screen << bench::timed(action);
                    direct << bench::timed([&] { raw.send(statements); });
                } else {
                    direct << bench::timed([&] { raw.send(statements); });
                    screen << bench::timed(action);
                }
            }
            out << name << ": mediana " << bench::median(screen) / 1e6 << " s; comandos diretos ("
                << statements.size() << "): mediana " << bench::median(direct) / 1e6 << " s\n";
            out.flush();
        };
        measure("Líder, novembro", exportMonth<TfrmIntegracaoLider>);
        measure("Fortes, novembro", exportMonth<TfrmIntegracaoFortes>);
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_accountingexports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
