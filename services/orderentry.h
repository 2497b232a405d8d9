#pragma once

#include <QtGlobal>

class QLineEdit;
namespace platform {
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

// Whether the figure in the field is one its rule takes; otherwise the box
// says why and the field takes the focus back, its text kept to be mended.
// Text that is no number at all is left to the field's own reading.
bool figureAccepted(QLineEdit *edit, const platform::TypedNumber &rule);

} // namespace services
