/*
 * Builds the goods invoice of an order in two stages. readOrder only reads, collecting the facts a
 * caller needs before issuing; the two generate overloads then issue through the shared
 * generateOnce, which reads the order, company and parameters afresh instead of taking those
 * facts. It settles rate and CFOP, refuses lines that would go out at zero, and hands
 * issueGoodsInvoice a draft whose callback inserts the lines, moves the fiscal stock and sets the
 * weights. The callback needs the number and series of the issued header, so it can't run earlier.
 */
#include "fiscal/invoices/invoicefromorder.h"

#include "app/parameters.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::fromorder {

namespace {

// With several companies on file, the one with the lowest codempresa supplies the state and tax
// regime.
constexpr auto kCompany = "select uf, regrecolhimento from cadempresa order by codempresa limit 1";

// The inner join means an order whose customer row is gone reads the same as an order that doesn't
// exist: no row.
constexpr auto kOrderAndCustomer = R"(
select p.numped, p.codcli, c.uf, c.cpf, c.HabilitadoNF, c.MotivoNHabilitado
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.numped = :numped)";

// Looks at the order alone, whatever customer the invoice carries, so it can find an invoice that
// kValidInvoiceOfCustomer does not.
constexpr auto kValidInvoiceOfOrder = R"(
select numnota from nfsaidas where numped = :numped and dtcancel is null limit 1)";

// The newest, should a cancellation and a new issue have left more than one
// row of the order.
constexpr auto kValidInvoiceOfCustomer = R"(
select numnota, numtranssaida from nfsaidas
where numped = :numped and codcli = :codcli and dtcancel is null
order by numtranssaida desc limit 1)";

// Lines are matched on order and customer together, as in kInsertLines, so a line under another
// codcli doesn't count as one to invoice.
constexpr auto kLinesExist = R"(
select 1 from pedidoitens where numped = :numped and codcli = :codcli limit 1)";

constexpr auto kFootwearLine = R"(
select 1 from pedidoitens i
join cadprod p on p.codprod = i.codprod
where i.numped = :numped and i.codcli = :codcli and p.Calcados = 'S'
limit 1)";

// One row per order line, in the order's own line order. The line total is
// taken in decimals, so that the ICMS truncated to three places is the exact
// product (3 x 10.00 at 17% is 5.1, never 5.099).
constexpr auto kInsertLines = R"(
insert into nfsaidasitens
    (numtranssaida, numnota, serie, codcli, codprod, qtsaida, qtsaiger, dtsaida, dtemissao, und, codusur,
     usuario, prvenda, cfop, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms, VlBasePIS, AliqPIS, VlPIS,
     VlBaseCofins, AliqCofins, VlCofins, CST, CustoContabil)
select :numtranssaida, :numnota, :serie, l.codcli, l.codprod, l.qt, l.qt, :hoje, :hoje, l.und, :codusur,
       :usuario, l.preco, :cfop, l.total, l.total,
       if(l.tributada, :aliquota, 0),
       if(l.tributada or l.sobase, l.total, 0),
       if(l.tributada, truncate(l.total * (cast(:aliquota as decimal(9, 4)) / 100), 3), 0),
       if(l.pis <> 0, l.total, 0), if(l.pis <> 0, l.pis, 0), if(l.pis <> 0, l.pis / 100 * l.total, 0),
       if(l.cofins <> 0, l.total, 0), if(l.cofins <> 0, l.cofins, 0),
       if(l.cofins <> 0, l.cofins / 100 * l.total, 0),
       l.cst, l.custocont
