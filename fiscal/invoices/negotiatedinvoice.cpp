/*
 * Turns a typed order into an invoice within one transaction. build reads the parameters, lets
 * choose settle the CFOP and rate, locks the order's products and checks what they may give, then
 * hands issueGoodsInvoice a draft whose callback writes the lines and lowers the stock. An
 * exception on the way leaves before the commit.
 */
#include "fiscal/invoices/negotiatedinvoice.h"

#include "fiscal/invoices/typedorderlines.h"
#include "app/parameters.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::negotiated {

namespace {

// The order's products, locked, with what each may still take.
constexpr auto kShort = R"(
select p.codprod
from cadprod p
join (select codprod, sum(qt) as qt from pedidoitens where numped = :numped group by codprod) l
  on l.codprod = p.codprod
where ifnull(p.quota, 0) - ifnull(p.qtestoque, 0) < l.qt
order by p.codprod
limit 1)";

// The rows stay locked until the transaction ends, so no other workstation can change their stock
// between the check and the moves.
constexpr auto kLockProducts = R"(
select p.codprod from cadprod p
where p.codprod in (select codprod from pedidoitens where numped = :numped)
for update)";

} // namespace

// Consolidation wins over the state: a consolidated note across the border still takes the
// internal rate.
Choice choose(const Parameters &p, bool withinState, bool consolidated)
{
    Choice choice;
    if (consolidated) {
        choice.cfop = p.cfopConsolidated.trimmed();
        choice.rate = p.internalRate;
    } else {
        choice.cfop = (withinState ? p.cfopWithin : p.cfopAcross).trimmed();
        choice.rate = withinState ? p.internalRate : p.externalRate;
    }
    return choice;
}

// Each attempt runs the whole lambda, so parameters, locks and stock are read anew rather than
// carried over from a failed try.
IssuedInvoice build(const Build &build, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        std::unique_ptr<platform::Query> parameters(
            ParametersColumns("CFOPNotaNegociarDentro, CFOPNotaNegociarFora, CFOPNFConsolidada, pericms_interno, "
                              "pericms_externo, ObsFixaNF, EspecieNF",
                              connection));
        parameters->Open();
        // The values are matched to Parameters by position; two columns swapped here would still
        // compile.
        const Choice choice =
            choose({parameters->FieldByName(u"CFOPNotaNegociarDentro"_s).AsString(),
                    parameters->FieldByName(u"CFOPNotaNegociarFora"_s).AsString(),
                    parameters->FieldByName(u"CFOPNFConsolidada"_s).AsString(),
                    parameters->FieldByName(u"pericms_interno"_s).AsFloat(),
                    parameters->FieldByName(u"pericms_externo"_s).AsFloat()},
                   build.withinState, build.consolidated);

        platform::sql::rows(kLockProducts, {{"numped", build.numped}}, connection);
        // Lines of one product are summed before comparing: with quota 10 and qtestoque 7, two
        // lines of 2 ask for 4 against 3 and the product is short. The lowest such code is
        // reported.
        const QVariant shortOf = platform::sql::value(kShort, {{"numped", build.numped}}, connection);
        if (shortOf.isValid() && !shortOf.isNull())
            throw NotEnoughStock(shortOf.toLongLong());

        InvoiceDraft draft;
        draft.header = {{u"codcli"_s, build.codcli},
                        {u"tipo"_s, u"A"_s},
                        {u"cfop"_s, choice.cfop},
                        {u"numped"_s, build.numped},
                        {u"vldespacessoria"_s, 0},
                        {u"vlsubstituicao"_s, 0},
                        {u"basesubstituicao"_s, 0},
                        {u"numnotacompra"_s, 0},
                        {u"OBS"_s, platform::cutToChars(parameters->FieldByName(u"ObsFixaNF"_s).AsString(), 150)},
                        // 20 characters of the parameter's 30: what the column holds.
                        {u"Especie"_s, platform::cutToChars(parameters->FieldByName(u"EspecieNF"_s).AsString(), 20)},
                        {u"EstoqueFisico"_s, u"S"_s}};
        // The lines must be written first, since both moves work from the invoice's number. The
        // fiscal move covers every product, the physical one only those for resale.
        draft.writeLines = [&](const IssuedInvoice &issued) {
            if (writeTypedOrderLines(issued, {build.numped, build.codcli, choice.cfop, choice.rate, 0}, connection) == 0)
                throw NoLines();
            stock::moveFiscalByInvoice(issued.numtranssaida, -1, {stock::Products::Every, stock::Log::NoRow},
                                       connection);
            stock::movePhysicalByInvoice(issued.numtranssaida, -1, {stock::Products::ResaleOnly, stock::Log::NoRow},
                                         connection);
        };
        const IssuedInvoice issued = issueGoodsInvoice(draft, connection);
        transaction.commit();
        return issued;
    });
}

} // namespace invoicing::negotiated
