#pragma once

#include "core/stock/stockwriter.h"
#include "platform/data/rowasread.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The rules of production shared by its windows: the two models of the data,
// the lines of the two-level bills of materials, and what a production sheet
// writes from its opening to its save.
namespace production {

// cadparametos.UsaMontagemNova: 'S' the new model (every level a product row
// of cadprod, told apart by materiaprima), anything else the old one (raw
// materials and unfinished products in registers of their own).
enum class Model { Old, New };

// ---- Bills of materials.

// The two levels: a finished product's unfinished products (cadmaterial), an
// unfinished product's raw materials (cadmaterialprodi).
enum class Level { Finished, Unfinished };

enum class BillRefusal {
    None,
    Duplicate,      // the component is already on the product's bill
    ContainsItself, // the product would end up made of itself
};

// Adds the component to the product's bill, or tells why not and writes
// nothing. In the new model all levels are product rows, so a product met
// again one level down (directly, or through an unfinished product whose bill
// names it) is refused; in the old model the levels live in different
// registers and cannot meet.
BillRefusal addBillLine(Level level, Model model, qint64 product, qint64 component, double qt);
// Deletes the bill's row only as the window shows it (`line`, keyed by
// its row's key): one changed or deleted at another workstation meanwhile
// throws RowChanged, nothing deleted.
void removeBillLine(Level level, const platform::sql::RowAsRead &line);

// ---- Production sheets.

// One raw-material line of a sheet's bills, as the save reads them: the
// sheet's line (its key, product and quantity made), the unfinished
// product's quantity in one unit of it, the raw material's quantity in one
// unit of the unfinished product, and the product that moves for the raw
// material (0 when the old register names none, or one that does not exist).
struct BillRow
{
    qint64 coditem = 0;
    qint64 codprod = 0;
    double qt = 0;
    double qtUnfinished = 0;
    double qtRaw = 0;
    qint64 rawProduct = 0;
    QString rawName;
    double rawCost = 0; // the raw material's custocont
};

struct Explosion
{
    QList<stock::Consumed> consumed;   // q x u x r per row, in the rows' order
    QList<stock::ProducedCost> costs;  // per sheet line with raw materials: its unit cost
    QStringList withoutProduct;        // raw materials no product stands for
};

// The sheet's consumption and costs from its bill rows (in the order of the
// sheet's lines, then of the bills). A line's unit cost is the sum over its
// unfinished products of their quantity times the cost of one unit of each,
// which is the sum of its raw materials' quantities times their cost.
Explosion explode(const QList<BillRow> &rows);

// A new open sheet of today, by the logged-in user; gives its number.
qint64 openSheet();
void addSheetLine(qint64 codproducao, qint64 codprod, double qt);
// Deletes the line only as the sheet shows it: one changed or deleted at
// another workstation meanwhile throws RowChanged, nothing deleted.
void removeSheetLine(const platform::sql::RowAsRead &line);
// Deletes an open sheet and its lines; a saved sheet is kept.
void cancelSheet(qint64 codproducao);

enum class SaveOutcome {
    Saved,
    NotOpen,        // saved or cancelled meanwhile: nothing written
    WithoutProduct, // a raw material of the old model stands for no product
};
struct SheetResult
{
    SaveOutcome outcome = SaveOutcome::Saved;
    QStringList withoutProduct;
};

// The save: the external code stored, the sheet's products raised and the raw
// materials of their bills lowered (both stock figures when `physical`, else
// the fiscal stock only), the consumption written as negative lines and, in
// the new model moving both figures, the produced products' average cost
// recomputed; all in one transaction or nothing.
SheetResult saveSheet(qint64 codproducao, Model model, bool physical, const QVariant &codprodexterno);

} // namespace production
