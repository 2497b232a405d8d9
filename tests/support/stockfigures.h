#pragma once

#include "tests/support/testsupport.h"

#include "core/stock/stockwriter.h"

#include <QList>

// A product's stock brought to the figure a test needs through the one stock
// writer, never by writing the column, so that stock stays its opening
// figure plus its movements in every test as in the program.
namespace tests {

inline stock::Quantity storedStock(const char *column, qint64 codprod)
{
    return stock::Quantity::parse(
        scalar(QStringLiteral("select ifnull(%1, 0) from cadprod where codprod = ?").arg(QLatin1StringView(column)),
               {codprod})
            .toString(),
        u'.');
}

// The fiscal stock, which keeps no movement rows, moved by the difference.
inline void fiscalStockTo(qint64 codprod, stock::Quantity figure)
{
    stock::moveFiscal(codprod, figure - storedStock("quota", codprod), {.products = stock::Products::Every});
}

// The physical stock of resale products raised to `figure` as a receipt of
// supplier `codfornec` raises it, with its 'EM' rows.
inline void physicalStockTo(const QList<qint64> &codprods, stock::Quantity figure, const QVariant &codfornec)
{
    stock::Receipt receipt{.numnota = 1, .codfornec = codfornec};
    for (const qint64 codprod : codprods)
        receipt.lines.append({codprod, figure - storedStock("qtestoque", codprod), 0.0});
    stock::receivePhysical(receipt);
}

} // namespace tests
