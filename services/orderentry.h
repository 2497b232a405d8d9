#pragma once

#include "platform/numbers/money.h"

#include <QtGlobal>

#include <functional>

class QLineEdit;
namespace platform {
class Query;
struct TypedNumber;
}

// What the quote and service order screens share: both are order rows of
// `pedido` with their lines, typed and deleted the same way.
namespace services {

// Deletes an order row that the cash desk has not billed, with its lines and
// movement rows, giving back first whatever those rows took from stock; one
// transaction, run again when the server refuses it for another
// workstation's. False, with nothing written, when the order was billed
// meanwhile.
bool deleteUnbilledOrder(qint64 numped);

// Posts a new order header. The number the server gave the row is read
// before its commit: should the commit be refused or its answer be lost,
// `lost` takes that number (the row may be kept while the screen holds no
// order, for dropLostHeader), the dataset gives the row up, `gaveUp` puts
// the screen back, and the error goes on to the caller.
void postNewHeader(platform::Query *header, qint64 &lost, const std::function<void()> &gaveUp);

// A new order header of `kind` ('O' quote, 'S' service order) whose
// commit's answer was lost: removed, once the server answers again, when it
// was kept and is still its user's, never billed, with no customer and no
// line (nothing else would ever remove it). One transaction, run again when
// the server refuses it.
void dropLostHeader(qint64 numped, const QString &kind);

// Whether the figure in the figure field (decimalField) is one its rule
// takes; otherwise the box says why and the field takes the focus back, its
// text kept to be mended. An empty field is left to the line's own steps.
bool figureAccepted(QLineEdit *edit);

// The figure a line field holds: a typed one as its field reads it
// (platform::ConversionError with the reason when it does not), one the
// screen worked out as it reads; an empty field 0.
platform::Money lineFigure(const QLineEdit *edit);

} // namespace services
