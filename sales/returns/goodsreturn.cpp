#include "sales/returns/goodsreturn.h"

#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "sales/salesqueries.h"

#include <algorithm>

using platform::Money;
using platform::Query;
using platform::RoundingMode;
using salesql::run;
using salesql::value;

namespace goodsreturn {

namespace {

constexpr auto kOpen = R"(
insert into troca (NumPed, DtTroca, HrTroca, CodUsur, Usuario, Valor, EmDigitacao)
values (0, current_date, current_time, :codusur, :usuario, 0, 'S'))";

constexpr auto kNewKey = "select last_insert_id()";

constexpr auto kDeleteLines = R"(
delete from trocaitens
where CodTroca = :codtroca)";

constexpr auto kDeleteLine = R"(
delete from trocaitens
where CodItemTr = :coditemtr
  and CodTroca = :codtroca)";

constexpr auto kDeleteHeader = R"(
delete from troca
where CodTroca = :codtroca)";

// The sale line, held until the transaction ends: whoever counts its returns
// next waits for this return to be written or dropped.
constexpr auto kLockLine = R"(
select coditem, numped, codprod, qt, punit, vlliq
from pedidoitens
where coditem = :coditem
for update)";

constexpr auto kUnit = R"(
select und
from cadprod
where codprod = :codprod)";

// Returned by a saved exchange or return, or already in this one: one still
// being typed elsewhere (perhaps left by a workstation that stopped) holds
// nothing back until its Save, which looks again under the lines' locks.
constexpr auto kReturnedRows = R"(
select count(*)
from trocaitens
join troca on troca.CodTroca = trocaitens.CodTroca
where trocaitens.CodItem = :coditem
  and (troca.EmDigitacao is null or troca.CodTroca = :codtroca))";

// The sale lines an exchange gives back: each is locked (kLockLine) before
// it is saved, so a save of another exchange of the same lines waits.
constexpr auto kReturnedLines = R"(
select distinct CodItem
from trocaitens
where CodTroca = :codtroca
order by CodItem)";

// Its lines a saved exchange or return has given back meanwhile.
constexpr auto kReturnedElsewhere = R"(
select count(*)
from trocaitens mine
join trocaitens other on other.CodItem = mine.CodItem and other.CodTroca <> mine.CodTroca
join troca on troca.CodTroca = other.CodTroca
where mine.CodTroca = :codtroca
  and troca.EmDigitacao is null
lock in share mode)";

// As kReturnedRows: what saved returns gave back, with this one's own.
constexpr auto kReturnedQuantity = R"(
select ifnull(sum(trocaitens.Qtde), 0)
from trocaitens
join troca on troca.CodTroca = trocaitens.CodTroca
where trocaitens.CodItem = :coditem
  and (troca.EmDigitacao is null or troca.CodTroca = :codtroca))";

constexpr auto kInsertLine = R"(
insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND)
values (:codtroca, :numped, :coditem, :qtde, :prvenda, :codprod, :und))";

constexpr auto kLockHeader = R"(
select CodTroca
from troca
where CodTroca = :codtroca
for update)";

constexpr auto kLines = R"(
select CodProd, Qtde, PrVenda
from trocaitens
where CodTroca = :codtroca
order by CodItemTr)";

constexpr auto kStoreOrder = R"(
update troca
set NumPed = :numped, EmDigitacao = null
where CodTroca = :codtroca)";

constexpr auto kSaved = R"(
update troca
set EmDigitacao = null
where CodTroca = :codtroca)";

constexpr auto kCustomerOfOrder = R"(
select codcli
from pedido
where numped = :numped)";

constexpr auto kCredit = R"(
insert into credcli (NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento,
                     hrlancamento, Historico, CodTroca)
values (:numped, :codcli, :valor, :codusuario, :usuario, current_date, current_time, :historico, :codtroca))";

// Quantities are floats: 1,1 and 1,9 given back make the 3 sold, not a hair more.
bool exceeds(double asked, double limit)
{
    return asked > limit + 1e-9;
}

void openLines(Query &lines, qint64 codtroca)
{
    lines.setSql(QString::fromLatin1(kLines));
    lines.bind(QStringLiteral("codtroca"), codtroca);
    lines.Open();
}

// Writes the returned line at the given unit price; the line is the locked row.
void insertLine(const ReturnedLine &line, const Query &sale, double prvenda)
{
    const QVariant codprod = sale.FieldByName(QStringLiteral("codprod")).value();
    run(kInsertLine, {{"codtroca", line.codtroca},
                      {"numped", sale.FieldByName(QStringLiteral("numped")).value()},
                      {"coditem", line.coditem},
                      {"qtde", line.qtde},
                      {"prvenda", prvenda},
                      {"codprod", codprod},
                      {"und", value(kUnit, {{"codprod", codprod}})}});
}

