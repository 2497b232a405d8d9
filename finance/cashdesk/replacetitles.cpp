#include "finance/cashdesk/replacetitles.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "finance/cashdesk/billing.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"

#include <QStringList>

#include <memory>

using platform::Money;
using platform::sql::runWithKeys;
using platform::sql::selectWithKeys;

namespace finance::cashdesk {

namespace {

// ":chaves" stands for the list of keys, one bound value each.
constexpr auto kFigures = R"(
select ifnull(sum(vlliq), 0) valor, ifnull(sum(VlComissao), 0) comissao
from contasreceber
where codrec in (:chaves)
  and dtfaturamento is not null)";

constexpr auto kPendingOfCustomer = R"(
select codrec
from contasreceber
where codcli = :codcli
  and acertado <> 'S'
  and dtfaturamento is not null
  and parcela = 0
order by codrec)";

constexpr auto kPendingAmong = R"(
select codrec
from contasreceber
where codrec in (:chaves)
  and acertado <> 'S'
  and dtfaturamento is not null
  and parcela = 0
order by codrec)";

constexpr auto kLockPending = R"(
select codrec, numped, vlliq, VlComissao
from contasreceber
where codrec in (:chaves)
  and parcela = 0
  and acertado <> 'S'
  and dtfaturamento is not null
order by codrec
for update)";

constexpr auto kLockOpen = R"(
select codrec, numped, vlliq, VlComissao, NumPedOrig
from contasreceber
where codrec in (:chaves)
  and dtfaturamento is not null
  and dtquitacao is null
order by codrec
for update)";

// The orders of the titles found from the titles, then each by its key: as
// "numped in (select ...)" the server reads every order of the shop (or
// every pre-sale) and locks each one it reads until the commit.
constexpr auto kPreSalesToSales = R"(
update (select distinct numped from contasreceber where codrec in (:chaves)) t
straight_join pedido on pedido.numped = t.numped
set pedido.tipopedido = 'E', pedido.NumPedOrig = :numped
where pedido.tipopedido = 'P')";

constexpr auto kDeleteParts = "delete from cadformapag where numped = :numped and tipo = 1";

constexpr auto kDeletePending = "delete from contasreceber where codrec in (:chaves) and parcela = 0";

constexpr auto kCommissionTo = R"(
update (select distinct numped from contasreceber where codrec in (:chaves)) t
straight_join pedido on pedido.numped = t.numped
set pedido.PedidoComiss = :numped)";

constexpr auto kExchangeTitle = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,
                           txadministrativa, moeda, lote, codusur, nomeusur, moedaorig, numerodocumento,
                           autorizacao, NumCheque, NumBanco, cxencerrado, StatusCH, historico, VLCOMISSAO,
                           PERCCOMISS, CodVendedor, NumPedOrig)
values (:numped, :codcli, :parcela, :valor, :hoje, 'S', :vencimento, :taxa, :moeda, '0', :codusur, :login,
        :moeda, :documento, :autorizacao, :numcheque, :numbanco, :hoje, :status, :historico, :vlcomissao,
        :perccomiss, :vendedor, :numpedorig))";

constexpr auto kCashSpecies = "select count(*) from cadmoeda where codmoeda = :moeda and tipo = 'D'";

constexpr auto kSettleCash = R"(
update contasreceber
set DTQUITACAO = current_date, CODBANCO = :caixa, CODUSURBAIXA = :codusur, CODCONTA = :conta, CODCAIXA = :caixa
where codrec = :codrec
  and MOEDA in (select codmoeda from cadmoeda where tipo = 'D')
  and DTQUITACAO is null
  and DTFATURAMENTO is not null)";

constexpr auto kDeleteExchanged = "delete from contasreceber where codrec in (:chaves) and dtquitacao is null";

constexpr auto kLastKey = "select last_insert_id()";

Money money(const platform::Query &q, const char *name)
{
    return q.FieldByName(QString::fromLatin1(name)).AsMoney();
}

// The locked titles must be every one asked for, else someone else moved first.
bool allLocked(platform::Query &locked, const QList<qint64> &keys, TitlesFigures &figures)
{
    if (keys.isEmpty() || locked.RecordCount() != keys.size())
        return false;
    for (locked.First(); !locked.Eof(); locked.Next()) {
        figures.value += money(locked, "vlliq");
        figures.commission += money(locked, "VlComissao");
    }
    // The titles' value as the cash desk collects it and the parts are typed:
    // at the cent, also for a title kept with a fraction of one, so that the
    // parts that close it leave no fraction over as a credit.
    figures.value = figures.value.atTheCent();
    return true;
}

