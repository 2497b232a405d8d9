/*
 * Writes one master table to one fixed-width text file. `sourceOf` ties together a record layout,
 * the statement that feeds it and the column that identifies a row; `writeFile` counts the rows,
 * reads them again through a cursor and formats them one by one into the output, which is
 * committed at the end. Fields take their values by position, so the order of columns in a
 * statement and the positions in its layout are one contract: changing either alone puts values in
 * the wrong fields without any error.
 */
#include "fiscal/exports/syspdvfiles.h"

#include "app/tfrmmodelo.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

using fixedrecord::Field;
using fixedrecord::Kind;

namespace syspdv {

namespace {

// Thirteen characters: ten digits, the point and two decimals. It serves as the picture of a money
// field and, passed to `constant`, as the literal text of a zero amount.
const QString Amount = QStringLiteral("0000000000.00");

// Each file's statement names the columns it writes, in the order of the
// file's own column enum below, so that every field reads its value from the
// row by position: a catalogue has a hundred thousand rows.
using Value = std::function<QVariant(const QVariantList &row)>;

// For a value that has to be worked out from the row; the overload below just names a column. The
// enums of columns are unscoped, so their names convert to int and choose that second overload.
Field text(const char *name, int width, Value value)
{
    Field f{QString::fromLatin1(name), Kind::Text, width};
    f.valueAt = std::move(value);
    return f;
}

Field text(const char *name, int width, int column)
{
    Field f{QString::fromLatin1(name), Kind::Text, width};
    f.column = column;
    return f;
}

// Used here for the name that closes a line, in the groups and subgroups files.
Field tail(const char *name, int width, int column)
{
    Field f{QString::fromLatin1(name), Kind::Tail, width};
    f.column = column;
    return f;
}

// The picture also sets the width, so the two cannot disagree: "000" makes a field of three
// characters and "0000.00" one of seven.
Field number(const char *name, const QString &picture, int column)
{
    Field f{QString::fromLatin1(name), Kind::Number, int(picture.size()), picture};
    f.column = column;
    return f;
}

Field constant(const QString &text)
{
    return {QString(), Kind::Constant, int(text.size()), text};
}

// The width is fixed at 8, so a picture must come to eight characters. 5 March 2024 is 20240305
// with "yyyyMMdd" and 05032024 with "ddMMyyyy"; the products file uses both.
Field date(const char *name, const char *picture, int column)
{
    Field f{QString::fromLatin1(name), Kind::Date, 8, QString::fromLatin1(picture)};
    f.column = column;
    return f;
}

// The column number is captured by value, since the function lives on in the layout after this
// call returns. A null column becomes an empty text through `toString`.
Value folded(int column)
{
    return [column](const QVariantList &row) { return QVariant(TfrmModelo::StripAccents(row.at(column).toString())); };
}

// Like `folded`, but for codes and telephone numbers, whose mask characters would use up the
// field's width.
Value bare(int column)
{
    return [column](const QVariantList &row) {
        return QVariant(TfrmModelo::StripPunctuation(row.at(column).toString()));
    };
}

Field trimmed(const char *name, int width, int column)
{
    Field f = text(name, width, column);
    f.trimmed = true;
    return f;
}

namespace customer {
// Must follow the select list for customers in `sourceOf`, from codcli at 0 to limcred at 11. A
// new column goes into both at the same place.
enum Column { codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, limcred };
}

fixedrecord::Record customers()
{
    using namespace customer;
    return {QStringLiteral("SYSPCLI.TXT"),
            {number("codcli", QStringLiteral("000000000000000"), codcli),
             text("cliente", 40, folded(cliente)),
             // A CPF of its mask's characters alone ("   .   .   -  ") is as
             // empty as none: the CNPJ goes in its place.
             text("cpf", 14,
                  [](const QVariantList &row) {
                      // Stripping comes before the test, because the raw text of an unfilled mask
                      // is not empty. The result is digits without a mask whichever of the two
                      // documents is taken.
                      const QString document = TfrmModelo::StripPunctuation(row.at(cpf).toString());
                      return QVariant(!document.isEmpty() ? document
                                                          : TfrmModelo::StripPunctuation(row.at(cnpj).toString()));
                  }),
             text("endereco", 45,
                  [](const QVariantList &row) {
                      // Street and number share one field: "RUA A" and "10" give "RUA A, 10". The
                      // 45 characters hold both, so with a long street it is the number, at the
                      // end, that is cut.
                      return QVariant(TfrmModelo::StripAccents(row.at(endereco).toString()) + QStringLiteral(", ") +
                                      row.at(numero).toString());
                  }),
             text("bairro", 15, folded(bairro)), text("cidade", 20, folded(cidade)), text("uf", 2, folded(uf)),
             text("cep", 8, bare(cep)), text("tel1", 12, bare(tel1)), number("limcred", Amount, limcred),
             constant(Amount), constant(QStringLiteral("00"))}};
}

// Positions 0 and 1 are codprod and ean13 in the statement of `sourceOf`. The code has the same
// fourteen-digit picture as in the products file.
fixedrecord::Record auxiliaryCodes()
{
    return {QStringLiteral("SYSPAUX.TXT"),
            {number("codprod", QStringLiteral("00000000000000"), 0), trimmed("ean13", 20, 1)}};
}

fixedrecord::Record groups()
{
    return {QStringLiteral("SYSPGRP.TXT"),
            {number("coddepto", QStringLiteral("00"), 0), number("codsecao", QStringLiteral("000"), 1),
             tail("secao", 30, 2)}};
}

fixedrecord::Record sections()
{
    return {QStringLiteral("SYSPSEC.TXT"),
            {number("coddepto", QStringLiteral("00"), 0), trimmed("departamento", 30, 1)}};
}

// The three codes give the whole path of department, section and subsection, so a line can be
// placed without reading the other files.
fixedrecord::Record subGroups()
{
    return {QStringLiteral("SYSPSBG.TXT"),
            {number("coddepto", QStringLiteral("00"), 0), number("codsecao", QStringLiteral("000"), 1),
             number("codsubsecao", QStringLiteral("000"), 2), tail("SubSecao", 30, 3)}};
}

namespace product {
// The order of the select list for products in `sourceOf`, not the order of the fields in the
// line. The layout picks from it freely and takes some columns several times, such as punit and
// dtultcusto.
enum Column {
    codprod, descricao, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco, estoqueminimo, estoqueideal,
    codfornec, dtultcusto, und, pcusto, EnviaBalanca, perlucro, dtcadastro, peso
};
}

fixedrecord::Record products()
{
    using namespace product;
    const QString price = Amount;
    // The place of a field is the sum of the widths before it, so every constant counts, blanks
    // included. The code takes 14 characters and the description 45 and then 20, which makes
    // codsecao start after 79. Removing or resizing one entry shifts everything that follows it.
    QList<Field> f{number("codprod", QStringLiteral("00000000000000"), codprod),
                   trimmed("descricao", 45, descricao),
                   trimmed("descricao", 20, descricao),
                   number("codsecao", QStringLiteral("00"), codsecao),
                   constant(QStringLiteral("N")),
                   // Stored with their expected length; padded so a shorter one cannot shift the line.
                   text("TributECF", 3, TributECF),
                   text("PesoVariavel", 1, PesoVariavel),
                   constant(QStringLiteral("00")),
                   constant(QStringLiteral("00.00").repeated(4)),
                   number("punit", price, punit),
                   number("vlmenorpreco", price, vlmenorpreco),
                   constant(QStringLiteral("365NS")),
                   number("estoqueminimo", price, estoqueminimo),
                   number("estoqueideal", price, estoqueideal),
                   number("codfornec", QStringLiteral("0000"), codfornec),
                   number("punit", price, punit),
                   number("vlmenorpreco", price, vlmenorpreco),
                   number("punit", price, punit),
                   number("vlmenorpreco", price, vlmenorpreco),
                   constant(QStringLiteral("AP") + Amount),
                   date("dtultcusto", "yyyyMMdd", dtultcusto),
                   constant(QStringLiteral("1")),
                   text("und", 3, und),
                   constant(QStringLiteral("N")),
                   number("pcusto", price, pcusto),
                   constant(QStringLiteral("NNSON")),
                   text("EnviaBalanca", 1, EnviaBalanca),
                   constant(QStringLiteral("N")),
                   number("perlucro", QStringLiteral("0000.00"), perlucro),
                   number("perlucro", QStringLiteral("0000.00"), perlucro),
                   number("perlucro", QStringLiteral("0000.00"), perlucro),
                   constant(QStringLiteral("A")),
                   date("dtcadastro", "ddMMyyyy", dtcadastro),
                   constant(QString(8, u' ')),
                   date("dtultcusto", "ddMMyyyy", dtultcusto),
                   date("dtultcusto", "ddMMyyyy", dtultcusto),
                   date("dtultcusto", "ddMMyyyy", dtultcusto),
                   constant(QStringLiteral("N") + QString(20, u' ')),
                   constant(QStringLiteral("000000.00000000.00000000") + Amount + QStringLiteral("000000.00")),
                   number("peso", QStringLiteral("00000.000"), peso),
                   number("peso", QStringLiteral("00000.000"), peso)};
    return {QStringLiteral("SYSPPRO.TXT"), f};
}

// The three parts are made together for one file and only make sense together; `key` has to be
// among the columns of `sql`, because `writeFile` looks up its position there.
struct Source
{
    fixedrecord::Record record;
    QString sql;
    QString key; // the column that names a row in the report of cut fields
};

// Each file reads only the columns it writes (a product row has some 180), in
// the order of its columns above.
Source sourceOf(File file)
{
    switch (file) {
    case File::Customers:
        return {customers(),
                QStringLiteral("select codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, "
                               "limcred from cadcliente order by codcli"),
                QStringLiteral("codcli")};
    // Null and blank barcodes are left out, so this file can have fewer lines than the products
    // file.
    case File::AuxiliaryCodes:
        return {auxiliaryCodes(),
                QStringLiteral("select codprod, ean13 from cadprod where trim(ifnull(ean13, '')) <> '' order by codprod"),
                QStringLiteral("codprod")};
    case File::Groups:
        return {groups(), QStringLiteral("select coddepto, codsecao, secao from cadsecao order by codsecao"),
                QStringLiteral("codsecao")};
    case File::Products:
        return {products(),
                QStringLiteral("select codprod, descricao, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco, "
                               "estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca, "
                               "perlucro, dtcadastro, peso from cadprod order by codprod"),
                QStringLiteral("codprod")};
    case File::Sections:
        return {sections(), QStringLiteral("select coddepto, departamento from caddepartamento order by coddepto"),
                QStringLiteral("coddepto")};
    case File::SubGroups:
        return {subGroups(),
                QStringLiteral("select CodDepto, CodSecao, CodSubSecao, SubSecao from cadsubsecao order by CodSubSecao"),
                QStringLiteral("CodSubSecao")};
    }
    // Each value of `File` returns from its own case; this is reached only by a number cast to the
    // enum from outside its values.
    return {};
}

} // namespace

// Takes the name from the layout itself, so it is always the one `writeFile` uses; no query runs
// for it.
QString fileName(File file)
{
    return sourceOf(file).record.fileName;
}

Written writeFile(File file, const QString &folder, const std::function<void(int, int)> &progress)
{
    const Source source = sourceOf(file);
    const QString path = QDir(folder).filePath(source.record.fileName);
    fixedrecord::WholeFile out(path);
    // Captures `out` by reference and asks for the reason when called, so the same function
    // reports a failed opening and a failed commit, each with its own cause.
    const auto failed = [&] {
        return std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, out.reason()).toStdString());
    };
    if (!out.isOpen())
        throw failed();
    // The bar's range is the rows the file will have; the rows themselves
    // come as the server sends them, as text, most of it written to the file
    // as it comes.
    const auto counted = platform::sql::rows(QStringLiteral("select count(*) from (%1) as linhas").arg(source.sql));
    const int total = counted->fieldAt(0).value().toInt();
    const auto rows = platform::sql::textCursor(source.sql);
    if (progress)
        progress(0, total);
    Written written;
    // One line, reused: a catalogue has a hundred thousand rows.
    QByteArray line;
    line.reserve(512);
    const QString label = source.record.fileName + QStringLiteral(", ") + source.key + u' ';
    const int keyColumn = rows->indexOf(source.key);
    // Handed over as a function so that the text is put together only when asked for. For product
    // 123 it reads "SYSPPRO.TXT, codprod 123", taken from the row the cursor is on.
    const std::function<QString()> rowLabel = [&]() -> QString { return label + rows->value(keyColumn).toString(); };
    int shownPercent = 0;
    while (rows->next()) {
        // Emptied before each row, because `formatInto` is given the same buffer every time;
        // without this a line would carry the previous ones along.
        line.truncate(0);
        fixedrecord::formatInto(line, source.record, *rows, rowLabel, written.cuts);
        out.writeEncoded(line);
        ++written.records;
        // The bar moves by whole percents, not at each of a hundred thousand rows
        // (a count of rows: not a money figure).
        const int percent = total > 0 ? int(qint64(written.records) * 100 / total) : 100;
        if (progress && (percent != shownPercent || written.records == total)) {
            shownPercent = percent;
            // Rows added since the count push the total up with them: at row 101 of a counted 100
            // the call is (101, 101), so the done part never exceeds the total.
            progress(written.records, std::max(total, written.records));
        }
    }
    // Another workstation took rows out meanwhile: the bar still ends full.
    if (progress && written.records < total)
        progress(written.records, written.records);
    // The file counts as written only after this succeeds. An exception on the way, from the
    // cursor for instance, leaves without reaching it.
    if (!out.commit())
        throw failed();
    return written;
}

} // namespace syspdv
