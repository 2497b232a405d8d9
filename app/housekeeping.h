#pragma once

#include <QString>

namespace platform {
class Connection;
}

// The data corrections and the daily stock snapshot that every start, login
// and exit runs. Set-based statements: each is one pass over its table,
// however many products there are.
namespace shell {

// Null physical stock to 0, physical stock 0 for products not for resale, and
// bank, cash box and account 1 for receivable titles that lack them.
void runStartupCorrections(platform::Connection &connection);

enum class SnapshotOutcome {
    AlreadyTaken, // today's rows exist
    NoProducts,   // no resale product to take
    Taken,
};

// The snapshot once the parameters asked for it: the products' null stock and
// cost figures become 0, then, unless today has its snapshot, today's rows
// with the server's date and time and the user (stock::snapshot::takeToday:
// a row for each resale product whose figures changed since the last one),
// in one transaction.
SnapshotOutcome takeStockSnapshot(platform::Connection &connection, const QString &userCode,
                                  const QString &login);

// The login's clean-ups: receivable titles without value, and customers
// without a name that no order, title or invoice refers to.
void deleteTitlesWithoutValue(platform::Connection &connection);
void deleteNamelessCustomers(platform::Connection &connection);

} // namespace shell
