/*
 * Builds the text of the electronic invoice import file as a list of records, one string each.
 * buildFile reads the company, the invoices, the parameters and the lines in one transaction, in
 * which listChanged compares the invoices with those the clerk saw. It then checks each invoice
 * and throws FileRefused at the first that cannot go, before a single record is made. Only after
 * that does it write the records, invoice by invoice, with Row reading the columns and the small
 * text functions shaping numbers and names. The list is returned to the caller; nothing is stored
 * here.
 */
#include "fiscal/nfe/nfetxtfile.h"

#include "core/fiscal/fixedrecord.h"
#include "platform/br/documents.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/numbers/money.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using fixedrecord::delimited;

namespace nfe {

namespace {

// The tax numbers, the postal code and the telephone lose their punctuation here, so buildFile
// writes them as read. With several companies the one of the lowest codempresa is taken;
// kParameters chooses its row the same way.
constexpr auto kCompany = R"(
select replace(replace(replace(cnpj,'/',''),'-',''),'.','') cnpj,
       replace(replace(replace(ie,'/',''),'-',''),'.','') ie,
       replace(replace(replace(cep,'/',''),'-',''),'.','') cep,
       replace(replace(replace(telefone,'(',''),'-',''),')','') telefone,
       codmuni_ibge_cont, razaosocial, fantasia, ie_municipal, suframa, ie_subst_tributaria, CNAE,
       endereco, bairro, cidade, uf, numero, complemento, codpais
from cadempresa
order by codempresa
limit 1)";

constexpr auto kParameters = R"(
select versao_nfe, CodUFEmpresa, ModelDocFiscal, FormImpDANFE, AmbienteProdNFe, ProcesEmisNFe,
       TipoPISCofins, OperacaoPISCofins
from cadparametos
order by codempresa
limit 1)";

} // namespace

// Begins at "from", so a caller puts its own columns before it and its own order after it. It
// passes over invoices that are cancelled, of series D, without lines, with a CFOP that is not
// registered or with a customer's state absent from u_nfe_municipios. The exists tests keep an
// invoice to one row even when several rows of cadcfop share its CFOP, which a join would repeat.
const char *const kWorkList = R"(
from notas_nfe w
join nfsaidas n on n.numtranssaida = w.numtranssaida
join cadcliente c on c.codcli = n.codcli
where w.estacao = :estacao
  and n.dtcancel is null and n.serie <> 'D'
  and exists (select 1 from nfsaidasitens i where i.numtranssaida = n.numtranssaida)
  and exists (select 1 from cadcfop f where f.cfop = n.cfop)
  and exists (select 1 from u_nfe_municipios m where m.uf = c.uf))";

namespace {

// The work list's invoices, each taken by its own key (kWorkList).
constexpr auto kInvoiceColumns = R"(
select n.numtranssaida, n.numnota, n.serie, n.cfop, n.dtemissao, n.ChaveNFe, n.DvNFe, n.CodNumericoNFe,
       n.baseicms, n.vlicms, n.basesubstituicao, n.vlsubstituicao, n.vlprod, n.VlFrete, n.VlSeguro,
       n.VlDesconto, n.VlII, n.VlIPI, n.VlPIS, n.VlCofins, n.vldespacessoria, n.vlnota, n.ModFrete,
       n.Transportador, n.IETransportador, n.EnderecoTrasportador, n.UFTransportador, n.CidadeTransportador,
       n.CNPJTransportador, n.CPFTransportador, n.PlacaVeiculo, n.UFVeiculo,
       coalesce(n.QtVolumes, 0) QtVolumes, coalesce(n.PesoLiq, 0) PesoLiq, coalesce(n.PesoBruto, 0) PesoBruto,
       n.Especie, n.OBS,
       c.cliente, c.suframa, c.endereco, c.numero, c.complemento, c.bairro, c.codmunicipio, c.cidade, c.uf,
       c.codpais, c.pais,
       replace(replace(replace(c.cnpj,'/',''),'-',''),'.','') cnpj,
       replace(replace(replace(c.ie,'/',''),'-',''),'.','') ie,
       replace(replace(replace(c.cep,'/',''),'-',''),'.','') cep,
       replace(replace(replace(c.cpf,'/',''),'-',''),'.','') cpf,
       replace(replace(replace(c.tel1,'(',''),'-',''),')','') tel1,
       (select f.Descricao from cadcfop f where f.cfop = n.cfop order by f.codcfop limit 1) natop)";

