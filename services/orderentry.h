#pragma once

#include "platform/numbers/money.h"

#include <QtGlobal>

class QLineEdit;

// What the quote and service order screens share: both are order rows of
// `pedido` with their lines, typed and deleted the same way.
namespace services {

// Deletes an order row that the cash desk has not billed, with its lines and
// movement rows, giving back first whatever those rows took from stock; one
// transaction, run again when the server refuses it for another
// workstation's. False, with nothing written, when the order was billed
// meanwhile.
bool deleteUnbilledOrder(qint64 numped);

// How a refused write of a line names its figures: a line deleted on screen
// and changed at another workstation meanwhile is told by the figure that
// changed, as shown and now.
void declareLineFigures();

// Whether the figure in the figure field (decimalField) is one its rule
// takes; otherwise the box says why and the field takes the focus back, its
// text kept to be mended. An empty field is left to the line's own steps.
bool figureAccepted(QLineEdit *edit);

// The figure a line field holds: a typed one as its field reads it
// (platform::ConversionError with the reason when it does not), one the
// screen worked out as it reads; an empty field 0.
platform::Money lineFigure(const QLineEdit *edit);

} // namespace services
