/*
 * Writes a file of fields separated by "|", streaming rows from the database straight to disk.
 * Records are first described as layouts that name columns, then bound to a cursor, which turns
 * the names into positions. The incoming and outgoing queries give their columns the same aliases,
 * so one set of layouts and one block writer serve both directions. Within a block, invoices and
 * items are read by two cursors side by side and matched on `chave`, which works only while both
 * queries keep the same filter and order. All lines pass through one shared buffer and are counted
 * for the trailer.
 */
#include "fiscal/exports/fortesfile.h"

#include "core/fiscal/fixedrecord.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/statement.h"

#include <QLocale>

using fixedrecord::Field;
using fixedrecord::Kind;

namespace fortes {

namespace {

// Only the regime is needed here: write compares it with "7" to choose the flags that close each
// INM record.
constexpr auto kCompany = "select regrecolhimento from cadempresa order by codempresa limit 1";

// Incoming block: the period is the entry date. Cancelled entries are deleted
// from the tables; an entry counts once saved (its lines counted).
constexpr auto kSuppliers = R"(
select CodPartFortes, fornecedor nome, uf, ifnull(cgc, cpf) documento, ie, insc_municipal, TipoLogradouro, endereco,
       numero, complemento, TipoBairro, bairro, cep, codmunicipio, tel1, suframa, CodContaPrestador,
       CodContaTomador, codpais
from cadfornec
where codfornec in (select codfornec from nfentradas
                    where dtentrada between :inicio and :fim and QtItens is not null)
order by codfornec)";

// The `in` test lists a product once, however many items name it. codprod settles the order
// between equal descriptions.
constexpr auto kIncomingProducts = R"(
select CodFortes, descricao, codprod, NomenclaturaMercosul, und, UndMedDIEF, UndMedCENFOP, ClasificFiscalFortes,
       GrupoFortes, codgenero, ean13, UndEquivalenteFortes
from cadprod
where codprod in (select nfentradasitens.codprod
                  from nfentradas
                  join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
                  where nfentradas.dtentrada between :inicio and :fim
                    and nfentradas.QtItens is not null)
order by descricao, codprod)";

// The aliases are a contract with the layouts: a column renamed here and not there would be
// written empty. `chave` pairs an invoice with its items, and the final order by date and
// transaction must stay the one kIncomingItems starts with. For 'NFE' documents `numero` is the
// first nine characters of ChaveNFe, otherwise numnota.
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
  and nfentradas.QtItens is not null
order by nfentradas.dtentrada, nfentradas.numtransent)";

// The filter, the join to cadfornec and the leading order repeat those of kIncomingInvoices, so
// that no item turns up whose invoice is absent from the other list. `<=>` also matches when both
// numnota are null, where `=` would drop the item. The ifnull calls in `preco` keep one null from
// emptying the sum: 10.00 with a null vlipi stays 10.00.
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
  and nfentradas.QtItens is not null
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

// Gives the same column names as kIncomingProducts, so the PRO and OUM layouts serve both
// directions.
constexpr auto kOutgoingProducts = R"(
select CodFortes, descricao, codprod, NomenclaturaMercosul, und, UndMedDIEF, UndMedCENFOP, ClasificFiscalFortes,
       GrupoFortes, codgenero, ean13, UndEquivalenteFortes
from cadprod
where codprod in (select nfsaidasitens.codprod
                  from nfsaidas
                  join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
                  where nfsaidas.dtemissao between :inicio and :fim and nfsaidas.dtcancel is null)
order by descricao, codprod)";

// A filled ChaveNFe makes the document 'NFE' and leaves campo5 empty; otherwise it is 'NF1' and
// campo5 carries the aidf. `numero` joins the first nine characters of ChaveNFe with DvNFe and
// falls back to numnota only when both are empty. An outgoing invoice has no entry date, so
// dtemissao also fills `entrada` and `estado`. Both bases are the invoice total.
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

// Repeats the filter and leading order of kOutgoingInvoices for the matching in write; numsaidas
// only orders the items within one invoice.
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

// A field of a record as laid out, its value from a column of the statement
// the record is written from, maybe changed on the way. The column is found
// once per statement (bind), not by name in every row.
using Change = QVariant (*)(const QVariant &);

