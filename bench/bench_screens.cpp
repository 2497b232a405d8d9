// Times the main screens' own actions on a database of a shop after years of
// use (filled by bench/datagen: 100,000 products, 50,000 customers,
// 1,000,000 orders of 3 to 8 lines, their titles and holder log, 5,000,000
// stock movements), and for each action the same statements sent raw: each
// statement the action sent, recorded from one run, sent again with the same
// values straight over the MariaDB client library on a connection of its
// own, each distinct text prepared once. Each window is shown (on Qt's
// offscreen platform) and each action is timed as the person sees it: until
// the events it left (layout, painting) have been processed and the program
// is idle again. Prints per action the statements it sent, its painted time,
// the time of its statements alone (the action's own call, before the
// events), the raw time, the ratio of painted to raw, the program's own time
// (painted minus raw) and the median processor time of this program's thread
// in each (the work between statements, which the waits of a loaded machine
// swamp in the elapsed times), with the machine's load as the run ends; then
// where the action's time went: its statements, the reading of their texts,
// the comparison of its locking reads and the program's own handling, and,
// for the sales order, each part of the action (a field left, a button
// pressed) with its statements.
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
// lista, caixa, recebimento, fechamento, inicio), all when unset;
// TARVELO_BENCH_STATEMENTS prints the statements each action sent.
#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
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
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "core/finance/holderlog.h"
#include "platform/radiogroup.h"
#include "platform/timespent.h"
#include "platform/numbers/clock.h"
#include "registers/products/tfrmcustos.h"
#include "sales/orders/tfrmconsultapedidos.h"
#include "sales/searches/tfrmprocclientevenda.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using bench::median;
using bench::scalar;

constexpr int kRounds = 30;

using bench::Statement;

struct Timing
{
    qint64 median = 0; // microseconds, as the person sees it (events processed)
    qint64 worst = 0;
    qint64 cpu = 0;       // median of the program's own processor time, microseconds
    qint64 statements = 0; // median of the action's own call, before its events
};

using bench::settle;

qint64 threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Rounds
{
    QList<qint64> elapsed, cpu, called;

    // `painted`: the events the action left are processed within its time.
    void run(const std::function<void()> &action, bool painted)
    {
        if (painted)
            settle(); // nothing of the untimed preparation left for the action
        QElapsedTimer timer;
        const qint64 cpuStart = threadCpuMicros();
        timer.start();
        action();
        called << timer.nsecsElapsed() / 1000;
        if (painted)
            settle();
        elapsed << timer.nsecsElapsed() / 1000;
        cpu << threadCpuMicros() - cpuStart;
    }
    Timing timing() const
    {
        return {median(elapsed), *std::max_element(elapsed.begin(), elapsed.end()), median(cpu), median(called)};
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
                a.run([&] { first(round); }, true);
            else {
                b.run([&] { second(round); }, false);
                afterSecond();
            }
        }
    }
    return {a.timing(), b.timing()};
}

// Where the time of an action's timed rounds went: in its statements (the
// server and reading their rows), in reading each statement's text for what
// it does, in comparing the rows of its locking reads with what the windows
// show; and in the named parts of the action (a field left, a button
// pressed), each with what its own statements took.
struct Breakdown
{
    QList<qint64> statements, texts, lockingReads; // microseconds, one a round
    int count = 0;                                  // statements a round
    struct Part
    {
        QList<qint64> elapsed, statements;
        int count = 0;
    };
    QList<std::pair<QString, Part>> parts; // in the order they first ran
    platform::TimeSpent *now = nullptr;     // counting in a timed round

    // Runs `work` as the part `name` of the action.
    void part(const QString &name, const std::function<void()> &work)
    {
        if (!now) {
            work();
            return;
        }
        const platform::TimeSpent before = *now;
        QElapsedTimer timer;
        timer.start();
        work();
        auto found = std::find_if(parts.begin(), parts.end(), [&](const auto &p) { return p.first == name; });
        if (found == parts.end())
            found = parts.insert(parts.end(), {name, {}});
        found->second.elapsed << timer.nsecsElapsed() / 1000;
        found->second.statements << (now->statements - before.statements) / 1000;
        found->second.count = now->count - before.count;
    }
};
Breakdown *breakdown = nullptr;

