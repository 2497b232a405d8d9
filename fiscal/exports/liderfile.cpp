/*
 * Builds the lines of the export in memory, in a fixed order: the company line, a pair of lines
 * for each supplier, then the products, the CFOP codes, and each invoice followed by its own
 * items. Each SQL text feeds one record layout, whose fields look their values up by lower-case
 * column name in a map of the current row. The small field helpers make these layouts and
 * `RowReader` fills the map. Invoices and items are read side by side from two open queries, so
 * their statements must keep the same filter and order. Nothing is written to disk here: the
 * caller gets the lines and the counts.
 */
#include "fiscal/exports/liderfile.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

using fixedrecord::Field;
using fixedrecord::Kind;

namespace lider {

namespace {

// Ordering before the limit makes the choice repeatable: with several companies in the table, the
// one with the lowest codempresa heads the file.
constexpr auto kCompany = R"(
select razaosocial, cnpj, cpfsocio1, uf, ie, codmuni_ibge_cont, ie_municipal, suframa
from cadempresa
order by codempresa
limit 1)";

// Every supplier, product and CFOP of an incoming invoice of the period, of any type.
constexpr auto kSuppliers = R"(
select codfornec, fornecedor, codpais, cgc, cpf, cei, nit, uf, ie, ie_st, codmunicipio, insc_municipal, suframa,
       cep, endereco, numero, complemento, bairro, cep_caixapostal, caixapostal, tel1, tel2
from cadfornec
where codfornec in (select codfornec from nfentradas
                    where dtentrada between :inicio and :fim and QtItens is not null)
order by codfornec)";

// The subquery with `in` lists a product once however many items name it. Products with the same
// description are put in order by codprod, so two runs over the same data give the same lines.
constexpr auto kProducts = R"(
select codprod, descricao, codgenero, cod_lst
from cadprod
where codprod in (select nfentradasitens.codprod
                  from nfentradas
                  join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
                  where nfentradas.dtentrada between :inicio and :fim
                    and nfentradas.QtItens is not null)
order by descricao, codprod)";

constexpr auto kCfops = R"(
select cfop, Descricao
from cadcfop
where cfop in (select cfop from nfentradas where dtentrada between :inicio and :fim and QtItens is not null)
order by Descricao, codcfop)";

// Narrower than the lists above, which take any tipo: a supplier can therefore have its lines
// without an invoice following. The filter and the first two order columns must stay equal to
// those of `kItems`, because `build` pairs the two results by walking them together.
constexpr auto kInvoices = R"(
select numtransent, codfornec, serie, numnota, dtemissao, dtentrada, cfop, vltotalnf, tipo_pgto, vldesconto, vlitens,
       tipofrete, vlfrete, vlseguro, vloutras, bsicms, vlicms, bs_st, vl_st, vlipi
from nfentradas
where tipo in ('A', 'AB') and dtentrada between :inicio and :fim
  and QtItens is not null
order by dtentrada, numtransent)";

// The items of those invoices, in the invoices' order. An item whose product
// is gone keeps its line, with the product's columns empty. The ICMS value is
// the base times the rate as a percentage, in decimals before its rounding.
constexpr auto kItems = R"(
select nfentradas.numtransent, nfentradasitens.codprod, nfentradasitens.prcompra, nfentradasitens.qtent,
       cadprod.und, nfentradasitens.vltotalnf, nfentradasitens.vldesc, cadprod.NomenclaturaMercosul, cadprod.cst,
       nfentradasitens.cfop, nfentradasitens.bsicms, nfentradasitens.aliqicms,
       round(cast(nfentradasitens.aliqicms as decimal(20, 6)) * cast(nfentradasitens.bsicms as decimal(20, 6))
             / 100, 2) vlicms,
       nfentradasitens.bs_st, nfentradasitens.aliqst, nfentradasitens.vlst, nfentradasitens.bsipi,
       nfentradasitens.aliqipi, nfentradasitens.vlipi
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
                    and nfentradasitens.numnota <=> nfentradas.numnota
