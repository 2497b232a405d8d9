// A shop's day at twenty workstations at once on the database of
// bench_screens (bench/datagen: 1,000,000 orders): separate processes, each
// with its own connection, for a bounded time, each doing a counter's work
// over and over: a sales order with three lines on the counter screen, its
// billing at the cash desk, the split of the bill into a cash part and a
// duplicata, and the cash part received. The cash day is closed at the end.
// Prints operations per second and the median and 95th percentile of each
// operation, the failures by kind (deadlock, lock wait timeout, other; a
// save, billing, split, receipt or closing that loses a deadlock or a lock
// wait is run again once by the program, so these are the second ones), the
// server's lock waits and deadlocks over the run, and then checks over the
// whole database: each product's stock moved exactly by its new movement
// rows (the order's "PN" and "EN", the billing's "SP"), every billed order of the run with titles summing to its net value,
// no holder-log row of the run without its title. The stock check holds only
// when nothing else writes to the database meanwhile.
//
// Run it against a MariaDB server of the project's settings on this machine
// (loopback only) holding the database of bench_screens (made and filled
// first when it is not there, as bench_screens does):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_load
//
// TARVELO_BENCH_STATIONS (default 20) and TARVELO_BENCH_SECONDS (default 120)
// change the number of workstations and the time they work. On a database
// cluster (scripts/cluster), TARVELO_BENCH_DB_PORTS names its nodes' ports
// (comma-separated; TARVELO_BENCH_DB_PASSWORD the cluster's): the
// workstations are spread over them in turn, the first node prepares and
// checks, the servers' figures are summed over the nodes, and the nodes are
// checked to hold the same rows. bench/cluster_load runs the comparison with a
// plain server. Every action that ends in an error reaches the user: their
// count and share of all actions are printed.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"
#include "finance/cashdesk/receipts.h"
#include "core/finance/holderlog.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/money.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

using bench::scalar;

namespace {

void settle()
{
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

QString kindOf(const QString &message)
{
    if (message.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive))
        return QStringLiteral("deadlock");
    if (message.contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive))
        return QStringLiteral("espera_de_trava");
    return QStringLiteral("erro");
}

