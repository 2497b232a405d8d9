/*
 * Turns a declaration request and four kinds of database data into text lines held in memory;
 * nothing is written to disk here. The helpers describe fields as a width plus a function that
 * takes its value from a row map, and fixedrecord::format applies such a description to one row to
 * give one line. A single company row feeds the first two records and also the registration in the
 * closing one. Products follow, then a pair of lines for each invoice, all appended to the same
 * list in file order. The closing line counts that list, so it has to be added last.
 */
#include "fiscal/exports/dieffile.h"

#include "platform/data/columntext.h"
#include "platform/data/query.h"

#include <stdexcept>

using fixedrecord::Field;
using fixedrecord::Kind;

namespace dief {

namespace {

// Only the company with the lowest codempresa is declared, however many the table holds.
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";
// No period or movement filter applies: every row of cadprod becomes a PRD line, in order of
// description.
constexpr auto kProducts = "select * from cadprod order by descricao";
// Simple-remittance invoices of the period, with their supplier. The total
// is cut at the cent as the decimal it is: 19,99 is 1999 cents, never 1998
// from 19,98999...
constexpr auto kInvoices = R"(
select cadfornec.cgc, cadfornec.cpf, cadfornec.ie, cadfornec.fornecedor, cadfornec.uf, cadfornec.suframa,
       truncate(cast(nfentradas.vltotalnf as decimal(20, 6)), 2) * 100 centavos
from nfentradas
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where nfentradas.tipo = 'A' and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null
order by nfentradas.dtentrada)";

// Each character in `characters` is removed wherever it stands, not the string as a whole:
// "12.345-6" with ".-" gives "123456". The text is taken by value, so the caller's copy keeps its
// punctuation.
QString without(QString text, const QString &characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// Takes the current row out as a map of its own, so it can still be read after the query moves on.
// Keys are lowered here and names are lowered in str and col, which is why the mixed spellings
// used below find their columns. Of two columns with the same name, the later one wins.
QVariantMap rowOf(const platform::Query &q)
{
    QVariantMap row;
    for (const platform::Field *f : q.fields())
        row.insert(f->fieldName().toLower(), f->value());
    return row;
}

// A column that the row lacks reads as empty text, with no error.
QString str(const QVariantMap &row, const char *name)
{
    return row.value(QString::fromLatin1(name).toLower()).toString();
}

// The key is lowered once, when the layout is built, and not again for each row. The returned
// function holds its own copy, so it outlives `name`.
std::function<QVariant(const QVariantMap &)> col(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return row.value(key); };
}

// Cut to its width and padded to it: the records have no separators, so a
// longer text would move every field after it.
Field text(const char *name, int width, std::function<QVariant(const QVariantMap &)> value = {}, QChar fill = u' ')
{
    // With no `value` given, the field's name doubles as the column it reads.
    return {QString::fromLatin1(name), Kind::Text, width, {}, value ? std::move(value) : col(name), fill};
}

// Cut to its width, not padded: a registration or a state shorter than its
// field is written as it is.
Field cutOnly(const char *name, int width, std::function<QVariant(const QVariantMap &)> value = {})
{
    return {QString::fromLatin1(name), Kind::Tail, width, {}, value ? std::move(value) : col(name)};
}

// The text as stored, neither cut nor padded.
Field asStored(const char *name, std::function<QVariant(const QVariantMap &)> value = {})
{
    return {QString::fromLatin1(name), Kind::Padded, 0, {}, value ? std::move(value) : col(name)};
}

// The width is the text's own length, so a longer or shorter text moves the fields after it.
Field constant(const QString &text)
{
    return {QString(), Kind::Constant, int(text.size()), text, {}};
}

// The day is captured by value and the row ignored: the period comes from the request, not from a
// column.
Field date(const QString &name, const QDate &day)
{
    return {name, Kind::Date, 8, QStringLiteral("yyyyMMdd"), [day](const QVariantMap &) { return QVariant(day); }};
}

// Parentheses become underscores and keep their places, while hyphens go: "(85)3222-1234" gives
// "_85_32221234", just the 12 characters of the phone fields.
QString phone(const QString &text)
{
    QString s = text;
    s.replace(u'(', u'_').replace(u')', u'_');
    return s.remove(u'-');
}

} // namespace

