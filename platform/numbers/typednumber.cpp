/*
 * Reads numbers as a person types them with pt-BR separators and judges them against a field's
 * rule. Typed text is first rewritten with a decimal comma and no thousands dots; that plain text
 * is converted to a double, whose sign, size and decimals are then checked. The check answers with
 * a message, empty when the text is accepted, and the throwing reader runs it before converting.
 * Nothing is kept between calls.
 */
#include "platform/numbers/typednumber.h"

#include "platform/numbers/conversionerror.h"
#include "platform/numbers/decimaldigits.h"
#include "platform/numbers/format.h"

#include <cmath>

namespace platform {

namespace {

QString decimalsInWords(int decimals)
{
    switch (decimals) {
    case 1: return QStringLiteral("até uma casa decimal");
    case 2: return QStringLiteral("até duas casas decimais");
    case 3: return QStringLiteral("até três casas decimais");
    case 4: return QStringLiteral("até quatro casas decimais");
    default: return QStringLiteral("até %1 casas decimais").arg(decimals);
    }
}

// Decimals of the value as its 15 significant digits write it: "1,50" has
// one, "1e-7" seven.
int decimalsOf(double value)
{
    const detail::DecimalDigits d = detail::DecimalDigits::fromDouble(value);
    if (d.isZero())
        return 0;
    // The point stands `exponent` digits into the digit string: 12.5 is "125" with exponent 2, so
    // 3 - 2 = 1 decimal; 0.05 is "5" with exponent -1, so 2.
    const int places = int(d.digits.size()) - d.exponent;
    return places > 0 ? places : 0;
}

// Digits grouped by thousands dots: one to three before the first dot, not
// starting with a zero ("0.500" is half a kilo, never five hundred), exactly
// three after each.
bool thousandsGrouped(QStringView digits)
{
    // Only group lengths and the leading zero are tested here, so callers check onlyDigitsAndDots
    // first. "1..234" fails on its empty middle group.
    const QList<QStringView> groups = digits.split(u'.');
    if (groups.size() < 2 || groups.first().isEmpty() || groups.first().size() > 3
        || groups.first().startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

bool onlyDigitsAndDots(QStringView text)
{
    for (const QChar c : text) {
        if (c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace

// Settles what each dot means: "1.234,56" gives "1234,56", "1.234" gives "1234", "1234.56" gives
// "1234,56" and "1.23.4" gives nullopt. A result is not yet proven a number: "abc" comes back
// unchanged for the number reader to refuse.
std::optional<QString> typedNumberText(const QString &text)
{
    const QString t = text.trimmed();
    // The sign, then the figure, then an exponent the number reader judges.
    qsizetype start = 0;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+'))
        start = 1;
    qsizetype end = start;
    while (end < t.size() && t[end] != u'e' && t[end] != u'E')
        ++end;
    const QStringView sign = QStringView(t).left(start);
    const QStringView figure = QStringView(t).mid(start, end - start);
    const QStringView exponent = QStringView(t).mid(end);
    const qsizetype comma = figure.indexOf(u',');
    QString plain;
    if (comma >= 0) {
        const QStringView whole = figure.left(comma);
        const QStringView fraction = figure.mid(comma + 1);
        if (fraction.contains(u'.') || fraction.contains(u','))
            return std::nullopt;
        if (whole.contains(u'.')) {
            if (!onlyDigitsAndDots(whole) || !thousandsGrouped(whole))
                return std::nullopt;
        }
        plain = whole.toString().remove(u'.') + u',' + fraction.toString();
    } else if (!figure.contains(u'.')) {
        plain = figure.toString();
    } else if (onlyDigitsAndDots(figure) && thousandsGrouped(figure)) {
        // Tried before the single-dot case, or "1.234" would become 1,234 instead of 1234.
        plain = figure.toString().remove(u'.');
    } else if (figure.count(u'.') == 1) {
        plain = figure.toString().replace(u'.', u',');
    } else {
        return std::nullopt;
    }
    return sign.toString() + plain + exponent.toString();
}

std::optional<QString> typedNumberText(const QString &text, char16_t mark)
{
    // With '.' as the mark, a lone dot is the decimal point even where it could group thousands:
    // "1.234" becomes 1,234. Text with a comma or several dots keeps the usual reading.
    if (mark == u'.' && !text.contains(u',') && text.count(u'.') == 1) {
        QString comma = text;
        return typedNumberText(comma.replace(u'.', u','));
    }
    return typedNumberText(text);
}

QString tooManyDecimals(const QString &text, int decimals)
{
    const QString shown = text.trimmed();
    if (decimals <= 0)
        return QStringLiteral("'%1' não é um valor válido: informe um valor sem casas decimais.")
            .arg(shown);
    // Both arguments go in one call, so a "%2" inside the typed text is not itself replaced.
    return QStringLiteral("'%1' não é um valor válido: informe o valor com %2.")
        .arg(shown, decimalsInWords(decimals));
}

QString typedNumberError(const QString &text, const TypedNumber &rule)
{
    const QString shown = text.trimmed();
    const std::optional<QString> plain = typedNumberText(shown, rule.mark);
    // No one types an exponent: "1,5e3" is no figure, never 1500.
    const bool exponent = plain && (plain->contains(u'e') || plain->contains(u'E'));
    const std::optional<double> value = plain && !exponent ? TryStrToFloat(*plain, u',') : std::nullopt;
    if (!value || !std::isfinite(*value))
        return QStringLiteral("'%1' não é um valor numérico válido").arg(shown);
    if (*value < 0 && !rule.negative)
        return QStringLiteral("'%1' não é um valor válido: o valor não pode ser negativo.").arg(shown);
    // The largest value itself is accepted.
    if (std::fabs(*value) > rule.largest)
        return QStringLiteral("'%1' está fora da faixa de valores deste campo.").arg(shown);
    // Counted on the value, not the text, so trailing zeros cost nothing: "33,330" passes a
    // two-decimal rule, "33,335" does not.
    if (decimalsOf(*value) > rule.decimals)
        return tooManyDecimals(shown, rule.decimals);
    return {};
}

double readTypedNumber(const QString &text, const TypedNumber &rule)
{
    const QString error = typedNumberError(text, rule);
    if (!error.isEmpty())
        throw ConversionError(error);
    // An empty error means the same text and mark already gave a plain text, so the optional holds
    // a value here.
    return StrToFloat(*typedNumberText(text, rule.mark), u',');
}

int decimalsOfMask(const QString &mask)
{
    // Only the first section counts: "0.00;-0.0" gives 2. Counting stops at the first other
    // character, as at the blank in "##,##0.00 %".
    const QString section = mask.section(u';', 0, 0);
    const qsizetype point = section.indexOf(u'.');
    if (point < 0)
        return 0;
    int places = 0;
    for (qsizetype i = point + 1; i < section.size(); ++i) {
        if (section[i] == u'0' || section[i] == u'#')
            ++places;
        else
            break;
    }
    return places;
}

} // namespace platform
