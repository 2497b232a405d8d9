/*
 * Keeps each workstation's list of invoices to send, as rows of notas_nfe marked with the
 * station's name, and changes the purpose, discount and carrier of invoices in nfsaidas. Callers
 * pass an invoice as their list showed it, and the changes compare that with the present row
 * inside a transaction before writing, so another station's edit is not overwritten. A protocol on
 * the invoice marks it as sent and closes it to these changes. Removing and clearing touch the
 * list alone, not the invoices.
 */
#include "fiscal/nfe/worklist.h"

#include "core/fiscal/accesskey.h"
#include "core/fiscal/outgoinginvoice.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/statement.h"
#include "platform/settings.h"

#include <QSysInfo>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace nfe {

namespace {

constexpr auto kTransmitted = R"(
select 1 from nfsaidas where ProtocoloNFe is not null and numtranssaida = :numtranssaida)";
// Matches by invoice number, not by key: if invoices with keys 10 and 25 both carry number 500,
// listing the first makes the second count as listed on that station.
constexpr auto kListed = R"(
select 1
from nfsaidas n
join notas_nfe w on w.numnota = n.numnota and w.estacao = :estacao
where n.numtranssaida = :numtranssaida)";
constexpr auto kListedItself =
    "select 1 from notas_nfe where estacao = :estacao and numtranssaida = :numtranssaida";
// A row that collides with a listed one is skipped without an error, so the count of rows written
// tells the caller whether the invoice went in.
constexpr auto kAdd = R"(
insert ignore into notas_nfe (numnota, numtranssaida, estacao)
select numnota, numtranssaida, :estacao from nfsaidas where numtranssaida = :numtranssaida)";
constexpr auto kRemove = "delete from notas_nfe where estacao = :estacao and numnota = :numnota";
constexpr auto kClear = "delete from notas_nfe where estacao = :estacao";
// The invoice is held while it is changed, so one sent meanwhile is refused.
constexpr auto kLockedProtocol = R"(
select coalesce(ProtocoloNFe, '') from nfsaidas where numtranssaida = :numtranssaida for update)";
constexpr auto kPurpose = "update nfsaidas set Finalidade = :finalidade where numtranssaida = :numtranssaida";
// The invoice's total before its discount, in whole cents, cut: a fraction
// of a cent is never discounted (invoicing::invoiceTotalSql).
constexpr auto kTotalCents = R"(
select cast(truncate(cast(%1 as decimal(20, 6)) * 100, 0) as signed)
from nfsaidas
where numtranssaida = :numtranssaida)";
// The discount is set first: the total then takes it off.
constexpr auto kDiscount = R"(
update nfsaidas
set VlDesconto = :desconto,
    vlnota = %1
where numtranssaida = :numtranssaida)";

// Runs `change` on the invoice unless it has been transmitted.
bool changeUnsent(qint64 numtranssaida, const std::function<void()> &change)
{
    // The change may run again after a conflict, so it must bear repeating from the start. It runs
    // after the protocol is read under the lock; an exception or a protocol found leaves the
    // transaction without its commit.
    return platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!platform::sql::value(kLockedProtocol, {{"numtranssaida", numtranssaida}}).toString().trimmed().isEmpty())
            return false;
        change();
        transaction.commit();
        return true;
    });
}

// The listed invoices go as one list of keys; a protocol of fewer than three
// characters counts as not sent, as the issuer leaves it.
constexpr auto kDriverOnAll = R"(
update nfsaidas
set Transportador = :nome, EnderecoTrasportador = :endereco, CidadeTransportador = :cidade,
    UFTransportador = :uf, CPFTransportador = :cpf,
    PlacaVeiculo = coalesce(:placa, PlacaVeiculo), UFVeiculo = coalesce(:ufplaca, UFVeiculo)
where numtranssaida in (select chave from json_table(:chaves, '$[*]' columns (chave int path '$')) t)
  and char_length(trim(coalesce(ProtocoloNFe, ''))) < 3)";

// Blank text becomes a null, which the coalesce in the update turns into "keep the present value";
// " abc1234 " becomes "ABC1234".
QVariant unlessBlank(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

void setDriverOnAll(const QList<platform::sql::RowAsRead> &listed, const Driver &d, const QString &plate,
                    const QString &plateState)
{
    namespace sql = platform::sql;
    // Keys are taken in ascending order whatever the grid's sorting, so 31, 7, 12 are visited as
    // 7, 12, 31 and two stations with overlapping lists go through the shared invoices in the same
    // order.
    QList<sql::RowAsRead> ordered = listed;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.key.toLongLong() < b.key.toLongLong(); });
    QStringList keys;
    for (const sql::RowAsRead &invoice : std::as_const(ordered))
        keys << QString::number(invoice.key.toLongLong());
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        // Every invoice is checked before the single update below, so one changed or deleted row
        // stops the whole list with nothing written.
        for (const sql::RowAsRead &invoice : std::as_const(ordered)) {
            QVariantMap now;
            const QString changed = sql::whatChanged(invoice, now);
            // Taken from the row as the list read it, since a deleted invoice has no present row
            // to give its number.
            const QString number = invoice.columns.value(u"numnota"_s).toString();
            if (changed == sql::kRowDeleted)
                throw sql::RowChanged(u"A nota %1 foi excluída em outra estação; nenhuma nota recebeu o "
                                      u"transportador."_s.arg(number));
            if (changed == sql::kRowChanged)
                throw sql::RowChanged(u"A nota %1 foi alterada em outra estação; nenhuma nota recebeu o "
                                      u"transportador."_s.arg(number));
            if (!changed.isEmpty())
                throw sql::RowChanged(changed);
        }
        // Invoices already sent are passed over by the update's own condition, not refused, so a
        // mixed list still gets its driver on the rest. The keys travel as JSON text such as
        // [7,12,31]; an empty list gives [] and matches no row. Name, address, city, state and CPF
        // replace what was there even when blank, unlike the plate.
        sql::run(kDriverOnAll, {{"nome", d.name},
                                {"endereco", d.address},
                                {"cidade", d.city},
                                {"uf", d.state},
                                {"cpf", d.cpf},
                                {"placa", unlessBlank(plate)},
                                {"ufplaca", unlessBlank(plateState)},
                                {"chaves", QString(u"["_s + keys.join(u',') + u"]"_s)}});
        transaction.commit();
    });
}