// The titles replaced, locked, and the parts that replace them, locked.
struct Replacement
{
    std::unique_ptr<platform::Query> titles;
    std::unique_ptr<platform::Query> parts;
    TitlesFigures figures;

    // Locks and reads both; false, with the outcome in `result`, when the
    // titles are not all there as expected, their value is no longer
    // `shownValue` or the parts no longer `shown` (both told at once, so the
    // dialog shows both as they now are), there are no parts or they fall
    // short of the titles. Else `result` has the excess of the parts.
    bool read(const char *lockTitles, const QList<qint64> &keys, qint64 numped,
              const std::optional<ShownParts> &shown, const std::optional<Money> &shownValue,
              ReplaceResult &result, platform::Connection *connection)
    {
        titles = selectWithKeys(lockTitles, keys, {}, connection);
        if (!allLocked(*titles, keys, figures)) {
            result.outcome = ReplaceOutcome::TitlesChanged;
            return false;
        }
        parts = lockParts(numped, connection);
        const QString valueMoved =
            shownValue ? platform::sql::whatChanged(
                             {}, {{QStringLiteral("O valor dos títulos"), *shownValue, [this] { return figures.value; }}},
                             connection)
                       : QString();
        const QString partsMoved = shown ? partsChanged(*shown, partsOf(*parts)) : QString();
        if (!valueMoved.isEmpty() || !partsMoved.isEmpty()) {
            result.outcome = valueMoved.isEmpty() ? ReplaceOutcome::PartsChanged : ReplaceOutcome::ValueChanged;
            result.changed = changedTogether({valueMoved, partsMoved});
            result.value = figures.value;
            return false;
        }
        if (parts->IsEmpty()) {
            result.outcome = ReplaceOutcome::NoParts;
            return false;
        }
        Money sum;
        for (parts->First(); !parts->Eof(); parts->Next())
            sum += money(*parts, "valor");
        if (sum < figures.value) {
            result.outcome = ReplaceOutcome::Short;
            return false;
        }
        result.excess = sum - figures.value;
        return true;
    }
};

// The customer each title names now, locked, against the one the list showed
// it under (its codcli as read).
QString customersChanged(const QList<platform::sql::RowAsRead> &shown, platform::Connection *connection)
{
    QList<CustomerShown> titles;
    for (const platform::sql::RowAsRead &title : shown) {
        QVariant asRead;
        for (auto it = title.columns.cbegin(); it != title.columns.cend(); ++it) {
            if (it.key().compare(QStringLiteral("codcli"), Qt::CaseInsensitive) == 0)
                asRead = it.value();
        }
        titles << CustomerShown{ShownRow::Title, title.key.toLongLong(), asRead};
    }
    return finance::cashdesk::customersChanged(titles, connection);
}

} // namespace

const QString kTitlesChanged =
    QStringLiteral("Um dos títulos foi alterado em outro caixa. Confira os lançamentos e tente novamente.");

double TitlesFigures::percent() const
{
    return value.isZero() ? 0 : commission.toDouble() * 100 / value.toDouble();
}

Money TitlesFigures::commissionOf(Money part) const
{
    return value.isZero() ? Money() : part * commission / value;
}

TitlesFigures figuresOf(const QList<qint64> &codrecs, platform::Connection *connection)
{
    const auto q = selectWithKeys(kFigures, codrecs, {}, connection);
    return {money(*q, "valor").atTheCent(), money(*q, "comissao")};
}

static QList<qint64> keysOf(platform::Query &q)
{
    QList<qint64> keys;
    for (q.First(); !q.Eof(); q.Next())
        keys << q.FieldByName(QStringLiteral("codrec")).AsInteger();
    return keys;
}

QList<qint64> pendingTitlesOf(qint64 codcli, platform::Connection *connection)
{
    return keysOf(*rows(kPendingOfCustomer, {{"codcli", codcli}}, connection));
}

QList<qint64> pendingAmong(const QList<qint64> &codrecs, platform::Connection *connection)
{
    return keysOf(*selectWithKeys(kPendingAmong, codrecs, {}, connection));
}

