#pragma once

#include "platform/data/rowasread.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Connection;
class Query;
}

// What an incoming document does to the stock once it is confirmed: the
// entry's stock update (both stock figures, the movement rows, the average
// cost, the own entry invoice of goods sold "a negociar" coming back) and the
// writes of the goods receipt's Save around it. Each runs in one transaction
// (the caller's when it has one): an error half-way leaves nothing written.
namespace receipt {

// The entry types (nfentradas.tipo).
inline const QString SimpleDelivery = QStringLiteral("A");  // fiscal stock and average cost only
inline const QString Regulating = QStringLiteral("B");      // physical stock only
inline const QString Purchase = QStringLiteral("AB");       // both
inline const QString OwnConsumption = QStringLiteral("EC"); // moves nothing
inline const QString FreightBill = QStringLiteral("CT");    // moves nothing

// Which figures an entry type moves. A return of goods sold "a negociar"
// (type 'AB') moves both by its own lines, what came back, but not the
// average cost, whether its stock is updated at its Save or later.
bool movesPhysical(const QString &tipo);
bool movesFiscal(const QString &tipo);
// Whether a stock update stamps the entry as updated ('EC' and 'CT' never are).
bool stampsUpdate(const QString &tipo);

enum class Outcome {
    Updated,        // moved what its type moves, stamped
    NothingToMove,  // 'EC', 'CT': left not updated
    AlreadyUpdated, // stamped before (another workstation, or twice): nothing done again
    NoEntry,        // the entry no longer exists
};

// The stock update of one entry, its header read again under a lock so that
// two workstations cannot both move it: the 'EM' rows and the physical stock
// of types 'B' and 'AB', the average cost and the fiscal stock of 'A' and
// 'AB' (a return of goods sold "a negociar", known by `returnOfSale` or by
// its seal, moves the fiscal stock alone; at its Save it also writes its own
// entry invoice, which moves nothing), then the stamp with today and the user.
// With `stampAnyType` (the later update of an entry saved without it), an
// entry of a type that moves nothing ('EC', 'CT') is stamped too, so it is
// not offered again.
Outcome updateStock(qint64 numtransent, bool returnOfSale, platform::Connection *connection = nullptr,
                    bool stampAnyType = false);

// An entry as the window that acts on it showed it: its header and every
// line it listed. Its stock update and its cancellation move the stock by
// those lines: under the entry's lock the header and the lines must still be
// those shown, none added or taken away, none with a figure changed; else
// nothing is written and platform::sql::RowChanged says what changed, for
// the window to tell and to show the entry as it now is.
struct ShownEntry
{
    platform::sql::RowAsRead header;
    QList<platform::sql::RowAsRead> lines;
};

// The names a refusal gives the figures of an entry and its lines.
void declareEntryFigures();

// The entry on the current row of `header` (a list of nfentradas) with every
// line `lines` (of nfentradasitens) lists, as read.
ShownEntry shownEntry(const platform::Query &header, platform::Query &lines);
// The line `lines` (of nfentradasitens, with the product's descricao) is on,
// as read, its quantity and purchase price named after the product.
platform::sql::RowAsRead entryLineAsShown(const platform::Query &lines);

Outcome updateStock(const ShownEntry &shown, bool returnOfSale, bool stampAnyType = false,
                    platform::Connection *connection = nullptr);

// The cancellation of an entry, its header read again under a lock: when its
// stock was updated, what the update put in is taken back (the physical stock
// for 'B' and 'AB' by its own movement rows, which are deleted, the fiscal
// stock for 'A' and 'AB'); then its lines and header are deleted. An updated
// return of goods sold "a negociar" is refused: its own entry invoice and
// numbering stay. Cancelled (or NoEntry when another workstation cancelled it
// first, so the stock moves once).
enum class Cancelled { Cancelled, NoEntry, UpdatedReturnOfSale };
Cancelled cancel(qint64 numtransent, platform::Connection *connection = nullptr);
Cancelled cancel(const ShownEntry &shown, platform::Connection *connection = nullptr);

// Whether an entry is the return of goods sold "a negociar": it carries the
// company's own fiscal seal, of more than three digits.
bool isReturnOfSale(const QString &seloFiscal);

// The stock update of the older receipt window: the physical stock and its
// rows for 'B' and 'AB', the fiscal stock for 'A' and 'AB' without the
// average cost, and the stamp (for 'A' too, so that the later update does not
// move it a second time), in one transaction.
Outcome updateStockWithoutCost(qint64 numtransent, platform::Connection *connection = nullptr);

// An entry is saved once the goods receipt's Save has counted its lines
// (nfentradas.QtItens): until then its header and lines are still being typed
// and no later stock update may take them.

// The entry open in the typing window, locked for a change of its lines or
// for its cancellation there: Open while its stock has not been updated. Once
// it has (by an update of another workstation), its lines are what the update
// moved, and only the cancellation of incoming entries takes them back.
enum class Typing { Open, StockUpdated, Gone };
Typing lockForTyping(qint64 numtransent, platform::Connection *connection = nullptr);

// The typing window's "Cancelar": the entry's lines and header deleted, in
// one transaction, unless its stock was updated meanwhile.
Typing dropTyped(qint64 numtransent, platform::Connection *connection = nullptr);

struct Save
{
    qint64 numtransent = 0;
    bool updateStock = false; // the user's right allows it and the user agreed
    bool returnOfSale = false; // the type chosen is "Retorno de Venda Negociada"
};

struct Saved
{
    Outcome stock = Outcome::NothingToMove; // NothingToMove when not asked for
    std::optional<qint64> invoiceNumber;     // a return's own number, taken at the save
};

// The Save of the goods receipt, after its header was posted: the count of
// lines into the header, the stock update when asked for and, for a return
// of goods sold "a negociar", the company's invoice number and seal taken
// (and advanced) now, under the counter's lock, and written into the entry,
// its lines and its movement rows. NoEntry when the entry is gone.
Saved save(const Save &request, platform::Connection *connection = nullptr);

} // namespace receipt
