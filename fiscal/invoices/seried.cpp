/*
 * Keeps paper invoices in nfsaidas and nfsaidasitens in step with the products' fiscal stock. A
 * document starts as an empty header whose key the caller passes to every later step. Adding a
 * line lowers the stock, and deleting the line or the document raises it again. Each step locks
 * the header row first and does its writes in the same transaction, so lines and stock change
 * together or not at all.
 */
#include "fiscal/invoices/seried.h"

#include "app/parameters.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::seried {

namespace {

// The customer is written as 0 on purpose: that is how kNameHeader later recognises a header that
// has not been named. The date is the database server's.
constexpr auto kCreate = R"(
insert into nfsaidas (tipo, dtemissao, numnota, serie, cfop, codcli, vlprod, vlnota, pericms, baseicms, vlicms,
                      EntSai)
values ('A', current_date, 0, :serie, :cfop, 0, 0, 0, 0, 0, 0, 'SAIDA'))";

// The lock lasts until the transaction ends, so this must run inside one, ahead of the writes it
// protects.
constexpr auto kLock = "select dtcancel from nfsaidas where numtranssaida = :chave for update";

// Unit, CST and cost are copied from the product as they stand at this moment. Customer, number,
// date and CFOP come from the caller, not from the header row.
constexpr auto kInsertLine = R"(
insert into nfsaidasitens
    (numtranssaida, dtsaida, dtemissao, codprod, und, prvenda, aliqicms, bsicms, vlicms, qtsaida, qtsaiger,
     vltotalnf, vltotalnfger, numnota, serie, cfop, codusur, usuario, codcli, CST, CustoContabil)
select :chave, :data, :data, p.codprod, p.und, :prvenda, :aliqicms, :bsicms, :vlicms, :qt, :qt, :total, :total,
       :numnota, :serie, :cfop, :codusur, :usuario, :codcli, p.cst, p.custocont
from cadprod p where p.codprod = :codprod)";

// A header not yet saved takes the customer, number, date and CFOP its first
// line is typed with: should the workstation stop before the Save, the
// document, whose lines took their fiscal stock, is found by its customer and
// number ("Localizar") to be finished or deleted.
constexpr auto kNameHeader = R"(
update nfsaidas
set codcli = :codcli, numnota = :numnota, dtemissao = :data, cfop = :cfop
where numtranssaida = :chave
  and ifnull(codcli, 0) = 0)";
// Asks for the line by document and line number together, so a line belonging to another document
// is not found.
constexpr auto kLine = R"(
select codprod, qtsaida from nfsaidasitens where numtranssaida = :chave and numsaidas = :linha for update)";
constexpr auto kDeleteLine = "delete from nfsaidasitens where numsaidas = :linha";
constexpr auto kDeleteHeader = "delete from nfsaidas where numtranssaida = :chave";
constexpr auto kDeleteLines = "delete from nfsaidasitens where numtranssaida = :chave";

// The header locked; what it is now.
Outcome lock(qint64 numtranssaida, bool *cancelled, platform::Connection *connection)
{
    const auto header = platform::sql::rows(kLock, {{"chave", numtranssaida}}, connection);
    if (header->IsEmpty())
        return Outcome::Gone;
    *cancelled = !header->FieldByName(u"dtcancel"_s).IsNull();
    // Done here means only that the header exists and is not cancelled, so the step may go on.
    return *cancelled ? Outcome::Cancelled : Outcome::Done;
}

// Runs the work only on a header that exists and is not cancelled. The whole block is handed to
// retryOnConflict and may run again from the start, so the work should have no effect outside the
// transaction. An exception from the work skips the commit.
template <class Work> Outcome onLockedHeader(qint64 numtranssaida, platform::Connection *connection, Work &&work)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        bool cancelled = false;
        const Outcome outcome = lock(numtranssaida, &cancelled, connection);
        // Nothing written: ended as it is, so that a transaction of the
        // caller's around it (the window's taking in of what the step wrote
        // into its header) is not undone for it.
        if (outcome != Outcome::Done) {
            transaction.commit();
            return outcome;
        }
        work();
        transaction.commit();
        return Outcome::Done;
    });
}

// Shared by adding, deleting and removing, so that a quantity comes back under the same options it
// went out with.
constexpr stock::Options kFiscal{stock::Products::Every, stock::Log::NoRow};

} // namespace

