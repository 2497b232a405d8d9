#include "sales/orders/ordercancellation.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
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

// What other documents made of the order. The reads lock what they find, so
// that a document joining the order meanwhile waits for the cancellation (or
// is seen by it), as the order's own row does for those that lock it first.
constexpr auto kCredits = R"(
select CodTroca, valor, DtBaixaCredito, NumPedDest
from credcli
where NumPedOrig = :numped
order by DtBaixaCredito is not null, CodCred
lock in share mode)";

// A return still being typed stands for nothing yet: its Save finds the order
// gone and writes nothing.
constexpr auto kWarrantyReturns = R"(
select trocaitens.CodTroca
from trocaitens
join troca on troca.CodTroca = trocaitens.CodTroca
where trocaitens.NumPed = :numped
  and ifnull(troca.EmDigitacao, 'N') <> 'S'
order by trocaitens.CodTroca
lock in share mode)";

constexpr auto kCommissionPaid = R"(
select count(*)
from pedido
where numped = :numped
  and (DtPagComissInicialVendedor is not null
       or exists (select 1 from pedidoitens
                  where pedidoitens.numped = pedido.numped
                    and pedidoitens.dtpagcomissao is not null)))";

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

QString keptByOthers(qint64 numped)
{
    const QString refused = QStringLiteral("O pedido %1 não pode ser excluído: ").arg(numped);
    platform::Query credits(nullptr);
    credits.setSql(QString::fromLatin1(kCredits));
    credits.bind(QStringLiteral("numped"), numped).Open();
    if (!credits.IsEmpty()) {
        const QString value =
            platform::FormatFloat(QStringLiteral("##,##0.00"), credits.FieldByName(QStringLiteral("valor")).AsMoney());
        // The credit as it is now: still the customer's, or already used.
        QString now = QStringLiteral("que continua lançado");
        if (const platform::Field &used = credits.FieldByName(QStringLiteral("DtBaixaCredito"));
            !used.IsNull()) {
            const qint64 into = credits.FieldByName(QStringLiteral("NumPedDest")).AsInteger();
            now = into != 0
                      ? QStringLiteral("já aproveitado no pedido %1").arg(into)
                      : QStringLiteral("já baixado em %1").arg(platform::DateToStr(used.AsDate()));
        }
        const qint64 exchange = credits.FieldByName(QStringLiteral("CodTroca")).AsInteger();
        if (exchange != 0)
            return refused +
                   QStringLiteral("a troca de mercadoria %1 deste pedido deu ao cliente um crédito "
                                  "de R$ %2, %3.")
                       .arg(exchange)
                       .arg(value, now);
        return refused +
               QStringLiteral("ele deu ao cliente um crédito de R$ %1, %2.").arg(value, now);
    }
    if (const QVariant warranty = salesql::value(kWarrantyReturns, {{"numped", numped}}); !warranty.isNull())
        return refused + QStringLiteral("a devolução %1 registra mercadoria deste pedido.").arg(warranty.toLongLong());
    if (salesql::value(kCommissionPaid, {{"numped", numped}}).toLongLong() > 0)
        return refused + QStringLiteral("a comissão deste pedido já foi paga ao vendedor.");
    return {};
}

QString listedOrderChanged(const platform::sql::RowAsRead &listed)
{
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(listed, now);
    const QString order = QStringLiteral("O pedido %1").arg(listed.key.toLongLong());
    if (changed == platform::sql::kRowDeleted)
        return order + QStringLiteral(" foi excluído em outra estação; nada foi gravado.");
    if (changed == platform::sql::kRowChanged)
        return order + QStringLiteral(" foi alterado em outra estação; nada foi gravado.");
    return changed;
}

Outcome cancelOrder(qint64 numped, bool invoiceConfirmed, QString *kept, const platform::sql::RowAsRead *listed)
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
        // Deleted as the list showed it: a line another desk added since
        // changed its totals, and would go with it unseen.
        if (listed) {
            if (const QString changed = listedOrderChanged(*listed); !changed.isEmpty())
                throw platform::sql::RowChanged(changed);
        }
        if (salesql::value(kNettingTitles, {{"numped", numped}}).toLongLong() > 0)
            return Outcome::Netted;
        if (const QString others = keptByOthers(numped); !others.isEmpty()) {
            if (kept)
                *kept = others;
            return Outcome::Kept;
        }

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
