/*
 * Moves the stock for incoming entries, takes it back when one is cancelled, and saves or drops an
 * entry being typed. Each change runs in a transaction that first locks the entry's header, and
 * the whole of it is repeated on a conflict. dtatualizacao is the shared state: null means the
 * stock has not been moved, and stamp() fills it in the same transaction as the movement, so an
 * entry cannot move it twice. updateLocked does the update for both updateStock and save. Callers
 * that pass a ShownEntry also have the rows compared with what the window showed.
 */
#include "stock/receipt/receiptstock.h"

#include "app/logincontext.h"
#include "core/numbering/documentnumbers.h"
#include "core/stock/averagecost.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"

#include <algorithm>
#include <tuple>

namespace receipt {

namespace {

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// "for update" holds the header until the transaction ends. A second workstation waits here, and
// then finds dtatualizacao filled.
constexpr auto kLockEntry = R"(
select tipo, dtatualizacao, numnota, codfornec, cfop, NumTransSaidaNfNegociar, SeloFiscal
from nfentradas
where numtransent = :numtransent
for update)";

constexpr auto kLines = R"(
select codprod, qtent, prcompra, aliqicms, aliqipi, aliqst, AliqPis, AliqCofins, vlfreteent,
       VlAntecip, VlDiferencialAliq
from nfentradasitens
where numtransent = :numtransent
order by codent)";

// Takes the company with the lowest codempresa when there are several.
constexpr auto kRegime = R"(
select regrecolhimento
from cadempresa
order by codempresa
limit 1)";

constexpr auto kStamp = R"(
update nfentradas
set dtatualizacao = current_date,
    usuratualizacao = :usuario,
    codusuratualizacao = :codusur
where numtransent = :numtransent)";

// A filled QtItens is what marks the entry as saved: the search for sales "a negociar" leaves out
// a sale once an entry with QtItens points to it. An entry without lines gets 0, which still
// counts as filled.
constexpr auto kCountLines = R"(
update nfentradas
set QtItens = (select count(*) from nfentradasitens where numtransent = :numtransent)
where numtransent = :numtransent)";

// The seal written here is what isReturnOfSale reads at a later update or cancellation.
constexpr auto kOwnNumber = R"(
update nfentradas
set numnota = :numnota,
    SeloFiscal = :selo
where numtransent = :numtransent)";

constexpr auto kOwnNumberLines = R"(
update nfentradasitens
set numnota = :numnota
where numtransent = :numtransent)";

constexpr auto kOwnParameters = R"(
select serienf, numformulario, ObsFixaNF, CFOPRetornoNotaNegociarDentro, CFOPRetornoNotaNegociarFora
from cadparametos
limit 1)";

// The own entry invoice copies the sale "a negociar" whose goods came back,
// under the company's next number; commas of the freight mode and the
// carrier become points, as the fiscal files read them.
constexpr auto kOwnInvoice = R"(
insert into nfsaidas
    (codcli, dtemissao, hremissao, tipo, codusur, usuario, baseicms, pericms, vlicms, vlprod, vlnota,
     vldespacessoria, vlsubstituicao, basesubstituicao, numnota, serie, cfop, numped, VlBaseST, VlFrete,
     VlSeguro, VlDesconto, VlII, VlIPI, VlPIS, VlCofins, ModFrete, Transportador, IETransportador,
     EnderecoTrasportador, UFTransportador, CidadeTransportador, CNPJTransportador, CPFTransportador,
     PlacaVeiculo, UFVeiculo, OBS, SeloFiscal, numnotacompra, PerIpi, consolidada, EntSai, numformulario)
select codcli, ?, ?, tipo, ?, ?, baseicms, pericms, vlicms, vlprod, vlnota,
       vldespacessoria, vlsubstituicao, basesubstituicao, ?, ?, ?, numped, VlBaseST, VlFrete,
       VlSeguro, VlDesconto, VlII, VlIPI, VlPIS, VlCofins, replace(ModFrete, ',', '.'),
       replace(Transportador, ',', '.'), IETransportador,
       EnderecoTrasportador, UFTransportador, CidadeTransportador, CNPJTransportador, CPFTransportador,
       PlacaVeiculo, UFVeiculo, ?, SeloFiscal, numnotacompra, PerIpi, consolidada, 'ENTRADA', ?
