/*
 * Issues the electronic invoice of a saved order and, apart from that, clears an order's invoice
 * number. Both paths lock the order, compare it with what the clerk had on screen and refuse if it
 * changed, so the snapshots from linesAsListed belong to the same path as generate. generateOnce
 * computes the lines with lineFigures and approximateTax, and leaves the header sums, the payment
 * and the observation to SQL that runs after the lines are written. Everything happens in one
 * transaction, which retryOnConflict may run again from the start.
 */
#include "fiscal/invoices/nfefromorder.h"

#include "app/parameters.h"
#include "app/tfrmmodelo.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/format.h"

#include <memory>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RoundingMode;

namespace invoicing::nfe {

namespace {

// The order, locked: a second workstation generating it waits here and then
// finds the first one's number.
constexpr auto kLockOrder = R"(
select p.numped, p.codcli, p.tipopedido, p.numnota, c.uf, c.cpf
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.numped = :numped and p.Estatistica = 'S'
for update)";

// With several companies registered, the one with the lowest codempresa decides the state and the
// tax regime.
constexpr auto kCompany = "select uf, CRT from cadempresa order by codempresa limit 1";

constexpr auto kLines = R"(
select i.coditem, i.codprod, i.qt, i.punit, i.vlliq, i.vldesc,
       p.und, ifnull(p.peso, 0) as peso, p.NomenclaturaMercosul, p.cst, p.CSTPisSai, p.CSTCofinsSai,
       p.CSTIPISai, p.Calcados
from pedidoitens i
join cadprod p on p.codprod = i.codprod
where i.numped = :numped
order by i.coditem)";

// The columns of its lines the invoice takes, of every order listed (saved
// ones, as the list shows only counted sales).
constexpr auto kListedLines = R"(
select i.numped, i.coditem, i.codprod, i.qt, i.punit, i.vlliq, i.vldesc
from pedidoitens i
join pedidosalvo p on p.numped = i.numped
where i.numped in (select chave from json_table(:chaves, '$[*]' columns (chave bigint path '$')) t)
order by i.numped, i.coditem)";

// The two columns are read by position in holdLinesAsListed, so their order must stay.
constexpr auto kLineQuantities =
    "select coditem, qt from pedidoitens where numped = :numped order by coditem";

// Only a sale's CFOP carries the approximate taxes.
constexpr auto kSaleCfop = R"(
select 1 from cadcfop where Descricao like '%VENDA%' and cfop <> 6109 and cfop = :cfop limit 1)";

// Several CEST codes of one NCM: any of them, as the register holds them.
constexpr auto kCest = R"(
update nfsaidasitens, cadprod, u_cadmercosul
set nfsaidasitens.CEST = u_cadmercosul.cest
where cadprod.codprod = nfsaidasitens.codprod
  and cadprod.NomenclaturaMercosul = u_cadmercosul.CodNCM
  and nfsaidasitens.CEST is null
  and u_cadmercosul.cest is not null
  and nfsaidasitens.numtranssaida = :numtranssaida)";

// The header from the lines just written, summed as the decimals they are;
// the note is the total less the lines' discounts.
constexpr auto kTotals = R"(
update nfsaidas h
join (select round(ifnull(sum(cast(VlDesconto as decimal(20, 6))), 0), 4) as VlDesconto,
             round(ifnull(sum(cast(vltotalnf as decimal(20, 6))), 0), 4) as vltotalnf,
             round(ifnull(sum(cast(VlOutras as decimal(20, 6))), 0), 4) as VlOutras,
             round(ifnull(sum(cast(bsicms as decimal(20, 6))), 0), 4) as bsicms,
             round(ifnull(sum(cast(vlicms as decimal(20, 6))), 0), 4) as vlicms,
             round(ifnull(sum(cast(bsipi as decimal(20, 6))), 0), 4) as bsipi,
             round(ifnull(sum(cast(vlipi as decimal(20, 6))), 0), 4) as vlipi,
             round(ifnull(sum(cast(bs_st as decimal(20, 6))), 0), 4) as bs_st,
             round(ifnull(sum(cast(vlst as decimal(20, 6))), 0), 4) as vlst,
             round(ifnull(sum(cast(VlPIS as decimal(20, 6))), 0), 4) as VlPIS,
             round(ifnull(sum(cast(VlCofins as decimal(20, 6))), 0), 4) as VlCofins
      from nfsaidasitens where numtranssaida = :numtranssaida) s
