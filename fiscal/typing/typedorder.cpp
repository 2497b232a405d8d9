/*
 * Writes a hand-typed order into pedido and pedidoitens and undoes it again, keeping the order's
 * totals in step with its lines. Line changes run through onLockedOrder, which locks the order's
 * row, refuses one that is gone or invoiced, and commits the work whole. An existing order can
 * also be taken over: takeOver opens a separate typing order, addLine can fill it, and takeOffLine
 * only marks the lines to be removed. The taken order's own lines stay untouched until keepTyping
 * merges the typing into it, while dropTyping discards the typing and its marks.
 */
#include "fiscal/typing/typedorder.h"

#include "core/sales/orderstamps.h"

#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace invoicing::typedorder {

namespace {

// Billed ('S') from its creation, but dated billed (dtfatura) only by its
// invoice's build: until then it is a typing that may still be dropped, and
// no report of billed orders counts it (core/session/leftdocuments.h).
constexpr auto kCreate = R"(
insert into pedido (dtpedido, faturado, codusur, codcli)
values (current_date, 'S', :codusur, :codcli))";

constexpr auto kProductName = "select descricao from cadprod where codprod = :codprod";

// The row stays locked until the transaction ends, so two desks cannot change one order at once.
// An order counts as invoiced only with both a nonzero number and an issue date: number 120 with a
// null emissaonf is still open to changes.
constexpr auto kLock = R"(
select ifnull(numnota, 0) <> 0 and emissaonf is not null as nota from pedido where numped = :numped for update)";

// The line's table price, cost and commission are the product's as it is now.
constexpr auto kAddLine = R"(
insert into pedidoitens
    (numped, numitem, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido, pcusto, ptabela, vllucro, perlucro,
     vllucroreal, perlucroreal, vlcomissao)
select :numped, (select ifnull(max(numitem), 0) + 1 from pedidoitens where numped = :numped), :codcli,
       p.codprod, :punit, :qt, ifnull(p.punit, 0) - :punit, :vlliq, current_date, p.pcusto, p.punit,
       truncate(cast(:vllucro as decimal(20, 6)), 3), truncate(cast(:perlucro as decimal(20, 6)), 3),
       truncate(cast(:vllucroreal as decimal(20, 6)), 3), truncate(cast(:perlucroreal as decimal(20, 6)), 3),
       if(ifnull(p.percomis, 0) > 0, p.percomis / 100 * :punit * :qt, 0)
from cadprod p where p.codprod = :codprod)";

// The totals are summed as the decimals the lines hold, and the profit
// percentages cut on them. A line's profit (vllucro) is that of its whole
// quantity, as on the sales orders: the cost of sale is the price times the
// quantity less that profit (a typed invoice's lines carry no profit, so
// theirs is the price times the quantity either way).
constexpr auto kTotals = R"(
update pedido p
left join (select sum(cast(vlliq as decimal(20, 6))) as liq, sum(vldesc) as descontos,
                  sum(vlcusto) as custo,
                  sum(cast(qt as decimal(20, 6)) * cast(punit as decimal(20, 6))
                      - cast(ifnull(vllucro, 0) as decimal(20, 6))) as pcv,
                  sum(cast(qt as decimal(20, 6)) * cast(punit as decimal(20, 6))
                      - cast(ifnull(vllucroreal, 0) as decimal(20, 6))) as pcvr
           from pedidoitens where numped = :numped) s on true
set p.vltotal = ifnull(s.liq, 0),
    p.vlliquido = ifnull(s.liq, 0),
    p.vldesconto = ifnull(s.descontos, 0),
    p.vlcusto = ifnull(s.custo, 0),
    p.vlpcustovenda = ifnull(s.pcv, 0),
    p.perlucro = if(ifnull(s.liq, 0) = 0, 0, truncate((s.liq - s.pcv) * 100 / s.liq, 3)),
    p.vlpcustovendareal = ifnull(s.pcvr, 0),
    p.perlucroreal = if(ifnull(s.liq, 0) = 0, 0, truncate((s.liq - s.pcvr) * 100 / s.liq, 3))
where p.numped = :numped)";

