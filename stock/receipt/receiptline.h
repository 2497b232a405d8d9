#pragma once

#include "platform/numbers/typednumber.h"

#include <QString>

// One product line of a goods receipt as the clerk types it, and what it
// comes to per unit: its taxes, its total and its accounting cost.
namespace receipt {

// The line fields as typed, with the decimal comma. A rate typed as "0" (or
// left empty) means the tax does not apply: its base is 0 too. "0,0" is not
// "0": the tax applies and comes to 0.
struct LineTyping
{
    QString qt;
    QString price;
    QString discount;
    QString freight;
    QString icms;
    QString ipi;
    QString substitution;
    QString pis;
    QString cofins;
    QString advance;
    QString difference;
};

// Per unit unless said otherwise; the rates in percent.
struct LineFigures
{
    double qt = 0;
    double price = 0;
    double discount = 0;         // D
    double freight = 0;          // F
    double advance = 0;          // the advance ICMS
    double difference = 0;       // the rate difference
    double ipi = 0;              // I
    double ipiBase = 0;
    double substitution = 0;     // S
    double substitutionBase = 0;
    double icmsBase = 0;
    double pis = 0;
    double pisBase = 0;
    double cofins = 0;
    double cofinsBase = 0;
    double total = 0;            // the whole line
    double accountingCost = 0;   // vlcustocont
};

// What each typed figure of a line may hold: the quantity with the four
// decimals an electronic invoice gives it and the stock keeps exactly, the
// unit price with the ten an electronic invoice allows, the rates in percent
// with four, a discount of at most the whole price. None is negative.
inline constexpr platform::TypedNumber kQuantityRule = platform::TypedNumber::quantity(4);
inline constexpr platform::TypedNumber kPriceRule = platform::TypedNumber::amount(10);
inline constexpr platform::TypedNumber kRateRule = platform::TypedNumber::amount(4);
inline constexpr platform::TypedNumber kDiscountRule{4, false, 100};

// Why the typed text is no figure the rule takes, in the words the user
// reads; empty when it is one. The text is read as every typed number is
// (platform::typedNumberText); an empty text is 0.
QString typedError(const QString &text, const platform::TypedNumber &rule);

// A number as typed, read as every typed number is; an empty text is 0. Judge it with typedError first: text that is no number
// reads as 0 here.
double typedNumber(const QString &text);

// Whether a typed rate says the tax applies (neither empty nor "0").
bool applies(const QString &rate);

// The line's figures. The freight enters the line total only when the
// document carries freight (`documentFreight`), but always enters the cost.
LineFigures computeLine(const LineTyping &typing, bool documentFreight);

// Whether the line's total and unit cost stay within what an amount may be:
// figures each within their field may still multiply past it.
bool withinRange(const LineFigures &figures);

} // namespace receipt
