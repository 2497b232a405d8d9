#pragma once

#include "platform/numbers/conversionerror.h"
#include "platform/numbers/money.h"

#include <QString>

#include <optional>

namespace platform {

// Number text in the display-mask language the screens and printouts use. No process-wide decimal
// separator exists: every conversion takes its separators, pt-BR by default
// (',' decimal, '.' thousands). Pass QChar() as thousandsSep for none.

// Formats with a mask such as "##,##0.00", ",0.00;-,0.00", "000000",
// "R$ ##,##0.00" or "##,##0.00 %":
//   0 digit or zero, # digit or nothing, the first '.' the decimal point, any ','
//   left of it groups thousands, 'text' and "text" literal, anything else literal;
//   up to three ';' sections: positive;negative;zero. A negative value without
//   a negative section gets '-' in front of everything. Extra integer digits go
//   where the first placeholder is.
// Rounding is half away from zero on the decimal value (a double is read as its
// 15 significant digits, so 2.675 shows 2,68). A value that rounds to zero is
// shown with the zero section, or the first one, never as "-0,00".
// Exponent masks (E+00) are not supported: E is literal text.
QString FormatFloat(const QString &mask, double value, QChar decimalSep = u',',
                    QChar thousandsSep = u'.');
QString FormatFloat(const QString &mask, Money value, QChar decimalSep = u',',
                    QChar thousandsSep = u'.');

// General number format: at most 15 significant digits, no thousands separator,
// no trailing zeros (2,5; 0,3; 1234); exponent form ("1E15", "1,5E-6") only
// from 1E15 upwards or below 0,00001.
QString FloatToStr(double value, QChar decimalSep = u',');
QString FloatToStr(Money value, QChar decimalSep = u',');

// The value rounded half away from zero to `decimals` places, as
// FormatFloat("0.00", value) shows it (2.675 gives 2.68).
double RoundDecimal(double value, int decimals);

// Reads "-12,5", " 3 ", "1,5E3" with the given decimal separator and no
// thousands separators; throws ConversionError ("'abc' não é um valor numérico
// válido") on anything else, the empty text included.
double StrToFloat(const QString &text, QChar decimalSep = u',');
std::optional<double> TryStrToFloat(const QString &text, QChar decimalSep = u',');

// Reads a whole number of the int range, blanks around it allowed; throws
// ConversionError ("'abc' não é um número inteiro válido").
int StrToInt(const QString &text);
std::optional<int> TryStrToInt(const QString &text);

} // namespace platform
