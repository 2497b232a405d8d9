#include "sales/orders/orderconversion.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"
#include "sales/orders/ordercancellation.h"
#include "sales/salesqueries.h"

using platform::Money;

namespace orderconversion {

namespace {

// Every unsettled title of the customer, of any species.
constexpr auto kOpen = R"(
select ifnull(sum(contasreceber.vlliq), 0)
from contasreceber
join cadmoeda on contasreceber.moeda = cadmoeda.codmoeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.dtquitacao is null
  and contasreceber.codcli = :codcli)";

constexpr auto kLimit = "select ifnull(limcred, 0) from cadcliente where codcli = :codcli";

constexpr auto kLockOrder = "select dtfatura from pedido where numped = :numped for update";

constexpr auto kLockQuote = "select dtfatura, vlliquido, codcli from pedido where numped = :numped for update";

constexpr auto kPending = R"(
select contasreceber.codrec
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
join pedido on pedido.numped = contasreceber.numped and pedido.codcli = cadcliente.codcli
where contasreceber.acertado <> 'S'
  and contasreceber.dtfaturamento is not null
  and contasreceber.parcela = 0
  and contasreceber.numped = :numped
order by contasreceber.codrec
limit 1)";

constexpr auto kInsertPending = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)
values (:numped, :codcli, '0', :valor, current_date, 'N'))";

// A title written for a try the clerk did not finish follows the quote's
// total as it now is.
constexpr auto kPendingToTotal = R"(
update contasreceber
set vlliq = :valor
where codrec = :codrec
  and vlliq <> :valor)";

constexpr auto kDeleteOrder = "delete from pedido where dtfatura is null and numped = :numped";
constexpr auto kDeleteLines = "delete from pedidoitens where numped = :numped";
constexpr auto kDeleteMoves = "delete from extratoitens where numped = :numped";
constexpr auto kDeleteStages = "delete from situacao where numped = :numped";
constexpr auto kDeletePending = R"(
delete from contasreceber
where numped = :numped
  and parcela = 0
  and acertado = 'N')";

Money money(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

QString amount(Money m)
{
    return platform::FormatFloat(QStringLiteral("##,##0.00"), m);
}

} // namespace

QuoteCredit quoteCredit(Money limit, Money open, Money value)
{
    QuoteCredit c{limit, open, limit - (open + value)};
    c.refused = limit > Money() && c.available.isNegative();
    return c;
}

QString creditRefusal(const QuoteCredit &c)
{
    return QStringLiteral("CLIENTE SEM LIMITE SUFICIENTE\r\rLIMITE NO CADASTRO: ") + amount(c.limit) +
           QStringLiteral("\rTOTAL ABERTO: ") + amount(c.open) + QStringLiteral("\r\rLIMITE ATUAL: ") +
           amount(c.available);
}

QuoteCredit readQuoteCredit(qint64 codcli, Money value)
{
    return quoteCredit(money(salesql::value(kLimit, {{"codcli", codcli}})),
                       money(salesql::value(kOpen, {{"codcli", codcli}})), value);
}

const QString kQuoteDeleted =
    QStringLiteral("Este orçamento foi excluído em outra estação; nada foi gravado.");

QString quoteChanged(const platform::sql::RowAsRead &shown)
{
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(shown, now);
    return changed == platform::sql::kRowDeleted ? kQuoteDeleted : changed;
}

QuoteToConvert pendingTitleOfQuote(const platform::sql::RowAsRead &shown, qint64 codcli)
{
    const qint64 numped = shown.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> QuoteToConvert {
        platform::Transaction transaction;
        const auto quote = platform::sql::rows(kLockQuote, {{"numped", numped}});
        if (quote->IsEmpty())
            throw platform::sql::RowChanged(kQuoteDeleted);
        if (!quote->FieldByName(QStringLiteral("dtfatura")).IsNull())
            return {};
        if (const QString changed = quoteChanged(shown); !changed.isEmpty())
            throw platform::sql::RowChanged(changed);
        QuoteToConvert ready;
        ready.value = quote->FieldByName(QStringLiteral("vlliquido")).AsMoney();
        QVariant codrec = salesql::value(kPending, {{"numped", numped}});
        if (codrec.isNull()) {
            // The title is the debt of the quote's customer as the quote now
            // names it, which the row as shown held to the one the clerk saw.
            const QVariant owner = quote->FieldByName(QStringLiteral("codcli")).value();
            salesql::run(kInsertPending,
                         {{"numped", numped}, {"codcli", owner.isNull() ? QVariant(codcli) : owner},
                          {"valor", ready.value.toDouble()}});
            codrec = salesql::value(kPending, {{"numped", numped}});
            if (codrec.isNull())
                throw platform::sql::RowChanged(platform::sql::kRowChanged);
        } else {
            salesql::run(kPendingToTotal, {{"valor", ready.value.toDouble()}, {"codrec", codrec}});
        }
        ready.codrec = codrec.toLongLong();
        ready.lines = orderlineset::orderLines(numped);
        transaction.commit();
        return ready;
    });
}

bool deleteOrder(qint64 numped, QString *kept, const platform::sql::RowAsRead *listed)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> bool {
        platform::Transaction transaction;
        if (!salesql::value(kLockOrder, {{"numped", numped}}).isNull())
            return false;
        // Deleted as the list showed it: a line another desk added since
        // changed its totals, and would go with it unseen.
        if (listed) {
            if (const QString changed = ordercancellation::listedOrderChanged(*listed); !changed.isEmpty())
                throw platform::sql::RowChanged(changed);
        }
        // What other documents made of the order stands for money or goods
        // that changed hands on the strength of the sale: the order stays
        // while they do, as the cancellation keeps it.
        if (const QString others = ordercancellation::keptByOthers(numped); !others.isEmpty()) {
            if (kept)
                *kept = others;
            return false;
        }
        salesql::run(kDeleteOrder, {{"numped", numped}});
        salesql::run(kDeleteLines, {{"numped", numped}});
        // What the order's movement rows took goes back, as the cancellation gives it.
        stock::giveBackOrder(numped, {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk});
        salesql::run(kDeleteMoves, {{"numped", numped}});
        salesql::run(kDeleteStages, {{"numped", numped}});
        salesql::run(kDeletePending, {{"numped", numped}});
        transaction.commit();
        return true;
    });
}

} // namespace orderconversion