from nfsaidas
where numtranssaida = ?)";

// Copies each line of the sale, quantities included, whatever the entry's own lines say. Dates,
// number, series, CFOP and user are the new invoice's, and a null discount rate becomes 0.
constexpr auto kOwnInvoiceLines = R"(
insert into nfsaidasitens
    (numtranssaida, dtsaida, dtemissao, codprod, und, prvenda, aliqicms, bsicms, vlicms, qtsaida, qtsaiger,
     aliqipi, bsipi, vlipi, vltotalnf, vltotalnfger, numnota, serie, cfop, aliqdesc, codusur, usuario, codcli,
     AliqPIS, VlBasePIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST, CustoContabil)
select :nova, :hoje, :hoje, codprod, und, prvenda, aliqicms, bsicms, vlicms, qtsaida, qtsaiger,
       aliqipi, bsipi, vlipi, vltotalnf, vltotalnfger, :numnota, :serie, :cfop, ifnull(aliqdesc, 0),
       :codusur, :usuario, codcli,
       AliqPIS, VlBasePIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST, CustoContabil
from nfsaidasitens
where numtranssaida = :venda
order by numsaidas)";

// The entry's lines as the stock writer takes them, each with its unit cost.
stock::Receipt receiptOf(qint64 numtransent, const QVariant &numnota, const QVariant &codfornec,
                         platform::Connection *connection)
{
    // The tax regime is read once and applies to every line's unit cost.
    const bool credits = stock::takesCredits(platform::sql::value(kRegime, {}, connection).toString());
    stock::Receipt receipt{.numnota = numnota, .codfornec = codfornec, .lines = {}, .numtransent = numtransent};
    auto lines = platform::sql::rows(kLines, {{"numtransent", numtransent}}, connection);
    const auto number = [&lines](const char *column) {
        return lines->FieldByName(QString::fromLatin1(column)).AsFloat();
    };
    // Lines are passed on in the order of codent and are not merged, so a product on two lines
    // arrives as two receipt lines, each with its own cost.
    for (; !lines->Eof(); lines->Next()) {
        const stock::CostTerms terms{.prcompra = number("prcompra"),
                                     .aliqicms = number("aliqicms"),
                                     .aliqipi = number("aliqipi"),
                                     .aliqst = number("aliqst"),
                                     .aliqpis = number("AliqPis"),
                                     .aliqcofins = number("AliqCofins"),
                                     .vlfreteent = number("vlfreteent"),
                                     .vlantecip = number("VlAntecip"),
                                     .vldiferencialaliq = number("VlDiferencialAliq")};
        receipt.lines.append({lines->FieldByName(QStringLiteral("codprod")).AsInteger(),
                              lines->FieldByName(QStringLiteral("qtent")).AsMoney(),
                              stock::unitCost(terms, credits)});
    }
    return receipt;
}

// The CFOP of the own entry invoice: inside the state for an entry CFOP up
// to 2000, else outside.
QVariant ownCfop(const QString &entryCfop, const platform::Query &parameters)
{
    // Entry CFOP 1202 takes the inside parameter and 2202 the outside one. Text that is no whole
    // number reads as 0 and so takes the inside one.
    return parameters.FieldByName(entryCfop.trimmed().toInt() <= 2000
                                      ? QStringLiteral("CFOPRetornoNotaNegociarDentro")
                                      : QStringLiteral("CFOPRetornoNotaNegociarFora"))
        .value();
}

