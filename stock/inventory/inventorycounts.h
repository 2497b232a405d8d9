#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform {
class Connection;
namespace sql {
struct RowAsRead;
}
}

// What the two count families do to their tables and to the stock. The
// inventory count (cadinventario/itensinventario) sets the physical stock and
// logs each difference; the stock-conference count (inventario/
// inventarioitens) sets the fiscal stock. Each step is one transaction that
// locks the count's header first, so a count applied on one workstation
// takes no more lines, and is not applied a second time, on another.
namespace inventory {

struct Family
{
    QString header; // cadinventario / inventario
    QString items;  // itensinventario / inventarioitens
    QString cost;   // the line's cost column: pcusto / custocont
};

const Family &physicalCounts();
const Family &fiscalCounts();

// A new open count dated `dtinvent`, by the logged-in user; gives its number.
qint64 openCount(const Family &family, const QDate &dtinvent, platform::Connection *connection = nullptr);

enum class Line { Inserted, Duplicate, CountApplied, NoCount, NoProduct };

// One counted line, with the product's physical stock and cost price as they
// stand now. A product already typed in the count is refused, never replaced.
Line addLine(const Family &family, qint64 codinvent, qint64 codprod, double qt, qint64 codfunc,
             platform::Connection *connection = nullptr);

// Takes a product's line off a count that is still open; false otherwise.
bool deleteLine(const Family &family, qint64 codinvent, qint64 codprod, platform::Connection *connection = nullptr);
// The same, only over the line as the count's list showed it (`shown`):
// changed or gone meanwhile, nothing is deleted and platform::sql::RowChanged
// says what changed.
bool deleteLine(const Family &family, qint64 codinvent, qint64 codprod, const platform::sql::RowAsRead &shown,
                platform::Connection *connection = nullptr);

// Deletes an open count without lines (the conference count).
enum class Deleted { Deleted, HasLines, NoCount };
Deleted deleteCount(const Family &family, qint64 codinvent, platform::Connection *connection = nullptr);

enum class Applied { Applied, AlreadyApplied, NoCount };

// The inventory count applied: with `zeroUncounted`, every product without a
// line gets one counted 0; then the physical stock of each counted product is
// set to its count through the stock writer (an 'EI'/'SI' row for each
// difference from the stock as it stands at this moment) and the count is
// marked applied by the user today.
Applied applyPhysical(qint64 codinvent, bool zeroUncounted, platform::Connection *connection = nullptr);

// The conference count applied: the fiscal stock of each counted product set
// to its count; no row.
Applied applyFiscal(qint64 codinvent, platform::Connection *connection = nullptr);

} // namespace inventory
