/*
 * Lays a return note on a pre-printed form by putting each value at a fixed line and column of
 * page 1. A query row is first turned into a map of values by lower-case column name, which the
 * small readers then look up as text, number or date. The layout runs down the page: heading,
 * supplier, items, totals, carrier and remarks. The remarks decide how many item lines are free,
 * so that choice is made before the items are laid.
 */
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

// The name is lower-cased to match the keys made by fieldsOf, so callers may write it in mixed
// case. A column that is absent or null gives an empty text, which put then leaves off the form.
QString text(const Note &n, const QString &column)
{
    return n.fields.value(column.toLower()).toString();
}

// An absent, null or non-numeric column gives 0.
double number(const Note &n, const QString &column)
{
    return n.fields.value(column.toLower()).toDouble();
}

QString day(const QVariant &value)
{
    return value.toDate().toString(u"dd/MM/yyyy"_s);
}

} // namespace

// Takes the values of the row the query stands on. Should two columns share a name but for case,
// the later one replaces the earlier.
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
    // A field that may be longer than its box on the form stops short of the
    // next field of its line: `room` letters at 20 cpi.
    auto within = [&put](int line, int column, const QString &value, int room) {
        // The form's columns are wider than these letters: the rooms come to 5/3 of a letter per
        // column, rounded down. From column 4 to 14 there are 10 columns, so 16 letters fit.
        put(line, column, value.left(room));
    };
    put(2, 66, u"X"_s, Style::Default);
    put(1, 85, text(n, u"numnota"_s), kField + Style::Bold);
    put(6, 4, n.cfopDescription.left(20));
    put(6, 25, text(n, u"cfop"_s));
    within(9, 4, text(n, u"fornecedor"_s) + u" - "_s + text(n, u"codfornec"_s), 86);
    const QString cnpj = text(n, u"cgc"_s);
    // A CNPJ of fewer than 7 characters once trimmed counts as not filled in, and the CPF takes
    // its place.
    within(9, 56, cnpj.trimmed().size() < 7 ? text(n, u"cpf"_s) : cnpj, 43);
    put(9, 82, day(n.fields.value(u"dtemissao"_s)));
    within(11, 4, text(n, u"endereco"_s), 73);
    within(11, 48, text(n, u"bairro"_s), 30);
    within(11, 66, text(n, u"cep"_s), 26);
    put(11, 82, n.now.date().toString(u"dd/MM/yyyy"_s));
    within(13, 4, text(n, u"cidade"_s), 28);
    within(13, 21, text(n, u"tel1"_s), 28);
    within(13, 38, text(n, u"uf"_s), 10);
    within(13, 44, text(n, u"ie"_s), 63);
    put(13, 82, n.now.time().toString(u"HH:mm"_s));

    bool whole = true;
    int line = 17;
    // The note's own observation prints on lines 34 to 36, in the items'
    // box: the items then stop above it.
    const bool observed = n.ownObservation && !n.observation.trimmed().isEmpty();
    // With an observation, 34 - 17 leaves 17 item lines (17 to 33); otherwise the full 19 are
    // free. A blank observation takes no lines from the items.
    const int itemLines = observed ? 34 - line : kItemLines;
    for (int i = 0; i < n.items.size(); ++i) {
        // Reached only when one more item exists than there are lines: 17 items beside an
        // observation still return true, an 18th returns false. The rest of the form is laid
        // either way.
        if (i == itemLines) {
            whole = false;
            break;
        }
        const Item &item = n.items.at(i);
        within(line, 4, item.codprod, 16);
        within(line, 14, item.descricao, 56);
        put(line, 48, u"00"_s);
        within(line, 53, item.und, 8);
        job.figure(line, 58, 11, u"##0"_s, item.qtent, kField);
        job.figure(line, 65, 24, kItemAmount, item.prcompra, kField);
        // The line's amount is worked out here, while the totals further down come from the note's
        // own columns and are not summed from these lines. The ICMS rate is also the note's, the
        // same on each item.
        job.figure(line, 80, 14, kItemAmount, item.qtent * item.prcompra, kField);
        job.figure(line, 89, 13, u"##0"_s, number(n, u"aliqicms"_s), kField);
        ++line;
    }

    // Each up to the next, a blank between; the last to the page's edge.
    const int columns[] = {2, 16, 35, 55, 75};
    const int rooms[] = {23, 31, 33, 33, 36};
    const double taxes[] = {number(n, u"bsicms"_s), number(n, u"vlicms"_s), number(n, u"bs_st"_s),
                            number(n, u"vl_st"_s), number(n, u"vlitens"_s)};
    const double totals[] = {0, 0, number(n, u"vloutras"_s), 0, number(n, u"vltotalnf"_s)};
    for (int c = 0; c < 5; ++c) {
        job.figure(39, columns[c], rooms[c], kAmount, taxes[c], kField);
        job.figure(41, columns[c], rooms[c], kAmount, totals[c], kField);
    }

    put(44, 4, text(n, u"Transportador"_s));
    // A stored 0 prints as 1; anything else, an empty value included, prints as 2.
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
    job.figure(48, 65, 24, kAmount, n.weight, kField);
    job.figure(48, 80, 28, kAmount, n.weight, kField);

    if (n.ownObservation) {
        const QString memo = n.observation.trimmed();
        if (!memo.isEmpty()) {
            for (int part = 0; part < 3; ++part) {
                // The text is cut every 85 characters, without regard to words, from the untrimmed
                // observation. Three pieces fit, so characters past the 255th are not printed.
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
