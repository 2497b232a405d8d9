#include "reports/stock/stockkit.h"

#include "platform/numbers/format.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString productPageAfter(const QString &alias)
{
    return uR"sql(  and (:pagina = 0 or %1.descricao > :apos_descricao
       or (%1.descricao <=> :apos_descricao and %1.codprod > :apos_codprod)
       or (:apos_descricao is null and %1.descricao is not null))
)sql"_s.arg(alias);
}

QString stockCover(const QVariant &stock, const QVariant &averageSale)
{
    if (averageSale.isNull() || averageSale.toDouble() == 0)
        return {};
    // Cut at the hundredth of the exact quotient of the two decimal figures,
    // not at the last bit of a binary fraction (2,3 / 1 stays 2,30).
    const platform::Money dividend = platform::Money::fromDouble(stock.toDouble());
    const platform::Money divisor = platform::Money::fromDouble(averageSale.toDouble());
    if (divisor.isZero())
        return {};
    __extension__ typedef __int128 Wide;
    const qint64 hundredths = qint64(Wide(dividend.raw()) * 100 / divisor.raw());
    return platform::FormatFloat(u"##,##0.00"_s, double(hundredths) / 100);
}
