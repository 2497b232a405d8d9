#include "sales/orders/ordercancellation.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "sales/salesqueries.h"

namespace ordercancellation {

namespace {

// Billed, with its pending title still waiting for the payment split. The
// billing's pending title has no species: a borderô part the split sent back
// to pending has one, and its order is split already.
constexpr auto kWaitingForSplit = R"(
exists (select 1
        from contasreceber
        where contasreceber.numped = pedido.numped
          and contasreceber.codcli = pedido.codcli
          and contasreceber.parcela = 0
          and contasreceber.acertado <> 'S'
          and contasreceber.dtfaturamento is not null
          and ifnull(contasreceber.moeda, 0) = 0))";

constexpr auto kListColumns = R"(
select pedido.dtpedido, pedido.numped, pedido.codcli, cadcliente.cliente, pedido.vlliquido,
       pedido.TIPOPEDIDO
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.Estatistica = 'S'
  and cadcliente.cliente like :texto
  and )";

// Still in the list: counted, and either not billed or waiting for the split.
QString lockSql()
{
    return QStringLiteral("select numped, emissaonf, (dtfatura is null or ") + QString::fromLatin1(kWaitingForSplit) +
           QStringLiteral(") cancelavel\nfrom pedido\nwhere numped = :numped\n  and Estatistica = 'S'\nfor update");
}

// Titles of the order besides its pending one: what its billing netted.
constexpr auto kNettingTitles = R"(
select count(*)
from contasreceber
where numped = :numped
  and not (parcela = 0 and acertado <> 'S'))";

constexpr auto kDeletePending = R"(
delete from contasreceber
where numped = :numped
  and parcela = 0
  and acertado <> 'S')";

constexpr auto kWithdraw = "update pedido set Estatistica = 'N' where numped = :numped";
constexpr auto kDeleteMovements = "delete from extratoitens where numped = :numped";
constexpr auto kDeleteLines = "delete from pedidoitens where numped = :numped";
constexpr auto kDeleteHeader = "delete from pedido where numped = :numped";

} // namespace

QString listSql()
{
    // Two lookups, each through its own index, rather than one OR.
    return QString::fromLatin1(kListColumns) + QStringLiteral("pedido.dtfatura is null\nunion") +
           QString::fromLatin1(kListColumns) + QString::fromLatin1(kWaitingForSplit) +
           QStringLiteral("\norder by dtpedido, cliente");
}

const QString kNetted = QStringLiteral(
    "No faturamento deste pedido foi aproveitada uma troca ou um crédito do cliente. Estorne o "
    "lançamento no caixa (Estornar Lançamento) antes de excluir o pedido.");

const QString kChanged = QStringLiteral(
    "Este pedido foi alterado em outra estação (faturado, parcelado ou excluído) e não pode "
    "mais ser excluído aqui. A lista será atualizada.");

Outcome cancelOrder(qint64 numped, bool invoiceConfirmed)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Outcome {
        platform::Transaction transaction;
        platform::Query order(nullptr);
        order.setSql(lockSql());
        order.bind(QStringLiteral("numped"), numped).Open();
        if (order.IsEmpty() || order.FieldByName(QStringLiteral("cancelavel")).AsInteger() == 0)
            return Outcome::Changed;
        const bool invoiced = !order.FieldByName(QStringLiteral("emissaonf")).IsNull();
        if (invoiced && !invoiceConfirmed)
            return Outcome::Changed;
        if (salesql::value(kNettingTitles, {{"numped", numped}}).toLongLong() > 0)
            return Outcome::Netted;

        salesql::run(kDeletePending, {{"numped", numped}});
        // What the order's movement rows took from the stock is what comes
        // back, for every row the order carries, since every one of them is
        // deleted: a sale whose stock was never lowered gives nothing back,
        // and a product on several lines gets the sum.
        stock::giveBackOrder(numped, {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk,
                                      stock::ReturnedToSupplier});
        salesql::run(kDeleteMovements, {{"numped", numped}});
        if (invoiced) {
            salesql::run(kWithdraw, {{"numped", numped}});
        } else {
            salesql::run(kDeleteLines, {{"numped", numped}});
            salesql::run(kDeleteHeader, {{"numped", numped}});
        }
        transaction.commit();
        return invoiced ? Outcome::Withdrawn : Outcome::Deleted;
    });
}

} // namespace ordercancellation
