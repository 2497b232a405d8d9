#include "fiscal/exports/fortesfile.h"

#include "core/fiscal/fixedrecord.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QLocale>

using fixedrecord::Field;
using fixedrecord::Kind;

namespace fortes {

namespace {

constexpr auto kCompany = "select regrecolhimento from cadempresa order by codempresa limit 1";

// Incoming block: the period is the entry date. Cancelled entries are deleted
// from the tables, so every row counts.
constexpr auto kSuppliers = R"(
select CodPartFortes, fornecedor nome, uf, ifnull(cgc, cpf) documento, ie, insc_municipal, TipoLogradouro, endereco,
       numero, complemento, TipoBairro, bairro, cep, codmunicipio, tel1, suframa, CodContaPrestador,
       CodContaTomador, codpais
from cadfornec
where codfornec in (select codfornec from nfentradas where dtentrada between :inicio and :fim)
order by codfornec)";

constexpr auto kIncomingProducts = R"(
select CodFortes, descricao, codprod, NomenclaturaMercosul, und, UndMedDIEF, UndMedCENFOP, ClasificFiscalFortes,
       GrupoFortes, codgenero, ean13, UndEquivalenteFortes
from cadprod
where codprod in (select nfentradasitens.codprod
                  from nfentradas
                  join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
                  where nfentradas.dtentrada between :inicio and :fim)
order by descricao, codprod)";

constexpr auto kIncomingInvoices = R"(
select nfentradas.numtransent chave, cadfornec.CodPartFortes, 'E' sentido, nfentradas.EspecieDocumento especie,
       'S' campo5, '' campo6, nfentradas.serie,
       case when nfentradas.EspecieDocumento = 'NFE' then left(nfentradas.ChaveNFe, 9)
            else nfentradas.numnota end numero,
       nfentradas.dtemissao, nfentradas.dtentrada entrada, nfentradas.codfornec participante,
       nfentradas.vlitens produtos, nfentradas.vlfrete, nfentradas.vlseguro, nfentradas.vloutras, nfentradas.vlipi,
       nfentradas.vl_st st, nfentradas.vldesconto, nfentradas.vltotalnf total, nfentradas.QtItens,
       nfentradas.SubstRecolher, nfentradas.AntcipadoRecolher, nfentradas.DiferencialAliq,
       nfentradas.VlContStRecolher, nfentradas.VlStRecolher, nfentradas.VlAntecipadoREcolher,
       nfentradas.DtEntradaEstado estado, nfentradas.tipofrete, nfentradas.tipo_pgto,
       ifnull(nfentradas.vlBaseCofins, 0) basecofins, ifnull(nfentradas.vlBasePIS, 0) basepis,
       nfentradas.ChaveNFe chave_nfe,
       cadfornec.uf, nfentradas.cfop, nfentradas.bsicms baseicms, nfentradas.AliqICMS aliquota, nfentradas.vlicms,
       nfentradas.VlIsentasICMS, nfentradas.VlOutrasICMS, nfentradas.bsipi, nfentradas.VlIsentasIPI,
       nfentradas.VlOutrasIPI
from nfentradas
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where nfentradas.tipo in ('A', 'AB') and nfentradas.dtentrada between :inicio and :fim
order by nfentradas.dtentrada, nfentradas.numtransent)";

constexpr auto kIncomingItems = R"(
select nfentradas.numtransent chave, cadprod.CodFortes, ifnull(nfentradasitens.cfop, 0) cfop, cadprod.CSTA,
       cadprod.cst, cadprod.und, nfentradasitens.qtent qt, nfentradasitens.vltotalnf total, nfentradasitens.vlipi,
       cadprod.TipoTributacao, nfentradasitens.bsicms, nfentradasitens.aliqicms, nfentradasitens.bs_st,
       cadprod.TipoRecolhimento, cadprod.TipoSubstituicao, nfentradasitens.vlcustocont custo, nfentradasitens.aliqst,
       nfentradasitens.vlst, nfentradasitens.bsipi, cadprod.CSTPisCofins,
       ifnull(nfentradasitens.prcompra, 0) + ifnull(nfentradasitens.vlipi, 0) preco
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
                    and nfentradasitens.numnota <=> nfentradas.numnota
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradas.tipo in ('A', 'AB') and nfentradas.dtentrada between :inicio and :fim
order by nfentradas.dtentrada, nfentradas.numtransent, nfentradasitens.codent)";