// The key after the date settles the order of invoices issued on the same day, so the same list
// gives the same sequence each time.
QString invoicesSql()
{
    return QString::fromLatin1(kInvoiceColumns) + QString::fromLatin1(kWorkList) +
           QStringLiteral("\norder by n.dtemissao, n.numtranssaida");
}

// What became of an invoice the list showed that left it.
constexpr auto kLeft = "select numnota, dtcancel from nfsaidas where numtranssaida = :numtranssaida";

// Every line of the work list's invoices at once, each invoice's in its
// order; those of an invoice the file does not take are not written.
constexpr auto kLines = R"(
select i.numtranssaida, i.codprod, i.cfop, i.und, i.qtsaida, i.prvenda, i.vltotalnf, i.CST, i.bsicms,
       i.aliqicms, i.vlicms, i.VlBasePIS, i.AliqPIS, i.VlPIS, i.VlBaseCofins, i.AliqCofins, i.VlCofins,
       p.ean13, p.descricao, p.NomenclaturaMercosul, p.codgenero, p.vlBaseST, p.vlsubstituicao
from notas_nfe w
join nfsaidasitens i on i.numtranssaida = w.numtranssaida
join cadprod p on p.codprod = i.codprod
where w.estacao = :estacao
  and exists (select 1 from cadcfop f where f.cfop = i.cfop)
order by i.numtranssaida, i.numsaidas)";

// What differs between the invoices the list showed and those it holds now,
// in the clerk's words; empty when they are the same, each as shown.
QString listChanged(const QList<platform::sql::RowAsRead> &shown, const platform::Query &invoices)
{
    namespace sql = platform::sql;
    // The keys are compared in both directions: first for an invoice that was shown and is gone,
    // then for one that is here and was not shown.
    QSet<qint64> now;
    for (int row = 0; row < invoices.RecordCount(); ++row)
        now.insert(invoices.valueAt(row, invoices.FieldByName(u"numtranssaida"_s).index()).toLongLong());
    QSet<qint64> listed;
    for (const sql::RowAsRead &invoice : shown) {
        const qint64 key = invoice.key.toLongLong();
        listed.insert(key);
        if (now.contains(key))
            continue;
        // The work list alone cannot tell why an invoice left it, so its own row is asked: no row
        // means deleted, a filled dtcancel means cancelled, and otherwise it merely fell out of
        // the list.
        const auto left = sql::rows(kLeft, {{"numtranssaida", key}});
        const QString number = invoice.columns.value(u"numnota"_s).toString();
        if (left->IsEmpty())
            return u"A nota %1 foi excluída em outra estação; o arquivo não foi gravado."_s.arg(number);
        if (!left->FieldByName(u"dtcancel"_s).IsNull())
            return u"A nota %1 foi cancelada em outra estação; o arquivo não foi gravado."_s.arg(number);
        return u"A nota %1 não está mais entre as notas a serem geradas; o arquivo não foi gravado."_s.arg(number);
    }
    for (int row = 0; row < invoices.RecordCount(); ++row) {
        if (!listed.contains(invoices.valueAt(row, invoices.FieldByName(u"numtranssaida"_s).index()).toLongLong()))
            return u"A nota %1 entrou na lista depois que ela foi lida; o arquivo não foi gravado."_s.arg(
                invoices.valueAt(row, invoices.FieldByName(u"numnota"_s).index()).toString());
    }
    // Each as the list shows it, locked until the file is read, in the order
    // of their keys.
    QList<sql::RowAsRead> ordered = shown;
    // Taking the rows in key order means that two stations with invoices in common lock them in
    // the same sequence, so neither holds a row the other needs while waiting for one of its own.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.key.toLongLong() < b.key.toLongLong(); });
    for (const sql::RowAsRead &invoice : std::as_const(ordered)) {
        QVariantMap row;
        const QString changed = sql::whatChanged(invoice, row);
        if (changed == sql::kRowChanged || changed == sql::kRowDeleted)
            return u"A nota %1 foi alterada em outra estação; o arquivo não foi gravado."_s.arg(
                invoice.columns.value(u"numnota"_s).toString());
        // Another text from whatChanged is already a message and goes to the clerk as it is.
        if (!changed.isEmpty())
            return changed;
    }
    return {};
}

