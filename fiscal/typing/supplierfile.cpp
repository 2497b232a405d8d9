/*
 * Reads a supplier's fixed-column lines and writes them as lines of an existing order in one
 * transaction. import() locks the order, then takes each line through parseLine(), the product
 * lookup and the count of lines imported before, and only then inserts it. Lines that fall out on
 * the way are noted in the Result with their number in the file, while the rest still go in. The
 * order's totals are rewritten once at the end, before the commit, and summary() turns the Result
 * into the clerk's message.
 */
#include "fiscal/typing/supplierfile.h"

#include "fiscal/typing/typedorder.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"

#include <QRegularExpression>

#include <QScopeGuard>

#include <map>

using namespace Qt::StringLiterals;

namespace invoicing::supplierfile {

namespace {

// The first product whose manufacturer code ends with the file's code.
constexpr auto kProduct = R"(
select codprod from cadprod where codfabricante like :fim order by codprod limit 1)";

// Holds the order's row until the transaction ends; when it finds no row, import() returns an
// empty Result and writes nothing.
constexpr auto kLock = "select numped from pedido where numped = :numped for update";

// The item number is one past the order's highest, or 1 on an order without lines. Cost and list
// price come from the product, unit price and net value from the file.
constexpr auto kAddLine = R"(
insert into pedidoitens
    (numped, numitem, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido, pcusto, ptabela, vllucro, perlucro,
     vllucroreal, perlucroreal, vlcomissao)
select :numped, (select ifnull(max(numitem), 0) + 1 from pedidoitens where numped = :numped), :codcli,
       p.codprod, :punit, :qt, 0, :vlliq, :hoje, p.pcusto, p.punit, 0, 0, 0, 0, 0
from cadprod p where p.codprod = :codprod)";


// A figure of the file as the supplier's program writes it: a sign, digits
// and a decimal point, ten characters at most, so always within what the
// order's columns keep. "nan", "inf" and exponents ("1e300") are no such
// figure: the line is refused in the clerk's words, never sent for the server
// to refuse in its own.
std::optional<double> number(const QString &text, const QString &what, QString *refusal)
{
    // Takes "12", "12." and ".5", but not "1,5": the decimal mark must be a point.
    static const QRegularExpression plain(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"_s);
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // A reason already there is kept, so the first figure that fails is the one told.
        if (refusal && refusal->isEmpty())
            *refusal = what + u" em branco"_s;
        return std::nullopt;
    }
    if (!plain.match(t).hasMatch()) {
        if (refusal && refusal->isEmpty())
            *refusal = what + u" '"_s + t + u"' não é um valor numérico válido"_s;
        return std::nullopt;
    }
    return t.toDouble();
}

// A line as the file has it, for knowing it again: what trails it is no part of it.
QString lineText(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.left(end);
}

QString escapedLike(const QString &text)
{
    QString escaped = text;
    // The backslash is doubled first; done last, it would double the ones put before % and _.
    // "A_1%" becomes "A\_1\%".
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return escaped;
}

} // namespace

std::optional<FileLine> parseLine(const QString &text, QString *refusal)
{
    FileLine line;
    line.code = text.mid(0, 11).trimmed();
    if (line.code.isEmpty())
        return std::nullopt;
    // The offsets count from 0 and skip the separator columns 22 and 33. All three figures are
    // read before any is judged.
    const auto qt = number(text.mid(11, 10), u"quantidade"_s, refusal);
    const auto punit = number(text.mid(22, 10), u"preço unitário"_s, refusal);
    const auto total = number(text.mid(33, 10), u"total"_s, refusal);
    if (!qt || !punit || !total)
        return std::nullopt;
    line.qt = *qt;
    line.punit = *punit;
    line.total = *total;
    return line;
}

Result import(qint64 numped, qint64 codcli, const QStringList &lines, const QStringList &importedBefore,
              const std::function<void(int)> &advance, platform::Connection *connection)
{
    // The Result, the transaction and the counts are made inside the lambda, so a repeated attempt
    // starts from nothing.
    return platform::retryOnConflict(connection, [&] {
        Result result;
        platform::Transaction transaction(connection);
        if (!platform::sql::any(kLock, {{"numped", numped}}, connection))
            return result;
        const QDate today = platform::ServerClock::today(connection); // the lines' date, as the typed lines'
        typedorder::markLastVisit(codcli, connection);
        // Counted, not just remembered: a text that went in twice before is skipped twice, and a
        // third copy is imported.
        std::map<QString, int> before;
        for (const QString &text : importedBefore)
            ++before[lineText(text)];
        for (int i = 0; i < lines.size(); ++i) {
            // Runs however the turn of the loop ends, so blank and refused lines move the progress
            // too.
            const auto passed = qScopeGuard([&] {
                if (advance)
                    advance(i + 1);
            });
            if (lines[i].trimmed().isEmpty())
                continue;
            ++result.read;
            QString unread;
            const auto line = parseLine(lines[i], &unread);
            if (!line) {
                result.refused << Refused{i + 1, unread.isEmpty() ? u"linha incompleta ou ilegível"_s : unread};
                continue;
            }
            const QVariant codprod =
                platform::sql::value(kProduct, {{"fim", QString(u"%"_s + escapedLike(line->code))}}, connection);
            if (codprod.isNull()) {
                result.refused << Refused{i + 1, u"produto "_s + line->code + u" não encontrado"_s};
                continue;
            }
            // Looked up only once the product is found, so a refused line uses up none of the
            // earlier count.
            int &earlier = before[lineText(lines[i])];
            if (earlier > 0) {
                --earlier;
                result.alreadyImported << i + 1;
                continue;
            }
            typedorder::markLastSale(codprod, connection);
            platform::sql::run(kAddLine,
                               {{"numped", numped},
                                {"codcli", codcli},
                                {"codprod", codprod},
                                {"punit", line->punit},
                                {"qt", line->qt},
                                {"vlliq", line->total},
                                {"hoje", today}},
                               connection);
            ++result.imported;
            result.importedLines << lineText(lines[i]);
        }
        typedorder::writeTotals(numped, connection);
        transaction.commit();
        return result;
    });
}

QString summary(const Result &result)
{
    QString text = u"Importados "_s + QString::number(result.imported) + u" itens. Por favor confira os itens..."_s;
    text += u"\rLinhas lidas: "_s + QString::number(result.read);
    if (!result.alreadyImported.isEmpty()) {
        QStringList numbers;
        for (const int line : result.alreadyImported)
            numbers << QString::number(line);
        text += u"\rJá estavam no pedido, não importadas de novo: linha(s) "_s + numbers.join(u", "_s);
    }
    if (!result.refused.isEmpty()) {
        text += u"\rLinhas recusadas: "_s + QString::number(result.refused.size());
        for (const Refused &r : result.refused)
            text += u"\r  linha "_s + QString::number(r.line) + u": "_s + r.reason;
    }
    return text;
}

} // namespace invoicing::supplierfile