// Outgoing block: the period is the issue date; a cancelled invoice is left
// out, with the customers and products only it names.
constexpr auto kCustomers = R"(
select CodPartFortes, cliente nome, uf, ifnull(cnpj, cpf) documento, ie, insc_municipal, TipoLogradouro, endereco,
       numero, complemento, TipoBairro, bairro, cep, codmunicipio, tel1, suframa, CodContaPrestador,
       CodContaTomador, codpais
from cadcliente
where codcli in (select codcli from nfsaidas where dtemissao between :inicio and :fim and dtcancel is null)
order by codcli)";

constexpr auto kOutgoingProducts = R"(
select CodFortes, descricao, codprod, NomenclaturaMercosul, und, UndMedDIEF, UndMedCENFOP, ClasificFiscalFortes,
       GrupoFortes, codgenero, ean13, UndEquivalenteFortes
from cadprod
where codprod in (select nfsaidasitens.codprod
                  from nfsaidas
                  join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
                  where nfsaidas.dtemissao between :inicio and :fim and nfsaidas.dtcancel is null)
order by descricao, codprod)";

constexpr auto kOutgoingInvoices = R"(
select nfsaidas.numtranssaida chave, cadcliente.CodPartFortes, 'S' sentido,
       if(trim(ifnull(nfsaidas.ChaveNFe, '')) <> '', 'NFE', 'NF1') especie,
       if(trim(ifnull(nfsaidas.ChaveNFe, '')) <> '', '', nfsaidas.aidf) campo5, 'S' campo6, nfsaidas.serie,
       if(concat(left(ifnull(nfsaidas.ChaveNFe, ''), 9), ifnull(nfsaidas.DvNFe, '')) <> '',
          concat(left(ifnull(nfsaidas.ChaveNFe, ''), 9), ifnull(nfsaidas.DvNFe, '')), nfsaidas.numnota) numero,
       nfsaidas.dtemissao, nfsaidas.dtemissao entrada, nfsaidas.codcli participante,
       nfsaidas.vlprod produtos, nfsaidas.vlfrete, nfsaidas.vlseguro, nfsaidas.vloutras, nfsaidas.vlipi,
       nfsaidas.vlsubstituicao st, nfsaidas.vldesconto, nfsaidas.vlnota total, nfsaidas.QtItens,
       nfsaidas.SubstRecolher, nfsaidas.AntcipadoRecolher, nfsaidas.DiferencialAliq, nfsaidas.VlContStRecolher,
       nfsaidas.VlStRecolher, nfsaidas.VlAntecipadoREcolher, nfsaidas.dtemissao estado, nfsaidas.tipofrete,
       nfsaidas.tipo_pgto, ifnull(nfsaidas.vlnota, 0) basecofins, ifnull(nfsaidas.vlnota, 0) basepis,
       concat(nfsaidas.ChaveNFe, nfsaidas.DvNFe) chave_nfe,
       cadcliente.uf, nfsaidas.cfop, nfsaidas.baseicms, nfsaidas.pericms aliquota, nfsaidas.vlicms,
       nfsaidas.VlIsentasICMS, nfsaidas.VlOutrasICMS, nfsaidas.bsipi, nfsaidas.VlIsentasIPI, nfsaidas.VlOutrasIPI
from nfsaidas
join cadcliente on cadcliente.codcli = nfsaidas.codcli
where nfsaidas.tipo in ('A', 'AB') and nfsaidas.EntSai = 'SAIDA' and nfsaidas.dtcancel is null
  and nfsaidas.dtemissao between :inicio and :fim
order by nfsaidas.dtemissao, nfsaidas.numtranssaida)";

