#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "platform/data/rowasread.h"

namespace finance::cards {

// What the card company pays of a gross amount at a fee rate in percent,
// truncated (never rounded up) to cents, as the database's TRUNCATE does.
// The SQL below and the lists read the same figure.
extern const char *const kNetOfTitle;

// Settles one open card title on the given day: the title becomes a cash
// receipt in the card's bank account and the card company's fee a paid
// payable, both or neither, only over the title as the list showed it
// (`title`: its value, fee and dates; platform/data/rowasread.h). Gives the
// refusal's text when nothing was written.
std::optional<QString> settleCardTitle(platform::sql::RowAsRead title, const QDate &day);

} // namespace finance::cards