// Takes out each of the given characters wherever it stands: "12.345-6" with ".-" becomes
// "123456".
QString strip(QString text, const QString &characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// Drops the zeros at the end of the decimals, and the point when nothing follows it: "12.50"
// becomes "12.5" and "12.00" becomes "12". Without a point the text is left alone, so "100" keeps
// its zeros. "-0.00" shrinks to "-0" and is then given as "0".
QString trimZeros(QString text)
{
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0"_s ? u"0"_s : text;
}

// Reads the columns of the query's current row as the texts the file needs. It holds a reference
// and no data, so it follows the cursor when the query moves and must not outlive the query.
class Row
{
public:
    explicit Row(const platform::Query &q) : m_q(q) {}
    QString s(const char *name) const { return m_q.FieldByName(QString::fromLatin1(name)).AsString(); }
    // The text without accents, cut to the first characters when a limit is given; the default of
    // -1 takes it whole. removeAccents swaps one character for one, so the cut made before it
    // still holds.
    QString folded(const char *name, int first = -1) const
    {
        const QString text = s(name);
        return removeAccents(first < 0 ? text : platform::cutToChars(text, first));
    }
    double f(const char *name) const { return m_q.FieldByName(QString::fromLatin1(name)).AsFloat(); }
    QString i(const char *name) const
    {
        return QString::number(m_q.FieldByName(QString::fromLatin1(name)).AsInteger());
    }
    QString f2(const char *name) const { return fixed(f(name), 2); }

private:
    const platform::Query &m_q;
};

// The ICMS record for a line, chosen by its CST. CST 00 and 60 have their own figures with two
// fixed decimals; the codes of the table share one form whose figures are cut and lose their
// ending zeros. With CST 20, a base of 100.50, a rate of 18 and a value of 18.09, the record is
// N04 with 100.5, 18 and 18.09. A CST found nowhere here gives an empty list, and the line goes
// without this record.
QStringList icmsRecord(const Row &line)
{
    static const QHash<QString, QString> cutRecords{
        {u"10"_s, u"N03"_s}, {u"20"_s, u"N04"_s}, {u"30"_s, u"N05"_s}, {u"40"_s, u"N06"_s},
        {u"41"_s, u"N06"_s}, {u"50"_s, u"N06"_s}, {u"51"_s, u"N07"_s}, {u"70"_s, u"N09"_s},
        {u"90"_s, u"N10"_s}};
    const QString cst = line.s("CST");
    if (cst == u"00"_s)
        return {delimited(u"N02"_s, {u"0"_s, cst, u"3"_s, line.f2("bsicms"), line.f2("aliqicms"), line.f2("vlicms")},
                          false)};
    if (cst == u"60"_s)
        return {delimited(u"N08"_s, {u"0"_s, cst, u"3"_s, line.f2("vlBaseST"), line.f2("vlsubstituicao")}, false)};
    if (cutRecords.contains(cst))
        return {delimited(cutRecords[cst], {u"0"_s, cst, u"3"_s, cut2(line.f("bsicms")), cut2(line.f("aliqicms")),
                                            cut2(line.f("vlicms"))})};
    return {};
}

// The customer's and the carrier's CNPJ or CPF, the one the file carries, go
// to the tax authority as they are: one that cannot be valid is named before
// anything is written.
void checkDocuments(const Row &n)
{
    // More than five characters count as a CNPJ; anything shorter sends the check to the CPF.
    // buildFile applies the same tests when it chooses between E02 and E03 and between X04 and
    // X05, so the number checked is the number written. Change them together.
    const QString cnpj = n.s("cnpj").trimmed();
    if (cnpj.size() > 5 && !platform::isValidCnpj(cnpj))
        throw FileRefused(u"Nota %1: o CNPJ do cliente (%2) não é válido. Corrija o cadastro do cliente."_s
                              .arg(n.s("numnota"), n.s("cnpj")));
    const QString customerCpf = strip(n.s("cpf").trimmed(), u".-"_s);
    if (cnpj.size() <= 5 && !customerCpf.isEmpty() && !platform::isValidCpf(customerCpf))
        throw FileRefused(u"Nota %1: o CPF do cliente (%2) não é válido. Corrija o cadastro do cliente."_s
                              .arg(n.s("numnota"), n.s("cpf")));
    // With a CNPJ for the carrier the CPF is not looked at, since it will not be written. A blank
    // CPF passes.
    if (n.s("CNPJTransportador").size() > 5) {
        const QString carrier = strip(n.s("CNPJTransportador").trimmed(), u".-/"_s);
        if (!platform::isValidCnpj(carrier))
            throw FileRefused(
                u"Nota %1: o CNPJ do transportador (%2) não é válido. Corrija os dados da transportadora."_s.arg(
                    n.s("numnota"), n.s("CNPJTransportador")));
        return;
    }
    const QString cpf = strip(n.s("CPFTransportador").trimmed(), u".-"_s);
    if (!cpf.isEmpty() && !platform::isValidCpf(cpf))
        throw FileRefused(u"Nota %1: o CPF do transportador (%2) não é válido. Corrija os dados da transportadora."_s
                              .arg(n.s("numnota"), n.s("CPFTransportador")));
}

} // namespace