// Holds nothing tied to a cursor: bind copies `field` and completes the copy, so a Spec can be
// bound again.
struct Spec
{
    Field field;
    QString column; // lower case; none for a constant
    // Null passes the value through, and lets bind use the plain column position with no function
    // call.
    Change change = nullptr;
};

// One Layout is bound anew for each cursor it is read from, as the two blocks do.
struct Layout
{
    QList<Spec> fields;
    // Passed on to the record unchanged; set for PNM, for INM and for a CAB without its
    // description.
    bool lastSeparated = false;
};

// Gives withoutPunctuation the exact signature of Change, a plain function pointer.
QVariant cleaned(const QVariant &value)
{
    return fixedrecord::withoutPunctuation(value);
}

// `name` labels the field and `column` is what it reads, by default the same. They differ where
// several fields share one column, as ddd and telefone do with tel1. `change` must be a function
// or a lambda without captures, or it will not convert to Change.
Spec text(const char *name, const char *column = nullptr, Change change = nullptr)
{
    return {{QString::fromLatin1(name), Kind::Plain}, QString::fromLatin1(column ? column : name).toLower(), change};
}

Spec clean(const char *name)
{
    return text(name, name, cleaned);
}

// Takes no alias and no change, so a field's name here must be the query's alias.
Spec number(const char *name)
{
    return {{QString::fromLatin1(name), Kind::General, 0, QStringLiteral(".")}, QString::fromLatin1(name).toLower()};
}

// Formats through a double with a point whatever the machine's locale: 1234.5 gives "1234.50", and
// a null gives "0.00".
Spec twoDecimals(const char *name)
{
    return text(name, name, [](const QVariant &v) { return QVariant(QString::number(v.toDouble(), 'f', 2)); });
}

Spec date(const char *name)
{
    return {{QString::fromLatin1(name), Kind::Date, 8, QStringLiteral("yyyyMMdd")}, QString::fromLatin1(name).toLower()};
}

// With no column, bind copies the field as it is, so it needs no cursor. An empty text is still a
// field and holds its place between separators.
Spec constant(const QString &text)
{
    return {{QString(), Kind::Constant, 0, text}, {}};
}

// For plain literals only: the bytes are read as Latin-1, so accented text should come in as a
// QString, as the header's description does.
Spec constant(const char *text)
{
    return constant(QString::fromLatin1(text));
}

// The number of copies matters as much as their text, since a reader finds the later fields by
// counting separators.
QList<Spec> repeated(const Spec &field, int times)
{
    return QList<Spec>(times, field);
}

// The record with each field reading its column by position in the rows of
// `cursor` (none: a record of constants).
fixedrecord::Record bind(const Layout &layout, const platform::Cursor *cursor = nullptr)
{
    // The name is a label for the record; the tag that opens the line is the first constant of the
    // layout.
    fixedrecord::Record r{QStringLiteral("SistemaForte.fs"), {}};
    r.separator = QStringLiteral("|");
    r.lastSeparated = layout.lastSeparated;
    for (const Spec &spec : layout.fields) {
        Field field = spec.field;
        if (!spec.column.isEmpty()) {
            // -1 stands both for no cursor and for a column the query lacks.
            const qsizetype at = cursor ? cursor->indexOf(spec.column) : -1;
            // A column that is found and needs no change is read by position. The rest go through
            // a function, which holds its position and change by value because the record outlives
            // this loop.
            if (at >= 0 && !spec.change)
                field.column = at;
            else
                field.valueAt = [at, change = spec.change](const QVariantList &row) {
                    // A missing column yields an empty value instead of an index out of range, and
                    // `change` still runs on it.
                    const QVariant value = at >= 0 ? row.at(at) : QVariant();
                    return change ? change(value) : value;
                };
        }
        r.fields << field;
    }
    return r;
}

