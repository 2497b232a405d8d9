/*
 * Reads, prints, settles and cancels service receipts. readServiceReceipt gathers the receipt, its
 * lines and the company into one ServiceReceipt, which printServiceReceipt lays out without going
 * back to the database. Settling and cancelling both go through lockOpen, which locks the row and
 * throws ReceiptClosed unless the receipt is still open, so the check and the update see the same
 * state. Settling also books a title, already settled, in contasreceber and returns its key.
 */
#include "finance/financing/servicereceipt.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "finance/financing/loosereceivable.h"
#include "platform/br/extenso.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

using namespace Qt::StringLiterals;
namespace Style = platform::Style;
using platform::Money;

namespace finance {

namespace {

// The left join keeps a receipt whose customer record is missing; the customer's columns then come
// back null.
constexpr auto kReceipt = R"(
select r.codrecibo, r.dtrecibo, r.desconto, c.cliente, c.cidade, c.uf, c.cnpj
from recibo r
left join cadcliente c on c.codcli = r.codcliente
where r.codrecibo = :codrecibo)";
constexpr auto kLines = R"(
select descricao, und, qt, punit, total
from reciboitens
where codrecibo = :codrecibo
order by coditem)";
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";
// FOR UPDATE holds the row only until the transaction ends, so this has to run inside the
// transaction that makes the change.
constexpr auto kLock = R"(
select dtquitacao, cancelado, codcliente, dtrecibo, desconto
from recibo
where codrecibo = :codrecibo
for update)";
// SUM over no rows is null; coalesce makes a receipt without lines total 0.
constexpr auto kLinesTotal = R"(
select coalesce(sum(total), 0) as total
from reciboitens
where codrecibo = :codrecibo)";
constexpr auto kStampSettled = "update recibo set dtquitacao = :hoje where codrecibo = :codrecibo";
// The species it is paid in is also the species it was made with: the
// settled-titles and by-species lists join the species on moedaorig.
constexpr auto kTitle = R"(
insert into contasreceber (codcli, vlliq, vltotal, vldesc, dtquitacao, dtfaturamento, moeda,
                           moedaorig, codconta, historico)
values (:codcli, :vlliq, :vltotal, :vldesc, :hoje, :dtrecibo, 1, '1', 1, :historico))";
// last_insert_id() belongs to the connection and tells of its latest insert, so it has to be read
// right after kTitle on the same connection.
constexpr auto kNewKey = "select last_insert_id() as chave";
constexpr auto kCancel = R"(
update recibo
set cancelado = 'S', DtCancel = :hoje, CodUsurCanc = :codusuario, UsurCanc = :usuario
where codrecibo = :codrecibo)";

// Only sets the statement and binds the values; the caller chains Open or ExecSQL. The same query
// comes back, so a result still needed must be read before that query is run again.
platform::Query &run(platform::Query &q, const char *sql, const QVariantMap &values)
{
    q.setSql(QString::fromUtf8(sql));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    return q;
}

// The lock of a receipt still open; throws ReceiptClosed otherwise.
void lockOpen(platform::Query &lock, qint64 codrecibo)
{
    // The query belongs to the caller, who can go on reading the locked row's columns from it, as
    // settling does.
    run(lock, kLock, {{u"codrecibo"_s, codrecibo}}).Open();
    // A receipt that is not found counts as closed. Emptiness is tested first, so the fields are
    // looked at only when there is a row.
    if (lock.IsEmpty() ||
        !receiptClosedRefusal(!lock.FieldByName(u"dtquitacao"_s).IsNull(),
                              lock.FieldByName(u"cancelado"_s).AsString() == u"S")
             .isEmpty())
        throw ReceiptClosed();
}

