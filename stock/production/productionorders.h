#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Production orders per loading lot, always on the new model: the lot's order
// lines exploded through the bills of materials into the unfinished products
// and raw materials needed (generation), the raw materials taken out of stock
// (start) and the lot's products put in (finish). Each step is one
// transaction that locks what it changes and checks it is still as the
// screen saw it, so that two workstations cannot do a step twice.
namespace platform::sql {
struct RowAsRead;
}

namespace production {

// Whether the lot's products for resale have unfinished components at all
// (the generation's first check, made before its question).
bool lotHasUnfinishedNeed(qint64 lote);

enum class Generation {
    Generated,
    NoUnfinished,     // no product of the lot has an unfinished component
    NoRawMaterial,    // none of those has a raw material
    AlreadyGenerated, // the lot got its order meanwhile
    Changed,          // the lot is no longer as listed: nothing generated
};
struct GenerationResult
{
    Generation outcome = Generation::Generated;
    qint64 codos = 0;
    QString changed; // Changed: what changed in the lot, in the clerk's words
};

// The lot as the generator's list shows it: its row, and the figures the
// list gave it, which the order is generated from.
struct LotAsListed
{
    const platform::sql::RowAsRead *row = nullptr;
    qint64 orders = 0; // its orders
    double items = 0;  // the quantity of their lines
    double value = 0;  // their net value
};

// With `useAssembled`, the unfinished products already in stock are used
// first: each unfinished product's need is lowered by its free physical stock
// (what orders generated and not yet started hold of it left out), the
// raw materials are needed only for the rest, and the pieces used are held
// for this order until its start takes them out of the stock.
GenerationResult generateOrder(qint64 lote, bool useAssembled);
// The same, for the lot as the list showed it: under the lot's lock its
// row, its orders, the quantity of their lines and their value must still be
// those listed, else nothing is generated (Generation::Changed, what changed
// named), and the order is made of what was compared.
GenerationResult generateOrder(const LotAsListed &listed, bool useAssembled);

enum class Step {
    Done,
    WrongState, // the order is no longer where the step starts from
    Nothing,    // the finish found no product in the lot's lines
};

// An assembled unfinished product the order counted on that the stock no
// longer held all of when it started (sold meanwhile, say).
struct ShortPiece
{
    qint64 codprodi = 0;
    QString descricao;
    double held = 0;  // what the generation counted on
    double taken = 0; // what the stock still held of it
};

// 'A' to 'P': the raw materials and the assembled pieces it uses taken out
// of stock. The pieces are taken as the stock holds them at the start, read
// under a lock of their rows: what is missing of them is made like the rest,
// its raw material added to the order's before it is taken out, and listed
// in `shortPieces` for the clerk.
Step startOrder(qint64 codos, QList<ShortPiece> *shortPieces = nullptr);
// 'P' to 'F': the lot's products put into stock.
Step finishOrder(qint64 codos);
// The same, from a list of orders: only over the order as the list showed
// it (changed meanwhile: nothing moves, platform::sql::RowChanged says what
// changed).
Step finishOrder(const platform::sql::RowAsRead &listed);

} // namespace production

// The production order and loading lot a window of the orders works on,
// handed from the list it was opened from.
struct ProductionLot
{
    qint64 codos = 0;
    qint64 lote = 0;
};
