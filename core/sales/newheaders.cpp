#include "core/sales/newheaders.h"

#include "core/sales/deliveryloads.h"
#include "core/sales/orderdiscard.h"

#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"

#include <QList>
#include <QScopeGuard>

#include <mutex>
#include <utility>

namespace orders {

namespace {

// The user's unbilled orders of those screens without a customer, read
// without a lock, the way to them led by the customer (none): at most a few
// rows, each then locked and read again. One started in the last hours is
// left: the same login may be open at another workstation with that header
// in hand, its customer typed but not yet stored; a header left by a
// workstation that stopped goes at a later login.
constexpr auto kWithoutCustomer = R"(
select numped
from pedido
where (codcli = 0 or codcli is null)
  and codusur = :codusur
  and tipopedido in ('V', 'O', 'S')
  and dtfatura is null
  and (dtpedido is null
       or timestamp(dtpedido, coalesce(HrPedido, '00:00:00')) < now() - interval 2 hour))";

// Of the headers this run left, those still there without a customer, read
// without a lock: one whose commit was not kept, or that has a customer,
// is not locked for nothing.
constexpr auto kLeftWithoutCustomer = R"(
select numped
from pedido
where numped in (:chaves)
  and (codcli = 0 or codcli is null))";

// Locked and read again before it goes.
constexpr auto kLockEmpty = R"(
select count(*)
from pedido
where numped = :numped
  and (codcli = 0 or codcli is null)
  and tipopedido in ('V', 'O', 'S')
  and codusur = :codusur
  and usuariodig = :usuariodig
  and dtfatura is null
for update)";

// Its lines locked too: a line being put in waits, or is there.
constexpr auto kLockLines = R"(
select count(*)
from pedidoitens
where numped = :numped
for update)";

constexpr auto kDelete = R"(
delete from pedido
where numped = :numped)";

// Unsaved orders of the sales, product sales, quote and service order
// screens, and counter sales not finished (no kind until then; of the orders
// with none, only they carry a workstation), with a customer or a line, of
// this workstation or the user's from more than two hours ago; the lines'
// total as typed.
constexpr auto kUnsaved = R"(
select p.numped, ifnull(c.cliente, '') cliente,
       (select ifnull(sum(i.vlliq), 0) from pedidoitens i where i.numped = p.numped) total,
       p.tipopedido
from pedido p
left join cadcliente c on c.codcli = p.codcli
where p.Estatistica is null
  and (p.tipopedido in ('V', 'I', 'E', 'P', 'O', 'S') or p.tipopedido is null)
  and p.Estacao is not null
  and p.dtfatura is null
  and (p.Estacao = :estacao
       or (p.codusur = :codusur
           and timestamp(p.dtpedido, coalesce(p.HrPedido, '00:00:00')) < now() - interval 2 hour))
  and (ifnull(p.codcli, 0) <> 0 or exists (select 1 from pedidoitens i where i.numped = p.numped))
order by p.numped)";

constexpr auto kMarkSaved = R"(
update pedido set Estatistica = 'S'
where numped = :numped
  and Estatistica is null)";

constexpr auto kLockUnsaved = R"(
select p.numped, ifnull(c.cliente, '') cliente
from pedido p
left join cadcliente c on c.codcli = p.codcli
where p.numped = :numped
  and p.Estatistica is null
  and p.dtfatura is null
for update)";

constexpr auto kLinesTotal = R"(
select ifnull(sum(vlliq), 0)
from pedidoitens
where numped = :numped
for update)";

constexpr auto kDropLog = R"(
insert into log_sistema (numped, log, data, hora)
values (:numped, :log, current_date, current_time))";

std::mutex g_lock;
QList<qint64> g_left;

QList<qint64> takeLeft()
{
    const std::lock_guard lock(g_lock);
    return std::exchange(g_left, {});
}

void giveBack(const QList<qint64> &numbers)
{
    const std::lock_guard lock(g_lock);
    for (qint64 numped : numbers) {
        if (!g_left.contains(numped))
            g_left << numped;
    }
}

// Each of `candidates` that is still an empty header of the user goes.
void removeEmpty(const QList<qint64> &candidates, platform::Connection *connection)
{
    if (candidates.isEmpty())
        return;
    platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        for (qint64 numped : candidates) {
            if (platform::sql::value(kLockEmpty,
                                     {{"numped", numped}, {"codusur", CurrentUserCode}, {"usuariodig", CurrentLogin}},
                                     connection)
                        .toInt() > 0 &&
                platform::sql::value(kLockLines, {{"numped", numped}}, connection).toInt() == 0)
                platform::sql::run(kDelete, {{"numped", numped}}, connection);
        }
        transaction.commit();
    });
}