// The order's number is matched as well as the line's key, so a key belonging to another order
// deletes nothing.
constexpr auto kDeleteLine = "delete from pedidoitens where numped = :numped and coditem = :coditem";
constexpr auto kDeleteLines = "delete from pedidoitens where numped = :numped";
constexpr auto kDeleteOrder = "delete from pedido where numped = :numped";
constexpr auto kLastNumItem = "select ifnull(max(numitem), 0) from pedidoitens where numped = :numped";

// The marks of a takeover's typing: the takeover itself (coditem null) and
// each line of the order taken off.
constexpr auto kMarkTaken = R"(
insert into pedidotomado (numpeddigitacao, numped, coditem, codusur, estacao, dttomada)
values (:typing, :numped, :coditem, :codusur, :estacao, now()))";
constexpr auto kDeleteMarks = "delete from pedidotomado where numpeddigitacao = :typing";
constexpr auto kTypedKeys = "select coditem from pedidoitens where numped = :typing";
// Both the line's key and its order must match the mark. The takeover's own mark has a null
// coditem, which equals nothing in SQL, so it never removes a line.
constexpr auto kDeleteTakenOff = R"(
delete i
from pedidoitens i
join pedidotomado t on t.coditem = i.coditem and t.numped = i.numped
where t.numpeddigitacao = :typing
  and i.numped = :numped)";
// The typed lines keep their keys and change only order and item number, continuing after the
// order's last: with :last at 2, typed items 1 and 2 become 3 and 4.
constexpr auto kMoveTyped = R"(
update pedidoitens set numped = :numped, numitem = :last + numitem
where numped = :typing)";
constexpr auto kLastSale = "update cadprod set dtultvenda = current_date where codprod = :codprod";
constexpr auto kLastVisit = "update cadcliente set dtultvisita = current_date where codcli = :codcli";

// Locks the order; what it is now.
Outcome lock(qint64 numped, platform::Connection *connection)
{
    const auto order = platform::sql::rows(kLock, {{"numped", numped}}, connection);
    if (order->IsEmpty())
        return Outcome::Gone;
    // Done here means that the order exists and is not invoiced, so the caller may go on; nothing
    // has been written yet.
    return order->FieldByName(u"nota"_s).AsInteger() != 0 ? Outcome::Invoiced : Outcome::Done;
}

// Runs work between the lock and the commit, and returns Gone or Invoiced without calling it when
// the order cannot be changed. An exception from work skips the commit. Since retryOnConflict may
// run the block again, work should leave nothing behind outside the database that a second run
// would double.
template <class Work> Outcome onLockedOrder(qint64 numped, platform::Connection *connection, Work &&work)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        const Outcome outcome = lock(numped, connection);
        if (outcome != Outcome::Done)
            return outcome;
        work();
        transaction.commit();
        return Outcome::Done;
    });
}

} // namespace

// Has to run after the lines are changed and in the same transaction, since it sums what
// pedidoitens holds at that moment. One line of 2 at 50 with vlliq 100 and vllucro 30 gives a cost
// of sale of 70 and a perlucro of 30. The left join keeps the order in the update even with no
// lines, so its totals go to zero, and the percentages are set to 0 instead of dividing by zero.
void writeTotals(qint64 numped, platform::Connection *connection)
{
    platform::sql::run(kTotals, {{"numped", numped}}, connection);
}

qint64 create(qint64 codcli, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        platform::sql::run(kCreate,
                           {{"codusur", CurrentUserCodeOrNull()},
                            {"codcli", codcli}},
                           connection);
        // last_insert_id() belongs to the connection, so it must be asked on the one that
        // inserted, before another insert there can replace it.
        const qint64 numped = platform::sql::value("select last_insert_id()", {}, connection).toLongLong();
        transaction.commit();
        return numped;
    });
}

// Overwrites the product's date without keeping the earlier one. addLine uses
// orders::stampLastSale instead, because a dropped typing has to give the date back.
void markLastSale(const QVariant &codprod, platform::Connection *connection)
{
    platform::sql::run(kLastSale, {{"codprod", codprod}}, connection);
}

void markLastVisit(const QVariant &codcli, platform::Connection *connection)
{
    platform::sql::run(kLastVisit, {{"codcli", codcli}}, connection);
}

