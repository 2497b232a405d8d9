#pragma once

#include <QString>
#include <QVariant>

// What the stock analyses share.

// The clause that carries a product list ordered by description and code on
// after the last row read (platform::Query::setPaging with {"descricao",
// "codprod"}), for the products table under the alias given. A product
// without a description sorts first; after the last of those the others
// follow, so no row is left out.
QString productPageAfter(const QString &alias);

// How long a product's stock lasts: the current stock over its average sale,
// cut (not rounded) at the second decimal; empty while there is no average to
// divide by (no sale in the period, or an average of 0).
QString stockCover(const QVariant &stock, const QVariant &averageSale);
