// Times the product screen on a catalogue of 100,000 products: finding a
// product by its reference, the first step to the next product (which reads
// the navigation set of the found reference's prefix, 5,000 references) and
// saving a price change (with its price-history row). The window is shown on
// Qt's offscreen platform and each action is timed until its events are
// processed, as the person sees it.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it creates and drops the database bench_products:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_products
//
// TARVELO_BENCH_DB_HOST defaults to 127.0.0.1.
#include "app/logincontext.h"
#include "bench/benchsupport.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "registers/products/tfrmcustos.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace {

using bench::median;
using bench::run;

constexpr int kProducts = 100000;
constexpr int kRounds = 50;

// 100,000 products over 20 reference prefixes of 5,000 references each.
void seed(platform::Connection &connection)
{
    run(connection, QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                                   "vendaemouro, cormiudeza) values (1, 'ANEIS', 'AN', 2, 'S', 'M')"));
    // Their supplier exists: the screen shown looks it up as its field loses
    // the focus.
    run(connection, QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (1, 'FORNECEDOR')"));
    run(connection, QStringLiteral(
        "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, pcompra, "
        "PRBRUTO, punit, peso, ean13, vendaemouro) "
        "select seq, concat(elt(1 + seq % 20, 'AN','BR','PG','BC','TE','CO','BH','CJ','PU','GP',"
        "'AC','DV','PB','FV','KT','PQ','SE','ZA','ZB','ZC'), lpad(seq div 20, 4, '0')), "
        "concat('PRODUTO ', seq), 1, 1, 10 + seq % 97 / 4, 20 + seq % 89 / 4, 30 + seq % 83 / 4, "
        "2.5, concat('789', lpad(seq, 9, '0')), 'S' from seq_1_to_%1").arg(kProducts));
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_products"))
        return 2;
    platform::Connection::setDefaultConnection(&connection);
    platform::DialogService::install(std::make_unique<platform::WidgetDialogService>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
    const QString database = QStringLiteral("bench_products");
    try {
        db::createDatabase(connection, database, db::Contents::StartRows, true);
        seed(connection);
        TfrmCustos window;
        window.show();
        // What the action left for the event loop (layout, painting), done.
        const auto settle = [] {
            for (int i = 0; i < 100; ++i) {
                QCoreApplication::sendPostedEvents();
                if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
                    break;
            }
        };
        settle();
        QList<qint64> finds;
        QList<qint64> steps;
        QList<qint64> saves;
        int navigationRows = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString reference =
                QStringLiteral("AN%1").arg(100 + round * 97, 4, 10, QLatin1Char('0'));
            QElapsedTimer timer;
            timer.start();
            window.edtRefConf->setText(reference);
            window.BitBtn1Click();
            settle();
            finds << timer.nsecsElapsed() / 1000;
            if (window.tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString() != reference)
                throw platform::DatabaseError(QStringLiteral("produto não encontrado: ") + reference);
            timer.restart();
            window.navigate(1);
            settle();
            steps << timer.nsecsElapsed() / 1000;
            navigationRows = window.qryAcha->RecordCount();
            timer.restart();
            window.btnAlterarClick();
            window.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(40.0 + round);
            window.btnSalvarClick();
            settle();
            saves << timer.nsecsElapsed() / 1000;
        }
        QSqlQuery rows(connection.database_());
        rows.exec(QStringLiteral("select count(*) from LogPrecos"));
        rows.next();
        out << "produtos: " << kProducts << ", conjunto de navegação: " << navigationRows
            << " referências, linhas de histórico: " << rows.value(0).toInt() << "\n"
            << "procurar por referência (mediana de " << kRounds << "): " << median(finds) / 1000.0
            << " ms; pior: " << *std::max_element(finds.begin(), finds.end()) / 1000.0 << " ms\n"
            << "primeiro passo ao próximo, lendo o conjunto (mediana): " << median(steps) / 1000.0
            << " ms; pior: " << *std::max_element(steps.begin(), steps.end()) / 1000.0 << " ms\n"
            << "salvar com histórico (mediana): " << median(saves) / 1000.0 << " ms; pior: "
            << *std::max_element(saves.begin(), saves.end()) / 1000.0 << " ms\n"
            << "carga da máquina: " << bench::machineLoad(5) << "\n";
        run(connection, QStringLiteral("drop database `%1`").arg(database));
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_products: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