// One workstation: the counter's work until the deadline, one line per
// operation on the standard output ("operation<TAB>microseconds<TAB>outcome").
int station(platform::Connection &connection, int number, qint64 seconds)
{
    QTextStream out(stdout);
    const QStringList refs = [&] {
        QStringList list;
        QSqlQuery q = bench::run(connection, QStringLiteral("select Referencia from cadprod where codprod % 331 = 1"));
        while (q.next())
            list << q.value(0).toString();
        return list;
    }();
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr, &connection);
    TfrmVendasNQ order;
    order.show();
    settle();
    const auto type = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    };
    quint32 seed = 7919u * quint32(number + 1);
    const auto next = [&](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const auto timed = [&](const char *name, const std::function<void()> &work) {
        QElapsedTimer timer;
        timer.start();
        QString outcome = QStringLiteral("ok");
        try {
            work();
            settle();
        } catch (const platform::DatabaseError &e) {
            outcome = kindOf(e.message()) + u' ' +
                      QString(e.message() + QStringLiteral(" [") + e.statement().simplified().left(120) + u']')
                          .replace(u'\t', u' ')
                          .replace(u'\n', u' ')
                          .left(300);
        }
        out << name << '\t' << timer.nsecsElapsed() / 1000 << '\t' << outcome << '\n';
        out.flush();
        // A clerk whose server is gone is told so and tries again a moment
        // later, not hundreds of times a second.
        if (!connection.isOpen())
            QThread::sleep(1);
        return outcome == u"ok";
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        qint64 numped = 0;
        const bool saved = timed("pedido", [&] {
            order.sbNovoClick();
            numped = order.currentOrder();
            type(order.dbedtCodCli, QString::number(1 + next(50000)));
            order.dbedtCodCliExit();
            type(order.dbedtCodFun, QString::number(2 + next(19)));
            order.dbedtCodFunExit();
            for (int line = 0; line < 3; ++line) {
                type(order.edtCodProd, refs[int(next(quint32(refs.size())))]);
                order.edtCodProdExit();
                order.edtQtEnter();
                type(order.edtQt, QStringLiteral("1"));
                order.edtQtExit();
                order.edtDescExit();
                order.sbInserirClick();
            }
            order.sbSalvarClick();
        });
        if (!saved || numped == 0)
            continue;
        namespace cd = finance::cashdesk;
        if (!timed("faturar", [&] {
                if (cd::billOrder(numped, &connection) != cd::BillingOutcome::Billed)
                    throw platform::DatabaseError(QStringLiteral("pedido não faturado"));
            }))
            continue;
        qint64 cash = 0;
        if (!timed("dividir", [&] {
                QSqlQuery pending = bench::run(connection, QStringLiteral("select codrec, codcli, vlliq from contasreceber "
                                                                          "where parcela = 0 and numped = %1")
                                                               .arg(numped));
                if (!pending.next())
                    throw platform::DatabaseError(QStringLiteral("título pendente ausente"));
                const platform::Money value = platform::Money::parse(pending.value(2).toString(), u'.');
                const QString half = QString::number(pending.value(2).toDouble() / 2, 'f', 2);
                bench::run(connection,
                           QStringLiteral("insert into cadformapag (numped, parcela, codmoeda, dtvencimento, valor, "
                                          "txadministrativa, tipo) values (%1, 1, 1, '%2', %3, 0, 1), "
                                          "(%1, 2, 5, '%4', %5, 0, 1)")
                               .arg(numped)
                               .arg(platform::Clock::today().toString(Qt::ISODate), half,
                                    platform::Clock::today().addDays(30).toString(Qt::ISODate),
                                    QString::number(pending.value(2).toDouble() - half.toDouble(), 'f', 2)));
                const cd::SplitOrder split{.numped = numped,
                                           .codcli = pending.value(1).toLongLong(),
                                           .codrec = pending.value(0).toLongLong(),
                                           .value = value};
                if (cd::writeSplit(split, &connection).outcome != cd::SplitOutcome::Written)
                    throw platform::DatabaseError(QStringLiteral("divisão não gravada"));
                cash = scalar(connection, QStringLiteral("select codrec from contasreceber where numped = %1 "
                                                         "and parcela = 1")
                                              .arg(numped))
                           .toLongLong();
            }))
            continue;
        timed("receber", [&] {
            if (cash == 0 || cd::receiveInFull(*log, cash, CurrentCashAccount, &connection) != cd::ReceiptOutcome::Received)
                throw platform::DatabaseError(QStringLiteral("título não recebido"));
        });
    }
    return 0;
}

struct Figures
{
    QList<qint64> micros;
    QMap<QString, int> failures;
    QMap<QString, int> examples; // each failure's message and statement, with its count
};

qint64 percentile(QList<qint64> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size())))];
}

qint64 status(platform::Connection &connection, const char *name)
{
    QSqlQuery q = bench::run(connection, QStringLiteral("show global status like '%1'").arg(QLatin1String(name)));
    return q.next() ? q.value(1).toLongLong() : 0;
}

// The servers' counters, summed over the nodes.
struct ServerFigures
{
    qint64 lockWaits = 0;
    qint64 lockWaitMillis = 0;
    qint64 deadlocks = 0;
    qint64 certificationFailures = 0; // a cluster's commits refused
    qint64 bruteForceAborts = 0;      // local transactions a cluster's writes undid
};

ServerFigures serverFigures(const std::vector<std::unique_ptr<platform::Connection>> &nodes)
{
    ServerFigures f;
    for (const auto &node : nodes) {
        f.lockWaits += status(*node, "Innodb_row_lock_waits");
        f.lockWaitMillis += status(*node, "Innodb_row_lock_time");
        f.deadlocks += status(*node, "Innodb_deadlocks");
        f.certificationFailures += status(*node, "wsrep_local_cert_failures");
        f.bruteForceAborts += status(*node, "wsrep_local_bf_aborts");
    }
    return f;
}

