#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {
class PrintJob;
}

namespace purchases {

// What the printed purchase order reads, gathered by the window: the
// company's row, the order with its supplier's columns, and its lines with
// their products' (Referencia, codfabricante, descricao, qtde, und, vlunit,
// desconto, vlliq).
struct OrderPaper
{
    QVariantMap company;
    QVariantMap order;
    QList<QVariantMap> lines;
    QString login;
};

// The order on the usual 66 x 96 page: the company and supplier header on
// every page, the lines between the columns' bars (a page holds 41, the rest
// go on to the next page under the same header), and the totals by unit and
// amount under the last page's lines.
void printPurchaseOrder(platform::PrintJob &job, const OrderPaper &paper);

} // namespace purchases
