#include "finance/reports/cashsources.h"

#include "platform/connection.h"
#include "platform/data/query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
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

namespace {

// One figure of a source's sums: "sum" or "max" of an expression over its rows.
struct Figure
{
    QString aggregate;
    QString expression;
    QString name;
};

// The rows of one source over `range` (a condition on its date), summed into
// `figures`: all at once, or by the combinations of its `keys`, each checked
// once against the registers.
QString sourceSum(const Source &s, const QString &from, const QString &range, const QList<Figure> &figures)
{
    QStringList inner;
    QStringList outer;
    for (const Figure &f : figures) {
        inner << QStringLiteral("%1(%2) %3").arg(f.aggregate, f.expression, f.name);
        outer << QStringLiteral("%1(%2) %2").arg(f.aggregate, f.name);
    }
    const QString where = s.sumWhere.isEmpty() ? s.where : s.sumWhere;
    if (s.keys.isEmpty())
        return QStringLiteral("select %1\nfrom %2 where %3 and %4").arg(inner.join(QStringLiteral(", ")), from, where, range);
    // The checks in HAVING stay with the groups: the server neither pushes
    // them down to each row nor joins the registers first.
    return QStringLiteral("select %1 from (\n"
                          "select %2, %3\n"
                          "from %4 where %5%6\n"
                          "group by %2 having %7) grupos")
        .arg(outer.join(QStringLiteral(", ")), s.keys, inner.join(QStringLiteral(", ")), from,
             s.sumWhere.isEmpty() ? QString() : s.sumWhere + QStringLiteral(" and "), range, s.keyChecks);
}

QString sourceBalance(const Source &s)
{
    if (!s.balance.isEmpty())
        return s.balance;
    return sourceSum(s, s.sumFrom.isEmpty() ? s.from : s.sumFrom, s.date + QStringLiteral(" < :d1"),
                     {{QStringLiteral("sum"), QStringLiteral("(%1) - (%2)").arg(s.in, s.out), QStringLiteral("anterior")},
                      {QStringLiteral("max"), s.date, QStringLiteral("ultima")}});
}

QString sourcePeriod(const Source &s)
{
    if (!s.period.isEmpty())
        return s.period;
    const QString from = !s.periodFrom.isEmpty() ? s.periodFrom : !s.sumFrom.isEmpty() ? s.sumFrom : s.from;
    return sourceSum(s, from, s.date + QStringLiteral(" between :d1 and :d2"),
                     {{QStringLiteral("sum"), s.in, QStringLiteral("entradas")},
                      {QStringLiteral("sum"), s.out, QStringLiteral("saidas")}});
}

} // namespace

QString balanceSql(const QList<Source> &sources)
{
    QStringList selects;
    for (const Source &s : sources)
        selects << sourceBalance(s);
    return QStringLiteral(
               "select ifnull(sum(anterior), 0) anterior, max(ultima) ultima\nfrom (\n") +
           selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\n) somas");
}

QString sumsSql(const Source &source)
{
    return QStringLiteral("select ifnull(b.anterior, 0) anterior, b.ultima,"
                          " ifnull(p.entradas, 0) entradas, ifnull(p.saidas, 0) saidas\n"
                          "from (\n%1\n) b\ncross join (\n%2\n) p")
        .arg(sourceBalance(source), sourcePeriod(source));
}

QString pagedListSql(const QList<Source> &sources)
{
    QStringList selects;
    for (int i = 0; i < sources.size(); ++i) {
        const Source &s = sources.at(i);
        // After the last row read: a later day, or the same day and a later
        // source, or the same source and a later key.
        const QString after = QStringLiteral("(:pagina = 0 or %1 > :apos_data or (%1 = :apos_data"
                                             " and (:apos_ordem < %2 or (:apos_ordem = %2 and %3 > :apos_lanc))))")
                                  .arg(s.date)
                                  .arg(i)
                                  .arg(s.key);
        QString select = QStringLiteral("(select %1, %2 ordem from %3 where %4 and %5 between :d1 and :d2 and %6")
                             .arg(s.columns)
                             .arg(i)
                             .arg(s.from, s.where, s.date, after);
        if (!s.groupBy.isEmpty())
            select += QStringLiteral(" group by ") + s.groupBy;
        select += QStringLiteral(" order by %1, %2 limit :linhas)").arg(s.date, s.key);
        selects << select;
    }
    return QStringLiteral("select * from (\n") + selects.join(QStringLiteral("\nunion all\n")) +
           QStringLiteral("\n) livro\norder by data, ordem, lanc\nlimit :linhas");
}

