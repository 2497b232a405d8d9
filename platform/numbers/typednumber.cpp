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
    const int places = int(d.digits.size()) - d.exponent;
    return places > 0 ? places : 0;
}

} // namespace

QString tooManyDecimals(const QString &text, int decimals)
{
    const QString shown = text.trimmed();
    if (decimals <= 0)
        return QStringLiteral("'%1' não é um valor válido: informe um valor sem casas decimais.")
            .arg(shown);
    return QStringLiteral("'%1' não é um valor válido: informe o valor com %2.")
        .arg(shown, decimalsInWords(decimals));
}

QString typedNumberError(const QString &text, const TypedNumber &rule)
{
    const QString shown = text.trimmed();
    const std::optional<double> value = TryStrToFloat(shown, u',');
    if (!value || !std::isfinite(*value))
        return QStringLiteral("'%1' não é um valor numérico válido").arg(shown);
    if (*value < 0 && !rule.negative)
        return QStringLiteral("'%1' não é um valor válido: o valor não pode ser negativo.").arg(shown);
    if (std::fabs(*value) > rule.largest)
        return QStringLiteral("'%1' está fora da faixa de valores deste campo.").arg(shown);
    if (decimalsOf(*value) > rule.decimals)
        return tooManyDecimals(shown, rule.decimals);
    return {};
}

double readTypedNumber(const QString &text, const TypedNumber &rule)
{
    const QString error = typedNumberError(text, rule);
    if (!error.isEmpty())
        throw ConversionError(error);
    return StrToFloat(text.trimmed(), u',');
}

int decimalsOfMask(const QString &mask)
{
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
