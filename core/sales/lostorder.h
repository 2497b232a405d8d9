#pragma once

#include <QString>

// An order a window holds in edit may be lost at another workstation while
// the clerk types: deleted (from the orders list, its cancellation), taken
// out of the statistics by the cancellation of an invoiced order, or billed
// and split at the cash desk. The window finds it at the next press and says
// so in these words, instead of refusing the press without a reason.
namespace orders {

struct LostOrder
{
    QString words; // empty: the order may still be changed there
    bool gone = false; // nothing of it is left to show
};

// What became of the order since a window took it in hand: `openedSaved`
// when it was a saved order then (a cancelled one keeps its row, out of the
// statistics).
LostOrder lostElsewhere(qint64 numped, bool openedSaved);

} // namespace orders
