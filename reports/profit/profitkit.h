#pragma once

#include "platform/data/datasetmodel.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

class QWidget;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// What the profit analyses share: the stored profit of the order lines of
// billed orders counted in statistics, averaged plainly over the lines of a
// group (a percentage is the average of the lines' percentages, not weighed
// by value or quantity).

// The averages of the lines billed between :d1 and :d2 of the products of
// section :codsecao, grouped by product, ordered by description.
QString sectionProductAveragesSql();
// The same averages grouped by section (products without a section count in none).
QString sectionAveragesSql();

// The averages per product of the lines a window has read already, as
// sectionProductAveragesSql() gives them for a section, without reading the lines again: `columns`
// hold codprod, descricao and the seven figures, and the lines come ordered
// by description and product (each product's lines one after another), which
// is the averages' order. A line without a figure is left out of that
// figure's average, which is empty when no line has it.
struct ProductAverages
{
    QSqlRecord columns; // codprod, descricao, then the seven figures
    std::vector<QVariantList> rows;
};
ProductAverages productAveragesOf(const QSqlRecord &columns, const std::vector<QVariantList> &lines);

// The seven averages' grid columns after the group's own, "Qtde" through `quantityMask`.
QList<platform::GridColumn> averageColumns(const QString &quantityMask);
// Their display formats on the dataset.
void setAverageFormats(platform::Query *query, const QString &quantityMask);
// The grid of the averages per product (code, description, the seven
// averages) filling `page`, on `averages`.
platform::DBGrid *productAveragesGrid(QWidget *page, platform::Query *averages);
