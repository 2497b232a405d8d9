#include "reports/profit/profitkit.h"

#include "app/tfrmmodelo.h"
#include "platform/data/query.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kAverages = R"sql(avg(i.punit) punit, avg(i.qt) qt, avg(i.vlliq) vlliq, avg(i.vllucro) vllucro,
       avg(i.perlucro) perlucro, avg(i.vllucroreal) vllucroreal, avg(i.perlucroreal) perlucroreal)sql";

// The period's lines, reached through the billed orders counted in statistics.
constexpr auto kLinesOfPeriod = R"sql(from pedido p force index (ix_pedido_estatistica_fatura)
join pedidoitens i on i.numped = p.numped
join cadprod pr on pr.codprod = i.codprod)sql";

const QString MoneyMask = u"##,##0.00"_s;
const QString PercentMask = u"##,##0.000 %"_s;

} // namespace

QString productAveragesSql(const QString &condition)
{
    return u"select straight_join pr.codprod, pr.descricao, %1\n%2\n"
           "where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2 %3\n"
           "group by pr.codprod, pr.descricao\n"
           "order by pr.descricao, pr.codprod"_s.arg(QString::fromUtf8(kAverages), QString::fromUtf8(kLinesOfPeriod),
                                                     condition);
}

QString sectionAveragesSql()
{
    return u"select straight_join se.codsecao, se.secao, %1\n%2\n"
           "join cadsecao se on se.codsecao = pr.codsecao\n"
           "where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2\n"
           "group by se.codsecao, se.secao\n"
           "order by se.secao, se.codsecao"_s.arg(QString::fromUtf8(kAverages), QString::fromUtf8(kLinesOfPeriod));
}

QList<GridColumn> averageColumns(const QString &quantityMask)
{
    return {gridColumn(u"punit"_s, u"Preço Venda"_s, 90, MoneyMask),
            gridColumn(u"qt"_s, u"Qtde"_s, 70, quantityMask),
            gridColumn(u"vlliq"_s, u"Valor Total"_s, 90, MoneyMask),
            gridColumn(u"vllucro"_s, u"Valor Lucro"_s, 90, MoneyMask),
            gridColumn(u"perlucro"_s, u"% Lucro"_s, 90, PercentMask),
            gridColumn(u"vllucroreal"_s, u"Vl Lucro Real"_s, 90, MoneyMask),
            gridColumn(u"perlucroreal"_s, u"% Lucro Real"_s, 90, PercentMask)};
}

void setAverageFormats(Query *query, const QString &quantityMask)
{
    for (const char *field : {"punit", "vlliq", "vllucro", "vllucroreal"})
        query->setDisplayFormat(QString::fromLatin1(field), MoneyMask);
    for (const char *field : {"perlucro", "perlucroreal"})
        query->setDisplayFormat(QString::fromLatin1(field), PercentMask);
    if (!quantityMask.isEmpty())
        query->setDisplayFormat(u"qt"_s, quantityMask);
}
