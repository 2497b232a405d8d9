#include "core/stock/stockwriter.h"

#include "core/session/logincontext.h"
#include "core/stock/averagecost.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"

#include <algorithm>

namespace stock {

namespace {

// %1: the resale condition when the options ask for it.
constexpr auto kMoveProduct = R"(
update cadprod
set qtestoque = ifnull(qtestoque, 0) + :delta
where codprod = :codprod%1)";

// An invoice's lines, summed per product, in one statement. %1 the stock
// column moved (physical or fiscal), %2 the resale condition.
constexpr auto kMoveByInvoice = R"(
update cadprod
join (select codprod, sum(qtsaida) as qt from nfsaidasitens
      where numtranssaida = :numtranssaida group by codprod) l on l.codprod = cadprod.codprod
set cadprod.%1 = ifnull(cadprod.%1, 0) + :direction * l.qt
where true%2)";

// What an invoice's lines took from the physical stock, as they record it,
// given back. %1 the sums of the lines, %2 what they come to.
constexpr auto kGiveBackByInvoice = R"(
update cadprod
join (select codprod, %1
      from nfsaidasitens
      where numtranssaida = :numtranssaida
      group by codprod) l on l.codprod = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) + %2
where %2 <> 0)";

// Each line of the invoice records whether its product's physical stock
// moved, as the update just did. %1 the value.
constexpr auto kRecordInvoiceLines = R"(
update nfsaidasitens
join cadprod on cadprod.codprod = nfsaidasitens.codprod
set nfsaidasitens.MovEstoque = %1
where nfsaidasitens.numtranssaida = :numtranssaida)";

// Written only for a product that exists: a row names a product.
constexpr auto kInsertRow = R"(
insert into extratoitens
    (codprod, qt, tipo, numped, codcli, numnota, codfornec, numinvent, codusur, usuario, dtmov, hora, MovEstoque)
select codprod, :qt, :tipo, :numped, :codcli, :numnota, :codfornec, :numinvent, :codusur, :usuario,
       current_date, current_time, :moved
from cadprod
where codprod = :codprod)";

// The lines of one product added up first: joined to the lines themselves, a
// product would be changed once, by its first line only. %1 the sign, %2 the
// resale condition.
constexpr auto kMoveOrderLines = R"(
update cadprod
join (select codprod, sum(ifnull(qt, 0)) qt
      from pedidoitens
      where numped = :numped
      group by codprod) linhas on linhas.codprod = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) %1 linhas.qt
where 1 = 1%2)";

// A row for every line whose product exists, whether or not its stock moved
// (%1, as the update above decided): the readers of the log count the sales
// of every product from them.
constexpr auto kInsertOrderLineRows = R"(
insert into extratoitens (codprod, qt, tipo, numped, codcli, codusur, usuario, dtmov, hora, MovEstoque)
select pedidoitens.codprod, ifnull(pedidoitens.qt, 0), :tipo, :numped, pedidoitens.codcli, :codusur,
       :usuario, current_date, current_time, %1
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// Only the rows that moved the stock give their quantities back: the others
// were written without a stock change. %1 the sums of the signed quantity,
// %2 the list of types, %3 what they come to.
constexpr auto kGiveBack = R"(
update cadprod
join (select codprod, %1
      from extratoitens
      where numped = :numped
        and tipo in (%2)
      group by codprod) linhas on linhas.codprod = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) - %3
where %3 <> 0)";

constexpr auto kDeleteRows = R"(
delete from extratoitens
where numped = :numped
  and tipo in (%1))";

constexpr auto kLines = R"(
select codprod, qt
from pedidoitens
where numped = :numped
order by coditem)";

// What the order's rows already took from the stock: its billing's 'SP'
// rows apart from the rest (its Saves' and the order edit's, and the 'EN'
// rows of its exchanges, which gave goods back).
constexpr auto kRecorded = R"(
select codprod, sum(case when tipo = 'SP' then qt else 0 end) billed,
       sum(case when tipo = 'SP' then 0 else qt end) saved, max(tipo in ('PN', 'SP')) took
from extratoitens
where numped = :numped
  and tipo in ('PN', 'EN', 'SP')
group by codprod)";

// What the order's saved exchanges took back from its lines still on it (an
// exchange still being typed names order 0, and so does a warranty return,
// which moves nothing). A line taken off the order after its exchange holds
// nothing more: its rows, what was taken less what the exchange gave back,
// are then given back whole.
constexpr auto kExchanged = R"(
select trocaitens.CodProd codprod, sum(ifnull(trocaitens.Qtde, 0)) qt
from trocaitens
join troca on troca.CodTroca = trocaitens.CodTroca
join pedidoitens on pedidoitens.coditem = trocaitens.CodItem
                and pedidoitens.numped = trocaitens.NumPed
where trocaitens.NumPed = :numped
  and troca.NumPed = :numped
group by trocaitens.CodProd)";

constexpr auto kMoveFiscal = R"(
update cadprod
set quota = ifnull(quota, 0) + :delta
where codprod = :codprod%1)";

// %1 the sums of the rows, %2 what they come to.
constexpr auto kGiveBackReceived = R"(
update cadprod
join (select codprod, %1
      from extratoitens
      where numtransent = :numtransent
        and tipo = 'EM'
      group by codprod) linhas on linhas.codprod = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) - %2
where %2 <> 0)";

constexpr auto kDeleteReceivedRows = R"(
delete from extratoitens
where numtransent = :numtransent
  and tipo = 'EM')";

// %1 the sums of the lines, %2 what they come to.
constexpr auto kGiveBackFiscal = R"(
update cadprod
join (select codprod, %1
      from nfentradasitens
      where numtransent = :numtransent
      group by codprod) linhas on linhas.codprod = cadprod.codprod
set cadprod.quota = ifnull(cadprod.quota, 0) - %2
where %2 <> 0)";

// Each line of an entry whose stock is updated records whether its
// product's stock moved, as the update just did: after it, under the lock
// the update took of the products.
constexpr auto kRecordReceivedLines = R"(
update nfentradasitens
join cadprod on cadprod.codprod = nfentradasitens.codprod
set nfentradasitens.MovEstoque = if(cadprod.revenda = 'S', 'S', 'N')
where nfentradasitens.numtransent = :numtransent)";