// The item number is worked out inside the insert while the order is locked, so two desks adding
// lines cannot get the same one. The discount stored is per unit and not multiplied by the
// quantity: a table price of 12 typed at 10 gives a vldesc of 2, and a price above the table gives
// a negative one. With a percomis of 5, 3 units at 10 earn a commission of 1.5.
Outcome addLine(qint64 numped, qint64 codcli, const TypedLine &line, LineMarks marks,
                platform::Connection *connection)
{
    return onLockedOrder(numped, connection, [&] {
        // The table price and cost the line takes are the product's as shown.
        platform::sql::holdAsRead(line.shown, {}, connection);
        // The profit figures are cast to six decimals before being cut to three, so a double lying
        // just under its value is not cut one step too low: 1.15499999999 becomes 1.155000 and
        // stays 1.155.
        platform::sql::run(kAddLine,
                           {{"numped", numped},
                            {"codcli", codcli},
                            {"codprod", line.codprod},
                            {"punit", line.punit.toDouble()},
                            {"qt", line.qt},
                            {"vlliq", line.vlliq.toDouble()},
                            {"vllucro", line.vllucro},
                            {"perlucro", line.perlucro},
                            {"vllucroreal", line.vllucroreal},
                            {"perlucroreal", line.perlucroreal}},
                           connection);
        writeTotals(numped, connection);
        // Kept with the dates they replace, given back if the typing is
        // dropped.
        if (marks.lastSale)
            orders::stampLastSale(numped, line.codprod, connection);
        if (marks.lastVisit)
            orders::stampLastVisit(numped, codcli, connection);
    });
}

// Holds the two product figures that kAddLine copies into the line, each with the caption that
// names it to the clerk. addLine checks them before inserting, so the line is not priced from a
// table price or cost the clerk never saw.
platform::sql::RowAsRead productAsShown(const platform::Query &product)
{
    return platform::sql::RowAsRead::of(product, QStringLiteral("cadprod"), QStringLiteral("codprod"))
        .figure(QStringLiteral("punit"), QStringLiteral("O preço do produto"))
        .figure(QStringLiteral("pcusto"), QStringLiteral("O custo do produto"));
}

// The row is identified by coditem; numped goes only into the captions, so that a refusal can say
// which item of which order changed.
platform::sql::RowAsRead lineAsShown(const platform::Query &lines, qint64 numped)
{
    const QString item = QStringLiteral("do item %1 do pedido %2")
                             .arg(lines.FieldByName(QStringLiteral("coditem")).AsString())
                             .arg(numped);
    // A product by its code and description, as the register holds them
    // when the refusal is told.
    const auto product = [](const QVariant &codprod) -> QString {
        const QString name = platform::sql::value(kProductName, {{"codprod", codprod}}).toString().trimmed();
        // A product with no description, or no longer in the register, is told by its code alone.
        return name.isEmpty() ? codprod.toString() : codprod.toString() + u' ' + name;
    };
    return platform::sql::RowAsRead::of(lines, QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                                        QStringLiteral("i"))
        .figure(QStringLiteral("codprod"), QStringLiteral("O produto ") + item, product)
        .figure(QStringLiteral("qt"), QStringLiteral("A quantidade ") + item)
        .figure(QStringLiteral("punit"), QStringLiteral("O preço ") + item)
        .figure(QStringLiteral("ptabela"), QStringLiteral("O preço de tabela ") + item)
        .figure(QStringLiteral("vlliq"), QStringLiteral("O valor ") + item);
}

Outcome deleteLine(qint64 numped, const platform::sql::RowAsRead &line, platform::Connection *connection)
{
    return onLockedOrder(numped, connection, [&] {
        // Checked under the lock and before the delete, so a line altered since it was shown is
        // not removed unseen.
        platform::sql::holdAsRead({line}, {}, connection);
        platform::sql::run(kDeleteLine, {{"numped", numped}, {"coditem", line.key}}, connection);
        writeTotals(numped, connection);
    });
}

// Stock, date stamps, lines and order go in one transaction, so a failure midway cannot leave the
// order deleted with its stock still moved. An invoiced order is refused before any of it.
Outcome drop(qint64 numped, platform::Connection *connection)
{
    return onLockedOrder(numped, connection, [&] {
        stock::giveBackOrder(numped,
                             {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk,
                              stock::ReturnedToSupplier},
                             connection);
        orders::giveBackStamps(numped, connection);
        platform::sql::run(kDeleteLines, {{"numped", numped}}, connection);
        platform::sql::run(kDeleteOrder, {{"numped", numped}}, connection);
    });
}