left join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradas.tipo in ('A', 'AB') and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null
order by nfentradas.dtentrada, nfentradas.numtransent, nfentradasitens.codent)";

using Value = std::function<QVariant(const QVariantMap &)>;

// The name is lowered once, when the layout is made, and `RowReader` lowers its names too, so
// "NomenclaturaMercosul" finds its column whatever case the server reports. A name that is not in
// the row gives an invalid QVariant, not an error.
Value col(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return row.value(key); };
}

// An empty `value` means the field is read from the column of the same name; `number` and `date`
// below follow the same rule.
Field text(const char *name, Value value = {})
{
    return {QString::fromLatin1(name), Kind::Plain, 0, {}, value ? std::move(value) : col(name)};
}

// Strips the punctuation when the row is formatted, not when the layout is built, so one layout
// serves every row of its query.
Field clean(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return text(name, [key](const QVariantMap &row) { return QVariant(fixedrecord::withoutPunctuation(row.value(key))); });
}

Field number(const char *name, Value value = {})
{
    return {QString::fromLatin1(name), Kind::General, 0, QStringLiteral(","), value ? std::move(value) : col(name)};
}

Field constant(const char *text)
{
    return {QString(), Kind::Constant, 0, QString::fromLatin1(text), {}};
}

Field date(const char *name, Value value = {})
{
    return {QString::fromLatin1(name), Kind::Date, 8, QStringLiteral("ddMMyyyy"), value ? std::move(value) : col(name)};
}

// Keeps the place of a field for which no column is read, so that the fields after it stay at
// their positions.
Field empty()
{
    return constant("");
}

// Every layout shares the file name, the bars and the line ending given here; a change reaches all
// record types at once.
fixedrecord::Record record(QList<Field> fields)
{
    return {QStringLiteral("LiderEntradas.txt"), std::move(fields), QStringLiteral("|"), QStringLiteral("|"),
            QStringLiteral("CRLF")};
}

// Reads a dataset's rows into one map, reused: the fields and their keys are
// found once, and a row's values replace the last one's without new entries.
class RowReader
{
public:
    // The field pointers belong to the query, so a reader must not outlive it. `m_names` runs
    // parallel to `m_fields`, index by index.
    explicit RowReader(const platform::Query &q) : m_fields(q.fields())
    {
        for (const platform::Field *f : std::as_const(m_fields))
            m_names << f->fieldName().toLower();
    }
    // Returns a reference to the reader's own map, valid until the next call overwrites it. A
    // caller that adds keys of its own or keeps the row must take a copy.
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

// The map is copied out before the temporary reader goes, so the result stays valid after the
// query moves on. It looks the fields up anew each time, which the two long loops of invoices and
// items avoid with a kept `RowReader`.
QVariantMap rowOf(const platform::Query &q)
{
    return RowReader(q).read();
}

} // namespace