ReplaceResult writeReconciliation(const Reconciliation &r, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> ReplaceResult {
        ReplaceResult result;
        platform::Transaction transaction(connection);
        Replacement replacement;
        if (r.customersTitles) {
            QList<CustomerShown> titles;
            for (const qint64 key : r.codrecs)
                titles << CustomerShown{ShownRow::Title, key, r.codcli};
            result.changed = customersChanged(titles, connection);
            if (!result.changed.isEmpty()) {
                result.outcome = ReplaceOutcome::TitlesChanged;
                return result;
            }
        }
        if (!replacement.read(kLockPending, r.codrecs, r.numped, r.parts, r.value, result, connection))
            return result;
        const TitlesFigures &figures = replacement.figures;
        platform::Query &parts = *replacement.parts;
        if (r.creditAllowed && result.excess > Money())
            bookExcessCredit(r.numped, r.codcli, result.excess, connection);
        int k = 0;
        for (parts.First(); !parts.Eof(); parts.Next())
            result.newTitles << writePartTitle(parts,
                                               {.numped = r.numped, .codcli = r.codcli, .parcela = ++k,
                                                .vlcomissao = figures.commissionOf(money(parts, "valor")),
                                                .perccomiss = figures.percent(), .vendedor = r.codvendedor},
                                               connection);
        runWithKeys(kPreSalesToSales, r.codrecs, {{"numped", r.numped}}, connection);
        result.noBordero = !borderoPartsBack(r.numped, result.newTitles, connection);
        run(kDeleteParts, {{"numped", r.numped}}, connection);
        runWithKeys(kDeletePending, r.codrecs, {}, connection);
        transaction.commit();
        return result;
    });
}

ReplaceResult writeExchange(const HolderLog &log, const Exchange &e, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> ReplaceResult {
        ReplaceResult result;
        platform::Transaction transaction(connection);
        // The titles' new parts are booked to the customer the list showed
        // them under: named by another customer now, nothing is written.
        result.changed = customersChanged(e.shown, connection);
        if (!result.changed.isEmpty()) {
            result.outcome = ReplaceOutcome::TitlesChanged;
            return result;
        }
        Replacement replacement;
        if (!replacement.read(kLockOpen, e.codrecs, e.numped, e.parts, e.value, result, connection))
            return result;
        platform::Query &titles = *replacement.titles;
        platform::Query &parts = *replacement.parts;
        const TitlesFigures &figures = replacement.figures;
        if (result.excess > Money())
            bookExcessCredit(e.numped, e.codcli, result.excess, connection);
        runWithKeys(kCommissionTo, e.codrecs, {{"numped", e.numped}}, connection);
        titles.Last();
        const QVariant numpedOrig = titles.FieldByName(QStringLiteral("NumPedOrig")).value();
        const QVariant account = parametersRow(connection)->FieldByName(QStringLiteral("contavendamerc")).value();
        // A part in cash is received at once, into the user's cash box on
        // the sales account: either naming nothing refuses the exchange.
        const auto cash = [&](const QVariant &species) {
            return value(kCashSpecies, {{"moeda", species}}, connection).toInt() > 0;
        };
        // The new titles are billed on the server's day, as their settlement is.
        const QDate today = platform::ServerClock::today(connection);
        const QString historico = TfrmModelo::StripAccents(e.historico).replace(u'\'', u' ');
        int n = 0;
        for (parts.First(); !parts.Eof(); parts.Next()) {
            const auto field = [&](const char *name) { return parts.FieldByName(QString::fromLatin1(name)).value(); };
            const Money part = money(parts, "valor");
            const QDate due = parts.FieldByName(QStringLiteral("dtvencimento")).AsDate();
            run(kExchangeTitle,
                {{"numped", e.numped}, {"codcli", e.codcli}, {"parcela", QString::number(++n)},
                 {"valor", part.toDouble()}, {"hoje", today}, {"vencimento", due}, {"taxa", field("txadministrativa")},
                 {"moeda", field("codmoeda")}, {"codusur", orNull(CurrentUserCode)}, {"login", CurrentLogin},
                 {"documento", field("documento")}, {"autorizacao", field("autorizacao")},
                 {"numcheque", field("numcheque")}, {"numbanco", field("numbanco")},
                 {"status", due <= today ? QStringLiteral("CA") : QStringLiteral("CP")}, {"historico", historico},
                 {"vlcomissao", figures.commissionOf(part).toDouble()}, {"perccomiss", figures.percent()},
                 {"vendedor", e.codvendedor}, {"numpedorig", numpedOrig}},
                connection);
            const qint64 key = value(kLastKey, {}, connection).toLongLong();
            result.newTitles << key;
            log.write({.codrec = key, .event = HolderEvent::SpeciesExchange});
            if (cash(field("codmoeda")))
                run(kSettleCash,
                    {{"caixa", userCashBox(connection)}, {"codusur", orNull(CurrentUserCode)},
                     {"conta", parameterAccount(account, QStringLiteral("CONTA DE VENDA DE MERCADORIAS"), connection)},
                     {"codrec", key}},
                    connection);
        }
        run(kDeleteParts, {{"numped", e.numped}}, connection);
        runWithKeys(kDeleteExchanged, e.codrecs, {}, connection);
        transaction.commit();
        return result;
    });
}

} // namespace finance::cashdesk
