// A shop's day at twenty workstations at once on the database of
// bench_screens (bench/datagen: 1,000,000 orders): separate processes, each
// with its own connection, for a bounded time, each doing a counter's work
// over and over: a sales order with three lines on the counter screen, its
// billing at the cash desk, the split of the bill into a cash part and a
// duplicata, and the cash part received. The cash day is closed at the end.
// Prints operations per second and the median and 95th percentile of each
// operation, where each step's time goes (its statements, the reading of
// their texts, the comparison of its locking reads, the program's own), the failures by kind (deadlock, lock wait timeout, other; a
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
// workstations are spread over them in turn and the first node prepares and
// checks. Whenever the server is a node of a cluster, with one port given or
// several, every node of the cluster (as the cluster names them) is asked
// for its figures, each on a line of its own (a node restarted during the run
// counts from its restart, and says so), and every table is compared over
// the nodes. bench/cluster_load runs the comparison with a plain server.
// Each click or key of the clerk (the order's "Novo", a field's typing, the
// Tab or click that leaves it, whose focus move runs the field's exit step
// and the next field's entry step, the press on "Inserir" and its click,
// "Salvar", a cash desk command) is an action of its own
// (platform::ClerkAction), told of as the program tells it when the
// connection goes. Whatever a clerk was told was done is looked for on the
// nodes as that step's own work: a saved order, a billing, a split, a
// receipt; and, told "está gravada" as the connection went, the header of
// a "Novo", the n-th line of an "Inserir", the save of a "Salvar"; a step
// that writes nothing told so counts as not held. The figures printed:
// what was told done and is not held, by step; what was told "está gravada"
// after a failure, by step, with how many are not held; what was told saved
// with no number to look up; billings told not written that are there.
// Every action that ends in an error reaches the user: their count and share
// of all actions are printed, and each workstation process that ended before
// its time, with what ended it; the exit code is 1 when a check fails or a
// workstation ended so, and the last line says which.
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
#include "platform/timespent.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

using bench::scalar;
using bench::settle;