namespace {

// One source's figures; `entradas` and `saidas` only where its statement
// gives them (sumsSql).
struct Partial
{
    double anterior = 0;
    QDate ultima;
    double entradas = 0;
    double saidas = 0;
};

double named(const QSqlRecord &record, const char *name)
{
    const int i = record.indexOf(QLatin1StringView(name));
    return i < 0 ? 0.0 : record.value(i).toDouble();
}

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
                if (q.exec() && q.next()) {
                    const QSqlRecord row = q.record();
                    partial = Partial{named(row, "anterior"), row.value(QStringLiteral("ultima")).toDate(),
                                      named(row, "entradas"), named(row, "saidas")};
                }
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
    const auto amount = [&q](const char *name) {
        const platform::Field *f = q.FindField(QLatin1StringView(name));
        return f ? f->AsFloat() : 0.0;
    };
    return {amount("anterior"), ultima.IsNull() ? QDate() : ultima.AsDate(), amount("entradas"),
            amount("saidas")};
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

namespace {

// Opens `list` on `listText` while `statements` (one per source) are summed,
// each on a connection of its own when it can be (see searchAlongside), and
// gives their figures in the order of the statements.
QList<Partial> openAlongside(platform::Query &list, const QString &listText, const QStringList &statements,
                             const QVariantMap &values)
{
    platform::Connection *program = platform::Connection::defaultConnection();
    const bool apart = program && !program->inTransaction();
    const QString programName = program ? program->database_().connectionName() : QString();
    std::vector<std::future<std::optional<Partial>>> running;
    if (apart && program->onStatement) {
        for (const QString &sql : statements)
            tellStatement(*program, sql, values);
    }
    if (apart) {
        for (const QString &sql : statements)
            running.push_back(std::async(std::launch::async, sumOnOwnConnection, programName, sql, values));
    }
    std::exception_ptr failure;
    try {
        list.Close();
        list.setSql(listText);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            list.bind(it.key(), it.value());
        list.Open();
    } catch (...) {
        failure = std::current_exception();
    }
    QList<std::optional<Partial>> apartSums;
    for (auto &future : running)
        apartSums.append(future.get());
    if (failure)
        std::rethrow_exception(failure);

    QList<Partial> partials;
    for (int i = 0; i < statements.size(); ++i)
        partials.append(i < apartSums.size() && apartSums.at(i) ? *apartSums.at(i)
                                                                 : sumOnProgramConnection(statements.at(i), values));
    return partials;
}

void addBalance(const Partial &partial, Sums &sums)
{
    sums.anterior += platform::Money::fromDouble(partial.anterior);
    if (partial.ultima.isValid() && (!sums.ultima.isValid() || partial.ultima > sums.ultima))
        sums.ultima = partial.ultima;
}

} // namespace

Sums searchAlongside(platform::Query &list, const QList<Source> &sources, const QVariantMap &values)
{
    QStringList statements;
    for (const Source &source : sources)
        statements.append(balanceSql({source}));
    Sums sums;
    for (const Partial &partial : openAlongside(list, listSql(sources), statements, values))
        addBalance(partial, sums);
    addPeriodTotals(list, sources.size(), sums);
    return sums;
}

Sums searchPaged(platform::Query &list, const QList<Source> &sources, const QVariantMap &values)
{
    QStringList statements;
    for (const Source &source : sources)
        statements.append(sumsSql(source));
    Sums sums;
    // Each source's period rounded to the cent once, as the list's amounts
    // summed per source would be.
    for (const Partial &partial : openAlongside(list, pagedListSql(sources), statements, values)) {
        addBalance(partial, sums);
        sums.entradas += platform::Money::fromDouble(partial.entradas);
        sums.saidas += platform::Money::fromDouble(partial.saidas);
    }
    return sums;
}

} // namespace cashsources