set h.vlnota = s.vltotalnf + s.vlipi + s.VlOutras + s.vlst - s.VlDesconto,
    h.vlprod = s.vltotalnf, h.VlOutras = s.VlOutras, h.baseicms = s.bsicms, h.vlicms = s.vlicms,
    h.VlIPI = s.vlipi, h.bsipi = s.bsipi, h.VlBaseST = s.bs_st, h.vlsubstituicao = s.vlst,
    h.VlPIS = s.VlPIS, h.VlCofins = s.VlCofins, h.OperacaoConsumidorF = :consumidorfinal,
    h.PesoLiq = :peso, h.PesoBruto = :peso, h.VlDesconto = s.VlDesconto
where h.numtranssaida = :numtranssaida)";

// The approximate taxes and the fixed observation, on a sale's invoice.
constexpr auto kObservation = R"(
update nfsaidas
set ObsComplementar = concat(ifnull(ObsComplementar, ''), :tributos, :obsfixa), VlTribAproximado = :valor
where numtranssaida = :numtranssaida and cfop <> '6109')";

// One payment of the whole note, due today: what the order's customer pays.
constexpr auto kPayment = R"(
insert into nfparcelamento
    (NumNota, NumPed, NumTransSaida, DtVencimento, Parcela, VlParcela, indPag, indPagDescricao, tPag,
     tPagDescricao)
select numnota, :numped, numtranssaida, dtemissao, 1, vlnota, :indpag, :indpagdescricao, :tpag, :tpagdescricao
from nfsaidas where numtranssaida = :numtranssaida)";

// A numnota of 0 marks the order as free again: generateOnce takes "0" and blank alike.
constexpr auto kClearNumber = "update pedido set numnota = 0 where numped = :numped";

// The newest invoice of the order not cancelled, should there be more than one.
constexpr auto kStandingInvoice = R"(
select numnota from nfsaidas where numped = :numped and dtcancel is null order by numtranssaida desc limit 1)";

Money money(const platform::Field &field)
{
    return Money::fromDouble(field.AsFloat());
}

// Keeps a missing code as NULL on the invoice line instead of turning it into an empty text.
QVariant textOrNull(const platform::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.AsString());
}

// What changed in the order since the clerk confirmed it, in the clerk's
// words; the order is locked already.
QString orderChanged(const platform::sql::RowAsRead &confirmed, platform::Connection *connection)
{
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(confirmed, now, connection);
    const QString order = u"O pedido %1"_s.arg(confirmed.key.toLongLong());
    if (changed == platform::sql::kRowDeleted)
        return order + u" foi excluído em outra estação; nada foi gravado."_s;
    // Another column: the order named, then what changed as the comparison
    // names it.
    if (changed.startsWith(platform::sql::kRowChanged))
        return order + u" foi alterado em outra estação; nada foi gravado."_s +
               changed.mid(platform::sql::kRowChanged.size());
    // The text is empty when nothing changed, which is what the caller tests; wordings set for
    // particular columns pass through as they are.
    return changed;
}

