#pragma once

#include "platform/numbers/money.h"

#include <optional>

// The arithmetic of the counter sale screen, apart from its window.
namespace countersale {

using platform::Money;

// The discount a negotiated price below the list price gives, in percent of
// the list price; none (nullopt) at or above it, or without a list price.
std::optional<Money> discountPercent(Money listPrice, Money price);

// The commission rate of a line: the attendant's special rate when above 0,
// the product's own rate when the special rate is 0 or unset; a negative
// special rate sells nothing (nullopt).
std::optional<Money> commissionRate(std::optional<Money> specialRate, Money productRate);

} // namespace countersale