from (select i.coditem, i.codcli, i.codprod, i.qt, p.und, p.cst, p.custocont,
             ifnull(p.percdebpiscofins, 0) as pis, ifnull(p.percofins, 0) as cofins,
             ifnull(if(:especial, i.punit, p.prconcorrente), 0) as preco,
             cast(i.qt as decimal(24, 6)) * cast(ifnull(if(:especial, i.punit, p.prconcorrente), 0)
                                                 as decimal(24, 6)) as total,
             not :semicms and (ifnull(p.percdebicms, 0) > 0 or :foradoestado) as tributada,
             :semicms and :especial and ifnull(p.percdebicms, 0) > 0 and :foradoestado as sobase
      from pedidoitens i
      join cadprod p on p.codprod = i.codprod
      where i.numped = :numped and i.codcli = :codcli) l
order by l.coditem)";

// The first line the invoice would carry at 0,00 though the order sold it
// at a price: the price as the line insert below takes it, at the cent.
constexpr auto kUnpricedLine = R"(
select p.codprod, p.descricao, i.punit
from pedidoitens i
join cadprod p on p.codprod = i.codprod
where i.numped = :numped and i.codcli = :codcli
  and round(cast(ifnull(if(:especial, i.punit, p.prconcorrente), 0) as decimal(20, 6)), 2) = 0
  and round(cast(ifnull(i.punit, 0) as decimal(20, 6)), 2) <> 0
order by i.coditem
limit 1)";

// MySQL evaluates single-table SET assignments from left to right, so PesoBruto receives the
// PesoLiq just computed; swapping the two would copy the old value. A product without a weight
// adds nothing to the sum, and an order with no weights at all gives 0 instead of null.
constexpr auto kWeights = R"(
update nfsaidas
set PesoLiq = (select ifnull(sum(pedidoitens.qt * cadprod.peso), 0) from cadprod, pedidoitens
               where cadprod.codprod = pedidoitens.codprod and pedidoitens.numped = :numped),
    PesoBruto = PesoLiq
where numtranssaida = :numtranssaida)";

// Stores an empty text as SQL null, so a parameter left blank doesn't reach the invoice header as
// an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString UnpricedLine::message() const
{
    // The code fills %1 first; the two-argument arg then fills %2 and %3 in one pass, so a percent
    // sign followed by a digit inside the description isn't taken for a placeholder.
    return u"O produto %1 - %2 sairia na nota por 0,00: sem \"Cliente Especial\" marcado, a nota leva o preço "
           "promocional do produto (Pr. Concorrente), e este produto não tem um; no pedido ele foi vendido por %3. "
           "Marque \"Cliente Especial\" para a nota levar os preços do pedido, ou dê ao produto o seu preço "
           "promocional. Nada foi gravado."_s
        .arg(codprod)
        .arg(descricao, platform::FormatFloat(u",0.00"_s, orderPrice));
}

bool regimeWithoutIcms(const QString &regime)
{
    // Trimmed because the column may carry padding: " 7 " counts as "7", while an empty regime is
    // taxed normally.
    const QString r = regime.trimmed();
    return r == u"7"_s || r == u"8"_s;
}

double icmsRate(const RateInputs &in)
{
    // The steps run from weakest to strongest, each overriding the one before. With internal 17
    // and external 12, a customer of another state gets 12, the same customer with a CPF gets 17,
    // and under regime "7" either gets 0.
    double rate = in.customerUf != in.companyUf ? in.externalRate : in.internalRate;
    const QString cpf = in.customerCpf.trimmed();
    // A CPF field holding only its punctuation, such as "   .   .   -", starts with a dot once
    // trimmed and counts as not filled in.
    if (!cpf.isEmpty() && !cpf.startsWith(u'.'))
        rate = in.internalRate;
    if (regimeWithoutIcms(in.regime))
        rate = 0;
    return rate;
}