// Each correction in one pass over the rows it repairs: the conditions are
// ranges of the figures' own indexes (db/24_shell_indexes.sql), merged, so a
// product missing several figures is written once, and with nothing to
// repair nothing is read.
constexpr auto kNullStock = R"(
update cadprod
set qtestoque = ifnull(qtestoque, 0), quota = ifnull(quota, 0)
where qtestoque is null or quota is null)";
// Products not for resale holding a physical stock, each with its target 0:
// a range of the index on (revenda, qtestoque).
constexpr auto kOutsideStockHeld = R"(
select cadprod.codprod, 0 qt
from cadprod
where cadprod.revenda = 'N'
  and cadprod.qtestoque <> 0)";
constexpr auto kNullStockAndCosts = R"(
update cadprod
set qtestoque = ifnull(qtestoque, 0), quota = ifnull(quota, 0), pcusto = ifnull(pcusto, 0),
    custocont = ifnull(custocont, 0)
where qtestoque is null or quota is null or pcusto is null or custocont is null)";

const QString kResale = QStringLiteral("\n  and cadprod.revenda = 'S'");

QString resaleCondition(Options options)
{
    return options.products == Products::ResaleOnly ? kResale : QString();
}

// Whether a product the options name moves, as an SQL value 'S' or 'N' over
// cadprod.
QString movesSql(Options options)
{
    return options.products == Products::ResaleOnly ? QStringLiteral("if(cadprod.revenda = 'S', 'S', 'N')")
                                                    : QStringLiteral("'S'");
}

void recordReceivedLines(const QVariant &numtransent, platform::Connection *connection)
{
    if (numtransent.isNull())
        return;
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kRecordReceivedLines));
    update.bind(QStringLiteral("numtransent"), numtransent).ExecSQL();
}

// The rows' date and time are the server's (current_date and current_time in
// each statement); the user is the login's.
void stampUser(platform::Query &query)
{
    query.bind(QStringLiteral("codusur"), CurrentUserCode.toInt()).bind(QStringLiteral("usuario"), CurrentLogin);
}

// "tipo in (:tipo0, :tipo1)" with the types bound.
QString typeList(const QStringList &types)
{
    QStringList names;
    for (qsizetype i = 0; i < types.size(); ++i)
        names << QStringLiteral(":tipo%1").arg(i);
    return names.join(QStringLiteral(", "));
}

void bindTypes(platform::Query &query, const QStringList &types)
{
    for (qsizetype i = 0; i < types.size(); ++i)
        query.bind(QStringLiteral("tipo%1").arg(i), types.at(i));
}

// "?, ?, ?": the marks of a list of n values.
QString marks(qsizetype n)
{
    QStringList all;
    all.fill(QStringLiteral("?"), n);
    return all.join(QStringLiteral(", "));
}

// A receipt's quantities product by product, the products in the order of
// their first line.
struct ProductSums
{
    QList<qint64> products;
    QHash<qint64, Quantity> qt;
};

ProductSums sumsByProduct(const Receipt &receipt)
{
    ProductSums sums;
    for (const ReceivedLine &line : receipt.lines) {
        if (!sums.qt.contains(line.codprod))
            sums.products.append(line.codprod);
        sums.qt[line.codprod] += line.qt;
    }
    return sums;
}

} // namespace

int direction(const QString &tipo)
{
    return tipo == Received || tipo == InventoryIn || tipo == InventoryOut ? 1 : -1;
}

QString signedQuantitySql()
{
    return QStringLiteral("case when tipo in ('EM', 'EI', 'SI') then ifnull(qt, 0) else -ifnull(qt, 0) end");
}

QString movedSumsSql(const QString &value, const QString &table)
{
    const QString column = table.isEmpty() ? QStringLiteral("MovEstoque") : table + QStringLiteral(".MovEstoque");
    return QStringLiteral("sum(case when %1 = 'S' then %2 else 0 end) moved, "
                          "sum(case when %1 is null then %2 else 0 end) unrecorded")
        .arg(column, value);
}

QString movedTotalSql(const QString &alias)
{
    return QStringLiteral("(ifnull(%1.moved, 0) + if(cadprod.revenda = 'S', ifnull(%1.unrecorded, 0), 0))")
        .arg(alias);
}

QString movedSql(const QString &table)
{
    return QStringLiteral("ifnull(%1.MovEstoque = 'S', cadprod.revenda = 'S')").arg(table);
}

bool move(const Movement &movement, Options options, platform::Connection *connection)
{
    if (movement.qt.isZero())
        return false;
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveProduct).arg(resaleCondition(options)));
    const Quantity delta = direction(movement.tipo) > 0 ? movement.qt : -movement.qt;
    update.bind(QStringLiteral("delta"), delta.toDouble()).bind(QStringLiteral("codprod"), movement.codprod);
    const bool moved = update.ExecSQL() > 0;
    if (options.log == Log::NoRow)
        return moved;
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kInsertRow));
    insert.bind(QStringLiteral("codprod"), movement.codprod)
        .bind(QStringLiteral("qt"), movement.qt.toDouble())
        .bind(QStringLiteral("tipo"), movement.tipo)
        .bind(QStringLiteral("numped"), movement.numped)
        .bind(QStringLiteral("codcli"), movement.codcli)
        .bind(QStringLiteral("numnota"), movement.numnota)
        .bind(QStringLiteral("codfornec"), movement.codfornec)
        .bind(QStringLiteral("numinvent"), movement.numinvent)
        .bind(QStringLiteral("moved"), moved ? Moved : NotMoved);
    stampUser(insert);
    insert.ExecSQL();
    return moved;
}

