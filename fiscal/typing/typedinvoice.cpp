#include "fiscal/typing/typedinvoice.h"

#include "app/parameters.h"
#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace invoicing::typed {

namespace {

constexpr auto kCompany = "select uf, regrecolhimento, CRT from cadempresa order by codempresa limit 1";
constexpr auto kCustomer = "select uf, cpf from cadcliente where codcli = :codcli";

// One row per order line, newest line first (the header's rate is the first
// line's). Every amount is taken in decimals so that the ICMS truncated to
// three places is that of the exact product: 3 x 10.00 at 17% is 5.1, never
// 5.099. A line's CFOP follows the product's own-production flag for the
// six sale CFOPs; footwear sold inside Ceará carries the ST of its rule,
// worked on the line's net value (its discount out).
constexpr auto kInsertLines = R"(
insert into nfsaidasitens
    (numtranssaida, numnota, serie, codcli, codprod, qtsaida, qtsaiger, dtsaida, dtemissao, und, codusur,
     usuario, prvenda, cfop, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms, VlBasePIS, AliqPIS, VlPIS,
     VlBaseCofins, AliqCofins, VlCofins, CST, CustoContabil, bs_st, vlst, ReducST, AdicionalST, AliqICMSST)
select :numtranssaida, :numnota, :serie, :codcli, l.codprod, l.qt, l.qt, :hoje, :hoje, l.und, :codusur,
       :usuario, l.punit,
       if(:cfop in ('5102', '6102', '5403', '6402', '5101', '6101') and l.propria = 'N',
          if(left(:cfop, 1) = '5', '5102', '6102'), :cfop),
       l.total, l.total,
       if(l.taxa > 0, l.taxa, 0), if(l.taxa > 0, l.total, 0),
       if(l.taxa > 0, truncate(l.total * (l.taxa / 100), 3), 0),
       if(l.pis <> 0, l.total, 0), l.pis, l.pis / 100 * l.total,
       if(l.cofins <> 0, l.total, 0), l.cofins, l.cofins / 100 * l.total,
       if(l.calcado, '10', l.cst), l.custocont,
       if(l.calcado, l.liquido * 1.55, 0),
       if(l.calcado, 0.17 * (l.liquido * 1.55) - 0.17 * l.liquido, 0),
       0, if(l.calcado, 55, 0), if(l.calcado, 17, 0)
from (select i.coditem, i.numitem, i.codprod, i.qt, i.punit, p.und, p.cst, p.custocont,
             p.ProducPropria as propria,
             cast(i.qt as decimal(24, 6)) * cast(i.punit as decimal(24, 6)) as total,
             cast(ifnull(i.vlliq, 0) as decimal(24, 6)) as liquido,
             cast(ifnull(p.percdebpiscofins, 0) as decimal(12, 4)) as pis,
             cast(ifnull(p.percofins, 0) as decimal(12, 4)) as cofins,
             :ceara and p.Calcados = 'S' as calcado,
             if(:ceara and p.Calcados = 'S', if(:simples, 0, 17), cast(:aliquota as decimal(12, 4))) as taxa
      from pedidoitens i
      join cadprod p on p.codprod = i.codprod
      where i.numped = :numped) l
order by l.numitem desc, l.coditem desc)";

// What the writer does not sum: the ST, the note's total with it, the ST
// figures of the footwear rule, the order's weight. A negative ICMS (a line
// typed with a negative price) is shown as its absolute value, on this
// invoice only. The figures are summed and rounded as the decimals they are.
constexpr auto kHeaderTotals = R"(
update nfsaidas h
join (select ifnull(sum(cast(vlst as decimal(20, 6))), 0) as vlst,
             ifnull(sum(cast(bs_st as decimal(20, 6))), 0) as bs_st, max(AdicionalST = 55) as calcado
      from nfsaidasitens where numtranssaida = :chave) s
join (select ifnull(sum(i.qt * p.peso), 0) as peso
      from pedidoitens i join cadprod p on p.codprod = i.codprod
      where i.numped = :numped) w
