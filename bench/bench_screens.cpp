// Times the main screens' own actions on a database of a shop after years of
// use (filled by bench/datagen: 100,000 products, 50,000 customers,
// 1,000,000 orders of 3 to 8 lines, their titles and holder log, 5,000,000
// stock movements), and for each action the same statements sent raw: each
// statement the action sent, recorded from one run, sent again with the same
// values straight over the MariaDB client library on a connection of its
// own, each distinct text prepared once. Prints the median and the worst
// round of each, the ratio of the medians, and the median processor time of
// this program's thread in each (the work between statements, which the
// waits of a loaded machine swamp in the elapsed times).
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_screens
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is filled on the
// first run and kept for the next ones; TARVELO_BENCH_SEED picks another
// seed for a new database, TARVELO_BENCH_ORDERS a smaller one. A database
// whose filling stopped half-way is refused: drop it to fill it again.
// TARVELO_BENCH_ONLY names the groups to run (produtos, clientes, pedido,
// lista, caixa, recebimento, fechamento, inicio), all when unset.
#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "bench/benchsupport.h"
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "bench/rawreplay.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "core/finance/holderlog.h"
#include "platform/radiogroup.h"
#include "platform/numbers/clock.h"
#include "registers/products/tfrmcustos.h"
#include "sales/tfrmconsultapedidos.h"
#include "sales/tfrmprocclientevenda.h"
#include "sales/tfrmvendas.h"

#include <QDialog>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using bench::median;

constexpr int kRounds = 30;

using bench::Statement;

struct Timing
{
    qint64 median = 0; // microseconds
    qint64 worst = 0;
    qint64 cpu = 0; // median of the program's own processor time, microseconds
};

qint64 threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Rounds
{
    QList<qint64> elapsed, cpu;

    void run(const std::function<void()> &action)
    {
        QElapsedTimer timer;
        const qint64 cpuStart = threadCpuMicros();
        timer.start();
        action();
        elapsed << timer.nsecsElapsed() / 1000;
        cpu << threadCpuMicros() - cpuStart;
    }
    Timing timing() const
    {
        return {median(elapsed), *std::max_element(elapsed.begin(), elapsed.end()), median(cpu)};
    }
};

// Runs `first` and `second` kRounds times each, one round of each in turn
// (`prepare` before each and `afterSecond` after each of the second, both
// untimed), the one going first changing at every round: a machine whose
// load changes during the run slows both alike, and neither always finds the
// server as the other left it.
std::pair<Timing, Timing> timeInTurn(const std::function<void(int)> &first, const std::function<void(int)> &second,
                                     const std::function<void(int)> &prepare,
                                     const std::function<void()> &afterSecond)
{
    Rounds a, b;
    for (int round = 0; round < kRounds; ++round) {
        for (const bool firstNow : {round % 2 == 0, round % 2 != 0}) {
            if (prepare)
                prepare(round);
            if (firstNow)
                a.run([&] { first(round); });
            else {
                b.run([&] { second(round); });
                afterSecond();
            }
        }
    }
    return {a.timing(), b.timing()};
}

class Bench
{
public:
    Bench(platform::Connection &connection, QTextStream &out) : m_connection(connection), m_out(out) {}

    // Records the action's statements in a first run, times the action and
    // its statements raw in turn and prints both. The untimed run comes first
    // so that neither timed side pays alone for what the group before left
    // to the server (its writes still being flushed) or for cold caches.
    // Gives the action's own timing.
    Timing measure(const QString &name, const std::function<void(int)> &action,
                   const std::function<void(int)> &prepare = {})
    {
        QList<QList<Statement>> recorded;
        for (int round = 0; round < kRounds; ++round) {
            if (prepare)
                prepare(round);
            QList<Statement> statements;
            m_connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                statements.append({sql, values});
            };
            action(round);
            m_connection.onStatement = nullptr;
            recorded.append(statements);
        }
        bench::RawReplay raw(m_connection);
        const auto [screen, direct] =
            timeInTurn(action, [&](int round) { raw.send(recorded[round]); }, prepare, [&] { raw.rollback(); });
        m_out << name << ": mediana " << screen.median / 1000.0 << " ms, pior "
              << screen.worst / 1000.0 << " ms; comandos diretos (" << recorded.first().size()
              << "): mediana " << direct.median / 1000.0 << " ms, pior " << direct.worst / 1000.0
              << " ms; razão " << double(screen.median) / std::max<qint64>(1, direct.median)
              << "; processador " << screen.cpu / 1000.0 << " / " << direct.cpu / 1000.0 << " ms\n";
        m_out.flush();
        return screen;
    }

    // The ratio of the row-by-row way to the set-based one.
    void compare(const QString &name, const Timing &rowByRow, const Timing &setBased)
    {
        m_out << name << ": linha a linha / de uma vez = "
              << double(rowByRow.median) / std::max<qint64>(1, setBased.median) << "\n";
        m_out.flush();
    }

