/*
 * Turns the typed texts of one receipt line into figures per unit, the line total and the
 * accounting cost. Callers judge each text with typedError first, then call computeLine, and last
 * withinRange on the result.
 */
#include "stock/receipt/receiptline.h"

#include "platform/numbers/format.h"

#include <cmath>

namespace receipt {

namespace {

double percent(double base, double rate)
{
    return base * rate / 100;
}

} // namespace

QString typedError(const QString &text, const platform::TypedNumber &rule)
{
    const QString typed = text.trimmed();
    return typed.isEmpty() ? QString() : platform::typedNumberError(typed, rule);
}

double typedNumber(const QString &text)
{
    // Text that cannot be read falls back to 0 at either step, without an error.
    const std::optional<QString> plain = platform::typedNumberText(text);
    return plain ? platform::TryStrToFloat(*plain, u',').value_or(0) : 0;
}

bool applies(const QString &rate)
{
    const QString typed = rate.trimmed();
    return !typed.isEmpty() && typed != u"0";
}

LineFigures computeLine(const LineTyping &typing, bool documentFreight)
{
    LineFigures f;
    f.qt = typedNumber(typing.qt);
    f.price = typedNumber(typing.price);
    const double p = f.price;
    f.freight = percent(p, typedNumber(typing.freight));
    f.discount = percent(p, typedNumber(typing.discount));
    f.advance = percent(p, typedNumber(typing.advance));
    f.difference = percent(p, typedNumber(typing.difference));
    f.ipi = percent(p, typedNumber(typing.ipi));
    if (applies(typing.substitution)) {
        f.substitution = percent(p, typedNumber(typing.substitution));
        f.substitutionBase = p;
    }
    // PIS and COFINS share this base. With price 100, freight 5%, IPI 10% and discount 10% it is
    // 100 + 5 + 0 + 10 - 10 = 105, so PIS at 1% is 1.05 and COFINS at 3% is 3.15.
    const double pisCofinsBase = p + f.freight + f.substitution + f.ipi - f.discount;
    if (applies(typing.pis)) {
        f.pisBase = pisCofinsBase;
        f.pis = percent(pisCofinsBase, typedNumber(typing.pis));
    }
    if (applies(typing.cofins)) {
        f.cofinsBase = pisCofinsBase;
        f.cofins = percent(pisCofinsBase, typedNumber(typing.cofins));
    }
    f.icmsBase = applies(typing.icms) ? p : 0;
    f.ipiBase = applies(typing.ipi) ? p : 0;
    // Going on with those figures, unit is 100 - 10 + 10 = 100. Two pieces total 200, or 210 when
    // the document carries freight, and the cost is 100 + 5 - 4.20 = 100.80.
    const double unit = p - f.discount + f.ipi + f.substitution;
    f.total = f.qt * (documentFreight ? unit + f.freight : unit);
    f.accountingCost = unit + f.advance + f.difference + f.freight - (f.pis + f.cofins);
    return f;
}

bool withinRange(const LineFigures &figures)
{
    // The isfinite test also refuses an overflow to infinity and a NaN.
    const auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) <= platform::TypedNumber::kLargest; };
    return fits(figures.total) && fits(figures.accountingCost);
}

} // namespace receipt
