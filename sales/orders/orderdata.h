#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"

#include <QString>
#include <QVariantMap>

// The selected row of the orders list: what its printouts and commands take.
struct ListedOrder
{
    qint64 numped = 0;
    qint64 codcli = 0;
    QString cliente{};
    platform::Money vlliquido{};
    qint64 codfunc = 0;
    QString status{};     // 'O' quote, 'V' sale, 'S' service order
    QString tipopedido{}; // 'O', 'S', 'V', and the product sales form's 'I', 'E', 'P'
    QString vendaBruto{}; // 'N' plated or accessory, 'S' gross, 'K' wholesale
};

// Every row of the statement, its values bound by name, read once for a
// printout or an export.
platform::TableRows readRows(const QString &sql, const QVariantMap &values = {});
// The first row of the statement as values by column name; empty when none.
QVariantMap readFirstRow(const QString &sql, const QVariantMap &values = {});
// Values by name as the one row a printout's cells read besides its lines.
platform::TableRows recordRows(const QVariantMap &values);

// What the lines of an order are read for: the order documents, the service
// order (its own bath index per line), the photo printouts (the photo file by
// reference) and the spreadsheet export.
enum class LinesFor { Documents, Service, Photos, Export };
// The order's lines with its header, customer and products, one row per line
// (:numped, :fotos the parameters' photo folder). The gross-sale kind chooses
// the description, the gold index and the order: 'S' "BRUTO - " and no gold
// index, 'K' "ATACADO - ", no gold index, by section and price; anything else
// by reference and description.
QString orderLinesSql(const QString &vendaBruto, LinesFor use);

// The order with its customer: the header block of every order document.
QVariantMap readOrderHeader(qint64 numped);

// The order's net, discount and gross totals (TotalLiquido, Desconto,
// totalBruto). A line of the product sales form ('I', 'E', 'P') keeps its
// discount as money per unit; any other line as a percentage of its price,
// where a whole discount (100) leaves the line's price as its gross.
QVariantMap readOrderTotals(qint64 numped, const QString &tipopedido);

// The product sales form's orders keep their lines' discount as money per unit.
bool discountPerUnit(const QString &tipopedido);