// What changed in the order or in a sale line given back since the window
// read them, told by which; empty when all holds. Locks them, the order
// first, as the cancellation does. `codcli` gets the order's customer now.
QString exchangeChanged(const ExchangeAsShown &shown, QVariant &codcli)
{
    using platform::sql::kRowChanged;
    using platform::sql::kRowDeleted;
    const QString order = QStringLiteral("O pedido %1").arg(shown.order.key.toLongLong());
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(shown.order, now);
    if (changed == kRowDeleted)
        return order + QStringLiteral(" foi excluído em outra estação; nada foi gravado.");
    if (changed == kRowChanged)
        return order + QStringLiteral(" foi alterado em outra estação; nada foi gravado.");
    if (!changed.isEmpty())
        return changed;
    codcli = value(kCustomerOfOrder, {{"numped", shown.order.key}});
    QList<platform::sql::RowAsRead> lines = shown.lines;
    std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
        return a.key.toLongLong() < b.key.toLongLong();
    });
    for (const platform::sql::RowAsRead &line : std::as_const(lines)) {
        const QString item = QStringLiteral("O item %1 do pedido %2").arg(line.key.toLongLong()).arg(
            shown.order.key.toLongLong());
        const QString lineChanged = platform::sql::whatChanged(line, now);
        if (lineChanged == kRowDeleted)
            return item + QStringLiteral(" foi excluído em outra estação; nada foi gravado.");
        if (lineChanged == kRowChanged)
            return item + QStringLiteral(" foi alterado em outra estação; nada foi gravado.");
        if (!lineChanged.isEmpty())
            return lineChanged;
    }
    // A credit is somebody's: an order of no customer gives none.
    if (codcli.isNull() || codcli.toLongLong() == 0)
        return order + QStringLiteral(" não tem cliente; a troca não gera crédito para ninguém e nada foi gravado.");
    return {};
}

void lockLine(Query &sale, qint64 coditem)
{
    sale.setSql(QString::fromLatin1(kLockLine));
    sale.bind(QStringLiteral("coditem"), coditem);
    sale.Open();
}


} // namespace

qint64 open()
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> qint64 {
        platform::Transaction transaction;
        run(kOpen, {{"codusur", CurrentUserCode.toLongLong()},
                    {"usuario", CurrentLogin}});
        const qint64 codtroca = value(kNewKey, {}).toLongLong();
        transaction.commit();
        return codtroca;
    });
}

void discard(qint64 codtroca)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> void {
        platform::Transaction transaction;
        run(kDeleteLines, {{"codtroca", codtroca}});
        run(kDeleteHeader, {{"codtroca", codtroca}});
        transaction.commit();
    });
}

void removeLine(const Query &lines, qint64 codtroca, const QString &savedElsewhere)
{
    using platform::sql::RowAsRead;
    const QString item = QStringLiteral("de %1").arg(lines.FieldByName(QStringLiteral("descricao")).AsString().trimmed());
    const QList<RowAsRead> shown{
        RowAsRead::of(lines, QStringLiteral("trocaitens"), QStringLiteral("CodItemTr"))
            .with(QStringLiteral("CodTroca"), codtroca)
            .figure(QStringLiteral("Qtde"), QStringLiteral("A quantidade devolvida ") + item)
            .figure(QStringLiteral("PrVenda"), QStringLiteral("O preço ") + item),
        RowAsRead::byKey(QStringLiteral("troca"), QStringLiteral("CodTroca"), codtroca)
            .tellAs(QStringLiteral("EmDigitacao"), savedElsewhere)
            .with(QStringLiteral("EmDigitacao"), QStringLiteral("S"))};
    platform::sql::runOverRowAsRead(shown, {}, [&] {
        run(kDeleteLine, {{"coditemtr", shown.first().key}, {"codtroca", codtroca}});
    });
}

std::optional<double> typedQuantity(const QString &text, QString *refusal)
{
    const auto refuse = [refusal](const QString &why) -> std::optional<double> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // Read as every typed number is: thousands dots, a pasted decimal dot.
    const std::optional<QString> plain = platform::typedNumberText(text);
    const std::optional<double> quantity = plain ? platform::TryStrToFloat(*plain, u',') : std::nullopt;
    if (!quantity || !(*quantity > 0))
        return refuse(QStringLiteral("Não foi informada uma quantidade válida."));
    // A fraction finer than the sale's quantity would come back as nothing
    // in the stock and a return worth nothing: told instead.
    if (const QString error = platform::typedNumberError(text, platform::TypedNumber::quantity()); !error.isEmpty())
        return refuse(error);
    return quantity;
}