// The configured name comes first and the machine's host name stands in for it, cut to 64
// characters. List rows are found by this exact text, so after a change of name the rows stored
// under the old one no longer show up.
QString workstation()
{
    return platform::cutToChars(platform::setting(u"estacao/nome"_s, QSysInfo::machineHostName()), 64);
}

// The order of the tests decides the answer: a transmitted invoice is reported as such even if it
// is still on the list, and the insert is tried only when its number is not yet listed there.
Added addToWorkList(const platform::sql::RowAsRead &listed, const QString &station)
{
    namespace sql = platform::sql;
    const qint64 numtranssaida = listed.key.toLongLong();
    if (sql::any(kTransmitted, {{"numtranssaida", numtranssaida}}))
        return Added::Transmitted;
    // When the number is listed but the row belongs to another invoice, the second query finds
    // nothing and no key is given to this one.
    if (sql::any(kListed, {{"estacao", station}, {"numtranssaida", numtranssaida}})) {
        // Listed without its key (one the file refuses): adding it again gives it.
        if (sql::any(kListedItself, {{"estacao", station}, {"numtranssaida", numtranssaida}}))
            fiscal::giveAccessKey(numtranssaida);
        return Added::AlreadyListed;
    }
    // Listed only as the list showed the invoice, and with its key in the
    // same transaction: a key refused or a connection lost leaves it neither
    // listed nor keyed.
    const bool added = sql::runOverRowAsRead(listed, [&] {
        if (sql::run(kAdd, {{"estacao", station}, {"numtranssaida", numtranssaida}}) == 0)
            return false; // the same number added at this moment
        fiscal::giveAccessKey(numtranssaida);
        return true;
    });
    return added ? Added::Added : Added::AlreadyListed;
}

// Deletes by number within one station, matching how addToWorkList recognises a listed invoice;
// the same number on another station's list stays.
void removeFromWorkList(qint64 numnota, const QString &station)
{
    platform::sql::run(kRemove, {{"estacao", station}, {"numnota", numnota}});
}

void clearWorkList(const QString &station)
{
    platform::sql::run(kClear, {{"estacao", station}});
}

// Returns false, with nothing written, when the invoice already has a protocol. The comparison
// with the row as read comes after the lock, so no other station can alter the invoice between
// that check and the update.
bool setPurpose(const platform::sql::RowAsRead &listed, QChar purpose)
{
    const qint64 numtranssaida = listed.key.toLongLong();
    return changeUnsent(numtranssaida, [&] {
        platform::sql::holdAsRead({listed});
        platform::sql::run(kPurpose, {{"finalidade", QString(purpose)}, {"numtranssaida", numtranssaida}});
    });
}

// Tells three endings apart: set, over the total, or already transmitted. The total is read under
// the same lock as the update, so the limit checked is the one that holds when the discount is
// written.
Discount setGlobalDiscount(const platform::sql::RowAsRead &listed, qint64 cents, qint64 *totalCents)
{
    const qint64 numtranssaida = listed.key.toLongLong();
    Discount outcome = Discount::Set;
    const bool unsent = changeUnsent(numtranssaida, [&] {
        platform::sql::holdAsRead({listed});
        // Worked out without the discount, so a discount already on the invoice does not lower the
        // limit for a new one. A total of 150.759 comes back as 15075 cents.
        const qint64 most = platform::sql::value(QString::fromLatin1(kTotalCents).arg(invoicing::invoiceTotalSql({}, false)).toUtf8().constData(),
                                                 {{"numtranssaida", numtranssaida}}).toLongLong();
        // Filled in before the limit is tested, so the caller can show the highest discount
        // allowed when it is refused; a transmitted invoice leaves it untouched.
        if (totalCents)
            *totalCents = most;
        // A discount equal to the total is accepted: with 15075 as the limit, 15075 passes and
        // 15076 is refused. Returning here skips the update, and the commit that follows has
        // nothing to save.
        if (cents > most) {
            outcome = Discount::OverTheTotal;
            return;
        }
        // Cents become currency units, 1250 giving 12.5, and the invoice total is recalculated in
        // the same statement so the two columns stay in step.
        platform::sql::run(QString::fromLatin1(kDiscount).arg(invoicing::invoiceTotalSql({})), {{"desconto", double(cents) / 100}, {"numtranssaida", numtranssaida}});
    });
    return unsent ? outcome : Discount::Transmitted;
}

} // namespace nfe
