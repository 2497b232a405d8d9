#pragma once

#include "platform/data/datasetmodel.h"

#include <QList>
#include <QString>

namespace platform {
class Query;
}

// What the profit analyses share: the stored profit of the order lines of
// billed orders counted in statistics, averaged plainly over the lines of a
// group (a percentage is the average of the lines' percentages, not weighed
// by value or quantity).

// The averages of the lines billed between :d1 and :d2, grouped by product,
// ordered by description. `condition` narrows the products ("and
// pr.codsecao = :codsecao"), or is empty.
QString productAveragesSql(const QString &condition = {});
// The same averages grouped by section (products without a section count in none).
QString sectionAveragesSql();

// The seven averages' grid columns after the group's own, "Qtde" through `quantityMask`.
QList<platform::GridColumn> averageColumns(const QString &quantityMask);
// Their display formats on the dataset.
void setAverageFormats(platform::Query *query, const QString &quantityMask);