constexpr auto kOutgoingItems = R"(
select nfsaidas.numtranssaida chave, cadprod.CodFortes, ifnull(nfsaidasitens.cfop, 0) cfop, cadprod.CSTA,
       cadprod.cst, cadprod.und, nfsaidasitens.qtsaida qt, nfsaidasitens.vltotalnf total, nfsaidasitens.vlipi,
       cadprod.TipoTributacao, nfsaidasitens.bsicms, nfsaidasitens.aliqicms, nfsaidasitens.bs_st,
       cadprod.TipoRecolhimento, cadprod.TipoSubstituicao, nfsaidasitens.CustoContabil custo, nfsaidasitens.aliqst,
       nfsaidasitens.vlst, nfsaidasitens.bsipi, cadprod.CSTPisCofins,
       ifnull(nfsaidasitens.prvenda, 0) + ifnull(nfsaidasitens.vlipi, 0) preco
from nfsaidas
join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
                  and nfsaidasitens.numnota <=> nfsaidas.numnota
join cadcliente on cadcliente.codcli = nfsaidas.codcli
join cadprod on cadprod.codprod = nfsaidasitens.codprod
where nfsaidas.tipo in ('A', 'AB') and nfsaidas.EntSai = 'SAIDA' and nfsaidas.dtcancel is null
  and nfsaidas.dtemissao between :inicio and :fim
order by nfsaidas.dtemissao, nfsaidas.numtranssaida, nfsaidasitens.numsaidas)";

using Value = std::function<QVariant(const QVariantMap &)>;

Value col(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return row.value(key); };
}

QString cleaned(const QVariant &value)
{
    QString text = value.toString();
    text.remove(u'/').remove(u'-').remove(u'.');
    return text;
}

Field text(const char *name, Value value = {})
{
    return {QString::fromLatin1(name), Kind::Plain, 0, {}, value ? std::move(value) : col(name)};
}

Field clean(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return text(name, [key](const QVariantMap &row) { return QVariant(cleaned(row.value(key))); });
}

Field number(const char *name)
{
    return {QString::fromLatin1(name), Kind::General, 0, QStringLiteral("."), col(name)};
}

Field twoDecimals(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return text(name, [key](const QVariantMap &row) {
        return QVariant(QString::number(row.value(key).toDouble(), 'f', 2));
    });
}

Field date(const char *name)
{
    return {QString::fromLatin1(name), Kind::Date, 8, QStringLiteral("yyyyMMdd"), col(name)};
}

Field constant(const QString &text)
{
    return {QString(), Kind::Constant, 0, text, {}};
}

Field constant(const char *text)
{
    return constant(QString::fromLatin1(text));
}

QList<Field> repeated(const Field &field, int times)
{
    return QList<Field>(times, field);
}

fixedrecord::Record record(QList<Field> fields, bool lastSeparated = false)
{
    fixedrecord::Record r{QStringLiteral("SistemaForte.fs"), std::move(fields)};
    r.separator = QStringLiteral("|");
    r.lastSeparated = lastSeparated;
    return r;
}

// Reads a dataset's rows into one map, reused: the fields and their keys are
// found once, and a row's values replace the last one's without new entries.
class RowReader
{
public:
    explicit RowReader(const platform::Query &q) : m_fields(q.fields())
    {
        for (const platform::Field *f : std::as_const(m_fields))
            m_names << f->fieldName().toLower();
    }
    const QVariantMap &read()
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_row[m_names[i]] = m_fields[i]->value();
        return m_row;
    }

private:
    QList<platform::Field *> m_fields;
    QStringList m_names;
    QVariantMap m_row;
};

fixedrecord::Record participant()
{
    QList<Field> f{constant("PAR"), text("CodPartFortes"), text("nome"), text("uf"), clean("documento"),
                   clean("ie"), clean("insc_municipal")};
    f << repeated(constant("N"), 8);
    f << QList<Field>{text("TipoLogradouro"), text("endereco"), clean("numero"), text("complemento"),
                      text("TipoBairro"), text("bairro"), clean("cep"),
                      text("codmunicipio", [](const QVariantMap &r) {
                          return QVariant(r.value(QStringLiteral("codmunicipio")).toString().mid(2, 5));
                      }),
                      text("ddd", [](const QVariantMap &r) {
                          return QVariant(u'0' + r.value(QStringLiteral("tel1")).toString().remove(u'-').mid(1, 2));
                      }),
                      text("telefone", [](const QVariantMap &r) {
                          return QVariant(r.value(QStringLiteral("tel1")).toString().remove(u'-').mid(4, 8));
                      }),
                      clean("suframa"), constant("N"), text("CodContaPrestador"), text("CodContaTomador"),
                      text("codpais")};
    return record(f);
}

