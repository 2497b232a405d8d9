// Times the main screens' own actions on a database of a shop after years of
// use (filled by bench/datagen: 100,000 products, 50,000 customers,
// 1,000,000 orders of 3 to 8 lines, their titles and holder log, 5,000,000
// stock movements), and for each action the same statements sent raw: each
// statement the action sent, recorded from one run, prepared once on a
// connection of its own and sent again with the same values. Prints the
// median and the worst round of each, and the ratio of the medians.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_screens
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is filled on the
// first run and kept for the next ones; TARVELO_BENCH_SEED picks another
// seed for a new database, TARVELO_BENCH_ORDERS a smaller one.
#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "bench/benchsupport.h"
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "registers/products/tfrmcustos.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using bench::median;

constexpr int kRounds = 30;

struct Statement
{
    QString sql;
    QVariantList values;
};

struct Timing
{
    qint64 median = 0; // microseconds
    qint64 worst = 0;
};

// Runs `action` kRounds times (`prepare` before each, untimed).
Timing time(const std::function<void(int)> &action, const std::function<void(int)> &prepare = {})
{
    QList<qint64> rounds;
    for (int round = 0; round < kRounds; ++round) {
        if (prepare)
            prepare(round);
        QElapsedTimer timer;
        timer.start();
        action(round);
        rounds << timer.nsecsElapsed() / 1000;
    }
    return {median(rounds), *std::max_element(rounds.begin(), rounds.end())};
}

// The same statements over a connection of their own, each prepared once.
class RawConnection
{
public:
    explicit RawConnection(const platform::Connection &like)
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(like.database_(), QStringLiteral("raw"));
        if (!db.open())
            throw platform::DatabaseError(db.lastError().text());
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        m_db = db;
    }
    ~RawConnection()
    {
        m_statements.clear();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    void send(const QList<Statement> &statements)
    {
        for (const Statement &s : statements) {
            if (s.sql == u"begin") {
                m_db.transaction();
                continue;
            }
            if (s.sql == u"commit") {
                m_db.commit();
                continue;
            }
            QSqlQuery &q = statement(s);
            for (const QVariant &v : s.values)
                q.addBindValue(v);
            const bool ok = s.values.isEmpty() && !s.sql.contains(u'?') ? q.exec(s.sql) : q.exec();
            if (!ok)
                throw platform::DatabaseError(q.lastError().text(), s.sql);
            const int columns = q.record().count();
            while (q.next()) {
                for (int i = 0; i < columns; ++i)
                    (void)q.value(i);
            }
        }
    }

private:
    QSqlQuery &statement(const Statement &s)
    {
        auto &slot = m_statements[s.sql];
        if (!slot) {
            slot = std::make_unique<QSqlQuery>(m_db);
            slot->setForwardOnly(true);
            if (s.values.isEmpty() && !s.sql.contains(u'?'))
                return *slot; // sent as text, as the dataset sends it
            if (!slot->prepare(s.sql))
                throw platform::DatabaseError(slot->lastError().text(), s.sql);
        }
        return *slot;
    }

    QSqlDatabase m_db;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
};

class Bench
{
public:
    Bench(platform::Connection &connection, QTextStream &out) : m_connection(connection), m_out(out) {}

    // Times the action, records its statements in one more run, times them
    // raw and prints both.
    void measure(const QString &name, const std::function<void(int)> &action,
                 const std::function<void(int)> &prepare = {})
    {
        const Timing screen = time(action, prepare);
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
        RawConnection raw(m_connection);
        const Timing direct = time([&](int round) { raw.send(recorded[round]); },
                                   prepare);
        m_out << name << ": mediana " << screen.median / 1000.0 << " ms, pior "
              << screen.worst / 1000.0 << " ms; comandos diretos (" << recorded.first().size()
              << "): mediana " << direct.median / 1000.0 << " ms, pior " << direct.worst / 1000.0
              << " ms; razão " << double(screen.median) / std::max<qint64>(1, direct.median) << "\n";
        m_out.flush();
    }

private:
    platform::Connection &m_connection;
    QTextStream &m_out;
};

bool databaseExists(platform::Connection &connection, const QString &name)
{
    QSqlQuery q(connection.database_());
    q.prepare(QStringLiteral("select count(*) from information_schema.schemata where schema_name = ?"));
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

// A box in a benchmark means an action went wrong: it ends the run, saying why.
class NoDialogs : public platform::DialogService
{
public:
    platform::Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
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
    const QString database =
        qEnvironmentVariable("TARVELO_BENCH_DB_NAME", QStringLiteral("bench_loja"));
    try {
        connection.setDatabase(QString());
        connection.open();
        if (databaseExists(connection, database)) {
            connection.setDatabase(database);
            connection.open();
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

        Bench bench(connection, out);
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
        bench.measure(QStringLiteral("correções de início, nada a corrigir"),
                      [&](int) { shell::runStartupCorrections(connection); });
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_screens: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
