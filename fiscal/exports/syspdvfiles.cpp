#include "fiscal/exports/syspdvfiles.h"

#include "app/tfrmmodelo.h"
#include "platform/data/query.h"

#include <QDir>

using fixedrecord::Field;
using fixedrecord::Kind;

namespace syspdv {

namespace {

const QString Amount = QStringLiteral("0000000000.00");

std::function<QVariant(const QVariantMap &)> column(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return row.value(key); };
}

std::function<QVariant(const QVariantMap &)> folded(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return QVariant(TfrmModelo::StripAccents(row.value(key).toString())); };
}

std::function<QVariant(const QVariantMap &)> bare(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) {
        return QVariant(TfrmModelo::StripPunctuation(row.value(key).toString()));
    };
}

std::function<QVariant(const QVariantMap &)> trimmed(const char *name)
{
    const QString key = QString::fromLatin1(name).toLower();
    return [key](const QVariantMap &row) { return QVariant(row.value(key).toString().trimmed()); };
}

Field text(const char *name, int width, std::function<QVariant(const QVariantMap &)> value)
{
    return {QString::fromLatin1(name), Kind::Text, width, {}, std::move(value)};
}

Field number(const char *name, const QString &picture)
{
    return {QString::fromLatin1(name), Kind::Number, int(picture.size()), picture, column(name)};
}

Field constant(const QString &text)
{
    return {QString(), Kind::Constant, int(text.size()), text, {}};
}

Field date(const char *name, const char *picture)
{
    return {QString::fromLatin1(name), Kind::Date, 8, QString::fromLatin1(picture), column(name)};
}

fixedrecord::Record customers()
{
    return {QStringLiteral("SYSPCLI.TXT"),
            {number("codcli", QStringLiteral("000000000000000")),
             text("cliente", 40, folded("cliente")),
             text("cpf", 14,
                  [](const QVariantMap &row) {
                      const QString cpf = TfrmModelo::StripPunctuation(row.value(QStringLiteral("cpf")).toString());
                      return QVariant(!row.value(QStringLiteral("cpf")).toString().isEmpty()
                                          ? cpf
                                          : TfrmModelo::StripPunctuation(row.value(QStringLiteral("cnpj")).toString()));
                  }),
             text("endereco", 45,
                  [](const QVariantMap &row) {
                      return QVariant(TfrmModelo::StripAccents(row.value(QStringLiteral("endereco")).toString()) +
                                      QStringLiteral(", ") + row.value(QStringLiteral("numero")).toString());
                  }),
             text("bairro", 15, folded("bairro")), text("cidade", 20, folded("cidade")),
             text("uf", 2, folded("uf")), text("cep", 8, bare("cep")), text("tel1", 12, bare("tel1")),
             number("limcred", Amount), constant(Amount), constant(QStringLiteral("00"))}};
}

fixedrecord::Record auxiliaryCodes()
{
    return {QStringLiteral("SYSPAUX.TXT"),
            {number("codprod", QStringLiteral("00000000000000")), text("ean13", 20, trimmed("ean13"))}};
}

fixedrecord::Record groups()
{
    return {QStringLiteral("SYSPGRP.TXT"),
            {number("coddepto", QStringLiteral("00")), number("codsecao", QStringLiteral("000")),
             {QStringLiteral("secao"), Kind::Tail, 30, {}, column("secao")}}};
}

fixedrecord::Record sections()
{
    return {QStringLiteral("SYSPSEC.TXT"),
            {number("coddepto", QStringLiteral("00")), text("departamento", 30, trimmed("departamento"))}};
}

fixedrecord::Record subGroups()
{
    return {QStringLiteral("SYSPSBG.TXT"),
            {number("coddepto", QStringLiteral("00")), number("codsecao", QStringLiteral("000")),
             number("codsubsecao", QStringLiteral("000")),
             {QStringLiteral("SubSecao"), Kind::Tail, 30, {}, column("subsecao")}}};
}

