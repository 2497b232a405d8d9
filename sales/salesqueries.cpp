#include "sales/salesqueries.h"

namespace salesql {

namespace {

// The profit percents are cut, not rounded, to three decimals, on the lines'
// decimal figures; an order without lines has every figure 0. A line's profit
// (vllucro, vllucroreal) is that of its whole quantity, so its cost of sale is
// its price times its quantity less that profit.
constexpr auto kHeaderFigures = R"(
       ifnull(sum(pedidoitens.vlliq), 0) TotalLiquido,
       ifnull(sum(pedidoitens.vlcusto), 0) vlcusto,
       ifnull(sum(pedidoitens.vlcomissao), 0) vlcomissao,
       ifnull(sum(pedidoitens.qt * pedidoitens.punit - pedidoitens.vllucro), 0) VLPCUSTOVENDA,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * cast(pedidoitens.punit as decimal(20, 6))
                              - cast(pedidoitens.vllucro as decimal(20, 6)))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCRO,
       ifnull(sum(pedidoitens.qt * pedidoitens.punit - pedidoitens.vllucroreal), 0)
           VLPCUSTOVENDAREAL,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * cast(pedidoitens.punit as decimal(20, 6))
                              - cast(pedidoitens.vllucroreal as decimal(20, 6)))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCROREAL
from pedidoitens
)";

} // namespace

QString orderTotals(const char *own, const char *joins)
{
    return QStringLiteral("select ") + QString::fromLatin1(own).trimmed() + QStringLiteral(",") +
           QString::fromLatin1(kHeaderFigures) + QString::fromLatin1(joins).trimmed() +
           QStringLiteral("\nwhere pedidoitens.numped = :numped");
}

} // namespace salesql