int moveOrderLines(qint64 numped, const QString &tipo, Options options, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveOrderLines)
                      .arg(direction(tipo) > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                           resaleCondition(options)));
    update.bind(QStringLiteral("numped"), numped).ExecSQL();
    if (options.log == Log::NoRow)
        return 0;
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kInsertOrderLineRows).arg(movesSql(options)));
    insert.bind(QStringLiteral("tipo"), tipo).bind(QStringLiteral("numped"), numped);
    stampUser(insert);
    return insert.ExecSQL();
}

int giveBackOrder(qint64 numped, const QStringList &types, platform::Connection *connection)
{
    if (types.isEmpty())
        return 0;
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kGiveBack)
                      .arg(movedSumsSql(signedQuantitySql()), typeList(types), movedTotalSql(QStringLiteral("linhas"))));
    update.bind(QStringLiteral("numped"), numped);
    bindTypes(update, types);
    update.ExecSQL();
    platform::Query remove(nullptr, connection);
    remove.setSql(QString::fromLatin1(kDeleteRows).arg(typeList(types)));
    remove.bind(QStringLiteral("numped"), numped);
    bindTypes(remove, types);
    return remove.ExecSQL();
}

namespace {

// An order's products in the order of their first line, then those only its
// rows still name, by key; with what the lines hold of each.
struct OrderProducts
{
    QList<qint64> inOrder;
    QHash<qint64, Quantity> onOrder;
};

template <class Recorded> OrderProducts productsOf(const QList<Line> &lines, const Recorded &recorded)
{
    OrderProducts products;
    for (const Line &line : lines) {
        if (!products.onOrder.contains(line.codprod))
            products.inOrder.append(line.codprod);
        products.onOrder[line.codprod] += line.qt;
    }
    QList<qint64> takenOff;
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
        if (!products.onOrder.contains(it.key()))
            takenOff.append(it.key());
    }
    std::sort(takenOff.begin(), takenOff.end());
    products.inOrder += takenOff;
    return products;
}

// One move of `tipo` per line of the product: its first taking.
void movePerLine(QList<Move> &moves, const QList<Line> &lines, qint64 product, const QString &tipo)
{
    for (const Line &line : lines) {
        if (line.codprod == product)
            moves.append({product, line.qt, tipo});
    }
}

// What undoing `back` of a product moves (negative `back` takes it again),
// for an order whose lines hold `onOrder` of it and whose rows took `held`,
// in give-back terms: each share in the sense of `back`, at most what is
// left of it. What the Saves hold beyond the lines goes back as theirs, as
// the billing would send it back; then what the billing's rows took as the
// billing's, so that its reversal gives back no more than they still hold;
// the rest as the Saves'.
Taken sharesToUndo(Quantity back, Quantity onOrder, const Taken &held)
{
    const Quantity none;
    const bool givesBack = back > none;
    const auto share = [&](Quantity available) {
        const Quantity part = givesBack ? std::clamp(available, none, back) : std::clamp(available, back, none);
        back -= part;
        return part;
    };
    Taken shares;
    shares.saved = share(held.saved - (givesBack ? qMax(onOrder, none) : qMin(onOrder, none)));
    shares.billed = share(held.billed);
    shares.saved += back;
    return shares;
}

} // namespace

QList<Move> movesToRecord(const QList<Line> &lines, const QHash<qint64, Taken> &taken)
{
    const OrderProducts products = productsOf(lines, taken);
    QList<Move> moves;
    for (const qint64 product : products.inOrder) {
        const auto found = taken.constFind(product);
        if (found == taken.cend()) {
            movePerLine(moves, lines, product, PutOnOrder);
            continue;
        }
        const Quantity onOrder = products.onOrder.value(product);
        const Taken shares = sharesToUndo(found->saved + found->billed - onOrder, onOrder, *found);
        if (!shares.saved.isZero())
            moves.append({product, -shares.saved, shares.saved < Quantity() ? PutOnOrder : TakenOffOrder});
        if (!shares.billed.isZero())
            moves.append({product, -shares.billed, BilledAtCashDesk});
    }
    return moves;
}

QList<Move> movesToBill(const QList<Line> &lines, const QHash<qint64, Taken> &taken)
{
    const OrderProducts products = productsOf(lines, taken);
    QList<Move> moves;
    for (const qint64 product : products.inOrder) {
        const auto found = taken.constFind(product);
        if (found == taken.cend()) {
            movePerLine(moves, lines, product, BilledAtCashDesk);
            continue;
        }
        const Quantity held = products.onOrder.value(product);
        Quantity saved = found->saved;
        // What the Saves took beyond the lines goes back as theirs: a
        // reversal of the billing, which gives back the billing's rows, then
        // leaves the order holding no more than its lines. Likewise what
        // they gave back beyond a line launched with a negative quantity is
        // taken again as theirs, so the order holds no less.
        const Quantity floor = qMax(held, Quantity());
        const Quantity ceiling = qMin(held, Quantity());
        if (saved > floor) {
            moves.append({product, floor - saved, TakenOffOrder});
            saved = floor;
        } else if (saved < ceiling) {
            moves.append({product, ceiling - saved, PutOnOrder});
            saved = ceiling;
        }
        const Quantity difference = held - saved - found->billed;
        if (!difference.isZero())
            moves.append({product, difference, BilledAtCashDesk});
    }
    return moves;
}

