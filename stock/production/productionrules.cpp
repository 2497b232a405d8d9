/*
 * Maintains the two levels of the bills of materials and carries a production sheet from opening
 * to cancelling or saving. cadmaterial links a product to its unfinished products, and
 * cadmaterialprodi links those to raw materials. Saving reads the sheet's lines through both
 * levels, turns them into stock consumption and unit costs with explode, and hands the result to
 * the stock module. Cancelling and saving first lock the sheet's row and go on only while its
 * EstoqueFisico is null.
 */
#include "stock/production/productionrules.h"

#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

namespace production {

namespace {

// In the new model a component one level down that is the product itself, or
// whose own bill names the product, would make the product of itself.
constexpr auto kFinishedLoops = R"(
select count(*)
from cadmaterialprodi
where codprodi = :component
  and codmateriaprima = :product)";

// The mirror of the check above: a line for cadmaterialprodi is tested against cadmaterial. Giving
// product 20 the raw material 10 is refused when the bill of 10 already names 20, since 10 would
// then be made of itself.
constexpr auto kUnfinishedLoops = R"(
select count(*)
from cadmaterial
where codprod = :component
  and codprodi = :product)";

// The unique key of the bill turns a second line of the same pair, typed here
// or at another workstation, into no row.
constexpr auto kAddFinished = R"(
insert ignore into cadmaterial (codprod, codprodi, qt)
values (:product, :component, :qt))";

// At this level :product is the unfinished product and goes into codprodi, while in the insert
// above codprodi takes the component.
constexpr auto kAddUnfinished = R"(
insert ignore into cadmaterialprodi (codprodi, codmateriaprima, qt)
values (:product, :component, :qt))";

constexpr auto kRemoveFinished = "delete from cadmaterial where codmaterial = :key";
constexpr auto kRemoveUnfinished = "delete from cadmaterialprodi where codmaterialprodi = :key";

constexpr auto kAddSheetLine = R"(
insert into producaoitens (codproducao, codprod, qt)
values (:codproducao, :codprod, :qt))";

constexpr auto kRemoveSheetLine = "delete from producaoitens where coditem = :coditem";

// The sheet's row, locked: what another workstation did to it shows here.
constexpr auto kLockSheet = R"(
select EstoqueFisico is null
from producao
where codproducao = :codproducao
for update)";

constexpr auto kDeleteLines = "delete from producaoitens where codproducao = :codproducao";
constexpr auto kDeleteSheet = "delete from producao where codproducao = :codproducao";

constexpr auto kStoreExternalCode = R"(
update producao
set codprodexterno = :codprodexterno
where codproducao = :codproducao)";

// The raw-material rows of the bills of a sheet's typed lines, in the order
// the lines were typed, then of the bills and of the raw materials' names.
// Old model: the raw material moves the product its register names.
constexpr auto kOldBillRows = R"(
select l.coditem, l.codprod, l.qt, m.qt, mp.qt, ifnull(p.codprod, 0), r.descricao, ifnull(p.custocont, 0)
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprodinacabado u on u.codprodi = m.codprodi
join cadmaterialprodi mp on mp.codprodi = u.codprodi
join cadmateriaprima r on r.codmateria = mp.codmateriaprima
left join cadprod p on p.codprod = r.codprod
where l.codproducao = :codproducao
  and l.qt > 0
order by l.coditem, m.codmaterial, r.descricao, mp.codmaterialprodi)";

// New model: every level is a product row.
constexpr auto kNewBillRows = R"(
select l.coditem, l.codprod, l.qt, m.qt, mp.qt, r.codprod, r.descricao, ifnull(r.custocont, 0)
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprod u on u.codprod = m.codprodi
join cadmaterialprodi mp on mp.codprodi = u.codprod
join cadprod r on r.codprod = mp.codmateriaprima
where l.codproducao = :codproducao
  and l.qt > 0
order by l.coditem, m.codmaterial, r.descricao, mp.codmaterialprodi)";

platform::Connection *db()
{
    return platform::Connection::defaultConnection();
}

} // namespace