// What differs between the order's lines as listed and as they are now,
// locked under the order, in the clerk's words.
void holdLinesAsListed(qint64 numped, const ListedLines &listed, platform::Connection *connection)
{
    // The checks go from the specific to the general so that the clerk gets the most telling
    // message: a line gone, a quantity changed, a line added, and last any other column.
    const auto now = platform::sql::rows(kLineQuantities, {{"numped", numped}}, connection);
    QHash<qint64, double> quantities;
    for (now->First(); !now->Eof(); now->Next())
        quantities.insert(now->fieldAt(0).AsInteger(), now->fieldAt(1).AsFloat());
    const auto quantity = [](double qt) { return platform::FormatFloat(u"##,##0.###"_s, qt); };
    // The item number told to the clerk is the place in the list, counted from 1, not coditem.
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qint64 key = listed[i].key.toLongLong();
        if (!quantities.contains(key))
            throw platform::sql::RowChanged(
                u"O item %1 do pedido %2 foi excluído em outra estação; nada foi gravado."_s
                    .arg(i + 1)
                    .arg(numped));
        // A quantity in its own decimals: the comparison's words show money's.
        const double qt = listed[i].columns.value(u"qt"_s).toDouble();
        // Compared exactly, without a tolerance, so the smallest change of quantity stops the
        // invoice.
        if (qt != quantities.value(key))
            throw platform::sql::RowChanged(
                u"A quantidade do item %1 do pedido %2 mudou em outra estação (%3 na tela, %4 "
                u"agora); "
                u"nada foi gravado."_s.arg(i + 1)
                    .arg(numped)
                    .arg(quantity(qt), quantity(quantities.value(key))));
    }
    // Each listed line has been found by now, so a different count means lines were added: 2 on
    // screen and 3 now.
    if (quantities.size() != listed.size())
        throw platform::sql::RowChanged(
            u"Um item foi incluído no pedido %1 em outra estação (%2 na tela, %3 agora); nada foi gravado."_s
                .arg(numped)
                .arg(listed.size() == 1 ? u"1 item"_s : u"%1 itens"_s.arg(listed.size()))
                .arg(quantities.size()));
    // The remaining columns are compared last. A change of qt never gets this far, as the loop
    // above has already reported it.
    platform::sql::holdAsRead(listed, {}, connection);
}

