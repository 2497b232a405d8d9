/*
 * Turns typed weights into grams and prices a service-order line from them. The weight chosen by
 * weightBase times the price from pricePerGram gives lineTotal, which creditCovers can hold
 * against the customer's limit. The service types and their codes come from one fixed table.
 */
#include "services/serviceorders/serviceorderpricing.h"

#include "platform/numbers/typednumber.h"
#include "platform/numbers/format.h"

namespace serviceorders {

namespace {

// Rounds before gramsOf multiplies, so that the grams agree with the weight shown: "1,2346" shows
// as 1,235 and counts as 1235 g.
Money kilograms(const QString &typed)
{
    // Read as every typed number is: thousands dots, a pasted decimal dot.
    const std::optional<QString> text = platform::typedNumberText(typed);
    const std::optional<Money> value = text ? Money::tryParse(*text) : std::nullopt;
    return value ? value->roundTo(3, platform::RoundingMode::HalfAwayFromZero) : Money();
}

struct ServiceType
{
    const char16_t *item;
    const char16_t *code;
};

// The row order is the order of the list shown, and both lookups read the same rows.
constexpr ServiceType kTypes[] = {
    {u"ANEIS", u"AN"},     {u"BRINCOS", u"BR"},   {u"CORRENTES", u"CO"}, {u"PINGENTES", u"PG"},
    {u"PULSEIRAS", u"PU"}, {u"TERÇOS", u"TE"},    {u"OUTROS", u"DV"},
};

} // namespace

QString shownWeight(const QString &typed)
{
    return platform::FormatFloat(QStringLiteral("#####0.000"), kilograms(typed));
}

Money gramsOf(const QString &typed)
{
    return kilograms(typed) * 1000;
}

Money weightBase(Money entryGrams, Money exitGrams)
{
    return exitGrams > Money() ? exitGrams : entryGrams;
}

Money pricePerGram(bool soldByGold, Money labour, Money bath, Money goldValue, Money productPrice)
{
    if (!soldByGold)
        return productPrice;
    return ((labour + bath) * goldValue).roundTo(4, platform::RoundingMode::HalfAwayFromZero);
}

Money lineTotal(Money weightBaseGrams, Money pricePerGram)
{
    // The price keeps its four decimals up to here: 1000 g at 0,1234 make 123,40, where a price
    // cut to 0,12 would make 120,00.
    return (weightBaseGrams * pricePerGram).atTheCent();
}

const QStringList &serviceTypes()
{
    static const QStringList items = [] {
        QStringList list;
        for (const ServiceType &t : kTypes)
            list << QString::fromUtf16(t.item);
        return list;
    }();
    return items;
}

QString serviceTypeCode(const QString &item)
{
    for (const ServiceType &t : kTypes) {
        if (item == QString::fromUtf16(t.item))
            return QString::fromUtf16(t.code);
    }
    return {};
}

QString serviceTypeItem(const QString &code)
{
    for (const ServiceType &t : kTypes) {
        if (code == QString::fromUtf16(t.code))
            return QString::fromUtf16(t.item);
    }
    return {};
}

bool creditCovers(Money limit, Money openTitles, Money orderTotal, Money lineTotal)
{
    // orderTotal must not yet hold the new line, or it counts twice. With a limit of 1000, 600
    // open and 300 ordered, a line of 100 still fits and 100,01 does not.
    return limit <= Money() || limit - (lineTotal + openTitles + orderTotal) >= Money();
}

} // namespace serviceorders
