#pragma once

#include "platform/numbers/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Connection;
}

// The stock writer: the one place that changes a product's physical stock
// (cadprod.qtestoque), and the stock movement log (extratoitens) beside it.
// Every screen and rule that takes goods from the stock or puts them back goes
// through here, in its own transaction, so that for every product
//
//     qtestoque = opening figure + sum of direction(tipo) * qt over its rows
//
// holds for every resale product after any sequence of sales, billings,
// edits, cancellations and returns. A document writes a row for each of its
// lines, whatever the product, since the readers of the log (the turnover
// analysis) count every product's sales and purchases from them; a product
// the options leave out (not for resale) gets its row without a stock change.
// A give-back from the rows therefore returns the quantities of the rows that
// moved the stock, as each row records it (the product's flag may have
// changed since).
//
// The second figure, the fiscal stock (cadprod.quota, what may still be
// invoiced), and the average accounting cost (custocont) weighted by it move
// here too; they write no row.
namespace stock {

// Quantities are held exactly, as 1/10000, so that sums of fractions leave
// no remainder: a sale's carry three decimals, an incoming invoice's four.
using Quantity = platform::Money;

// The movement types of extratoitens, with the sense the row's qt has.
inline const QString PutOnOrder = QStringLiteral("PN");      // qt +: taken by a sales order
inline const QString TakenOffOrder = QStringLiteral("EN");   // qt -: given back by the order
inline const QString BilledAtCashDesk = QStringLiteral("SP"); // qt +: taken by the billing
inline const QString ReturnedToSupplier = QStringLiteral("SD"); // qt +: taken by a return
inline const QString Received = QStringLiteral("EM");        // qt +: put in by a receipt
inline const QString InventoryIn = QStringLiteral("EI");     // qt +: put in by a count
inline const QString InventoryOut = QStringLiteral("SI");    // qt -: taken by a count

// +1 when a row of the type puts its qt into the stock, -1 when it takes it.
int direction(const QString &tipo);
// The same as an SQL expression over extratoitens' tipo and qt: what a row
// adds to the stock.
QString signedQuantitySql();

// Every movement row, and every line of a receipt, a "nota a negociar" and
// the used goods a billing put on the shelf, records whether its step moved
// the stock (MovEstoque): 'S' moved, 'N' left a product the options leave
// out alone. Giving it back and rebuilding the figures from the documents go
// by that record, never by the product's flag as it is now, which may have
// changed since. A row without the record (a workstation still running a
// build of this program from before the record, db/81, wrote it) is judged
// by the flag as it stands.
inline const QString Moved = QStringLiteral("S");
inline const QString NotMoved = QStringLiteral("N");
// Over rows grouped by product: `moved`, the sum of `value` over the rows
// that record a move, and `unrecorded`, over those without the record; the
// column is `table`.MovEstoque when a table is named.
QString movedSumsSql(const QString &value, const QString &table = {});
// What such sums under `alias` come to for the product of the cadprod row
// joined beside them.
QString movedTotalSql(const QString &alias);
// Whether one row or line, with cadprod joined, moved the stock.
QString movedSql(const QString &table);

// Which products a movement may change.
enum class Products {
    ResaleOnly, // revenda = 'S': every step of an order, exchanges, receipts
    Every,      // any product: the fiscal stock of an invoice's lines
};

// Whether the change is logged.
enum class Log {
    Row,   // one extratoitens row per product line moved
    NoRow, // a correction outside every document (the start-up's)
};

struct Options
{
    Products products = Products::ResaleOnly;
    Log log = Log::Row;
};

// One movement; the document columns that do not apply stay null. `qt` is
// signed as the row keeps it (an "EN" row holds the negative quantity).
struct Movement
{
    QVariant codprod;
    Quantity qt;
    QString tipo;
    QVariant numped;
    QVariant codcli; // the order's customer (a supplier's code on a return)
    QVariant numnota;
    QVariant codfornec;
    QVariant numinvent;
};

// Moves one product's stock by direction(tipo) * qt and, with Log::Row, writes
// its row with the logged-in user, the clock's date and time and whether it
// moved; a product the options leave out gets its row and keeps its stock. Gives whether the
// stock moved: false for a product the options leave out, and for one that
// does not exist (which gets no row either), or a quantity of zero (nothing
// written). Run it in the transaction of the operation it belongs to.
bool move(const Movement &movement, Options options = {},
          platform::Connection *connection = nullptr);

// Every line of an order moved as one movement of `tipo` each (the billing's
// "SP", a total return's "SD"), in two statements: the stock of each product
// the options take by the sum of its lines, and a row per line whose product
// exists, moved or not. Gives the rows written.
int moveOrderLines(qint64 numped, const QString &tipo, Options options = {},
                   platform::Connection *connection = nullptr);

// Gives back to the stock of each product what the order's rows of the
// given types moved (those that record a move), and deletes those rows, every product's (the
// cancellation and the deletion of an order, the reversal of a billing, an
// order dropped before its Save). Gives the rows taken off.
int giveBackOrder(qint64 numped, const QStringList &types,
                  platform::Connection *connection = nullptr);

// ---- The Save of a sales order: every quantity on the order is taken from
// the stock exactly once, however often the order is saved again.

struct Line
{
    qint64 codprod = 0;
    Quantity qt;
};

struct Move
{
    qint64 codprod = 0;
    Quantity qt;  // taken from the stock; negative gives it back
    QString tipo; // "PN", "EN" or "SP"
    friend bool operator==(const Move &, const Move &) = default;
};

// What an order's own rows took of a product: by its billing's rows, and by
// the rest (its Saves', the order edit's) less what its saved exchanges gave
// back.
struct Taken
{
    Quantity saved;
    Quantity billed;
};

// `lines` are the order's lines in their order; `taken` holds, for each
// product the order has movement rows of, what they took. A product with no
// rows yet gets one "PN" move per line (the first Save); one whose rows
// already cover its lines gets nothing; one whose quantity changed gets the
// difference ("PN" when more is taken, "EN" with the negative quantity when
// less), a product no longer on the order included. Of what goes back, the
// part the Saves hold beyond the lines goes as theirs, then what the
// billing's rows took as the billing's ("SP" with the negative quantity), so
// that a reversal of the billing gives back no more than its rows still
// hold; a line launched with a negative quantity is taken back the same way.
QList<Move> movesToRecord(const QList<Line> &lines, const QHash<qint64, Taken> &taken);

// The stock step of an order's Save: the moves above through move(), with the
// order's customer. What the order is to have taken is its lines less what
// its saved exchanges gave back (their 'EN' rows are among its rows), so a
// Save after an exchange takes none of the exchanged goods again. Run it in
// the Save's transaction.
void settleOrder(qint64 numped, const QVariant &codcli, Options options = {},
                 platform::Connection *connection = nullptr);

// ---- The billing: an order's rows are brought to its lines by its billing
// (the goods leave the shop with it, whatever took them before) and, while
// the billing lowers the stock (the stock option other than 'S'), by a Save
// of an order something took already; the reversal of a billing gives back
// its 'SP' rows. Every quantity is taken once however the option stood at
// each step: what a Save took (an external sale, a Save while the option was
// 'S') the billing does not take again, and a Save after the billing finds
// the billing's rows covering its lines.

// Whether the billing takes an order's goods. Always while the billing
// lowers the stock. While the Save lowers it, for an order of the screens
// whose Save takes the goods (the sales order screen's 'V', the product sales
// form's 'I', 'E' and 'P'): such an order reaches the cash desk before any
// Save took them when it was kept open at its closing question, left on a
// window that went away mid-entry, or saved while the billing lowered the
// stock, and its goods would otherwise leave the shop still counted; one its
// Save took gets no move from billOrderStock. A service order's goods are
// not taken by its Save, nor under this option by its billing.
bool billingTakesStock(const QString &verEstoque, const QString &tipopedido);

// A product with no rows yet gets one "SP" move per line; for the others, what
// the Saves took beyond the lines (or beyond nothing, for a line taken back as
// a negative quantity) goes back as "EN", and what they gave back beyond a
// line of a negative quantity (or beyond nothing) is taken again as "PN", so
// that a reversal of the billing leaves the order holding no more and no
// less than its lines, and the rest of the difference is taken, or given back
// with a negative quantity, as "SP". A product no longer on the order
// included.
QList<Move> movesToBill(const QList<Line> &lines, const QHash<qint64, Taken> &taken);

// The billing's stock step, for an order billingTakesStock names: the moves
// above, an order nothing took yet taking every line as moveOrderLines takes
// it; the order's rows then stand at its lines. Gives the rows written. Run
// it in the billing's transaction.
int billOrderStock(qint64 numped, const QVariant &codcli, Options options = {},
                   platform::Connection *connection = nullptr);

// The stock step of a Save while the billing lowers the stock: an order
// something took goods for already (its billing, an earlier Save, the order
// edit) is brought to its lines by the moves above; one nothing took (an
// exchange's rows only give back) waits for its billing.
void settleBilledOrder(qint64 numped, const QVariant &codcli, Options options = {},
                       platform::Connection *connection = nullptr);

// ---- A line the order edit window takes out of an order while its steps
// move the stock (the Save lowers it, or the order is an external sale).

// What taking `deleted` off the order moves, given its `remaining` lines and
// what the order's rows and saved exchanges hold of each product once it is
// gone (as movesToBill's `taken`): the line's quantity undone, but only as
// far as the rows hold the product beyond what the remaining lines account
// for. A line of an order nothing took gives nothing back, a line beside one
// the order took leaves that one taken, and a line of a negative quantity
// takes back at most what the rows gave back beyond the remaining lines.
// What the Saves hold beyond the remaining lines moves as theirs ("EN"),
// then what the billing took as the billing's ("SP"), so that a reversal of
// the billing gives back only what its rows still hold. None when nothing is
// to move.
QList<Move> movesToTakeOff(const Line &deleted, const QList<Line> &remaining,
                           const QHash<qint64, Taken> &taken);

// The stock step of that deletion: the move above, with the order's
// customer. Run it after the line's row is deleted, in the deletion's
// transaction.
void takeOffOrderLine(qint64 numped, const Line &deleted, const QVariant &codcli, Options options = {},
                      platform::Connection *connection = nullptr);

// ---- The fiscal stock.

// Moves one product's fiscal stock by `delta` (negative lowers it), no row.
// Gives false for a product the options leave out or that does not exist.
bool moveFiscal(qint64 codprod, Quantity delta, Options options = {},
                platform::Connection *connection = nullptr);

// Moves the fiscal stock of every product on an outgoing invoice
// (nfsaidasitens of its numtranssaida) by its quantities there, in one
// statement: `direction` -1 when the invoice is issued, +1 when it is taken
// back. Gives the products moved.
int moveFiscalByInvoice(qint64 numtranssaida, int direction, Options options = {},
                        platform::Connection *connection = nullptr);

// The physical stock of every product on an outgoing invoice moved by its
// quantities there, `direction` -1 at issue and +1 when it is taken back.
// Only the "nota a negociar" does this: its goods leave the house though no
// sale took them. It writes no movement row: like a production sheet, the
// invoice's own lines account for what it moved, and the header says so
// (nfsaidas.EstoqueFisico 'S'), so for such a product the physical stock is
// its opening figure plus the rows above minus the lines of the valid
// invoices so marked that record a move. At issue the products the options
// take move and each line records whether its product did; taken back, what
// the lines record they took goes back, whatever the options. Gives the
// products moved.
int movePhysicalByInvoice(qint64 numtranssaida, int direction, Options options = {},
                          platform::Connection *connection = nullptr);

// One product's physical stock moved by `delta` (negative lowers it) where an
// invoice's own lines account for what it moved (a line of a "nota a
// negociar" changed after its issue): no row is written. Gives false for a
// product the options leave out or that does not exist: the line records
// what this gives.
bool movePhysicalByLine(qint64 codprod, Quantity delta, Options options = {},
                        platform::Connection *connection = nullptr);

// What such a line took given back to its product's stock as the line
// records it (`recorded`, its MovEstoque: 'S', 'N', or null for a line
// without the record, judged by the product's flag as it stands). Gives
// whether the stock moved.
bool giveBackPhysicalByLine(qint64 codprod, Quantity qt, const QVariant &recorded,
                            platform::Connection *connection = nullptr);

// ---- Goods receipts: what an incoming document's lines do to both figures.

// One received line, in the order of the document's lines.
struct ReceivedLine
{
    qint64 codprod = 0;
    Quantity qt;
    double unitCost = 0; // what one unit costs (averagecost.h); the fiscal side weighs it in
};

// The document as its 'EM' rows name it, with its lines.
struct Receipt
{
    QVariant numnota;
    QVariant codfornec;
    QList<ReceivedLine> lines;
    QVariant numtransent; // the incoming entry (nfentradas), whose cancellation takes its rows back
};

// Both sides below record on each line of the entry (nfentradasitens of its
// numtransent) whether its product's stock moved: a resale product's.

// The physical side: one 'EM' row per line, whatever its product, the
// physical stock of resale products raised by the line's quantity, and the
// product's day of last purchase (dtultcompra) set to today.
void receivePhysical(const Receipt &receipt, platform::Connection *connection = nullptr);

// Whether the fiscal side weighs the average cost.
enum class Cost {
    Weighed, // a purchase
    Kept,    // goods coming back at what they cost when they left, or no cost known
};

// The fiscal side, line by line in order: the product's average cost
// recomputed from its fiscal stock and cost, read under a lock of its row
// (any product, so one outside the stock keeps a current cost), then its
// fiscal stock raised (resale products only). A second line of one product
// thus weighs in the first line's quantity and cost. With Cost::Kept only
// the fiscal stock is raised.
void receiveFiscal(const Receipt &receipt, platform::Connection *connection = nullptr, Cost cost = Cost::Weighed);

// Both sides of one receipt at once, as receivePhysical then receiveFiscal
// would leave them, in one update of its products.
struct Sides
{
    bool physical = false;
    bool fiscal = false;
};
void receive(const Receipt &receipt, Sides sides, Cost cost = Cost::Weighed,
             platform::Connection *connection = nullptr);

// The cancellation of an incoming entry: takes back what its receipt put in,
// by the entry's own key. With `physical`, the physical stock by what the
// entry's 'EM' rows that record a move hold; the rows are deleted either
// way. With `fiscal`, the fiscal stock by the entry's lines
// (nfentradasitens) that record a move. The average cost stays as it is.
// Gives the rows taken off.
int giveBackReceipt(const QVariant &numtransent, bool physical, bool fiscal,
                    platform::Connection *connection = nullptr);

// ---- The start-up corrections: a null stock, physical or fiscal, becomes
// 0 (no movement: the figure was unknown), and, with `nonResale`, a product
// not for resale (revenda 'N') holding a physical stock (a production
// sheet's line gave it one, or it was for resale when a document moved it)
// is set back to 0 as a movement of its own: its 'SI' or 'EI' row, no count's
// number, marked as the start-up's (extratoitens.AjusteInicio 'S', db/86),
// so that its log adds up to its stock and the physical rebuild counts the
// move as it counts the documents, and the two never undo each other. With
// nothing to set back, one statement and one look-up.
void correctAtStartup(bool nonResale, platform::Connection *connection = nullptr);
// The daily snapshot's corrections: a null stock, physical or fiscal, and a
// null cost price or average cost become 0, in one statement.
void correctAtSnapshot(platform::Connection *connection = nullptr);

// ---- Production sheets. A sheet's save moves the stock of what it made and
// of the raw materials their bills consume, and records every consumed
// quantity as a negative line of the sheet (producaoitens). Production writes
// no extratoitens row: its own records account for what it moved, so that for
// every product the physical stock is the opening figure plus the movement
// rows above plus the lines of the sheets whose save moved it
// (producao.EstoqueFisico 'S'). The fiscal stock moves by every saved sheet.

// A raw material's product and the quantity the sheet consumed of it (positive).
struct Consumed
{
    qint64 codprod = 0;
    double qt = 0;
};

// A produced line whose average cost the save recomputes: its product, the
// quantity made and what one unit costs by its bill of materials.
struct ProducedCost
{
    qint64 codprod = 0;
    double qt = 0;
    double unitCost = 0;
};

struct SheetSave
{
    qint64 codproducao = 0;
    QList<Consumed> consumed; // in the order the lines are written
    bool physical = false;    // both figures; else the fiscal stock only
    QList<ProducedCost> costs; // in the order of the sheet's lines
};

// Writes the consumption lines, moves every product of the sheet by the sum
// of its lines (the made ones up, the consumed ones down), recomputes the
// average cost of the produced lines in order, weighted by the fiscal stock,
// and records on the sheet what its save moved. Run it in the save's
// transaction, with the sheet's row locked and found still open.
void saveProductionSheet(const SheetSave &save, platform::Connection *connection = nullptr);

// ---- Production orders per loading lot. Their movements are recorded in
// extratomp (raw materials taken out at the start, qtde negative) and movitens
// (products put in at the finish), which account for the physical stock they
// moved as the sheets' lines do.

// The start of the lot's order: each raw material the lot's order needs
// (itensos, summed per raw material) lowers its physical stock, with its
// 'PR' row in extratomp; so does each unfinished product whose pieces already
// assembled the order uses (itensosaproveitados). Gives the raw materials taken.
int takeForProductionOrder(qint64 codos, qint64 lote, platform::Connection *connection = nullptr);

// The finish: every product of the lot's order lines, as they are now, raises
// both stock figures by its summed quantity, with its 'OS' row in movitens.
// Gives the products put in.
int putInFromProductionOrder(qint64 codos, qint64 lote, platform::Connection *connection = nullptr);

// ---- Raw material taken out of the stores outside any document of the
// movement log (an ad hoc withdrawal, damaged goods): the physical stock
// lowered and the raw-material history row (extratomp) written beside it,
// with the quantity negative. For such a product the stock is its opening
// figure plus its movement rows plus its extratomp quantities.

inline const QString WithdrawnFromStores = QStringLiteral("RA"); // an ad hoc withdrawal
inline const QString DamagedGoods = QStringLiteral("MA");        // damaged goods written off

struct RawMaterialOut
{
    qint64 codprod = 0;
    Quantity qt;     // what leaves the stock, above zero
    QString tipomov; // WithdrawnFromStores or DamagedGoods
    qint64 lote = 0; // the lot typed, 0 for none
    QString motivo;  // the reason, cut to the column's 50 characters
};

// Locks the product's row, lowers its physical stock by qt and writes the
// history row with the logged-in user and the clock's date and time. Gives
// false, and writes nothing, for a quantity not above zero or a product that
// does not exist. Run it in the transaction of the operation it belongs to.
bool takeRawMaterial(const RawMaterialOut &out, platform::Connection *connection = nullptr);

// ---- Counts and recalculations: one figure set to a target for many
// products at once, in a few statements over all of them.
//
// `targets` is a select giving `codprod` and `qt` (each product at most once),
// its values bound by name from `values`. Run these in the transaction of the
// operation they belong to: they lock the products they change.

// When the products are locked.
enum class Locking {
    // Those the targets name, once they are read: a count of some products.
    Targets,
    // Every product, before the targets are read: a rebuild of every figure
    // from the documents, whose reads then need not lock what they read (a
    // transaction reading committed rows), since no movement can come
    // between them and the figures' writing.
    EveryFirst,
};

// The physical stock of every product the targets name set to its target
// (a count's uncounted products and the rebuild take those not for resale
// too). The difference is logged beside it as one row per product, which
// moved, 'EI' when the stock rises and 'SI' (negative qt) when it falls, with `numinvent`
// (the count, or null for a correction outside every count), so that the log
// keeps pace with the figure. A product already at its target gets no row.
// Gives the rows written.
int settlePhysical(const QString &targets, const QVariantMap &values, const QVariant &numinvent,
                   platform::Connection *connection = nullptr, Locking locking = Locking::Targets);

// The fiscal stock of every product the targets name set to its target; no row.
// Gives the products changed.
int settleFiscal(const QString &targets, const QVariantMap &values, platform::Connection *connection = nullptr);

// One product's fiscal stock corrected by hand (the regulator): the figure
// typed over the one the window showed. Under the product's lock the stored
// figure must still be the one shown: another workstation's invoice or
// regulator may have moved it since, and writing the typed figure over that
// would lose their units. Then nothing is written and
// platform::sql::RowChanged names the product and both figures, for the window
// to tell the clerk and show the figure as it now is. No row. Gives false for
// a product that does not exist.
bool setFiscal(qint64 codprod, Quantity shown, Quantity qt, platform::Connection *connection = nullptr);

} // namespace stock
