#pragma once

#include <QString>

#include <optional>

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
    // The decimal mark the field's keys type: the comma, unless its window
    // writes its figures with the point. A text holding one point and no
    // comma reads the point as that mark there ("1.500" is one and a half).
    char16_t mark = u',';

    // A price, a cost or another amount: never negative, to the cent unless
    // its field keeps more.
    static constexpr TypedNumber amount(int decimals = 2) { return {decimals, false, kLargest}; }
    // A quantity of goods: never negative (0 is a real count), to the
    // thousandth unless its document keeps more (an incoming invoice keeps
    // four, the most the stock holds exactly).
    static constexpr TypedNumber quantity(int decimals = 3) { return {decimals, false, kLargest}; }
    // A count a person types (days of a term, installments, copies, a year):
    // a whole number, never negative, no larger than its field takes.
    static constexpr TypedNumber count(double largest = 2147483647) { return {0, false, largest}; }
};

// A number as a person types or pastes it, read the one way every screen
// reads it: the comma is the decimal mark and dots group thousands
// ("1.234,56"); a dot that cannot group thousands (not followed by exactly
// three digits up to the next dot, the comma or the end, after no digit, or
// after a first group of more than three digits) is the decimal mark a
// spreadsheet or the keypad writes ("1234.56", "1.5", ".500", "12.3456").
// Returns the text with the decimal comma and no dots, blanks around it
// dropped; nothing when it reads neither way ("1.2.3", "1,2.5", "1.23,4", two
// commas), so that a figure is refused rather than read a hundred or a
// thousand times too large.
std::optional<QString> typedNumberText(const QString &text);
// The same, in a field whose keys type `mark` as the decimal mark: with the
// point, a text of one point and no comma is read by its point as typed.
std::optional<QString> typedNumberText(const QString &text, char16_t mark);

// Why the typed text is no such number, in the words the user reads ("'-5'
// não é um valor válido: o valor não pode ser negativo."); empty when the rule
// takes it. The text is read by typedNumberText; blanks around it are ignored;
// an exponent ("1,5e3") is no figure a person types. Money::tryParseTyped
// takes what this takes with the rule of two decimals and a sign.
QString typedNumberError(const QString &text, const TypedNumber &rule);

// The number the text holds, or ConversionError with the message above.
double readTypedNumber(const QString &text, const TypedNumber &rule);

// "'12,345' não é um valor válido: informe o valor com até duas casas
// decimais.": the refusal of a figure with more decimals than its field keeps.
QString tooManyDecimals(const QString &text, int decimals);

// The decimals a display mask shows ("0.00" 2, "##,##0.000" 3, "#####" 0).
int decimalsOfMask(const QString &mask);

} // namespace platform
