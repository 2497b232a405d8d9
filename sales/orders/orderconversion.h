#pragma once

#include "core/sales/orderlines.h"
#include "platform/numbers/money.h"

#include <QString>

namespace platform::sql {
struct RowAsRead;
}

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

// What changed in the quote since the orders list read its row (`shown`:
// the order's row as the list showed it, its value a figure), in the clerk's
// words: empty when it holds. Read without a lock, for the first word; the
// conversion holds it again under its lock.
QString quoteChanged(const platform::sql::RowAsRead &shown);

extern const QString kQuoteDeleted;

// A quote made ready for its split, under the order's lock: the quote must
// still be as the list showed it (else sql::RowChanged, nothing written);
// its pending title is found and brought to the quote's total (a title left
// by a try the clerk did not finish, before the quote was edited), or written
// with it; its lines are read for the split to be written over. codrec 0
// when the quote is already a sale (it has its billing date).
struct QuoteToConvert
{
    qint64 codrec = 0;
    platform::Money value;
    orderlineset::OrderLines lines;
};
QuoteToConvert pendingTitleOfQuote(const platform::sql::RowAsRead &shown, qint64 codcli);

// Deletes the order with its lines, stock movements, production stages and a
// pending title left by a quote that was never converted; false (nothing
// deleted) when it has been billed meanwhile, or while another document made
// of it stands (ordercancellation::keptByOthers, whose words `kept` gets).
// With `listed`, the order as the list showed it: changed meanwhile,
// nothing is deleted and platform::sql::RowChanged names what changed.
bool deleteOrder(qint64 numped, QString *kept = nullptr, const platform::sql::RowAsRead *listed = nullptr);

} // namespace orderconversion