fixedrecord::Record products()
{
    const QString price = Amount;
    QList<Field> f{number("codprod", QStringLiteral("00000000000000")),
                   text("descricao", 45, trimmed("descricao")),
                   text("descricao", 20, trimmed("descricao")),
                   number("codsecao", QStringLiteral("00")),
                   constant(QStringLiteral("N")),
                   // Stored with their expected length; padded so a shorter one cannot shift the line.
                   text("TributECF", 3, column("TributECF")),
                   text("PesoVariavel", 1, column("PesoVariavel")),
                   constant(QStringLiteral("00")),
                   constant(QStringLiteral("00.00").repeated(4)),
                   number("punit", price),
                   number("vlmenorpreco", price),
                   constant(QStringLiteral("365NS")),
                   number("estoqueminimo", price),
                   number("estoqueideal", price),
                   number("codfornec", QStringLiteral("0000")),
                   number("punit", price),
                   number("vlmenorpreco", price),
                   number("punit", price),
                   number("vlmenorpreco", price),
                   constant(QStringLiteral("AP") + Amount),
                   date("dtultcusto", "yyyyMMdd"),
                   constant(QStringLiteral("1")),
                   text("und", 3, column("und")),
                   constant(QStringLiteral("N")),
                   number("pcusto", price),
                   constant(QStringLiteral("NNSON")),
                   text("EnviaBalanca", 1, column("EnviaBalanca")),
                   constant(QStringLiteral("N")),
                   number("perlucro", QStringLiteral("0000.00")),
                   number("perlucro", QStringLiteral("0000.00")),
                   number("perlucro", QStringLiteral("0000.00")),
                   constant(QStringLiteral("A")),
                   date("dtcadastro", "ddMMyyyy"),
                   constant(QString(8, u' ')),
                   date("dtultcusto", "ddMMyyyy"),
                   date("dtultcusto", "ddMMyyyy"),
                   date("dtultcusto", "ddMMyyyy"),
                   constant(QStringLiteral("N") + QString(20, u' ')),
                   constant(QStringLiteral("000000.00000000.00000000") + Amount + QStringLiteral("000000.00")),
                   number("peso", QStringLiteral("00000.000")),
                   number("peso", QStringLiteral("00000.000"))};
    return {QStringLiteral("SYSPPRO.TXT"), f};
}

struct Source
{
    fixedrecord::Record record;
    QString sql;
    QString key; // the row's label in a report
};

// Each file reads only the columns it writes: a product row has some 180.
Source sourceOf(File file)
{
    switch (file) {
    case File::Customers:
        return {customers(),
                QStringLiteral("select codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, "
                               "limcred from cadcliente order by codcli"),
                QStringLiteral("codcli")};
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
    return {};
}

} // namespace

QString fileName(File file)
{
    return sourceOf(file).record.fileName;
}

Written writeFile(File file, const QString &folder, const std::function<void(int, int)> &progress)
{
    const Source source = sourceOf(file);
    platform::Query rows(nullptr);
    rows.setSql(source.sql);
    rows.Open();
    rows.fetchAll();
    const int total = rows.RecordCount();
    Written written;
    const QList<platform::Field *> fields = rows.fields();
    QStringList names;
    for (const platform::Field *f : fields)
        names << f->fieldName().toLower();
    // One row map and one line, reused: a catalogue has a hundred thousand rows.
    QVariantMap row;
    QString line;
    const QString path = QDir(folder).filePath(source.record.fileName);
    fixedrecord::WholeFile out(path);
    const auto failed = [&path] {
        return std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
    };
    if (!out.isOpen())
        throw failed();
    int done = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            row[names[i]] = fields[i]->value();
        line.truncate(0);
        fixedrecord::formatInto(
            line, source.record, row,
            [&] {
                return source.record.fileName + QStringLiteral(", ") + source.key + u' ' +
                       row.value(source.key.toLower()).toString();
            },
            written.cuts);
        out.writeLine(line);
        ++written.records;
        if (progress)
            progress(++done, total);
    }
    if (!out.commit())
        throw failed();
    return written;
}

} // namespace syspdv
