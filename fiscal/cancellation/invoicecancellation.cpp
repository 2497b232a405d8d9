#include "fiscal/cancellation/invoicecancellation.h"

#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

using namespace Qt::StringLiterals;

namespace invoicing::cancellation {

namespace {

constexpr auto kLock = R"(
select dtcancel, ProtocoloNFe, numped, numnota, EntSai, EstoqueFisico, tipo from nfsaidas
where numtranssaida = :chave for update)";

// A saved entry brought the goods back; one still being typed brought
// nothing (its Save refuses a sale cancelled meanwhile).
constexpr auto kReturned = R"(
select count(*) from nfentradas where NumTransSaidaNfNegociar = :chave and QtItens is not null)";

constexpr auto kStamp = R"(
update nfsaidas set dtcancel = current_date, usurcancel = :login, codusurcancel = :codusur
where numtranssaida = :chave)";

// Only while the order still names this invoice: a later invoice of the same
// order keeps its mark.
constexpr auto kClearOrder = R"(
update pedido set emissaonf = null, numnota = null
where numped = :numped and numnota = :numnota)";

} // namespace

Outcome cancel(qint64 numtranssaida, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        const auto header = platform::sql::rows(kLock, {{"chave", numtranssaida}}, connection);
        if (header->IsEmpty())
            return Outcome::Gone;
        if (!header->FieldByName(u"dtcancel"_s).IsNull())
            return Outcome::AlreadyCancelled;
        if (!header->FieldByName(u"ProtocoloNFe"_s).IsNull())
            return Outcome::Transmitted;
        const bool physical = header->FieldByName(u"EstoqueFisico"_s).AsString() == u"S"_s;
        if (physical && platform::sql::value(kReturned, {{"chave", numtranssaida}}, connection).toInt() > 0)
            return Outcome::GoodsReturned;
        // The fiscal stock goes back the other way from the issue's: an entry
        // invoice put its goods in, so taking it back lowers it. A service
        // invoice moved no stock, so gives none back, nor does the own entry
        // invoice of goods sold "a negociar" coming back (their receipt did).
        if (header->FieldByName(u"tipo"_s).AsString() != u"S"_s
            && !invoicing::isOwnReturnInvoice(numtranssaida, connection))
            stock::moveFiscalByInvoice(numtranssaida,
                                       -invoicing::fiscalSignAtIssue(header->FieldByName(u"EntSai"_s).AsString()),
                                       {stock::Products::Every, stock::Log::NoRow}, connection);
        // What the build took from the physical stock goes back too: the goods
        // of a "nota a negociar" by its lines, those of a total return to a
        // supplier by the return order's 'SD' rows, which go with them.
        if (physical)
            stock::movePhysicalByInvoice(numtranssaida, 1, {stock::Products::ResaleOnly, stock::Log::NoRow},
                                         connection);
        const qint64 order = header->FieldByName(u"numped"_s).AsInteger();
        if (order != 0)
            stock::giveBackOrder(order, {stock::ReturnedToSupplier}, connection);
        platform::sql::run(kStamp,
                           {{"login", CurrentLogin},
                            {"codusur", CurrentUserCodeOrNull()},
                            {"chave", numtranssaida}},
                           connection);
        const qint64 numped = header->FieldByName(u"numped"_s).AsInteger();
        if (numped != 0)
            platform::sql::run(kClearOrder,
                               {{"numped", numped}, {"numnota", header->FieldByName(u"numnota"_s).AsInteger()}},
                               connection);
        transaction.commit();
        return Outcome::Cancelled;
    });
}

} // namespace invoicing::cancellation
