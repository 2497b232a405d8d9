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

QString balanceSql(const QList<Source> &sources)
{
    QStringList selects;
    for (const Source &s : sources) {
        const QString from = s.sumFrom.isEmpty() ? s.from : s.sumFrom;
        if (!s.balance.isEmpty()) {
            selects << s.balance;
        } else if (s.keys.isEmpty()) {
            const QString where = s.sumWhere.isEmpty() ? s.where : s.sumWhere;
            selects << QStringLiteral("select sum((%1) - (%2)) anterior, max(%3) ultima\n"
                                      "from %4 where %5 and %3 < :d1")
                           .arg(s.in, s.out, s.date, from, where);
        } else {
            // The checks in HAVING stay with the groups: the server neither
            // pushes them down to each row nor joins the registers first.
            selects << QStringLiteral("select sum(anterior) anterior, max(ultima) ultima from (\n"
                                      "select %1, sum((%2) - (%3)) anterior, max(%4) ultima\n"
                                      "from %5 where %6%4 < :d1\n"
                                      "group by %1 having %7) grupos")
                           .arg(s.keys, s.in, s.out, s.date, from,
                                s.sumWhere.isEmpty() ? QString()
                                                     : s.sumWhere + QStringLiteral(" and "),
                                s.keyChecks);
        }
    }
    return QStringLiteral(
               "select ifnull(sum(anterior), 0) anterior, max(ultima) ultima\nfrom (\n") +
           selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\n) somas");
}

namespace {

struct Partial
{
    double anterior = 0;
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
                    partial = Partial{q.value(0).toDouble(), q.value(1).toDate()};
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return partial;
}

// What a sum sent on a connection of its own is told to the program's
// connection's statement hook, as the program's own statements are: the text
// with its ":name" placeholders as '?' and their values in order.
void tellStatement(platform::Connection &program, const QString &sql, const QVariantMap &values)
{
    QStringList names;
    const QString text = platform::parseParameters(sql, &names);
    QVariantList bound;
    for (const QString &name : std::as_const(names))
        bound.append(values.value(name));
    program.onStatement(text, bound);
}

Partial sumOnProgramConnection(const QString &sql, const QVariantMap &values)
{
    platform::Query q(nullptr);
    q.setSql(sql);
    for (const QString &name : q.paramNames())
        q.bind(name, values.value(name));
    q.Open();
    const platform::Field &ultima = q.FieldByName(QStringLiteral("ultima"));
    return {q.FieldByName(QStringLiteral("anterior")).AsFloat(),
            ultima.IsNull() ? QDate() : ultima.AsDate()};
}

// What each source's rows of the list bring in and take out, summed as the
// server sums a column (in floating point) and rounded to the cent once per
// source.
void addPeriodTotals(const platform::Query &list, qsizetype sourceCount, Sums &sums)
{
    QList<double> in(sourceCount, 0.0);
    QList<double> out(sourceCount, 0.0);
    const int source = list.FieldByName(QStringLiteral("ordem")).index();
    const int entrada = list.FieldByName(QStringLiteral("entrada")).index();
    const int saida = list.FieldByName(QStringLiteral("saida")).index();
    for (int row = 0, rows = list.RecordCount(); row < rows; ++row) {
        const int i = list.valueAt(row, source).toInt();
        in[i] += list.valueAt(row, entrada).toDouble();
        out[i] += list.valueAt(row, saida).toDouble();
    }
    for (qsizetype i = 0; i < sourceCount; ++i) {
        sums.entradas += platform::Money::fromDouble(in.at(i));
        sums.saidas += platform::Money::fromDouble(out.at(i));
    }
}

} // namespace

Sums searchAlongside(platform::Query &list, const QList<Source> &sources, const QVariantMap &values)
{
    platform::Connection *program = platform::Connection::defaultConnection();
    const bool apart = program && !program->inTransaction();
    const QString programName = program ? program->database_().connectionName() : QString();
    QStringList statements;
    for (const Source &source : sources)
        statements.append(balanceSql({source}));
    std::vector<std::future<std::optional<Partial>>> running;
    if (apart && program->onStatement) {
        for (const QString &sql : std::as_const(statements))
            tellStatement(*program, sql, values);
    }
    if (apart) {
        for (const QString &sql : std::as_const(statements))
            running.push_back(std::async(std::launch::async, sumOnOwnConnection, programName, sql, values));
    }
    std::exception_ptr failure;
    try {
        list.Close();
        list.setSql(listSql(sources));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            list.bind(it.key(), it.value());
        list.Open();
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
        if (partial.ultima.isValid() && (!sums.ultima.isValid() || partial.ultima > sums.ultima))
            sums.ultima = partial.ultima;
    }
    addPeriodTotals(list, sources.size(), sums);
    return sums;
}

} // namespace cashsources
