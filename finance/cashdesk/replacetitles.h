#pragma once

#include "finance/cashdesk/billing.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Connection;
}

namespace finance {
class HolderLog;
}

// Titles replaced by one set of payment parts (the work rows of cadformapag
// of one order): several pending titles of a customer reconciled into the
// titles of the parts, or open titles exchanged for titles in other species.
// Each is one transaction that first locks the titles it replaces, so two
// cash desks cannot both replace them.
namespace finance::cashdesk {

// The value of the titles and their commission, and the percentage every new
// title carries: the commission over the value, not rounded (none for titles
// of value 0). A part of `value` carries value x commission / titles' value.
struct TitlesFigures
{
    platform::Money value;
    platform::Money commission;

    double percent() const;
    platform::Money commissionOf(platform::Money part) const;
};

// The sums of vlliq and VlComissao of the titles whose keys are given.
TitlesFigures figuresOf(const QList<qint64> &codrecs, platform::Connection *connection = nullptr);

// The keys of a customer's pending titles (billed, installment 0, not
// settled), by key.
QList<qint64> pendingTitlesOf(qint64 codcli, platform::Connection *connection = nullptr);
// The keys among `codrecs` of titles still pending, by key.
QList<qint64> pendingAmong(const QList<qint64> &codrecs, platform::Connection *connection = nullptr);

enum class ReplaceOutcome {
    Written,
    NoParts,      // nothing to write: the titles stay
    Short,        // the parts do not cover the titles (changed meanwhile)
    TitlesChanged, // another cash desk took one of the titles, or changed what the list showed of it
    ValueChanged,  // the titles' value is no longer the one shown (the parts too, maybe)
    PartsChanged   // the parts alone are no longer those the dialog showed
};

struct ReplaceResult
{
    ReplaceOutcome outcome = ReplaceOutcome::Written;
    bool noBordero = false;   // no borderô species to send parts back with
    platform::Money excess;   // the parts above the titles
    QList<qint64> newTitles;  // by part, in due-date order
    QString changed;          // ValueChanged, PartsChanged: every figure that changed, at once;
                              // TitlesChanged: what the list showed that changed, if that was it
    platform::Money value;    // ValueChanged, PartsChanged: the titles' value as it is now
};

extern const QString kTitlesChanged;

// ---- Reconciliation of pending titles.

struct Reconciliation
{
    qint64 numped = 0;       // the highlighted title's order: parts and titles go under it
    qint64 codcli = 0;
    QVariant codvendedor;    // the highlighted title's salesperson
    QList<qint64> codrecs;   // the pending titles paid
    bool creditAllowed = false; // an excess is booked as customer credit
    // The titles' value the parts were typed against; when another
    // workstation has changed a title since (a billed order saved again), the
    // parts no longer pay what they were meant to and nothing is written.
    std::optional<platform::Money> value;
    // The parts as the dialog showed them when the clerk closed it.
    std::optional<ShownParts> parts = std::nullopt;
    // The titles are the customer's, found by him: one named by another
    // customer since writes nothing (TitlesChanged, `changed` saying which).
    bool customersTitles = false;
};

// Writes the parts of `numped` as its titles 1..n by due date with the
// titles' commission percentage, books the excess as credit when allowed,
// turns the pre-sales among the titles' orders into sales pointing to
// `numped`, sends this order's new borderô parts back to pending, deletes
// the work rows and the pending titles.
ReplaceResult writeReconciliation(const Reconciliation &reconciliation,
                                  platform::Connection *connection = nullptr);

// ---- Species exchange of open titles.

struct Exchange
{
    qint64 numped = 0;       // the highlighted title's order
    qint64 codcli = 0;
    QVariant codvendedor;
    QString historico;       // given to every new title
    QList<qint64> codrecs;   // the open titles exchanged
    // The titles' value the dialog showed and the parts were typed against:
    // changed since at another workstation (a title raised or lowered), the
    // parts no longer pay what they were meant to and nothing is written.
    std::optional<platform::Money> value = std::nullopt;
    // The parts as the dialog showed them when the clerk closed it: another
    // workstation's part is never booked into this clerk's cash.
    std::optional<ShownParts> parts = std::nullopt;
    // The titles as the receipts list showed them (the customer each names):
    // changed since, nothing is written and `changed` says what changed.
    QList<platform::sql::RowAsRead> shown = {};
};

// Writes the parts of `numped` as settled-at-billing titles 1..n by due date
// with one holder-log row each, settles the cash parts into the user's cash
// account, books the excess as customer credit, points the exchanged titles'
// orders' commission to `numped`, deletes the work rows and the exchanged
// titles.
ReplaceResult writeExchange(const HolderLog &log, const Exchange &exchange,
                            platform::Connection *connection = nullptr);

} // namespace finance::cashdesk
