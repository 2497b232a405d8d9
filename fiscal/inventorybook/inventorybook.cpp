/*
 * Lists, recalculates and corrects the fiscal stock and accounting cost of resale products.
 * Reading is left to the caller, who runs the SQL that listSql composes; the writing functions run
 * their own statements inside a transaction that is retried on conflict. All three writers call
 * stock::snapshot::keepDayApart before changing a day's figures, so that other days sharing a row
 * keep theirs. Corrections and deletions first lock the row and compare it with what the clerk
 * saw, and refuse to go on when a figure differs.
 */
#include "fiscal/inventorybook/inventorybook.h"

#include "core/session/logincontext.h"
#include "core/stock/daysnapshot.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"

#include <cmath>

namespace inventorybook {

namespace {

// A null revenda counts as resale. The null test is needed because in SQL null <> 'N' is not true,
// and such products would drop out.
constexpr auto kResale = "(cadprod.revenda is null or cadprod.revenda <> 'N')";

// %1 the resale condition, %2 the filter.
constexpr auto kCurrent = R"(
select cadprod.codprod codinventario, cadprod.codprod, cadprod.descricao, ifnull(cadprod.quota, 0) estoque,
       ifnull(cadprod.custocont, 0) custocont, ifnull(cadprod.quota, 0) * ifnull(cadprod.custocont, 0) valor
from cadprod
where %1%2
order by cadprod.descricao)";

// %3 the day's snapshot rows.
constexpr auto kDated = R"(
select estoque.codinventario, estoque.codprod, cadprod.descricao, ifnull(estoque.quota, 0) estoque,
       ifnull(estoque.custocont, 0) custocont, ifnull(estoque.quota, 0) * ifnull(estoque.custocont, 0) valor
from %3
join cadprod on cadprod.codprod = estoque.codprod
where %1%2
order by cadprod.descricao)";

// Looks for a row with dtfinal null, the same condition kSetStock updates by, so that a resale
// product without one gets a row to update. The quota is left out here because kSetStock fills it
// next.
constexpr auto kMissingRows = R"(
insert into estoque (codprod, dtestoque, codusur, usuario, hora, vlcusto, custocont)
select cadprod.codprod, :dia, :codusur, :usuario, current_time, ifnull(cadprod.pcusto, 0), ifnull(cadprod.custocont, 0)
from cadprod
where %1
  and not exists (select 1 from estoque
                  where estoque.codprod = cadprod.codprod and estoque.dtestoque = :dia and estoque.dtfinal is null))";

// %1 the resale condition, %2 the production join, %3 its terms.
constexpr auto kSetStock = R"(
update estoque
join cadprod on cadprod.codprod = estoque.codprod
left join (select nfentradasitens.codprod, sum(ifnull(nfentradasitens.qtent, 0)) qt
           from nfentradas
           join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
           join cadfornec on cadfornec.codfornec = nfentradas.codfornec
           where nfentradas.tipo like '%A%'
             and nfentradas.QtItens is not null
             and nfentradas.dtentrada <= :dia
           group by nfentradasitens.codprod) entradas on entradas.codprod = estoque.codprod
left join (select nfsaidasitens.codprod, sum(ifnull(nfsaidasitens.qtsaida, 0)) qt
           from nfsaidas
           join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
                             and nfsaidasitens.numnota = nfsaidas.numnota
           join cadcliente on cadcliente.codcli = nfsaidas.codcli
           where nfsaidas.tipo like '%A%'
             and nfsaidas.EntSai = 'SAIDA'
             and nfsaidas.dtcancel is null
             and nfsaidas.dtemissao <= :dia
           group by nfsaidasitens.codprod) saidas on saidas.codprod = estoque.codprod%2
set estoque.quota = ifnull(entradas.qt, 0) - ifnull(saidas.qt, 0)%3
where estoque.dtestoque = :dia and estoque.dtfinal is null
  and %1)";