// The order of the steps is the guarantee here: the lock comes first, then the check that no
// number was given yet, then the comparison with the screen, and only then the figures. confirmed
// and listed may be null, which skips their comparisons. Leaving by an exception at any step means
// commit is not reached.
IssuedInvoice generateOnce(qint64 numped, const platform::sql::RowAsRead *confirmed,
                           const ListedLines *listed, platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    const auto order = platform::sql::rows(kLockOrder, {{"numped", numped}}, connection);
    if (order->IsEmpty())
        throw OrderNotFound();
    const QString given = order->FieldByName(u"numnota"_s).AsString().trimmed();
    // A number that is null, blank or "0" counts as not invoiced; anything else refuses the order
    // and names the number it has.
    if (!given.isEmpty() && given != u"0"_s)
        throw OrderAlreadyInvoiced(order->FieldByName(u"numnota"_s).AsInteger());
    if (confirmed) {
        if (const QString changed = orderChanged(*confirmed, connection); !changed.isEmpty())
            throw platform::sql::RowChanged(changed);
    }
    if (listed)
        holdLinesAsListed(numped, *listed, connection);
    const qint64 codcli = order->FieldByName(u"codcli"_s).AsInteger();
    const QString customerUf = order->FieldByName(u"uf"_s).AsString();
    const QString cpf = order->FieldByName(u"cpf"_s).AsString();

    std::unique_ptr<platform::Query> parameters(
        ParametersColumns("AliqSimples, ObsFixaNF", connection));
    parameters->Open();
    const auto company = platform::sql::rows(kCompany, {}, connection);
    const QString companyUf = company->FieldByName(u"uf"_s).AsString();
    const int cfop = cfopFor(cpf, customerUf, companyUf);

    const auto lines = platform::sql::rows(kLines, {{"numped", numped}}, connection);
    if (lines->IsEmpty())
        throw NoLines();

    // Decides whether the lines carry approximate taxes at all; for a CFOP the register does not
    // describe as a sale they stay 0.
    const bool sale = platform::sql::any(kSaleCfop, {{"cfop", cfop}}, connection);
    // A company with CRT 1 uses its own rate from the parameters, the others a fixed 29.93
    // percent.
    const double taxRate = company->FieldByName(u"CRT"_s).AsInteger() == 1
                               ? parameters->FieldByName(u"AliqSimples"_s).AsFloat()
                               : 29.93;
    // The footwear substitution tax needs both parties in CE, and in addition a product marked "S"
    // in Calcados, which is checked line by line below.
    const bool inCeara = customerUf == u"CE"_s && companyUf == u"CE"_s;

    InvoiceDraft draft;
    // The header's sums are turned off in the draft because kTotals writes them once the lines
    // exist.
    draft.numbering = InvoiceDraft::Numbering::NumberOnly;
    draft.totalsFromLines = false;
    Money volumes;
    Money weight;
    Money taxes;
    int item = 0;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const double qt = lines->FieldByName(u"qt"_s).AsFloat();
        const QString cst = lines->FieldByName(u"cst"_s).AsString();
        const LineFigures f = lineFigures(
            {qt, lines->FieldByName(u"punit"_s).AsFloat(), money(lines->FieldByName(u"vlliq"_s)),
             lines->FieldByName(u"vldesc"_s).AsFloat(), cst},
            inCeara && lines->FieldByName(u"Calcados"_s).AsString() == u"S"_s);
        // Each line's tax is rounded to cents before it is added, so the total in the observation
        // equals the sum of the items' values.
        const Money tax = sale ? approximateTax(f.price, qt, taxRate) : Money();
        volumes += Money::fromDouble(qt);
        weight += Money::fromDouble(qt) * money(lines->FieldByName(u"peso"_s));
        taxes += tax;
        // Only the ST base and value, the ICMS rate and the approximate tax are worked out here.
        // The bases and values of ICMS, IPI, PIS and Cofins go in as 0, so kTotals sums them to 0
        // as well.
        draft.lines << QVariantMap{
            {u"numitem"_s, ++item},
            {u"codprod"_s, lines->FieldByName(u"codprod"_s).value()},
            {u"und"_s, textOrNull(lines->FieldByName(u"und"_s))},
            {u"prvenda"_s, f.price.toDouble()},
            {u"qtsaida"_s, qt},
            {u"vltotalnf"_s, f.total.toDouble()},
            {u"vltotalnfger"_s, f.total.toDouble()},
            {u"cfop"_s, QString::number(cfop)},
            {u"xNCM"_s, textOrNull(lines->FieldByName(u"NomenclaturaMercosul"_s))},
            {u"VlOutras"_s, 0},
            {u"CST"_s, textOrNull(lines->FieldByName(u"cst"_s))},
            {u"aliqicms"_s, f.icmsRate},
            {u"bsicms"_s, 0},
            {u"vlicms"_s, 0},
            {u"aliqipi"_s, 0},
            {u"bsipi"_s, 0},
            {u"vlipi"_s, 0},
            {u"CSTIPI"_s, textOrNull(lines->FieldByName(u"CSTIPISai"_s))},
            {u"aliqst"_s, 0},
            {u"bs_st"_s, f.stBase.toDouble()},
            {u"vlst"_s, f.stValue.toDouble()},
            {u"AliqPIS"_s, 0},
            {u"VlBasePIS"_s, 0},
            {u"VlPIS"_s, 0},
            {u"CSTPis"_s, textOrNull(lines->FieldByName(u"CSTPisSai"_s))},
            {u"AliqCofins"_s, 0},
            {u"VlBaseCofins"_s, 0},
            {u"VlCofins"_s, 0},
            {u"CSTCofins"_s, textOrNull(lines->FieldByName(u"CSTCofinsSai"_s))},
            {u"VlDesconto"_s, f.discount.toDouble()},
            {u"VlTribAproximadoItem"_s, tax.toDouble()},
        };
    }

    // numped names the order the writer stamps, and the one a cancellation
    // sets free again.
    draft.header = {
        {u"codcli"_s, codcli},
        {u"tipo"_s, u"A"_s},
        {u"modelo"_s, u"55"_s},
        {u"CodFilial"_s, CurrentCompanyCode.isEmpty() ? QVariant() : QVariant(CurrentCompanyCode)},
        {u"cfop"_s, QString::number(cfop)},
        {u"numped"_s, numped},
        {u"ModFrete"_s, u"SEM FRETE"_s},
        {u"IndPresenca"_s, 6},
        {u"QtVolumes"_s, // a count of volumes: not a money figure
         platform::roundToInteger(volumes.toDouble(), RoundingMode::HalfAwayFromZero)},
        {u"Especie"_s, u"VOLUMES"_s},
        {u"marca"_s, u"MARCA"_s},
        {u"DestOperacao"_s, cfop > 6000 ? 1 : 0}};

    // An order of type B still gets its payment row, but marked "NENHUM" and "SEM PAGAMENTO"
    // instead of cash.
    const bool withoutPayment = order->FieldByName(u"tipopedido"_s).AsString() == u"B"_s;
    const QString fixed = parameters->FieldByName(u"ObsFixaNF"_s).AsString();
    // Runs inside issueGoodsInvoice, so the locals it captures by reference are still alive; the
    // draft must not outlive this function. Only the fiscal stock moves here, not the physical
    // one.
    draft.afterLines = [&](const IssuedInvoice &issued) {
        stock::moveFiscalByInvoice(issued.numtranssaida, -1,
                                   {stock::Products::Every, stock::Log::NoRow}, connection);
        platform::sql::run(kCest, {{"numtranssaida", issued.numtranssaida}}, connection);
        // With lines of 200.00, ST of 18.70 and discounts of 10.00, vlnota becomes 208.70. The
        // weight is summed unrounded and rounded to two places only here; the same figure fills
        // the net and the gross weight.
        platform::sql::run(kTotals,
                           {{"numtranssaida", issued.numtranssaida},
                            {"consumidorfinal", hasDigitsAboveZero(cpf) ? u"1"_s : u"0"_s},
                            {"peso", weight.roundTo(2, RoundingMode::HalfAwayFromZero).toDouble()}},
                           connection);
        // Has to follow kTotals: the instalment copies vlnota from the header, which has its final
        // value only after that update.
        platform::sql::run(kPayment,
                           {{"numtranssaida", issued.numtranssaida},
                            {"numped", numped},
                            {"indpag", withoutPayment ? 3 : 0},
                            {"indpagdescricao", withoutPayment ? u"NENHUM"_s : u"AVISTA"_s},
                            {"tpag", withoutPayment ? 11 : 0},
                            {"tpagdescricao", withoutPayment ? u"SEM PAGAMENTO"_s : u"DINHEIRO"_s}},
                           connection);
        const Money total = taxes.roundTo(2, RoundingMode::HalfAwayFromZero);
        // Both texts are appended to what ObsComplementar already holds. A fixed observation of
        // five characters or fewer, not counting the spaces around it, is taken as empty and left
        // out.
        platform::sql::run(
            kObservation,
            {{"numtranssaida", issued.numtranssaida},
             {"tributos",
              QString(
                  u" O valor aproximado de tributos federais, estaduais e municipais é de R$ "_s +
                  platform::FormatFloat(u"0.00"_s, total))},
             {"obsfixa", fixed.trimmed().size() > 5
                             ? QString(u" "_s + TfrmModelo::StripAccents(fixed))
                             : QString()},
             {"valor", total.toDouble()}},
            connection);
    };
    const IssuedInvoice issued = issueGoodsInvoice(draft, connection);
    transaction.commit();
    return issued;
}

} // namespace

