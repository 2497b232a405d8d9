/*
 * Supplies the averages of the profit figures per product and per section, and the columns and
 * formats that display them. Both SQL builders wrap kLinesPerProduct, which reduces the period's
 * lines to one row of sums and counts per product; the caller binds :d1 and :d2, and :codsecao too
 * for one section's products. productAveragesOf() works out the averages in memory from lines
 * already read. The seven figure names tie these paths together: SQL aliases, result columns, grid
 * columns and display formats must agree on them.
 */
#include "reports/profit/profitkit.h"

#include "app/tfrmmodelo.h"
#include "platform/data/query.h"

#include <QVBoxLayout>

#include <QSqlField>

#include <algorithm>
#include <iterator>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The period's lines per product, read from the billed orders counted in
// statistics through the indexes that hold every column read: each figure's
// sum and the number of lines that have it, so that a group of products
// averages its lines as avg() would (a line without the figure left out).
constexpr auto kLinesPerProduct = R"sql(select i.codprod,
              sum(i.punit) s_punit, count(i.punit) n_punit, sum(i.qt) s_qt, count(i.qt) n_qt,
              sum(i.vlliq) s_vlliq, count(i.vlliq) n_vlliq, sum(i.vllucro) s_vllucro, count(i.vllucro) n_vllucro,
              sum(i.perlucro) s_perlucro, count(i.perlucro) n_perlucro,
              sum(i.vllucroreal) s_vllucroreal, count(i.vllucroreal) n_vllucroreal,
              sum(i.perlucroreal) s_perlucroreal, count(i.perlucroreal) n_perlucroreal
      from pedido p force index (ix_pedido_estatistica_fatura)
      join pedidoitens i force index (ix_pedidoitens_lucro) on i.numped = p.numped
      where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2
      group by i.codprod)sql";

// The averages over the products of a group, from their sums and counts.
constexpr auto kAverages = R"sql(sum(l.s_punit) / sum(l.n_punit) punit, sum(l.s_qt) / sum(l.n_qt) qt,
       sum(l.s_vlliq) / sum(l.n_vlliq) vlliq, sum(l.s_vllucro) / sum(l.n_vllucro) vllucro,
       sum(l.s_perlucro) / sum(l.n_perlucro) perlucro, sum(l.s_vllucroreal) / sum(l.n_vllucroreal) vllucroreal,
       sum(l.s_perlucroreal) / sum(l.n_perlucroreal) perlucroreal)sql";

// The same averages over one product's row.
constexpr auto kProductAverages = R"sql(l.s_punit / l.n_punit punit, l.s_qt / l.n_qt qt,
       l.s_vlliq / l.n_vlliq vlliq, l.s_vllucro / l.n_vllucro vllucro,
       l.s_perlucro / l.n_perlucro perlucro, l.s_vllucroreal / l.n_vllucroreal vllucroreal,
       l.s_perlucroreal / l.n_perlucroreal perlucroreal)sql";

// Percentages show three decimals, amounts two.
const QString MoneyMask = u"##,##0.00"_s;
const QString PercentMask = u"##,##0.000 %"_s;

} // namespace

// The straight_join makes MySQL read the summed lines first and then look up each product. A
// figure that no line has gives null, since its sum is null.
QString sectionProductAveragesSql()
{
    // The lines are already one row per product: each average is that row's
    // sum over its count, with no second grouping (which cost the month's
    // averages a third of their time).
    return u"select straight_join pr.codprod, pr.descricao, %1\n"
           "from (%2) l\n"
           "join cadprod pr force index (ix_cadprod_classe) on pr.codprod = l.codprod\n"
           "where pr.codsecao = :codsecao\n"
           "order by pr.descricao, pr.codprod"_s.arg(QString::fromUtf8(kProductAverages),
                                                     QString::fromUtf8(kLinesPerProduct));
}

// Sums and counts are added up before dividing, so each line weighs the same. With one product of
// two lines summing 10 and another of one line worth 20, the section's average is 30 / 3 = 10, not
// the 12.5 that averaging 5 and 20 would give.
QString sectionAveragesSql()
{
    return u"select straight_join se.codsecao, se.secao, %1\n"
           "from (%2) l\n"
           "join cadprod pr force index (ix_cadprod_classe) on pr.codprod = l.codprod\n"
           "join cadsecao se on se.codsecao = pr.codsecao\n"
           "group by se.codsecao, se.secao\n"
           "order by se.secao, se.codsecao"_s.arg(QString::fromUtf8(kAverages), QString::fromUtf8(kLinesPerProduct));
}

