#include "stock/production/productionorders.h"

#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"

#include <algorithm>

namespace production {

namespace {

// One row per bill line of a product for resale ordered in the lot (by the
// order's lot): an unfinished product in the bills of two products is two rows.
// The lot's orders are its saved ones, here and below: one still being typed
// orders nothing yet.
constexpr auto kUnfinishedNeed = R"(
select cadmaterial.codprodi, sum(pedidoitens.qt * cadmaterial.qt) qt
from pedidosalvo pedido
join pedidoitens on pedidoitens.numped = pedido.numped
join cadprod on cadprod.codprod = pedidoitens.codprod and cadprod.revenda = 'S'
join cadmaterial on cadmaterial.codprod = cadprod.codprod
join cadprod inacabado on inacabado.codprod = cadmaterial.codprodi
where pedido.lote = :lote
group by cadmaterial.codprodi, cadmaterial.codmaterial
order by cadmaterial.codmaterial)";

// Each unfinished product the lot's lines need (by the line's lot): its need
// and what of its physical stock is free, less what the orders generated and
// not yet started hold of it.
constexpr auto kUnfinishedUse = R"(
select cadmaterial.codprodi,
       sum(pedidoitens.qt * cadmaterial.qt) need,
       greatest(ifnull(inacabado.qtestoque, 0) - ifnull(reservado.qt, 0), 0) livre
from pedidoitens
join pedidosalvo pedido on pedido.numped = pedidoitens.numped
join cadprod on cadprod.codprod = pedidoitens.codprod and cadprod.revenda = 'S'
join cadmaterial on cadmaterial.codprod = cadprod.codprod
join cadprod inacabado on inacabado.codprod = cadmaterial.codprodi
left join (select itensosaproveitados.codprodi, sum(itensosaproveitados.qt) qt
           from itensosaproveitados
           join cados on cados.codos = itensosaproveitados.codos
           where cados.status = 'A'
           group by itensosaproveitados.codprodi) reservado on reservado.codprodi = cadmaterial.codprodi
where pedidoitens.lote = :lote
group by cadmaterial.codprodi, inacabado.qtestoque, reservado.qt)";

// The unfinished products of the lot's lines, locked before their free stock
// is read: two lots generated at once do not both count on the same pieces.
constexpr auto kLockUnfinished = R"(
select codprod
from cadprod
where codprod in (select cadmaterial.codprodi
                  from pedidoitens
                  join pedidosalvo pedido on pedido.numped = pedidoitens.numped
                  join cadprod acabado on acabado.codprod = pedidoitens.codprod and acabado.revenda = 'S'
                  join cadmaterial on cadmaterial.codprod = acabado.codprod
                  where pedidoitens.lote = :lote)
for update)";

// One row per raw material over the lot's lines: ordered quantity x
// unfinished per unit x raw material per unfinished unit, each unfinished
// product's need first lowered by its free stock when :aproveitar is 1.
constexpr auto kRawNeed = R"(
select materia.codprod, sum((u.need - :aproveitar * least(u.need, u.livre)) * cadmaterialprodi.qt) qt
from (%1) u
join cadmaterialprodi on cadmaterialprodi.codprodi = u.codprodi
join cadprod materia on materia.codprod = cadmaterialprodi.codmateriaprima
group by materia.codprod, materia.descricao
order by materia.descricao)";

// What the new order uses of each unfinished product's free stock.
constexpr auto kHoldAssembled = R"(
insert into itensosaproveitados (codos, codprodi, qt)
select :codos, u.codprodi, least(u.need, u.livre)
from (%1) u
where least(u.need, u.livre) > 0)";

constexpr auto kLockLot = R"(
select codos
from cadlote
where codlote = :lote
for update)";

constexpr auto kLotOrders = R"(
select count(*) pedidos, ifnull(sum(vlliquido), 0) valor
from pedidosalvo
where lote = :lote)";

// The quantity of the lines of the lot's orders, as the generator lists it.
constexpr auto kLotItems = R"(
select ifnull(sum(pedidoitens.qt), 0)
from pedidoitens
join pedidosalvo pedido on pedido.numped = pedidoitens.numped
where pedido.lote = :lote)";

