#pragma once

#include <QtGlobal>

namespace platform {
class Connection;
}

// The cancellation of an outgoing invoice, whatever builder made it: the
// fiscal stock its build moved is moved back (lowered again for an entry
// invoice, which raised it), the physical stock too where the build moved it
// (a "nota a negociar", a total return to a supplier), the header stamped with the date and the user,
// and the order it came from loses its invoice mark, all in one transaction
// that first locks the header, so a second cancellation finds the first.
namespace invoicing::cancellation {

enum class Outcome {
    Cancelled,
    AlreadyCancelled, // another workstation cancelled it meanwhile, or it was
    Transmitted,      // sent to the tax authority: no screen changes it
    Gone,
    GoodsReturned, // a "nota a negociar" whose goods came back by an entry: they are in the stock already
};

Outcome cancel(qint64 numtranssaida, platform::Connection *connection = nullptr);

} // namespace invoicing::cancellation
