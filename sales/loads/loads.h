#pragma once

#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Delivery loads: the orders that leave together on one trip, what was put
// on the vehicle and what the trip cost. A load is open while it has no
// conclusion date and no production order; only an open load takes orders
// or is cancelled. The rules here are the ones two workstations can meet
// in: each runs in one transaction that reads the load again under lock.
namespace loads {

// The open loads, by code (the assembly's box) or by name (cancellation).
extern const char *const kOpenLoadsByCode;
extern const char *const kOpenLoadsByName;

// The message for an operation that needs a load and has none.
QString noLoadChosen();

// The current load as the windows opened for it read it: the code, "0" or
// empty for none.
bool isLoad(const QString &code);

enum class Joining {
    Joined,
    LoadNotOpen, // cancelled, closed or put in production meanwhile
    OrderTaken,  // on a load already, or no longer there
};
// Puts the order, with every line, on the load.
Joining assignOrder(qint64 codlote, qint64 numped);

// Takes the order, with every line, off the load; false when it was no longer
// on it.
bool releaseOrder(qint64 codlote, qint64 numped);

enum class Cancelling { Cancelled, NotOpen };
// Releases every order of the load and deletes it. The goods loaded and the
// trip's payables stay as they were.
Cancelling cancelLoad(qint64 codlote);

// A line of goods loaded, unless the product is on the load already or the
// load was cancelled meanwhile.
enum class Loading { Loaded, AlreadyOnLoad, LoadGone };
Loading loadProduct(qint64 codlote, qint64 codprod, double qtde, platform::Money preco);

// What the clerk is told when the load a window works for was cancelled at
// another workstation (a line of goods, a trip's payable).
QString loadGone(qint64 codlote);

// A quantity as typed on the loading screen ("2,5"), to the thousandth and
// within what the load's column keeps; anything else throws ConversionError
// with the words the user reads. Zero and below are the screen's to refuse,
// with its own message, so the rule takes a sign.
platform::TypedNumber typedQuantityRule();
double typedQuantity(const QString &text);

} // namespace loads
