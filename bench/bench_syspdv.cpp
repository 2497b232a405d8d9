// Times the point-of-sale files on a database of a shop after years of use
// (filled by bench/datagen: 100,000 products, 50,000 customers): the six files
// written by their window as the clerk presses "Gerar Arquivos" (every file
// read, laid out at its widths and written whole), beside the same statements
// sent raw (recorded from one run, sent again straight over the MariaDB client
// library), the median of the rounds of each (TARVELO_BENCH_ROUNDS, default 5).
// Target: under 5 s.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_syspdv
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. The files go to a
// temporary folder standing in for C:\.
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "fiscal/exports/tfrmsyspdv.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kWritten[] = {6, 7, 12, 21, 26, 28};

void writeAllSix()
{
    TfrmSysPDV window;
    for (const int box : kWritten)
        window.checkBox(box)->setChecked(true);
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
    try {
        if (!bench::openShared(connection, "bench_syspdv", out))
            return 2;
        QSqlQuery sizes = bench::run(connection, QStringLiteral(
                                                     "select (select count(*) from cadprod), "
                                                     "(select count(*) from cadcliente), "
                                                     "(select count(*) from cadprod where trim(ifnull(ean13, '')) <> '')"));
        sizes.next();
        out << "produtos: " << sizes.value(0).toLongLong() << ", clientes: " << sizes.value(1).toLongLong()
            << ", produtos com EAN: " << sizes.value(2).toLongLong() << "\n";

        bench::RawReplay raw(connection);
        QList<bench::Statement> statements;
        connection.onStatement = [&](const QString &sql, const QVariantList &values) {
            statements.append({sql, values});
        };
        writeAllSix();
        connection.onStatement = nullptr;
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(platform::windowsPath(QStringLiteral("C:\\SYSPDV\\"))).entryInfoList(QDir::Files))
            bytes += file.size();
        out << "arquivos: " << bytes / 1024 / 1024 << " MB\n";

        QList<qint64> screen, direct;
        const int rounds = qEnvironmentVariableIntValue("TARVELO_BENCH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("TARVELO_BENCH_ROUNDS")
                               : 5;
        for (int round = 1; round <= rounds; ++round) {
            if (round % 2 == 0) {
                screen << bench::timed(writeAllSix);
                direct << bench::timed([&] { raw.send(statements); });
            } else {
                direct << bench::timed([&] { raw.send(statements); });
                screen << bench::timed(writeAllSix);
            }
        }
        out << "os seis arquivos: mediana " << bench::median(screen) / 1e6 << " s; comandos diretos ("
            << statements.size() << "): mediana " << bench::median(direct) / 1e6 << " s\n";
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_syspdv: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
