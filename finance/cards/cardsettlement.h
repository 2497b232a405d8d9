#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace finance::cards {

// What the card company pays of a gross amount at a fee rate in percent,
// truncated (never rounded up) to cents, as the database's TRUNCATE does.
// The SQL below and the lists read the same figure.
extern const char *const kNetOfTitle;

// Settles one open card title on the given day: the title becomes a cash
// receipt in the card's bank account and the card company's fee a paid
// payable, both or neither. Gives the refusal's text when nothing was written.
std::optional<QString> settleCardTitle(qint64 codrec, const QDate &day);

} // namespace finance::cards