constexpr auto kLockOrder = R"(
select status, lote
from cados
where codos = :codos
for update)";

constexpr auto kLotProducts = R"(
select count(*)
from pedidoitens
join pedidosalvo pedido on pedido.numped = pedidoitens.numped
where pedidoitens.lote = :lote)";

// The assembled pieces the order holds and the stock each has now, their
// rows locked: a sale elsewhere waits until the start has taken what it takes.
constexpr auto kLockHeldPieces = R"(
select usado.codprodi, cadprod.descricao, usado.qt, ifnull(cadprod.qtestoque, 0) estoque
from itensosaproveitados usado
join cadprod on cadprod.codprod = usado.codprodi
where usado.codos = :codos
order by usado.codprodi
for update)";

constexpr auto kTakePiecesAsHeld = R"(
update itensosaproveitados
set qt = :qt
where codos = :codos
  and codprodi = :codprodi)";

constexpr auto kDropPieces = R"(
delete from itensosaproveitados
where codos = :codos
  and codprodi = :codprodi)";

// The raw material of the pieces missing, as the piece's bill gives it.
constexpr auto kPlanMissingPieces = R"(
insert into itensos (codos, codmateriaprima, qt)
select :codos, cadmaterialprodi.codmateriaprima, :faltam * cadmaterialprodi.qt
from cadmaterialprodi
join cadprod materia on materia.codprod = cadmaterialprodi.codmateriaprima
where cadmaterialprodi.codprodi = :codprodi
order by cadmaterialprodi.codmateriaprima)";

struct Need
{
    qint64 code = 0;
    double qt = 0;
};

QList<Need> needs(const QString &sql, qint64 lote, int useAssembled)
{
    platform::Query read(nullptr);
    read.setSql(sql);
    read.bind(QStringLiteral("lote"), lote);
    if (useAssembled >= 0)
        read.bind(QStringLiteral("aproveitar"), useAssembled);
    read.Open();
    QList<Need> rows;
    for (read.First(); !read.Eof(); read.Next())
        rows.append({read.fieldAt(0).AsInteger(), read.fieldAt(1).AsFloat()});
    return rows;
}

// The order's state and lot, locked.
bool lockOrder(qint64 codos, QString *status, qint64 *lote)
{
    platform::Query lock(nullptr);
    lock.setSql(QString::fromLatin1(kLockOrder));
    lock.bind(QStringLiteral("codos"), codos).Open();
    if (lock.IsEmpty())
        return false;
    *status = lock.fieldAt(0).AsString();
    *lote = lock.fieldAt(1).AsInteger();
    return true;
}

// The held pieces brought to what the stock holds now; the raw material of
// the rest planned for the order. Gives the pieces that fell short.
QList<ShortPiece> takePiecesAsTheyAre(qint64 codos)
{
    platform::Query held(nullptr);
    held.setSql(QString::fromLatin1(kLockHeldPieces));
    held.bind(QStringLiteral("codos"), codos).Open();
    QList<ShortPiece> missing;
    for (held.First(); !held.Eof(); held.Next()) {
        ShortPiece piece{.codprodi = held.fieldAt(0).AsInteger(),
                         .descricao = held.fieldAt(1).AsString(),
                         .held = held.fieldAt(2).AsFloat()};
        piece.taken = std::clamp(held.fieldAt(3).AsFloat(), 0.0, piece.held);
        if (piece.taken < piece.held)
            missing.append(piece);
    }
    platform::Query write(nullptr);
    for (const ShortPiece &piece : std::as_const(missing)) {
        write.setSql(QString::fromLatin1(piece.taken > 0 ? kTakePiecesAsHeld : kDropPieces));
        write.bind(QStringLiteral("codos"), codos).bind(QStringLiteral("codprodi"), piece.codprodi);
        if (piece.taken > 0)
            write.bind(QStringLiteral("qt"), piece.taken);
        write.ExecSQL();
        write.setSql(QString::fromLatin1(kPlanMissingPieces));
        write.bind(QStringLiteral("codos"), codos)
            .bind(QStringLiteral("faltam"), piece.held - piece.taken)
            .bind(QStringLiteral("codprodi"), piece.codprodi)
            .ExecSQL();
    }
    return missing;
}

} // namespace

