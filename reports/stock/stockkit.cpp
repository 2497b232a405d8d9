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
    // Cut at the cent of the figure, not at the last bit of a binary fraction
    // (2,3 / 1 must stay 2,30, not fall to 2,29).
    const double scaled = stock.toDouble() / averageSale.toDouble() * 100;
    const double cover = std::trunc(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100;
    return platform::FormatFloat(u"##,##0.00"_s, cover);
}
