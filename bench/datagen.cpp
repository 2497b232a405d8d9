#include "bench/datagen.h"

#include "bench/benchsupport.h"
#include "db/schema.h"
#include "platform/conflicterrors.h"
#include "platform/connection.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

namespace {

// A number in [0, 1) from the seed, a salt naming what it decides and the
// row's number: the same three always give the same number, and the numbers
// of two salts for one row are independent. A CRC is no hash for this: it is
// linear, so the CRCs of one row under two salts differ by a constant and
// their high bits move together (an order's day then decided its number of
// installments, its customer, salesperson and lines: the last year had 2.5
// installments an order and the first 1.5). The first 32 bits of an MD5 are
// not.
QString uniform(const DataSizes &sizes, const char *salt, const QString &row)
{
    return QStringLiteral("(conv(left(md5(concat('%1', '%2', %3)), 8), 16, 10) / 4294967296)")
        .arg(sizes.seed)
        .arg(QLatin1String(salt), row);
}

// An integer in [low, high] from uniform numbers raised to `skew` (1: even;
// above 1: low values far more often, as a few customers and products make
// most of the sales).
QString pick(const DataSizes &sizes, const char *salt, const QString &row, qint64 low, qint64 high,
             int skew = 1)
{
    return QStringLiteral("(%1 + floor(%2 * pow(%3, %4)))")
        .arg(low)
        .arg(high - low + 1)
        .arg(uniform(sizes, salt, row))
        .arg(skew);
}

// Written on the database while it is being filled, and taken away once it is
// full: a fill that stopped half-way leaves it, so the database is not taken
// for a filled one.
const QString kFilling = QStringLiteral("tarvelo bench: enchimento incompleto");

// A failed statement of a part, with its text.
struct PartError
{
    QString message;
    int code = 0; // the server's error number
};

// A connection of its own for the parts run at once: a clone of the caller's,
// opened in the thread that uses it, with checks the generated rows do not
// need turned off, and reading the rows it copies without locking them, so
// parts writing the same table side by side do not wait on each other.
class Session
{
public:
    Session(const QString &original, const QString &name)
        : m_name(name)
    {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(original, name);
            if (!db.open())
                throw PartError{db.lastError().text()};
        }
        exec(QStringLiteral("set names utf8mb4"));
        exec(QStringLiteral("set session unique_checks = 0, foreign_key_checks = 0"));
        exec(QStringLiteral("set session transaction isolation level read committed"));
        // On a server whose auto-increment lock is held for a whole
        // statement (innodb_autoinc_lock_mode = 1), parts adding to the same
        // table queue for each other's bulk statements, longer than the
        // server's usual wait on a loaded machine.
        exec(QStringLiteral("set session innodb_lock_wait_timeout = 3600"));
    }
    ~Session()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs the statement; the rows it wrote. Each is a transaction of its
    // own: one the server undid for another's (a deadlock, a lock waited
    // for too long) is run again.
    qint64 exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        for (int run = 1;; ++run) {
            if (q.exec(sql))
                return q.numRowsAffected();
            const QSqlError error = q.lastError();
            if (run == 10 || !platform::isConflictError(error.nativeErrorCode().toInt(), error.databaseText(), false))
                throw PartError{error.text() + QStringLiteral("\n") + sql, error.nativeErrorCode().toInt()};
            platform::waitAfterConflict(run);
        }
    }

private:
    QString m_name;
};

// Runs parts [0, count) on `connections` sessions at once, each part on one of
// them. Into an empty table, with the checks off, the server writes a
// statement's rows in bulk under a lock of the whole table, which two
// parts cannot both take: when the parts write the same tables, the first
// part runs alone (`firstAlone`) and the others then add to what it wrote.
// The calling thread tells the progress of each table a part wrote as
// the parts end. The first failure stops the parts not yet begun and fails
// through the caller's connection.
class Parts
{
public:
    Parts(platform::Connection &c, int connections, const Progress &progress, const QElapsedTimer &timer)
        : m_connection(c), m_connections(std::max(1, connections)), m_progress(progress), m_timer(timer)
    {
    }

    // `part` writes through the session and says which table got how many rows.
    using Part = std::function<void(Session &, int part, const std::function<void(const QString &, qint64)> &wrote)>;

    void run(int count, const Part &part, bool firstAlone = false)
    {
        if (firstAlone && count > 1) {
            run(1, part);
            run(count - 1, [&](Session &s, int i, const auto &wrote) { part(s, i + 1, wrote); });
            return;
        }
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        const QString original = m_connection.database_().connectionName();
        for (int t = 0; t < std::min(m_connections, count); ++t) {
            threads.emplace_back([&, t] {
                try {
                    Session session(original, QStringLiteral("%1_parte%2").arg(original).arg(t));
                    for (int i = next++; i < count && !failed(); i = next++)
                        part(session, i, [&](const QString &table, qint64 rows) { wrote(table, rows); });
                } catch (const PartError &e) {
                    const std::lock_guard lock(m_mutex);
                    if (m_error.isEmpty()) {
                        m_error = e.message;
                        m_errorCode = e.code;
                    }
                }
                const std::lock_guard lock(m_mutex);
                ++m_ended;
                m_changed.notify_all();
            });
        }
        const int started = int(threads.size());
        for (bool last = false; !last;) {
            QStringList tables;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return !m_written.isEmpty() || m_ended == started; });
                last = m_ended == started;
                tables = m_written;
                m_written.clear();
            }
            for (const QString &table : std::as_const(tables))
                if (m_progress)
                    m_progress(table, rows(table), m_timer.elapsed() / 1000.0);
        }
        for (std::thread &thread : threads)
            thread.join();
        m_ended = 0;
        // A conflict that outlasted its runs keeps its number: a loaded
        // server, not a fault of the data, and the caller keeps what was
        // written.
        if (!m_error.isEmpty() && platform::isConflictError(m_errorCode, m_error, false))
            throw platform::DatabaseError(m_error, {}, m_errorCode);
        if (!m_error.isEmpty())
            m_connection.fail(m_error);
    }

    qint64 rows(const QString &table)
    {
        const std::lock_guard lock(m_mutex);
        return m_rows.value(table);
    }

private:
    bool failed()
    {
        const std::lock_guard lock(m_mutex);
        return !m_error.isEmpty();
    }

    void wrote(const QString &table, qint64 rows)
    {
        const std::lock_guard lock(m_mutex);
        m_rows[table] += rows;
        if (!m_written.contains(table))
            m_written << table;
        m_changed.notify_all();
    }

    platform::Connection &m_connection;
    int m_connections;
    const Progress &m_progress;
    const QElapsedTimer &m_timer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QHash<QString, qint64> m_rows;
    QStringList m_written;
    int m_ended = 0;
    QString m_error;
    int m_errorCode = 0;
};

// The table as the server would create it again, but for the next key of
// its counter, which the rows move on.
QString tableDefinition(platform::Connection &c, const QString &table)
{
    QSqlQuery q = run(c, QStringLiteral("show create table `%1`").arg(table));
    q.next();
    static const QRegularExpression counter(QStringLiteral(" AUTO_INCREMENT=\\d+"));
    return q.value(1).toString().remove(counter);
}

// The secondary index clauses of a definition, as it writes them ("KEY `x`
// (`a`,`b`)"), in its order.
QStringList secondaryKeys(const QString &definition)
{
    QStringList keys;
    static const QRegularExpression key(QStringLiteral("^\\s*((UNIQUE |FULLTEXT |SPATIAL )?KEY `.*)$"),
                                        QRegularExpression::MultilineOption);
    for (auto it = key.globalMatch(definition); it.hasNext();) {
        QString clause = it.next().captured(1);
        if (clause.endsWith(QLatin1Char(',')))
            clause.chop(1);
        keys << clause;
    }
    return keys;
}

// The statement with each {name} replaced by its value.
QString text(QString statement, std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &[name, value] : values)
        statement.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return statement;
}