namespace {

// An order's lines, and what its own rows took of each product together with
// what its saved exchanges gave back: for that quantity the lines are
// covered already.
struct OrderStock
{
    QList<Line> lines;
    QHash<qint64, Taken> taken;
    bool took = false; // a Save, the order edit or a billing took goods for it
};

OrderStock orderStock(qint64 numped, platform::Connection *connection)
{
    OrderStock order;
    platform::Query lines(nullptr, connection);
    lines.setSql(QString::fromLatin1(kLines));
    lines.bind(QStringLiteral("numped"), numped).Open();
    for (lines.First(); !lines.Eof(); lines.Next())
        order.lines.append({lines.FieldByName(QStringLiteral("codprod")).AsInteger(),
                            lines.FieldByName(QStringLiteral("qt")).AsMoney()});
    platform::Query recorded(nullptr, connection);
    recorded.setSql(QString::fromLatin1(kRecorded));
    recorded.bind(QStringLiteral("numped"), numped).Open();
    for (recorded.First(); !recorded.Eof(); recorded.Next()) {
        order.taken.insert(recorded.FieldByName(QStringLiteral("codprod")).AsInteger(),
                           {recorded.FieldByName(QStringLiteral("saved")).AsMoney(),
                            recorded.FieldByName(QStringLiteral("billed")).AsMoney()});
        order.took = order.took || recorded.FieldByName(QStringLiteral("took")).AsInteger() != 0;
    }
    // What the exchanges gave back counts as covered, so that no step takes
    // it a second time.
    platform::Query exchanged(nullptr, connection);
    exchanged.setSql(QString::fromLatin1(kExchanged));
    exchanged.bind(QStringLiteral("numped"), numped).Open();
    for (exchanged.First(); !exchanged.Eof(); exchanged.Next())
        order.taken[exchanged.FieldByName(QStringLiteral("codprod")).AsInteger()].saved +=
            exchanged.FieldByName(QStringLiteral("qt")).AsMoney();
    return order;
}

void record(const QList<Move> &moves, qint64 numped, const QVariant &codcli, Options options,
            platform::Connection *connection)
{
    for (const Move &m : moves)
        move({.codprod = m.codprod, .qt = m.qt, .tipo = m.tipo, .numped = numped, .codcli = codcli},
             options, connection);
}

} // namespace

void settleOrder(qint64 numped, const QVariant &codcli, Options options, platform::Connection *connection)
{
    const OrderStock order = orderStock(numped, connection);
    record(movesToRecord(order.lines, order.taken), numped, codcli, options, connection);
}

QList<Move> movesToTakeOff(const Line &deleted, const QList<Line> &remaining, const QHash<qint64, Taken> &taken)
{
    Quantity onOrder;
    for (const Line &line : remaining) {
        if (line.codprod == deleted.codprod)
            onOrder += line.qt;
    }
    const Taken held = taken.value(deleted.codprod);
    // Undone in the line's own sense, never past what the rows hold beyond
    // the lines left: those keep what was taken for them.
    const Quantity none;
    const Taken shares = sharesToUndo(
        std::clamp(held.saved + held.billed - onOrder, qMin(deleted.qt, none), qMax(deleted.qt, none)), onOrder,
        held);
    QList<Move> moves;
    if (!shares.saved.isZero())
        moves.append({deleted.codprod, -shares.saved, TakenOffOrder});
    if (!shares.billed.isZero())
        moves.append({deleted.codprod, -shares.billed, BilledAtCashDesk});
    return moves;
}

void takeOffOrderLine(qint64 numped, const Line &deleted, const QVariant &codcli, Options options,
                      platform::Connection *connection)
{
    const OrderStock order = orderStock(numped, connection);
    record(movesToTakeOff(deleted, order.lines, order.taken), numped, codcli, options, connection);
}

bool billingTakesStock(const QString &verEstoque, const QString &tipopedido)
{
    static const QStringList savesTakeGoods{QStringLiteral("V"), QStringLiteral("I"), QStringLiteral("E"),
                                            QStringLiteral("P")};
    return verEstoque.trimmed() != u"S" || savesTakeGoods.contains(tipopedido.trimmed());
}

int billOrderStock(qint64 numped, const QVariant &codcli, Options options, platform::Connection *connection)
{
    const OrderStock order = orderStock(numped, connection);
    if (order.taken.isEmpty())
        return moveOrderLines(numped, BilledAtCashDesk, options, connection);
    const QList<Move> moves = movesToBill(order.lines, order.taken);
    record(moves, numped, codcli, options, connection);
    return int(moves.size());
}

void settleBilledOrder(qint64 numped, const QVariant &codcli, Options options, platform::Connection *connection)
{
    const OrderStock order = orderStock(numped, connection);
    if (order.took)
        record(movesToBill(order.lines, order.taken), numped, codcli, options, connection);
}

bool moveFiscal(qint64 codprod, Quantity delta, Options options, platform::Connection *connection)
{
    if (delta.isZero())
        return false;
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveFiscal).arg(resaleCondition(options)));
    update.bind(QStringLiteral("delta"), delta.toDouble()).bind(QStringLiteral("codprod"), codprod);
    return update.ExecSQL() > 0;
}

namespace {

int moveByInvoice(const QString &column, qint64 numtranssaida, int direction, Options options,
                  platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveByInvoice).arg(column, resaleCondition(options)));
    update.bind(QStringLiteral("direction"), direction < 0 ? -1 : 1)
        .bind(QStringLiteral("numtranssaida"), numtranssaida);
    return update.ExecSQL();
}

} // namespace

int moveFiscalByInvoice(qint64 numtranssaida, int direction, Options options, platform::Connection *connection)
{
    return moveByInvoice(QStringLiteral("quota"), numtranssaida, direction, options, connection);
}

int movePhysicalByInvoice(qint64 numtranssaida, int direction, Options options, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    if (direction > 0) {
        update.setSql(QString::fromLatin1(kGiveBackByInvoice)
                          .arg(movedSumsSql(QStringLiteral("ifnull(qtsaida, 0)")), movedTotalSql(QStringLiteral("l"))));
        update.bind(QStringLiteral("numtranssaida"), numtranssaida);
        return update.ExecSQL();
    }
    const int moved = moveByInvoice(QStringLiteral("qtestoque"), numtranssaida, direction, options, connection);
    update.setSql(QString::fromLatin1(kRecordInvoiceLines).arg(movesSql(options)));
    update.bind(QStringLiteral("numtranssaida"), numtranssaida).ExecSQL();
    return moved;
}

bool movePhysicalByLine(qint64 codprod, Quantity delta, Options options, platform::Connection *connection)
{
    if (delta.isZero())
        return false;
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveProduct).arg(resaleCondition(options)));
    update.bind(QStringLiteral("delta"), delta.toDouble()).bind(QStringLiteral("codprod"), codprod);
    return update.ExecSQL() > 0;
}