OrderFacts readOrder(qint64 numped, platform::Connection *connection)
{
    OrderFacts facts;
    facts.numped = numped;
    const auto order = platform::sql::rows(kOrderAndCustomer, {{"numped", numped}}, connection);
    // An unknown order returns with only numped set; codcli stays 0 and hasLines false, which is
    // how a caller can tell.
    if (order->IsEmpty())
        return facts;
    facts.codcli = order->FieldByName(u"codcli"_s).AsInteger();
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CodCliConsumidor, VendaCeara", connection));
    parameters->Open();
    const auto company = platform::sql::rows(kCompany, {}, connection);
    // A null parameter is ruled out first, so an unset consumer customer is never matched by
    // comparing numbers.
    facts.consumer = !parameters->IsEmpty() && !parameters->FieldByName(u"CodCliConsumidor"_s).IsNull()
        && parameters->FieldByName(u"CodCliConsumidor"_s).AsInteger() == facts.codcli;
    // Only an exact "N" blocks the customer; a blank or any other value leaves it enabled.
    facts.customerEnabled = order->FieldByName(u"HabilitadoNF"_s).AsString() != u"N"_s;
    facts.reason = order->FieldByName(u"MotivoNHabilitado"_s).AsString();
    facts.validInvoiceOfOrder = platform::sql::any(kValidInvoiceOfOrder, {{"numped", numped}}, connection);
    const auto valid = platform::sql::rows(kValidInvoiceOfCustomer, {{"numped", numped}, {"codcli", facts.codcli}},
                                           connection);
    if (!valid->IsEmpty())
        facts.validInvoice = ValidInvoice{valid->FieldByName(u"numnota"_s).AsInteger(),
                                          valid->FieldByName(u"numtranssaida"_s).AsInteger()};
    const QString companyUf = company->FieldByName(u"uf"_s).AsString();
    // The rule applies when VendaCeara is "N" and both company and customer are in CE; the lines
    // are searched for footwear only then.
    if (parameters->FieldByName(u"VendaCeara"_s).AsString() == u"N"_s && companyUf == u"CE"_s
        && order->FieldByName(u"uf"_s).AsString() == companyUf)
        facts.footwearForbidden =
            platform::sql::any(kFootwearLine, {{"numped", numped}, {"codcli", facts.codcli}}, connection);
    facts.hasLines = platform::sql::any(kLinesExist, {{"numped", numped}, {"codcli", facts.codcli}}, connection);
    return facts;
}

