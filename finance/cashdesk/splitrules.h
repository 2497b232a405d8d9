#pragma once

#include "platform/numbers/money.h"

#include <QString>

// The checkout split's rules on a part being added, as plain figures.
namespace finance::cashdesk {

// How many times "O valor das parcelas supera ou já iguala ao valor do
// pedido..." is asked before a part of `added` joins `rows` parts summing
// `listed` of an order of `value`: once when the parts already cover the value
// exactly, once more when the part takes the sum above it (or it is above
// already). Every question must be answered Yes.
int excessQuestions(int rows, platform::Money listed, platform::Money added, platform::Money value);

// Why a points part of `added` is refused, with `used` in points parts listed,
// `reais` the points balance in reais and `limit` the most points may pay;
// empty when it may go on.
QString pointsRefusal(platform::Money used, platform::Money added, platform::Money reais,
                      platform::Money limit);

// The most that points may pay of an order: its value times the percentage.
platform::Money pointsLimit(platform::Money value, double percentage);

} // namespace finance::cashdesk