bool giveBackPhysicalByLine(qint64 codprod, Quantity qt, const QVariant &recorded, platform::Connection *connection)
{
    if (recorded.isNull())
        return movePhysicalByLine(codprod, qt, {Products::ResaleOnly, Log::NoRow}, connection);
    if (recorded.toString() != Moved)
        return false;
    return movePhysicalByLine(codprod, qt, {Products::Every, Log::NoRow}, connection);
}

namespace {

// The receipt's 'EM' rows, one per line in the order of the lines, each
// recording whether its product's stock moved.
void logReceived(const Receipt &receipt, platform::Connection *on)
{
    QStringList rows;
    QVariantList values;
    for (const ReceivedLine &line : receipt.lines) {
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, current_date, current_time, 'EM', ?, "
                               "(select if(revenda = 'S', 'S', 'N') from cadprod where codprod = ?))");
        values << line.codprod << receipt.codfornec << line.qt.toDouble() << receipt.numnota
               << CurrentUserCode.toInt() << CurrentLogin << receipt.numtransent << line.codprod;
    }
    on->execute(QStringLiteral("insert into extratoitens (codprod, codfornec, qt, numnota, codusur, usuario, dtmov, "
                               "hora, tipo, numtransent, MovEstoque) values ")
                    + rows.join(QStringLiteral(", ")),
                values);
}

// One "case codprod when ? then ? ... end" of a figure per product, with its
// values in the order of the marks.
struct ByProduct
{
    QString cases;
    QVariantList values;
    void add(qint64 product, const QVariant &value)
    {
        cases += QStringLiteral(" when ? then ?");
        values << product << value;
    }
};

// What the fiscal side writes: each product's new average cost and what its
// fiscal stock takes, worked out line by line over the figures read under
// the products' locks (in the order of their keys, as every receipt locks
// them, so that two receipts of the same products wait for each other
// instead of deadlocking). Only the products found.
struct FiscalFigures
{
    ByProduct costs;
    ByProduct quotas;
    QList<qint64> found;
};

FiscalFigures weighedFiscal(const Receipt &receipt, const ProductSums &sums, platform::Connection *on)
{
    QList<qint64> keys = sums.products;
    std::sort(keys.begin(), keys.end());
    QVariantList values;
    for (const qint64 product : keys)
        values << product;
    platform::StatementResult read = on->execute(
        QStringLiteral("select codprod, ifnull(quota, 0), ifnull(custocont, 0), revenda = 'S' from cadprod "
                       "where codprod in (%1) order by codprod for update")
            .arg(marks(keys.size())),
        values);
    struct Figures
    {
        double quota = 0;
        double cost = 0;
        bool resale = false;
    };
    QHash<qint64, Figures> figures;
    while (read.next())
        figures.insert(read.value(0).toLongLong(),
                       {read.value(1).toDouble(), read.value(2).toDouble(), read.value(3).toInt() == 1});

    // Line by line, in order: each line's cost weighs the fiscal stock the
    // earlier lines of its product left.
    for (const ReceivedLine &line : receipt.lines) {
        auto it = figures.find(line.codprod);
        if (it == figures.end())
            continue;
        it->cost = averageCost(it->quota, it->cost, line.qt.toDouble(), line.unitCost);
        if (it->resale)
            it->quota += line.qt.toDouble();
    }
    FiscalFigures out;
    for (const qint64 product : std::as_const(keys)) {
        const auto it = figures.constFind(product);
        if (it == figures.cend())
            continue;
        out.costs.add(product, it->cost);
        if (it->resale)
            out.quotas.add(product, sums.qt.value(product).toDouble());
        out.found << product;
    }
    return out;
}

} // namespace

void receive(const Receipt &receipt, Sides sides, Cost cost, platform::Connection *connection)
{
    if (receipt.lines.isEmpty() || (!sides.physical && !sides.fiscal))
        return;
    platform::Connection *on = connection ? connection : platform::Connection::defaultConnection();
    const ProductSums sums = sumsByProduct(receipt);

    // Every figure a product takes in one statement, whichever sides move:
    // a receipt of a hundred lines is one update of its products, one insert
    // of its rows and one mark on its lines, not two of each.
    QStringList set;
    QVariantList values;
    QList<qint64> products = sums.products;
    if (sides.physical) {
        ByProduct received;
        for (const qint64 product : sums.products)
            received.add(product, sums.qt.value(product).toDouble());
        set << QStringLiteral("qtestoque = if(revenda = 'S', ifnull(qtestoque, 0) + case codprod%1 end, qtestoque)")
                   .arg(received.cases)
            << QStringLiteral("dtultcompra = current_date");
        values << received.values;
    }
    if (sides.fiscal && cost == Cost::Kept) {
        // The fiscal stock of resale products alone, the cost left as it is.
        ByProduct quotas;
        for (const qint64 product : sums.products)
            quotas.add(product, sums.qt.value(product).toDouble());
        set << QStringLiteral("quota = if(revenda = 'S', ifnull(quota, 0) + case codprod%1 else 0 end, quota)")
                   .arg(quotas.cases);
        values << quotas.values;
    }
    if (sides.fiscal && cost == Cost::Weighed) {
        const FiscalFigures fiscal = weighedFiscal(receipt, sums, on);
        if (!sides.physical) {
            if (fiscal.found.isEmpty())
                return;
            products = fiscal.found;
        }
        if (!fiscal.found.isEmpty()) {
            set << QStringLiteral("custocont = case codprod%1 else custocont end").arg(fiscal.costs.cases);
            values << fiscal.costs.values;
            if (!fiscal.quotas.cases.isEmpty()) {
                set << QStringLiteral("quota = if(revenda = 'S', ifnull(quota, 0) + case codprod%1 else 0 end, quota)")
                           .arg(fiscal.quotas.cases);
                values << fiscal.quotas.values;
            }
        }
    }
    if (!set.isEmpty()) {
        for (const qint64 product : std::as_const(products))
            values << product;
        on->execute(QStringLiteral("update cadprod set %1 where codprod in (%2)")
                        .arg(set.join(QStringLiteral(", ")), marks(products.size())),
                    values);
    }
    if (sides.physical)
        logReceived(receipt, on);
    recordReceivedLines(receipt.numtransent, connection);
}