bool lotHasUnfinishedNeed(qint64 lote)
{
    return !needs(QString::fromLatin1(kUnfinishedNeed), lote, -1).isEmpty();
}

namespace {

// What differs between the lot as listed and as it is now, read in the
// generation's transaction under the lot's lock; empty when nothing does.
QString lotChanged(qint64 lote, const LotAsListed &listed)
{
    QVariantMap row;
    const QString changed = platform::sql::whatChanged(*listed.row, row);
    if (changed == platform::sql::kRowChanged || changed == platform::sql::kRowDeleted)
        return QStringLiteral("O lote %1 foi alterado em outra estação; nada foi gravado.").arg(lote);
    if (!changed.isEmpty())
        return changed;
    const auto told = [lote](const QString &what, const QString &shown, const QString &now) {
        return QStringLiteral("%1 do lote %2 mudou em outra estação (%3 na tela, %4 agora); nada foi gravado.")
            .arg(what)
            .arg(lote)
            .arg(shown, now);
    };
    platform::Query orders(nullptr);
    orders.setSql(QString::fromLatin1(kLotOrders));
    orders.bind(QStringLiteral("lote"), lote).Open();
    if (const qint64 now = orders.fieldAt(0).AsInteger(); now != listed.orders)
        return told(QStringLiteral("A quantidade de pedidos"), QString::number(listed.orders), QString::number(now));
    const auto quantity = [](double qt) { return platform::FormatFloat(QStringLiteral("##,##0.###"), qt); };
    platform::Query items(nullptr);
    items.setSql(QString::fromLatin1(kLotItems));
    items.bind(QStringLiteral("lote"), lote).Open();
    if (const double now = items.fieldAt(0).AsFloat(); quantity(now) != quantity(listed.items))
        return told(QStringLiteral("A quantidade de itens dos pedidos"), quantity(listed.items), quantity(now));
    const platform::Money shownValue = platform::Money::fromDouble(listed.value);
    if (const platform::Money now = orders.fieldAt(1).AsMoney(); now != shownValue)
        return told(QStringLiteral("O valor dos pedidos"), platform::FormatFloat(QStringLiteral("##,##0.00"), shownValue),
                    platform::FormatFloat(QStringLiteral("##,##0.00"), now));
    return {};
}

GenerationResult generate(qint64 lote, bool useAssembled, const LotAsListed *listed)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> GenerationResult {
        GenerationResult result;
        platform::Connection *db = platform::Connection::defaultConnection();
        platform::Transaction transaction;
        platform::Query lock(nullptr);
        lock.setSql(QString::fromLatin1(kLockLot));
        lock.bind(QStringLiteral("lote"), lote).Open();
        if (lock.IsEmpty() || !lock.fieldAt(0).IsNull()) {
            result.outcome = Generation::AlreadyGenerated;
            return result;
        }
        // The needs below are read in the same transaction as the figures
        // compared here: the order is made of the lot as listed.
        if (listed) {
            result.changed = lotChanged(lote, *listed);
            if (!result.changed.isEmpty()) {
                result.outcome = Generation::Changed;
                return result;
            }
        }
        const QList<Need> unfinished = needs(QString::fromLatin1(kUnfinishedNeed), lote, -1);
        if (unfinished.isEmpty()) {
            result.outcome = Generation::NoUnfinished;
            return result;
        }
        const QString use = QString::fromLatin1(kUnfinishedUse);
        if (useAssembled) {
            platform::Query pieces(nullptr);
            pieces.setSql(QString::fromLatin1(kLockUnfinished));
            pieces.bind(QStringLiteral("lote"), lote).Open();
        }
        const QList<Need> raw = needs(QString::fromLatin1(kRawNeed).arg(use), lote, useAssembled ? 1 : 0);
        if (raw.isEmpty()) {
            result.outcome = Generation::NoRawMaterial;
            return result;
        }
        platform::Query orders(nullptr);
        orders.setSql(QString::fromLatin1(kLotOrders));
        orders.bind(QStringLiteral("lote"), lote).Open();
        const platform::StatementResult inserted = db->execute(
            QStringLiteral("insert into cados (lote, data, qtpedidos, vlliquido, codusur, usuario, hora, status) "
                           "values (?, current_date, ?, ?, ?, ?, current_time, 'A')"),
            {lote, orders.fieldAt(0).AsInteger(), orders.fieldAt(1).AsFloat(),
             CurrentUserCode.toInt(), CurrentLogin});
        result.codos = inserted.lastInsertId().toLongLong();
        for (const Need &need : unfinished)
            db->execute(QStringLiteral("insert into itensosinacabado (codos, codprodi, qt) values (?, ?, ?)"),
                        {result.codos, need.code, need.qt});
        for (const Need &need : raw)
            db->execute(QStringLiteral("insert into itensos (codos, codmateriaprima, qt) values (?, ?, ?)"),
                        {result.codos, need.code, need.qt});
        if (useAssembled) {
            platform::Query hold(nullptr);
            hold.setSql(QString::fromLatin1(kHoldAssembled).arg(use));
            hold.bind(QStringLiteral("codos"), result.codos).bind(QStringLiteral("lote"), lote).ExecSQL();
        }
        db->execute(QStringLiteral("update cadlote set codos = ? where codlote = ?"), {result.codos, lote});
        transaction.commit();
        return result;
    });
}

} // namespace

