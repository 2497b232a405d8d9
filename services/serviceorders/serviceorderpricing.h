#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QStringList>

// How a line of a service order is priced: the pieces are weighed in
// kilograms and priced per gram, either by the gold the plating bath and the
// labour take (indices per gram of piece, times the day's gold value) or by
// the product's own price. Plain rules, so that each road is tested to the cent.
namespace serviceorders {

using platform::Money;

// A weight field as it shows after it is left: three decimals ("1,500");
// empty or unreadable text is 0.
QString shownWeight(const QString &typed);
// The grams a weight field stands for: its kilograms with three decimals,
// times 1000.
Money gramsOf(const QString &typed);
// The exit weight when the pieces were weighed on the way out, else the entry weight.
Money weightBase(Money entryGrams, Money exitGrams);

// The price of a gram: (labour + bath) x gold value to four decimals for a
// product sold by its gold content, else the product's own price.
Money pricePerGram(bool soldByGold, Money labour, Money bath, Money goldValue, Money productPrice);
// The line's total to the cent.
Money lineTotal(Money weightBaseGrams, Money pricePerGram);

// The service types of the list, in its order, and the code each stores.
const QStringList &serviceTypes();
QString serviceTypeCode(const QString &item);
// The item of a stored code; empty for a code of no item.
QString serviceTypeItem(const QString &code);

// The customer's credit, in ten-thousandths as the counter compares it: a
// limit of 0 or less is no limit; otherwise what is still open plus the
// order's lines and the new line must fit under it.
bool creditCovers(Money limit, Money openTitles, Money orderTotal, Money lineTotal);

} // namespace serviceorders