// Writes the company's own entry invoice for goods coming back, as a copy of the sale's header and
// lines. It runs inside the caller's transaction, so the invoice and the stock movement are kept
// or lost together.
void writeOwnInvoice(const QVariant &sale, const QVariant &numnota, const QString &entryCfop,
                     platform::Connection *connection)
{
    // Without a sale on the entry, or with one no longer in nfsaidas, no invoice is written and
    // the stock update goes on.
    if (sale.isNull()
        || !platform::sql::any("select 1 from nfsaidas where numtranssaida = :venda", {{"venda", sale}},
                               connection))
        return;
    auto parameters = platform::sql::rows(kOwnParameters, {}, connection);
    const QVariant cfop = ownCfop(entryCfop, *parameters);
    const QVariant serie = parameters->FieldByName(QStringLiteral("serienf")).value();
    // The clock and execute() are called on a real connection, so null is replaced here by the
    // default one.
    platform::Connection *on = connection ? connection : platform::Connection::defaultConnection();
    // The header and its lines carry one moment of the server's clock.
    const QDateTime now = platform::ServerClock::now(on);
    // The values go in by position, one for each of the ten question marks in kOwnInvoice, the
    // sale's key last. A column added there as a question mark needs its value at the same place
    // here. The new key returned then ties the lines to this header.
    const QVariant invoice =
        on->execute(text(kOwnInvoice),
                    {now.date(), now.time(), CurrentUserCode.toInt(), CurrentLogin, numnota, serie, cfop,
                     platform::cutToChars(parameters->FieldByName(QStringLiteral("ObsFixaNF")).AsString(), 150),
                     parameters->FieldByName(QStringLiteral("numformulario")).value(), sale})
            .lastInsertId();
    platform::sql::run(kOwnInvoiceLines,
                       {{"nova", invoice},
                        {"hoje", now.date()},
                        {"numnota", numnota},
                        {"serie", serie},
                        {"cfop", cfop},
                        {"codusur", CurrentUserCode.toInt()},
                        {"usuario", CurrentLogin},
                        {"venda", sale}},
                       connection);
    // It moves no stock: the entry's own lines, what really came back, did.
}

// Goods sold "a negociar" coming back leave the average cost alone (Cost::Kept
// below): they come back at what they cost when they left, and the price on
// the return is the sale's, not a purchase's.

void stamp(qint64 numtransent, platform::Connection *connection)
{
    platform::sql::run(kStamp,
                       {{"usuario", CurrentLogin},
                        {"codusur", CurrentUserCode.toInt()},
                        {"numtransent", numtransent}},
                       connection);
}

// Does the stock update inside a transaction the caller has opened and will commit. It checks that
// the entry exists, is not stamped and has a type that moves stock, then moves the stock, writes
// the own invoice for a return, and stamps. The three early answers write nothing.
Outcome updateLocked(qint64 numtransent, bool returnOfSale, platform::Connection *connection,
                     bool stampAnyType = false)
{
    auto entry = platform::sql::rows(kLockEntry, {{"numtransent", numtransent}}, connection);
    if (entry->Eof())
        return Outcome::NoEntry;
    if (!entry->FieldByName(QStringLiteral("dtatualizacao")).IsNull())
        return Outcome::AlreadyUpdated;
    const QString tipo = entry->FieldByName(QStringLiteral("tipo")).AsString().trimmed();
    // A type that moves no stock is left unstamped, unless stampAnyType asks for the stamp alone.
    // That case also answers Updated, though no figure moved.
    if (!stampsUpdate(tipo)) {
        if (!stampAnyType)
            return Outcome::NothingToMove;
        stamp(numtransent, connection);
        return Outcome::Updated;
    }

    const stock::Receipt received = receiptOf(numtransent, entry->FieldByName(QStringLiteral("numnota")).value(),
                                              entry->FieldByName(QStringLiteral("codfornec")).value(), connection);
    // Goods sold "a negociar" coming back move both figures by what came
    // back, the entry's lines, whether at the Save or at a later update.
    const bool returned = returnOfSale || isReturnOfSale(entry->FieldByName(QStringLiteral("SeloFiscal")).AsString());
    stock::receive(received, {.physical = movesPhysical(tipo), .fiscal = movesFiscal(tipo)},
                   returned ? stock::Cost::Kept : stock::Cost::Weighed, connection);
    // This tests the caller's flag and not `returned`: an entry known as a return just by its seal
    // keeps its cost, but gets no second invoice here.
    if (returnOfSale)
        writeOwnInvoice(entry->FieldByName(QStringLiteral("NumTransSaidaNfNegociar")).value(),
                        entry->FieldByName(QStringLiteral("numnota")).value(),
                        entry->FieldByName(QStringLiteral("cfop")).AsString(), connection);
    stamp(numtransent, connection);
    return Outcome::Updated;
}