private:
    platform::Connection &m_connection;
    QTextStream &m_out;
};

// A question is answered Yes and a note taken, as the user of a screen does;
// a warning, an error or a window means an action went wrong: it ends the
// run, saying why.
class NoDialogs : public platform::DialogService
{
public:
    platform::Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
        if (request.icon == platform::Icon::Question && request.buttons.testFlag(platform::Button::Yes))
            return platform::Button::Yes;
        if (request.icon == platform::Icon::Information)
            return platform::Button::Ok;
        throw platform::DatabaseError(QStringLiteral("caixa de mensagem: ") + request.text);
    }
    QString inputBox(QWidget *, const QString &, const QString &prompt, const QString &, bool) override
    {
        throw platform::DatabaseError(QStringLiteral("pergunta: ") + prompt);
    }
    int execModal(QDialog *window) override
    {
        throw platform::DatabaseError(QStringLiteral("janela: ") + window->windowTitle());
    }
};

// A product's reference per round, spread over the catalogue.
QStringList references(platform::Connection &connection)
{
    QStringList list;
    QSqlQuery q(connection.database_());
    q.exec(QStringLiteral("select Referencia from cadprod where codprod %% 3331 = 1 order by codprod limit %1")
               .replace(QStringLiteral("%%"), QStringLiteral("%"))
               .arg(kRounds));
    while (q.next())
        list << q.value(0).toString();
    if (list.size() < kRounds)
        throw platform::DatabaseError(QStringLiteral("poucos produtos no banco"));
    return list;
}


QVariant scalar(platform::Connection &connection, const QString &sql)
{
    QSqlQuery q = bench::run(connection, sql);
    return q.next() ? q.value(0) : QVariant();
}

// ---- The screens

void products(Bench &bench, platform::Connection &connection)
{
    const QStringList refs = references(connection);
    const auto reference = [&](int round) { return refs[round]; };
    TfrmCustos products;
    bench.measure(QStringLiteral("produto, procurar por referência"), [&](int round) {
        products.edtRefConf->setText(reference(round));
        products.BitBtn1Click();
    });
    bench.measure(
        QStringLiteral("produto, salvar preço com histórico"),
        [&](int round) {
            products.btnAlterarClick();
            products.tblCadProd->FieldByName(QStringLiteral("punit")).setValue(40.0 + round);
            products.btnSalvarClick();
        },
        [&](int round) {
            // Another price stored first, so that the screen's update and its
            // raw replay both change the row (an update to the same values
            // writes nothing and its commit waits for no disk).
            QSqlQuery reset(connection.database_());
            reset.prepare(QStringLiteral("update cadprod set punit = 0 where Referencia = ?"));
            reset.addBindValue(reference(round));
            if (!reset.exec())
                throw platform::DatabaseError(reset.lastError().text());
            products.edtRefConf->setText(reference(round));
            products.BitBtn1Click();
        });
    bench.measure(
        QStringLiteral("produto, código de barras já usado"),
        [&](int) { products.btnGerarClick(); },
        [&](int round) {
            if (products.tblCadProd->State() != platform::DatasetState::Browse)
                products.btnCancelarClick();
            products.edtRefConf->setText(reference(round));
            products.BitBtn1Click();
            products.btnAlterarClick();
        });
    products.btnCancelarClick();
}

// The customer search of the sales order screen: part of a name as typed,
// some common (the list fills its 100 rows at once), some of one customer
// only (the whole register is read).
void customers(Bench &bench)
{
    const QStringList typed{QStringLiteral("MARIA"), QStringLiteral("SILVA 4"), QStringLiteral("JOSE SOUZA"),
                            QStringLiteral("ANA PEREIRA 2"), QStringLiteral("LUCAS ALVES 31"),
                            QStringLiteral("CARLOS SANTOS 4711")};
    TfrmProcClienteVenda search;
    bench.measure(QStringLiteral("cliente, procurar por nome"), [&](int round) {
        search.searchEdit->setText(typed[round % typed.size()]);
        search.search();
    });
}