set h.vlsubstituicao = round(s.vlst, 4),
    h.basesubstituicao = round(s.bs_st, 4),
    h.VlBaseST = round(s.bs_st, 4),
    h.vlnota = round(cast(h.vlprod as decimal(20, 6)) + s.vlst
                     + cast(ifnull(h.VlIPI, 0) as decimal(20, 6)), 4),
    h.ReducST = 0,
    h.AdicionalST = if(s.calcado, 55, 0),
    h.AliqICMSST = if(s.calcado, 17, 0),
    h.PesoLiq = w.peso,
    h.PesoBruto = w.peso,
    h.vlicms = abs(h.vlicms)
where h.numtranssaida = :chave)";

QVariant textOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

const QStringList &kindCaptions()
{
    static const QStringList captions{u"Venda"_s,
                                      u"Remessa para Conserto"_s,
                                      u"Simples Remessa"_s,
                                      u"Garantia"_s,
                                      u"Bonificação"_s,
                                      u"Devolução de Compra"_s,
                                      u"Devolução de Conserto"_s,
                                      u"Devolução de Simples Remessa"_s,
                                      u"Devolução de Garantia"_s,
                                      u"Outras"_s};
    return captions;
}

CfopColumns cfopColumns(Kind kind)
{
    switch (kind) {
    case Venda: return {u"cfop_venda_dentro_estado"_s, u"cfop_venda_fora_estado"_s};
    case RemessaConserto: return {u"CFOPConsertoDentro"_s, u"CFOPConsertoFora"_s};
    case SimplesRemessa: return {u"CFOPSimplesRemessaDentro"_s, u"CFOPSimplesRemessaFora"_s};
    case Garantia: return {u"CFOPGarantiaDentro"_s, u"CFOPGarantiaFora"_s};
    case Bonificacao: return {u"CFOPBonificacaoDentro"_s, u"CFOPBonificacaoFora"_s};
    case DevolucaoCompra: return {u"CFOPDevInterno"_s, u"CFOPDevExterno"_s};
    case DevolucaoConserto: return {u"CFOPDevConsertoDentro"_s, u"CFOPDevConsertoFora"_s};
    case DevolucaoSimplesRemessa: return {u"CFOPDevSimplesRemessaDentro"_s, u"CFOPDevSimplesRemessaFora"_s};
    case DevolucaoGarantia: return {u"CFOPDevGarantiaDentro"_s, u"CFOPDevGarantiaFora"_s};
    case Outras: return {};
    }
    return {};
}

bool bringsGoodsIn(Kind kind, const QString &typedCfop)
{
    return kind == Outras && isEntryCfop(typedCfop);
}

Choice choose(const Facts &facts)
{
    const bool within = facts.customerUf == facts.companyUf;
    Choice choice;
    choice.cfop = (within ? facts.cfopWithin : facts.cfopAcross).trimmed();
    if (choice.cfop.size() != 4)
        throw InvalidCfop();
    choice.rate = fromorder::icmsRate({facts.customerUf, facts.companyUf, facts.customerCpf, facts.regime,
                                       facts.internalRate, facts.externalRate});
    return choice;
}

Facts readFacts(Kind kind, const QString &typedCfop, qint64 codcli, platform::Connection *connection)
{
    Facts facts;
    const auto company = platform::sql::rows(kCompany, {}, connection);
    facts.companyUf = company->FieldByName(u"uf"_s).AsString();
    facts.regime = company->FieldByName(u"regrecolhimento"_s).AsString();
    facts.crt = company->FieldByName(u"CRT"_s).AsString().trimmed();
    const auto customer = platform::sql::rows(kCustomer, {{"codcli", codcli}}, connection);
    facts.customerUf = customer->FieldByName(u"uf"_s).AsString();
    facts.customerCpf = customer->FieldByName(u"cpf"_s).AsString();
    const CfopColumns columns = cfopColumns(kind);
    // The column names are this file's own constants, never typed text.
    const QByteArray wanted = "pericms_interno, pericms_externo"
        + (kind == Outras ? QByteArray() : (", " + columns.within + ", " + columns.across).toLatin1());
    std::unique_ptr<platform::Query> parameters(ParametersColumns(wanted.constData(), connection));
    parameters->Open();
    facts.internalRate = parameters->FieldByName(u"pericms_interno"_s).AsFloat();
    facts.externalRate = parameters->FieldByName(u"pericms_externo"_s).AsFloat();
    if (kind == Outras) {
        facts.cfopWithin = facts.cfopAcross = typedCfop;
    } else {
        facts.cfopWithin = parameters->FieldByName(columns.within).AsString();
        facts.cfopAcross = parameters->FieldByName(columns.across).AsString();
    }
    return facts;
}