namespace {

// A press of the left button on a button and its release, through the
// application as the window system hands them over: the press first finishes
// the field being typed (its exit step runs) and the button acts only when
// nothing stood in the way, as a clerk's click.
void clickWithTheMouse(QWidget *button)
{
    const QPoint at = button->rect().center();
    const QPoint global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// The boxes a workstation's clerk meets: a question answered "Sim", an
// information read, as bench::BenchDialogs answers them; any other box read
// and closed with OK, as the person does, its words kept for the step that
// showed it (the step then ends as an error with them).
class ClerkBoxes : public bench::BenchDialogs
{
public:
    ClerkBoxes() : BenchDialogs(AnswerAsAClerk) {}
    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        if ((request.icon == platform::Icon::Question && request.buttons.testFlag(platform::Button::Yes)) ||
            request.icon == platform::Icon::Information)
            return BenchDialogs::messageBox(parent, request);
        said << request.text;
        return platform::Button::Ok;
    }
    QStringList said;
};
ClerkBoxes *clerkBoxes = nullptr;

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
    // The window is the one the clerk types in: the focus moving between its
    // fields runs their steps, as the clerk's Tab or click does.
    order.activateWindow();
    settle();
    if (!order.isActiveWindow()) {
        QTextStream(stderr) << "bench_load: a janela do pedido não ficou ativa\n";
        return 1;
    }
    QElapsedTimer since; // the action's end, in seconds into the run, goes with it
    since.start();
    quint32 seed = 7919u * quint32(number + 1);
    const auto next = [&](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    QString lastOutcome; // what the clerk was told of the last action
    const auto timed = [&](const char *name, const std::function<void()> &work) {
        QElapsedTimer timer;
        timer.start();
        const QString outcome = bench::clerkAction(connection, work);
        out << name << '\t' << timer.nsecsElapsed() / 1000 << '\t' << outcome << '\t' << since.elapsed() / 1000 << '\n';
        out.flush();
        // A clerk whose server is gone is told so and tries again a moment
        // later, not hundreds of times a second.
        if (!connection.isOpen())
            QThread::sleep(1);
        lastOutcome = outcome;
        return outcome == u"ok";
    };
    QElapsedTimer clock;
    clock.start();
    const char *at = ""; // the step the clerk was at when the last action ended
    // One click or key of the clerk, an action of its own as the program
    // makes one of each it dispatches: what a lost connection tells is
    // this action's. A box the step showed (the clerk reads it and clicks
    // OK) ends the step with its words.
    // Each step also tells where its time went ("gasto<TAB>part<TAB>elapsed
    // <TAB>statements<TAB>texts<TAB>locking reads<TAB>count", microseconds),
    // under `part`, the same for the three lines.
    const auto step = [&](const char *name, const std::function<void()> &work, const QString &part = {}) {
        at = name;
        clerkBoxes->said.clear();
        {
            platform::TimeSpent spent;
            platform::TimeSpent *const was = platform::countTimeSpent(&spent);
            QElapsedTimer timer;
            timer.start();
            const auto told = qScopeGuard([&] {
                platform::countTimeSpent(was);
                out << "gasto\t" << (part.isEmpty() ? QString::fromUtf8(name) : part) << '\t'
                    << timer.nsecsElapsed() / 1000 << '\t' << spent.statements / 1000 << '\t' << spent.texts / 1000
                    << '\t' << spent.lockingReads / 1000 << '\t' << spent.count << '\n';
            });
            const platform::ClerkAction action(&connection);
            work();
        }
        if (!clerkBoxes->said.isEmpty())
            throw platform::DatabaseError(QStringLiteral("caixa de mensagem: ") + clerkBoxes->said.join(QStringLiteral(" / ")));
    };
    // A field typed: its keys, one action (they write nothing), and then the
    // key or the click that leaves it for `next`, one action too: the focus
    // moving runs the field's exit step and the next field's entry step
    // inside it, as a real Tab or click does.
    const auto typeAndLeave = [&](const char *name, QLineEdit *field, const QString &text, QWidget *next,
                                  Qt::FocusReason how, const QString &part) {
        step(name, [&] {
            if (!field->hasFocus())
                field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            field->insert(text);
        }, part + QStringLiteral(", digitado"));
        step(name, [&] { next->setFocus(how); }, part + QStringLiteral(", deixado (o passo de saída do campo)"));
    };
    // A cash desk command: one action, timed.
    const auto timedStep = [&](const char *name, const std::function<void()> &work) {
        return timed(name, [&] { step(name, work); });
    };
    // The names of the order's steps, kept for the lines they report.
    const std::array<const char *, 3> product{"produto 1", "produto 2", "produto 3"};
    const std::array<const char *, 3> quantity{"quantidade 1", "quantidade 2", "quantidade 3"};
    const std::array<const char *, 3> insert{"inserir 1", "inserir 2", "inserir 3"};
    while (clock.elapsed() < seconds * 1000) {
        qint64 numped = 0;
        // A failed step may leave its order open, and "Novo" disabled with
        // it: the clerk cancels that order first, so that the next one is
        // not typed into it.
        if (!order.sbNovo->isEnabled() && order.sbCancelar->isEnabled())
            timedStep("cancelar", [&] { clickWithTheMouse(order.sbCancelar); });
        // The order: a click on "Novo", the customer typed and left by Tab
        // for the salesperson, the salesperson left by a click on the
        // reference; each line's reference left by Tab for the quantity, the
        // quantity left by a click on the discount, and a click on "Inserir",
        // whose press finishes the discount; a click on "Salvar", whose press
        // finishes the field the insertion left the focus in.
        const bool saved = timed("pedido", [&] {
            // The new header's number, once "Novo" has written it, even when
            // a read after its commit fails.
            step("novo", [&] {
                const qint64 before = order.currentOrder();
                const auto given = qScopeGuard([&] {
                    numped = order.currentOrder() != before ? order.currentOrder() : 0;
                });
                clickWithTheMouse(order.sbNovo);
                // An order saved under no number of its own is no order
                // done: the action fails here rather than at the count.
                if (order.currentOrder() == before || order.currentOrder() == 0)
                    throw platform::DatabaseError(QStringLiteral("\"Novo\" não deu número a um pedido novo"));
            });
            typeAndLeave("cliente", order.dbedtCodCli, QString::number(1 + next(50000)), order.dbedtCodFun,
                         Qt::TabFocusReason, QStringLiteral("cliente"));
            typeAndLeave("vendedor", order.dbedtCodFun, QString::number(2 + next(19)), order.edtCodProd,
                         Qt::MouseFocusReason, QStringLiteral("vendedor"));
            for (size_t line = 0; line < 3; ++line) {
                typeAndLeave(product[line], order.edtCodProd, refs[int(next(quint32(refs.size())))], order.edtQt,
                             Qt::TabFocusReason, QStringLiteral("produto"));
                typeAndLeave(quantity[line], order.edtQt, QStringLiteral("1"), order.edtDesc, Qt::MouseFocusReason,
                             QStringLiteral("quantidade"));
                step(insert[line], [&] { clickWithTheMouse(order.sbInserir); }, QStringLiteral("inserir"));
            }
            step("salvar", [&] { clickWithTheMouse(order.sbSalvar); });
        });
        // What the clerk was told is done, for the checks at the end: the
        // nodes must hold each of them ("told<TAB>step<TAB>key"), each
        // looked for as that step's own work. An action that failed after
        // its commit is told as saved too ("toldsaved", the same look-up);
        // one told as not written must not be there ("toldnot").
        const auto told = [&](const char *action, qint64 key) {
            out << "told\t" << action << '\t' << key << '\n';
            out.flush();
        };
        const auto toldAfterFailure = [&](const char *action, qint64 key) {
            if (lastOutcome.contains(QStringLiteral("está gravada"))) {
                // Told saved with no number to look up (a "Novo" whose
                // header never got one): counted apart, for the report.
                out << (key == 0 ? "toldnokey\t" : "toldsaved\t") << action << '\t' << key << '\n';
            } else if (key != 0 && (lastOutcome.contains(QStringLiteral("nada foi gravado")) ||
                                    lastOutcome.contains(QStringLiteral("não foi gravada")))) {
                out << "toldnot\t" << action << '\t' << key << '\n';
            }
            out.flush();
        };
        if (!saved || numped == 0) {
            toldAfterFailure(at, numped);
            continue;
        }
        told("salvar", numped);
        namespace cd = finance::cashdesk;
        if (!timedStep("faturar", [&] {
                if (cd::billOrder(numped, &connection) != cd::BillingOutcome::Billed)
                    throw platform::DatabaseError(QStringLiteral("pedido não faturado"));
            })) {
            toldAfterFailure("faturar", numped);
            continue;
        }
        told("faturar", numped);
        qint64 cash = 0;
        // The parts typed in the split's dialog, each "Adicionar" a write of
        // its own, are an action apart from the split's "Sair": what a lost
        // connection tells of the split is the split's own transaction's.
        QSqlQuery pending;
        if (!timedStep("parcelas", [&] {
                pending = bench::run(connection, QStringLiteral("select codrec, codcli, vlliq from contasreceber "
                                                                "where parcela = 0 and numped = %1")
                                                     .arg(numped));
                if (!pending.next())
                    throw platform::DatabaseError(QStringLiteral("título pendente ausente"));
                const QString half = QString::number(pending.value(2).toDouble() / 2, 'f', 2);
                bench::run(connection,
                           QStringLiteral("insert into cadformapag (numped, parcela, codmoeda, dtvencimento, valor, "
                                          "txadministrativa, tipo) values (%1, 1, 1, '%2', %3, 0, 1), "
                                          "(%1, 2, 5, '%4', %5, 0, 1)")
                               .arg(numped)
                               .arg(platform::Clock::today().toString(Qt::ISODate), half,
                                    platform::Clock::today().addDays(30).toString(Qt::ISODate),
                                    QString::number(pending.value(2).toDouble() - half.toDouble(), 'f', 2)));
            }))
            continue;
        if (!timedStep("dividir", [&] {
                const platform::Money value = platform::Money::parse(pending.value(2).toString(), u'.');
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
            })) {
            toldAfterFailure("dividir", numped);
            continue;
        }
        told("dividir", numped);
        if (timedStep("receber", [&] {
                if (cash == 0)
                    throw platform::DatabaseError(QStringLiteral("título não recebido"));
                cd::receiveInFull(*log,
                                  platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"),
                                                                  QStringLiteral("codrec"), cash),
                                  CurrentCashAccount, &connection);
            }))
            told("receber", cash);
        else
            toldAfterFailure("receber", cash);
    }
    return 0;
}