// The headers this run left, and with `ofUser` every other the user left
// without a customer.
void removeLeft(bool ofUser, platform::Connection *connection)
{
    const QList<qint64> left = takeLeft();
    try {
        QList<qint64> candidates;
        const auto add = [&candidates](platform::Query &rows) {
            for (rows.First(); !rows.Eof(); rows.Next()) {
                const qint64 numped = rows.fieldAt(0).AsInteger();
                if (!candidates.contains(numped))
                    candidates << numped;
            }
        };
        if (!left.isEmpty())
            add(*platform::sql::selectWithKeys(kLeftWithoutCustomer, left, {}, connection));
        if (ofUser)
            add(*platform::sql::rows(kWithoutCustomer, {{"codusur", CurrentUserCode}}, connection));
        removeEmpty(candidates, connection);
    } catch (...) {
        giveBack(left);
        throw;
    }
}

} // namespace

void postNewHeader(platform::Query *header, const std::function<void()> &gaveUp)
{
    qint64 given = 0;
    // A header started for the current delivery load joins it only while it
    // still takes orders.
    const std::function<bool(platform::Query &)> before = header->BeforePost;
    header->BeforePost = [before](platform::Query &q) {
        requireOpenLoadOfNewHeader(q);
        return before ? before(q) : true;
    };
    header->BeforeCommit = [&given, header](platform::Query &) {
        given = platform::sql::value("select last_insert_id()", {}, header->connection()).toLongLong();
        return true;
    };
    const auto unhooked = qScopeGuard([header, before] {
        header->BeforeCommit = nullptr;
        header->BeforePost = before;
    });
    try {
        header->Post();
    } catch (...) {
        leftBehind(given);
        header->Cancel();
        gaveUp();
        throw;
    }
}

void leftBehind(qint64 numped)
{
    if (numped > 0)
        giveBack({numped});
}

void removeLeftHeaders(platform::Connection *connection)
{
    removeLeft(false, connection);
}

void removeEmptyHeadersOfUser(platform::Connection *connection)
{
    removeLeft(true, connection);
}

void startUnsaved(platform::Query *header)
{
    header->FieldByName(QStringLiteral("Estatistica")).setValue(QVariant());
    header->FieldByName(QStringLiteral("Estacao")).setValue(CurrentWorkstation());
}

void markSaved(platform::Query *header)
{
    if (!header->FieldByName(QStringLiteral("Estatistica")).IsNull())
        return;
    if (!header->Editing())
        header->Edit();
    header->FieldByName(QStringLiteral("Estatistica")).setValue(QStringLiteral("S"));
}

void markSavedRow(qint64 numped, platform::Connection *connection)
{
    platform::sql::run(kMarkSaved, {{"numped", numped}}, connection);
}

QList<UnsavedOrder> unsavedOrdersToOffer(platform::Connection *connection)
{
    QList<UnsavedOrder> found;
    auto rows = platform::sql::rows(kUnsaved, {{"estacao", CurrentWorkstation()}, {"codusur", CurrentUserCodeOrNull()}},
                                    connection);
    for (rows->First(); !rows->Eof(); rows->Next())
        found.append({rows->fieldAt(0).AsInteger(), rows->fieldAt(1).AsString(), rows->fieldAt(2).AsMoney(),
                      rows->fieldAt(3).AsString()});
    return found;
}

DropOutcome dropUnsaved(qint64 numped, QString *heldBy, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        auto order = platform::sql::rows(kLockUnsaved, {{"numped", numped}}, connection);
        if (order->IsEmpty())
            return DropOutcome::Gone;
        if (const QString held = heldByOthers(numped, connection); !held.isEmpty()) {
            if (heldBy)
                *heldBy = held;
            return DropOutcome::Held;
        }
        const platform::Money total =
            platform::Money::fromDouble(platform::sql::value(kLinesTotal, {{"numped", numped}}, connection).toDouble());
        const QString sentence =
            QStringLiteral("Pedido não salvo excluído pelo usuário: ") + CurrentLogin +
            QStringLiteral(". Esse pedido pertencia ao cliente ") + order->fieldAt(1).AsString() +
            QStringLiteral(" e era no valor de ") + platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), total) +
            QStringLiteral(", a digitação parou antes do salvar");
        discardOrder(numped, connection);
        platform::sql::run(kDropLog, {{"numped", numped}, {"log", sentence}}, connection);
        transaction.commit();
        return DropOutcome::Dropped;
    });
}

} // namespace orders