// Leaves out the number, supplier and sale that kLockEntry reads, but takes the same lock.
// lockForTyping uses it too.
constexpr auto kLockForCancel = R"(
select tipo, dtatualizacao, SeloFiscal
from nfentradas
where numtransent = :numtransent
for update)";

constexpr auto kDeleteLines = R"(
delete from nfentradasitens
where numtransent = :numtransent)";

constexpr auto kDeleteEntry = R"(
delete from nfentradas
where numtransent = :numtransent)";

constexpr auto kLineKeys = R"(
select codent
from nfentradasitens
where numtransent = :numtransent
order by codent)";

// The entry's header and lines still as the window showed them, under the
// entry's lock (held by the caller): the typing window locks the same header
// before it changes a line, so the lines stay as compared until the commit.
void holdAsShown(const ShownEntry &shown, platform::Connection *connection)
{
    // The header and the lines are compared in one call. It covers just the rows the window had,
    // so a line added since has to be found by the key lists below.
    QList<platform::sql::RowAsRead> rows{shown.header};
    rows += shown.lines;
    platform::sql::holdAsRead(rows, {}, connection);
    QList<qint64> listed;
    for (const platform::sql::RowAsRead &line : shown.lines)
        listed << line.key.toLongLong();
    // The window may list its lines in another order, so the keys are sorted to match the order of
    // kLineKeys.
    std::sort(listed.begin(), listed.end());
    QList<qint64> now;
    auto keys = platform::sql::rows(kLineKeys, {{"numtransent", shown.header.key}}, connection);
    for (; !keys->Eof(); keys->Next())
        now << keys->FieldByName(QStringLiteral("codent")).AsInteger();
    if (now != listed)
        throw platform::sql::RowChanged(
            QStringLiteral("Os itens da nota mudaram em outra estação (%1 na tela, %2 agora); nada foi gravado.")
                .arg(listed.size())
                .arg(now.size()));
}

Outcome updateStockOnce(qint64 numtransent, bool returnOfSale, platform::Connection *connection,
                        bool stampAnyType, const ShownEntry *shown)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Outcome {
        platform::Transaction transaction(connection);
        // The header is locked and tested before the comparison, so an entry already updated gets
        // that answer and not a message about changed rows. updateLocked reads the header again
        // under the same lock.
        if (shown) {
            // Updated or cancelled meanwhile keeps its own word.
            auto entry = platform::sql::rows(kLockEntry, {{"numtransent", numtransent}}, connection);
            if (entry->Eof())
                return Outcome::NoEntry;
            if (!entry->FieldByName(QStringLiteral("dtatualizacao")).IsNull())
                return Outcome::AlreadyUpdated;
            holdAsShown(*shown, connection);
        }
        const Outcome outcome = updateLocked(numtransent, returnOfSale, connection, stampAnyType);
        transaction.commit();
        return outcome;
    });
}

// Cancels by deleting the entry and its lines, after giving back whatever stock it had moved. An
// entry not yet updated is deleted without touching the stock.
Cancelled cancelOnce(qint64 numtransent, platform::Connection *connection, const ShownEntry *shown)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Cancelled {
        platform::Transaction transaction(connection);
        auto entry = platform::sql::rows(kLockForCancel, {{"numtransent", numtransent}}, connection);
        if (entry->Eof())
            return Cancelled::NoEntry;
        if (shown)
            holdAsShown(*shown, connection);
        const bool updated = !entry->FieldByName(QStringLiteral("dtatualizacao")).IsNull();
        // An updated return is refused before anything is written. One not updated yet can still
        // be cancelled.
        if (updated && isReturnOfSale(entry->FieldByName(QStringLiteral("SeloFiscal")).AsString()))
            return Cancelled::UpdatedReturnOfSale;
        if (updated) {
            const QString tipo = entry->FieldByName(QStringLiteral("tipo")).AsString().trimmed();
            // The flags come from the same two functions the update used, so the figures given
            // back are those the type moved. The call gets just the entry's number, so it has to
            // run while the entry and its lines are still in the tables.
            stock::giveBackReceipt(numtransent, movesPhysical(tipo), movesFiscal(tipo), connection);
        }
        platform::sql::run(kDeleteLines, {{"numtransent", numtransent}}, connection);
        platform::sql::run(kDeleteEntry, {{"numtransent", numtransent}}, connection);
        transaction.commit();
        return Cancelled::Cancelled;
    });
}

} // namespace