fixedrecord::Record invoiceHeader()
{
    QList<Field> f{constant("NFM"), text("CodPartFortes"), text("sentido"), text("especie"), text("campo5"),
                   text("campo6"), text("serie"), constant(""), text("numero"), constant(""), constant(""),
                   date("dtemissao"), constant(""), date("entrada"), number("participante")};
    f << repeated(constant(""), 10);
    f << QList<Field>{number("produtos"), number("vlfrete"), number("vlseguro"), number("vloutras"),
                      constant("0.00"), constant("0.00"), number("vlipi"), number("st"), constant("0.00"),
                      number("vldesconto"), number("total"), number("QtItens"), text("SubstRecolher"),
                      text("AntcipadoRecolher"), number("DiferencialAliq"), number("VlContStRecolher"),
                      number("VlStRecolher"), number("VlAntecipadoREcolher"), constant("N"), constant(""),
                      constant(""), date("estado"),
                      text("frete", [](const QVariantMap &r) {
                          return QVariant(r.value(QStringLiteral("tipofrete")).toInt() == 0 ? QStringLiteral("R") : QStringLiteral("D"));
                      }),
                      text("pagamento", [](const QVariantMap &r) {
                          return QVariant(r.value(QStringLiteral("tipo_pgto")).toInt() == 0 ? QStringLiteral("V") : QStringLiteral("P"));
                      }),
                      constant(""), constant(""), twoDecimals("basecofins"), twoDecimals("basepis")};
    f << repeated(constant("0"), 6);
    f << repeated(constant(""), 4);
    f << QList<Field>{constant("N"), constant(""), constant(""), text("chave_nfe")};
    return record(f);
}

fixedrecord::Record item()
{
    QList<Field> f{constant("PNM"), text("CodFortes"), number("cfop"), constant(""), text("CSTA"), text("cst"),
                   text("und"), number("qt"), number("total"), number("vlipi"), number("TipoTributacao"),
                   number("bsicms"), number("aliqicms"), number("bs_st"), number("TipoRecolhimento"),
                   number("TipoSubstituicao"), number("custo"), number("aliqst"), number("bs_st"), number("vlst")};
    f << repeated(constant("0"), 10);
    f << QList<Field>{constant("3"), number("bsipi"), number("vlipi"), constant("49"), text("CSTPisCofins"),
                      text("CSTPisCofins"), number("preco"), number("preco")};
    return record(f, true);
}

fixedrecord::Record itemTaxes(bool simpleRegime)
{
    QList<Field> f{constant("INM"), number("total"), text("uf"), text("cfop"), constant(""), number("baseicms"),
                   number("aliquota"), number("vlicms"), number("VlIsentasICMS"), number("VlOutrasICMS"),
                   number("bsipi"), number("vlipi"), number("VlIsentasIPI"), number("VlOutrasIPI")};
    f << repeated(constant(simpleRegime ? "S" : "N"), 4);
    return record(f, true);
}

fixedrecord::Record itemSubstitution()
{
    return record({constant("SNM"), number("TipoSubstituicao"), number("custo"), number("aliqst"), number("bs_st"),
                   constant("0"), constant("0"), number("vlst")});
}

struct Block
{
    const char *participants;
    const char *products;
    const char *invoices;
    const char *items;
};

} // namespace

