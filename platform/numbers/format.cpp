/*
 * Writes numbers by a mask or in a general form, and reads typed numbers back. A double or a Money
 * value first becomes DecimalDigits, so rounding and layout work on decimal digits. A mask is
 * split into sections and measured once per thread, then the sign and the rounded value choose the
 * section that is filled in. Reading goes the other way: plainNumber() checks the text and
 * rewrites it with a point, and std::from_chars converts it.
 */
#include "platform/numbers/format.h"

#include "platform/numbers/decimaldigits.h"

#include <QHash>

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace platform {

using detail::DecimalDigits;

namespace {

// The sections of a mask, split on ';' outside quoted text.
QStringList maskSections(const QString &mask)
{
    // The quotes stay in the sections because scanSection() and applySection() must skip quoted
    // text again. Even an empty mask gives one section, so index 0 always exists.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// What a section asks of the number, counted over its digit placeholders.
struct SectionShape
{
    // For "#,##0.00" there are six placeholders, four of them before the point, the first '0' at
    // index 3 and the last ending at 6. That forces one integer digit and two decimals, and allows
    // at most two decimals.
    int placeholders = 0;
    // Starts at -1 rather than 0 because a mask such as ".00" really has none before its point.
    int integerPlaceholders = -1; // placeholders left of the decimal point
    // With no '0' in the section this stays huge, the difference below turns negative and no digit
    // is forced.
    int firstZero = INT_MAX;      // index of the first '0'
    int afterLastZero = 0;        // index just after the last '0'
    bool thousands = false;

    int forcedIntegerDigits() const { return qMax(0, integerPlaceholders - firstZero); }
    int maxDecimals() const { return placeholders - integerPlaceholders; }
    int forcedDecimals() const { return qMax(0, afterLastZero - integerPlaceholders); }
};

SectionShape scanSection(const QString &section)
{
    SectionShape shape;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (c == u'0') {
                shape.firstZero = qMin(shape.firstZero, shape.placeholders);
                shape.afterLastZero = shape.placeholders + 1;
            }
            ++shape.placeholders;
        } else if (c == u'.') {
            if (shape.integerPlaceholders < 0)
                shape.integerPlaceholders = shape.placeholders;
        } else if (c == u',') {
            shape.thousands = true;
        }
    }
    // Without a point every placeholder belongs to the integer part, so the number is rounded to a
    // whole.
    if (shape.integerPlaceholders < 0)
        shape.integerPlaceholders = shape.placeholders;
    return shape;
}

// Cuts the digits at the exponent. 12.5 is "125" with exponent 2 and gives "12" and "5"; 1200 is
// "12" with exponent 4 and is filled up to "1200"; 0.05 is "5" with exponent -1 and gives "05". An
// integer part of zero comes out empty, not as "0".
void splitDigits(const DecimalDigits &d, std::string &integer, std::string &fraction)
{
    integer.clear();
    fraction.clear();
    if (d.isZero())
        return;
    if (d.exponent > 0) {
        const auto n = std::size_t(d.exponent);
        integer = d.digits.substr(0, n);
        if (integer.size() < n)
            integer.append(n - integer.size(), '0');
        if (d.digits.size() > n)
            fraction = d.digits.substr(n);
    } else {
        fraction = std::string(std::size_t(-d.exponent), '0') + d.digits;
    }
}

// Copies the section while putting digits in its placeholders, the integer part aligned to the
// right and the fraction to the left. The digits must already be rounded to the section's
// decimals, as any beyond its placeholders are not written.
QString applySection(const QString &section, const SectionShape &shape, const DecimalDigits &d,
                     bool minus, QChar decimalSep, QChar thousandsSep)
{
    std::string integer;
    std::string fraction;
    splitDigits(d, integer, fraction);
    // Only '0' placeholders add zeros: 0.5 in "0.00" becomes "0" and "50", while in "#.##" the
    // integer part stays empty.
    if (int(integer.size()) < shape.forcedIntegerDigits())
        integer.insert(0, std::size_t(shape.forcedIntegerDigits()) - integer.size(), '0');
    if (int(fraction.size()) < shape.forcedDecimals())
        fraction.append(std::size_t(shape.forcedDecimals()) - fraction.size(), '0');

    const int digitCount = int(integer.size());
    const bool group = shape.thousands && !thousandsSep.isNull();
    QString out;
    out.reserve(section.size() + digitCount + digitCount / 3 + int(fraction.size()) + 1);
    if (minus)
        out.append(u'-');
    // position: 1 for the units digit, 2 for tens, ...
    auto emitInteger = [&](int position) {
        out.append(QLatin1Char(integer[std::size_t(digitCount - position)]));
        // A separator follows a digit when the digits still to come are a multiple of three. As it
        // is written only along with a digit, 999 in "#,##0" gets none.
        if (group && position > 1 && (position - 1) % 3 == 0)
            out.append(thousandsSep);
    };

    int placeholder = 0;
    bool pointSeen = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (placeholder < shape.integerPlaceholders) {
                const int position = shape.integerPlaceholders - placeholder;
                // The first placeholder also takes the digits the mask has no room for, so a large
                // number is never cut: 1234567 in "#,##0" has seven digits for four placeholders,
                // and the first three are written here.
                if (placeholder == 0) {
                    for (int p = digitCount; p > position; --p)
                        emitInteger(p);
                }
                // A placeholder to the left of the number's first digit writes nothing.
                if (position <= digitCount)
                    emitInteger(position);
            } else {
                const int index = placeholder - shape.integerPlaceholders;
                if (index < int(fraction.size()))
                    out.append(QLatin1Char(fraction[std::size_t(index)]));
            }
            ++placeholder;
        } else if (c == u'.') {
            if (pointSeen)
                continue;
            pointSeen = true;
            // No placeholder stands before the point, so the whole integer part is written here,
            // or 12.5 in ".00" would lose its 12.
            if (shape.integerPlaceholders == 0) {
                for (int p = digitCount; p >= 1; --p)
                    emitInteger(p);
            }
            // With no decimals left the separator goes too: 3 in "0.##" is "3".
            if (!fraction.empty())
                out.append(decimalSep);
        } else if (c != u',') {
            out.append(c);
        }
    }
    return out;
}