// The base class carries the message as UTF-8 for what(); the QString is kept beside it so that
// the text need not be converted back.
FileRefused::FileRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

// The two strings are paired by position and must keep the same length: a letter added to one
// needs its plain form at the same place in the other. Other characters stay as they are, and the
// text keeps its length: "São João" becomes "Sao Joao".
QString removeAccents(const QString &text)
{
    static const QString from = u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü"_s;
    static const QString to = u"AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu"_s;
    QString out = text;
    for (QChar &c : out) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to[at];
    }
    return out;
}

QString fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // The sign goes when all but the point is zero. "-0.00" has five characters and three zeros
    // after the sign, and 5 - 2 is 3; "-0.01" has only two and keeps its sign. The count allows
    // for a point, so at least one decimal must be asked for.
    if (text.startsWith(u'-') && text.mid(1).count(u'0') == text.size() - 2)
        text.remove(0, 1); // a negative that rounds to zero is written as zero
    return text;
}

// Where fixed would write 2.349 as "2.35", this gives "2.34". Ending zeros go as well, so 18 is
// written "18" and not "18.00".
QString cut2(double value)
{
    // The cents are cut, not rounded, from the decimal figure: a stored 1.15
    // (1.149999... in binary) keeps the cent it has.
    const platform::Money cut = platform::Money::fromDouble(value).truncatedTo(2);
    return trimZeros(QString::number(cut.toDouble(), 'f', 2));
}

// At most six decimals and no ending zeros: 12.5 gives "12.5", 3 gives "3", and a value too small
// for six decimals gives "0".
QString shortest(double value)
{
    return trimZeros(QString::number(value, 'f', 6));
}