// Returns the number of the new typing order, or 0 when the order is gone or already invoiced. The
// order taken over is locked but not altered; the link between the two is the pedidotomado mark,
// written in the same transaction as the typing order.
qint64 takeOver(qint64 numped, qint64 codcli, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&]() -> qint64 {
        platform::Transaction transaction(connection);
        if (lock(numped, connection) != Outcome::Done)
            return 0;
        platform::sql::run(kCreate, {{"codusur", CurrentUserCodeOrNull()}, {"codcli", codcli}}, connection);
        const qint64 typing = platform::sql::value("select last_insert_id()", {}, connection).toLongLong();
        // Marks of an earlier typing that had this number are no part of this one.
        platform::sql::run(kDeleteMarks, {{"typing", typing}}, connection);
        // The null coditem marks the takeover itself; takeOffLine writes the same kind of row with
        // a line's key.
        platform::sql::run(kMarkTaken,
                           {{"typing", typing},
                            {"numped", numped},
                            {"coditem", QVariant()},
                            {"codusur", CurrentUserCodeOrNull()},
                            {"estacao", CurrentWorkstation()}},
                           connection);
        transaction.commit();
        return typing;
    });
}

// The line stays in pedidoitens and the order's totals stay as they are; only the mark is written.
// Dropping the typing therefore needs to restore nothing on the order, and keepTyping does the
// actual delete.
Outcome takeOffLine(qint64 numped, qint64 typing, const platform::sql::RowAsRead &line,
                    platform::Connection *connection)
{
    return onLockedOrder(numped, connection, [&] {
        platform::sql::holdAsRead({line}, {}, connection);
        platform::sql::run(kMarkTaken,
                           {{"typing", typing},
                            {"numped", numped},
                            {"coditem", line.key},
                            {"codusur", CurrentUserCodeOrNull()},
                            {"estacao", CurrentWorkstation()}},
                           connection);
    });
}

// The lock is taken on the typing order, not on the one taken over, so the typing can be dropped
// even if that order has since been invoiced or deleted.
Outcome dropTyping(qint64 typing, const QList<platform::sql::RowAsRead> &shown, platform::Connection *connection)
{
    return onLockedOrder(typing, connection, [&] {
        // Only the lines typed here are compared: the order's own stay as
        // they are, whatever another desk did to them.
        QSet<qint64> typed;
        for (const auto rows = platform::sql::rows(kTypedKeys, {{"typing", typing}}, connection); !rows->Eof();
             rows->Next())
            typed.insert(rows->fieldAt(0).AsInteger());
        QList<platform::sql::RowAsRead> typedHere;
        for (const platform::sql::RowAsRead &line : shown) {
            if (typed.contains(line.key.toLongLong()))
                typedHere.append(line);
        }
        platform::sql::holdAsRead(typedHere, {}, connection);
        stock::giveBackOrder(typing,
                             {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk,
                              stock::ReturnedToSupplier},
                             connection);
        platform::sql::run(kDeleteLines, {{"numped", typing}}, connection);
        platform::sql::run(kDeleteOrder, {{"numped", typing}}, connection);
        platform::sql::run(kDeleteMarks, {{"typing", typing}}, connection);
    });
}

// Opens no transaction and takes no lock, so the caller must already hold both for the order, or a
// failure between steps would leave the two orders half merged. The marks are deleted only after
// kDeleteTakenOff has used them, and the typing order only after its lines have moved out.
void keepTyping(qint64 numped, qint64 typing, platform::Connection *connection)
{
    platform::sql::run(kDeleteTakenOff, {{"typing", typing}, {"numped", numped}}, connection);
    // Read after the taken-off lines are gone, so numbering follows the last line that remains: if
    // item 3 of 3 was taken off, the first typed line becomes 3, not 4. An order left empty gives
    // 0, and the typed numbers stay as they are.
    const qint64 last = platform::sql::value(kLastNumItem, {{"numped", numped}}, connection).toLongLong();
    platform::sql::run(kMoveTyped, {{"typing", typing}, {"numped", numped}, {"last", last}}, connection);
    platform::sql::run(kDeleteOrder, {{"numped", typing}}, connection);
    platform::sql::run(kDeleteMarks, {{"typing", typing}}, connection);
    // Comes last so that the sums leave out the lines taken off and include those moved in.
    writeTotals(numped, connection);
}

} // namespace invoicing::typedorder
