#include "finance/reports/cashsources.h"

#include <QStringList>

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

} // namespace cashsources