// The regime is checked before any line is built, so a bad one throws without a single call to
// `progress`.
Built build(const Declaration &d, const std::function<void(int done, int total)> &progress)
{
    Built built;
    platform::Query company(nullptr);
    company.setSql(QString::fromLatin1(kCompany));
    company.Open();
    const QVariantMap c = rowOf(company);
    // Stripped once and used both in EMP and in the closing line, so the two agree.
    const QString ie = without(str(c, "ie"), QStringLiteral(".-"));
    bool numeric = false;
    // `numeric` tells a stored 0 from text that is no number, as toInt gives 0 for both. Empty
    // text is not a number either and also throws.
    const int regime = str(c, "regrecolhimento").trimmed().toInt(&numeric);
    if (!numeric)
        throw std::runtime_error(QStringLiteral("'%1' não é um regime de recolhimento válido.")
                                     .arg(str(c, "regrecolhimento"))
                                     .toStdString());
    // Only an exact "N" selects the zeros; any other value, an empty one included, takes the
    // percentage and date.
    const bool fdi = str(c, "PROVIN_FDI") != u"N";
    // The percentage loses its points and is followed directly by the eight digits of the expiry
    // date.
    const QString fdiText = fdi ? without(str(c, "PERC_FDI"), QStringLiteral(".")) +
                                      c.value(QStringLiteral("dt_venc_fdi")).toDate().toString(QStringLiteral("yyyyMMdd"))
                                : QStringLiteral("0000000000000");
    // Start of the label handed to format with each line, completed by the record and, for
    // products and invoices, by what identifies the row.
    const QString label = QStringLiteral("DIEF.txt, ");
    // The widths some fields are cut to are the file's layout, nothing to tell.
    fixedrecord::Cuts cuts;
    // The list order is the layout, since nothing separates the fields on the line. Values from
    // the request or computed above go in as constants; the others are read from the company row.
    // The regime is padded to two digits, 3 becoming "03".
    const fixedrecord::Record emp{
        QStringLiteral("EMP"),
        {constant(QStringLiteral("EMP")),
         cutOnly("ie", 9, [ie](const QVariantMap &) { return QVariant(ie); }),
         text("razaosocial", 60),
         constant(QStringLiteral("%1").arg(regime, 2, 10, QLatin1Char('0'))),
         date(QStringLiteral("inicio"), d.first), date(QStringLiteral("fim"), d.last),
         constant(d.inventory ? QStringLiteral("3") : QStringLiteral("1")),
         constant(d.rectifying ? QStringLiteral("02") : QStringLiteral("01")), constant(d.reason),
         asStored("contribuinteipi"), asStored("substituto"), asStored("PROVIN_FDI"),
         constant(fdiText), text("CodTransmissorSefaz", 20),
         text("email", 50,
              [](const QVariantMap &r) { return QVariant(str(r, "email").trimmed()); }),
         constant(QStringLiteral("400"))}};
    // The accountant's data sits in the company's own row, so this record is formatted from `c`
    // too. Postal code and municipality are filled with zeros where the other padded fields take
    // spaces; a municipality of 2304400 goes out as 23044.
    const fixedrecord::Record ctd{
        QStringLiteral("CTD"),
        {constant(QStringLiteral("CTD")),
         asStored("cpfcont", [](const QVariantMap &r) { return QVariant(without(str(r, "cpfcont"), QStringLiteral("-."))); }),
         constant(QStringLiteral("   3")), text("contador", 40),
         text("crccont", 15, [](const QVariantMap &r) { return QVariant(without(str(r, "crccont"), QStringLiteral("/-."))); }),
         text("enderecocont", 40), text("numerocont", 5), text("complementocont", 20), text("bairrocont", 15),
         text("cepcont", 8, [](const QVariantMap &r) { return QVariant(without(str(r, "cepcont"), QStringLiteral(".-"))); },
              u'0'),
         // The state's program takes the municipality's first five digits.
         text("codmuni_ibge_cont", 5, [](const QVariantMap &r) { return QVariant(platform::cutToChars(str(r, "codmuni_ibge_cont"), 5)); },
              u'0'),
         cutOnly("ufcont", 2),
         text("emailcont", 50, [](const QVariantMap &r) { return QVariant(str(r, "emailcont").trimmed()); }),
         text("telcont", 12, [](const QVariantMap &r) { return QVariant(phone(str(r, "telcont"))); }),
         text("faxcont", 12, [](const QVariantMap &r) { return QVariant(phone(str(r, "faxcont"))); })}};
    built.lines << fixedrecord::format(emp, c, label + QStringLiteral("EMP"), cuts);
    built.lines << fixedrecord::format(ctd, c, label + QStringLiteral("CTD"), cuts);

    // Kept as a list apart from the record because one field depends on the company.
    QList<Field> prdFields{constant(QStringLiteral("PRD")), text("codprod", 30),
                           text("descricao", 60), text("und", 2),
                           text("tipo", 1, [](const QVariantMap &r) {
                               // Resale wins over the rate, so a product with "S" is "1" whatever
                               // its percentage.
                               if (str(r, "revenda") == u"S")
                                   return QVariant(QStringLiteral("1"));
                               // A missing percentage reads as 0 and gives "2"; one of 17 gives
                               // "3".
                               return QVariant(r.value(QStringLiteral("percdebicms")).toDouble() == 0
                                                   ? QStringLiteral("2")
                                                   : QStringLiteral("3"));
                           })};
    // Decided by the company and not by the product, so all PRD lines share one layout. The field
    // is added last and leaves the positions before it unchanged.
    if (str(c, "contribuinteipi") == u"S")
        prdFields << text("NomenclaturaMercosul", 20);
    const fixedrecord::Record prd{QStringLiteral("PRD"), prdFields};
    platform::Query products(nullptr);
    products.setSql(QString::fromLatin1(kProducts));
    products.Open();
    const int total = products.RecordCount();
    // Called even for an empty table, so a callback must cope with a total of 0.
    if (progress)
        progress(0, total);
    for (products.First(); !products.Eof(); products.Next()) {
        const QVariantMap row = rowOf(products);
        built.lines << fixedrecord::format(prd, row, label + QStringLiteral("PRD codprod ") + str(row, "codprod"),
                                           cuts);
        ++built.products;
        if (progress)
            progress(built.products, total);
    }

    // One such line is written per invoice, so a supplier with several invoices in the period
    // appears several times.
    const fixedrecord::Record par{
        QStringLiteral("PAR"),
        {constant(QStringLiteral("PAR02")),
         text(
             "cgc", 14,
             [](const QVariantMap &r) {
                 const QString cgc = without(str(r, "cgc"), QStringLiteral("/-."));
                 // The test comes after the punctuation is removed, so a cgc of nothing but
                 // punctuation also gives way to the cpf. The shorter cpf is then filled with
                 // zeros to 14.
                 return QVariant(!cgc.isEmpty() ? cgc
                                                : without(str(r, "cpf"), QStringLiteral("/-.")));
             },
             u'0'),
         text("ie", 20,
              [](const QVariantMap &r) {
                  return QVariant(without(str(r, "ie"), QStringLiteral("/-.")));
              }),
         text("fornecedor", 60), text("uf", 2), text("suframa", 14)}};
    // The field is labelled vltotalnf but reads `centavos`, which the query has already turned
    // into whole cents.
    const fixedrecord::Record tot{QStringLiteral("TOT"),
                                  {constant(QStringLiteral("TOT")),
                                   {QStringLiteral("vltotalnf"), Kind::Number, 15, QString(15, u'0'), col("centavos")}}};
    platform::Query invoices(nullptr);
    invoices.setSql(QString::fromLatin1(kInvoices));
    invoices.bind(QStringLiteral("inicio"), d.first).bind(QStringLiteral("fim"), d.last).Open();
    for (invoices.First(); !invoices.Eof(); invoices.Next()) {
        const QVariantMap row = rowOf(invoices);
        const QString which = label + QStringLiteral("PAR ") + str(row, "fornecedor");
        // TOT carries no key of its own, so it must directly follow the PAR it belongs to.
        built.lines << fixedrecord::format(par, row, which, cuts);
        built.lines << fixedrecord::format(tot, row, which, cuts);
        ++built.invoices;
    }
    // The blank line appears only after invoices, and counts. With three products and one invoice
    // there are EMP, CTD, 3 PRD, PAR, TOT and the blank, 8 lines, so the closing line ends in 9.
    if (built.invoices > 0)
        built.lines << QString();
    // The count of the file's lines, this one included.
    built.lines << QStringLiteral("FIM") + ie + QString::number(built.lines.size() + 1);
    return built;
}

} // namespace dief