QStringList buildFile(const FileRun &run)
{
    namespace sql = platform::sql;
    std::unique_ptr<platform::Query> company, invoices, params, lines;
    // The block may run again after a conflict, so it only fills the four queries, replacing what
    // an earlier attempt read, and leaves the making of records for later. The comparison and the
    // reading of the lines share the transaction, so the locks taken by listChanged still hold
    // while the lines are read.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        company = sql::rows(kCompany);
        invoices = sql::rows(invoicesSql(), {{"estacao", run.station}});
        if (const QString changed = listChanged(run.shown, *invoices); !changed.isEmpty())
            throw FileRefused(changed);
        params = sql::rows(kParameters);
        lines = sql::rows(kLines, {{"estacao", run.station}});
        transaction.commit();
    });
    // Made only now that the queries are final: a Row refers to the query it was given, and a
    // further attempt would have replaced it.
    const Row e(*company);
    const Row p(*params);

    // A full pass of checks before the first record, so that a fault in the last invoice is told
    // without the earlier ones having been built.
    invoices->First();
    while (!invoices->Eof()) {
        const Row n(*invoices);
        // The issue date is a field the file cannot go without.
        if (!invoices->FieldByName(u"dtemissao"_s).AsDate().isValid())
            throw FileRefused(u"Nota %1: a data de emissão não está informada."_s.arg(n.s("numnota")));
        // Without its key the issuer would take an invoice of an empty code.
        if (n.s("CodNumericoNFe").trimmed().isEmpty() || n.s("ChaveNFe").trimmed().isEmpty())
            throw FileRefused(
                u"Nota %1: a chave de acesso não foi gerada; adicione a nota à lista de novo."_s
                    .arg(n.s("numnota")));
        checkDocuments(n);
        // The CFOP is compared as a number in record B, and toInt gives 0 for a text that is none,
        // which would pass there as a CFOP below 5000.
        bool whole = false;
        n.s("cfop").trimmed().toInt(&whole);
        if (!whole)
            throw FileRefused(u"Nota %1: o CFOP \"%2\" não é um número."_s.arg(n.s("numnota"), n.s("cfop")));
        invoices->Next();
    }

    // The invoices go by date, their keys in any order: each finds its own
    // lines by its key.
    QHash<qint64, QList<int>> linesOf;
    // Record numbers are gathered under each invoice's key. kLines sorts by numsaidas within an
    // invoice, and appending keeps that order.
    for (lines->First(); !lines->Eof(); lines->Next())
        linesOf[lines->FieldByName(u"numtranssaida"_s).AsInteger()].append(lines->RecNo());

    // The count stands first in the file and equals the number of A records, as the loop below
    // writes one for each invoice.
    QStringList out{delimited(u"NOTAFISCAL"_s, {QString::number(invoices->RecordCount())}, false)};
    const QString runDate = run.runDate.toString(u"yyyy-MM-dd"_s);
    const bool pisCofins = p.s("TipoPISCofins") == u"02"_s;
    for (invoices->First(); !invoices->Eof(); invoices->Next()) {
        const Row n(*invoices);
        out << delimited(u"A"_s, {p.s("versao_nfe"), u"NFe"_s + n.s("ChaveNFe") + n.s("DvNFe")}, false);
        // The records have no field names, so the place of each value is its meaning and none may
        // be moved or dropped. The tenth is 1 for a CFOP from 5000 up and 0 below: 5102 gives 1,
        // 1102 gives 0. The city code passes through a number, which removes blanks and leading
        // zeros.
        out << delimited(u"B"_s,
                         {p.i("CodUFEmpresa"), n.s("CodNumericoNFe"), platform::cutToChars(n.folded("natop"), 60), u"0"_s,
                          p.s("ModelDocFiscal"), n.s("serie"), n.i("numnota"),
                          invoices->FieldByName(u"dtemissao"_s).AsDate().toString(u"yyyy-MM-dd"_s), runDate,
                          n.s("cfop").trimmed().toInt() >= 5000 ? u"1"_s : u"0"_s,
                          QString::number(e.s("codmuni_ibge_cont").trimmed().toLongLong()), p.s("FormImpDANFE"),
                          u"1"_s, n.i("DvNFe"), p.s("AmbienteProdNFe"), run.purpose, p.s("ProcesEmisNFe"),
                          u"1.4.1"_s},
                         false);
        out << delimited(u"C"_s, {e.folded("razaosocial"), e.folded("fantasia"), e.s("ie"),
                                  e.s("ie_subst_tributaria"), e.s("ie_municipal"), e.s("CNAE")});
        out << delimited(u"C02"_s, {e.s("cnpj")}, false);
        out << delimited(u"C05"_s, {e.folded("endereco"), e.s("numero"), e.folded("complemento"),
                                    e.folded("bairro"),
                                    platform::cutToChars(e.s("codmuni_ibge_cont").trimmed(), 7), e.s("cidade"),
                                    e.s("uf"), e.s("cep"), e.s("codpais"), u"BRASIL"_s, e.s("telefone")});
        // A customer without a state registration is written as ISENTO rather than with an empty
        // field.
        const QString ie = n.s("ie").trimmed().isEmpty() ? u"ISENTO"_s : n.s("ie");
        out << delimited(u"E"_s, {n.folded("cliente", 60), ie, n.s("suframa")});
        out << (n.s("cnpj").trimmed().size() > 5 ? delimited(u"E02"_s, {n.s("cnpj")})
                                                  : delimited(u"E03"_s, {n.s("cpf")}));
        out << delimited(u"E05"_s, {n.folded("endereco"), n.s("numero"), n.folded("complemento", 60),
                                    n.folded("bairro"), n.folded("codmunicipio"), n.folded("cidade"), n.s("uf"),
                                    n.s("cep"), n.s("codpais"), n.folded("pais"), n.s("tel1")});

        const qint64 key = invoices->FieldByName(u"numtranssaida"_s).AsInteger();
        // Numbers the H records from 1 within each invoice, and still being 0 after the loop shows
        // that no line was written.
        int item = 0;
        // value() gives an empty list for a key without lines, so the loop is simply passed over.
        for (const int recNo : linesOf.value(key)) {
            lines->setRecNo(recNo);
            const Row l(*lines);
            out << delimited(u"H"_s, {QString::number(++item)});
            // The EAN, the unit, the quantity and the price each appear twice, with the same
            // values in both places. Quantity and price carry four decimals and the total two, so
            // 2.5 is written "2.5000".
            out << delimited(u"I"_s, {l.i("codprod"), l.s("ean13"), l.folded("descricao"),
                                      strip(l.s("NomenclaturaMercosul"), u"."_s), QString(),
                                      strip(l.s("codgenero"), u"."_s), l.s("cfop"), l.folded("und"),
                                      fixed(l.f("qtsaida"), 4), fixed(l.f("prvenda"), 4), l.f2("vltotalnf"),
                                      l.s("ean13"), l.folded("und"), fixed(l.f("qtsaida"), 4),
                                      fixed(l.f("prvenda"), 4), QString(), QString(), QString()});
            // M and N stand alone as headings; the list from icmsRecord is appended after them and
            // adds nothing when it is empty.
            out << u"M"_s << u"N"_s << icmsRecord(l);
            out << delimited(u"O"_s, {QString(), QString(), QString(), QString(), u"999"_s}, false);
            out << delimited(u"O08"_s, {u"53"_s}, false);
            // The PIS and Cofins records are written only when the parameters' TipoPISCofins is
            // 02; the choice holds for the whole file, so it is made once before the loop.
            if (pisCofins) {
                out << u"Q"_s
                    << delimited(u"Q02"_s, {p.s("OperacaoPISCofins"), l.f2("VlBasePIS"), l.f2("AliqPIS"),
                                            l.f2("VlPIS")},
                                 false);
                out << u"S"_s
                    << delimited(u"S02"_s, {p.s("OperacaoPISCofins"), l.f2("VlBaseCofins"), l.f2("AliqCofins"),
                                            l.f2("VlCofins")},
                                 false);
            }
        }
        if (item == 0)
            continue; // its lines lack their product or CFOP: the header alone

        out << u"W"_s;
        // The totals are those stored on the invoice; they are not added up from the lines written
        // above.
        out << delimited(u"W02"_s, {n.f2("baseicms"), n.f2("vlicms"), n.f2("basesubstituicao"),
                                    n.f2("vlsubstituicao"), n.f2("vlprod"), n.f2("VlFrete"), n.f2("VlSeguro"),
                                    n.f2("VlDesconto"), n.f2("VlII"), n.f2("VlIPI"), n.f2("VlPIS"),
                                    n.f2("VlCofins"), n.f2("vldespacessoria"), n.f2("vlnota")});
        // Only the exact word EMITENTE gives 0; another text, or none, gives 1.
        out << delimited(u"X"_s, {n.s("ModFrete") == u"EMITENTE"_s ? u"0"_s : u"1"_s}, false);
        out << delimited(u"X03"_s, {n.folded("Transportador", 60), strip(n.s("IETransportador").trimmed(), u".-"_s),
                                    n.folded("EnderecoTrasportador"), n.s("UFTransportador"),
                                    n.folded("CidadeTransportador")},
                         false);
        // The same test as in checkDocuments, on the text before trimming, so the number stripped
        // here is the one checked there.
        out << (n.s("CNPJTransportador").size() > 5
                    ? delimited(u"X04"_s, {strip(n.s("CNPJTransportador").trimmed(), u".-/"_s)}, false)
                    : delimited(u"X05"_s, {strip(n.s("CPFTransportador").trimmed(), u".-"_s)}, false));
        out << delimited(u"X18"_s, {strip(n.s("PlacaVeiculo").trimmed(), u".-/"_s), n.s("UFVeiculo")});
        // The query turns missing volumes and weights into zero, so they are written as "0" and
        // "0.000" instead of being left empty.
        out << delimited(u"X26"_s, {shortest(n.f("QtVolumes")), n.s("Especie"), QString(), QString(),
                                    fixed(n.f("PesoLiq"), 3), fixed(n.f("PesoBruto"), 3)});
        // An observation of blanks alone counts as none, and the record is left out.
        if (!n.s("OBS").trimmed().isEmpty())
            out << delimited(u"Z"_s, {QString(), n.folded("OBS")});
    }
    return out;
}

} // namespace nfe