// The table's highest key now (0 when empty): the rows added beside the
// history take their keys above it.
qint64 highestKey(platform::Connection &c, const QString &table, const QString &column)
{
    return scalar(c, QStringLiteral("select ifnull(max(`%1`), 0) from `%2`").arg(column, table)).toLongLong();
}

QString day(const QDate &date)
{
    return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
}

// The triggers that keep the sales, title and account totals (resumovendas,
// resumotitulos, saldocontas), taken away while the rows are written, which would
// otherwise each run them, and put back as they were once the totals are
// built from the rows.
QStringList takeAwayKeptTotalsTriggers(platform::Connection &c)
{
    QSqlQuery q = run(c, QStringLiteral("select trigger_name from information_schema.triggers "
                                        "where trigger_schema = database() and (action_statement like "
                                        "'%resumovendas%' or action_statement like '%resumotitulos%' "
                                        "or action_statement like '%saldocontas%') "
                                        "order by event_object_table, action_timing, event_manipulation, "
                                        "action_order"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QStringList definitions;
    for (const QString &name : std::as_const(names)) {
        QSqlQuery definition = run(c, QStringLiteral("show create trigger `%1`").arg(name));
        definition.next();
        definitions << definition.value(QStringLiteral("SQL Original Statement")).toString();
        run(c, QStringLiteral("drop trigger `%1`").arg(name));
    }
    return definitions;
}

// A big table without its secondary indexes while it is filled: each row then
// costs one write in key order instead of one more random write per index.
struct UnindexedTable
{
    QString table;
    QString definition;
    QStringList keys;
};

UnindexedTable dropSecondaryKeys(platform::Connection &c, const QString &table)
{
    UnindexedTable t{table, tableDefinition(c, table), {}};
    t.keys = secondaryKeys(t.definition);
    QStringList drops;
    for (const QString &key : std::as_const(t.keys))
        drops << QStringLiteral("drop key `%1`").arg(key.section(QLatin1Char('`'), 1, 1));
    if (!drops.isEmpty())
        run(c, QStringLiteral("alter table `%1` %2").arg(table, drops.join(QStringLiteral(", "))));
    return t;
}

// The first days of the months from the one of `first` to the one of `last`.
QList<QDate> monthsBetween(const QDate &first, const QDate &last)
{
    QList<QDate> months;
    if (!first.isValid() || !last.isValid())
        return months;
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        months << m;
    return months;
}

using Statements = QStringList;

// Runs each group of statements as one part, the first group alone (see
// Parts), and tells the rows they wrote once all have ended.
void runGroups(Parts &parts, const QList<Statements> &groups, const QString &what, const Progress &progress,
               const QElapsedTimer &timer)
{
    parts.run(int(groups.size()), [&](Session &s, int i, const auto &wrote) {
        qint64 rows = 0;
        for (const QString &statement : groups.at(i))
            rows += s.exec(statement);
        wrote(what, rows);
    }, true);
    if (progress)
        progress(what, parts.rows(what), timer.elapsed() / 1000.0);
}

} // namespace

void buildKeptTotals(platform::Connection &c, int connections, const Progress &progress)
{
    QElapsedTimer timer;
    timer.start();
    const Progress quiet;
    Parts parts(c, connections, quiet, timer);
    run(c, QStringLiteral("truncate table resumovendas"));
    run(c, QStringLiteral("truncate table resumotitulos"));
    QSqlQuery range = run(c, QStringLiteral(
        "select least(min(dtfatura), min(dtpedido)), greatest(max(dtfatura), max(dtpedido)) from pedido"));
    range.next();
    const QList<QDate> orderMonths = monthsBetween(range.value(0).toDate(), range.value(1).toDate());
    range = run(c, QStringLiteral("select min(dtfaturamento), max(dtfaturamento) from contasreceber"));
    range.next();
    const QList<QDate> titleMonths = monthsBetween(range.value(0).toDate(), range.value(1).toDate());

    // The days, a month of one kind in each part: each part's group fits in
    // the server's memory, where the whole history's did not.
    QList<Statements> days;
    for (const QDate &m : orderMonths)
        for (const auto &[kind, column] : {std::pair{"F", "dtfatura"}, std::pair{"P", "dtpedido"}})
            days.append({text(QStringLiteral(
                "insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas) "
                "select '{kind}', 'D', p.{column}, if(p.Estatistica = 'S', 'S', 'N') est, i.codprod, "
                "ifnull(sum(cast(i.qt as decimal(20, 6))), 0), ifnull(sum(cast(i.vlliq as decimal(20, 6))), 0), "
                "count(i.qt), count(i.vlliq), count(*) "
                "from pedido p join pedidoitens i on i.numped = p.numped "
                "where p.{column} between {first} and {last} and i.codprod is not null "
                "group by p.{column}, est, i.codprod"),
                {{"kind", QLatin1String(kind)}, {"column", QLatin1String(column)}, {"first", day(m)},
                 {"last", day(m.addMonths(1).addDays(-1))}})});
    runGroups(parts, days, QStringLiteral("totais de vendas dos dias"), progress, timer);
    QList<Statements> titleDays;
    for (const QDate &m : titleMonths)
        titleDays.append({text(QStringLiteral(
            "insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos) "
            "select 'D', r.dtfaturamento, r.codcli, ifnull(sum(cast(r.vlliq as decimal(20, 6))), 0), "
            "count(r.vlliq), count(*) "
            "from contasreceber r join pedido p on p.numped = r.numped "
            "where p.Estatistica = 'S' and r.dtfaturamento between {first} and {last} and r.codcli is not null "
            "group by r.dtfaturamento, r.codcli"),
            {{"first", day(m)}, {"last", day(m.addMonths(1).addDays(-1))}})});
    runGroups(parts, titleDays, QStringLiteral("totais de títulos dos dias"), progress, timer);

    // The months from the days, then the years from the months.
    for (const char level : {'M', 'A'}) {
        const char from = level == 'M' ? 'D' : 'M';
        QList<QDate> firsts;
        for (const QDate &m : orderMonths + titleMonths) {
            const QDate first = level == 'M' ? m : QDate(m.year(), 1, 1);
            if (!firsts.contains(first))
                firsts << first;
        }
        QList<Statements> sums;
        for (const QDate &first : std::as_const(firsts)) {
            const QDate last = level == 'M' ? first.addMonths(1).addDays(-1) : first.addYears(1).addDays(-1);
            Statements group;
            for (const char *kind : {"F", "P"})
                group << text(QStringLiteral(
                    "insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, "
                    "linhas) "
                    "select '{kind}', '{level}', {first}, d.Estatistica, d.codprod, sum(d.qt), sum(d.vlliq), "
                    "sum(d.nqt), sum(d.nvl), sum(d.linhas) "
                    "from resumovendas d "
                    "where d.tipodata = '{kind}' and d.periodo = '{from}' and d.data between {first} and {last} "
                    "group by d.Estatistica, d.codprod"),
                    {{"kind", QLatin1String(kind)}, {"level", QString(QLatin1Char(level))},
                     {"from", QString(QLatin1Char(from))}, {"first", day(first)}, {"last", day(last)}});
            group << text(QStringLiteral(
                "insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos) "
                "select '{level}', {first}, d.codcli, sum(d.vlliq), sum(d.nvl), sum(d.titulos) "
                "from resumotitulos d "
                "where d.periodo = '{from}' and d.data between {first} and {last} "
                "group by d.codcli"),
                {{"level", QString(QLatin1Char(level))}, {"from", QString(QLatin1Char(from))},
                 {"first", day(first)}, {"last", day(last)}});
            sums.append(group);
        }
        runGroups(parts, sums, level == 'M' ? QStringLiteral("totais dos meses") : QStringLiteral("totais dos anos"),
                  progress, timer);
    }

    // The receipts and payments per day, kind and account, as their schema
    // change builds them.
    run(c, QStringLiteral("truncate table saldocontas"));
    runGroups(parts,
              {{QStringLiteral(
                   "insert into saldocontas (parte, data, codconta, valor) "
                   "select case when fu.codfunc is not null then 'RF' else 'RC' end parte, r.dtquitacao, r.codconta, "
                   "sum(ifnull(cast(r.vlliq as decimal(20, 6)), 0)) "
                   "from contasreceber r force index (ix_contasreceber_caixa) "
                   "left join cadfunc fu on fu.codfunc = r.codfunc left join cadcliente c on c.codcli = r.codcli "
                   "where r.dtquitacao is not null and r.codconta is not null "
                   "and (fu.codfunc is not null or c.codcli is not null) "
                   "group by parte, r.dtquitacao, r.codconta")},
               {QStringLiteral(
                   "insert into saldocontas (parte, data, codconta, valor) "
                   "select case when f.codfornec is not null then 'PF' when fu.codfunc is not null then 'PU' "
                   "else 'PC' end parte, p.dtpagamento, ifnull(p.codconta, 0), "
                   "sum(ifnull(cast(p.vlpago as decimal(20, 6)), 0)) "
                   "from contaspagar p force index (ix_contaspagar_pagamento_conta) "
                   "left join cadfornec f on f.codfornec = p.codfornec left join cadfunc fu on fu.codfunc = p.codfunc "
                   "left join cadcliente c on c.codcli = p.codcli "
                   "where p.dtpagamento is not null "
                   "and (f.codfornec is not null or fu.codfunc is not null or c.codcli is not null) "
                   "group by parte, p.dtpagamento, ifnull(p.codconta, 0)")}},
              QStringLiteral("totais das contas gerenciais"), progress, timer);
}

namespace {

// Written on the database once it holds everything the benchmarks read:
// the benchmarks refuse a database filled by an earlier generator, which
// lacks part of it or drew its rows otherwise.
const QString kComplete = QStringLiteral("enchimento completo: créditos sob pagamentos feitos");

// The steps by which benchmarks of earlier builds added to the database on
// their first run: marked done, so that such a build, timed beside this one,
// reads the same rows and adds none.
const QStringList kEarlierSteps{
    QStringLiteral("enchimento completo"), // before the year's invoices, cash movements and statement lines
    // Before the draws were independent of one another, the orders' titles
    // named no employee and the payables had a type.
    QStringLiteral("enchimento completo: notas do ano, caixa e extrato"),
    // Before the orders' movements were the billing's, one a line of every
    // order, and the stock snapshots took away what moved since.
    QStringLiteral("enchimento completo: sorteios independentes"),
    // Before each movement row recorded whether it moved the stock.
    QStringLiteral("enchimento completo: movimentos das vendas como o faturamento os deixa"),
    // Before the suppliers' credits stood under paid payables, as a payment
    // leaves them (they stood under open ones, which the credits list skips).
    QStringLiteral("enchimento completo: movimentos que registram se moveram o estoque"),
    QStringLiteral("contas gerenciais"),
    QStringLiteral("bench_accountreports: bancos"),
    QStringLiteral("bench_accountreports: empresas"),
    QStringLiteral("bench_accountreports: títulos nas contas"),
    QStringLiteral("bench_accountreports: contas a pagar"),
    QStringLiteral("bench_accountreports: depósitos de cheques"),
    QStringLiteral("bench_accountreports: depósitos em dinheiro"),
    QStringLiteral("bench_accountreports: cheques próprios"),
    QStringLiteral("bench_receivablereports: bancos"),
    QStringLiteral("bench_receivablereports: títulos"),
    QStringLiteral("bench_receivablereports: lotes"),
    QStringLiteral("bench_receivablereports: contas a pagar"),
    QStringLiteral("bench_stockreports: pagamentos"),
    QStringLiteral("bench_stockreports: compras"),
    QStringLiteral("bench_stockreports: contagem"),
};

} // namespace

bool filled(platform::Connection &c)
{
    QSqlQuery q = run(c, QStringLiteral(
        "select schema_comment from information_schema.schemata where schema_name = database()"));
    return q.next() && q.value(0).toString() != kFilling;
}

bool complete(platform::Connection &c)
{
    QSqlQuery q = run(c, QStringLiteral("select count(*) from information_schema.tables "
                                        "where table_schema = database() and table_name = 'bench_passo'"));
    if (!q.next() || q.value(0).toInt() == 0)
        return false;
    QSqlQuery mark(c.database_());
    mark.prepare(QStringLiteral("select count(*) from bench_passo where passo = ?"));
    mark.addBindValue(kComplete);
    return mark.exec() && mark.next() && mark.value(0).toInt() > 0;
}

double generate(platform::Connection &c, const DataSizes &sizes, const Progress &progress)
{
    QElapsedTimer timer;
    timer.start();
    const auto told = [&](const QString &table, qint64 rows) {
        if (progress)
            progress(table, rows, timer.elapsed() / 1000.0);
    };
    // The history: the three years up to the last day. The report benchmarks
    // read the year up to it (from yearStart), its last month
    // (from lastMonth) and the month before (a busy month of invoices).
    const QDate firstDate = sizes.lastDay.addYears(-3).addDays(1);
    const QString firstDay = firstDate.toString(Qt::ISODate);
    const int days = int(sizes.lastDay.addYears(-3).daysTo(sizes.lastDay));
    const QDate yearStart = sizes.lastDay.addYears(-1).addDays(1);
    const QDate lastMonth(sizes.lastDay.year(), sizes.lastDay.month(), 1);
    const QDate invoiceMonth = lastMonth.addMonths(-1);
    // What the benchmarks add beyond the shop's own history, sized for a
    // million orders and scaled with them.
    const auto scaled = [&](qint64 full) { return QString::number(std::max<qint64>(1, full * sizes.orders / 1000000)); };
    const auto n = QStringLiteral("n");
    QSqlQuery current = run(c, QStringLiteral("select database()"));
    current.next();
    const QString database = current.value(0).toString();
    run(c, QStringLiteral("alter database `%1` comment '%2'").arg(database, kFilling));
    Parts parts(c, sizes.connections, progress, timer);
    const int perPart = std::max(1, sizes.rowsPerPart);

    // ---- The registers: salespeople (the administrator is number 1),
    // departments, sections with two-letter abbreviations AA, AB, ... for
    // the references, suppliers (one in five no longer active), activity
    // branches, banks and cash boxes, a second branch of the company, twenty
    // management accounts and an inventory count.
    run(c, QStringLiteral("update cadparametos set GeraEstoque = 'S', moedadinheiro = 1"));
    run(c, QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, recebecomissao, ativo) "
                          "select seq, concat('VENDEDOR ', seq), concat('VEND ', seq), 'S', 'S' "
                          "from seq_2_to_20"));
    run(c, QStringLiteral("update cadfunc set recebecomissao = 'S' where recebecomissao is null"));
    run(c, QStringLiteral("insert ignore into caddepartamento (coddepto, departamento) "
                          "select seq, concat('DEPARTAMENTO ', seq) from seq_1_to_8"));
    run(c, text(QStringLiteral(
        "insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza, coddepto) "
        "select seq, concat('SECAO ', seq), concat(char(65 + (seq - 1) div 26), char(65 + (seq - 1) % 26)), "
        "1 + seq % 3, if(seq % 4 = 0, 'S', 'N'), if(seq % 2 = 0, 'M', 'C'), 1 + seq % 8 from seq_1_to_{sections}"),
        {{"sections", QString::number(sizes.sections)}}));
    told(QStringLiteral("cadsecao"), sizes.sections);
    run(c, QStringLiteral("insert into cadfornec (codfornec, fornecedor, ativo) "
                          "select seq, concat('FORNECEDOR ', seq), if(seq % 5 = 0, 'N', 'S') from seq_1_to_200"));
    run(c, QStringLiteral("insert ignore into cadramosativ (CodRamo, Ramo) "
                          "select seq, concat('RAMO ', seq) from seq_1_to_20"));
    run(c, QStringLiteral("insert ignore into cadbanco (codbanco, banco, caixa) "
                          "select seq, concat('BANCO ', seq), 'N' from seq_2_to_5"));
    run(c, QStringLiteral("insert ignore into bancos (codbanco, banco) "
                          "values (1, 'BANCO DO BRASIL'), (237, 'BRADESCO'), (341, 'ITAU')"));
    run(c, QStringLiteral("insert ignore into cadempresa (codempresa, fantasia) values (2, 'FILIAL NORTE')"));
    run(c, QStringLiteral(
        "insert ignore into cadcontagerencial (codconta, codgrupoconta, descricao, despesa, Fixa, CodContaN4) "
        "select seq, 1 + seq % 4, if(seq = 1, 'VENDAS', concat('CONTA ', lpad(seq, 2, '0'))), "
        "if(seq % 2 = 0, 'S', 'N'), 'N', concat('1.01.01.01.', lpad(seq, 3, '0')) from seq_1_to_20"));
    run(c, QStringLiteral("insert into cadinventario (codinvent) select 1 where not exists (select 1 from cadinventario)"));

    const QStringList big{QStringLiteral("cadprod"),       QStringLiteral("cadcliente"), QStringLiteral("pedidoitens"),
                          QStringLiteral("pedido"),        QStringLiteral("contasreceber"), QStringLiteral("portador"),
                          QStringLiteral("extratoitens"), QStringLiteral("contaspagar")};
    std::vector<UnindexedTable> unindexed;
    for (const QString &table : big)
        unindexed.push_back(dropSecondaryKeys(c, table));
    const QStringList triggers = takeAwayKeptTotalsTriggers(c);

    // The keys of the rows added beside the history, above those already there.
    const qint64 payables = highestKey(c, QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
    const qint64 deposits = highestKey(c, QStringLiteral("deposito"), QStringLiteral("CodDeposito"));
    const qint64 custodies = highestKey(c, QStringLiteral("custodia"), QStringLiteral("CodCustodia"));
    const QString chequeDeposits = scaled(20000);
    // A custody batch and a deposit batch of cheques a day, from a year
    // before the history: a cheque taken into custody three days after its
    // billing, or deposited five days after, is in that day's batch.
    const QDate batchesFrom = firstDate.addYears(-1);
    const QString batchDeposits = QString::number(deposits + chequeDeposits.toLongLong());

    // ---- Products and customers side by side, in parts: each table's first
    // part in the first round, the others in the second (see Parts).
    std::vector<std::function<void(Session &, const std::function<void(const QString &, qint64)> &)>> registers[2];

    // Products: a section each, its reference the section's abbreviation and
    // the product's number in the section (AB0042), costs spread as a shop's
    // are (many cheap, few dear), a barcode, stock, a twentieth not for
    // resale. One in ten has a minimum stock near its stock and is raw
    // material, unfinished or final; one resale product in a hundred was
    // bought every month of the last year (20 a month) and counted at the
    // start of the last month (one more or one less). Each has a day of
    // last sale within the last 700 days.
    for (int from = 0; from < sizes.products; from += perPart) {
        const QString sql = text(QStringLiteral(
            "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, pcusto, pcompra, "
            "PRBRUTO, punit, custocont, quota, qtestoque, peso, ean13, revenda, vendaemouro, und, "
            "dtcadastro, estoqueminimo, materiaprima, dtultvenda, TabPreco) "
            "select n, concat(s.abreviacao, lpad(1 + (n - 1) div {sections}, 4, '0')), "
            "concat('PRODUTO ', n, ' ', s.secao), s.codsecao, fornecedor, custo, custo, round(custo * 1.6, 2), "
            "round(custo * (1.8 + margem), 2), custo, cota, "
            "estoque + if(n % 100 = 42 and revenda = 'S', 240 + if(n % 2 = 0, 1, -1), 0), peso, "
            "concat('789', lpad(n, 10, '0')), revenda, 'S', 'UN', '{firstDay}' + interval floor(cadastro * {days}) day, "
            "if(n % 10 = 0, floor(estoque) + n % 7, 0), if(n % 10 = 0, elt(n % 3 + 1, 'S', 'I', 'N'), 'N'), "
            "{lastDay} - interval (n * 37 % 700) day, 'S' "
            "from (select n, 1 + (n - 1) % {sections} sec, {fornecedor} fornecedor, "
            "round(2 + 800 * pow({custo}, 3), 2) custo, {margem} margem, {cota} cota, {estoque} estoque, "
            "round(0.5 + 20 * {peso}, 2) peso, if({revenda} < 0.05, 'N', 'S') revenda, {cadastro} cadastro "
            "from (select seq + {from} n from seq_1_to_{count}) k) p "
            "join cadsecao s on s.codsecao = p.sec"),
            {{"sections", QString::number(sizes.sections)},
             {"firstDay", firstDay},
             {"days", QString::number(days)},
             {"lastDay", day(sizes.lastDay)},
             {"fornecedor", pick(sizes, "fornecedor", n, 1, 200)},
             {"custo", uniform(sizes, "custo", n)},
             {"margem", uniform(sizes, "margem", n)},
             {"cota", pick(sizes, "cota", n, 0, 20)},
             {"estoque", pick(sizes, "estoque", n, 0, 60)},
             {"peso", uniform(sizes, "peso", n)},
             {"revenda", uniform(sizes, "revenda", n)},
             {"cadastro", uniform(sizes, "cadastro", n)},
             {"from", QString::number(from)},
             {"count", QString::number(std::min(perPart, sizes.products - from))}});
        registers[from == 0 ? 0 : 1].push_back([sql](Session &s, const auto &wrote) {
            wrote(QStringLiteral("cadprod"), s.exec(sql));
        });
    }

    // Customers: a salesperson, an activity branch, a district, a birth day
    // and a last visit each.
    for (int from = 0; from < sizes.customers; from += perPart) {
        const QString sql = text(QStringLiteral(
            "insert into cadcliente (codcli, cliente, fantasia, cpf, cidade, uf, tel1, dtcadastro, CodFunc, CodRamo, "
            "bairro, dtnascimento, dtultvisita) "
            "select n, concat(elt(1 + floor({nome} * 10), 'MARIA', 'JOSE', 'ANA', 'JOAO', 'ANTONIO', "
            "'FRANCISCA', 'CARLOS', 'PAULO', 'ADRIANA', 'LUCAS'), ' ', elt(1 + floor({sobrenome} * 8), 'SILVA', "
            "'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES', 'PEREIRA'), ' ', n), "
            "concat('LOJA ', n), lpad(n * 7919 % 100000000000, 11, '0'), "
            "elt(1 + floor({cidade} * 5), 'SAO PAULO', 'BELO HORIZONTE', 'RIO DE JANEIRO', 'CURITIBA', "
            "'SALVADOR'), elt(1 + floor({cidade} * 5), 'SP', 'MG', 'RJ', 'PR', 'BA'), "
            "concat('11', lpad(n, 8, '0')), '{firstDay}' + interval floor({cliente} * {days}) day, "
            "1 + n % 20, 1 + n % 20, concat('BAIRRO ', n % 60), '1940-01-01' + interval (n * 7919 % 25000) day, "
            "{lastDay} - interval (n * 31 % 1100) day "
            "from (select seq + {from} n from seq_1_to_{count}) c"),
            {{"nome", uniform(sizes, "nome", n)},
             {"sobrenome", uniform(sizes, "sobrenome", n)},
             {"cidade", uniform(sizes, "cidade", n)},
             {"firstDay", firstDay},
             {"cliente", uniform(sizes, "cliente", n)},
             {"days", QString::number(days)},
             {"lastDay", day(sizes.lastDay)},
             {"from", QString::number(from)},
             {"count", QString::number(std::min(perPart, sizes.customers - from))}});
        registers[from == 0 ? 0 : 1].push_back([sql](Session &s, const auto &wrote) {
            wrote(QStringLiteral("cadcliente"), s.exec(sql));
        });
    }
    for (const auto &round : registers)
        parts.run(int(round.size()), [&](Session &s, int i, const auto &wrote) { round[size_t(i)](s, wrote); });

    // ---- Orders in parts: the lines first (3 to 8 per order, the products
    // the popular ones more often, a third of each line's value its profit),
    // then the order with the sums of its lines, its titles (1 to 3
    // installments, 30 days apart, settled once due but for one in thirty)
    // and a holder-log row per title. Each row's key comes from its order's
    // number (line n of order o is o * 8 + n, title p of it o * 3 + p, the
    // title's holder-log row the title's key), so the parts may run in any
    // order and a part finds its own rows by key.
    //
    // The titles' species go by turns: 1 cash, 2 cheque, 3 and 4 cards, 5
    // duplicata; each keeps it as its original species, with the salesperson
    // of its order (CodVendedor, as billing writes it: `codfunc` names the
    // employee a title of an employee is owed by, and an order's has none), a management account by turns, a card's fee and
    // documents, and a cheque's bank, number and state (in custody, deposited,
    // returned once or twice, paid to a supplier...), with the day's custody
    // or deposit batch and the return's day and user.
    const int ordersPerPart = std::max(1, perPart / 5);
    const int orderParts = (sizes.orders + ordersPerPart - 1) / ordersPerPart;
    parts.run(orderParts, [&](Session &s, int part, const auto &wrote) {
        const int from = part * ordersPerPart;
        const int size = std::min(ordersPerPart, sizes.orders - from);
        const QString order = QStringLiteral("(o.seq + %1)").arg(from);
        const QString line = QStringLiteral("(%1 * 8 + l.seq)").arg(order);
        wrote(QStringLiteral("pedidoitens"), s.exec(text(QStringLiteral(
            "insert into pedidoitens (coditem, numped, codcli, codprod, qt, punit, ptabela, vldesc, vlliq, "
            "pcusto, vlcusto, dtpedido, status, numitem, codfunc, vendaemouro, vllucro, perlucro, vllucroreal, "
            "perlucroreal) "
            "select coditem, numped, codcli, codprod, qt, punit, punit, 0, vlliq, pcusto, vlcusto, dia, 'F', item, "
            "codfunc, 'N', round(vlliq / 3, 2), 33.333, round(vlliq / 3, 2), "
            "if(vlliq = 0, 0, round(vlliq / 3 * 100 / vlliq, 3)) "
            "from (select numped * 8 + item coditem, numped, codcli, p.codprod, qt, p.punit, "
            "round(qt * p.punit, 2) vlliq, p.pcusto, round(qt * p.pcusto, 2) vlcusto, dia, item, codfunc "
            "from (select {order} numped, {customer} codcli, ('{firstDay}' + interval floor({day} * {days}) day) dia, "
            "l.seq item, {product} codprod, {qt} qt, {salesperson} codfunc, 3 + floor({lines} * 6) linhas "
            "from seq_1_to_{size} o join seq_1_to_8 l) i "
            "join cadprod p on p.codprod = i.codprod "
            "where item <= linhas) x"),
            {{"order", order},
             {"customer", pick(sizes, "cliente", order, 1, sizes.customers, 2)},
             {"firstDay", firstDay},
             {"day", uniform(sizes, "dia", order)},
             {"days", QString::number(days)},
             {"product", pick(sizes, "produto", line, 1, sizes.products, 3)},
             {"qt", pick(sizes, "qt", line, 1, 4, 2)},
             {"salesperson", pick(sizes, "vendedor", order, 1, 20)},
             {"lines", uniform(sizes, "linhas", order)},
             {"size", QString::number(size)}})));
        const qint64 first = from + 1, last = from + size;
        wrote(QStringLiteral("pedido"), s.exec(text(QStringLiteral(
            "insert into pedido (numped, tipopedido, status, faturado, Estatistica, codcli, cliente, codfunc, "
            "dtpedido, HrPedido, dtfatura, vltotal, vlliquido, vldesconto, vlcusto, vlprodutos, perlucro, "
            "perlucroreal, vlpcustovenda, vlpcustovendareal) "
            "select i.numped, 'V', 'F', 'S', 'S', i.codcli, c.cliente, min(i.codfunc), min(i.dtpedido), "
            "sec_to_time(28800 + i.numped * 37 % 36000), min(i.dtpedido), sum(i.vlliq), sum(i.vlliq), 0, "
            "sum(i.vlcusto), sum(i.vlliq), 33.333, 30, round(sum(i.vlliq) * 2 / 3, 2), round(sum(i.vlliq) * 0.7, 2) "
            "from pedidoitens i join cadcliente c on c.codcli = i.codcli "
            "where i.coditem between {first} and {last} group by i.numped"),
            {{"first", QString::number(first * 8 + 1)}, {"last", QString::number(last * 8 + 8)}})));
        wrote(QStringLiteral("contasreceber"), s.exec(text(QStringLiteral(
            "insert into contasreceber (codrec, numped, parcela, codcli, codfunc, vlliq, dtfaturamento, "
            "dtvencimento, dtquitacao, moeda, codconta, codbanco, codcaixa, cxencerrado, acertado, moedaorig, "
            "CodVendedor, FormaPag, comanda, txadministrativa, numerodocumento, autorizacao, numbanco, numcheque, "
            "StatusCH, DtDevolucao, UsuarioDevolucao, CodCustodia, CodDeposito) "
            "select codrec, numped, parcela, codcli, null, vlliq, dtfatura, vence, "
            "if(vence <= {lastDay} and numped % 30 <> 0, vence, null), moeda, 1 + codrec % 20, moeda, 1, dtfatura, "
            "'S', moeda, codfunc, if(moeda = 1, 'A', 'P'), numped % 1000, "
            "if(moeda in (3, 4), 2 + codrec % 3 * 0.5, null), if(moeda in (3, 4), concat('D', codrec), null), "
            "if(moeda in (3, 4), concat('A', codrec), null), "
            "if(moeda = 2, elt(1 + codrec % 3, '001', '237', '341'), null), "
            "if(moeda = 2, 100000 + codrec % 900000, null), cheque, "
            "if(cheque in ('CD1', 'CD2'), vence + interval 5 day, null), if(cheque in ('CD1', 'CD2'), 'ADMIN', null), "
            "if(cheque = 'CC', {custodies} + datediff(dtfatura + interval 3 day, {batches}), null), "
            "if(cheque = 'CDP', {deposits} + datediff(dtfatura + interval 5 day, {batches}), null) "
            "from (select t.*, if(moeda = 2, elt(1 + crc32(codrec) % 10, 'CA', 'CC', 'CDP', 'CD1', 'CD2', 'PF', "
            "'RM', 'CA', 'CA', 'CA'), null) cheque "
            "from (select o.numped * 3 + t.seq codrec, o.numped, t.seq parcela, o.codcli, o.codfunc, "
            "round(o.vlliquido / {parcels}, 2) vlliq, o.dtfatura, o.dtfatura + interval 30 * t.seq day vence, "
            "1 + o.numped % 5 moeda "
            "from pedido o join seq_1_to_3 t on t.seq <= {parcels} where o.numped between {first} and {last}) t) x"),
            {{"lastDay", day(sizes.lastDay)},
             {"custodies", QString::number(custodies)},
             {"deposits", batchDeposits},
             {"batches", day(batchesFrom)},
             {"parcels", QStringLiteral("(1 + floor(%1 * 3))").arg(uniform(sizes, "parcelas", QStringLiteral("o.numped")))},
             {"first", QString::number(first)},
             {"last", QString::number(last)}})));
        wrote(QStringLiteral("portador"), s.exec(text(QStringLiteral(
            "insert into portador (CodPortador, DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec) "
            "select r.codrec, r.dtfaturamento, '10:00:00', 1, 'TITULO GERADO NO FATURAMENTO', 1, 'ADMIN', "
            "r.codrec from contasreceber r where r.codrec between {first} and {last}"),
            {{"first", QString::number(first * 3 + 1)}, {"last", QString::number(last * 3 + 3)}})));
    }, true);

    // ---- The stock movements of the orders, as the live steps leave them:
    // with the parameters row's stock option on (VerEstoque 'S') the order's
    // Save takes its lines, a 'PN' row each on the order's day; otherwise
    // (as the row is made) the billing takes them, an 'SP' row each on the
    // billing day for every order billed. Either way every line gets its row,
    // a product not for resale too, whose stock no row moves: each row
    // records whether it moved its product's stock ('S' or 'N'). Each row is
    // keyed as its line. What the rows took is in the products' stock above:
    // each product opened its history with what its sales were to take and
    // the stock it holds now besides, so its stock is that opening and its
    // movements.
    const bool saveTakes =
        scalar(c, QStringLiteral("select ifnull(max(VerEstoque), 'N') from cadparametos")).toString() == u"S";
    parts.run(orderParts, [&](Session &s, int part, const auto &wrote) {
        const qint64 first = qint64(part) * ordersPerPart + 1;
        const qint64 last = std::min<qint64>(first + ordersPerPart - 1, sizes.orders);
        wrote(QStringLiteral("extratoitens"), s.exec(text(QStringLiteral(
            "insert into extratoitens (codextrato, codprod, qt, tipo, numped, codcli, codusur, usuario, dtmov, "
            "hora, MovEstoque) "
            "select i.coditem, i.codprod, i.qt, '{tipo}', i.numped, i.codcli, 1, 'ADMIN', {dia}, o.HrPedido, "
            "if(p.revenda = 'S', 'S', 'N') "
            "from pedidoitens i join pedido o on o.numped = i.numped join cadprod p on p.codprod = i.codprod "
            "where i.coditem between {first} and {last}{billed} order by i.coditem"),
            {{"tipo", saveTakes ? QStringLiteral("PN") : QStringLiteral("SP")},
             {"dia", saveTakes ? QStringLiteral("o.dtpedido") : QStringLiteral("o.dtfatura")},
             {"billed", saveTakes ? QString() : QStringLiteral(" and o.dtfatura is not null")},
             {"first", QString::number(first * 8 + 1)},
             {"last", QString::number(last * 8 + 8)}})));
    }, true);
    // The last year's purchases and the count, as the stock writer logs them
    // (their quantities are in the products' stock above).
    told(QStringLiteral("extratoitens"), run(c, text(QStringLiteral(
        "insert into extratoitens (codprod, qt, tipo, numnota, codfornec, codusur, usuario, dtmov, hora, MovEstoque) "
        "select p.codprod, 20, 'EM', m.seq, p.codprod % 200 + 1, 1, 'ADMIN', {yearStart} + interval m.seq month, "
        "'08:00:00', 'S' from seq_0_to_11 m join cadprod p on p.codprod % 100 = 42 and p.revenda = 'S' "
        "order by m.seq, p.codprod"), {{"yearStart", day(yearStart)}})).numRowsAffected());
    run(c, text(QStringLiteral(
        "insert into extratoitens (codprod, qt, tipo, numinvent, codusur, usuario, dtmov, hora, MovEstoque) "
        "select codprod, if(codprod % 2 = 0, 1, -1), if(codprod % 2 = 0, 'EI', 'SI'), 1, 1, 'ADMIN', {lastMonth}, "
        "'07:00:00', 'S' from cadprod where codprod % 100 = 42 and revenda = 'S' order by codprod"),
        {{"lastMonth", day(lastMonth)}}));
    // The day's stock snapshot of every product on the first days of the
    // last year and of the last month, taken before the day's first
    // movement: the stock now less what the movements since put in (those of
    // a product not for resale moved nothing).
    for (const QDate &d : {lastMonth, yearStart})
        run(c, text(QStringLiteral(
            "insert into estoque (codprod, dtestoque, qt) "
            "select p.codprod, {day}, p.qtestoque - if(p.revenda = 'S', ifnull(m.qt, 0), 0) "
            "from cadprod p "
            "left join (select codprod, sum(case when tipo in ('EM', 'EI', 'SI') then qt else -qt end) qt "
            "from extratoitens where dtmov >= {day} group by codprod) m on m.codprod = p.codprod "
            "order by p.codprod"), {{"day", day(d)}}));
    // A supervisor's price release for the first line of one order in ten.
    told(QStringLiteral("liberacaopreco"), run(c, QStringLiteral(
        "insert into liberacaopreco (codusuario, usuario, data, hora, codprod, numped, qtde, pvenda, pliberado, "
        "menorpreco) "
        "select 1, 'ADMIN', dtpedido, '10:00:00', codprod, numped, qt, punit, punit * 0.9, punit * 0.95 "
        "from pedidoitens where numitem = 1 and numped % 10 = 0 order by coditem")).numRowsAffected());

    // ---- Payables: bills of suppliers, employees and customers on the
    // management accounts and two branches; supplier bills paid by cheque,
    // each settled with its pair and the cheques that paid them, and the
    // suppliers' credits; two hundred payments a day over the year and a
    // half before the last day. Every payable is of type 'A' (what the
    // payables register proposes) or 'B', one in seven.
    const QString accountPayables = scaled(200000), supplierPayables = scaled(200000);
    const qint64 supplierBase = payables + accountPayables.toLongLong();
    run(c, text(QStringLiteral(
        "insert into contaspagar (coddebito, codfornec, codfunc, codcli, valor, vlpago, vljuros, vldesconto, "
        "dtlancamento, dtvencimento, dtpagamento, quitado, codconta, codbanco, CodFilial, historico, tipo) "
        "select {base} + seq, if(seq % 10 < 8, 1 + seq % 200, null), if(seq % 10 = 8, 1 + seq % 20, null), "
        "if(seq % 10 = 9, 1 + seq % {customers}, null), 50 + seq % 950, if(seq % 25 = 0, null, 50 + seq % 950), "
        "0, 0, '{firstDay}' + interval (seq % {days}) day, '{firstDay}' + interval (seq % {days}) day, "
        "if(seq % 25 = 0, null, '{firstDay}' + interval (seq % {days}) day), if(seq % 25 = 0, 'N', 'S'), "
        "1 + seq % 20, 1 + seq % 5, 1 + seq % 2, concat('NF ', seq), if(seq % 7 = 3, 'B', 'A') "
        "from seq_1_to_{count}"),
        {{"base", QString::number(payables)}, {"customers", QString::number(sizes.customers)},
         {"firstDay", firstDay}, {"days", QString::number(days)}, {"count", accountPayables}}));
    run(c, text(QStringLiteral(
        "insert into contaspagar (coddebito, codfornec, dtvencimento, dtpagamento, valor, vldesconto, vljuros, "
        "vlpago, moeda, coddebitobaixa, historico, quitado, tipo) "
        "select {base} + seq, 1 + seq % 200, '{firstDay}' + interval seq % {days} day, "
        "if(seq % 4 = 0, null, '{firstDay}' + interval seq % {days} day), 100 + seq % 900, 0, 0, "
        "if(seq % 4 = 0, null, 100 + seq % 900), if(seq % 2 = 0, '2', '1'), "
        "if(seq % 4 = 0, null, {base} + seq - seq % 2), concat('NF ', seq), if(seq % 4 = 0, 'N', 'S'), "
        "if(seq % 7 = 3, 'B', 'A') "
        "from seq_1_to_{count}"),
        {{"base", QString::number(supplierBase)}, {"firstDay", firstDay}, {"days", QString::number(days - 1)},
         {"count", supplierPayables}}));
    run(c, text(QStringLiteral(
        "insert into pagtitulo (CodPag, codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento, "
        "hrlancamento, coddebito) "
        "select {first} + row_number() over (order by r.codrec), r.codrec, r.vlliq, r.numcheque, r.numbanco, 1, 'ADMIN', r.dtfaturamento, '10:00:00', "
        "if((r.codrec div 10) % {count} < 2, 0, {base} + (r.codrec div 10) % {count} - (r.codrec div 10) % {count} % 2) "
        "from contasreceber r where r.moeda = 2 and r.StatusCH = 'PF' and r.codrec <= {titles} order by r.codrec"),
        {{"first", QString::number(highestKey(c, QStringLiteral("pagtitulo"), QStringLiteral("CodPag")))},
         {"count", supplierPayables}, {"base", QString::number(supplierBase)},
         {"titles", QString::number(qint64(sizes.orders) * 2)}}));
    run(c, text(QStringLiteral(
        "insert into pagtitulocred (valor, codusuario, usuario, dtlancamento, hrlancamento, coddebito) "
        "select 10 + seq % 50, 1, 'ADMIN', '{firstDay}' + interval seq % {days} day, '10:00:00', {base} + seq * 40 - 39 "
        "from seq_1_to_{count}"),
        {{"firstDay", firstDay}, {"days", QString::number(days - 1)}, {"base", QString::number(supplierBase)},
         {"count", scaled(5000)}}));
    run(c, text(QStringLiteral(
        "insert into contaspagar (coddebito, codconta, valor, vlpago, dtvencimento, dtpagamento, quitado, historico, "
        "tipo) "
        "select {base} + d.seq * {perDay} + n.seq, d.seq % 19 + 2, 10 + n.seq * 3.5, 10 + n.seq * 3.5, "
        "{from} + interval d.seq day, {from} + interval d.seq day, 'S', 'PAGAMENTO', 'A' "
        "from seq_0_to_547 d join seq_1_to_{perDay} n"),
        {{"base", QString::number(supplierBase + supplierPayables.toLongLong())},
         {"perDay", scaled(200)},
         {"from", day(yearStart.addMonths(-6))}}));
    told(QStringLiteral("contaspagar"), scalar(c, QStringLiteral("select count(*) from contaspagar")).toLongLong());

    // ---- Cheque deposits of three cheques, cash deposits and own cheques
    // over the history; the days' custody and deposit batches.
    run(c, text(QStringLiteral(
        "insert into deposito (CodDeposito, NumBanco, Agencia, ContaCorrente, DtDeposito, DtReal) "
        "select {base} + seq, elt(1 + seq % 3, 1, 237, 341), '0001', '12345', '{firstDay}' + interval (seq % {days}) day, "
        "'{firstDay}' + interval (seq % {days}) day from seq_1_to_{count}"),
        {{"base", QString::number(deposits)}, {"firstDay", firstDay}, {"days", QString::number(days)},
         {"count", chequeDeposits}}));
    run(c, text(QStringLiteral(
        "insert into depositoitens (CodDeposito, CodRec, Valor) select {base} + 1 + seq div 3, seq, 100 "
        "from seq_0_to_{last}"),
        {{"base", QString::number(deposits)}, {"last", QString::number(chequeDeposits.toLongLong() * 3 - 1)}}));
    run(c, text(QStringLiteral(
        "insert into depositodinheiro (NumBanco, Agencia, ContaCorrente, DtDeposito, DtReal, Valor) "
        "select elt(1 + seq % 3, 1, 237, 341), '0001', '12345', '{firstDay}' + interval (seq % {days}) day, "
        "'{firstDay}' + interval (seq % {days}) day, 500 from seq_1_to_{count}"),
        {{"firstDay", firstDay}, {"days", QString::number(days)}, {"count", scaled(5000)}}));
    run(c, text(QStringLiteral(
        "insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Favorecido, Historico) "
        "select 1, seq, 300, '{firstDay}' + interval (seq % {days}) day, 'FAVORECIDO', 'CHEQUE PROPRIO' "
        "from seq_1_to_{count}"),
        {{"firstDay", firstDay}, {"days", QString::number(days)}, {"count", scaled(5000)}}));
    const int batchDays = int(batchesFrom.daysTo(sizes.lastDay)) + 40;
    run(c, text(QStringLiteral(
        "insert into custodia (CodCustodia, DtCustodia, NumBanco, Agencia, ContaCorrente, Usuario) "
        "select {base} + seq, {from} + interval seq day, elt(1 + seq % 3, 1, 237, 341), '1234', '5555-1', "
        "'ADMIN' from seq_1_to_{count}"),
        {{"base", QString::number(custodies)}, {"from", day(batchesFrom)}, {"count", QString::number(batchDays)}}));
    run(c, text(QStringLiteral(
        "insert into deposito (CodDeposito, DtDeposito, NumBanco, Agencia, ContaCorrente, Usuario) "
        "select {base} + seq, {from} + interval seq day, elt(1 + seq % 3, 1, 237, 341), '1234', '5555-1', "
        "'ADMIN' from seq_1_to_{count}"),
        {{"base", batchDeposits}, {"from", day(batchesFrom)}, {"count", QString::number(batchDays)}}));

    // ---- A busy month of invoices (series "BX"), the month before the
    // last: sales invoices of 5 items, half of them NF-e, and incoming
    // invoices of 10 items.
    const QString monthDays = QString::number(invoiceMonth.daysInMonth());
    run(c, text(QStringLiteral(
        "insert into nfsaidas (codcli, dtemissao, tipo, EntSai, cfop, serie, numnota, vlprod, vlnota, baseicms, "
        "pericms, vlicms, QtItens, tipofrete, tipo_pgto, ChaveNFe, DvNFe) "
        "select 1 + seq mod {customers}, {month} + interval (seq mod {monthDays}) day, 'A', 'SAIDA', "
        "if(seq mod 4 = 0, '6102', '5102'), 'BX', 500000 + seq, 250, 250, 250, 18, 45, 5, seq mod 2, seq mod 3, "
        "if(seq mod 2 = 0, concat('23{yymm}12345678000190550010', lpad(500000 + seq, 17, '0')), ''), "
        "if(seq mod 2 = 0, '1', null) from seq_1_to_{count}"),
        {{"customers", QString::number(sizes.customers)}, {"month", day(invoiceMonth)}, {"monthDays", monthDays},
         {"yymm", invoiceMonth.toString(QStringLiteral("yyMM"))}, {"count", scaled(20000)}}));
    run(c, text(QStringLiteral(
        "insert into nfsaidasitens (numtranssaida, numnota, codprod, cfop, qtsaida, prvenda, vltotalnf, vlipi, "
        "bsicms, aliqicms, CustoContabil) "
        "select nfsaidas.numtranssaida, nfsaidas.numnota, 1 + (nfsaidas.numnota * 7 + seq * 997) mod {products}, "
        "nfsaidas.cfop, 1 + seq mod 3, 50, 50, 0, 50, 18, 21.5 "
        "from nfsaidas join seq_1_to_5 where nfsaidas.serie = 'BX' order by nfsaidas.numtranssaida, seq"),
        {{"products", QString::number(sizes.products)}}));
    run(c, text(QStringLiteral(
        "insert into nfentradas (codfornec, numnota, serie, EspecieDocumento, dtemissao, dtentrada, cfop, tipo, "
        "vlitens, vltotalnf, bsicms, AliqICMS, vlicms, QtItens, tipofrete, tipo_pgto) "
        "select 1 + seq mod 200, 700000 + seq, 'BX', 'NF', {month} + interval (seq mod {monthDays}) day, "
        "{month} + interval (seq mod {monthDays}) day, if(seq mod 5 = 0, '2102', '1102'), "
        "if(seq mod 3 = 0, 'AB', 'A'), 1000, 1000, 1000, 7, 70, 10, 1, 1 from seq_1_to_{count}"),
        {{"month", day(invoiceMonth)}, {"monthDays", monthDays}, {"count", scaled(2000)}}));
    run(c, text(QStringLiteral(
        "insert into nfentradasitens (numtransent, numnota, codfornec, codprod, cfop, und, qtent, prcompra, "
        "vltotalnf, vlipi, bsicms, aliqicms, vlcustocont, dtentrada) "
        "select nfentradas.numtransent, nfentradas.numnota, nfentradas.codfornec, "
        "1 + (nfentradas.numnota * 13 + seq * 991) mod {products}, nfentradas.cfop, 'UN', 10, 10, 100, 0, 100, 7, "
        "9.3, nfentradas.dtentrada "
        "from nfentradas join seq_1_to_10 where nfentradas.serie = 'BX' order by nfentradas.numtransent, seq"),
        {{"products", QString::number(sizes.products)}}));

    // ---- The rest of the last year's invoices, the busy month left as it is
    // (its accounting files read that month alone): outgoing invoices and
    // coupons of two items by turns, one in fifty cancelled on the last day,
    // and incoming invoices of four items, in a series of their own ("2",
    // numbered from 100,001) clear of the ones the invoice benchmark issues.
    const QString yearDays = QString::number(yearStart.daysTo(sizes.lastDay) + 1);
    const QString busyFirst = day(invoiceMonth), busyLast = day(invoiceMonth.addMonths(1).addDays(-1));
    run(c, text(QStringLiteral(
        "insert into nfsaidas (numnota, serie, cfop, dtemissao, codcli, vlprod, vlnota, EntSai, dtcancel, tipo, "
        "TipoSaida, COO) "
        "select 100000 + seq, '2', elt(1 + seq % 3, '5102', '5405', '6102'), dia, 1 + seq % {customers}, "
        "50 + seq % 500, 55 + seq % 500, if(seq % 40 = 0, 'ENTRADA', 'SAIDA'), if(seq % 50 = 0, {lastDay}, null), "
        "if(seq % 30 = 0, 'S', 'A'), if(seq % 2 = 0, 'NF', 'CF'), if(seq % 2 = 0, null, seq) "
        "from (select seq, {yearStart} + interval (seq % {yearDays}) day dia from seq_1_to_{count}) s "
        "where dia not between {busyFirst} and {busyLast} order by seq"),
        {{"customers", QString::number(sizes.customers)}, {"lastDay", day(sizes.lastDay)},
         {"yearStart", day(yearStart)}, {"yearDays", yearDays}, {"busyFirst", busyFirst}, {"busyLast", busyLast},
         {"count", scaled(60000)}}));
    run(c, text(QStringLiteral(
        "insert into nfsaidasitens (numtranssaida, numnota, codprod, und, qtsaida, prvenda, vltotalnf, dtsaida, cfop) "
        "select n.numtranssaida, n.numnota, 1 + (n.numtranssaida * 7 + k.seq) % {products}, 'UN', 1 + k.seq, 25, "
        "25 * (1 + k.seq), n.dtemissao, n.cfop "
        "from nfsaidas n join seq_0_to_1 k where n.serie = '2' order by n.numtranssaida, k.seq"),
        {{"products", QString::number(sizes.products)}}));
    run(c, text(QStringLiteral(
        "insert into nfentradas (numnota, serie, cfop, dtemissao, dtentrada, codfornec, vlitens, vltotalnf, tipo) "
        "select 100000 + seq, '2', '1102', dia, dia, 1 + seq % 200, 400, 420, if(seq % 5 = 0, 'B', 'A') "
        "from (select seq, {yearStart} + interval (seq % {yearDays}) day dia from seq_1_to_{count}) s "
        "where dia not between {busyFirst} and {busyLast} order by seq"),
        {{"yearStart", day(yearStart)}, {"yearDays", yearDays}, {"busyFirst", busyFirst}, {"busyLast", busyLast},
         {"count", scaled(6000)}}));
    run(c, text(QStringLiteral(
        "insert into nfentradasitens (numtransent, numnota, codfornec, codprod, und, qtent, prcompra, vltotalnf, "
        "dtentrada) "
        "select e.numtransent, e.numnota, e.codfornec, 1 + (e.numtransent * 11 + k.seq) % {products}, 'CX', 10, 10, "
        "100, e.dtentrada "
        "from nfentradas e join seq_0_to_3 k where e.serie = '2' order by e.numtransent, k.seq"),
        {{"products", QString::number(sizes.products)}}));

    // ---- The last year's movements of money in and out of the cash box and
    // the four bank accounts, and the lines typed from the second bank's
    // statement.
    told(QStringLiteral("MovCaixa"), run(c, text(QStringLiteral(
        "insert into MovCaixa (DtMov, DebCred, Valor, CodBanco, Historico) "
        "select {yearStart} + interval (seq % {yearDays}) day, if(seq % 2 = 0, 'C', 'D'), 100 + seq % 400, "
        "1 + seq % 5, 'TRANSFERENCIA' from seq_1_to_{count} order by seq"),
        {{"yearStart", day(yearStart)}, {"yearDays", yearDays}, {"count", scaled(100000)}})).numRowsAffected());
    told(QStringLiteral("extratobancario"), run(c, text(QStringLiteral(
        "insert into extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) "
        "select 2, {yearStart} + interval (seq % {yearDays}) day, if(seq % 3 = 0, 'D', 'C'), 10 + seq % 500, "
        "'LANCAMENTO' from seq_1_to_{count} order by seq"),
        {{"yearStart", day(yearStart)}, {"yearDays", yearDays}, {"count", scaled(50000)}})).numRowsAffected());

    // ---- The indexes again, all of a table in one pass over its rows, every
    // table at once; each must come back as the schema made it.
    Parts(c, int(unindexed.size()), progress, timer).run(int(unindexed.size()), [&](Session &s, int i, const auto &) {
        const UnindexedTable &t = unindexed[size_t(i)];
        QStringList adds;
        for (const QString &key : t.keys)
            adds << QStringLiteral("add ") + key;
        if (!adds.isEmpty())
            s.exec(QStringLiteral("alter table `%1` %2").arg(t.table, adds.join(QStringLiteral(", "))));
    });
    for (const UnindexedTable &t : unindexed)
        if (tableDefinition(c, t.table) != t.definition)
            c.fail(QStringLiteral("Os índices de %1 não voltaram como o esquema os define.").arg(t.table));
    told(QStringLiteral("índices"), qint64(unindexed.size()));

    // ---- The totals of every order and title, then their triggers back.
    buildKeptTotals(c, sizes.connections, [&](const QString &what, qint64 rows, double) { told(what, rows); });
    for (const QString &definition : triggers)
        run(c, definition);
    for (const QString &table : {QStringLiteral("resumovendas"), QStringLiteral("resumotitulos")})
        told(table, scalar(c, QStringLiteral("select count(*) from %1").arg(table)).toLongLong());

    run(c, QStringLiteral("analyze table %1, resumovendas, resumotitulos, liberacaopreco, pagtitulo, deposito, "
                          "depositoitens, custodia, estoque, nfsaidas, nfsaidasitens, nfentradas, nfentradasitens, "
                          "MovCaixa, extratobancario")
               .arg(big.join(QStringLiteral(", "))));
    run(c, QStringLiteral("create table if not exists bench_passo (passo varchar(120) not null primary key, "
                          "feito datetime not null)"));
    for (const QString &step : kEarlierSteps + QStringList{kComplete}) {
        QSqlQuery mark(c.database_());
        mark.prepare(QStringLiteral("insert ignore into bench_passo (passo, feito) values (?, now())"));
        mark.addBindValue(step);
        if (!mark.exec())
            c.fail(mark.lastError(), mark.lastQuery());
    }
    run(c, QStringLiteral("alter database `%1` comment ''").arg(database));
    return timer.elapsed() / 1000.0;
}

} // namespace bench