// Not rounded here. For example, 3 units at 20.00 with a rate of 10 give 6; a rate of zero or
// below gives 0.
double icmsValue(double qt, double price, double rate)
{
    return rate > 0 ? qt * price * rate / 100 : 0;
}

qint64 create(const QString &serie, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        std::unique_ptr<platform::Query> parameters(ParametersColumns("cfop_venda_dentro_estado", connection));
        parameters->Open();
        platform::sql::run(kCreate,
                           {{"serie", serie},
                            {"cfop", parameters->FieldByName(u"cfop_venda_dentro_estado"_s).AsString()}},
                           connection);
        // MySQL keeps this value per connection, so inserts from other workstations do not disturb
        // it. It must be read on the same connection, before any other insert there.
        const qint64 key = platform::sql::value("select last_insert_id()", {}, connection).toLongLong();
        transaction.commit();
        return key;
    });
}

Outcome addLine(qint64 numtranssaida, const Line &line, platform::Connection *connection)
{
    return onLockedHeader(numtranssaida, connection, [&] {
        platform::sql::run(kInsertLine,
                           {{"chave", numtranssaida},
                            {"data", line.date},
                            {"prvenda", line.prvenda.toDouble()},
                            {"aliqicms", line.aliqicms},
                            {"bsicms", line.bsicms},
                            {"vlicms", line.vlicms},
                            {"qt", line.qt},
                            {"total", line.total},
                            {"numnota", line.numnota},
                            {"serie", line.serie},
                            {"cfop", line.cfop},
                            {"codusur", CurrentUserCodeOrNull()},
                            {"usuario", CurrentLogin},
                            {"codcli", line.codcli},
                            {"codprod", line.codprod}},
                           connection);
        // The minus sign takes the quantity out of stock; deleteLine passes the same figure with a
        // plus.
        stock::moveFiscal(line.codprod, -stock::Quantity::fromDouble(line.qt), kFiscal, connection);
        // Changes the header only while its customer is null or 0. If the first line is typed with
        // customer 120 and the next with 250, the header stays at 120. A first line with customer
        // 0 leaves the header open to the next one.
        platform::sql::run(kNameHeader,
                           {{"codcli", line.codcli},
                            {"numnota", line.numnota},
                            {"data", line.date},
                            {"cfop", line.cfop},
                            {"chave", numtranssaida}},
                           connection);
    });
}

Outcome deleteLine(qint64 numtranssaida, const platform::sql::RowAsRead &line, platform::Connection *connection)
{
    const QVariant numsaidas = line.key;
    return onLockedHeader(numtranssaida, connection, [&] {
        // Compared before anything is written and under the header's lock; a difference throws out
        // of the work, so neither the stock nor the line is touched.
        platform::sql::holdAsRead({line}, {}, connection);
        const auto found = platform::sql::rows(kLine, {{"chave", numtranssaida}, {"linha", numsaidas}}, connection);
        // With no such line in this document, no stock moves and the outcome is still Done.
        if (found->IsEmpty())
            return;
        // The quantity given back is the one stored in the row, so it has to be read before the
        // row is deleted.
        stock::moveFiscal(found->FieldByName(u"codprod"_s).AsInteger(),
                          stock::Quantity::fromDouble(found->FieldByName(u"qtsaida"_s).AsFloat()), kFiscal,
                          connection);
        platform::sql::run(kDeleteLine, {{"linha", numsaidas}}, connection);
    });
}

// Does not go through onLockedHeader, because a cancelled document may still be deleted; only the
// return to stock is skipped for it, or its goods would be counted back twice.
Outcome remove(qint64 numtranssaida, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        bool cancelled = false;
        if (lock(numtranssaida, &cancelled, connection) == Outcome::Gone)
            return Outcome::Gone;
        // Comes before the deletes: it is given only the document's key, so the quantities have to
        // be found in the rows still stored.
        if (!cancelled)
            stock::moveFiscalByInvoice(numtranssaida, 1, kFiscal, connection);
        platform::sql::run(kDeleteHeader, {{"chave", numtranssaida}}, connection);
        platform::sql::run(kDeleteLines, {{"chave", numtranssaida}}, connection);
        transaction.commit();
        return Outcome::Done;
    });
}

} // namespace invoicing::seried