namespace {

// The order's header as it is now, locked: the customer the invoice goes to.
constexpr auto kLockOrder = "select numped, codcli from pedido where numped = :numped for update";

constexpr auto kCustomerName = "select cliente from cadcliente where codcli = :codcli";

// Every line of the order now, locked, so that none joins it until the
// invoice is written.
constexpr auto kLockLines = R"(
select i.coditem, p.descricao
from pedidoitens i
left join cadprod p on p.codprod = i.codprod
where i.numped in (:numped, :digitacao)
  and not exists (select 1 from pedidotomado t where t.numpeddigitacao = :digitacao and t.coditem = i.coditem)
order by i.coditem
for update)";

constexpr auto kLinesTotal = R"(
select ifnull(sum(i.vlliq), 0)
from pedidoitens i
where i.numped in (:numped, :digitacao)
  and not exists (select 1 from pedidotomado t where t.numpeddigitacao = :digitacao and t.coditem = i.coditem))";

// What changed in the order's lines since the grid showed them, in the
// clerk's words; empty when nothing did.
QString linesChanged(qint64 numped, const OrderAsShown &shown, platform::Connection *connection)
{
    using platform::sql::kRowChanged;
    using platform::sql::kRowDeleted;
    const auto header = platform::sql::rows(kLockOrder, {{"numped", numped}}, connection);
    if (header->IsEmpty())
        return u"O pedido %1 foi excluído em outra estação; nada foi gravado."_s.arg(numped);
    QVariantMap headerNow;
    if (const QString changed = platform::sql::whatChanged(shown.header, headerNow, connection); !changed.isEmpty())
        return changed == kRowChanged ? u"O pedido %1 foi alterado em outra estação; nada foi gravado."_s.arg(numped)
                                      : changed;
    const platform::sql::Binds lineKeys{{"numped", numped}, {"digitacao", shown.typing}};
    const auto now = platform::sql::rows(kLockLines, lineKeys, connection);
    QSet<qint64> shownKeys;
    for (const platform::sql::RowAsRead &line : shown.lines)
        shownKeys.insert(line.key.toLongLong());
    for (now->First(); !now->Eof(); now->Next()) {
        if (!shownKeys.contains(now->FieldByName(u"coditem"_s).AsInteger()))
            return u"O pedido %1 ganhou o item %2 (%3) em outra estação; nada foi gravado."_s.arg(numped).arg(
                now->FieldByName(u"coditem"_s).AsInteger()).arg(now->FieldByName(u"descricao"_s).AsString().trimmed());
    }
    QList<platform::sql::RowAsRead> lines = shown.lines;
    std::sort(lines.begin(), lines.end(),
              [](const auto &a, const auto &b) { return a.key.toLongLong() < b.key.toLongLong(); });
    for (const platform::sql::RowAsRead &line : std::as_const(lines)) {
        QVariantMap row;
        const QString changed = platform::sql::whatChanged(line, row, connection);
        const QString item = u"O item %1 do pedido %2"_s.arg(line.key.toLongLong()).arg(numped);
        if (changed == kRowDeleted)
            return item + u" foi excluído em outra estação; nada foi gravado."_s;
        if (changed == kRowChanged)
            return item + u" foi alterado em outra estação; nada foi gravado."_s;
        if (!changed.isEmpty())
            return changed;
    }
    return platform::sql::whatChanged(
        {}, {{u"O total do pedido %1"_s.arg(numped), shown.total,
              [&] { return platform::Money::fromDouble(platform::sql::value(kLinesTotal, lineKeys, connection).toDouble()); }}},
        connection);
}

} // namespace

