#pragma once

#include "platform/numbers/money.h"

#include <QString>

// What the orders list changes on an order instead of printing it: a quote
// made ready to be turned into a sale by the checkout split, and an order
// deleted. Each write is one transaction on the order's locked row.
namespace orderconversion {

// The credit a quote needs: the customer's limit less what is open and the
// quote's value; a limit of 0 is no limit.
struct QuoteCredit
{
    platform::Money limit;
    platform::Money open;
    platform::Money available;
    bool refused = false;
};
QuoteCredit quoteCredit(platform::Money limit, platform::Money open, platform::Money value);
// The refusal's box text.
QString creditRefusal(const QuoteCredit &credit);

// The customer's open titles of any species and the limit, as the check reads them.
QuoteCredit readQuoteCredit(qint64 codcli, platform::Money value);

// The quote's pending title: found, or written with the quote's value.
// 0 when the quote is already a sale (it has its billing date).
qint64 pendingTitleOfQuote(qint64 numped, qint64 codcli, platform::Money value);

// Deletes the order with its lines, stock movements, production stages and a
// pending title left by a quote that was never converted; false (nothing
// deleted) when it has been billed meanwhile.
bool deleteOrder(qint64 numped);

} // namespace orderconversion
