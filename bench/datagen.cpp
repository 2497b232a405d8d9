#include "bench/datagen.h"

#include "bench/benchsupport.h"
#include "db/schema.h"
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
// row's number: the same three always give the same number.
QString uniform(const DataSizes &sizes, const char *salt, const QString &row)
{
    return QStringLiteral("(crc32(concat('%1', '%2', %3)) / 4294967296)")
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
    }
    ~Session()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs the statement; the rows it wrote.
    qint64 exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            throw PartError{q.lastError().text() + QStringLiteral("\n") + sql};
        return q.numRowsAffected();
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
                    if (m_error.isEmpty())
                        m_error = e.message;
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

// The schema changes that make the kept totals (of the order lines and of
// the titles) and their triggers; applied again each puts its triggers back
// and sums its totals afresh.
QStringList keptTotalsChanges()
{
    QStringList files;
    for (const db::SchemaChange &change : db::schemaChanges())
        if (change.file.endsWith(QLatin1String("_reports_sales_totals.sql"))
            || change.file.endsWith(QLatin1String("_reports_title_totals.sql"))
            || change.file.endsWith(QLatin1String("_reports_title_totals_untouched.sql"))
            || change.file.endsWith(QLatin1String("_reports_sales_totals_untouched.sql")))
            files << change.file;
    if (files.size() != 4)
        throw platform::DatabaseError(QStringLiteral("Falta uma alteração do esquema dos totais de vendas."));
    return files;
}