// Makes one pass over the lines and closes a group whenever the product changes. The nine columns
// must all be present, as their positions are used directly as indexes. Without lines the result
// has its columns but no rows.
ProductAverages productAveragesOf(const QSqlRecord &columns, const std::vector<QVariantList> &lines)
{
    static const char *const figures[] = {"punit", "qt", "vlliq", "vllucro", "perlucro", "vllucroreal",
                                          "perlucroreal"};
    constexpr int kFigures = int(std::size(figures));
    ProductAverages out;
    const int product = columns.indexOf(u"codprod"_s);
    const int description = columns.indexOf(u"descricao"_s);
    int figure[kFigures];
    out.columns.append(columns.field(product));
    out.columns.append(columns.field(description));
    for (int f = 0; f < kFigures; ++f) {
        figure[f] = columns.indexOf(QString::fromLatin1(figures[f]));
        out.columns.append(QSqlField(QString::fromLatin1(figures[f]), QMetaType(QMetaType::Double)));
    }
    // As avg() sums them: in doubles, over the lines that have the figure.
    double sum[kFigures];
    qint64 count[kFigures];
    // Writes the finished group in the order of out.columns. The code and description come from
    // the group's first line, and a count of zero gives a null double, which also avoids dividing
    // by zero.
    auto close = [&](const QVariantList &first) {
        QVariantList row;
        row.reserve(2 + kFigures);
        row.append(first[product]);
        row.append(first[description]);
        for (int f = 0; f < kFigures; ++f)
            row.append(count[f] == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(sum[f] / double(count[f])));
        out.rows.push_back(std::move(row));
    };
    const QVariantList *first = nullptr;
    for (const QVariantList &line : lines) {
        // Only neighbouring lines are compared, so a product whose lines were split up would come
        // out as two rows. The pointer to the group's first line stays valid because the lines are
        // not changed here.
        if (!first || line[product] != (*first)[product]) {
            if (first)
                close(*first);
            first = &line;
            std::fill(std::begin(sum), std::end(sum), 0.0);
            std::fill(std::begin(count), std::end(count), 0);
        }
        for (int f = 0; f < kFigures; ++f) {
            // A null adds to neither sum nor count: quantities 2, null and 4 give 6 / 2 = 3, where
            // counting the null as zero would give 2.
            const QVariant &v = line[figure[f]];
            if (!v.isNull()) {
                sum[f] += v.toDouble();
                ++count[f];
            }
        }
    }
    // The loop closes a group only when the next one starts, so the last is still open here.
    if (first)
        close(*first);
    return out;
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

// An empty quantity mask leaves the format of qt as it was; the other six figures get theirs
// regardless.
void setAverageFormats(Query *query, const QString &quantityMask)
{
    for (const char *field : {"punit", "vlliq", "vllucro", "vllucroreal"})
        query->setDisplayFormat(QString::fromLatin1(field), MoneyMask);
    for (const char *field : {"perlucro", "perlucroreal"})
        query->setDisplayFormat(QString::fromLatin1(field), PercentMask);
    if (!quantityMask.isEmpty())
        query->setDisplayFormat(u"qt"_s, quantityMask);
}

// The page must not have a layout yet, since this gives it one. The averages need codprod and
// descricao besides the seven figures, as sectionProductAveragesSql() and productAveragesOf()
// provide them.
platform::DBGrid *productAveragesGrid(QWidget *page, platform::Query *averages)
{
    auto *grid = new platform::DBGrid(page);
    grid->setObjectName(QStringLiteral("grdMedProd"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setDataset(averages, QList<platform::GridColumn>{gridColumn(QStringLiteral("codprod"),
                                                                      QStringLiteral("Código"), 60),
                                                           gridColumn(QStringLiteral("descricao"),
                                                                      QStringLiteral("Descrição"), 240)} +
                                   averageColumns(QStringLiteral("##,##0.00")));
    (new QVBoxLayout(page))->addWidget(grid);
    return grid;
}
