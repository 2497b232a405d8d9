#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Connection;
}

namespace finance {
class HolderLog;
}

// Receiving open titles at the cash desk.
namespace finance::cashdesk {

// The order numbers typed as "120, 121,122": each one a number; nullopt when
// any piece is not a whole number (an empty text gives no numbers).
std::optional<QList<qint64>> orderNumbers(const QString &typed);

enum class ReceiptOutcome {
    Received,
    Gone, // another cash desk settled or removed the title meanwhile
};

// Settles the title in full at its value, as cash, into `bank` (the
// duplicata bank for a bank duplicata, else the user's cash account), and
// logs it; one transaction.
ReceiptOutcome receiveInFull(const HolderLog &log, qint64 codrec, const QString &bank,
                             platform::Connection *connection = nullptr);

} // namespace finance::cashdesk