// A mask split into its sections and what each asks, worked out once: the
// same few masks format every figure a screen shows.
struct ParsedMask
{
    QStringList sections;
    QList<SectionShape> shapes;
};

// The cache is kept per thread, so it needs no lock. The reference holds only until this thread
// asks for another mask, which may clear or rehash the table; formatDigits() is done with it
// before that.
const ParsedMask &parsedMask(const QString &mask)
{
    thread_local QHash<QString, ParsedMask> known;
    if (const auto found = known.constFind(mask); found != known.cend())
        return *found;
    // Masks built from data could add up: start over past a few hundred.
    if (known.size() >= 512)
        known.clear();
    ParsedMask parsed;
    parsed.sections = maskSections(mask);
    for (const QString &section : std::as_const(parsed.sections))
        parsed.shapes.append(scanSection(section));
    return *known.insert(mask, parsed);
}

QString formatDigits(const QString &mask, const DecimalDigits &value, QChar decimalSep,
                     QChar thousandsSep)
{
    const ParsedMask &parsed = parsedMask(mask);
    const QStringList &sections = parsed.sections;
    // The sections are for positive, negative and zero, in that order. One that is absent or empty
    // gives way to the first.
    auto pick = [&](int wanted) {
        return wanted < sections.size() && !sections.at(wanted).isEmpty() ? wanted : 0;
    };
    int index = pick(value.isZero() ? 2 : value.negative ? 1 : 0);
    DecimalDigits rounded = value.rounded(parsed.shapes.at(index).maxDecimals());
    // A value that rounds to nothing is shown as zero: -0.004 in "0.00;(0.00);-" starts in the
    // negative section and ends as "-".
    if (rounded.isZero() && !value.isZero())
        index = pick(2);
    // A negative section writes its own sign, such as brackets, so the minus is added only under
    // the first one. Rounding clears the sign of a zero, so "-0.00" is never shown.
    const bool minus = rounded.negative && index == 0;
    return applySection(sections.at(index), parsed.shapes.at(index), rounded, minus, decimalSep,
                        thousandsSep);
}

QString nonFinite(double value)
{
    // Tested first because NaN compares false with 0 and would otherwise be written as INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString generalFormat(const DecimalDigits &d, QChar decimalSep)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out.append(u'-');
    const int scientificExponent = d.exponent - 1;
    // Up to 15 integer digits, and down to 0.00001, the number is written in full. Beyond that it
    // takes an exponent: 10^15 is "1E15" and 0.000001 is "1E-6".
    if (d.exponent <= 15 && scientificExponent >= -5) {
        std::string integer;
        std::string fraction;
        splitDigits(d, integer, fraction);
        out.append(integer.empty() ? QStringLiteral("0") : QString::fromStdString(integer));
        if (!fraction.empty())
            out.append(decimalSep).append(QString::fromStdString(fraction));
        return out;
    }
    out.append(QLatin1Char(d.digits[0]));
    if (d.digits.size() > 1)
        out.append(decimalSep).append(QString::fromStdString(d.digits.substr(1)));
    out.append(u'E').append(QString::number(scientificExponent));
    return out;
}

