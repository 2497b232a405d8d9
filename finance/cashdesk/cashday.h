#pragma once

#include "finance/cashdesk/billing.h"
#include "platform/numbers/money.h"

#include <QDate>

namespace platform {
class Connection;
}

namespace finance {
class HolderLog;
}

// The open cash day: every receivable title written since the last closing
// (cxencerrado null), for the whole database whatever workstation wrote it,
// and the withdrawals and replenishments not yet closed.
namespace finance::cashdesk {

// The analytic list: titles of the day with their customer and species.
extern const char *const kCashDayTitles;
// The sum per species (hand-typed titles included).
extern const char *const kCashDaySpecies;
// The total of the day's titles of a species.
extern const char *const kCashDayTotal;
// The open withdrawals and replenishments with their employee's name.
extern const char *const kOpenWithdrawals;
extern const char *const kOpenReplenishments;

// What the conference report ends with.
struct CashDayTotals
{
    platform::Money receipts;
    platform::Money withdrawals;
    platform::Money replenishments;

    // Money that should be in the drawer: receipts less what was taken out,
    // plus what was put in.
    platform::Money grandTotal() const { return receipts - withdrawals + replenishments; }
};

CashDayTotals cashDayTotals(platform::Connection *connection = nullptr);

// Closes the cash day in one transaction: a holder-log row per title of the
// analytic list, cheque states by due date, the closing date and the sales
// account on every adjusted title, the withdrawals and replenishments closed,
// cash titles settled, and with the parameter BaixaCHEncerramento the cheques
// billed today settled too. Gives the number of titles logged. The day is
// closed on what the cash desk showed: an order or title of its lists
// (`shown`) named by another customer now closes nothing and throws
// platform::sql::RowChanged saying which.
int closeCashDay(const HolderLog &log, const QList<CustomerShown> &shown = {},
                 platform::Connection *connection = nullptr);

} // namespace finance::cashdesk

class QWidget;

namespace platform {
class Query;
}

namespace finance::cashdesk {

// The conference report of the open cash day: the titles of `titles` (the
// analytic list), the sums per species of `species`, the open withdrawals and
// replenishments, and the totals; shown in the preview.
void printCashDayConference(QWidget *owner, const platform::Query &titles, const platform::Query &species,
                            const CashDayTotals &totals);

} // namespace finance::cashdesk
