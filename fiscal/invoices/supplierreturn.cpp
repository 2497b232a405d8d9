#include "fiscal/invoices/supplierreturn.h"

#include "app/parameters.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::supplierreturn {

namespace {

constexpr auto kMarkReturn = "update pedido set devolucao = 'S' where numped = :numped";

constexpr auto kWriteOrder = R"(
update pedido set codcli = :codcli, notacompra = :notacompra where numped = :numped)";

constexpr auto kCompanyUf = "select uf from cadempresa order by codempresa limit 1";
constexpr auto kSupplier = "select uf, PercICMS, reducaoicms from cadcliente where codcli = :codcli";

// One invoice line per order line, in the order typed; the ICMS truncated to
// three places on the exact decimal base.
constexpr auto kInsertLines = R"(
insert into nfsaidasitens
    (numtranssaida, numnota, serie, codcli, codprod, qtsaida, qtsaiger, dtsaida, dtemissao, und, codusur,
     usuario, prvenda, cfop, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms, VlBasePIS, AliqPIS, VlPIS,
     VlBaseCofins, AliqCofins, VlCofins, CST, CustoContabil)
select :numtranssaida, :numnota, :serie, :codcli, l.codprod, l.qt, l.qt, :hoje, :hoje, l.und, :codusur,
       :usuario, l.punit, :cfop, l.total, l.total,
       if(:taxa > 0, :taxa, 0), if(:taxa > 0, l.base, 0),
       if(:taxa > 0, truncate(l.base * (cast(:taxa as decimal(12, 4)) / 100), 3), 0),
       if(l.pis <> 0, l.total, 0), l.pis, l.pis / 100 * l.total,
       if(l.cofins <> 0, l.total, 0), l.cofins, l.cofins / 100 * l.total,
       l.cst, l.custocont
from (select i.coditem, i.codprod, i.qt, i.punit, p.und, p.cst, p.custocont,
             cast(i.qt as decimal(24, 6)) * cast(i.punit as decimal(24, 6)) as total,
             (cast(i.punit as decimal(24, 6))
              - cast(:reducao as decimal(12, 4)) / 100 * cast(i.punit as decimal(24, 6)))
                 * cast(i.qt as decimal(24, 6)) as base,
             cast(ifnull(p.percdebpiscofins, 0) as decimal(12, 4)) as pis,
             cast(ifnull(p.percofins, 0) as decimal(12, 4)) as cofins
      from pedidoitens i
      join cadprod p on p.codprod = i.codprod
      where i.numped = :numped) l
order by l.coditem)";

} // namespace

qint64 create(platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    const qint64 numped = typedorder::create(1, connection);
    platform::sql::run(kMarkReturn, {{"numped", numped}}, connection);
    transaction.commit();
    return numped;
}

IssuedInvoice save(const Save &save, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        platform::sql::run(kWriteOrder,
                           {{"codcli", save.supplier}, {"notacompra", save.purchaseNote}, {"numped", save.numped}},
                           connection);
        const QString companyUf = platform::sql::value(kCompanyUf, {}, connection).toString();
        const auto supplier = platform::sql::rows(kSupplier, {{"codcli", save.supplier}}, connection);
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
            platform::Query lines(nullptr, connection);
            lines.setSql(QString::fromLatin1(kInsertLines));
            lines.bind(u"numtranssaida"_s, issued.numtranssaida)
                .bind(u"numnota"_s, issued.numnota)
                .bind(u"serie"_s, issued.series)
                .bind(u"codcli"_s, save.supplier)
                .bind(u"hoje"_s, platform::Clock::now().date())
                .bind(u"codusur"_s, CurrentUserCode.isEmpty() ? QVariant() : QVariant(CurrentUserCode))
                .bind(u"usuario"_s, CurrentLogin)
                .bind(u"cfop"_s, cfop)
                .bind(u"taxa"_s, rate)
                .bind(u"reducao"_s, reduction)
                .bind(u"numped"_s, save.numped);
            if (lines.ExecSQL() == 0)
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
