#include "fiscal/invoices/supplierreturn.h"

#include "fiscal/invoices/typedorderlines.h"
#include "app/parameters.h"
#include "core/stock/stockwriter.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::supplierreturn {

namespace {

constexpr auto kMarkReturn = "update pedido set devolucao = 'S' where numped = :numped";

constexpr auto kWriteOrder = R"(
update pedido set codcli = :codcli, notacompra = :notacompra where numped = :numped)";

constexpr auto kCompanyUf = "select uf from cadempresa order by codempresa limit 1";
// The supplier as it is at the Save, held until the invoice is written: one
// deleted, no longer a supplier or left without a state meanwhile is named
// and nothing is written.
constexpr auto kSupplier = R"(
select cliente, uf, PercICMS, reducaoicms from cadcliente
where codcli = :codcli and fornecedor = 'S'
for update)";


} // namespace

qint64 create(platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        const qint64 numped = typedorder::create(1, connection);
        platform::sql::run(kMarkReturn, {{"numped", numped}}, connection);
        transaction.commit();
        return numped;
    });
}

IssuedInvoice save(const Save &save, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        // The supplier is weighed before anything names it: one gone is told
        // in these words, not in the schema's refusal of the order's write.
        const QString companyUf = platform::sql::value(kCompanyUf, {}, connection).toString();
        const auto supplier = platform::sql::rows(kSupplier, {{"codcli", save.supplier}}, connection);
        if (supplier->IsEmpty())
            throw SupplierRefused(SupplierRefused::Gone, save.supplier);
        if (supplier->FieldByName(u"uf"_s).AsString().trimmed().size() < 2)
            throw SupplierRefused(SupplierRefused::NoState, save.supplier);
        platform::sql::run(kWriteOrder,
                           {{"codcli", save.supplier}, {"notacompra", save.purchaseNote}, {"numped", save.numped}},
                           connection);
        std::unique_ptr<platform::Query> parameters(ParametersColumns("CFOPDevInterno, CFOPDevExterno", connection));
        parameters->Open();
        const bool across = supplier->FieldByName(u"uf"_s).AsString() != companyUf;
        const QString cfop =
            parameters->FieldByName(across ? u"CFOPDevExterno"_s : u"CFOPDevInterno"_s).AsString().trimmed();
        const double rate = supplier->FieldByName(u"PercICMS"_s).AsFloat();
        const double reduction = supplier->FieldByName(u"reducaoicms"_s).AsFloat();

        InvoiceDraft draft;
        draft.header = {{u"codcli"_s, save.supplier},
                        {u"tipo"_s, u"A"_s},
                        {u"cfop"_s, cfop},
                        {u"numped"_s, save.numped},
                        {u"vldespacessoria"_s, 0},
                        {u"vlsubstituicao"_s, 0},
                        {u"basesubstituicao"_s, 0},
                        {u"numnotacompra"_s, save.purchaseNote}};
        draft.writeLines = [&](const IssuedInvoice &issued) {
            if (writeTypedOrderLines(issued, {save.numped, save.supplier, cfop, rate, reduction}, connection) == 0)
                throw NoLines();
            // A total return sends the goods themselves back: the physical
            // stock of each resale product goes down with its 'SD' row.
            if (save.total)
                stock::moveOrderLines(save.numped, stock::ReturnedToSupplier, {}, connection);
            stock::moveFiscalByInvoice(issued.numtranssaida, -1, {stock::Products::Every, stock::Log::NoRow},
                                       connection);
        };
        const IssuedInvoice issued = issueGoodsInvoice(draft, connection);
        transaction.commit();
        return issued;
    });
}

} // namespace invoicing::supplierreturn