// Serves suppliers and customers alike, as both queries name their columns `nome` and `documento`.
Layout participant()
{
    QList<Spec> f{constant("PAR"), text("CodPartFortes"), text("nome"), text("uf"), clean("documento"),
                   clean("ie"), clean("insc_municipal")};
    f << repeated(constant("N"), 8);
    // The municipality loses its first two digits: 2304400 gives "04400". Area code and number are
    // cut from tel1 by position once hyphens are gone: "(85)3222-1234" becomes "(85)32221234",
    // giving "085" and "32221234". Both cuts count on the parentheses and on no space after them.
    f << QList<Spec>{text("TipoLogradouro"), text("endereco"), clean("numero"), text("complemento"),
                     text("TipoBairro"), text("bairro"), clean("cep"),
                     text("codmunicipio", "codmunicipio",
                          [](const QVariant &v) { return QVariant(v.toString().mid(2, 5)); }),
                     text("ddd", "tel1",
                          [](const QVariant &v) { return QVariant(u'0' + v.toString().remove(u'-').mid(1, 2)); }),
                     text("telefone", "tel1",
                          [](const QVariant &v) { return QVariant(v.toString().remove(u'-').mid(4, 8)); }),
                     clean("suframa"), constant("N"), text("CodContaPrestador"), text("CodContaTomador"),
                     text("codpais")};
    return {f};
}

// The order of the fields is the format. The empty and zero constants hold the places of values
// not supplied here, so a column can take over a place but must not add one.
Layout invoiceHeader()
{
    QList<Spec> f{constant("NFM"), text("CodPartFortes"), text("sentido"), text("especie"), text("campo5"),
                   text("campo6"), text("serie"), constant(""), text("numero"), constant(""), constant(""),
                   date("dtemissao"), constant(""), date("entrada"), number("participante")};
    f << repeated(constant(""), 10);
    f << QList<Spec>{number("produtos"), number("vlfrete"), number("vlseguro"), number("vloutras"),
                      constant("0.00"), constant("0.00"), number("vlipi"), number("st"), constant("0.00"),
                      number("vldesconto"), number("total"), number("QtItens"), text("SubstRecolher"),
                      text("AntcipadoRecolher"), number("DiferencialAliq"), number("VlContStRecolher"),
                      number("VlStRecolher"), number("VlAntecipadoREcolher"), constant("N"), constant(""),
                      constant(""), date("estado"),
                      text("frete", "tipofrete",
                           [](const QVariant &v) {
                               // A null tipofrete converts to 0 and so gives "R".
                               return QVariant(v.toInt() == 0 ? QStringLiteral("R") : QStringLiteral("D"));
                           }),
                      text("pagamento", "tipo_pgto",
                           [](const QVariant &v) {
                               // Here too a null counts as 0, giving "V".
                               return QVariant(v.toInt() == 0 ? QStringLiteral("V") : QStringLiteral("P"));
                           }),
                      constant(""), constant(""), twoDecimals("basecofins"), twoDecimals("basepis")};
    f << repeated(constant("0"), 6);
    f << repeated(constant(""), 4);
    f << QList<Spec>{constant("N"), constant(""), constant(""), text("chave_nfe")};
    return {f};
}

// Several columns are written at two positions on purpose of the layout: bs_st, vlipi,
// CSTPisCofins and preco. Removing one as a duplicate would shift the fields behind it.
Layout item()
{
    QList<Spec> f{constant("PNM"), text("CodFortes"), number("cfop"), constant(""), text("CSTA"), text("cst"),
                   text("und"), number("qt"), number("total"), number("vlipi"), number("TipoTributacao"),
                   number("bsicms"), number("aliqicms"), number("bs_st"), number("TipoRecolhimento"),
                   number("TipoSubstituicao"), number("custo"), number("aliqst"), number("bs_st"), number("vlst")};
    f << repeated(constant("0"), 10);
    f << QList<Spec>{constant("3"), number("bsipi"), number("vlipi"), constant("49"), text("CSTPisCofins"),
                      text("CSTPisCofins"), number("preco"), number("preco")};
    return {f, true};
}

// Bound to the invoice cursor and not to the items: baseicms, aliquota and the VlIsentas and
// VlOutras columns exist only in the invoice queries. Each item of an invoice is therefore
// followed by the same INM values.
Layout itemTaxes(bool simpleRegime)
{
    QList<Spec> f{constant("INM"), number("total"), text("uf"), text("cfop"), constant(""), number("baseicms"),
                   number("aliquota"), number("vlicms"), number("VlIsentasICMS"), number("VlOutrasICMS"),
                   number("bsipi"), number("vlipi"), number("VlIsentasIPI"), number("VlOutrasIPI")};
    f << repeated(constant(simpleRegime ? "S" : "N"), 4);
    return {f, true};
}

// Reads the item row, like PNM, and repeats some of its values under another tag.
Layout itemSubstitution()
{
    return {{constant("SNM"), number("TipoSubstituicao"), number("custo"), number("aliqst"), number("bs_st"),
             constant("0"), constant("0"), number("vlst")}};
}

