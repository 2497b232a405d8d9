/*
 * Builds an invoice's access key and stores it with its numeric code. A transaction locks the
 * parameters row and then the invoice, draws a code no other invoice holds, joins the key's parts
 * and works out the check digit. That digit doubles as the test that the joined text is all
 * digits. The bound, the code and the key are committed together, so a refusal on the way keeps
 * none of them.
 */
#include "core/fiscal/accesskey.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace fiscal {

namespace {

// The bound of the numeric code is read and rewritten by every workstation
// giving keys: the parameters row stays locked until the key is stored.
constexpr auto kParameters = R"(
select codempresa, Num_Nfe, CodUFEmpresa, ModelDocFiscal
from cadparametos
order by codempresa
limit 1
for update)";
constexpr auto kSetBound = "update cadparametos set Num_Nfe = :n where codempresa = :codempresa";
constexpr auto kCompanyCnpj = "select cnpj from cadempresa order by codempresa limit 1";
// Locked as well, so that the numeric code found empty stays empty until this transaction stores
// one.
constexpr auto kInvoice = R"(
select numnota, serie, dtemissao, CodNumericoNFe
from nfsaidas
where numtranssaida = :numtranssaida
for update)";
constexpr auto kCodeTaken = "select 1 from nfsaidas where CodNumericoNFe = :codigo limit 1";
constexpr auto kStoreKey = R"(
update nfsaidas
set ChaveNFe = :chave, DvNFe = :dv, CodNumericoNFe = :codigo
where numtranssaida = :numtranssaida)";

QString padded(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

} // namespace

// For "123" the sum is 3*2 + 2*3 + 1*4 = 16, the remainder 5 and the digit 6. Remainders 2 to 10
// give 9 to 1, so the result is one character.
QChar accessKeyCheckDigit(const QString &first43Digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = first43Digits.size() - 1; i >= 0; --i) {
        const QChar c = first43Digits[i];
        if (c < u'0' || c > u'9')
            return u'X';
        sum += (c.unicode() - u'0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? u'0' : QChar(u'0' + (11 - r));
}

// State code and model go in as they are, with no padding: at two digits each, the lengths are
// 2+4+14+2+3+9+9 = 43. March 2024 is written "2403".
QString accessKeyBody(const AccessKeyParts &p)
{
    QString cnpj = p.cnpj;
    cnpj.remove(u'.').remove(u'-').remove(u'/');
    return p.stateCode + p.issued.toString(u"yyMM"_s) + cnpj + p.model + padded(p.series, 3)
           + padded(QString::number(p.number), 9) + p.numericCode;
}

QString accessKey(const AccessKeyParts &parts)
{
    const QString body = accessKeyBody(parts);
    return body + accessKeyCheckDigit(body);
}

bool giveAccessKey(qint64 numtranssaida, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> bool {
        namespace sql = platform::sql;
        platform::Transaction transaction(connection);
        const auto params = sql::rows(kParameters, {}, connection);
        const auto invoice = sql::rows(kInvoice, {{"numtranssaida", numtranssaida}}, connection);
        if (invoice->IsEmpty())
            throw AccessKeyRefused("A nota fiscal não existe mais."); // deleted meanwhile
        if (!invoice->FieldByName(u"CodNumericoNFe"_s).AsString().trimmed().isEmpty()) {
            // Nothing written: ended so, a caller's transaction around it may still commit.
            transaction.commit();
            return false;
        }

        const platform::Field &bound = params->FieldByName(u"Num_Nfe"_s);
        const qint64 limit = bound.IsNull() ? 999999999 : bound.AsInteger();
        // The draw runs from 0 to limit - 1 and becomes the next bound: under a bound of 500,
        // drawing 120 leaves 120. A bound of 0 or less skips the generator, which needs a positive
        // range, and starts at 0.
        qint64 n = limit > 0 ? QRandomGenerator::global()->bounded(limit) : 0;
        sql::run(kSetBound, {{"n", n}, {"codempresa", params->FieldByName(u"codempresa"_s).value()}}, connection);
        QString code = padded(QString::number(n), 9);
        // If "000000120" is taken, "000000121" is tried next; the bound already written stays at
        // 120.
        while (sql::any(kCodeTaken, {{"codigo", code}}, connection))
            code = padded(QString::number(++n), 9);

        AccessKeyParts parts;
        parts.stateCode = params->FieldByName(u"CodUFEmpresa"_s).AsString();
        parts.model = params->FieldByName(u"ModelDocFiscal"_s).AsString();
        parts.cnpj = sql::value(kCompanyCnpj, {}, connection).toString();
        parts.issued = invoice->FieldByName(u"dtemissao"_s).AsDate();
        parts.series = invoice->FieldByName(u"serie"_s).AsString();
        parts.number = invoice->FieldByName(u"numnota"_s).AsInteger();
        parts.numericCode = code;
        const QString body = accessKeyBody(parts);
        const QChar digit = accessKeyCheckDigit(body);
        if (digit == u'X')
            throw AccessKeyRefused(
                u"Não foi possível gerar a chave de acesso da nota %1: a chave \"%2\" tem caracteres que não são "
                u"dígitos (verifique a série da nota e o CNPJ da empresa)."_s
                    .arg(parts.number)
                    .arg(body)
                    .toStdString());
        // ChaveNFe receives the body without its check digit, which goes to DvNFe as a number; a
        // reader needing the whole key has to join the two.
        sql::run(kStoreKey,
                 {{"chave", body}, {"dv", digit.unicode() - u'0'}, {"codigo", code}, {"numtranssaida", numtranssaida}},
                 connection);
        transaction.commit();
        return true;
    });
}

} // namespace fiscal