void receivePhysical(const Receipt &receipt, platform::Connection *connection)
{
    receive(receipt, {.physical = true, .fiscal = false}, Cost::Weighed, connection);
}

void receiveFiscal(const Receipt &receipt, platform::Connection *connection, Cost cost)
{
    receive(receipt, {.physical = false, .fiscal = true}, cost, connection);
}

int giveBackReceipt(const QVariant &numtransent, bool physical, bool fiscal, platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    const QString total = movedTotalSql(QStringLiteral("linhas"));
    if (physical) {
        query.setSql(QString::fromLatin1(kGiveBackReceived).arg(movedSumsSql(QStringLiteral("ifnull(qt, 0)")), total));
        query.bind(QStringLiteral("numtransent"), numtransent).ExecSQL();
    }
    if (fiscal) {
        query.setSql(QString::fromLatin1(kGiveBackFiscal).arg(movedSumsSql(QStringLiteral("ifnull(qtent, 0)")), total));
        query.bind(QStringLiteral("numtransent"), numtransent).ExecSQL();
    }
    query.setSql(QString::fromLatin1(kDeleteReceivedRows));
    return query.bind(QStringLiteral("numtransent"), numtransent).ExecSQL();
}

void correctAtSnapshot(platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kNullStockAndCosts));
    update.ExecSQL();
}

// ---- Production sheets.

namespace {

// Every product of the sheet by the sum of its lines, in one statement. %1 the
// physical stock beside the fiscal one, when the save moves both.
constexpr auto kMoveBySheet = R"(
update cadprod
join (select codprod, sum(ifnull(qt, 0)) qt
      from producaoitens
      where codproducao = :codproducao
      group by codprod) linhas on linhas.codprod = cadprod.codprod
set cadprod.quota = ifnull(cadprod.quota, 0) + linhas.qt%1)";

constexpr auto kStampSheet = R"(
update producao
set EstoqueFisico = :fisico
where codproducao = :codproducao)";

} // namespace

void saveProductionSheet(const SheetSave &save, platform::Connection *connection)
{
    platform::Connection *on = connection ? connection : platform::Connection::defaultConnection();
    if (!save.consumed.isEmpty()) {
        QStringList rows;
        QVariantList values;
        for (const Consumed &c : save.consumed) {
            rows << QStringLiteral("(?, ?, ?)");
            values << save.codproducao << c.codprod << -c.qt;
        }
        on->execute(QStringLiteral("insert into producaoitens (codproducao, codprod, qt) values ")
                        + rows.join(QStringLiteral(", ")),
                    values);
    }

    // The produced products' figures before the raise, locked in key order as
    // the receipts lock them.
    QList<qint64> keys;
    for (const ProducedCost &c : save.costs) {
        if (!keys.contains(c.codprod))
            keys.append(c.codprod);
    }
    std::sort(keys.begin(), keys.end());
    struct Figures
    {
        double quota = 0;
        double cost = 0;
    };
    QHash<qint64, Figures> figures;
    if (!keys.isEmpty()) {
        QVariantList values;
        for (const qint64 key : std::as_const(keys))
            values << key;
        platform::StatementResult read = on->execute(
            QStringLiteral("select codprod, ifnull(quota, 0), ifnull(custocont, 0) from cadprod "
                           "where codprod in (%1) order by codprod for update")
                .arg(marks(keys.size())),
            values);
        while (read.next())
            figures.insert(read.value(0).toLongLong(), {read.value(1).toDouble(), read.value(2).toDouble()});
    }

    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kMoveBySheet)
                      .arg(save.physical ? QStringLiteral(",\n    cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) + linhas.qt")
                                         : QString()));
    update.bind(QStringLiteral("codproducao"), save.codproducao).ExecSQL();

    // Line by line: a second line of one product weighs the first one's.
    for (const ProducedCost &c : save.costs) {
        auto it = figures.find(c.codprod);
        if (it == figures.end())
            continue;
        it->cost = averageCost(it->quota, it->cost, c.qt, c.unitCost);
        it->quota += c.qt;
    }
    if (!figures.isEmpty()) {
        QString cases;
        QVariantList values;
        QVariantList found;
        for (const qint64 key : std::as_const(keys)) {
            const auto it = figures.constFind(key);
            if (it == figures.cend())
                continue;
            cases += QStringLiteral(" when ? then ?");
            values << key << it->cost;
            found << key;
        }
        on->execute(QStringLiteral("update cadprod set custocont = case codprod%1 end where codprod in (%2)")
                        .arg(cases, marks(found.size())),
                    values + found);
    }

    platform::Query stamp(nullptr, connection);
    stamp.setSql(QString::fromLatin1(kStampSheet));
    stamp.bind(QStringLiteral("fisico"), save.physical ? QStringLiteral("S") : QStringLiteral("N"))
        .bind(QStringLiteral("codproducao"), save.codproducao)
        .ExecSQL();
}

// ---- Production orders per loading lot.

namespace {

constexpr auto kTakeRaw = R"(
update cadprod
join (select codmateriaprima, sum(ifnull(qt, 0)) qt
      from itensos
      where codos = :codos
      group by codmateriaprima) mp on mp.codmateriaprima = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) - mp.qt)";

constexpr auto kRawRows = R"(
insert into extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)
select mp.codmateriaprima, -mp.qt, 'PR', :lote, :codusur, :usuario, 'PRODUÇÃO COMUM DE PRODUTO INACABADO',
       current_date, current_time
from (select codmateriaprima, sum(ifnull(qt, 0)) qt
      from itensos
      where codos = :codos
      group by codmateriaprima) mp
join cadprod on cadprod.codprod = mp.codmateriaprima
order by mp.codmateriaprima)";

// The unfinished pieces already assembled that the order uses, taken out
// beside its raw materials.
constexpr auto kTakeAssembled = R"(
update cadprod
join (select codprodi, sum(ifnull(qt, 0)) qt
      from itensosaproveitados
      where codos = :codos
      group by codprodi) usado on usado.codprodi = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) - usado.qt)";