// Tells a filled document number from a blank or zeroed one: "000.000.000-00" and an empty text
// give false, "120.000.000-00" gives true. It does not validate the number.
bool hasDigitsAboveZero(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c != u'0')
            return true;
    }
    return false;
}

// A customer with a CPF gets 5107 in the company's state and 6107 elsewhere; without one, 5101 and
// 6101. The states are compared as exact text, so "ce" and "CE" count as different.
int cfopFor(const QString &customerCpf, const QString &customerUf, const QString &companyUf)
{
    const bool inState = companyUf == customerUf;
    if (hasDigitsAboveZero(customerCpf))
        return inState ? 5107 : 6107;
    return inState ? 5101 : 6101;
}

// The price is rounded before it is multiplied, so the total agrees with the price printed:
// 128.04495 times 2 gives a price of 128.04 and a total of 256.08. The discount and the ST start
// instead from the unrounded price times the quantity, here 256.0899.
LineFigures lineFigures(const LineInput &line, bool footwearSt)
{
    LineFigures f;
    const Money qt = Money::fromDouble(line.qt);
    // The stored price rounded once, on its exact decimal: through money's
    // four places first, 128,04495 would become 128,0450 and then 128,05.
    const platform::Decimal punit = platform::Decimal::fromDouble(line.punit);
    const platform::Decimal exactGross = punit * platform::Decimal::fromDouble(line.qt);
    const Money gross = exactGross.toMoney(4, RoundingMode::HalfAwayFromZero);
    f.price = punit.toMoney(2, RoundingMode::HalfAwayFromZero);
    f.total = (f.price * qt).roundTo(2, RoundingMode::HalfAwayFromZero);
    // vldesc only says whether there is a discount; the amount is the exact gross less vlliq. With
    // a gross of 256.0899 and a vlliq of 250 it is 6.0899, rounded to 6.09.
    if (line.vldesc > 0)
        f.discount = (exactGross - platform::Decimal(line.vlliq)).toMoney(2, RoundingMode::HalfAwayFromZero);
    // The base is the gross plus 55 percent, and the value is 17 percent of that base less 17
    // percent of the gross: a gross of 100 gives a base of 155 and a value of 26.35 - 17 = 9.35. A
    // CST of 60 shows a rate of 0 but keeps the base and value.
    if (footwearSt) {
        f.stBase = gross * 1.55;
        f.stValue = f.stBase * 0.17 - gross * 0.17;
        f.icmsRate = line.cst == u"60"_s ? 0 : 17;
    }
    return f;
}

