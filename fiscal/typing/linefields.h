#pragma once

#include "platform/numbers/money.h"

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

// The quantity and unit price fields of a line typed on the invoice and
// typed-order screens.
namespace linefields {

// Makes them figure fields: a quantity to the thousandth and a unit price to
// the cent, neither with a sign.
void figureFields(QLineEdit *quantity, QLineEdit *price);
// A product sold whole takes a whole quantity.
void wholeQuantity(QLineEdit *quantity, bool whole);
// The line being typed: its quantity and unit price, when both read as their
// fields take them.
std::optional<std::pair<double, platform::Money>> typedAmounts(const QLineEdit *quantity, const QLineEdit *price);
// Whether either field holds a figure it does not take: the box says why, and
// that field takes the focus with its text, to be mended.
bool refused(QLineEdit *quantity, QLineEdit *price);
// The line's total under the fields, while both read as numbers.
void showLineTotal(const QLineEdit *quantity, const QLineEdit *price, QLabel *total);
// A quantity or price left empty or at zero becomes 1; one that reads no
// way is left as typed, for its refusal.
void quantityAtLeastOne(QLineEdit *quantity);
void priceAtLeastOne(QLineEdit *price);

} // namespace linefields