// Takes a copy of the header and lines as the window has them, for a later updateStock or cancel
// to compare. With the lines' query closed the copy has no lines, and holdAsShown then refuses an
// entry that does have some.
ShownEntry shownEntry(const platform::Query &header, platform::Query &lines)
{
    declareEntryFigures();
    ShownEntry shown{platform::sql::RowAsRead::of(header, QStringLiteral("nfentradas"), QStringLiteral("numtransent"))
                         .figuresTold(header.connection()),
                     {}};
    if (!lines.Active())
        return shown;
    // Reading the lines moves the query's current row, so its position is kept and put back. An
    // empty query has none to restore.
    const int at = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next())
        shown.lines << platform::sql::RowAsRead::of(lines, QStringLiteral("nfentradasitens"), QStringLiteral("codent"))
                           .figuresTold(lines.connection());
    if (at > 0)
        lines.setRecNo(at);
    return shown;
}

// Takes one line with its product named in the figures' wording: a line described as "Arroz" is
// told as "A quantidade de Arroz" and "O preço de Arroz".
platform::sql::RowAsRead entryLineAsShown(const platform::Query &lines)
{
    const QString item =
        QStringLiteral(" de %1").arg(lines.FieldByName(QStringLiteral("descricao")).AsString().trimmed());
    return platform::sql::RowAsRead::of(lines, QStringLiteral("nfentradasitens"), QStringLiteral("codent"))
        .figure(QStringLiteral("qtent"), QStringLiteral("A quantidade") + item)
        .figure(QStringLiteral("prcompra"), QStringLiteral("O preço") + item)
        .figuresTold();
}

// Gives the compared figures the wording a user reads, with no product in it. The wording has
// accents, so it is read as UTF-8, while the table and column names are plain ASCII.
void declareEntryFigures()
{
    for (const auto &[table, column, name] :
         {std::tuple{"nfentradas", "vltotalnf", "O valor da nota"},
          std::tuple{"nfentradasitens", "qtent", "A quantidade do item"},
          std::tuple{"nfentradasitens", "prcompra", "O preço de compra do item"}})
        platform::sql::declareFigureName(QString::fromLatin1(table), QString::fromLatin1(column),
                                         QString::fromUtf8(name));
}

// A Purchase moves both figures, Regulating just the physical one and SimpleDelivery just the
// fiscal one. The three functions must agree: a type added to this one or the next also belongs in
// stampsUpdate, or updateLocked stops before moving its stock.
bool movesPhysical(const QString &tipo)
{
    return tipo == Regulating || tipo == Purchase;
}

bool movesFiscal(const QString &tipo)
{
    return tipo == SimpleDelivery || tipo == Purchase;
}

bool stampsUpdate(const QString &tipo)
{
    return tipo == SimpleDelivery || tipo == Regulating || tipo == Purchase;
}

bool isReturnOfSale(const QString &seloFiscal)
{
    // Blanks around the seal do not count: four characters make a return, while three, or an empty
    // seal, do not.
    return seloFiscal.trimmed().size() > 3;
}

Outcome updateStock(qint64 numtransent, bool returnOfSale, platform::Connection *connection, bool stampAnyType)
{
    return updateStockOnce(numtransent, returnOfSale, connection, stampAnyType, nullptr);
}

// The entry's key comes from the shown header, so the rows compared and the entry updated are the
// same one.
Outcome updateStock(const ShownEntry &shown, bool returnOfSale, bool stampAnyType, platform::Connection *connection)
{
    return updateStockOnce(shown.header.key.toLongLong(), returnOfSale, connection, stampAnyType, &shown);
}