Refusal exchangeLine(const ReturnedLine &line)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Refusal {
        platform::Transaction transaction;
        Query sale(nullptr);
        lockLine(sale, line.coditem);
        if (sale.IsEmpty())
            return Refusal::LineGone;
        if (value(kReturnedRows, {{"coditem", line.coditem}, {"codtroca", line.codtroca}}).toLongLong() > 0)
            return Refusal::AlreadyReturned;
        const double qt = sale.FieldByName(QStringLiteral("qt")).AsFloat();
        if (exceeds(line.qtde, qt))
            return Refusal::AboveSold;
        insertLine(line, sale, sale.FieldByName(QStringLiteral("vlliq")).AsFloat() / qt);
        transaction.commit();
        return Refusal::None;
    });
}

Refusal warrantyLine(const ReturnedLine &line)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Refusal {
        platform::Transaction transaction;
        // The order first, as its cancellation locks it.
        if (line.orderAsShown)
            platform::sql::holdAsRead({*line.orderAsShown});
        Query sale(nullptr);
        lockLine(sale, line.coditem);
        if (sale.IsEmpty())
            return Refusal::LineGone;
        if (line.asShown)
            platform::sql::holdAsRead({*line.asShown});
        const double returned =
            value(kReturnedQuantity, {{"coditem", line.coditem}, {"codtroca", line.codtroca}}).toDouble();
        if (exceeds(returned + line.qtde, sale.FieldByName(QStringLiteral("qt")).AsFloat()))
            return Refusal::AboveSold;
        insertLine(line, sale, sale.FieldByName(QStringLiteral("punit")).AsFloat());
        transaction.commit();
        return Refusal::None;
    });
}

Money returnTotal(qint64 codtroca)
{
    Query lines(nullptr);
    openLines(lines, codtroca);
    Money total;
    for (lines.First(); !lines.Eof(); lines.Next())
        total += Money::fromDouble(lines.FieldByName(QStringLiteral("Qtde")).AsFloat() *
                                   lines.FieldByName(QStringLiteral("PrVenda")).AsFloat());
    return total.roundTo(2, RoundingMode::HalfAwayFromZero);
}

bool saveWarranty(qint64 codtroca)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> bool {
        platform::Transaction transaction;
        Query returned(nullptr);
        returned.setSql(QString::fromLatin1(kReturnedLines));
        returned.bind(QStringLiteral("codtroca"), codtroca);
        returned.Open();
        for (returned.First(); !returned.Eof(); returned.Next()) {
            const qint64 coditem = returned.fieldAt(0).AsInteger();
            Query sale(nullptr);
            lockLine(sale, coditem);
            if (sale.IsEmpty())
                continue;
            const double given = value(kReturnedQuantity, {{"coditem", coditem}, {"codtroca", codtroca}}).toDouble();
            if (exceeds(given, sale.FieldByName(QStringLiteral("qt")).AsFloat()))
                return false;
        }
        run(kSaved, {{"codtroca", codtroca}});
        transaction.commit();
        return true;
    });
}

SaveResult saveExchange(qint64 codtroca, const ExchangeAsShown &shown)
{
    const qint64 numped = shown.order.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> SaveResult {
        platform::Transaction transaction;
        // The order before the exchange's own header, as the cancellation
        // locks them, so that the two wait for each other instead of meeting.
        QVariant codcli;
        if (const QString changed = exchangeChanged(shown, codcli); !changed.isEmpty())
            throw platform::sql::RowChanged(changed);
        if (value(kLockHeader, {{"codtroca", codtroca}}).isNull())
            return SaveResult::Gone;
        Query returned(nullptr);
        returned.setSql(QString::fromLatin1(kReturnedLines));
        returned.bind(QStringLiteral("codtroca"), codtroca);
        returned.Open();
        for (returned.First(); !returned.Eof(); returned.Next()) {
            Query sale(nullptr);
            lockLine(sale, returned.fieldAt(0).AsInteger());
        }
        if (value(kReturnedElsewhere, {{"codtroca", codtroca}}).toLongLong() > 0)
            return SaveResult::ReturnedElsewhere;
        run(kStoreOrder, {{"numped", numped}, {"codtroca", codtroca}});
        run(kCredit, {{"numped", numped},
                      {"codcli", codcli},
                      {"valor", returnTotal(codtroca).toDouble()},
                      {"codusuario", CurrentUserCode.toLongLong()},
                      {"usuario", CurrentLogin},
                      {"historico", QStringLiteral("Lançamento referente devolução de mercadoria.")},
                      {"codtroca", codtroca}});
        Query lines(nullptr);
        openLines(lines, codtroca);
        // The goods come back onto the shelf as given back by the order, so that
        // a later cancellation of the order gives back only what it still holds;
        // a product not for resale keeps its stock, as every step of an order
        // leaves it.
        for (lines.First(); !lines.Eof(); lines.Next())
            stock::move({.codprod = lines.FieldByName(QStringLiteral("CodProd")).value(),
                         .qt = -lines.FieldByName(QStringLiteral("Qtde")).AsMoney(),
                         .tipo = stock::TakenOffOrder,
                         .numped = numped,
                         .codcli = codcli});
        transaction.commit();
        return SaveResult::Saved;
    });
}

} // namespace goodsreturn