// Only the names are in capitals, the "de" stays small: 16 March 2026 gives " SEGUNDA-FEIRA , 16
// de MARÇO de 2026".
QString upperNames(QDate date)
{
    return u" %1 , %2 de %3 de %4"_s.arg(platform::DayName(date.dayOfWeek()).toUpper())
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(platform::MonthName(date.month()).toUpper())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

const QString kReceiptClosedMessage = u"Este recibo já está quitado ou cancelado."_s;

// what() gives this short text and not kReceiptClosedMessage, so whoever wants to show the full
// sentence has to catch this type.
ReceiptClosed::ReceiptClosed() : std::runtime_error("recibo quitado ou cancelado") {}

Money receiptLineTotal(int quantity, Money unitPrice)
{
    return unitPrice * quantity;
}

// Adds the totals stored with the lines and does not multiply quantity by price again, so it
// agrees with the Total column as printed.
Money ServiceReceipt::total() const
{
    Money sum;
    for (const ServiceReceiptLine &line : lines)
        sum += line.total;
    return sum;
}

// An empty result means the receipt is open; lockOpen relies on that.
QString receiptClosedRefusal(bool settled, bool cancelled)
{
    return settled || cancelled ? kReceiptClosedMessage : QString();
}

ServiceReceipt readServiceReceipt(qint64 codrecibo, QObject *owner)
{
    ServiceReceipt r;
    platform::Query head(owner);
    run(head, kReceipt, {{u"codrecibo"_s, codrecibo}}).Open();
    r.number = codrecibo;
    r.date = head.FieldByName(u"dtrecibo"_s).AsDate();
    r.discount = head.FieldByName(u"desconto"_s).AsMoney();
    r.customer = head.FieldByName(u"cliente"_s).AsString();
    r.customerCity = head.FieldByName(u"cidade"_s).AsString();
    r.customerState = head.FieldByName(u"uf"_s).AsString();
    r.customerCnpj = head.FieldByName(u"cnpj"_s).AsString();
    platform::Query lines(owner);
    run(lines, kLines, {{u"codrecibo"_s, codrecibo}}).Open();
    for (lines.First(); !lines.Eof(); lines.Next())
        r.lines.append({lines.FieldByName(u"descricao"_s).AsString(),
                        lines.FieldByName(u"und"_s).AsString(),
                        int(lines.FieldByName(u"qt"_s).AsInteger()),
                        lines.FieldByName(u"punit"_s).AsMoney(),
                        lines.FieldByName(u"total"_s).AsMoney()});
    platform::Query company(owner);
    run(company, kCompany, {}).Open();
    const auto c = [&company](const char *column) {
        return company.FieldByName(QString::fromLatin1(column)).AsString();
    };
    r.tradeName = c("fantasia");
    r.companyName = c("razaosocial");
    r.message = c("mensagem");
    r.companyCnpj = c("cnpj");
    r.companyIe = c("ie");
    r.companyCity = c("cidade");
    r.companyState = c("uf");
    return r;
}

void printServiceReceipt(platform::PrintJob &job, const ServiceReceipt &r)
{
    // Set before open() so that it is in place when the first page starts. It holds references to
    // the job and the receipt, so both have to outlive the printing.
    job.onNewPage([&job, &r](int) {
        const QString number = u"Recibo Nº: "_s + u"%1"_s.arg(r.number, 3, 10, QLatin1Char('0'));
        job.text(1, 1, number, Style::Cpi12 | Style::Bold);
        // Centred on column 48 (475/120 inch in), the expanded trade name
        // (24/120 inch a letter) keeps a blank clear of the number at 12 cpi.
        const int tradeRoom = std::max(0, (475 - 10 * int(number.size()) - 10) / 12);
        // Half the name lies left of the centre, hence the division by 12, half a letter's width.
        // "Recibo Nº: 007" has 14 letters, so (475 - 140 - 10) / 12 leaves room for 27.
        job.field(1, 48, tradeRoom, r.tradeName, Style::Expanded, platform::Align::Centre);
        // Centred on the same place, 95 letters at 12 cpi keep within the page.
        job.field(2, 48, 95, r.companyName, Style::Cpi12 | Style::Bold, platform::Align::Centre);
        job.field(3, 48, 95, r.message, Style::Cpi12, platform::Align::Centre);
        job.field(4, 48, 95, u"CNPJ: "_s + r.companyCnpj + u" - IE: "_s + r.companyIe, Style::Cpi12, platform::Align::Centre);
        job.text(5, 1, SeparatorLine);
    });
    job.setBody(6, 63);
    job.open();
    const QString mask = u"##,##0.00"_s;
    // The line ends at the page's edge with the customer's document whole:
    // a long name is cut to the room the rest leaves it.
    const QString where = u" "_s + r.customerCity + u"-"_s + r.customerState + u" - "_s + r.customerCnpj;
    const QString paid = u"Recebemos de "_s;
    // With " CAMPINAS-SP - " and an 18-letter CNPJ, `where` takes 33 letters and "Recebemos de "
    // 13, which leaves 50 for the name. The max keeps the count from going negative, which left()
    // would take as the whole name.
    job.text(6, 1, paid + r.customer.left(std::max<qsizetype>(0, 96 - paid.size() - where.size())) + where,
             Style::Cpi12);
    job.figureText(7, 1, 96, u"A importância de: "_s + platform::FormatFloat(u"R$ ##,##0.00"_s, r.total()),
                   Style::Cpi12, platform::Align::Left, Qt::black, 18);
    // An amount whose words pass the page's 96 letters prints them condensed.
    const QString words = platform::amountInWords(r.total());
    job.text(8, 1, words.size() > 96 ? platform::inRoom(words, 137) : words,
             words.size() > 96 ? Style::Cpi17 : Style::Cpi12);
    job.text(9, 1, u"Referente ao(s) serviço(s) e/ou material(ais) abaixo relacionado(s):"_s,
             Style::Cpi12);
    job.text(11, 1, SeparatorLine);
    const int heads = Style::Cpi17 | Style::Bold;
    job.text(12, 1, u"Descrição de Serviços/Materiais"_s, heads);
    job.text(12, 60, u"UN"_s, heads);
    job.text(12, 70, u"Qtde."_s, heads);
    job.text(12, 80, u"Preço"_s, heads);
    job.text(12, 90, u"Total"_s, heads);
    job.text(13, 1, SeparatorLine);
    job.setLine(14);
    for (const ServiceReceiptLine &line : r.lines) {
        // The line is read once so that all five cells land on the same row; advance() comes only
        // after the last of them.
        const int at = job.line();
        // The description stops short of the unit at column 60: 84 letters at 17 cpi.
        job.field(at, 1, 84, line.description, Style::Cpi17);
        // The unit and the quantity ending at 72 share what lies up to the
        // price at 80; the price keeps 14 letters, short of the total at 90,
        // which keeps to the page's last column, by the figure rule.
        job.field(at, 60, 8, line.unit, Style::Cpi17);
        job.figureText(at, 72, 9, QString::number(line.quantity), Style::Cpi17, platform::Align::Right);
        job.figure(at, 80, 14, mask, line.unitPrice, Style::Cpi17);
        job.figure(at, 90, 10, mask, line.total, Style::Cpi17);
        job.advance();
    }
    // The foot takes eleven lines and stays whole.
    if (job.line() + 10 > job.profile().lines)
        job.breakPage();
    // Read after the possible page break, so the foot is placed from the line where it really
    // starts. It spans foot to foot + 10: on a page of 66 lines a start at 56 still fits, and one
    // at 57 moves to the next page.
    const int foot = job.line();
    job.text(foot, 1, SeparatorLine);
    job.text(foot + 1, 70, u"DESCONTO:"_s, heads);
    job.figure(foot + 1, 90, 10, mask, r.discount, heads);
    job.text(foot + 2, 70, u"TOTAL:"_s, heads);
    job.figure(foot + 2, 90, 10, mask, r.net(), heads);
    job.field(foot + 4, 96, 137, r.companyCity + u" - "_s + r.companyState + u", "_s + upperNames(r.date) + u"."_s, heads, platform::Align::Right);
    job.centred(foot + 9, 48, QString(50, QLatin1Char('_')), Style::Cpi12);
    job.field(foot + 10, 48, 95, r.tradeName, Style::Cpi12 | Style::Bold, platform::Align::Centre);
}

// The total fills both places of %2, since it is also the largest discount accepted.
DiscountOverTotal::DiscountOverTotal(Money discount, Money total)
    : std::runtime_error(QStringLiteral("O desconto de %1 é maior que o total do recibo, %2: informe um desconto de "
                                        "até %2. Nada foi gravado.")
                             .arg(platform::FormatFloat(QStringLiteral("##,##0.00"), discount),
                                  platform::FormatFloat(QStringLiteral("##,##0.00"), total))
                             .toStdString())
{
}

// Books the receipt as paid and returns the new title's key. The row as the caller read it and the
// total shown on screen go to runOverRowAsRead along with the work, which locks the receipt,
// checks the discount, stamps the date and inserts the title. The receipt is taken by value
// because tellAs is applied to it here.
qint64 settleServiceReceipt(platform::sql::RowAsRead receipt, Money shownTotal, QObject *owner)
{
    const qint64 codrecibo = receipt.key.toLongLong();
    receipt.tellAs(u"dtquitacao"_s, kReceiptClosedMessage).tellAs(u"cancelado"_s, kReceiptClosedMessage);
    platform::Query q(owner);
    // Used twice: handed over as the counterpart of shownTotal, and called again under the lock.
    // It runs on the shared q, so its figure is taken out before q gets another statement.
    const auto linesTotal = [&] {
        run(q, kLinesTotal, {{u"codrecibo"_s, codrecibo}}).Open();
        return q.FieldByName(u"total"_s).AsMoney();
    };
    // What is booked is the total the clerk confirmed, over the receipt's
    // lines as they are under its lock.
    return platform::sql::runOverRowAsRead({receipt}, {{u"O total do recibo"_s, shownTotal, linesTotal}}, [&]() -> qint64 {
        // A query of its own, because q is given new statements while the locked row's discount,
        // customer and date are still to be read.
        platform::Query lock(owner);
        lockOpen(lock, codrecibo);
        const Money total = linesTotal();
        const Money discount = lock.FieldByName(u"desconto"_s).AsMoney();
        // Checked before the first write. A discount equal to the total passes and books a title
        // with a net value of 0.
        if (discount > total)
            throw DiscountOverTotal(discount, total);
        // Taken once, so the receipt and its title carry the same settlement date.
        const QDate today = platform::ServerClock::today();
        run(q, kStampSettled, {{u"hoje"_s, today}, {u"codrecibo"_s, codrecibo}}).ExecSQL();
        // A total of 500.00 with a discount of 50.00 books vltotal 500, vldesc 50 and vlliq 450.
        // The title's billing date is the receipt's own date, while dtquitacao is today.
        run(q, kTitle,
            {{u"codcli"_s, lock.FieldByName(u"codcliente"_s).value()},
             {u"vlliq"_s, (total - discount).toDouble()},
             {u"vltotal"_s, total.toDouble()},
             {u"vldesc"_s, discount.toDouble()},
             {u"hoje"_s, today},
             {u"dtrecibo"_s, lock.FieldByName(u"dtrecibo"_s).value()},
             {u"historico"_s, QString(u"Lancamento Ref. a Recibo "_s + QString::number(codrecibo) +
                                      u" feito por "_s + CurrentLogin)}})
            .ExecSQL();
        run(q, kNewKey, {}).Open();
        return q.FieldByName(u"chave"_s).AsInteger();
    });
}

void cancelServiceReceipt(qint64 codrecibo, QObject *owner)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> void {
        // Created inside the retried function, so each attempt has its own transaction, and before
        // lockOpen, whose row lock lasts only as long as the transaction.
        platform::Transaction transaction;
        platform::Query lock(owner);
        lockOpen(lock, codrecibo);
        platform::Query q(owner);
        run(q, kCancel,
            {{u"hoje"_s, platform::ServerClock::today()},
             {u"codusuario"_s, CurrentUserCode.toLongLong()},
             {u"usuario"_s, CurrentLogin},
             {u"codrecibo"_s, codrecibo}})
            .ExecSQL();
        // Reached only when the lock and the update both went through; ReceiptClosed leaves the
        // function before this point.
        transaction.commit();
    });
}

} // namespace finance
