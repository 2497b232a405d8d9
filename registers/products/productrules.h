#pragma once

#include <QString>

#include <optional>

// Small rules of the product screen that take and return values.
namespace productrules {

// The reference proposed for a new product of a section: the highest reference
// of that abbreviation plus one, with four digits at least (AN0041 -> AN0042,
// AN9999 -> AN10000). A section without references yet starts at 0001; a
// highest reference whose number does not read gives nothing.
std::optional<QString> nextReference(const QString &abbreviation, const QString &highest);

// EAN-13 barcode drawn from the counter: the counter without leading zeros and
// its check digit. Empty when the counter is not 1 to 12 digits.
QString barcodeFromCounter(qint64 counter);

// The photo file of a product: its reference and ".jpg". A reference that
// could leave the photo folder (path separators, "..", a drive) or is empty
// gives nothing.
std::optional<QString> photoFileName(const QString &reference);

} // namespace productrules