// Adds one line to the bill that the level selects. The loop check is for the new model only:
// there every level is a row of cadprod, so equal codes mean the same product, while the old model
// keeps unfinished products and raw materials in registers of their own. Refusals return before
// the commit.
BillRefusal addBillLine(Level level, Model model, qint64 product, qint64 component, double qt)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> BillRefusal {
        platform::Transaction transaction;
        if (model == Model::New) {
            if (product == component)
                return BillRefusal::ContainsItself;
            platform::Query loops(nullptr);
            loops.setSql(QString::fromLatin1(level == Level::Finished ? kFinishedLoops : kUnfinishedLoops));
            loops.bind(QStringLiteral("component"), component).bind(QStringLiteral("product"), product).Open();
            if (loops.fieldAt(0).AsInteger() > 0)
                return BillRefusal::ContainsItself;
        }
        platform::Query insert(nullptr);
        insert.setSql(QString::fromLatin1(level == Level::Finished ? kAddFinished : kAddUnfinished));
        insert.bind(QStringLiteral("product"), product)
            .bind(QStringLiteral("component"), component)
            .bind(QStringLiteral("qt"), qt);
        // No row written is how the ignored insert shows itself, and it is reported as a
        // duplicate.
        if (insert.ExecSQL() == 0)
            return BillRefusal::Duplicate;
        transaction.commit();
        return BillRefusal::None;
    });
}

// The level must match the table the line was read from: its key is a codmaterial for finished
// products and a codmaterialprodi for unfinished ones, and a wrong level would aim the delete at
// the other table.
void removeBillLine(Level level, const platform::sql::RowAsRead &line)
{
    platform::sql::runOverRowAsRead(line, [&] {
        platform::Query remove(nullptr);
        remove.setSql(QString::fromLatin1(level == Level::Finished ? kRemoveFinished : kRemoveUnfinished));
        remove.bind(QStringLiteral("key"), line.key).ExecSQL();
    });
}

// Works on the rows alone, without the database. Rows of the same coditem must be adjacent, as
// both bill queries order them, or a line would get more than one cost entry. For 10 pieces, 2
// unfinished per piece and 0.5 raw per unfinished at a cost of 3, it consumes 10 x 2 x 0.5 = 10
// and adds 2 x 0.5 x 3 = 3 to the unit cost.
Explosion explode(const QList<BillRow> &rows)
{
    Explosion result;
    // Must differ from the first row's coditem, so that a cost entry exists before last() is used.
    qint64 line = -1;
    for (const BillRow &row : rows) {
        // Zero is what the old model's query gives for a raw material with no product behind it.
        // Its name is listed once, however many rows repeat it, and the row adds neither
        // consumption nor cost.
        if (row.rawProduct == 0) {
            if (!result.withoutProduct.contains(row.rawName))
                result.withoutProduct.append(row.rawName);
            continue;
        }
        // One entry per bill row: a raw material used by several lines or unfinished products
        // appears several times, not summed.
        result.consumed.append({row.rawProduct, row.qt * row.qtUnfinished * row.qtRaw});
        if (row.coditem != line) {
            line = row.coditem;
            result.costs.append({row.codprod, row.qt, 0});
        }
        // The line's quantity is left out because this is the cost of one piece, summed over the
        // line's raw materials.
        result.costs.last().unitCost += row.qtUnfinished * row.qtRaw * row.rawCost;
    }
    return result;
}

// The sheet exists in the database from here on, before it has lines. EstoqueFisico gets no value
// in this insert; null there is what lockOpenSheet takes for open.
qint64 openSheet()
{
    const platform::StatementResult inserted =
        db()->execute(QStringLiteral("insert into producao (dtproducao, codusuario, usuario) "
                                     "values (current_date, ?, ?)"),
                      {CurrentUserCode.toInt(), CurrentLogin});
    return inserted.lastInsertId().toLongLong();
}

// The quantity is stored as given. A line of zero or less stays on the sheet, but the bill queries
// pass over it when saving.
void addSheetLine(qint64 codproducao, qint64 codprod, double qt)
{
    platform::Query insert(nullptr);
    insert.setSql(QString::fromLatin1(kAddSheetLine));
    insert.bind(QStringLiteral("codproducao"), codproducao)
        .bind(QStringLiteral("codprod"), codprod)
        .bind(QStringLiteral("qt"), qt)
        .ExecSQL();
}