// The sales order screen: a new order for a customer, a line typed field by
// field and included, and the order ended.
void salesOrder(Bench &bench, platform::Connection &connection)
{
    TfrmVendas order;
    const qint64 products = scalar(connection, QStringLiteral("select max(codprod) from cadprod")).toLongLong();
    const auto product = [&](int round) { return QString::number(1 + (round * 7919) % products); };
    const auto startOrder = [&](int round) {
        order.btnNovoClick();
        order.edtCodCli->setText(QString::number(1 + round * 1543 % 50000));
        order.edtCodCliExit();
    };
    const auto addLine = [&](int round, int line) {
        order.edtCodigo->setText(product(round * 4 + line));
        order.edtCodigoExit();
        order.edtQt->setText(QStringLiteral("2"));
        order.edtQtExit();
        order.edtCodfunc->setText(QString::number(2 + round % 19));
        order.edtCodfuncExit();
        order.edtPrExit();
        order.btnIncluirClick();
    };
    bench.measure(QStringLiteral("pedido de venda, novo com cliente"), startOrder);
    bench.measure(
        QStringLiteral("pedido de venda, incluir linha"), [&](int round) { addLine(round, 3); },
        [&](int round) {
            startOrder(round);
            for (int line = 0; line < 3; ++line)
                addLine(round, line);
        });
    bench.measure(QStringLiteral("pedido de venda, encerrar"), [&](int) { order.btnFinalizarClick(); },
                  [&](int round) {
                      startOrder(round);
                      for (int line = 0; line < 4; ++line)
                          addLine(round, line);
                  });
}

// The orders list as it opens (the last ten days) and with its filters.
void orderList(Bench &bench)
{
    TfrmConsultaPedidos list;
    struct Filter
    {
        const char *name;
        std::function<void()> set;
    };
    const QDate today = platform::Clock::today();
    const QList<Filter> filters{
        {"como abre (últimos 10 dias, faturados)", [&] {}},
        {"um mês, todos, vendas",
         [&] {
             list.d1->setDate(today.addMonths(-1));
             list.RadioGroup2Items->button(2)->setChecked(true);
             list.RadioGroup4Items->button(2)->setChecked(true);
         }},
        {"sem período, nome do cliente", [&] {
             list.CheckBox2->setChecked(false);
             list.Edit1->setText(QStringLiteral("ANTONIO OLIVEIRA 2"));
         }},
        {"sem período, número do pedido", [&] {
             list.CheckBox2->setChecked(false);
             list.Edit1->setText(QStringLiteral("987654"));
         }},
        {"vendedor, não faturados, distribuidor", [&] {
             list.CheckBox1->setChecked(true);
             list.RadioGroup2Items->button(1)->setChecked(true);
             list.RadioGroup5Items->button(0)->setChecked(true);
         }},
    };
    for (const Filter &filter : filters) {
        bench.measure(QStringLiteral("lista de pedidos, ") + QString::fromUtf8(filter.name),
                      [&](int) { list.btnPesquisarClick(); },
                      [&](int) {
                          list.CheckBox1->setChecked(false);
                          list.CheckBox2->setChecked(true);
                          list.d1->setDate(today.addDays(-10));
                          list.d2->setDate(today);
                          list.Edit1->clear();
                          list.RadioGroup2Items->button(0)->setChecked(true);
                          list.RadioGroup3Items->button(3)->setChecked(true);
                          list.RadioGroup4Items->button(4)->setChecked(true);
                          list.RadioGroup5Items->button(2)->setChecked(true);
                          filter.set();
                      });
    }
}

// An order as the sales order screen leaves it: not billed, no titles, no
// movement of the cash desk.
void unbill(platform::Connection &connection, qint64 numped)
{
    const QString n = QString::number(numped);
    bench::run(connection, QStringLiteral("delete from contasreceber where numped = ") + n);
    bench::run(connection, QStringLiteral("delete from cadformapag where numped = ") + n);
    bench::run(connection, QStringLiteral("delete from extratoitens where tipo = 'SP' and numped = ") + n);
    bench::run(connection, QStringLiteral("update pedido set dtfatura = null where numped = ") + n);
}