// Rounded once, at the end: a price of 10.00, quantity 3 and rate 29.93 give 8.979, hence 8.98.
Money approximateTax(Money price, double qt, double ratePercent)
{
    return (price * Money::fromDouble(qt) * Money::fromDouble(ratePercent) / 100)
        .roundTo(2, RoundingMode::HalfAwayFromZero);
}

// Issues without comparing against a screen; the lock and the check for an existing number still
// apply.
IssuedInvoice generate(qint64 numped, platform::Connection *connection)
{
    return platform::retryOnConflict(
        connection, [&] { return generateOnce(numped, nullptr, nullptr, connection); });
}

// The snapshots are the caller's and stay the same on each attempt, so a retry still compares with
// what the clerk saw.
IssuedInvoice generate(qint64 numped, const platform::sql::RowAsRead &confirmed,
                       const ListedLines &lines, platform::Connection *connection)
{
    return platform::retryOnConflict(
        connection, [&] { return generateOnce(numped, &confirmed, &lines, connection); });
}

// Reads the lines of all the orders in one query, passing the keys as a JSON array such as
// [12,15]. An order that is not in pedidosalvo or has no lines gets no entry in the result, so a
// caller must allow for a missing key.
QHash<qint64, ListedLines> linesAsListed(const QList<qint64> &numpeds,
                                         platform::Connection *connection)
{
    QHash<qint64, ListedLines> out;
    if (numpeds.isEmpty())
        return out;
    QStringList keys;
    for (const qint64 numped : numpeds)
        keys << QString::number(numped);
    const auto q = platform::sql::rows(
        kListedLines, {{"chaves", QString(u'[' + keys.join(u',') + u']')}}, connection);
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 numped = q->FieldByName(u"numped"_s).AsInteger();
        // The first line of an order creates its list. The rows come sorted by coditem, so the
        // size plus one is the item's place, the same numbering holdLinesAsListed uses.
        ListedLines &lines = out[numped];
        const QString item = u"do item %1 do pedido %2"_s.arg(lines.size() + 1).arg(numped);
        auto line = platform::sql::RowAsRead::byKey(u"pedidoitens"_s, u"coditem"_s,
                                                    q->FieldByName(u"coditem"_s).value());
        for (const char *column : {"numped", "codprod", "qt", "punit", "vlliq", "vldesc"})
            line.with(QString::fromLatin1(column),
                      q->FieldByName(QString::fromLatin1(column)).value());
        // The messages are prepared now, while the item's place is known. qt gets no wording here
        // because holdLinesAsListed compares it first and words it itself.
        line.tellAs(u"numped"_s,
                    u"O item %1 saiu do pedido %2 em outra estação; nada foi gravado."_s
                        .arg(lines.size() + 1)
                        .arg(numped))
            .tellAs(u"codprod"_s,
                    u"O produto %1 foi trocado em outra estação; nada foi gravado."_s.arg(item))
            .figure(u"punit"_s, u"O preço "_s + item)
            .figure(u"vlliq"_s, u"O valor "_s + item)
            .figure(u"vldesc"_s, u"O desconto "_s + item);
        lines << line;
    }
    return out;
}