// Where the time of one kind of step went, one entry a step run: its whole
// time, its statements (the server and reading their rows), the reading of
// their texts, the comparison of its locking reads, and how many statements.
struct Spent
{
    std::array<QList<qint64>, 5> figures;
};

struct Figures
{
    QList<qint64> micros;
    QMap<QString, int> failures;
    QMap<QString, int> examples; // each failure's message and statement, with its count
};

// The actions that failed on the workstations of one node, and when.
struct NodeErrors
{
    int count = 0;
    int first = -1; // seconds into the run
    int last = -1;
    QMap<QString, int> said; // what the clerk was told, its start
    void add(int second, const QString &outcome)
    {
        ++count;
        said[outcome.section(u' ', 1).left(70)] += 1;
        first = first < 0 ? second : std::min(first, second);
        last = std::max(last, second);
    }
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

// A server's counters, as it tells them.
struct ServerFigures
{
    qint64 uptime = 0;
    qint64 lockWaits = 0;
    qint64 lockWaitMillis = 0;
    qint64 deadlocks = 0;
    qint64 certificationFailures = 0; // a cluster's commits refused
    qint64 bruteForceAborts = 0;      // local transactions a cluster's writes undid

    ServerFigures operator-(const ServerFigures &before) const
    {
        return {uptime - before.uptime,
                lockWaits - before.lockWaits,
                lockWaitMillis - before.lockWaitMillis,
                deadlocks - before.deadlocks,
                certificationFailures - before.certificationFailures,
                bruteForceAborts - before.bruteForceAborts};
    }
    ServerFigures &operator+=(const ServerFigures &other)
    {
        lockWaits += other.lockWaits;
        lockWaitMillis += other.lockWaitMillis;
        deadlocks += other.deadlocks;
        certificationFailures += other.certificationFailures;
        bruteForceAborts += other.bruteForceAborts;
        return *this;
    }
};

ServerFigures serverFigures(platform::Connection &node)
{
    ServerFigures f;
    f.uptime = status(node, "Uptime");
    f.lockWaits = status(node, "Innodb_row_lock_waits");
    f.lockWaitMillis = status(node, "Innodb_row_lock_time");
    f.deadlocks = status(node, "Innodb_deadlocks");
    f.certificationFailures = status(node, "wsrep_local_cert_failures");
    f.bruteForceAborts = status(node, "wsrep_local_bf_aborts");
    return f;
}

// The run's counts on a node: after less before, or, when the node started
// again meanwhile (its counters began anew), what it counted since.
ServerFigures countedDuring(const ServerFigures &before, const ServerFigures &after, bool *restarted)
{
    *restarted = after.uptime < before.uptime;
    return *restarted ? after : after - before;
}

// The cluster's nodes as the cluster names them (each node's address for
// its clients), on this machine; empty on a plain server.
QList<int> clusterPorts(platform::Connection &connection)
{
    QList<int> ports;
    if (!connection.clusterNode())
        return ports;
    QSqlQuery q = bench::run(connection, QStringLiteral("show global status like 'wsrep_incoming_addresses'"));
    if (!q.next())
        return ports;
    for (const QString &address : q.value(1).toString().split(u',', Qt::SkipEmptyParts)) {
        const QString host = address.section(u':', 0, -2);
        const int port = address.section(u':', -1).toInt();
        if (port > 0 && (host == u"127.0.0.1" || host == u"localhost"))
            ports << port;
    }
    return ports;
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
    auto boxes = std::make_unique<ClerkBoxes>();
    clerkBoxes = boxes.get();
    platform::DialogService::install(std::move(boxes));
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
        // cluster, the check that every node holds the same rows: the nodes
        // named, and every other the cluster names.
        QList<int> nodePorts = ports;
        for (const int port : clusterPorts(connection))
            if (!nodePorts.contains(port))
                nodePorts << port;
        std::vector<std::unique_ptr<platform::Connection>> nodes;
        for (const int port : std::as_const(nodePorts)) {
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
        // customer set, customers in arrears served, the gold price set and
        // the sales account its receipts and closing book on named.
        bench::run(connection, QStringLiteral("update cadparametos set CodCliConsumidor = 1, VendeCliAtraso = 'S', "
                                              "vlourocompra = 250.5, contavendamerc = 1"));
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
        std::vector<ServerFigures> before;
        for (const auto &node : nodes)
            before.push_back(serverFigures(*node));

        QElapsedTimer wall;
        wall.start();
        std::vector<std::unique_ptr<QProcess>> processes;
        // Every workstation's output is taken as it comes: a pipe left
        // unread fills and holds its workstation at its next line, outside
        // the actions it times.
        std::vector<QByteArray> output(static_cast<size_t>(stations));
        std::vector<QByteArray> errors(static_cast<size_t>(stations));
        QEventLoop waiting;
        int running = stations;
        for (int i = 0; i < stations; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::SeparateChannels);
            QProcess *process = p.get();
            QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                             [&, process, i] { output[size_t(i)] += process->readAllStandardOutput(); });
            QObject::connect(process, &QProcess::readyReadStandardError, process,
                             [&, process, i] { errors[size_t(i)] += process->readAllStandardError(); });
            QObject::connect(process, &QProcess::finished, &waiting, [&] {
                if (--running == 0)
                    waiting.quit();
            });
            QObject::connect(process, &QProcess::errorOccurred, &waiting, [&](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart && --running == 0)
                    waiting.quit();
            });
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--estacao"), QString::number(i), QString::number(seconds)});
            processes.push_back(std::move(p));
        }
        QTimer::singleShot(std::chrono::milliseconds((seconds + 300) * 1000), &waiting, &QEventLoop::quit);
        if (running > 0)
            waiting.exec();
        QMap<QString, Figures> figures;
        QMap<QString, Spent> spent; // where each step's time went, by step
        QMap<int, NodeErrors> nodeErrors; // by the port the workstations named
        QMap<QString, QStringList> toldDone; // action -> the keys the clerks were told were done
        QMap<QString, QStringList> toldNotDone; // ... told were not written
        QMap<QString, int> toldWithoutKey; // ... told were saved, with nothing to look up
        QMap<QString, QStringList> toldSaved; // ... told "está gravada" after a failure, by the step
        // Each workstation that ended before its time, by what ended it.
        QMap<QString, QList<int>> ended;
        for (size_t station = 0; station < processes.size(); ++station) {
            auto &p = processes[station];
            bool late = false;
            if (p->state() != QProcess::NotRunning) {
                late = true;
                p->kill();
                p->waitForFinished();
            }
            output[station] += p->readAllStandardOutput();
            errors[station] += p->readAllStandardError();
            if (late || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                const QByteArray error = errors[station].trimmed();
                const QString last = QString::fromUtf8(error.mid(error.lastIndexOf('\n') + 1)).simplified().left(200);
                const QString why = late ? QStringLiteral("não terminou a tempo")
                                    : p->exitStatus() != QProcess::NormalExit
                                        ? QStringLiteral("caiu: ") + last
                                        : QStringLiteral("saiu com o código %1: %2").arg(p->exitCode()).arg(last);
                ended[why] << int(station);
            }
            const QList<QByteArray> lines = output[station].split('\n');
            NodeErrors &onNode = nodeErrors[ports.at(int(station) % ports.size())];
            for (const QByteArray &line : lines) {
                const QList<QByteArray> parts = line.split('\t');
                if (parts.size() == 7 && parts[0] == "gasto") {
                    Spent &where = spent[QString::fromUtf8(parts[1])];
                    for (int i = 0; i < 5; ++i)
                        where.figures[i] << parts[2 + i].toLongLong();
                    continue;
                }
                if (parts.size() == 3 && parts[0] == "told") {
                    toldDone[QString::fromUtf8(parts[1])] << QString::number(parts[2].toLongLong());
                    continue;
                }
                if (parts.size() == 3 && parts[0] == "toldsaved") {
                    toldDone[QString::fromUtf8(parts[1])] << QString::number(parts[2].toLongLong());
                    toldSaved[QString::fromUtf8(parts[1])] << QString::number(parts[2].toLongLong());
                    continue;
                }
                if (parts.size() == 3 && parts[0] == "toldnokey") {
                    toldWithoutKey[QString::fromUtf8(parts[1])] += 1;
                    continue;
                }
                if (parts.size() == 3 && parts[0] == "toldnot") {
                    toldNotDone[QString::fromUtf8(parts[1])] << QString::number(parts[2].toLongLong());
                    continue;
                }
                if (parts.size() != 4)
                    continue;
                Figures &f = figures[QString::fromUtf8(parts[0])];
                const QString outcome = QString::fromUtf8(parts[2]);
                if (outcome == u"ok") {
                    f.micros << parts[1].toLongLong();
                } else {
                    f.failures[outcome.section(u' ', 0, 0)] += 1;
                    f.examples[outcome.section(u' ', 1)] += 1;
                    onNode.add(parts[3].toInt(), outcome);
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
        if (connection.clusterNode())
            bench::run(connection, QStringLiteral("set session wsrep_sync_wait = 15"));

        // The cash day closed at the end, by one workstation.
        QElapsedTimer closing;
        closing.start();
        const int closed = finance::cashdesk::closeCashDay(*finance::HolderLog::open(nullptr, &connection), {}, &connection);
        const qint64 closingMicros = closing.nsecsElapsed() / 1000;

        int crashed = 0;
        for (const QList<int> &list : std::as_const(ended))
            crashed += int(list.size());
        out << stations << " estações em " << ports.size() << (ports.size() == 1 ? " servidor" : " nós")
            << ", " << seconds << " s cada (" << elapsed << " s ao todo); carga da máquina "
            << bench::machineLoad(3) << "\n"
            << "estações que terminaram antes da hora: " << crashed << "\n";
        for (auto it = ended.cbegin(); it != ended.cend(); ++it) {
            QStringList which;
            for (const int station : it.value())
                which << QString::number(station);
            out << "    " << it.value().size() << "× (estação " << which.join(QStringLiteral(", ")) << ") "
                << it.key() << "\n";
        }
        int actions = 0, failed = 0;
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            actions += int(it->micros.size());
            for (const int n : it->failures)
                actions += n, failed += n;
        }
        out << "ações: " << actions << ", das quais " << failed << " chegaram ao usuário como erro ("
            << (actions > 0 ? 100.0 * failed / actions : 0.0) << " %)\n";
        if (ports.size() > 1) {
            out << "erros por nó que as estações nomeiam:";
            for (const int port : std::as_const(ports)) {
                const NodeErrors e = nodeErrors.value(port);
                out << " " << port << ": " << e.count;
                if (e.count > 0)
                    out << " (do segundo " << e.first << " ao " << e.last << " da carga)";
                out << (port == ports.last() ? "" : ";");
            }
            out << "\n";
            for (const int port : std::as_const(ports)) {
                const NodeErrors e = nodeErrors.value(port);
                for (auto it = e.said.cbegin(); it != e.said.cend(); ++it)
                    out << "    " << port << ": " << it.value() << "× " << it.key() << "\n";
            }
        }
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            out << it.key() << ": " << it->micros.size() << " feitas, " << it->micros.size() / elapsed
                << " por segundo; mediana " << percentile(it->micros, 0.5) / 1000.0 << " ms, p95 "
                << percentile(it->micros, 0.95) / 1000.0 << " ms, média "
                << std::accumulate(it->micros.cbegin(), it->micros.cend(), 0.0) / std::max<qsizetype>(1, it->micros.size()) / 1000.0
                << " ms";
            for (auto f = it->failures.cbegin(); f != it->failures.cend(); ++f)
                out << "; " << f.key() << " " << f.value();
            out << "\n";
            for (auto e = it->examples.cbegin(); e != it->examples.cend(); ++e)
                out << "    " << e.value() << "× " << e.key() << "\n";
        }
        // Where a step's time goes, medians over every run of it: in its
        // statements, in reading their texts, in comparing its locking reads,
        // and the program's own (fields, datasets, windows) the rest.
        out << "onde vai o tempo de cada passo (medianas; ms): passo, vezes, todo, comandos (quantos), leitura dos "
               "textos, comparação das leituras com trava, o próprio programa\n";
        for (auto it = spent.cbegin(); it != spent.cend(); ++it) {
            const auto &f = it->figures;
            const qint64 whole = percentile(f[0], 0.5), statements = percentile(f[1], 0.5),
                         texts = percentile(f[2], 0.5), locking = percentile(f[3], 0.5);
            out << "    " << it.key() << ": " << f[0].size() << ", " << whole / 1000.0 << ", " << statements / 1000.0
                << " (" << percentile(f[4], 0.5) << "), " << texts / 1000.0 << ", " << locking / 1000.0 << ", "
                << std::max<qint64>(0, whole - statements - texts - locking) / 1000.0 << "\n";
        }
        const qint64 orders = figures.value(QStringLiteral("pedido")).micros.size();
        out << "encerramento do caixa: " << closed << " títulos, " << closingMicros / 1000.0 << " ms\n";
        const bool cluster = connection.clusterNode();
        const auto tell = [&](const QString &who, const ServerFigures &f) {
            out << who << ": esperas de trava " << f.lockWaits << " ("
                << double(f.lockWaits) / std::max<qint64>(orders, 1) << " por pedido, " << f.lockWaitMillis / 1000.0
                << " s esperados ao todo), deadlocks " << f.deadlocks;
            if (cluster)
                out << ", commits recusados pelo cluster " << f.certificationFailures
                    << ", transações desfeitas pelas de outro nó " << f.bruteForceAborts;
        };
        ServerFigures total;
        int restarts = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            bool restarted = false;
            const ServerFigures counted = countedDuring(before[i], serverFigures(*nodes[i]), &restarted);
            total += counted;
            restarts += restarted ? 1 : 0;
            if (nodes.size() == 1)
                break;
            tell(QStringLiteral("nó da porta %1").arg(nodes[i]->port()), counted);
            if (restarted)
                out << " (o nó reiniciou durante a carga: contados desde o reinício, há " << serverFigures(*nodes[i]).uptime
                    << " s)";
            out << "\n";
        }
        tell(nodes.size() == 1 ? QStringLiteral("servidor") : QStringLiteral("soma dos nós"), total);
        if (restarts > 0)
            out << " (de " << restarts << (restarts == 1 ? " nó" : " nós") << " só desde o reinício)";
        out << "\n";

        // The checks over the whole database. A product not for resale gets
        // its movement rows but keeps its stock, as the stock writer does.
        const QString stockDiffers = QStringLiteral(
            "from cadprod p join bench_carga_estoque b on b.codprod = p.codprod "
            "left join (select codprod, sum(qt) qt from extratoitens where codextrato > %1 and tipo in ('PN', 'EN', 'SP') "
            "group by codprod) m on m.codprod = p.codprod "
            "where abs(ifnull(b.qtestoque, 0) - if(p.revenda = 'S', ifnull(m.qt, 0), 0) - ifnull(p.qtestoque, 0)) > 0.0001")
                                         .arg(firstMove);
        const qint64 stock = scalar(connection, QStringLiteral("select count(*) ") + stockDiffers).toLongLong();
        if (stock > 0)
            out << "estoque que não bate (produto: antes, movimentos, agora): "
                << scalar(connection, QStringLiteral("select group_concat(concat(p.codprod, ': ', ifnull(b.qtestoque, 0), "
                                                     "', ', if(p.revenda = 'S', ifnull(m.qt, 0), 0), ', ', ifnull(p.qtestoque, 0)) "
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
        // Each action a clerk was told was done, looked for in what the
        // nodes hold as that step's own work: "Novo" its header; "Inserir"
        // of the order's n-th line at least n lines; "Salvar" the order with
        // its three lines and its customer's visit stamped today; the
        // billing; the split's first part; the received title. A step that
        // writes nothing (a field left, the press on "Inserir") told it was
        // saved counts whole as not held: the words were false.
        const auto notHeld = [&](QStringList keys, const QString &held) -> qint64 {
            keys.removeDuplicates();
            if (held.isEmpty())
                return keys.size();
            qint64 count = 0;
            for (qsizetype at = 0; at < keys.size(); at += 1000) {
                const QStringList some = keys.mid(at, 1000);
                count += scalar(connection, QStringLiteral("select %1 - (%2)")
                                                .arg(QString::number(some.size()), held.arg(some.join(u','))))
                             .toLongLong();
            }
            return count;
        };
        const auto lookUp = [](const QString &action) -> QString {
            if (action == u"novo")
                return QStringLiteral("select count(*) from pedido where numped in (%1)");
            if (action.startsWith(u"inserir "))
                return QStringLiteral("select count(*) from pedido p where p.numped in (%1) "
                                      "and (select count(*) from pedidoitens i where i.numped = p.numped) >= ") +
                       action.section(u' ', 1);
            if (action == u"salvar")
                return QStringLiteral("select count(*) from pedido p join cadcliente c on c.codcli = p.codcli "
                                      "where p.numped in (%1) and c.dtultvisita = current_date "
                                      "and (select count(*) from pedidoitens i where i.numped = p.numped) = 3");
            if (action == u"faturar")
                return QStringLiteral("select count(*) from pedido where numped in (%1) and dtfatura is not null");
            if (action == u"dividir")
                return QStringLiteral("select count(distinct numped) from contasreceber where numped in (%1) and parcela = 1");
            if (action == u"receber")
                return QStringLiteral("select count(*) from contasreceber where codrec in (%1) and dtquitacao is not null");
            return {};
        };
        QMap<QString, qint64> toldNotHeld;
        for (const char *action : {"salvar", "faturar", "dividir", "receber"})
            toldNotHeld[QString::fromUtf8(action)] = 0;
        for (auto it = toldDone.cbegin(); it != toldDone.cend(); ++it)
            toldNotHeld[it.key()] = notHeld(it.value(), lookUp(it.key()));
        qint64 told = 0, lost = 0;
        for (auto it = toldDone.cbegin(); it != toldDone.cend(); ++it)
            told += it->size();
        out << "ações que as estações disseram feitas (" << told << ") e que os nós não guardam:";
        for (auto it = toldNotHeld.cbegin(); it != toldNotHeld.cend(); ++it) {
            out << ' ' << it.key() << ' ' << it.value() << " de " << toldDone.value(it.key()).size()
                << (it == std::prev(toldNotHeld.cend()) ? "" : ";");
            lost += it.value();
        }
        out << "\n";
        // Of those, the ones told "está gravada, não a faça de novo" as the
        // connection went, by the step the clerk was at.
        out << "ações que as estações disseram \"está gravada\" depois de uma falha:";
        for (auto it = toldSaved.cbegin(); it != toldSaved.cend(); ++it) {
            const qint64 missing = notHeld(it.value(), lookUp(it.key()));
            out << ' ' << it.key() << ' ' << it->size() << " (não guardadas: " << missing << ')'
                << (it == std::prev(toldSaved.cend()) ? "" : ";");
        }
        out << (toldSaved.isEmpty() ? " nenhuma\n" : "\n");
        out << "ações que as estações disseram gravadas sem número a conferir:";
        for (auto it = toldWithoutKey.cbegin(); it != toldWithoutKey.cend(); ++it)
            out << ' ' << it.key() << ' ' << it.value();
        out << (toldWithoutKey.isEmpty() ? " nenhuma\n" : "\n");
        // A billing told as not written must not be there either.
        const QStringList notBilled = toldNotDone.value(QStringLiteral("faturar"));
        const qint64 billedAfterAll = notBilled.isEmpty() ? 0 : scalar(connection, QStringLiteral(
            "select count(*) from pedido where numped in (%1) and dtfatura is not null").arg(notBilled.join(u','))).toLongLong();
        out << "faturamentos que as estações disseram não gravados (" << notBilled.size() << ") e que os nós guardam: "
            << billedAfterAll << "\n";
        lost += billedAfterAll;
        out << "verificações: produtos cujo estoque não bate com o de antes e os movimentos novos: " << stock
            << "; pedidos faturados nesta carga (" << billed << ") cujos títulos não somam o valor líquido: " << titles
            << "; pedidos faturados sem título: " << untitled
            << "; linhas novas do portador sem o seu título: " << orphans << "\n";
        bench::run(connection, QStringLiteral("drop table bench_carga_estoque"));
        // Every node of a cluster holds the same rows, in every table: each
        // table's rows counted and each row's values summed as a hash (the
        // server's own table checksum reads the stored record, which two
        // nodes may lay out apart for the same values, as for a stored
        // generated column).
        QStringList differing;
        if (nodes.size() > 1) {
            QMap<QString, QStringList> columns; // table -> its columns, in order
            QSqlQuery list = bench::run(connection, QStringLiteral(
                "select c.table_name, c.column_name from information_schema.columns c "
                "join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name "
                "where c.table_schema = database() and t.table_type = 'BASE TABLE' "
                "order by c.table_name, c.ordinal_position"));
            while (list.next())
                columns[list.value(0).toString()] << QStringLiteral("ifnull(`%1`, '<nulo>')").arg(list.value(1).toString());
            std::vector<QStringList> sums(nodes.size());
            for (size_t n = 0; n < nodes.size(); ++n) {
                const platform::LongJob whole(nodes[n].get());
                bench::run(*nodes[n], QStringLiteral("set session wsrep_sync_wait = 15"));
                for (auto t = columns.cbegin(); t != columns.cend(); ++t) {
                    QSqlQuery q = bench::run(*nodes[n], QStringLiteral("select concat(count(*), ':', ifnull(sum(crc32(concat_ws('|', %1))), 0)) from `%2`")
                                                             .arg(t.value().join(u','), t.key()));
                    sums[n] << (q.next() ? q.value(0).toString() : QString());
                }
            }
            const QStringList tables = columns.keys();
            for (qsizetype t = 0; t < tables.size(); ++t) {
                for (size_t n = 1; n < nodes.size(); ++n) {
                    if (sums[n].value(t) != sums[0].value(t))
                        differing << QStringLiteral("%1 (nó da porta %2)").arg(tables[t], QString::number(nodes[n]->port()));
                }
            }
            out << "tabelas comparadas nos " << nodes.size() << " nós, linha a linha: " << tables.size()
                << "; diferentes das do nó da porta " << nodes[0]->port() << ": "
                << (differing.isEmpty() ? QStringLiteral("nenhuma") : differing.join(QStringLiteral(", "))) << "\n";
        }
        QStringList problems;
        if (crashed > 0)
            problems << QStringLiteral("%1 estações terminaram antes da hora").arg(crashed);
        if (stock > 0)
            problems << QStringLiteral("estoque de %1 produtos não bate").arg(stock);
        if (titles > 0 || untitled > 0)
            problems << QStringLiteral("%1 pedidos faturados com títulos que não somam o valor, %2 sem título").arg(titles).arg(untitled);
        if (orphans > 0)
            problems << QStringLiteral("%1 linhas do portador sem título").arg(orphans);
        if (lost > 0)
            problems << QStringLiteral("%1 ações que não estão como as estações disseram").arg(lost);
        if (!differing.isEmpty())
            problems << QStringLiteral("%1 tabelas diferentes entre os nós").arg(differing.size());
        out << "resultado: " << (problems.isEmpty() ? QStringLiteral("tudo certo") : QStringLiteral("falhou: ") + problems.join(QStringLiteral("; ")))
            << "\n";
        return problems.isEmpty() ? 0 : 1;
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_load: " << e.serverText() << " " << e.statement() << "\n";
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_load: " << e.what() << "\n";
        return 1;
    }
}