// Billing at the cash desk, and the split of the bill into a cash part and
// a duplicata due in thirty days, on the last orders of the history.
void cashDesk(Bench &bench, platform::Connection &connection)
{
    namespace cd = finance::cashdesk;
    const qint64 last = scalar(connection, QStringLiteral("select max(numped) from pedido")).toLongLong();
    const auto billed = [&](int round) { return last - round; };
    bench.measure(
        QStringLiteral("caixa, faturar pedido"),
        [&](int round) {
            if (cd::billOrder(billed(round), &connection) != cd::BillingOutcome::Billed)
                throw platform::DatabaseError(QStringLiteral("pedido não faturado"));
        },
        [&](int round) { unbill(connection, billed(round)); });

    const auto split = [&](int round) { return last - 100 - round; };
    cd::SplitOrder order;
    bench.measure(
        QStringLiteral("caixa, dividir pagamento em títulos"),
        [&](int) {
            if (cd::writeSplit(order, &connection).outcome != cd::SplitOutcome::Written)
                throw platform::DatabaseError(QStringLiteral("divisão não gravada"));
        },
        [&](int round) {
            const qint64 numped = split(round);
            unbill(connection, numped);
            cd::billOrder(numped, &connection);
            QSqlQuery pending = bench::run(
                connection, QStringLiteral("select codrec, codcli, vlliq from contasreceber "
                                           "where parcela = 0 and numped = %1").arg(numped));
            pending.next();
            order = {.numped = numped,
                     .codcli = pending.value(1).toLongLong(),
                     .codrec = pending.value(0).toLongLong(),
                     .value = platform::Money::parse(pending.value(2).toString(), u'.')};
            const QString half = QString::number(pending.value(2).toDouble() / 2, 'f', 2);
            bench::run(connection,
                       QStringLiteral("insert into cadformapag (numped, parcela, codmoeda, dtvencimento, valor, "
                                      "txadministrativa, tipo) values (%1, 1, 1, '%2', %3, 0, 1), "
                                      "(%1, 2, 5, '%4', %5, 0, 1)")
                           .arg(numped)
                           .arg(platform::Clock::today().toString(Qt::ISODate), half,
                                platform::Clock::today().addDays(30).toString(Qt::ISODate),
                                QString::number(pending.value(2).toDouble() - half.toDouble(), 'f', 2)));
        });
}

// The receipts window's list of open titles, by the start of a customer's
// name and by order number, and as it opens (every open title, read a page
// at a time as it is scrolled).
void receipts(Bench &bench, platform::Connection &connection)
{
    TfrmRecebimentoCaixa window;
    const QStringList names{QStringLiteral("MARIA SILVA"), QStringLiteral("JOSE SANTOS 1"),
                            QStringLiteral("PAULO FERREIRA 23"), QStringLiteral("ADRIANA ALVES")};
    window.RadioGroup1->setItemIndex(0);
    window.RadioGroup1Click();
    // After the titles of another customer, as at a cash desk serving one
    // customer after another.
    bench.measure(QStringLiteral("recebimento, títulos pelo nome do cliente"),
                  [&](int round) { window.edt->setText(names[round % names.size()]); },
                  [&](int round) { window.edt->setText(names[(round + 1) % names.size()]); });
    const qint64 last = scalar(connection, QStringLiteral("select max(numped) from contasreceber "
                                                         "where dtquitacao is null"))
                            .toLongLong();
    window.RadioGroup1->setItemIndex(3);
    window.RadioGroup1Click();
    bench.measure(QStringLiteral("recebimento, títulos pelo número do pedido"),
                  [&](int round) { window.edt->setText(QString::number(last - round * 30)); },
                  [&](int round) { window.edt->setText(QString::number(last - round * 30 - 1)); });
    window.RadioGroup1->setItemIndex(0);
    bench.measure(QStringLiteral("recebimento, a lista ao abrir (todos em aberto)"),
                  [&](int) { window.RadioGroup1Click(); });
    // Scrolled to the end of what it shows: the next page.
    bench.measure(QStringLiteral("recebimento, a lista rolada até o fim (próxima página)"),
                  [&](int) { window.DBGrid1->model()->fetchMore({}); },
                  [&](int) { window.RadioGroup1Click(); });
}

