#pragma once

#include "core/sales/orderlines.h"
#include "platform/data/statement.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class Connection;
class Query;
namespace sql {
struct RowAsRead;
}
} // namespace platform

// The cash desk's money moves on an order: billing it into a pending title (or
// a conta-corrente debit), reversing that, and writing the parts of its
// payment split as titles. Each is one transaction that first locks the
// order's row (or its pending title), so two cash desks on one order cannot
// both write: the second finds the order as the first left it.
namespace finance::cashdesk {

// Statements run once with their values bound (platform/data/statement.h).
using platform::sql::Binds;
using platform::sql::reopen;
using platform::sql::rows;
using platform::sql::run;
using platform::sql::value;

// The text trimmed; null when blank.
QVariant orNull(const QString &text);

// The company's parameters row, read now.
std::unique_ptr<platform::Query> parametersRow(platform::Connection *connection = nullptr);
// Some columns of it ("a, b"), read now.
std::unique_ptr<platform::Query> parameterColumns(const char *columns,
                                                  platform::Connection *connection = nullptr);

// ---- Netting an order against what the customer has open.

enum class NettingKind { None, Exchange, Credit };

struct Netting
{
    NettingKind kind = NettingKind::None;
    platform::Money amount; // S: the open exchanges, else the open credits
    bool netted = false;    // S is taken off the order's value
};

// An open exchange comes first; credits wait for a billing without one. An
// amount above the order's value is not netted.
Netting nettingOf(platform::Money exchanges, platform::Money credits, platform::Money value);

// The customer's open exchanges and credits as billing would net them now.
Netting openNetting(qint64 codcli, platform::Money value, platform::Connection *connection = nullptr);

// The box that tells the cashier about the open exchange or credit; empty
// when there is none.
QString nettingMessage(const Netting &netting);

// Due date of a conta-corrente debit: the latest due date among the
// customer's open titles still to fall due, else today plus the term.
QDate accountDueDate(const QDate &latestOpenDue, const QDate &today, int termDays);

// The used orders of an exchange as the payable's history lists them.
QString usedOrdersText(const QList<qint64> &numbers);
// The exchange payable's history for order numped: every used order while
// they fit the column's 500 characters; past that the list stops at a whole
// number and says how many more orders there are.
QString exchangePayableHistory(qint64 numped, const QList<qint64> &used);

// ---- Billing and its reversal.

// Pending titles of value 0 are no debt: deleted after every billing.
void dropZeroPending(platform::Connection *connection = nullptr);

// Deleted and Withdrawn: the order was cancelled meanwhile (withdrawn when
// it had an invoice: its header stays, out of the statistics).
enum class BillingOutcome { Billed, AlreadyBilled, NoAccountSpecies, Deleted, Withdrawn };

extern const QString kAlreadyBilled;
extern const QString kNoAccountSpecies;
extern const QString kOrderDeleted;
extern const QString kOrderWithdrawn;

// What stands in the way of billing the order now, read without a lock for
// the cashier's first word (Billed: nothing); billOrder reads it again under
// its lock. The message of a refusal.
BillingOutcome billingRefusal(qint64 numped, platform::Connection *connection = nullptr);
QString refusalMessage(BillingOutcome outcome);

// Bills the order: stamps its billing date and writes its pending title (or
// the debit of a conta-corrente customer), nets an open exchange or credit,
// takes from the stock what the order's own rows have not taken yet
// (stock::billOrderStock; while the Save lowers the stock, only for an order
// of the screens whose Save takes the goods: stock::billingTakesStock),
// copies the commission to the titles.
BillingOutcome billOrder(qint64 numped, platform::Connection *connection = nullptr);
// The same, written only over the order as the cash desk's list showed it
// (`shown`: the order's row, its value a figure, and what the list read of
// its customer): changed meanwhile, nothing is written and
// platform::sql::RowChanged says what changed.
BillingOutcome billOrder(qint64 numped, const QList<platform::sql::RowAsRead> &shown,
                         platform::Connection *connection = nullptr);

enum class ReversalOutcome { Reversed, Invoiced, NotBilled, AlreadySplit };

extern const QString kInvoiced;
extern const QString kAlreadySplit;

// Undoes a billing as a whole: the pending title, the stock and its movement
// rows, and what was netted (the settled title, the payable, the credits or
// exchanges opened again, the used goods taken out of stock again). An order
// whose split has written its titles (a borderô part pending again) is not
// reversed.
ReversalOutcome reverseBilling(qint64 numped, platform::Connection *connection = nullptr);
// The same, written only over the pending title as the cash desk's list
// showed it (`shown`): changed meanwhile, nothing is written and
// platform::sql::RowChanged says what changed.
ReversalOutcome reverseBilling(qint64 numped, const QList<platform::sql::RowAsRead> &shown,
                               platform::Connection *connection = nullptr);

// ---- The customer a list showed an order or a title under.

// An order (pedido) or a title (contasreceber) as a list showed it: the
// customer its own codcli named when it was read, never the customer
// register's row joined to it.
enum class ShownRow { Order, Title };
struct CustomerShown
{
    ShownRow row = ShownRow::Order;
    qint64 key = 0; // numped, codrec
    QVariant codcli;
};

// Locks the rows (orders before titles, each by key, as every workstation
// does) and compares each one's customer with the one shown: what changed,
// in the clerk's words ("O cliente do pedido 697 mudou em outra estação (2
// ANA na tela, 1 BIA agora); nada foi gravado."), empty when every one
// holds. A row gone is left to the action's own checks.
QString customersChanged(const QList<CustomerShown> &shown, platform::Connection *connection = nullptr);
// The same in a transaction of its own, run again on a conflict: a list
// that checks its row before it opens a dialog on it.
QString customersChangedNow(const QList<CustomerShown> &shown, platform::Connection *connection = nullptr);

// ---- The payment parts as a dialog showed them.

// One part as the grid of a parts dialog showed it: what its title is
// written from.
struct ShownPart
{
    QString forma;
    QDate dtvencimento;
    platform::Money valor;
    QString numcheque;
    QString numbanco;
    QString documento;
    QString autorizacao;