// The ports of the servers the workstations connect to, on this machine:
// TARVELO_BENCH_DB_PORTS (a cluster's nodes), else TARVELO_BENCH_DB_PORT.
QList<int> serverPorts()
{
    QList<int> ports;
    const QString list = qEnvironmentVariable("TARVELO_BENCH_DB_PORTS",
                                              qEnvironmentVariable("TARVELO_BENCH_DB_PORT"));
    for (const QString &port : list.split(u',', Qt::SkipEmptyParts))
        if (const int p = port.trimmed().toInt(); p > 0)
            ports << p;
    return ports;
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    const QList<int> ports = serverPorts();
    if (!ports.isEmpty() && !qEnvironmentVariableIsSet("TARVELO_BENCH_DB_PORT"))
        qputenv("TARVELO_BENCH_DB_PORT", QByteArray::number(ports.first()));
    if (!bench::configure(connection, "bench_load"))
        return 2;
    // Twenty workstations on one machine's server: never another machine.
    const QString host = qEnvironmentVariable("TARVELO_BENCH_DB_HOST", QStringLiteral("127.0.0.1"));
    if (host != u"127.0.0.1" && host != u"localhost" && host != u"::1") {
        QTextStream(stderr) << "bench_load: só num servidor desta máquina (127.0.0.1)\n";
        return 2;
    }
    const QStringList arguments = app.arguments();
    const bool isStation = arguments.size() == 4 && arguments[1] == u"--estacao";
    // Each workstation names one node of a cluster, in turn; the first
    // prepares and checks.
    connection.setPort(ports.at(isStation ? arguments[2].toInt() % ports.size() : 0));
    platform::Connection::setDefaultConnection(&connection);
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>(bench::BenchDialogs::AnswerAsAClerk));
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
    CurrentCashAccount = QStringLiteral("1");
    const QString database = qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    try {
        if (isStation) {
            connection.setDatabase(database);
            connection.open();
        } else {
            if (!bench::openShared(connection, "bench_load", out))
                return 2;
            // The workstations' interactive limit for the setup's and the
            // checks' own statements too, as before.
            connection.setTimeouts(10, platform::Connection::kInteractiveSeconds);
        }
        const QDate lastDay = scalar(connection, QStringLiteral("select max(dtpedido) from pedido where "
                                                                "usuariodig is null"))
                                  .toDate();
        const platform::FixedClock clock(lastDay, QTime(17, 0));
        if (isStation)
            return station(connection, arguments[2].toInt(), arguments[3].toLongLong());
        // One connection to each node for the servers' figures and, on a
        // cluster, the check that every node holds the same rows.
        std::vector<std::unique_ptr<platform::Connection>> nodes;
        for (const int port : ports) {
            auto node = std::make_unique<platform::Connection>(QStringLiteral("no_%1").arg(port));
            node->setServer(connection.server());
            node->setPort(port);
            node->setPassword(qEnvironmentVariable("TARVELO_BENCH_DB_PASSWORD"));
            node->setDatabase(database);
            node->setTimeouts(10, 3600);
            node->open();
            nodes.push_back(std::move(node));
        }

        const int stations = qEnvironmentVariableIsSet("TARVELO_BENCH_STATIONS")
                                 ? qEnvironmentVariableIntValue("TARVELO_BENCH_STATIONS")
                                 : 20;
        const qint64 seconds = qEnvironmentVariableIsSet("TARVELO_BENCH_SECONDS")
                                   ? qEnvironmentVariableIntValue("TARVELO_BENCH_SECONDS")
                                   : 120;
        // The counter sells the same products as bench_screens, with the walk-in
        // customer set, customers in arrears served and the gold price set.
        bench::run(connection, QStringLiteral("update cadparametos set CodCliConsumidor = 1, VendeCliAtraso = 'S', vlourocompra = 250.5"));
        bench::run(connection, QStringLiteral("update cadprod set pcusto = 0 where codprod % 331 = 1 and pcusto <> 0"));
        // Its products sell by weight of gold: their grams per piece (the
        // generated data leaves them empty, which priced every order at zero)
        // make a piece cost about its list price at that gold price.
        bench::run(connection, QStringLiteral("update cadprod set indouro = round(punit / 250.5, 3) "
                                              "where codprod % 331 = 1 and ifnull(indouro, 0) = 0"));
        // The generated history leaves cash titles of closed days unsettled
        // (87,658 on the full fill: the installments in cash due after the
        // last day and one order in thirty), which no shop closing its days
        // with this program holds: each closing settles every cash title
        // billed. Settled here, untimed and once, as the closing of their
        // billing day would have: else the closing at the end spends its
        // time (past the interactive limit on a loaded machine) on them.
        {
            const platform::LongJob history(&connection);
            bench::run(connection, QStringLiteral(
                "update contasreceber r join cadmoeda m on m.codmoeda = r.moeda set r.dtquitacao = r.dtfaturamento "
                "where r.dtquitacao is null and r.dtfaturamento is not null and r.cxencerrado is not null "
                "and m.tipo = 'D'"));
        }
        // What the checks compare with afterwards.
        const qint64 firstOrder = scalar(connection, QStringLiteral("select ifnull(max(numped), 0) from pedido")).toLongLong();
        const qint64 firstHolder = scalar(connection, QStringLiteral("select ifnull(max(CodPortador), 0) from portador")).toLongLong();
        const qint64 firstMove = scalar(connection, QStringLiteral("select ifnull(max(codextrato), 0) from extratoitens")).toLongLong();
        bench::run(connection, QStringLiteral("drop table if exists bench_carga_estoque"));
        bench::run(connection, QStringLiteral("create table bench_carga_estoque (codprod int primary key, qtestoque double) "
                                              "select codprod, qtestoque from cadprod"));
        const ServerFigures before = serverFigures(nodes);

        QElapsedTimer wall;
        wall.start();
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < stations; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--estacao"), QString::number(i), QString::number(seconds)});
            processes.push_back(std::move(p));
        }
        QMap<QString, Figures> figures;
        int crashed = 0;
        for (auto &p : processes) {
            if (!p->waitForFinished(int((seconds + 300) * 1000))) {
                p->kill();
                p->waitForFinished();
            }
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                ++crashed;
                QTextStream(stderr) << "estação: " << p->readAllStandardError().right(400) << "\n";
            }
            const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                const QList<QByteArray> parts = line.split('\t');
                if (parts.size() != 3)
                    continue;
                Figures &f = figures[QString::fromUtf8(parts[0])];
                const QString outcome = QString::fromUtf8(parts[2]);
                if (outcome == u"ok") {
                    f.micros << parts[1].toLongLong();
                } else {
                    f.failures[outcome.section(u' ', 0, 0)] += 1;
                    f.examples[outcome.section(u' ', 1)] += 1;
                }
            }
        }
        const double elapsed = wall.nsecsElapsed() / 1e9;
        // A node lost during the run is waited for until it is back and
        // takes statements again (it catches up first): the figures and the
        // checks are read on every node.
        for (const auto &node : nodes) {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                try {
                    if (!node->isOpen())
                        node->open();
                    bench::run(*node, QStringLiteral("select 1"));
                    break;
                } catch (const platform::DatabaseError &) {
                    if (waited.elapsed() > 1800 * 1000)
                        throw;
                    QThread::sleep(1);
                }
            }
            if (waited.elapsed() > 1000)
                out << "nó da porta " << node->port() << " de volta depois de " << waited.elapsed() / 1000
                    << " s de espera no fim da carga\n";
        }
        // A node's writes reach the others as they commit and are applied
        // there a moment later: the closing and the checks read them all.
        if (nodes.size() > 1)
            bench::run(connection, QStringLiteral("set session wsrep_sync_wait = 15"));

        // The cash day closed at the end, by one workstation.
        QElapsedTimer closing;
        closing.start();
        const int closed = finance::cashdesk::closeCashDay(*finance::HolderLog::open(nullptr, &connection), &connection);
        const qint64 closingMicros = closing.nsecsElapsed() / 1000;

        out << stations << " estações em " << ports.size() << (ports.size() == 1 ? " servidor" : " nós")
            << ", " << seconds << " s cada (" << elapsed << " s ao todo), " << crashed
            << " terminadas com erro; carga da máquina " << bench::machineLoad(3) << "\n";
        int actions = 0, failed = 0;
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            actions += int(it->micros.size());
            for (const int n : it->failures)
                actions += n, failed += n;
        }
        out << "ações: " << actions << ", das quais " << failed << " chegaram ao usuário como erro ("
            << (actions > 0 ? 100.0 * failed / actions : 0.0) << " %)\n";
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            out << it.key() << ": " << it->micros.size() << " feitas, " << it->micros.size() / elapsed
                << " por segundo; mediana " << percentile(it->micros, 0.5) / 1000.0 << " ms, p95 "
                << percentile(it->micros, 0.95) / 1000.0 << " ms";
            for (auto f = it->failures.cbegin(); f != it->failures.cend(); ++f)
                out << "; " << f.key() << " " << f.value();
            out << "\n";
            for (auto e = it->examples.cbegin(); e != it->examples.cend(); ++e)
                out << "    " << e.value() << "× " << e.key() << "\n";
        }
        const ServerFigures after = serverFigures(nodes);
        const qint64 orders = figures.value(QStringLiteral("pedido")).micros.size();
        out << "encerramento do caixa: " << closed << " títulos, " << closingMicros / 1000.0 << " ms\n"
            << "servidor: esperas de trava " << after.lockWaits - before.lockWaits << " ("
            << double(after.lockWaits - before.lockWaits) / std::max<qint64>(orders, 1) << " por pedido, "
            << (after.lockWaitMillis - before.lockWaitMillis) / 1000.0 << " s esperados ao todo), deadlocks "
            << after.deadlocks - before.deadlocks;
        if (nodes.size() > 1)
            out << ", commits recusados pelo cluster " << after.certificationFailures - before.certificationFailures
                << ", transações desfeitas pelas de outro nó " << after.bruteForceAborts - before.bruteForceAborts;
        out << "\n";

        // The checks over the whole database.
        const QString stockDiffers = QStringLiteral(
            "from cadprod p join bench_carga_estoque b on b.codprod = p.codprod "
            "left join (select codprod, sum(qt) qt from extratoitens where codextrato > %1 and tipo in ('PN', 'EN', 'SP') "
            "group by codprod) m on m.codprod = p.codprod "
            "where abs(ifnull(b.qtestoque, 0) - ifnull(m.qt, 0) - ifnull(p.qtestoque, 0)) > 0.0001").arg(firstMove);
        const qint64 stock = scalar(connection, QStringLiteral("select count(*) ") + stockDiffers).toLongLong();
        if (stock > 0)
            out << "estoque que não bate (produto: antes, movimentos, agora): "
                << scalar(connection, QStringLiteral("select group_concat(concat(p.codprod, ': ', ifnull(b.qtestoque, 0), "
                                                     "', ', ifnull(m.qt, 0), ', ', ifnull(p.qtestoque, 0)) "
                                                     "separator '; ') ") + stockDiffers).toString()
                << "\n";
        const qint64 titles = scalar(connection, QStringLiteral(
            "select count(*) from pedido p where p.numped > %1 and p.dtfatura is not null "
            "and abs(ifnull(p.vlliquido, 0) - (select coalesce(sum(case when r.parcela > 0 then r.vlliq end), "
            "sum(r.vlliq), 0) from contasreceber r where r.numped = p.numped)) > 0.005").arg(firstOrder)).toLongLong();
        const qint64 billed = scalar(connection, QStringLiteral(
            "select count(*) from pedido where numped > %1 and dtfatura is not null").arg(firstOrder)).toLongLong();
        const qint64 orphans = scalar(connection, QStringLiteral(
            "select count(*) from portador h left join contasreceber r on r.codrec = h.CodRec "
            "where h.CodPortador > %1 and h.CodRec is not null and r.codrec is null").arg(firstHolder)).toLongLong();
        // A billed order always has a title: its pending one, or the parts
        // it was split into.
        const qint64 untitled = scalar(connection, QStringLiteral(
            "select count(*) from pedido p where p.numped > %1 and p.dtfatura is not null "
            "and not exists (select 1 from contasreceber r where r.numped = p.numped)").arg(firstOrder)).toLongLong();
        out << "verificações: produtos cujo estoque não bate com o de antes e os movimentos novos: " << stock
            << "; pedidos faturados nesta carga (" << billed << ") cujos títulos não somam o valor líquido: " << titles
            << "; pedidos faturados sem título: " << untitled
            << "; linhas novas do portador sem o seu título: " << orphans << "\n";
        bench::run(connection, QStringLiteral("drop table bench_carga_estoque"));
        // Every node of a cluster holds the same rows.
        int differing = 0;
        if (nodes.size() > 1) {
            const QString tables = QStringLiteral("pedido, pedidoitens, contasreceber, cadformapag, portador, "
                                                  "extratoitens, cadprod, resumovendas, resumotitulos");
            QStringList sums;
            for (const auto &node : nodes) {
                bench::run(*node, QStringLiteral("set session wsrep_sync_wait = 15"));
                QSqlQuery q = bench::run(*node, QStringLiteral("checksum table ") + tables);
                QStringList mine;
                while (q.next())
                    mine << q.value(1).toString();
                sums << mine.join(u',');
            }
            for (const QString &other : std::as_const(sums))
                if (other != sums.first())
                    ++differing;
            out << "nós com linhas diferentes das do primeiro: " << differing << "\n";
        }
        return stock == 0 && titles == 0 && untitled == 0 && orphans == 0 && crashed == 0 && differing == 0 ? 0 : 1;
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_load: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
}
