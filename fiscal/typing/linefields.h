#pragma once

#include "platform/numbers/money.h"

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

// The quantity and unit price fields of a line typed on the invoice and
// typed-order screens.
namespace linefields {

// The line being typed: its quantity and unit price, when both read as numbers.
std::optional<std::pair<double, platform::Money>> typedAmounts(const QLineEdit *quantity, const QLineEdit *price);
// The line's total under the fields, while both read as numbers.
void showLineTotal(const QLineEdit *quantity, const QLineEdit *price, QLabel *total);
// A quantity or price left empty or at zero becomes 1.
void quantityAtLeastOne(QLineEdit *quantity);
void priceAtLeastOne(QLineEdit *price);

} // namespace linefields