// The four queries of one direction. `invoices` and `items` must both select `chave`, share their
// filter and begin with the same order; the pointers refer to the constants above and own nothing.
struct Block
{
    const char *participants;
    const char *products;
    const char *invoices;
    const char *items;
};

} // namespace

// Failure is reported at two points, when the file cannot be opened and when it cannot be
// committed. The lines between them are written without a check of their own.
std::optional<Written> write(const Request &request, const QString &path, QString *reason)
{
    Written written;
    fixedrecord::Cuts cuts; // delimited fields are never cut
    // Every list is read a row at a time and written as it comes: a busy
    // month has some hundreds of thousands of rows.
    const auto period = [&](const char *sql) {
        // Every list of a block goes through here, so all share the same two dates, both included.
        // Each query must therefore use the names :inicio and :fim.
        return platform::sql::cursor(QString::fromLatin1(sql), {{"inicio", request.first}, {"fim", request.last}});
    };
    // With no company row the text is not "7", and the flags become "N".
    const bool simpleRegime = platform::sql::value(kCompany).toString() == u"7";

    // Each line goes into the file as it is laid out, in one buffer reused: a
    // busy month has some hundreds of thousands, and nothing reaches the
    // file's own name until the trailer is written.
    fixedrecord::WholeFile out(path);
    // `reason` may be null. The text comes from `out`, so this is of use only after one of its
    // calls has failed.
    const auto failed = [&]() -> std::optional<Written> {
        if (reason)
            *reason = out.reason();
        return std::nullopt;
    };
    if (!out.isOpen())
        return failed();
    QString line;
    line.reserve(1024);
    const QVariantList none;
    // Returns a reference to the shared buffer, good only until the next call: the caller must
    // write or copy the text before formatting again.
    const auto format = [&](const fixedrecord::Record &r, const QVariantList &row) -> const QString & {
        // Empties the text but keeps the reserved room, so later lines need no new allocation
        // unless they are longer.
        line.truncate(0);
        fixedrecord::formatInto(line, r, row, [] { return QString(); }, cuts);
        return line;
    };
    // Formatting, writing and counting stay together here; a line written any other way has to be
    // counted by hand, or the trailer will be wrong.
    const auto add = [&](const fixedrecord::Record &r, const QVariantList &row) {
        out.writeLine(format(r, row));
        ++written.records;
    };

    QList<Spec> cab{constant("CAB"), constant("16"), constant("Corvane - Sistemas"),
                    constant(request.today.toString(QStringLiteral("yyyyMMdd"))), constant("SUPORTE"),
                    constant(request.first.toString(QStringLiteral("yyyyMMdd"))),
                    constant(request.last.toString(QStringLiteral("yyyyMMdd")))};
    // The description is one more field at the end of the header, present only when a block
    // follows.
    if (request.incoming || request.outgoing) {
        const QString what = request.incoming && request.outgoing ? QStringLiteral("Saídas e Entradas de ")
                             : request.outgoing                   ? QStringLiteral("Saídas de ")
                                                                  : QStringLiteral("Entradas de ");
        // Named explicitly so that the month comes out in Portuguese on any machine.
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        // Month and year come from the first day alone, so a period running from March into April
        // is described as March.
        cab << constant(what + brazil.monthName(request.first.month(), QLocale::LongFormat) + u'/' +
                        QString::number(request.first.year()));
        add(bind({cab}), none);
    } else {
        // With neither direction chosen the file is just this header and the trailer, "TRA|2".
        add(bind({cab, true}), none);
    }

    const Layout par = participant();
    // The description is cut to 60 characters here because format does not cut delimited fields.
    const Layout pro{{constant("PRO"), text("CodFortes"),
                      text("descricao", "descricao", [](const QVariant &v) { return QVariant(platform::cutToChars(v.toString(), 60)); }),
                      number("codprod"), text("NomenclaturaMercosul"), text("und"), text("UndMedDIEF"),
                      text("UndMedCENFOP"), text("ClasificFiscalFortes"), text("GrupoFortes"), text("codgenero"),
                      text("ean13")}};
    // Reads the same product rows as PRO, so no second query is needed.
    const Layout oum{{constant("OUM"), text("CodFortes"), text("und"), number("UndEquivalenteFortes")}};
    const Layout nfm = invoiceHeader();
    const Layout pnm = item();
    const Layout inm = itemTaxes(simpleRegime);
    const Layout snm = itemSubstitution();

    // Runs once per chosen direction and adds to the same counters, so the totals in `written`
    // cover both.
    const auto writeBlock = [&](const Block &block) {
        const auto participants = period(block.participants);
        // Binding comes before the first row and holds for this cursor only, as another query may
        // have its columns in other places.
        const fixedrecord::Record parBound = bind(par, participants.get());
        while (participants->next()) {
            add(parBound, participants->row());
            ++written.participants;
        }
        // Every product line, then every unit line, of the same rows: the
        // unit lines wait as text. Each block defines the products its own
        // items name, so one both bought and sold is listed in both.
        const auto products = period(block.products);
        const fixedrecord::Record proBound = bind(pro, products.get());
        const fixedrecord::Record oumBound = bind(oum, products.get());
        // Unlike the other lists this one stays in memory, with one short text per product of the
        // block.
        QStringList units;
        while (products->next()) {
            add(proBound, products->row());
            // a copy of its own: the line's room stays with the line
            const QString &unit = format(oumBound, products->row());
            // A plain QString copy would share the buffer with `line`, and the next change to
            // `line` would then have to detach from it and lose the reserved room.
            units << QString(unit.constData(), unit.size());
        }
        for (const QString &unit : std::as_const(units)) {
            out.writeLine(unit);
            // These lines bypass `add`, since they are already formatted, so they are counted
            // here.
            ++written.records;
        }
        // One unit line exists per product, so their number is the number of products, though each
        // product adds two to `records`.
        written.products += int(units.size());
        const auto invoices = period(block.invoices);
        const auto items = period(block.items);
        // NFM and INM take their positions from the invoice cursor, PNM and SNM from the item
        // cursor. Each must later be given rows of that same cursor, or it would read the wrong
        // columns.
        const fixedrecord::Record nfmBound = bind(nfm, invoices.get());
        const fixedrecord::Record inmBound = bind(inm, invoices.get());
        const fixedrecord::Record pnmBound = bind(pnm, items.get());
        const fixedrecord::Record snmBound = bind(snm, items.get());
        const int invoiceKey = invoices->indexOf(QStringLiteral("chave"));
        const int itemKey = items->indexOf(QStringLiteral("chave"));
        // One item is read ahead and carried from invoice to invoice. With invoices 10, 11, 12 and
        // items of 10, 10, 12, invoice 10 takes two, 11 finds 12 waiting and takes none, and 12
        // takes it. An item that matched no invoice would stay current and keep every later
        // invoice from getting its items.
        bool item = items->next();
        while (invoices->next()) {
            const QVariantList &invoice = invoices->row();
            add(nfmBound, invoice);
            ++written.invoices;
            // Refers into the invoice row, which stays put while the item cursor advances.
            const QVariant &key = invoice.at(invoiceKey);
            // Both lists run in the invoices' order: this invoice's items come next.
            for (; item && items->value(itemKey) == key; item = items->next()) {
                const QVariantList &itemValues = items->row();
                // Each item gives three lines in this order, under the NFM written before the
                // loop: an invoice with two items takes seven lines.
                add(pnmBound, itemValues);
                add(inmBound, invoice);
                add(snmBound, itemValues);
                ++written.items;
            }
        }
    };
    // Incoming goes first when both are chosen; each block is complete before the next begins.
    if (request.incoming)
        writeBlock({kSuppliers, kIncomingProducts, kIncomingInvoices, kIncomingItems});
    if (request.outgoing)
        writeBlock({kCustomers, kOutgoingProducts, kOutgoingInvoices, kOutgoingItems});
    // The trailer counts the lines with itself, and ends the file without a break.
    ++written.records;
    // The count was raised just before, so it covers this line. One participant, one product and
    // one invoice with one item give CAB, PAR, PRO, OUM, NFM, PNM, INM and SNM, 8 lines, hence
    // "TRA|9".
    out.writeLine(QStringLiteral("TRA|") + QString::number(written.records), false);
    // Must follow the trailer: this is what puts the finished file at `path`, and any earlier exit
    // leaves that name untouched.
    if (!out.commit())
        return failed();
    return written;
}

} // namespace fortes