namespace {

IssuedInvoice generateOnce(qint64 numped, bool specialCustomer, const platform::sql::RowAsRead *listed,
                           platform::Connection *connection)
{
    std::unique_ptr<platform::Query> parameters(
        ParametersColumns("cfop_venda_dentro_estado, cfop_venda_fora_estado, pericms_interno, pericms_externo, "
                          "EspecieNF, ObsFixaNF",
                          connection));
    parameters->Open();
    const auto company = platform::sql::rows(kCompany, {}, connection);
    const auto order = platform::sql::rows(kOrderAndCustomer, {{"numped", numped}}, connection);
    if (order->IsEmpty())
        throw NoLines();
    const qint64 codcli = order->FieldByName(u"codcli"_s).AsInteger();
    const QString customerUf = order->FieldByName(u"uf"_s).AsString();
    const QString companyUf = company->FieldByName(u"uf"_s).AsString();
    const QString regime = company->FieldByName(u"regrecolhimento"_s).AsString();
    // Compared apart from the rate, because the CFOP follows the state alone: an out-of-state
    // customer with a CPF pays the internal rate but still gets the out-of-state CFOP.
    const bool otherState = customerUf != companyUf;
    const double rate = icmsRate({customerUf, companyUf, order->FieldByName(u"cpf"_s).AsString(), regime,
                                  parameters->FieldByName(u"pericms_interno"_s).AsFloat(),
                                  parameters->FieldByName(u"pericms_externo"_s).AsFloat()});
    const QString cfop = parameters->FieldByName(otherState ? u"cfop_venda_fora_estado"_s
                                                            : u"cfop_venda_dentro_estado"_s)
                             .AsString();

    // Before a statement writes: an invoice of 0,00 for goods the order sold
    // is no invoice the clerk means; which price the line takes stays.
    const auto unpriced = platform::sql::rows(
        kUnpricedLine, {{"numped", numped}, {"codcli", codcli}, {"especial", specialCustomer}}, connection);
    // The query repeats the price expression of kInsertLines, so the two must change together. An
    // order price of 25.00 with no prconcorrente stops here; a line the order itself sold at 0
    // passes. With specialCustomer both conditions test the same punit, so no line can match.
    if (!unpriced->IsEmpty())
        throw UnpricedLine(unpriced->FieldByName(u"codprod"_s).AsInteger(),
                           unpriced->FieldByName(u"descricao"_s).AsString(),
                           unpriced->FieldByName(u"punit"_s).AsFloat());

    InvoiceDraft draft;
    // The form prints 150 characters of observation, which is what the
    // column holds; a longer fixed text would stop every invoice. The kind of
    // volumes keeps 20 characters of the parameter's 30, for the same reason.
    draft.header = {{u"codcli"_s, codcli},
                    {u"tipo"_s, u"A"_s},
                    {u"cfop"_s, cfop},
                    {u"numped"_s, numped},
                    {u"vldespacessoria"_s, 0},
                    {u"vlsubstituicao"_s, 0},
                    {u"basesubstituicao"_s, 0},
                    {u"Especie"_s, textOrNull(platform::cutToChars(parameters->FieldByName(u"EspecieNF"_s).AsString(), 20))},
                    {u"OBS"_s, textOrNull(platform::cutToChars(parameters->FieldByName(u"ObsFixaNF"_s).AsString(), 150))}};
    draft.icms = !regimeWithoutIcms(regime);
    draft.volumesFromLines = true;
    // Captures the locals by reference, so the draft must not outlive this function; both calls
    // below use it before returning.
    draft.writeLines = [&](const IssuedInvoice &issued) {
        platform::Query lines(nullptr, connection);
        lines.setSql(QString::fromLatin1(kInsertLines));
        lines.bind(u"numtranssaida"_s, issued.numtranssaida)
            .bind(u"numnota"_s, issued.numnota)
            .bind(u"serie"_s, issued.series)
            .bind(u"hoje"_s, issued.issuedAt.date())
            .bind(u"codusur"_s, CurrentUserCodeOrNull())
            .bind(u"usuario"_s, CurrentLogin)
            .bind(u"cfop"_s, cfop)
            .bind(u"aliquota"_s, rate)
            .bind(u"semicms"_s, regimeWithoutIcms(regime))
            .bind(u"foradoestado"_s, otherState)
            .bind(u"especial"_s, specialCustomer)
            .bind(u"numped"_s, numped)
            .bind(u"codcli"_s, codcli);
        // The insert selects from the order's lines, so zero rows means none were left by now.
        // Throwing from inside the callback is what abandons the header already numbered.
        if (lines.ExecSQL() == 0)
            throw NoLines();
        // Must follow the insert, since the movement is found by numtranssaida, through the lines
        // just written; -1 takes the quantities out.
        stock::moveFiscalByInvoice(issued.numtranssaida, -1, {stock::Products::Every, stock::Log::NoRow},
                                   connection);
        platform::sql::run(kWeights, {{"numped", numped}, {"numtranssaida", issued.numtranssaida}}, connection);
    };
    if (!listed)
        return issueGoodsInvoice(draft, connection);
    // Issuing runs inside the row check, so an order changed since it was listed raises RowChanged
    // instead of being invoiced.
    return platform::sql::runOverRowAsRead(
        *listed, [&] { return issueGoodsInvoice(draft, connection); }, connection);
}

} // namespace

IssuedInvoice generate(qint64 numped, bool specialCustomer, platform::Connection *connection)
{
    return generateOnce(numped, specialCustomer, nullptr, connection);
}

IssuedInvoice generate(const platform::sql::RowAsRead &listed, bool specialCustomer,
                       platform::Connection *connection)
{
    // The order number comes from the listed row's own key, so the order checked and the order
    // invoiced can't differ.
    return generateOnce(listed.key.toLongLong(), specialCustomer, &listed, connection);
}

} // namespace invoicing::fromorder