namespace {

// Refuses in turn if the order is gone, if its number is no longer the one shown, if another
// column of the given snapshot changed, or if an invoice still stands. order may be null, which
// skips the third check.
void clearNumberOnce(qint64 numped, const QVariant &shown, const platform::sql::RowAsRead *order,
                     platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    const auto row = platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, numped).with(u"numnota"_s, shown);
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(row, now, connection);
    if (changed == platform::sql::kRowDeleted)
        throw platform::sql::RowChanged(u"O pedido %1 foi excluído em outra estação; nada foi gravado."_s.arg(numped));
    if (!changed.isEmpty())
        throw platform::sql::RowChanged(
            u"O número de nota do pedido %1 mudou em outra estação (%2 na tela, %3 agora); nada foi gravado."_s
                .arg(numped)
                .arg(shown.toString().trimmed(), now.value(u"numnota"_s).toString().trimmed()));
    // Comes after the number's own check, so a changed number is reported with both values rather
    // than in general words.
    if (order)
        platform::sql::holdAsRead({*order}, {}, connection);
    // Under the order's lock, which every builder of its invoice takes first.
    const auto standing = platform::sql::rows(kStandingInvoice, {{"numped", numped}}, connection);
    // Cancelled invoices do not count. Clearing the number while one stands would let generateOnce
    // issue a second invoice for the same order.
    if (!standing->IsEmpty())
        throw InvoiceStands(standing->FieldByName(u"numnota"_s).AsInteger());
    platform::sql::run(kClearNumber, {{"numped", numped}}, connection);
    transaction.commit();
}

} // namespace

// Being a RowChanged, it is also caught by handlers of that type; those that need the invoice can
// read numnota.
InvoiceStands::InvoiceStands(qint64 numnota)
    : RowChanged(u"A nota fiscal %1 deste pedido continua válida; o número não foi limpo. Para gerar outra, "
                 u"cancele-a em \"Cancelamento de Notas de Saída\" (menu Operações, Fiscal): o cancelamento "
                 u"devolve a cota e libera o pedido."_s.arg(numnota)),
      numnota(numnota)
{
}

// Compares only the number shown; the overload below also holds the order to the columns in its
// snapshot.
void clearInvoiceNumber(qint64 numped, const QVariant &shown, platform::Connection *connection)
{
    platform::retryOnConflict(connection, [&] { clearNumberOnce(numped, shown, nullptr, connection); });
}

// The order's number comes from the snapshot's key, so the snapshot must be one of pedido keyed by
// numped.
void clearInvoiceNumber(const platform::sql::RowAsRead &order, const QVariant &shown, platform::Connection *connection)
{
    platform::retryOnConflict(connection,
                              [&] { clearNumberOnce(order.key.toLongLong(), shown, &order, connection); });
}

} // namespace invoicing::nfe