constexpr auto kAssembledRows = R"(
insert into extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)
select usado.codprodi, -usado.qt, 'PR', :lote, :codusur, :usuario, 'PRODUTO INACABADO APROVEITADO DO ESTOQUE',
       current_date, current_time
from (select codprodi, sum(ifnull(qt, 0)) qt
      from itensosaproveitados
      where codos = :codos
      group by codprodi) usado
join cadprod on cadprod.codprod = usado.codprodi
order by usado.codprodi)";

constexpr auto kPutIn = R"(
update cadprod
join (select i.codprod, sum(ifnull(i.qt, 0)) qt
      from pedidoitens i
      join pedidosalvo p on p.numped = i.numped
      where i.lote = :lote
      group by i.codprod) l on l.codprod = cadprod.codprod
set cadprod.qtestoque = ifnull(cadprod.qtestoque, 0) + l.qt,
    cadprod.quota = ifnull(cadprod.quota, 0) + l.qt)";

constexpr auto kPutInRows = R"(
insert into movitens (dtmov, hrmov, codprod, qt, tipo, codos, codusur, usuario)
select current_date, current_time, l.codprod, l.qt, 'OS', :codos, :codusur, :usuario
from (select i.codprod, sum(ifnull(i.qt, 0)) qt
      from pedidoitens i
      join pedidosalvo p on p.numped = i.numped
      where i.lote = :lote
      group by i.codprod) l
join cadprod on cadprod.codprod = l.codprod
order by l.codprod)";

} // namespace

int takeForProductionOrder(qint64 codos, qint64 lote, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kTakeRaw));
    update.bind(QStringLiteral("codos"), codos).ExecSQL();
    update.setSql(QString::fromLatin1(kTakeAssembled));
    update.bind(QStringLiteral("codos"), codos).ExecSQL();
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromUtf8(kRawRows));
    insert.bind(QStringLiteral("codos"), codos).bind(QStringLiteral("lote"), lote);
    stampUser(insert);
    const int raw = insert.ExecSQL();
    insert.setSql(QString::fromUtf8(kAssembledRows));
    insert.bind(QStringLiteral("codos"), codos).bind(QStringLiteral("lote"), lote);
    stampUser(insert);
    insert.ExecSQL();
    return raw;
}

int putInFromProductionOrder(qint64 codos, qint64 lote, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kPutIn));
    update.bind(QStringLiteral("lote"), lote).ExecSQL();
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kPutInRows));
    insert.bind(QStringLiteral("codos"), codos).bind(QStringLiteral("lote"), lote);
    stampUser(insert);
    return insert.ExecSQL();
}

// ---- Raw material taken out of the stores.

namespace {

constexpr auto kLockProduct = R"(
select codprod
from cadprod
where codprod = :codprod
for update)";

constexpr auto kLowerStock = R"(
update cadprod
set qtestoque = ifnull(qtestoque, 0) - :qt
where codprod = :codprod)";

constexpr auto kInsertRawMaterialRow = R"(
insert into extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)
values (:codmateria, :qtde, :tipomov, :lote, :codusur, :usuario, :motivo, current_date, current_time))";

} // namespace

bool takeRawMaterial(const RawMaterialOut &out, platform::Connection *connection)
{
    if (out.qt <= Quantity() || out.codprod == 0)
        return false;
    platform::Query lock(nullptr, connection);
    lock.setSql(QString::fromLatin1(kLockProduct));
    lock.bind(QStringLiteral("codprod"), out.codprod);
    lock.Open();
    if (lock.IsEmpty())
        return false;
    platform::Query lower(nullptr, connection);
    lower.setSql(QString::fromLatin1(kLowerStock));
    lower.bind(QStringLiteral("qt"), out.qt.toDouble()).bind(QStringLiteral("codprod"), out.codprod);
    lower.ExecSQL();
    platform::Query row(nullptr, connection);
    row.setSql(QString::fromLatin1(kInsertRawMaterialRow));
    row.bind(QStringLiteral("codmateria"), out.codprod)
        .bind(QStringLiteral("qtde"), (-out.qt).toDouble())
        .bind(QStringLiteral("tipomov"), out.tipomov)
        .bind(QStringLiteral("lote"), out.lote)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toInt())
        .bind(QStringLiteral("usuario"), CurrentLogin)
        .bind(QStringLiteral("motivo"), platform::cutToChars(out.motivo, 50));
    row.ExecSQL();
    return true;
}

// ---- Counts and recalculations.

namespace {

// The targets are gathered once into a table of this connection's own, so the
// rows and the figure are written from the same numbers however long the
// select that gives them takes.
constexpr auto kDropTargets = "drop temporary table if exists tmp_alvo_estoque";
constexpr auto kCreateTargets = R"(
create temporary table tmp_alvo_estoque (
    codprod int not null primary key,
    qt double not null
))";
constexpr auto kFillTargets = R"(
insert into tmp_alvo_estoque (codprod, qt)
select alvo.codprod, ifnull(alvo.qt, 0)
from (%1) alvo
where alvo.codprod is not null)";

// A difference below what a quantity can hold is no difference. %1 the
// target, %2 the stock column it is compared with.
constexpr auto kDiffers = "abs(%1 - ifnull(cadprod.%2, 0)) >= 0.00005";

QString differs(const QString &target, const QString &column)
{
    return QString::fromLatin1(kDiffers).arg(target, column);
}

// With every product already locked, only those whose physical stock is to
// change are gathered: the rows and the figure are then written for a
// handful of products, not looked up for every one. %2 the difference.
constexpr auto kFillChangedPhysical = R"(
insert into tmp_alvo_estoque (codprod, qt)
select alvo.codprod, ifnull(alvo.qt, 0)
from (%1) alvo
join cadprod on cadprod.codprod = alvo.codprod
where %2)";

constexpr auto kLockTargets = R"(
select count(*)
from cadprod
join tmp_alvo_estoque on tmp_alvo_estoque.codprod = cadprod.codprod
for update)";

constexpr auto kLockEvery = R"(
select count(*)
from cadprod
for update)";