// The cash day of a shop of this size: the titles of the day's orders still
// open at the cash desk, their conference and their closing.
void cashClosing(Bench &bench, platform::Connection &connection)
{
    const qint64 perDay =
        scalar(connection, QStringLiteral("select count(*) from pedido where dtfatura = (select max(dtfatura) "
                                          "from pedido)"))
            .toLongLong();
    const qint64 last = scalar(connection, QStringLiteral("select max(numped) from pedido")).toLongLong();
    const auto reopenDay = [&](int) {
        bench::run(connection, QStringLiteral("update contasreceber set cxencerrado = null "
                                              "where numped > %1 and parcela > 0")
                                   .arg(last - perDay));
    };
    bench.measure(QStringLiteral("caixa, totais do dia (%1 pedidos)").arg(perDay),
                  [&](int) { finance::cashdesk::cashDayTotals(&connection); }, reopenDay);
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr, &connection);
    bench.measure(QStringLiteral("caixa, encerrar o dia (%1 pedidos)").arg(perDay),
                  [&](int) { finance::cashdesk::closeCashDay(*log, &connection); }, reopenDay);

    // The holder log of the closing: a row per title sent one by one, and
    // all in one statement.
    const QString from = QStringLiteral(
        "from contasreceber r where r.parcela > 0 and r.cxencerrado is null order by r.CodRec");
    const auto withinTransaction = [&](const std::function<void()> &write) {
        platform::Transaction transaction(&connection);
        write();
        transaction.commit();
    };
    const Timing rowByRow = bench.measure(
        QStringLiteral("caixa, portador do encerramento, linha a linha"),
        [&](int) {
            withinTransaction([&] {
                platform::Query titles(nullptr, &connection);
                titles.setSql(QStringLiteral("select r.CodRec ") + from);
                titles.Open();
                for (titles.First(); !titles.Eof(); titles.Next())
                    log->write({.codrec = titles.fieldAt(0).AsInteger(),
                                .event = finance::HolderEvent::CashClosing});
            });
        },
        reopenDay);
    const Timing setBased = bench.measure(
        QStringLiteral("caixa, portador do encerramento, de uma vez"),
        [&](int) {
            withinTransaction([&] {
                log->writeEach(QStringLiteral("r.CodRec"), from, {.event = finance::HolderEvent::CashClosing});
            });
        },
        reopenDay);
    bench.compare(QStringLiteral("caixa, portador do encerramento"), rowByRow, setBased);
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_screens"))
        return 2;
    // One part of the filling may take minutes on a busy machine.
    connection.setTimeouts(10, 3600);
    platform::Connection::setDefaultConnection(&connection);
    platform::DialogService::install(std::make_unique<NoDialogs>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
    CurrentCashAccount = QStringLiteral("1");
    const QString database =
        qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    try {
        connection.setDatabase(QString());
        connection.open();
        if (bench::databaseExists(connection, database)) {
            connection.setDatabase(database);
            connection.open();
            if (!bench::filled(connection)) {
                QTextStream(stderr) << "bench_screens: o enchimento da base " << database
                                    << " parou pela metade; apague-a para gerá-la de novo\n";
                return 2;
            }
        } else {
            db::createDatabase(connection, database, db::Contents::StartRows, true);
            bench::DataSizes sizes;
            if (const int seed = qEnvironmentVariableIntValue("TARVELO_BENCH_SEED"))
                sizes.seed = quint32(seed);
            if (const int orders = qEnvironmentVariableIntValue("TARVELO_BENCH_ORDERS"))
                sizes.orders = orders;
            double seconds = 0;
            try {
                seconds = bench::generate(
                    connection, sizes, [&](const QString &table, qint64 rows, double elapsed) {
                        out << "  " << elapsed << " s: " << table << " " << rows << " linhas\n";
                        out.flush();
                    });
            } catch (const platform::DatabaseError &) {
                // A half-filled database would be taken as filled by the next run.
                connection.setDatabase(QString());
                connection.open();
                bench::run(connection, QStringLiteral("drop database `%1`").arg(database));
                throw;
            }
            QSqlQuery total(connection.database_());
            total.exec(QStringLiteral(
                "select sum(table_rows) from information_schema.tables where table_schema = database()"));
            total.next();
            out << "dados gerados em " << seconds << " s (cerca de "
                << qint64(total.value(0).toLongLong() / seconds) << " linhas/s)\n";
        }

        // The screens work on the last day of the history.
        const QDate lastDay =
            scalar(connection, QStringLiteral("select max(dtpedido) from pedido")).toDate();
        const platform::FixedClock clock(lastDay, QTime(17, 0));
        Bench bench(connection, out);
        const QString only = qEnvironmentVariable("TARVELO_BENCH_ONLY");
        const auto wanted = [&](const char *group) { return only.isEmpty() || only.contains(QLatin1String(group)); };
        if (wanted("produtos"))
            products(bench, connection);
        if (wanted("clientes"))
            customers(bench);
        if (wanted("pedido"))
            salesOrder(bench, connection);
        if (wanted("lista"))
            orderList(bench);
        if (wanted("caixa"))
            cashDesk(bench, connection);
        if (wanted("recebimento"))
            receipts(bench, connection);
        if (wanted("fechamento"))
            cashClosing(bench, connection);
        if (wanted("inicio"))
            bench.measure(QStringLiteral("correções de início, nada a corrigir"),
                          [&](int) { shell::runStartupCorrections(connection); });
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_screens: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