    bool operator==(const ShownPart &) const = default;
};
using ShownParts = QList<ShownPart>;

// The parts of a dataset of work rows (cadformapag), in its order; its
// current row stays where it was.
ShownParts partsOf(const platform::Query &parts);

// What differs between the parts shown and the parts now (as a set), in the
// clerk's words: empty when they are the same.
QString partsChanged(const ShownParts &shown, const ShownParts &now);

// Everything that changed at once, in one refusal: each change in its own
// words ("O valor do pedido mudou em outra estação (100,00 na tela, 120,00
// agora); nada foi gravado."), joined so that the clerk reads every figure
// that moved and nothing was written once. Empty texts are left out; empty
// when all are.
QString changedTogether(const QStringList &changes);

// Told when a dialog's parts were not on the screen (the read that was to
// show them was lost with the connection) and are shown now: nothing was
// written, and no other workstation is named, for none is known to exist.
extern const QString kPartsReadAgain;

// ---- The payment split.

// The order a split works on.
struct SplitOrder
{
    qint64 numped = 0;
    qint64 codcli = 0;
    qint64 codrec = 0;      // its pending title
    platform::Money value;  // what the parts must cover
    bool quoteConversion = false; // the orders list turning a quote into a sale
    // A quote's lines as its conversion read them: the quote's total and
    // lines must still be what the split was opened for.
    std::optional<orderlineset::OrderLines> lines = std::nullopt;
    // The parts as the split's grid showed them when the clerk closed it.
    std::optional<ShownParts> parts = std::nullopt;
};

// The commission percentage the titles carry: the order's commission over
// its net value, to two decimals; none for an order of value 0.
platform::Money commissionPercent(platform::Money vlcomissao, platform::Money vlliquido);

// PendingChanged: the pending title's value is no longer the one the split
// was opened with (the order was changed elsewhere), and the parts may have
// changed too; QuoteChanged: the quote's total or lines are no longer those
// the split was opened for; PartsChanged: the parts alone are no longer those
// the grid showed; CustomerChanged: the order or its pending title names
// another customer than the one the split was opened for. Nothing is
// written; `changed` names every figure that moved, at once.
enum class SplitOutcome {
    Written,
    NoParts,
    Short,
    PendingGone,
    PendingChanged,
    QuoteChanged,
    PartsChanged,
    CustomerChanged
};

struct SplitResult
{
    SplitOutcome outcome = SplitOutcome::Written;
    bool noBordero = false; // no borderô species to send parts back with
    platform::Money excess; // booked as customer credit
    platform::Money pending; // PendingChanged, PartsChanged: the title's value as it is now
    QString gone;            // PendingGone: what took it, for the cashier
    QString changed;         // QuoteChanged, PartsChanged: what changed, in the clerk's words
};

extern const QString kSplitByAnother;
extern const QString kSplitOrderDeleted;
extern const QString kSplitOrderWithdrawn;
extern const QString kSplitBillingReversed;

// ---- Pieces the split shares with the other windows that turn parts into titles.

// The work rows of an order's parts, by due date, locked, with their
// species' kind (tipomoeda).
std::unique_ptr<platform::Query> lockParts(qint64 numped, platform::Connection *connection = nullptr);

// The customer credit of an excess of parts over what they pay.
void bookExcessCredit(qint64 numped, qint64 codcli, platform::Money excess,
                      platform::Connection *connection = nullptr);

// A payment part's title, as the split writes it: under `numped`, numbered
// `parcela`, in the user's cash account, still to be settled.
struct PartTitle
{
    qint64 numped = 0;
    qint64 codcli = 0;
    int parcela = 0;
    platform::Money vlcomissao;
    double perccomiss = 0;
    QVariant vendedor;
};

// Inserts the title of the work row `part` is on (its columns as cadformapag
// holds them); gives its key.
qint64 writePartTitle(const platform::Query &part, const PartTitle &title,
                      platform::Connection *connection = nullptr);

// Sends the borderô parts among the titles `keys` of `numped` (the ones just
// written) back to pending; false when there is no borderô species.
bool borderoPartsBack(qint64 numped, const QList<qint64> &keys, platform::Connection *connection = nullptr);

// Writes the order's work rows as titles 1..n by due date, books the points
// spent and the excess as credit (when the parts exceed the value), sends
// borderô parts back to pending, deletes the work rows and the pending
// title, and completes a quote's conversion; the consumer customer's credits
// are dropped. Short (the parts do not cover the value) and PendingGone
// (another cash desk split it, or the order was cancelled or its billing
// reversed meanwhile) write nothing.
SplitResult writeSplit(const SplitOrder &order, platform::Connection *connection = nullptr);

} // namespace finance::cashdesk