Built build(const QDate &first, const QDate &last)
{
    Built built;
    fixedrecord::Cuts cuts; // delimited fields are never cut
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
    // Binds the same two dates to each statement, both ends included, so all the lists speak of
    // one period.
    const auto period = [&](const char *sql) {
        return platform::sql::rows(sql, {{"inicio", first}, {"fim", last}});
    };

    const auto company = platform::sql::rows(kCompany);
    // With no company registered the map starts empty, yet the 0000 line is still added with the
    // period and the constants. The two dates go in under the keys that `date("inicio")` and
    // `date("fim")` look up.
    QVariantMap header = company->Eof() ? QVariantMap() : rowOf(*company);
    header.insert(QStringLiteral("inicio"), first);
    header.insert(QStringLiteral("fim"), last);
    add(record({constant("0000"), constant("LFPD"), constant("001"), constant("001"), constant("01"), date("inicio"),
                date("fim"), constant("1"), constant("0"), text("razaosocial"), clean("cnpj"), clean("cpfsocio1"),
                empty(), text("uf"), clean("ie"), text("codmuni_ibge_cont"), text("ie_municipal"), text("suframa")}),
        header);

    const auto suppliers = period(kSuppliers);
    const auto p0150 = record({constant("0150"), number("codfornec"), text("fornecedor"), text("codpais"),
                               clean("cgc"), clean("cpf"), clean("cei"), clean("nit"), text("uf"), clean("ie"),
                               clean("ie_st"), text("codmunicipio"), clean("insc_municipal"), clean("suframa")});
    const auto p0175 = record({constant("0175"), clean("cep"), text("endereco"), clean("numero"), text("complemento"),
                               text("bairro"), text("cep_caixapostal"), text("caixapostal"), clean("tel1"),
                               clean("tel2")});
    for (; !suppliers->Eof(); suppliers->Next()) {
        // One row feeds both supplier lines, so three suppliers give six lines while
        // `built.suppliers` says 3.
        const QVariantMap row = rowOf(*suppliers);
        add(p0150, row);
        add(p0175, row);
        ++built.suppliers;
    }

    const auto products = period(kProducts);
    const auto p0200 =
        record({constant("0200"), number("codprod"), text("descricao"), text("codgenero"), text("cod_lst")});
    for (; !products->Eof(); products->Next()) {
        add(p0200, rowOf(*products));
        ++built.products;
    }

    const auto cfops = period(kCfops);
    const auto p0400 = record({constant("0400"), number("cfop"), text("descricao")});
    for (; !cfops->Eof(); cfops->Next()) {
        add(p0400, rowOf(*cfops));
        ++built.cfops;
    }

    const auto invoices = period(kInvoices);
    const auto items = period(kItems);
    const auto c020 = record({constant("C020"), constant("0"), constant("1"), number("codfornec"), constant("01"),
                              constant("00"), text("serie"), number("numnota"), date("dtemissao"), date("dtentrada"),
                              text("cfop"), number("vltotalnf"), number("tipo_pgto"), number("vldesconto"),
                              number("vlitens"), number("tipofrete"), number("vlfrete"), number("vlseguro"),
                              number("vloutras"), number("bsicms"), number("vlicms"), number("bs_st"),
                              number("vl_st"), number("vlipi"), empty()});
    const auto c300 = record({constant("C300"), number("item"), number("codprod"), number("prcompra"),
                              number("qtent"), text("und"), number("vltotalnf"), number("vldesc"), constant("1"),
                              text("NomenclaturaMercosul"), empty(), empty(), text("cst"), text("cfop"),
                              number("bsicms"), number("aliqicms"), number("vlicms"), number("bs_st"),
                              number("aliqst"), number("vlst"), empty(), number("bsipi"), number("aliqipi"),
                              number("vlipi")});
    // Both readers are made once, before the loops, and refer to the queries' current rows: `read`
    // has to come before the matching `Next`.
    RowReader invoiceRow(*invoices);
    RowReader itemRow(*items);
    // The field object stays the same while its value follows the items' cursor, so the inner loop
    // can compare keys before it reads a whole row.
    const platform::Field &itemKey = items->FieldByName(QStringLiteral("numtransent"));
    for (; !invoices->Eof(); invoices->Next()) {
        // A reference is enough here, since this reader is not asked again until the next invoice.
        const QVariantMap &invoice = invoiceRow.read();
        add(c020, invoice);
        ++built.invoices;
        const QVariant key = invoice.value(QStringLiteral("numtransent"));
        // Numbering restarts with each invoice. With invoices 10 and 12 and items of 10, 10 and
        // 12, the lines are C020, C300 item 1, C300 item 2, C020, C300 item 1. An invoice without
        // items has its C020 alone, and the items' cursor stays where it is for the next one.
        int item = 0;
        // Both lists run in the invoices' order: the items of this one come next.
        for (; !items->Eof() && itemKey.value() == key; items->Next()) {
            // A copy, so that the item number, which is no column of the query, does not enter the
            // reader's reused map.
            QVariantMap row = itemRow.read();
            row.insert(QStringLiteral("item"), ++item);
            add(c300, row);
            ++built.items;
        }
    }
    return built;
}

} // namespace lider