// Made and consumed goods are summed apart by the sign of qt, one row a product, so the join
// cannot multiply snapshot rows.
constexpr auto kProductionJoin = R"(
left join (select producaoitens.codprod,
                  sum(case when producaoitens.qt > 0 then producaoitens.qt else 0 end) feito,
                  sum(case when producaoitens.qt < 0 then producaoitens.qt else 0 end) consumido
           from producaoitens
           join producao on producao.codproducao = producaoitens.codproducao
           where producao.dtproducao <= :dia
             and producao.EstoqueFisico is not null
           group by producaoitens.codprod) producao on producao.codprod = estoque.codprod)";
// The consumed sum is already negative, hence the plus: with 100 in, 30 out, 10 made and 5
// consumed, the stock is 100 - 30 + 10 + (-5) = 75.
constexpr auto kProductionTerms = " + ifnull(producao.feito, 0) + ifnull(producao.consumido, 0)";

// A figure bound as null keeps the column's present value, so one statement serves a change of
// cost, of stock or of both.
constexpr auto kCorrect = R"(
update estoque
set custocont = coalesce(:custocont, custocont), quota = coalesce(:quota, quota)
where codinventario = :codigo)";
// The figures as the list reads them (nulls as 0).
constexpr auto kRowLocked = R"(
select ifnull(custocont, 0) custocont, ifnull(quota, 0) quota
from estoque
where codinventario = :codigo
for update)";
constexpr auto kRemove = "delete from estoque where codinventario = :codigo";

QString filterCondition(bool current, Filter filter)
{
    // The fiscal stock lives in the product's row in the current view and in the snapshot's row in
    // the dated one; the condition must name the table its query reads.
    const QString column = current ? QStringLiteral("cadprod.quota") : QStringLiteral("estoque.quota");
    switch (filter) {
    case Filter::Positive:
        return QStringLiteral("\n  and %1 > 0").arg(column);
    case Filter::Negative:
        return QStringLiteral("\n  and %1 < 0").arg(column);
    case Filter::Zero:
        return QStringLiteral("\n  and %1 = 0").arg(column);
    case Filter::All:
        break;
    }
    return {};
}

} // namespace

QString listSql(bool current, Filter filter)
{
    if (current)
        return QString::fromLatin1(kCurrent).arg(QString::fromLatin1(kResale), filterCondition(current, filter));
    // The three texts go in with one arg call, which replaces the markers together, so nothing
    // inside an inserted text is taken for a marker.
    return QString::fromLatin1(kDated).arg(QString::fromLatin1(kResale), filterCondition(current, filter),
                                           stock::snapshot::dayRows(QStringLiteral("estoque")));
}

int recalculate(const QDate &day, platform::Connection *connection)
{
    platform::LongJob longJob(connection);
    // On a conflict the whole block runs again, so the transaction and the query are created
    // inside it and no state is carried over from a failed attempt.
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        // The day's rows become its own, so that what is set here changes
        // no other day's figures.
        stock::snapshot::keepDayApart(day, std::nullopt, connection);
        // Missing rows are inserted before the stock is set: the update below reaches existing
        // rows only, and a product without one would be left out.
        platform::Query query(nullptr, connection);
        query.setSql(QString::fromLatin1(kMissingRows).arg(QString::fromLatin1(kResale)));
        query.bind(QStringLiteral("dia"), day)
            .bind(QStringLiteral("codusur"), CurrentUserCode.toInt())
            .bind(QStringLiteral("usuario"), CurrentLogin)
            .ExecSQL();
        // Incoming, outgoing and production sums are each grouped by product before they are
        // joined, so a product with many documents still has one row to set. A product without
        // documents gets 0 from the ifnull calls. The '%A%' patterns survive arg because no digit
        // follows their percent signs.
        query.setSql(QString::fromLatin1(kSetStock).arg(QString::fromLatin1(kResale),
                                                        QString::fromLatin1(kProductionJoin),
                                                        QString::fromLatin1(kProductionTerms)));
        const int rows = query.bind(QStringLiteral("dia"), day).ExecSQL();
        transaction.commit();
        return rows;
    });
}