// A part of the action being measured (Breakdown::part), or just the work
// outside a measure.
void part(const QString &name, const std::function<void()> &work)
{
    if (breakdown)
        breakdown->part(name, work);
    else
        work();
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
    //
    // `subject`, when given, names the row the action works on (an order that
    // `prepare` makes anew each round): the statements recorded for the
    // earlier one are sent raw for the one made before them, so that they
    // read and write the rows the action would, not a row gone since.
    Timing measure(const QString &name, const std::function<void(int)> &action,
                   const std::function<void(int)> &prepare = {}, const std::function<qint64()> &subject = {})
    {
        QList<QList<Statement>> recorded;
        QList<qint64> recordedSubjects;
        for (int round = 0; round < kRounds; ++round) {
            if (prepare)
                prepare(round);
            recordedSubjects.append(subject ? subject() : 0);
            QList<Statement> statements;
            m_connection.onStatement = [&](const QString &sql, const QVariantList &values) {
                statements.append({sql, values});
            };
            action(round);
            m_connection.onStatement = nullptr;
            recorded.append(statements);
        }
        if (qEnvironmentVariableIsSet("TARVELO_BENCH_STATEMENTS"))
            for (const Statement &st : recorded.first())
                m_out << "  SQL: " << QString(st.sql).simplified().left(160) << "\n";
        bench::RawReplay raw(m_connection);
        QList<Statement> toSend;
        const auto prepareBoth = [&](int round) {
            if (prepare)
                prepare(round);
            toSend = subject ? bench::rebased(recorded[round], recordedSubjects[round], subject()) : recorded[round];
        };
        Breakdown spent;
        breakdown = &spent;
        const auto counted = [&](int round) {
            platform::TimeSpent now;
            spent.now = &now;
            platform::TimeSpent *const was = platform::countTimeSpent(&now);
            const auto stop = qScopeGuard([&] {
                platform::countTimeSpent(was);
                spent.now = nullptr;
            });
            action(round);
            spent.statements << now.statements / 1000;
            spent.texts << now.texts / 1000;
            spent.lockingReads << now.lockingReads / 1000;
            spent.count = now.count;
        };
        const auto [screen, direct] =
            timeInTurn(counted, [&](int) { raw.send(toSend); }, prepareBoth, [&] { raw.rollback(); });
        breakdown = nullptr;
        m_out << name << ": " << recorded.first().size() << " comandos; pintada: mediana "
              << screen.median / 1000.0 << " ms, pior " << screen.worst / 1000.0
              << " ms; só os comandos " << screen.statements / 1000.0 << " ms; diretos: mediana "
              << direct.median / 1000.0 << " ms, pior " << direct.worst / 1000.0 << " ms; razão "
              << double(screen.median) / std::max<qint64>(1, direct.median) << "; do programa "
              << (screen.median - direct.median) / 1000.0 << " ms; processador " << screen.cpu / 1000.0
              << " / " << direct.cpu / 1000.0 << " ms; carga " << bench::machineLoad() << "\n";
        printBreakdown(spent, screen, direct);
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
    // Beside the statements sent raw, medians of the timed rounds: what the
    // program's statements took, what it spent reading their texts and
    // comparing its locking reads, and the rest, its own handling (fields,
    // datasets, windows, painting); then each part with its statements.
    void printBreakdown(const Breakdown &spent, const Timing &screen, const Timing &direct)
    {
        const qint64 statements = median(spent.statements);
        const qint64 texts = median(spent.texts);
        const qint64 locking = median(spent.lockingReads);
        m_out << "  onde vai o tempo: " << spent.count << " comandos " << statements / 1000.0
              << " ms (diretos " << direct.median / 1000.0 << " ms); leitura dos textos " << texts / 1000.0
              << " ms; comparação das leituras com trava " << locking / 1000.0 << " ms; o próprio programa "
              << std::max<qint64>(0, screen.median - statements - texts - locking) / 1000.0 << " ms\n";
        for (const auto &[name, p] : spent.parts)
            m_out << "    " << name << ": " << median(p.elapsed) / 1000.0 << " ms, " << p.count << " comandos "
                  << median(p.statements) / 1000.0 << " ms\n";
    }

    platform::Connection &m_connection;
    QTextStream &m_out;
};

// A product's reference per round, spread over the catalogue.
// `forSale`: the products the sales order benchmark sells (one in 331),
// their cost set to zero by it so that no price falls below it.
QStringList references(platform::Connection &connection, bool forSale = false)
{
    QStringList list;
    QSqlQuery q(connection.database_());
    q.exec(QStringLiteral("select Referencia from cadprod where codprod %% %2 = 1 %3 order by codprod limit %1")
               .replace(QStringLiteral("%%"), QStringLiteral("%"))
               .arg(kRounds * 4)
               .arg(forSale ? 331 : 3331)
               .arg(QString()));
    while (q.next())
        list << q.value(0).toString();
    if (list.size() < kRounds)
        throw platform::DatabaseError(QStringLiteral("poucos produtos no banco"));
    return list;
}


// ---- The screens

void products(Bench &bench, platform::Connection &connection)
{
    const QStringList refs = references(connection);
    const auto reference = [&](int round) { return refs[round]; };
    TfrmCustos products;
    products.show();
    settle();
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
    search.show();
    settle();
    bench.measure(QStringLiteral("cliente, procurar por nome"), [&](int round) {
        search.searchEdit->setText(typed[round % typed.size()]);
        search.search();
    });
}

// The sales order screen of the toolbar's "Vendas": a new order for a
// customer and a salesperson, a line typed field by field and included, and
// the order saved.
void salesOrder(Bench &bench, platform::Connection &connection)
{
    // As typed: the focus goes into the field (the step of the field left
    // runs, as a click or Tab runs it) and the text replaces what it held,
    // so that the fields bound to the order take what the user edits.
    const auto type = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    };
    // Enter on the focused control: the move to the next one runs the step
    // of the field left, once, as for the clerk; on a button it presses it.
    const auto enter = [] {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            throw platform::DatabaseError(QStringLiteral("nenhum campo com o foco"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &press);
    };
    bench::run(connection, QStringLiteral("update cadprod set pcusto = 0 where codprod % 331 = 1 and pcusto <> 0"));
    TfrmVendasNQ order;
    order.show();
    order.activateWindow();
    settle();
    const QStringList refs = references(connection, true);
    // The customer and the salesperson, each followed by Enter.
    const auto startOrder = [&](int round) {
        part(QStringLiteral("novo"), [&] { order.sbNovoClick(); });
        part(QStringLiteral("cliente, digitado e deixado"), [&] {
            type(order.dbedtCodCli, QString::number(1 + round * 1543 % 50000));
            enter();
        });
        part(QStringLiteral("vendedor, digitado e deixado"), [&] {
            type(order.dbedtCodFun, QString::number(2 + round % 19));
            enter();
        });
    };
    // The reference and the quantity, each followed by Enter; the discount
    // left as proposed; "Inserir" pressed.
    const auto addLine = [&](int round, int line) {
        part(QStringLiteral("referência, digitada e deixada (o produto, a quantidade)"), [&] {
            type(order.edtCodProd, refs[(round * 4 + line) % refs.size()]);
            enter();
        });
        part(QStringLiteral("quantidade, digitada e deixada"), [&] {
            type(order.edtQt, QStringLiteral("2"));
            enter();
        });
        part(QStringLiteral("desconto, deixado"), [&] {
            order.edtDesc->setFocus();
            enter();
        });
        part(QStringLiteral("inserir"), [&] {
            order.sbInserir->setFocus();
            enter();
        });
    };
    bench.measure(QStringLiteral("pedido de venda, novo com cliente e vendedor"), startOrder,
                  [&](int) {
                      if (order.currentOrder() != 0)
                          order.sbCancelarClick();
                  });
    bench.measure(
        QStringLiteral("pedido de venda, incluir linha"), [&](int round) { addLine(round, 3); },
        [&](int round) {
            if (order.currentOrder() != 0)
                order.sbCancelarClick();
            startOrder(round);
            for (int line = 0; line < 3; ++line)
                addLine(round, line);
        },
        [&] { return order.currentOrder(); });
    bench.measure(QStringLiteral("pedido de venda, salvar"), [&](int) { order.sbSalvarClick(); },
                  [&](int round) {
                      if (order.currentOrder() != 0)
                          order.sbCancelarClick();
                      startOrder(round);
                      for (int line = 0; line < 4; ++line)
                          addLine(round, line);
                  },
                  [&] { return order.currentOrder(); });
}

// The orders list as it opens (the last ten days) and with its filters.
void orderList(Bench &bench)
{
    TfrmConsultaPedidos list;
    list.show();
    settle();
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
    // Orders of the generated history (no typist): the sales order group
    // leaves orders of its own after them, and bench_invoice, on the same
    // database, billed and invoiced orders of its own from 90,000,000.
    const qint64 last =
        scalar(connection, QStringLiteral("select max(numped) from pedido where usuariodig is null "
                                          "and numped < 90000000")).toLongLong();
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

    // The split window on a billed order's pending title: as it opens (the
    // customer's limit, the order's payments, its parts and totals, the
    // species and the points), and a species picked in its box.
    const qint64 shown = last - 200;
    unbill(connection, shown);
    cd::billOrder(shown, &connection);
    QSqlQuery pendingShown = bench::run(
        connection, QStringLiteral("select codrec, codcli, vlliq from contasreceber "
                                   "where parcela = 0 and numped = %1").arg(shown));
    pendingShown.next();
    const OrderPaymentSplit shownOrder{.numped = shown,
                                       .codcli = pendingShown.value(1).toLongLong(),
                                       .cliente = QStringLiteral("CLIENTE"),
                                       .codrec = pendingShown.value(0).toLongLong(),
                                       .value = platform::Money::parse(pendingShown.value(2).toString(), u'.')};
    TfrmParcelamentoCaixa window;
    window.show();
    settle();
    bench.measure(QStringLiteral("caixa, parcelamento: a janela ao abrir"),
                  [&](int) { window.prepare(shownOrder); });
    bench.measure(QStringLiteral("caixa, parcelamento: escolher uma espécie"), [&](int round) {
        window.DBLookupComboBox1MouseActivate();
        window.DBLookupComboBox1->setCurrentIndex(round % std::max(1, window.DBLookupComboBox1->count()));
        window.DBLookupComboBox1CloseUp();
    });
    window.close();
    unbill(connection, shown);
}

// The receipts window's list of open titles, by the start of a customer's
// name and by order number, and as it opens (every open title, read a page
// at a time as it is scrolled).
void receipts(Bench &bench, platform::Connection &connection)
{
    TfrmRecebimentoCaixa window;
    window.show();
    settle();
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
    // The same with 20 pages already read: a page that cost more here would
    // be work done over every row read so far.
    bench.measure(QStringLiteral("recebimento, a lista rolada até o fim (21ª página, 4.000 linhas antes)"),
                  [&](int) { window.DBGrid1->model()->fetchMore({}); },
                  [&](int) {
                      window.RadioGroup1Click();
                      for (int page = 0; page < 19; ++page)
                          window.DBGrid1->model()->fetchMore({});
                  });
}

// The cash day of a shop of this size: the titles of one real day of the
// history (the day before the last, which the benchmark's own billing never
// touches) opened again at the cash desk before each round, so that every
// round and every run closes the same titles; their totals and closing.
void cashClosing(Bench &bench, platform::Connection &connection)
{
    const QString day =
        scalar(connection, QStringLiteral("select max(dtfatura) - interval 1 day from pedido")).toDate().toString(Qt::ISODate);
    const qint64 orders =
        scalar(connection, QStringLiteral("select count(*) from pedido where dtfatura = '%1'").arg(day)).toLongLong();
    const qint64 titles =
        scalar(connection, QStringLiteral("select count(*) from contasreceber r join pedido p on p.numped = r.numped "
                                          "where p.dtfatura = '%1' and r.parcela > 0")
                               .arg(day))
            .toLongLong();
    // Whatever else is open (the billing group's titles) is closed first, untimed.
    finance::cashdesk::closeCashDay(*finance::HolderLog::open(nullptr, &connection), {}, &connection);
    const auto reopenDay = [&](int) {
        bench::run(connection, QStringLiteral("update contasreceber r join pedido p on p.numped = r.numped "
                                              "set r.cxencerrado = null where p.dtfatura = '%1' and r.parcela > 0")
                                   .arg(day));
    };
    bench.measure(QStringLiteral("caixa, totais do dia (%1: %2 pedidos, %3 títulos)").arg(day).arg(orders).arg(titles),
                  [&](int) { finance::cashdesk::cashDayTotals(&connection); }, reopenDay);
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr, &connection);
    bench.measure(QStringLiteral("caixa, encerrar o dia (%1: %2 títulos)").arg(day).arg(titles),
                  [&](int) { finance::cashdesk::closeCashDay(*log, {}, &connection); },
                  reopenDay);
    // What a closing closes, so that the figure says how many titles it took.
    reopenDay(0);
    QTextStream(stdout) << "caixa, encerrar o dia: " << finance::cashdesk::closeCashDay(*log, {}, &connection)
                        << " títulos encerrados por rodada\n";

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
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>(bench::BenchDialogs::AnswerAsAClerk));
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentProfileCode = QStringLiteral("1");
    CurrentCashAccount = QStringLiteral("1");
    const QString database =
        qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    try {
        if (bench::openOrFill(connection, database, "bench_screens", out) == bench::BenchDatabase::Unusable)
            return 2;

        // The screens work on the last day of the history.
        const QDate lastDay = bench::lastOrderDay(connection);
        const platform::FixedClock clock(lastDay, QTime(17, 0));
        Bench bench(connection, out);
        // The shop's parameters, whichever groups run: its walk-in customer
        // exists and customers in arrears may buy, as at a counter that sells
        // (the order screen warns otherwise), and its sales account (the
        // generated "VENDAS") is named, as the cash closing refuses a day
        // whose titles would close on no account.
        bench::run(connection, QStringLiteral("update cadparametos set CodCliConsumidor = 1, VendeCliAtraso = 'S', "
                                              "vlourocompra = 250.5, contavendamerc = 1"));
        const QString only = qEnvironmentVariable("TARVELO_BENCH_ONLY");
        // A group that fails says why, and the others still run.
        int failed = 0;
        const auto group = [&](const char *name, const std::function<void()> &run) {
            if (!only.isEmpty() && !only.contains(QLatin1String(name)))
                return;
            try {
                run();
            } catch (const platform::DatabaseError &e) {
                ++failed;
                QTextStream(stderr) << "bench_screens: " << name << ": " << e.message() << " " << e.statement() << "\n";
            } catch (const std::exception &e) {
                // A refusal of the program's own (a parameter it needs missing).
                ++failed;
                QTextStream(stderr) << "bench_screens: " << name << ": " << QString::fromStdString(e.what()) << "\n";
            }
        };
        group("produtos", [&] { products(bench, connection); });
        group("clientes", [&] { customers(bench); });
        group("pedido", [&] { salesOrder(bench, connection); });
        group("lista", [&] { orderList(bench); });
        group("caixa", [&] { cashDesk(bench, connection); });
        group("recebimento", [&] { receipts(bench, connection); });
        group("fechamento", [&] { cashClosing(bench, connection); });
        group("inicio", [&] {
            bench.measure(QStringLiteral("correções de início, nada a corrigir"),
                          [&](int) { shell::runStartupCorrections(connection); });
        });
        if (failed > 0)
            return 1;
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_screens: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
