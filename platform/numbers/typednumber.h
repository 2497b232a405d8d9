#pragma once

#include <QString>

namespace platform {

// What a figure typed by a user may be: the decimals its field keeps, whether a
// value below zero means anything there, and the largest value the field makes
// sense of. Screens judge their typed figures by one of these, so that every
// screen refuses alike, and in the same words, what no shop can mean.
struct TypedNumber
{
    // The widest quantity and amount the database keeps (decimal(15,3)).
    static constexpr double kLargest = 999999999999.999;

    int decimals = 2;
    bool negative = false;
    double largest = kLargest;

    // A price, a cost or another amount: never negative, to the cent unless
    // its field keeps more.
    static constexpr TypedNumber amount(int decimals = 2) { return {decimals, false, kLargest}; }
    // A quantity of goods: never negative (0 is a real count), to the
    // thousandth unless its document keeps more (an incoming invoice keeps
    // four, the most the stock holds exactly).
    static constexpr TypedNumber quantity(int decimals = 3) { return {decimals, false, kLargest}; }
};

// Why the typed text is no such number, in the words the user reads ("'-5'
// não é um valor válido: o valor não pode ser negativo."); empty when the rule
// takes it. The text has the decimal comma and no thousands dots (the caller
// strips them as its field reads them); blanks around it are ignored.
QString typedNumberError(const QString &text, const TypedNumber &rule);

// The number the text holds, or ConversionError with the message above.
double readTypedNumber(const QString &text, const TypedNumber &rule);

// "'12,345' não é um valor válido: informe o valor com até duas casas
// decimais.": the refusal of a figure with more decimals than its field keeps.
QString tooManyDecimals(const QString &text, int decimals);

// The decimals a display mask shows ("0.00" 2, "##,##0.000" 3, "#####" 0).
int decimalsOfMask(const QString &mask);

} // namespace platform