// The text as the C library would read it, or nothing when it is not a plain
// decimal number: sign, digits, separator, digits, exponent.
std::optional<std::string> plainNumber(const QString &text, QChar decimalSep, bool allowFraction)
{
    const QString t = text.trimmed();
    std::string out;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        // A plus sign is dropped because std::from_chars does not accept one in front of a number.
        if (t[i] == u'-')
            out.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    // isDigit() also accepts other scripts' digits, which the cast to char would spoil, hence the
    // limit to ASCII.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        out.push_back(char(t[i].unicode()));
        ++mantissaDigits;
        ++i;
    }
    if (allowFraction && i < n && t[i] == decimalSep) {
        out.push_back('.');
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            out.push_back(char(t[i].unicode()));
            ++mantissaDigits;
            ++i;
        }
    }
    // Digits on either side of the separator are enough, so with a comma ",5" and "5," pass, but a
    // lone separator or sign does not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (allowFraction && i < n && (t[i] == u'e' || t[i] == u'E')) {
        out.push_back('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            out.push_back(char(t[i].unicode()));
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            out.push_back(char(t[i].unicode()));
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over refuses the text. Thousands separators are not skipped, so "1.234,56"
    // with a decimal comma stops at the point and is no number.
    if (i != n)
        return std::nullopt;
    return out;
}

} // namespace

QString FormatFloat(const QString &mask, double value, QChar decimalSep, QChar thousandsSep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (mask.isEmpty())
        return FloatToStr(value, decimalSep);
    return formatDigits(mask, DecimalDigits::fromDouble(value), decimalSep, thousandsSep);
}

QString FormatFloat(const QString &mask, Money value, QChar decimalSep, QChar thousandsSep)
{
    if (mask.isEmpty())
        return FloatToStr(value, decimalSep);
    // The raw value counts ten-thousandths, so the amount reaches the mask without passing through
    // a double.
    return formatDigits(mask, DecimalDigits::fromScaled(value.raw(), 4), decimalSep, thousandsSep);
}

QString FloatToStr(double value, QChar decimalSep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    return generalFormat(DecimalDigits::fromDouble(value), decimalSep);
}

QString FloatToStr(Money value, QChar decimalSep)
{
    return generalFormat(DecimalDigits::fromScaled(value.raw(), 4), decimalSep);
}

// Rounds half away from zero on the 15-digit decimal form and reads the result back as the nearest
// double: 1.005 at two places becomes "0.101e1", which is 1.01. A negative count rounds left of
// the point, so 1234 at -2 is 1200.
double RoundDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const DecimalDigits d = DecimalDigits::fromDouble(value).rounded(decimals);
    if (d.isZero())
        return 0.0;
    const std::string text =
        (d.negative ? "-0." : "0.") + d.digits + 'e' + std::to_string(d.exponent);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::optional<double> TryStrToFloat(const QString &text, QChar decimalSep)
{
    const auto plain = plainNumber(text, decimalSep, true);
    if (!plain)
        return std::nullopt;
    double result = 0.0;
    const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), result);
    // A number out of a double's range, such as "1e999", is refused rather than turned into an
    // infinity.
    if (error != std::errc() || end != plain->data() + plain->size() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

double StrToFloat(const QString &text, QChar decimalSep)
{
    if (const auto value = TryStrToFloat(text, decimalSep))
        return *value;
    throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

std::optional<int> TryStrToInt(const QString &text)
{
    // With fractions off, a separator or an exponent is left over and refuses the text, so neither
    // "3,0" nor "1e3" is an integer. The separator passed is never looked at.
    const auto plain = plainNumber(text, QChar(), false);
    if (!plain)
        return std::nullopt;
    int result = 0;
    const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), result);
    // A value past the range of int, such as 2147483648, is refused rather than wrapped.
    if (error != std::errc() || end != plain->data() + plain->size())
        return std::nullopt;
    return result;
}

int StrToInt(const QString &text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
}

} // namespace platform