void removeSheetLine(const platform::sql::RowAsRead &line)
{
    platform::sql::runOverRowAsRead(line, [&] {
        platform::Query remove(nullptr);
        remove.setSql(QString::fromLatin1(kRemoveSheetLine));
        remove.bind(QStringLiteral("coditem"), line.key).ExecSQL();
    });
}

namespace {

// Locks the sheet's row; true while it is open (neither saved nor gone).
bool lockOpenSheet(qint64 codproducao)
{
    // The row lock lasts only as long as the caller's transaction, so the caller must have begun
    // one for the answer to still hold when it writes.
    platform::Query lock(nullptr);
    lock.setSql(QString::fromLatin1(kLockSheet));
    lock.bind(QStringLiteral("codproducao"), codproducao).Open();
    return !lock.IsEmpty() && lock.fieldAt(0).AsInteger() == 1;
}

} // namespace

// A sheet already saved or gone is left as it is, and the caller is not told.
void cancelSheet(qint64 codproducao)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> void {
        platform::Transaction transaction;
        if (!lockOpenSheet(codproducao))
            return;
        // Lines go before the sheet, so that none is left naming a sheet that no longer exists.
        platform::Query remove(nullptr);
        remove.setSql(QString::fromLatin1(kDeleteLines));
        remove.bind(QStringLiteral("codproducao"), codproducao).ExecSQL();
        remove.setSql(QString::fromLatin1(kDeleteSheet));
        remove.bind(QStringLiteral("codproducao"), codproducao).ExecSQL();
        transaction.commit();
    });
}

// Both refusals come before the first write. A sheet whose lines give no bill rows is not refused:
// it is saved with nothing consumed.
SheetResult saveSheet(qint64 codproducao, Model model, bool physical, const QVariant &codprodexterno)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> SheetResult {
        SheetResult result;
        platform::Transaction transaction;
        if (!lockOpenSheet(codproducao)) {
            result.outcome = SaveOutcome::NotOpen;
            return result;
        }
        platform::Query rows(nullptr);
        rows.setSql(QString::fromLatin1(model == Model::Old ? kOldBillRows : kNewBillRows));
        rows.bind(QStringLiteral("codproducao"), codproducao).Open();
        QList<BillRow> bill;
        // Fields are read by position, so both bill queries must keep the same column order, and
        // that order must follow the members of BillRow.
        for (rows.First(); !rows.Eof(); rows.Next())
            bill.append({rows.fieldAt(0).AsInteger(), rows.fieldAt(1).AsInteger(), rows.fieldAt(2).AsFloat(),
                         rows.fieldAt(3).AsFloat(), rows.fieldAt(4).AsFloat(), rows.fieldAt(5).AsInteger(),
                         rows.fieldAt(6).AsString(), rows.fieldAt(7).AsFloat()});
        const Explosion explosion = explode(bill);
        // A single raw material without a product stops the whole sheet, and the names go back to
        // the caller.
        if (!explosion.withoutProduct.isEmpty()) {
            result.outcome = SaveOutcome::WithoutProduct;
            result.withoutProduct = explosion.withoutProduct;
            return result;
        }

        // Written in the same transaction as the stock movement, so the external code is kept only
        // if the save goes through.
        platform::Query store(nullptr);
        store.setSql(QString::fromLatin1(kStoreExternalCode));
        store.bind(QStringLiteral("codprodexterno"), codprodexterno)
            .bind(QStringLiteral("codproducao"), codproducao)
            .ExecSQL();

        stock::SheetSave save;
        save.codproducao = codproducao;
        save.consumed = explosion.consumed;
        save.physical = physical;
        // explode works out costs for either model, but they are passed on only for a physical
        // save in the new one.
        if (model == Model::New && physical)
            save.costs = explosion.costs;
        stock::saveProductionSheet(save);
        transaction.commit();
        return result;
    });
}

} // namespace production
