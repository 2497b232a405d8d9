#include "finance/reports/cashsources.h"

#include "platform/connection.h"
#include "platform/data/query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <future>
#include <optional>

namespace cashsources {

QString listSql(const QList<Source> &sources)
{
    QStringList selects;
    for (int i = 0; i < sources.size(); ++i) {
        const Source &s = sources.at(i);
        QString select = QStringLiteral("select %1, %2 ordem from %3 where %4 and %5 between :d1 and :d2")
                             .arg(s.columns)
                             .arg(i)
                             .arg(s.from, s.where, s.date);
        if (!s.groupBy.isEmpty())
            select += QStringLiteral(" group by ") + s.groupBy;
        selects << select;
    }
    return selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\norder by data, ordem, lanc");
}

QString sumsSql(const QList<Source> &sources)
{
    QStringList selects;
    for (const Source &s : sources) {
        selects << QStringLiteral(
                       "select sum(case when %1 < :d1 then (%2) - (%3) else 0 end) anterior,\n"
                       "       sum(case when %1 >= :d1 then (%2) else 0 end) entradas,\n"
                       "       sum(case when %1 >= :d1 then (%3) else 0 end) saidas,\n"
                       "       max(case when %1 < :d1 then %1 end) ultima\n"
                       "from %4 where %5 and (%1 < :d1 or %1 between :d1 and :d2)")
                       .arg(s.date, s.in, s.out, s.sumFrom.isEmpty() ? s.from : s.sumFrom,
                            s.sumWhere.isEmpty() ? s.where : s.sumWhere);
    }
    return QStringLiteral("select ifnull(sum(anterior), 0) anterior, ifnull(sum(entradas), 0) entradas,\n"
                          "       ifnull(sum(saidas), 0) saidas, max(ultima) ultima\nfrom (\n") +
           selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\n) somas");
}

namespace {

struct Partial
{
    double anterior = 0;
    double entradas = 0;
    double saidas = 0;
    QDate ultima;
};

// Only the values the statement names: a value bound to no placeholder
// would shift the others.
void bindNamed(QSqlQuery &q, const QString &sql, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString placeholder = u':' + it.key();
        if (sql.contains(placeholder))
            q.bindValue(placeholder, it.value());
    }
}

// Runs on a thread of its own, on a new connection with the settings of the
// program's one; nothing when the connection or the statement fails.
std::optional<Partial> sumOnOwnConnection(const QString &programConnection, const QString &sql,
                                          const QVariantMap &values)
{
    static std::atomic<int> next{0};
    const QString name = QStringLiteral("cashsources-%1").arg(next++);
    std::optional<Partial> partial;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(programConnection, name);
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("SET NAMES utf8mb4")) && q.prepare(sql)) {
                bindNamed(q, sql, values);
                if (q.exec() && q.next())
                    partial = Partial{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                                      q.value(3).toDate()};
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return partial;
}

Partial sumOnProgramConnection(const QString &sql, const QVariantMap &values)
{
    platform::Query q(nullptr);
    q.setSql(sql);
    for (const QString &name : q.paramNames())
        q.bind(name, values.value(name));
    q.Open();
    const platform::Field &ultima = q.FieldByName(QStringLiteral("ultima"));
    return {q.FieldByName(QStringLiteral("anterior")).AsFloat(), q.FieldByName(QStringLiteral("entradas")).AsFloat(),
            q.FieldByName(QStringLiteral("saidas")).AsFloat(), ultima.IsNull() ? QDate() : ultima.AsDate()};
}

} // namespace

Sums sumAlongside(const QList<Source> &sources, const QVariantMap &values,
                  const std::function<void()> &meanwhile)
{
    platform::Connection *program = platform::Connection::defaultConnection();
    const bool apart = program && !program->inTransaction();
    const QString programName = program ? program->database_().connectionName() : QString();
    QStringList statements;
    for (const Source &source : sources)
        statements.append(sumsSql({source}));
    std::vector<std::future<std::optional<Partial>>> running;
    if (apart) {
        for (const QString &sql : std::as_const(statements))
            running.push_back(std::async(std::launch::async, sumOnOwnConnection, programName, sql, values));
    }
    std::exception_ptr failure;
    try {
        meanwhile();
    } catch (...) {
        failure = std::current_exception();
    }
    QList<std::optional<Partial>> partials;
    for (auto &future : running)
        partials.append(future.get());
    if (failure)
        std::rethrow_exception(failure);

    Sums sums;
    for (int i = 0; i < statements.size(); ++i) {
        const Partial partial = i < partials.size() && partials.at(i)
                                    ? *partials.at(i)
                                    : sumOnProgramConnection(statements.at(i), values);
        sums.anterior += platform::Money::fromDouble(partial.anterior);
        sums.entradas += platform::Money::fromDouble(partial.entradas);
        sums.saidas += platform::Money::fromDouble(partial.saidas);
        if (partial.ultima.isValid() && (!sums.ultima.isValid() || partial.ultima > sums.ultima))
            sums.ultima = partial.ultima;
    }
    return sums;
}

} // namespace cashsources