// Follows the steps of updateLocked with the average cost kept for every entry. It writes no own
// invoice, and a type that moves nothing gets no stamp.
Outcome updateStockWithoutCost(qint64 numtransent, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Outcome {
        platform::Transaction transaction(connection);
        auto entry = platform::sql::rows(kLockEntry, {{"numtransent", numtransent}}, connection);
        if (entry->Eof())
            return Outcome::NoEntry;
        if (!entry->FieldByName(QStringLiteral("dtatualizacao")).IsNull())
            return Outcome::AlreadyUpdated;
        const QString tipo = entry->FieldByName(QStringLiteral("tipo")).AsString().trimmed();
        if (!stampsUpdate(tipo))
            return Outcome::NothingToMove;
        const stock::Receipt received = receiptOf(numtransent, entry->FieldByName(QStringLiteral("numnota")).value(),
                                                  entry->FieldByName(QStringLiteral("codfornec")).value(), connection);
        stock::receive(received, {.physical = movesPhysical(tipo), .fiscal = movesFiscal(tipo)}, stock::Cost::Kept,
                       connection);
        stamp(numtransent, connection);
        transaction.commit();
        return Outcome::Updated;
    });
}

Cancelled cancel(qint64 numtransent, platform::Connection *connection)
{
    return cancelOnce(numtransent, connection, nullptr);
}

Cancelled cancel(const ShownEntry &shown, platform::Connection *connection)
{
    return cancelOnce(shown.header.key.toLongLong(), connection, &shown);
}

// Opens no transaction of its own, so the lock lasts just as long as the caller's. Call it inside
// one, before changing a line, and go on only when it answers Open.
Typing lockForTyping(qint64 numtransent, platform::Connection *connection)
{
    const auto entry = platform::sql::rows(kLockForCancel, {{"numtransent", numtransent}}, connection);
    if (entry->Eof())
        return Typing::Gone;
    return entry->FieldByName(QStringLiteral("dtatualizacao")).IsNull() ? Typing::Open : Typing::StockUpdated;
}

// Deletes an entry whose typing is given up. Open means it was there and is now deleted; the other
// two answers mean nothing was touched, so an entry whose stock has moved has to go through
// cancel.
Typing dropTyped(qint64 numtransent, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Typing {
        platform::Transaction transaction(connection);
        const Typing state = lockForTyping(numtransent, connection);
        if (state != Typing::Open)
            return state;
        platform::sql::run(kDeleteLines, {{"numtransent", numtransent}}, connection);
        platform::sql::run(kDeleteEntry, {{"numtransent", numtransent}}, connection);
        transaction.commit();
        return Typing::Open;
    });
}

// Finishes the typing of an entry in one transaction: it counts the lines, takes the number for a
// return, and updates the stock when asked. A failure at any step keeps none of them.
Saved save(const Save &request, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Saved {
        platform::Transaction transaction(connection);
        // Made inside the repeated part, so a second run does not carry a number from the first.
        Saved saved;
        if (!platform::sql::any(kLockEntry, {{"numtransent", request.numtransent}}, connection)) {
            saved.stock = Outcome::NoEntry;
            return saved;
        }
        platform::sql::run(kCountLines, {{"numtransent", request.numtransent}}, connection);
        if (request.returnOfSale) {
            // The number shown while typing may have gone to another invoice
            // since: the one taken now is the entry's.
            if (const auto number = numbering::takeInvoiceNumber(connection)) {
                saved.invoiceNumber = number->number;
                platform::sql::run(kOwnNumber,
                                   {{"numnota", number->number},
                                    {"selo", number->seal},
                                    {"numtransent", request.numtransent}},
                                   connection);
                // The lines carry the number as well, so they are changed along with the header.
                platform::sql::run(kOwnNumberLines,
                                   {{"numnota", number->number}, {"numtransent", request.numtransent}},
                                   connection);
            }
        }
        // This comes after the numbering because updateLocked reads the header again, and the
        // stock movement and the own invoice must carry the new number. A type that moves nothing
        // does not stop the save: the count and the number are still committed.
        if (request.updateStock)
            saved.stock = updateLocked(request.numtransent, request.returnOfSale, connection);
        transaction.commit();
        return saved;
    });
}

} // namespace receipt
