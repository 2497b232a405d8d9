#include "fiscal/invoices/returnnoteprint.h"

#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"

using namespace Qt::StringLiterals;
namespace Style = platform::Style;

namespace returnnote {

namespace {

// Fields print compressed unless a place says otherwise.
constexpr int kField = Style::Cpi20;
const QString kAmount = u"##,##0.00"_s;
const QString kItemAmount = u"###,##0.00"_s;

QString text(const Note &n, const QString &column)
{
    return n.fields.value(column.toLower()).toString();
}

double number(const Note &n, const QString &column)
{
    return n.fields.value(column.toLower()).toDouble();
}

QString day(const QVariant &value)
{
    return value.toDate().toString(u"dd/MM/yyyy"_s);
}

} // namespace

QVariantMap fieldsOf(const platform::Query &row)
{
    QVariantMap fields;
    for (const platform::Field *field : row.fields())
        fields.insert(field->fieldName().toLower(), field->value());
    return fields;
}

bool lay(platform::PrintJob &job, const Note &n)
{
    job.open();
    auto put = [&job](int line, int column, const QString &value, int style = kField) {
        if (!value.isEmpty())
            job.text(line, column, value, style);
    };
    put(2, 66, u"X"_s, Style::Default);
    put(1, 85, text(n, u"numnota"_s), kField + Style::Bold);
    put(6, 4, n.cfopDescription.left(20));
    put(6, 25, text(n, u"cfop"_s));
    put(9, 4, text(n, u"fornecedor"_s) + u" - "_s + text(n, u"codfornec"_s));
    const QString cnpj = text(n, u"cgc"_s);
    put(9, 56, cnpj.trimmed().size() < 7 ? text(n, u"cpf"_s) : cnpj);
    put(9, 82, day(n.fields.value(u"dtemissao"_s)));
    put(11, 4, text(n, u"endereco"_s));
    put(11, 48, text(n, u"bairro"_s));
    put(11, 66, text(n, u"cep"_s));
    put(11, 82, n.now.date().toString(u"dd/MM/yyyy"_s));
    put(13, 4, text(n, u"cidade"_s));
    put(13, 21, text(n, u"tel1"_s));
    put(13, 38, text(n, u"uf"_s));
    put(13, 44, text(n, u"ie"_s));
    put(13, 82, n.now.time().toString(u"HH:mm"_s));

    bool whole = true;
    int line = 17;
    for (int i = 0; i < n.items.size(); ++i) {
        if (i == kItemLines) {
            whole = false;
            break;
        }
        const Item &item = n.items.at(i);
        put(line, 4, item.codprod);
        put(line, 14, item.descricao);
        put(line, 48, u"00"_s);
        put(line, 53, item.und);
        job.number(line, 58, u"##0"_s, item.qtent, kField);
        job.number(line, 65, kItemAmount, item.prcompra, kField);
        job.number(line, 80, kItemAmount, item.qtent * item.prcompra, kField);
        job.number(line, 89, u"##0"_s, number(n, u"aliqicms"_s), kField);
        ++line;
    }

    const int columns[] = {2, 16, 35, 55, 75};
    const double taxes[] = {number(n, u"bsicms"_s), number(n, u"vlicms"_s), number(n, u"bs_st"_s),
                            number(n, u"vl_st"_s), number(n, u"vlitens"_s)};
    const double totals[] = {0, 0, number(n, u"vloutras"_s), 0, number(n, u"vltotalnf"_s)};
    for (int c = 0; c < 5; ++c) {
        job.number(39, columns[c], kAmount, taxes[c], kField);
        job.number(41, columns[c], kAmount, totals[c], kField);
    }

    put(44, 4, text(n, u"Transportador"_s));
    put(44, 53, text(n, u"tipofrete"_s) == u"0"_s ? u"1"_s : u"2"_s);
    put(44, 58, text(n, u"PlacaVeiculo"_s));
    put(44, 70, text(n, u"UFVeiculo"_s));
    const QString carrierCnpj = text(n, u"CNPJTransportador"_s);
    put(44, 74, carrierCnpj.trimmed().size() < 6 ? text(n, u"CPFTransportador"_s) : carrierCnpj);
    put(46, 4, text(n, u"EnderecoTrasportador"_s));
    put(46, 44, text(n, u"CidadeTransportador"_s));
    put(46, 70, text(n, u"UFTransportador"_s));
    put(46, 74, text(n, u"IETransportador"_s));
    put(48, 6, platform::FloatToStr(n.quantity));
    job.number(48, 65, kAmount, n.weight, kField);
    job.number(48, 80, kAmount, n.weight, kField);

    if (n.ownObservation) {
        const QString memo = n.observation.trimmed();
        if (!memo.isEmpty()) {
            for (int part = 0; part < 3; ++part) {
                const QString piece = n.observation.mid(part * 85, 85);
                if (!piece.isEmpty())
                    job.centred(34 + part, 45, piece, kField);
            }
        }
        put(59, 5, u"Obs.: Novo endereço:"_s, kField + Style::Bold);
        put(60, 5, n.companyAddress, kField + Style::Bold);
    } else {
        put(53, 5, u"Imposto retido por subst."_s);
        put(54, 5, u" tributária"_s);
        put(55, 5, u"dec. 29560 de 27/11/08."_s);
        put(57, 5, u"Obs.: Novo endereço:"_s);
        put(58, 5, n.companyAddress);
    }
    put(54, 55, day(n.fields.value(u"dtemissao"_s)), Style::Cpi17 + Style::Bold);
    put(56, 51, u"AC  "_s + text(n, u"SeloFiscal"_s), Style::Cpi17 + Style::Bold);
    put(64, 85, text(n, u"numnota"_s), kField + Style::Bold);
    return whole;
}

} // namespace returnnote
