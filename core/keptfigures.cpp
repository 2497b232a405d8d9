// The figures the program keeps for itself in rows that windows edit, named
// here and nowhere else. Each is moved by the program's own writers while
// others work on the row, and no window works out what it posts from it: an
// edit of the row's other columns is written over them as they now are (see
// platform::declareKeptColumns), so that a sale at the counter never refuses
// the edit of a product's description. Any other column a dataset read must
// still hold what it read when the dataset posts. A column a window edits
// itself is checked when that window changes it, kept or not.

#include "platform/data/query.h"

namespace {

[[maybe_unused]] const bool declared = [] {
    // The stock writer's figures (core/stock/stockwriter.h): the physical
    // and fiscal stock and the average accounting cost, moved by every sale,
    // receipt and return; the day of the last sale, stamped by every order
    // saved, and of the last purchase, by every goods receipt.
    platform::declareKeptColumns(QStringLiteral("cadprod"),
                                 {QStringLiteral("qtestoque"), QStringLiteral("quota"),
                                  QStringLiteral("custocont"), QStringLiteral("dtultvenda"),
                                  QStringLiteral("dtultcompra")});
    // The customer's last visit and first service, stamped by the orders,
    // quotes and service orders saved for him.
    platform::declareKeptColumns(QStringLiteral("cadcliente"),
                                 {QStringLiteral("dtultvisita"), QStringLiteral("dtprimeiroservico")});
    // The document counters (core/numbering/, core/fiscal/accesskey.h),
    // moved by every invoice issued and every barcode drawn; only the
    // parameters window edits one, the next invoice's number, and then it
    // is checked as any column that window changes.
    platform::declareKeptColumns(QStringLiteral("cadparametos"),
                                 {QStringLiteral("numnota"), QStringLiteral("SeloFiscal"),
                                  QStringLiteral("BarrasAtual"), QStringLiteral("Num_Nfe")});
    // A purchase order's total over its lines, kept by the statement that
    // changes them.
    platform::declareKeptColumns(QStringLiteral("pedidocompra"), {QStringLiteral("Valor")});
    // A delivery load's production order, stamped by the production order
    // generator; the load's register and its assembly never type it.
    platform::declareKeptColumns(QStringLiteral("cadlote"), {QStringLiteral("codos")});
    return true;
}();

} // namespace