void dropKeptTotalsTriggers(platform::Connection &c)
{
    QSqlQuery q = run(c, QStringLiteral("select trigger_name from information_schema.triggers "
                                        "where trigger_schema = database() and (action_statement like "
                                        "'%resumovendas%' or action_statement like '%resumotitulos%')"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString &name : std::as_const(names))
        run(c, QStringLiteral("drop trigger `%1`").arg(name));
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

} // namespace

bool filled(platform::Connection &c)
{
    QSqlQuery q = run(c, QStringLiteral(
        "select schema_comment from information_schema.schemata where schema_name = database()"));
    return q.next() && q.value(0).toString() != kFilling;
}

double generate(platform::Connection &c, const DataSizes &sizes, const Progress &progress)
{
    QElapsedTimer timer;
    timer.start();
    const auto told = [&](const QString &table, qint64 rows) {
        if (progress)
            progress(table, rows, timer.elapsed() / 1000.0);
    };
    const QString firstDay = sizes.lastDay.addYears(-3).addDays(1).toString(Qt::ISODate);
    const int days = int(sizes.lastDay.addYears(-3).daysTo(sizes.lastDay));
    const auto n = QStringLiteral("n");
    QSqlQuery current = run(c, QStringLiteral("select database()"));
    current.next();
    const QString database = current.value(0).toString();
    run(c, QStringLiteral("alter database `%1` comment '%2'").arg(database, kFilling));
    Parts parts(c, sizes.connections, progress, timer);
    const int perPart = std::max(1, sizes.rowsPerPart);

    run(c, QStringLiteral("update cadparametos set GeraEstoque = 'S', moedadinheiro = 1"));
    // The salespeople the orders name (the administrator is number 1).
    run(c, QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, recebecomissao, ativo) "
                          "select seq, concat('VENDEDOR ', seq), concat('VEND ', seq), 'S', 'S' "
                          "from seq_2_to_20"));

    // Sections with two-letter abbreviations AA, AB, ... for the references.
    run(c, QStringLiteral(
        "insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza) "
        "select seq, concat('SECAO ', seq), concat(char(65 + (seq - 1) div 26), char(65 + (seq - 1) %% 26)), "
        "1 + seq %% 3, if(seq %% 4 = 0, 'S', 'N'), if(seq %% 2 = 0, 'M', 'C') from seq_1_to_%1")
               .replace(QStringLiteral("%%"), QStringLiteral("%"))
               .arg(sizes.sections));
    told(QStringLiteral("cadsecao"), sizes.sections);

    run(c, QStringLiteral("insert into cadfornec (codfornec, fornecedor) "
                          "select seq, concat('FORNECEDOR ', seq) from seq_1_to_200"));

    const QStringList big{QStringLiteral("cadprod"), QStringLiteral("cadcliente"), QStringLiteral("pedidoitens"),
                          QStringLiteral("pedido"), QStringLiteral("contasreceber"), QStringLiteral("portador"),
                          QStringLiteral("extratoitens")};
    std::vector<UnindexedTable> unindexed;
    for (const QString &table : big)
        unindexed.push_back(dropSecondaryKeys(c, table));
    // The totals the triggers of the orders, their lines and the titles keep
    // are summed once, set-based, after the fill instead of a row at a time.
    const QStringList totals = keptTotalsChanges();
    dropKeptTotalsTriggers(c);

    // Products and customers side by side, in parts: each table's first part
    // in the first round, the others in the second (see Parts).
    std::vector<std::function<void(Session &, const std::function<void(const QString &, qint64)> &)>> registers[2];

    // Products: a section each, its reference the section's abbreviation and
    // the product's number in the section (AB0042), costs spread as a
    // shop's are (many cheap, few dear), a barcode, stock, a twentieth not
    // for resale.
    for (int from = 0; from < sizes.products; from += perPart) {
        const QString row = QStringLiteral("(seq + %1)").arg(from);
        const QString cost = QStringLiteral("round(2 + 800 * pow(%1, 3), 2)")
                                 .arg(uniform(sizes, "custo", n));
        const QString sql = QStringLiteral(
            "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, pcusto, pcompra, "
            "PRBRUTO, punit, custocont, quota, qtestoque, peso, ean13, revenda, vendaemouro, und, "
            "dtcadastro) "
            "select n, concat(s.abreviacao, lpad(1 + (n - 1) div %14, 4, '0')), concat('PRODUTO ', n, ' ', s.secao), "
            "s.codsecao, %1, %2, %2, round(%2 * 1.6, 2), round(%2 * (1.8 + %3), 2), %2, "
            "%4, %5, round(0.5 + 20 * %6, 2), concat('789', lpad(n, 10, '0')), "
            "if(%7 < 0.05, 'N', 'S'), 'S', 'UN', '%8' + interval floor(%9 * %10) day "
            "from (select %11 n, %12 sec from seq_1_to_%13) p "
            "join cadsecao s on s.codsecao = p.sec")
                   .arg(pick(sizes, "fornecedor", n, 1, 200), cost, uniform(sizes, "margem", n),
                        pick(sizes, "cota", n, 0, 20), pick(sizes, "estoque", n, 0, 60),
                        uniform(sizes, "peso", n), uniform(sizes, "revenda", n), firstDay,
                        uniform(sizes, "cadastro", n))
                   .arg(days)
                   .arg(row, QStringLiteral("(1 + (%1 - 1) %% %2)")
                                 .replace(QStringLiteral("%%"), QStringLiteral("%"))
                                 .arg(row)
                                 .arg(sizes.sections))
                   .arg(std::min(perPart, sizes.products - from))
                   .arg(sizes.sections);
        registers[from == 0 ? 0 : 1].push_back([sql](Session &s, const auto &wrote) {
            wrote(QStringLiteral("cadprod"), s.exec(sql));
        });
    }

    for (int from = 0; from < sizes.customers; from += perPart) {
        const QString row = QStringLiteral("(seq + %1)").arg(from);
        const QString sql = QStringLiteral(
            "insert into cadcliente (codcli, cliente, fantasia, cpf, cidade, uf, tel1, dtcadastro) "
            "select n, concat(elt(1 + floor(%1 * 10), 'MARIA', 'JOSE', 'ANA', 'JOAO', 'ANTONIO', "
            "'FRANCISCA', 'CARLOS', 'PAULO', 'ADRIANA', 'LUCAS'), ' ', elt(1 + floor(%2 * 8), 'SILVA', "
            "'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES', 'PEREIRA'), ' ', n), "
            "concat('LOJA ', n), lpad(n * 7919 %% 100000000000, 11, '0'), "
            "elt(1 + floor(%3 * 5), 'SAO PAULO', 'BELO HORIZONTE', 'RIO DE JANEIRO', 'CURITIBA', "
            "'SALVADOR'), elt(1 + floor(%3 * 5), 'SP', 'MG', 'RJ', 'PR', 'BA'), "
            "concat('11', lpad(n, 8, '0')), '%4' + interval floor(%5 * %6) day "
            "from (select %7 n from seq_1_to_%8) c")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(uniform(sizes, "nome", n), uniform(sizes, "sobrenome", n),
                        uniform(sizes, "cidade", n), firstDay, uniform(sizes, "cliente", n))
                   .arg(days)
                   .arg(row)
                   .arg(std::min(perPart, sizes.customers - from));
        registers[from == 0 ? 0 : 1].push_back([sql](Session &s, const auto &wrote) {
            wrote(QStringLiteral("cadcliente"), s.exec(sql));
        });
    }
    for (const auto &round : registers)
        parts.run(int(round.size()), [&](Session &s, int i, const auto &wrote) { round[size_t(i)](s, wrote); });

    // Orders in parts: the lines first (3 to 8 per order, the products the
    // popular ones more often), then the order with the sums of its lines,
    // its titles (1 to 3 installments, 30 days apart, settled once due but
    // for one in thirty) and a holder-log row per title. Each row's key
    // comes from its order's number (line n of order o is o * 8 + n, title
    // p of it o * 3 + p, the title's holder-log row the title's key), so the
    // parts may run in any order and a part finds its own rows by key.
    const int ordersPerPart = std::max(1, perPart / 5);
    const int orderParts = (sizes.orders + ordersPerPart - 1) / ordersPerPart;
    parts.run(orderParts, [&](Session &s, int part, const auto &wrote) {
        const int from = part * ordersPerPart;
        const int size = std::min(ordersPerPart, sizes.orders - from);
        const QString order = QStringLiteral("(o.seq + %1)").arg(from);
        const QString day = QStringLiteral("('%1' + interval floor(%2 * %3) day)")
                                .arg(firstDay, uniform(sizes, "dia", order))
                                .arg(days);
        const QString customer = pick(sizes, "cliente", order, 1, sizes.customers, 2);
        const QString line = QStringLiteral("(%1 * 8 + l.seq)").arg(order);
        wrote(QStringLiteral("pedidoitens"), s.exec(QStringLiteral(
            "insert into pedidoitens (coditem, numped, codcli, codprod, qt, punit, ptabela, vldesc, vlliq, "
            "pcusto, vlcusto, dtpedido, status, numitem, codfunc, vendaemouro) "
            "select numped * 8 + item, numped, codcli, p.codprod, qt, p.punit, p.punit, 0, "
            "round(qt * p.punit, 2), p.pcusto, round(qt * p.pcusto, 2), dia, 'F', item, codfunc, 'N' "
            "from (select %1 numped, %2 codcli, %3 dia, l.seq item, %4 codprod, %5 qt, %6 codfunc, "
            "3 + floor(%7 * 6) linhas "
            "from seq_1_to_%8 o join seq_1_to_8 l) i "
            "join cadprod p on p.codprod = i.codprod "
            "where item <= linhas")
                   .arg(order, customer, day, pick(sizes, "produto", line, 1, sizes.products, 3),
                        pick(sizes, "qt", line, 1, 4, 2), pick(sizes, "vendedor", order, 1, 20),
                        uniform(sizes, "linhas", order))
                   .arg(size)));
        const qint64 first = from + 1, last = from + size;
        wrote(QStringLiteral("pedido"), s.exec(QStringLiteral(
            "insert into pedido (numped, tipopedido, status, faturado, Estatistica, codcli, cliente, codfunc, "
            "dtpedido, HrPedido, dtfatura, vltotal, vlliquido, vldesconto, vlcusto, vlprodutos) "
            "select i.numped, 'V', 'F', 'S', 'S', i.codcli, c.cliente, min(i.codfunc), min(i.dtpedido), "
            "sec_to_time(28800 + i.numped * 37 %% 36000), min(i.dtpedido), sum(i.vlliq), sum(i.vlliq), 0, "
            "sum(i.vlcusto), sum(i.vlliq) "
            "from pedidoitens i join cadcliente c on c.codcli = i.codcli "
            "where i.coditem between %1 and %2 group by i.numped")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(first * 8 + 1)
                   .arg(last * 8 + 8)));
        const QString parcels = QStringLiteral("(1 + floor(%1 * 3))").arg(uniform(sizes, "parcelas", QStringLiteral("o.numped")));
        const QString due = QStringLiteral("(o.dtfatura + interval 30 * t.seq day)");
        wrote(QStringLiteral("contasreceber"), s.exec(QStringLiteral(
            "insert into contasreceber (codrec, numped, parcela, codcli, codfunc, vlliq, dtfaturamento, "
            "dtvencimento, dtquitacao, moeda, codconta, codbanco, codcaixa, cxencerrado, acertado) "
            "select o.numped * 3 + t.seq, o.numped, t.seq, o.codcli, o.codfunc, round(o.vlliquido / %1, 2), "
            "o.dtfatura, %2, if(%2 <= '%3' and o.numped %% 30 <> 0, %2, null), 1 + o.numped %% 5, 1, "
            "1 + o.numped %% 5, 1, o.dtfatura, 'S' "
            "from pedido o join seq_1_to_3 t on t.seq <= %1 where o.numped between %4 and %5")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(parcels, due, sizes.lastDay.toString(Qt::ISODate))
                   .arg(first)
                   .arg(last)));
        wrote(QStringLiteral("portador"), s.exec(QStringLiteral(
            "insert into portador (CodPortador, DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, "
            "CodRec) "
            "select r.codrec, r.dtfaturamento, '10:00:00', 1, 'TITULO GERADO NO FATURAMENTO', 1, 'ADMIN', "
            "r.codrec from contasreceber r where r.codrec between %1 and %2")
                   .arg(first * 3 + 1)
                   .arg(last * 3 + 3)));
    }, true);

    // The stock movements of the order lines, oldest first, up to the count
    // asked: the lines up to the one of that rank, each movement keyed as its line.
    qint64 lastLine = 0;
    if (sizes.stockMovements > 0) {
        QSqlQuery q = run(c, QStringLiteral("select coditem from pedidoitens order by coditem limit 1 offset %1")
                                 .arg(sizes.stockMovements - 1));
        if (!q.next())
            q = run(c, QStringLiteral("select coalesce(max(coditem), 0) from pedidoitens"));
        q.seek(0);
        lastLine = q.value(0).toLongLong();
    }
    parts.run(lastLine == 0 ? 0 : orderParts, [&](Session &s, int part, const auto &wrote) {
        const qint64 first = qint64(part) * ordersPerPart + 1;
        const qint64 last = std::min<qint64>(first + ordersPerPart - 1, sizes.orders);
        wrote(QStringLiteral("extratoitens"), s.exec(QStringLiteral(
            "insert into extratoitens (codextrato, codprod, qt, tipo, numped, codcli, codusur, usuario, dtmov, "
            "hora) "
            "select coditem, codprod, -qt, 'EN', numped, codcli, 1, 'ADMIN', dtpedido, '10:00:00' "
            "from pedidoitens where coditem between %1 and %2")
                   .arg(first * 8 + 1)
                   .arg(std::min(last * 8 + 8, lastLine))));
    }, true);

    // The indexes again, all of a table in one pass over its rows, every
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

    // The triggers back, and the totals of every order and title written.
    for (const QString &change : totals)
        db::applyScript(c, QStringLiteral(":/db/") + change);
    for (const QString &table : {QStringLiteral("resumovendas"), QStringLiteral("resumotitulos")}) {
        QSqlQuery totalsRows = run(c, QStringLiteral("select count(*) from %1").arg(table));
        totalsRows.next();
        told(table, totalsRows.value(0).toLongLong());
    }

    run(c, QStringLiteral("analyze table %1").arg(big.join(QStringLiteral(", "))));
    run(c, QStringLiteral("alter database `%1` comment ''").arg(database));
    return timer.elapsed() / 1000.0;
}

} // namespace bench