Built build(const Request &request)
{
    Built built;
    QList<fixedrecord::Cut> cuts; // delimited fields are never cut
    // Each line is laid out in one buffer and kept at its own size: growing a
    // new string field by field for every line of a busy month costs more
    // than the rest of the work.
    QString buffer;
    buffer.reserve(1024);
    const auto add = [&](const fixedrecord::Record &r, const QVariantMap &row) {
        buffer.truncate(0);
        fixedrecord::formatInto(buffer, r, row, [] { return QString(); }, cuts);
        built.lines << QString(buffer.constData(), buffer.size());
    };
    const auto period = [&](const char *sql) {
        return platform::sql::rows(sql, {{"inicio", request.first}, {"fim", request.last}});
    };
    const bool simpleRegime = platform::sql::value(kCompany).toString() == u"7";

    QList<Field> cab{constant("CAB"), constant("16"), constant("Corvane - Sistemas"),
                     constant(request.today.toString(QStringLiteral("yyyyMMdd"))), constant("SUPORTE"),
                     constant(request.first.toString(QStringLiteral("yyyyMMdd"))),
                     constant(request.last.toString(QStringLiteral("yyyyMMdd")))};
    if (request.incoming || request.outgoing) {
        const QString what = request.incoming && request.outgoing ? QStringLiteral("Saídas e Entradas de ")
                             : request.outgoing                   ? QStringLiteral("Saídas de ")
                                                                  : QStringLiteral("Entradas de ");
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        cab << constant(what + brazil.monthName(request.first.month(), QLocale::LongFormat) + u'/' +
                        QString::number(request.first.year()));
        add(record(cab), {});
    } else {
        add(record(cab, true), {});
    }

    const fixedrecord::Record par = participant();
    const fixedrecord::Record pro =
        record({constant("PRO"), text("CodFortes"),
                text("descricao", [](const QVariantMap &r) {
                    return QVariant(r.value(QStringLiteral("descricao")).toString().left(60));
                }),
                number("codprod"), text("NomenclaturaMercosul"), text("und"), text("UndMedDIEF"),
                text("UndMedCENFOP"), text("ClasificFiscalFortes"), text("GrupoFortes"), text("codgenero"),
                text("ean13")});
    const fixedrecord::Record oum = record({constant("OUM"), text("CodFortes"), text("und"), number("UndEquivalenteFortes")});
    const fixedrecord::Record nfm = invoiceHeader();
    const fixedrecord::Record pnm = item();
    const fixedrecord::Record inm = itemTaxes(simpleRegime);
    const fixedrecord::Record snm = itemSubstitution();

    const auto writeBlock = [&](const Block &block) {
        const auto participants = period(block.participants);
        RowReader participant(*participants);
        for (; !participants->Eof(); participants->Next()) {
            add(par, participant.read());
            ++built.participants;
        }
        const auto products = period(block.products);
        QList<QVariantMap> rows;
        RowReader product(*products);
        for (; !products->Eof(); products->Next())
            rows << product.read();
        for (const QVariantMap &row : std::as_const(rows))
            add(pro, row);
        for (const QVariantMap &row : std::as_const(rows))
            add(oum, row);
        built.products += int(rows.size());
        const auto invoices = period(block.invoices);
        const auto items = period(block.items);
        RowReader invoiceRow(*invoices);
        RowReader itemRow(*items);
        const platform::Field &itemKey = items->FieldByName(QStringLiteral("chave"));
        for (; !invoices->Eof(); invoices->Next()) {
            const QVariantMap &invoice = invoiceRow.read();
            add(nfm, invoice);
            ++built.invoices;
            const QVariant key = invoice.value(QStringLiteral("chave"));
            // Both lists run in the invoices' order: this invoice's items come next.
            for (; !items->Eof() && itemKey.value() == key; items->Next()) {
                const QVariantMap &line = itemRow.read();
                add(pnm, line);
                add(inm, invoice);
                add(snm, line);
                ++built.items;
            }
        }
    };
    if (request.incoming)
        writeBlock({kSuppliers, kIncomingProducts, kIncomingInvoices, kIncomingItems});
    if (request.outgoing)
        writeBlock({kCustomers, kOutgoingProducts, kOutgoingInvoices, kOutgoingItems});
    built.lines << QStringLiteral("TRA|") + QString::number(built.lines.size() + 1);
    return built;
}

} // namespace fortes
