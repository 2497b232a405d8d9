#include "finance/cashdesk/splitrules.h"

#include "platform/numbers/format.h"

using platform::Money;

namespace finance::cashdesk {

int excessQuestions(int rows, Money listed, Money added, Money value)
{
    // In cents, as the parts are typed: a value kept with a fraction of a
    // cent is covered exactly by the parts that cover its cents.
    value = value.atTheCent();
    listed = listed.atTheCent();
    added = added.atTheCent();
    const Money balance = value - listed;
    int questions = rows > 0 && balance.isZero() ? 1 : 0;
    if (listed + added > value || (rows > 0 && balance.isNegative()))
        ++questions;
    return questions;
}

QString pointsRefusal(Money used, Money added, Money reais, Money limit)
{
    if (used + added > reais)
        return QStringLiteral("Limite para CRM ultrapassa valor permitido");
    if (used + added > limit)
        return QStringLiteral("O valor é maior que o valor Informado com Percentual Máximo para Troca.") +
               QStringLiteral("\n\nValor permitido até: ") +
               platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), limit);
    return {};
}

Money pointsLimit(Money value, double percentage)
{
    return value * Money::fromDouble(percentage) / Money(100);
}

} // namespace finance::cashdesk