platform::sql::RowAsRead headerAsShown(const platform::Query &header, platform::Connection *connection)
{
    const qint64 numped = header.FieldByName(u"numped"_s).AsInteger();
    // A customer is shown by its code and name, each as the register holds it
    // when the refusal is told.
    const auto customer = [connection](const QVariant &codcli) -> QString {
        const QString name = platform::sql::value(kCustomerName, {{"codcli", codcli}}, connection).toString().trimmed();
        return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
    };
    // Its discount and net are its lines' own as the window last read them:
    // a discount given to the order as a whole at another desk would leave
    // its net below the invoice built from the lines.
    return platform::sql::RowAsRead::of(header, u"pedido"_s, u"numped"_s)
        .figure(u"codcli"_s, u"O cliente do pedido %1"_s.arg(numped), customer)
        .figure(u"vldesconto"_s, u"O desconto do pedido %1"_s.arg(numped))
        .figure(u"vlliquido"_s, u"O valor do pedido %1"_s.arg(numped));
}

IssuedInvoice build(qint64 numped, Kind kind, const QString &typedCfop, const OrderAsShown &shown,
                    platform::Connection *connection)
{
    const qint64 codcli = shown.header.columns.value(u"codcli"_s).toLongLong();
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        if (const QString changed = linesChanged(numped, shown, connection); !changed.isEmpty())
            throw platform::sql::RowChanged(changed);
        if (shown.typing != 0) {
            // A line taken off goes only as it was when the clerk took it off.
            platform::sql::holdAsRead(shown.takenOff, {}, connection);
            typedorder::keepTyping(numped, shown.typing, connection);
        } else {
            // The order's totals are those of the lines invoiced, whatever its
            // header held when the window last read it.
            typedorder::writeTotals(numped, connection);
        }
        const IssuedInvoice issued = build(numped, codcli, kind, typedCfop, connection);
        transaction.commit();
        return issued;
    });
}

IssuedInvoice build(qint64 numped, qint64 codcli, Kind kind, const QString &typedCfop,
                    platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        const Facts facts = readFacts(kind, typedCfop, codcli, connection);
        const Choice choice = choose(facts);
        std::unique_ptr<platform::Query> parameters(ParametersColumns("EspecieNF, ObsFixaNF", connection));
        parameters->Open();
        const bool ceara = facts.customerUf == u"CE"_s && facts.companyUf == u"CE"_s;
        const QString direction = bringsGoodsIn(kind, typedCfop) ? Incoming : Outgoing;

        InvoiceDraft draft;
        // The form prints 150 characters of observation, what the column holds;
        // the kind of volumes, 20, of the parameter's 30.
        draft.header = {{u"codcli"_s, codcli},
                        {u"tipo"_s, u"A"_s},
                        {u"cfop"_s, choice.cfop},
                        {u"numped"_s, numped},
                        {u"vldespacessoria"_s, 0},
                        {u"Especie"_s, textOrNull(platform::cutToChars(parameters->FieldByName(u"EspecieNF"_s).AsString(), 20))},
                        {u"OBS"_s, choice.cfop.toInt() > 5000
                                       ? textOrNull(platform::cutToChars(parameters->FieldByName(u"ObsFixaNF"_s).AsString(), 150))
                                       : QVariant()}};
        draft.header.insert(u"EntSai"_s, direction);
        draft.volumesFromLines = true;
        draft.writeLines = [&](const IssuedInvoice &issued) {
            platform::Query lines(nullptr, connection);
            lines.setSql(QString::fromLatin1(kInsertLines));
            lines.bind(u"numtranssaida"_s, issued.numtranssaida)
                .bind(u"numnota"_s, issued.numnota)
                .bind(u"serie"_s, issued.series)
                .bind(u"codcli"_s, codcli)
                .bind(u"hoje"_s, issued.issuedAt.date())
                .bind(u"codusur"_s, CurrentUserCodeOrNull())
                .bind(u"usuario"_s, CurrentLogin)
                .bind(u"cfop"_s, choice.cfop)
                .bind(u"ceara"_s, ceara)
                .bind(u"simples"_s, facts.crt == u"1"_s)
                .bind(u"aliquota"_s, choice.rate)
                .bind(u"numped"_s, numped);
            if (lines.ExecSQL() == 0)
                throw NoLines();
            stock::moveFiscalByInvoice(issued.numtranssaida, fiscalSignAtIssue(direction),
                                       {stock::Products::Every, stock::Log::NoRow}, connection);
        };
        const IssuedInvoice issued = issueGoodsInvoice(draft, connection);
        platform::sql::run(kHeaderTotals, {{"chave", issued.numtranssaida}, {"numped", numped}}, connection);
        transaction.commit();
        return issued;
    });
}

} // namespace invoicing::typed