GenerationResult generateOrder(qint64 lote, bool useAssembled)
{
    return generate(lote, useAssembled, nullptr);
}

GenerationResult generateOrder(const LotAsListed &listed, bool useAssembled)
{
    return generate(listed.row->key.toLongLong(), useAssembled, &listed);
}

Step startOrder(qint64 codos, QList<ShortPiece> *shortPieces)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Step {
        platform::Connection *db = platform::Connection::defaultConnection();
        platform::Transaction transaction;
        QString status;
        qint64 lote = 0;
        if (!lockOrder(codos, &status, &lote) || status != u"A")
            return Step::WrongState;
        const QList<ShortPiece> missing = takePiecesAsTheyAre(codos);
        stock::takeForProductionOrder(codos, lote);
        db->execute(QStringLiteral("update cados set status = 'P', codusurinicio = ?, usuarioinicio = ?, "
                                   "dtinicio = current_date, horainicio = current_time where codos = ?"),
                    {CurrentUserCode.toInt(), CurrentLogin, codos});
        transaction.commit();
        if (shortPieces)
            *shortPieces = missing;
        return Step::Done;
    });
}

namespace {

Step finishOnce(qint64 codos, const platform::sql::RowAsRead *listed)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Step {
        platform::Connection *db = platform::Connection::defaultConnection();
        platform::Transaction transaction;
        QString status;
        qint64 lote = 0;
        if (!lockOrder(codos, &status, &lote) || status != u"P")
            return Step::WrongState;
        if (listed)
            platform::sql::holdAsRead({*listed});
        platform::Query lines(nullptr);
        lines.setSql(QString::fromLatin1(kLotProducts));
        lines.bind(QStringLiteral("lote"), lote).Open();
        if (lines.fieldAt(0).AsInteger() == 0)
            return Step::Nothing;
        stock::putInFromProductionOrder(codos, lote);
        db->execute(QStringLiteral("update cados set status = 'F', horafim = current_time, dtfim = current_date, "
                                   "codusuariofim = ?, usuariofim = ? where codos = ?"),
                    {CurrentUserCode.toInt(), CurrentLogin, codos});
        transaction.commit();
        return Step::Done;
    });
}

} // namespace

Step finishOrder(qint64 codos)
{
    return finishOnce(codos, nullptr);
}

Step finishOrder(const platform::sql::RowAsRead &listed)
{
    return finishOnce(listed.key.toLongLong(), &listed);
}

} // namespace production
