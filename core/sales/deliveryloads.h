#pragma once

#include <QtGlobal>

#include <stdexcept>

namespace platform {
class Connection;
class Query;
} // namespace platform

// Delivery loads as the documents that join them meet them: an order started
// for the current load, a line of goods put on it, a trip's payable. The load
// is read again under a lock in the transaction that writes what joins it, so
// that a cancellation at another workstation either waits for that write (and
// then releases the new order with the others) or is seen: nothing is left
// pointing at a load that is gone.
namespace orders {

// The load still takes orders (no conclusion date, no production order),
// locked until the transaction ends. A cancellation, which locks it for its
// own change, waits meanwhile, and so does the assembly's change of the same
// load.
bool lockOpenLoad(qint64 codlote, platform::Connection *connection = nullptr);

// The load is still there, whatever its state, held until the transaction
// ends: what was loaded and what the trip cost stay with a load that went to
// production or was closed, never with one that was cancelled.
bool holdLoad(qint64 codlote, platform::Connection *connection = nullptr);

// A new order, line of goods or payable was to join a load that another
// workstation cancelled (or, for an order, closed or put into production)
// since the window took it as current: nothing of it was written.
class LoadNotOpen : public std::runtime_error
{
public:
    explicit LoadNotOpen(qint64 codlote)
        : std::runtime_error("carregamento fechado"), m_codlote(codlote)
    {
    }
    qint64 codlote() const { return m_codlote; }

private:
    qint64 m_codlote;
};

// For the Post of a new order header (its BeforePost): the load its `lote`
// names, when it names one, must still take orders; throws LoadNotOpen when
// it does not.
void requireOpenLoadOfNewHeader(platform::Query &header);

} // namespace orders