// :ajuste 'S' on the start-up's rows, null on every other.
constexpr auto kInsertSettledRows = R"(
insert into extratoitens (codprod, qt, numinvent, codusur, usuario, dtmov, hora, tipo, MovEstoque, AjusteInicio)
select cadprod.codprod, tmp_alvo_estoque.qt - ifnull(cadprod.qtestoque, 0), :numinvent, :codusur, :usuario,
       current_date, current_time,
       case when tmp_alvo_estoque.qt > ifnull(cadprod.qtestoque, 0) then 'EI' else 'SI' end, 'S', :ajuste
from cadprod
join tmp_alvo_estoque on tmp_alvo_estoque.codprod = cadprod.codprod
where %1
order by cadprod.codprod)";

constexpr auto kSettlePhysical = R"(
update cadprod
join tmp_alvo_estoque on tmp_alvo_estoque.codprod = cadprod.codprod
set cadprod.qtestoque = tmp_alvo_estoque.qt
where %1)";

constexpr auto kSettleFiscal = R"(
update cadprod
join tmp_alvo_estoque on tmp_alvo_estoque.codprod = cadprod.codprod
set cadprod.quota = tmp_alvo_estoque.qt
where (cadprod.quota is null or %1))";

// A fiscal stock never set reads as 0, as the regulator shows it.
constexpr auto kFiscalLocked =
    "select ifnull(quota, 0) quota, descricao from cadprod where codprod = :codprod for update";
constexpr auto kSetFiscal = "update cadprod set quota = :qt where codprod = :codprod";

void gatherTargets(const QString &targets, const QVariantMap &values, platform::Connection *connection,
                   bool lockedFirst = false)
{
    platform::Query query(nullptr, connection);
    if (lockedFirst) {
        query.setSql(QString::fromLatin1(kLockEvery));
        query.Open();
        query.Close();
    }
    query.setSql(QString::fromLatin1(kDropTargets));
    query.ExecSQL();
    query.setSql(QString::fromLatin1(kCreateTargets));
    query.ExecSQL();
    query.setSql(lockedFirst
                     ? QString::fromLatin1(kFillChangedPhysical)
                           .arg(targets, differs(QStringLiteral("ifnull(alvo.qt, 0)"), QStringLiteral("qtestoque")))
                     : QString::fromLatin1(kFillTargets).arg(targets));
    const QStringList named = query.paramNames();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (named.contains(it.key(), Qt::CaseInsensitive))
            query.bind(it.key(), it.value());
    }
    query.ExecSQL();
    if (lockedFirst)
        return;
    query.setSql(QString::fromLatin1(kLockTargets));
    query.Open();
    query.Close();
}

void dropTargets(platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    query.setSql(QString::fromLatin1(kDropTargets));
    query.ExecSQL();
}

} // namespace

namespace {

int settlePhysicalRows(const QString &targets, const QVariantMap &values, const QVariant &numinvent,
                       platform::Connection *connection, Locking locking, bool startup)
{
    gatherTargets(targets, values, connection, locking == Locking::EveryFirst);
    const QString changed = differs(QStringLiteral("tmp_alvo_estoque.qt"), QStringLiteral("qtestoque"));
    platform::Query query(nullptr, connection);
    query.setSql(QString::fromLatin1(kInsertSettledRows).arg(changed));
    query.bind(QStringLiteral("numinvent"), numinvent);
    query.bind(QStringLiteral("ajuste"), startup ? QVariant(QStringLiteral("S")) : QVariant());
    stampUser(query);
    const int rows = query.ExecSQL();
    query.setSql(QString::fromLatin1(kSettlePhysical).arg(changed));
    query.ExecSQL();
    dropTargets(connection);
    return rows;
}

} // namespace

int settlePhysical(const QString &targets, const QVariantMap &values, const QVariant &numinvent,
                   platform::Connection *connection, Locking locking)
{
    return settlePhysicalRows(targets, values, numinvent, connection, locking, false);
}

void correctAtStartup(bool nonResale, platform::Connection *connection)
{
    platform::Query update(nullptr, connection);
    update.setSql(QString::fromLatin1(kNullStock));
    update.ExecSQL();
    if (!nonResale)
        return;
    const QString held = QString::fromLatin1(kOutsideStockHeld);
    update.setSql(held + QStringLiteral("\nlimit 1"));
    update.Open();
    if (update.IsEmpty())
        return;
    update.Close();
    platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        settlePhysicalRows(held, {}, {}, connection, Locking::Targets, true);
        transaction.commit();
    });
}

int settleFiscal(const QString &targets, const QVariantMap &values, platform::Connection *connection)
{
    gatherTargets(targets, values, connection);
    platform::Query query(nullptr, connection);
    query.setSql(QString::fromLatin1(kSettleFiscal).arg(differs(QStringLiteral("tmp_alvo_estoque.qt"), QStringLiteral("quota"))));
    const int changed = query.ExecSQL();
    dropTargets(connection);
    return changed;
}

bool setFiscal(qint64 codprod, Quantity shown, Quantity qt, platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    query.setSql(QString::fromLatin1(kFiscalLocked));
    query.bind(QStringLiteral("codprod"), codprod).Open();
    if (query.IsEmpty())
        return false;
    const Quantity now = Quantity::fromDouble(query.FieldByName(QStringLiteral("quota")).AsFloat());
    if (now != shown) {
        const auto figure = [](Quantity q) { return platform::FormatFloat(QStringLiteral("0.####"), q); };
        throw platform::sql::RowChanged(
            QStringLiteral("O estoque fiscal de %1 mudou em outra estação (%2 na tela, %3 agora); nada foi gravado.")
                .arg(query.FieldByName(QStringLiteral("descricao")).AsString().trimmed(), figure(shown), figure(now)));
    }
    query.Close();
    query.setSql(QString::fromLatin1(kSetFiscal));
    query.bind(QStringLiteral("qt"), qt.toDouble()).bind(QStringLiteral("codprod"), codprod);
    query.ExecSQL();
    return true;
}

} // namespace stock
