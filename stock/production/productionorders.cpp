#include "stock/production/productionorders.h"

#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

namespace production {

namespace {

// One row per bill line of a product for resale ordered in the lot (by the
// order's lot): an unfinished product in the bills of two products is two rows.
constexpr auto kUnfinishedNeed = R"(
select cadmaterial.codprodi, sum(pedidoitens.qt * cadmaterial.qt) qt
from pedido
join pedidoitens on pedidoitens.numped = pedido.numped
join cadprod on cadprod.codprod = pedidoitens.codprod and cadprod.revenda = 'S'
join cadmaterial on cadmaterial.codprod = cadprod.codprod
join cadprod inacabado on inacabado.codprod = cadmaterial.codprodi
where pedido.lote = :lote
group by cadmaterial.codprodi, cadmaterial.codmaterial
order by cadmaterial.codmaterial)";

// One row per raw material over the lot's lines (by the line's lot): ordered
// quantity x unfinished per unit x raw material per unfinished unit, each
// unfinished product's need first lowered by its stock when :aproveitar is 1.
constexpr auto kRawNeed = R"(
select materia.codprod, sum(u.falta * cadmaterialprodi.qt) qt
from (select cadmaterial.codprodi,
             greatest(sum(pedidoitens.qt * cadmaterial.qt)
                      - :aproveitar * greatest(ifnull(inacabado.qtestoque, 0), 0), 0) falta
      from pedidoitens
      join cadprod on cadprod.codprod = pedidoitens.codprod and cadprod.revenda = 'S'
      join cadmaterial on cadmaterial.codprod = cadprod.codprod
      join cadprod inacabado on inacabado.codprod = cadmaterial.codprodi
      where pedidoitens.lote = :lote
      group by cadmaterial.codprodi, inacabado.qtestoque) u
join cadmaterialprodi on cadmaterialprodi.codprodi = u.codprodi
join cadprod materia on materia.codprod = cadmaterialprodi.codmateriaprima
group by materia.codprod, materia.descricao
order by materia.descricao)";

constexpr auto kLockLot = R"(
select codos
from cadlote
where codlote = :lote
for update)";

constexpr auto kLotOrders = R"(
select count(*) pedidos, ifnull(sum(vlliquido), 0) valor
from pedido
where lote = :lote)";

constexpr auto kLockOrder = R"(
select status, lote
from cados
where codos = :codos
for update)";

constexpr auto kLotProducts = R"(
select count(*)
from pedidoitens
where lote = :lote)";

struct Need
{
    qint64 code = 0;
    double qt = 0;
};

QList<Need> needs(const char *sql, qint64 lote, int useAssembled)
{
    platform::Query read(nullptr);
    read.setSql(QString::fromLatin1(sql));
    read.bind(QStringLiteral("lote"), lote);
    if (useAssembled >= 0)
        read.bind(QStringLiteral("aproveitar"), useAssembled);
    read.Open();
    QList<Need> rows;
    for (read.First(); !read.Eof(); read.Next())
        rows.append({read.fieldAt(0).AsInteger(), read.fieldAt(1).AsFloat()});
    return rows;
}

QString now()
{
    return platform::Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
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

} // namespace

bool lotHasUnfinishedNeed(qint64 lote)
{
    return !needs(kUnfinishedNeed, lote, -1).isEmpty();
}

GenerationResult generateOrder(qint64 lote, bool useAssembled)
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
        const QList<Need> unfinished = needs(kUnfinishedNeed, lote, -1);
        if (unfinished.isEmpty()) {
            result.outcome = Generation::NoUnfinished;
            return result;
        }
        const QList<Need> raw = needs(kRawNeed, lote, useAssembled ? 1 : 0);
        if (raw.isEmpty()) {
            result.outcome = Generation::NoRawMaterial;
            return result;
        }
        platform::Query orders(nullptr);
        orders.setSql(QString::fromLatin1(kLotOrders));
        orders.bind(QStringLiteral("lote"), lote).Open();
        const platform::StatementResult inserted = db->execute(
            QStringLiteral("insert into cados (lote, data, qtpedidos, vlliquido, codusur, usuario, hora, status) "
                           "values (?, ?, ?, ?, ?, ?, ?, 'A')"),
            {lote, platform::Clock::today(), orders.fieldAt(0).AsInteger(), orders.fieldAt(1).AsFloat(),
             CurrentUserCode.toInt(), CurrentLogin, now()});
        result.codos = inserted.lastInsertId().toLongLong();
        for (const Need &need : unfinished)
            db->execute(QStringLiteral("insert into itensosinacabado (codos, codprodi, qt) values (?, ?, ?)"),
                        {result.codos, need.code, need.qt});
        for (const Need &need : raw)
            db->execute(QStringLiteral("insert into itensos (codos, codmateriaprima, qt) values (?, ?, ?)"),
                        {result.codos, need.code, need.qt});
        db->execute(QStringLiteral("update cadlote set codos = ? where codlote = ?"), {result.codos, lote});
        transaction.commit();
        return result;
    });
}

Step startOrder(qint64 codos)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Step {
        platform::Connection *db = platform::Connection::defaultConnection();
        platform::Transaction transaction;
        QString status;
        qint64 lote = 0;
        if (!lockOrder(codos, &status, &lote) || status != u"A")
            return Step::WrongState;
        stock::takeForProductionOrder(codos, lote);
        db->execute(QStringLiteral("update cados set status = 'P', codusurinicio = ?, usuarioinicio = ?, dtinicio = ?, "
                                   "horainicio = ? where codos = ?"),
                    {CurrentUserCode.toInt(), CurrentLogin, platform::Clock::today(), now(), codos});
        transaction.commit();
        return Step::Done;
    });
}

Step finishOrder(qint64 codos)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Step {
        platform::Connection *db = platform::Connection::defaultConnection();
        platform::Transaction transaction;
        QString status;
        qint64 lote = 0;
        if (!lockOrder(codos, &status, &lote) || status != u"P")
            return Step::WrongState;
        platform::Query lines(nullptr);
        lines.setSql(QString::fromLatin1(kLotProducts));
        lines.bind(QStringLiteral("lote"), lote).Open();
        if (lines.fieldAt(0).AsInteger() == 0)
            return Step::Nothing;
        stock::putInFromProductionOrder(codos, lote);
        db->execute(QStringLiteral("update cados set status = 'F', horafim = ?, dtfim = ?, codusuariofim = ?, "
                                   "usuariofim = ? where codos = ?"),
                    {now(), platform::Clock::today(), CurrentUserCode.toInt(), CurrentLogin, codos});
        transaction.commit();
        return Step::Done;
    });
}

} // namespace production
