#pragma once

#include "platform/numbers/money.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform {
class Connection;
class Query;
}

// The new order headers the sales order, quote and service order screens
// make at "Novo" ('V', 'O', 'S'): the row is written at once, with no
// customer, and gets one, with its lines, as the order is typed. A header
// left empty where nothing else would take it away is removed while it is
// still the logged-in user's, with no customer, no line and never billed:
// each locked and read again before it goes, in one transaction, run again
// when the server refuses it for another workstation's. A header that has
// anything of its own stays.
namespace orders {

// Posts a new order header. The number the server gave the row is read
// before its commit: should the commit be refused or its answer be lost,
// the row may be kept while the screen holds no order, so that number is
// left behind (below); the dataset gives the row up, `gaveUp` puts the
// screen back, and the error goes on to the caller. A header for a delivery
// load (its `lote`) is refused so, with LoadNotOpen, when the load no longer
// takes orders (core/sales/deliveryloads.h).
void postNewHeader(platform::Query *header, const std::function<void()> &gaveUp);

// A new header this run of the program may leave empty: its commit's answer
// was lost, or its window was closed with it in hand. Remembered for the run.
void leftBehind(qint64 numped);

// Removes the headers this run left behind that are still empty; those that
// are not are forgotten. Refused (the server still away), the error goes on
// and they are kept for the next time. The next "Novo" of those screens runs
// it.
void removeLeftHeaders(platform::Connection *connection = nullptr);

// At login: the empty headers of the logged-in user, whichever run left
// them (a workstation stopped before it could remove its own), with those
// of this run; one started in the last two hours stays, as it may be in
// hand at another workstation where the same user is logged in.
void removeEmptyHeadersOfUser(platform::Connection *connection = nullptr);

// A new sales order is no sale until its Save has finished, nor is a new
// product sale, quote or service order a document until its own. "Novo" writes
// its header with `Estatistica` null and the workstation it is typed at
// (`Estacao`); the Save writes `Estatistica` 'S'. Every list that bills,
// counts, prints or reports orders reads them from the saved orders' view,
// pedidosalvo (db/89), or counts the sales by `Estatistica` = 'S' (a sweep
// of the sources, tests/db/tst_documentossalvos.cpp, finds any that does
// not), so an order a workstation left unsaved (killed,
// or its window gone without Save or Cancel) is in none of them: it is
// offered at the next login at that workstation, or at its user's a while
// later, to be finished or removed (app/unsavedorders.h).
void startUnsaved(platform::Query *header);
// The Save's mark, set into the header it posts (taken into edit when it is
// not); a saved order keeps it.
void markSaved(platform::Query *header);
// The same mark written straight to the stored row, by a Save that posts no
// header (the product sales form's order kept open at its Save for the cash
// desk to bill).
void markSavedRow(qint64 numped, platform::Connection *connection = nullptr);

// An order of those screens left unsaved with something of its own (a customer or a
// line): those started at this workstation, whoever logs in, and those of
// the logged-in user started elsewhere more than two hours ago (one younger
// may be in hand at another workstation where he is logged in too).
struct UnsavedOrder
{
    qint64 numped = 0;
    QString cliente;
    platform::Money total; // its lines' net total
    QString kind;          // tipopedido: the screen it was started on (empty: the counter sale)
};
QList<UnsavedOrder> unsavedOrdersToOffer(platform::Connection *connection = nullptr);

// Removes an order left unsaved as its screen's Cancel does, giving back
// what it took (orders::discardOrder), with a line of log_sistema saying who
// removed it; locked and read again first, in one transaction. Gone when it
// was saved or removed meanwhile; Held, with `heldBy` the words, when another
// document names it (orders::heldByOthers): it stays, to be finished.
enum class DropOutcome { Dropped, Gone, Held };
DropOutcome dropUnsaved(qint64 numped, QString *heldBy = nullptr, platform::Connection *connection = nullptr);

} // namespace orders