namespace {

// Locks the snapshot row and holds it as the panel showed it: false when it
// is gone; a figure changed since throws platform::sql::RowChanged naming it,
// as shown and now.
bool lockedAsShown(platform::Query &query, qint64 codinventario, const Shown &shown)
{
    // The select ends in for update, so the row stays locked until the caller's transaction ends,
    // and nobody can change it between this comparison and the caller's write. Call it only inside
    // a transaction.
    query.setSql(QString::fromLatin1(kRowLocked));
    query.bind(QStringLiteral("codigo"), codinventario).Open();
    if (query.IsEmpty())
        return false;
    const auto changed = [&](const QString &name, const QString &shownText, const QString &nowText) {
        return platform::sql::RowChanged(
            QStringLiteral("%1 de %2 mudou em outra estação (%3 na tela, %4 agora); nada foi gravado.")
                .arg(name, shown.product, shownText, nowText));
    };
    // The stock is a quantity kept to the ten-thousandth; the average
    // cost is compared as the column keeps it, its double read the same
    // way both times.
    const auto quantity = [](double q) {
        return platform::FormatFloat(QStringLiteral("0.####"), stock::Quantity::fromDouble(q));
    };
    const double quotaNow = query.FieldByName(QStringLiteral("quota")).AsFloat();
    // Both sides go through Quantity, so differences too small for it to hold do not count as a
    // change.
    if (stock::Quantity::fromDouble(quotaNow) != stock::Quantity::fromDouble(shown.quota))
        throw changed(QStringLiteral("O estoque"), quantity(shown.quota), quantity(quotaNow));
    const double costNow = query.FieldByName(QStringLiteral("custocont")).AsFloat();
    if (costNow != shown.custocont) {
        const auto cost = [](double c) { return platform::FormatFloat(QStringLiteral("#,##0.00##########"), c); };
        throw changed(QStringLiteral("O custo contábil"), cost(shown.custocont), cost(costNow));
    }
    // Closed so that the caller can give the same query its next statement.
    query.Close();
    return true;
}

} // namespace

void correct(qint64 codinventario, const Shown &shown, std::optional<double> custocont,
             std::optional<double> quota, platform::Connection *connection)
{
    // With nothing to change there is no transaction and no check of the row: a call with both
    // figures empty returns quietly even if the row has changed or gone.
    if (!custocont && !quota)
        return;
    platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        platform::Query query(nullptr, connection);
        if (!lockedAsShown(query, codinventario, shown))
            throw platform::sql::RowChanged(platform::sql::kRowDeleted);
        // Comes after the check and before the update. The update goes by codinventario, so that
        // key has to stand for the shown day alone by then.
        stock::snapshot::keepDayApart(shown.day, codinventario, connection);
        query.setSql(QString::fromLatin1(kCorrect));
        // The quota is a quantity of goods, kept to three decimals: not a
        // money figure.
        query.bind(QStringLiteral("custocont"), custocont ? QVariant(*custocont) : QVariant())
            .bind(QStringLiteral("quota"), quota ? QVariant(std::round(*quota * 1000.0) / 1000.0) : QVariant())
            .bind(QStringLiteral("codigo"), codinventario)
            .ExecSQL();
        transaction.commit();
    });
}

void remove(qint64 codinventario, const Shown &shown, platform::Connection *connection)
{
    platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        platform::Query query(nullptr, connection);
        // Gone already: what the clerk asked for is so.
        if (lockedAsShown(query, codinventario, shown)) {
            // Splits off the other days first; deleting a row that also stands for them would take
            // their figures along.
            stock::snapshot::keepDayApart(shown.day, codinventario, connection);
            query.setSql(QString::fromLatin1(kRemove));
            query.bind(QStringLiteral("codigo"), codinventario).ExecSQL();
        }
        // Reached with nothing deleted as well, when the row was already gone; that counts as
        // success.
        transaction.commit();
    });
}

} // namespace inventorybook
