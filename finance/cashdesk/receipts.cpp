/*
 * Receives open titles of contasreceber and turns typed order numbers into values or ranges to
 * search by. Both receipts pin the title as unsettled through openAsShown and do their writing in
 * the callback given to runOverRowAsRead, where the cash species, the sales account and the user's
 * cash box are looked up too. A full receipt is one update and one log row. A partial one inserts
 * the balance as a new title and logs it, then cuts the received title down to the part paid,
 * settles it and logs that.
 */
#include "finance/cashdesk/receipts.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "finance/cashdesk/billing.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/query.h"

#include <QStringList>

#include <memory>

#include <limits>

namespace finance::cashdesk {

namespace {

// The row is found by CODREC alone, with no test that it is still open, so this must run inside
// runOverRowAsRead, which holds the title to what the list showed. Value and commission are left
// as they stand.
constexpr auto kSettle =
    "update contasreceber set moeda = :moeda, CODBANCO = :banco, dtquitacao = current_date, CODUSURBAIXA = :usuario, "
    "CODCONTA = :conta, CODCAIXA = :caixa where CODREC = :codrec";

// Read under the lock the receipt took with the title as the list showed it.
constexpr auto kTitle = "select * from contasreceber where codrec = :codrec";
// dtquitacao is not among the columns, so the insert gives the balance no settlement date. The one
// :moeda fills both moeda and moedaorig.
constexpr auto kBalanceTitle = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,
    txadministrativa, moeda, lote, numerodocumento, codusur, nomeusur, moedaorig, cxencerrado, CodRecOrig,
    historico, avulso, VLCOMISSAO, PERCCOMISS, CodVendedor, codcaixa, codbanco, NumPedOrig)
values (:numped, :codcli, :parcela, :valor, current_date, 'S', :vencimento, 0, :moeda, :lote, :documento, :codusur,
    :login, :moeda, :encerrado, :origem, :historico, :avulso, :vlcomissao, :perccomiss, :vendedor, :codcaixa,
    :codbanco, :numpedorig))";
// VLLIQ is overwritten with the part received and the rest lives on in the row of kBalanceTitle,
// so the two statements must be written together or part of the debt is lost.
constexpr auto kSettlePart =
    "update contasreceber set moeda = :moeda, CODBANCO = :banco, dtquitacao = current_date, CODUSURBAIXA = :usuario, "
    "CODCONTA = :conta, CODCAIXA = :caixa, VLLIQ = :valor, ACERTADO = 'S', VLCOMISSAO = :vlcomissao, "
    "PERCCOMISS = :perccomiss where CODREC = :codrec";

// The account a receipt is booked on.
qint64 salesAccount(platform::Query &parameters, platform::Connection *connection)
{
    return parameterAccount(parameters.FieldByName(QStringLiteral("contavendamerc")).value(),
                            QStringLiteral("CONTA DE VENDA DE MERCADORIAS"), connection);
}

} // namespace

const QString kSettledElsewhere = QStringLiteral("Este título já foi baixado em outro caixa.");

std::optional<QList<qint64>> orderNumbers(const QString &typed)
{
    QList<qint64> numbers;
    // Blank text gives an empty list, which a caller can tell apart from the nullopt of a bad
    // number.
    if (typed.trimmed().isEmpty())
        return numbers;
    for (const QString &piece : typed.split(u',')) {
        bool ok = false;
        // An empty piece fails here as well, so "120,,121" or a trailing comma refuses the whole
        // text.
        const qint64 n = piece.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

QList<NumberRange> numbersStartingWith(const QString &typed)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    if (typed.isEmpty())
        return {{smallest, largest}};
    const bool negative = typed.startsWith(u'-');
    const QStringView digits = QStringView(typed).mid(negative ? 1 : 0);
    // A lone minus is the start of each negative number, and of no other.
    if (digits.isEmpty())
        return {{smallest, -1}};
    // Checked digit by digit because toULongLong would let a plus sign or surrounding blanks
    // through.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return {};
    // Zero is the one number written with a leading 0, so "0" gives just itself; "-0" is the
    // written form of none.
    if (digits == u"0")
        return negative ? QList<NumberRange>{} : QList<NumberRange>{{0, 0}};
    if (digits.startsWith(u'0'))
        return {};
    // Magnitudes, unsigned so that the smallest bigint's fits.
    const quint64 limit = negative ? quint64(largest) + 1 : quint64(largest);
    bool ok = false;
    const quint64 prefix = digits.toULongLong(&ok);
    if (!ok || prefix > limit)
        return {};
    QList<NumberRange> ranges;
    // For "12" the passes give 12 to 12, 120 to 129, then 1200 to 1299: low and span both grow
    // tenfold, adding one free digit each time.
    quint64 low = prefix;
    quint64 span = 1; // low to low + span - 1: the numbers one digit longer each time
    for (;;) {
        // Compared by subtraction, since low + span - 1 could pass the limit. For "9" the last
        // pass has low 9000000000000000000 and is cut at the largest bigint.
        const quint64 high = limit - low < span - 1 ? limit : low + span - 1;
        // Negating swaps the ends: magnitudes 120 to 129 become -129 to -120. The subtraction is
        // unsigned, so the magnitude of the smallest bigint converts too, which a positive qint64
        // could not hold.
        if (negative)
            ranges << NumberRange{qint64(0 - high), qint64(0 - low)};
        else
            ranges << NumberRange{qint64(low), qint64(high)};
        // Tested before multiplying: a larger low times ten would exceed the limit, so no longer
        // number exists and the product must not be formed.
        if (low > limit / 10)
            return ranges;
        low *= 10;
        span *= 10;
    }
}

namespace {

// The title as the receipts list showed it, open: one settled meanwhile is
// told so before any other change.
platform::sql::RowAsRead openAsShown(platform::sql::RowAsRead title)
{
    title.with(QStringLiteral("dtquitacao"), QVariant())
        .tellAs(QStringLiteral("dtquitacao"), kSettledElsewhere);
    return title;
}

// A title received is turned into the cash species, the receipts of the
// day and the conference count it by: one naming none is refused, nothing
// written (finance::PlaceRefused).
qint64 cashSpecies(const platform::Query &parameters, platform::Connection *connection)
{
    return parameterSpecies(parameters.FieldByName(QStringLiteral("moedadinheiro")).value(),
                            QStringLiteral("Moeda do Dinheiro"), connection);
}

} // namespace

void receiveInFull(const HolderLog &log, platform::sql::RowAsRead title, const QString &bank,
                   platform::Connection *connection)
{
    title = openAsShown(std::move(title));
    // The value is registered as a figure so that a refusal can name it and not just say that the
    // row changed.
    title.figure(QStringLiteral("vlliq"), QStringLiteral("O valor do título"));
    const qint64 codrec = title.key.toLongLong();
    platform::sql::runOverRowAsRead(
        {title}, {},
        [&] {
            const auto parameters = parametersRow(connection);
            const qint64 cashBox = userCashBox(connection);
            // A blank bank falls back to the user's cash box, while CODCAIXA gets the cash box
            // whichever bank was given.
            run(kSettle,
                {{"moeda", cashSpecies(*parameters, connection)},
                 {"banco", bank.trimmed().isEmpty() ? QVariant(cashBox) : QVariant(bank.trimmed())},
                 {"usuario", orNull(CurrentUserCode)},
                 {"conta", salesAccount(*parameters, connection)},
                 {"caixa", cashBox},
                 {"codrec", codrec}},
                connection);
            log.write({.codrec = codrec, .event = HolderEvent::FullReceipt});
        },
        connection);
}

bool partialValueAccepted(platform::Money received, platform::Money value)
{
    // Strict at both ends: of a title of 100.00, 99.99 may be received but 100.00 may not, as it
    // would leave a balance of zero.
    return received > platform::Money() && value - received > platform::Money();
}

qint64 receivePartially(const HolderLog &log, platform::sql::RowAsRead title, platform::Money received,
                        platform::Connection *connection)
{
    using platform::Money;
    title = openAsShown(std::move(title));
    const qint64 codrec = title.key.toLongLong();
    // The figure the clerk confirmed is the balance: the title's value is
    // judged through it, in its words.
    const QVariant shownValue = title.columns.take(QStringLiteral("vlliq"));
    // Filled while balanceShown is evaluated and used again by the callback, so the balance is
    // compared and written from the same read. `field` dereferences it, so a read must come first.
    std::unique_ptr<platform::Query> source;
    const auto field = [&](const char *name) { return source->FieldByName(QString::fromLatin1(name)); };
    // The title's value as the cash desk collects it and the part is typed:
    // at the cent, also for a title kept with a fraction of one, so that the
    // balance written stops at the cent too.
    const platform::sql::Figure balanceShown{
        QStringLiteral("O saldo em aberto"), Money::fromDouble(shownValue.toDouble()).atTheCent() - received, [&] {
            source = rows(kTitle, {{"codrec", codrec}}, connection);
            // Taken to the cent before subtracting, as on the shown side: a title kept at 100.004
            // with 30.00 received compares as 70.00 on both.
            return field("vlliq").AsMoney().atTheCent() - received;
        }};
    return platform::sql::runOverRowAsRead(
        {title}, shownValue.isValid() ? QList<platform::sql::Figure>{balanceShown} : QList<platform::sql::Figure>{},
        [&]() -> qint64 {
            // With no vlliq among the shown columns there is no figure to evaluate, and the title
            // has not been read yet.
            if (!source)
                source = rows(kTitle, {{"codrec", codrec}}, connection);
            const Money titleValue = field("vlliq").AsMoney().atTheCent();
            // Judged against the value just read and ahead of the first write.
            if (!partialValueAccepted(received, titleValue))
                throw platform::sql::RowChanged(QStringLiteral(
                    "Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor recebido."));
            // A title of 100.00 at 5 percent with 30.00 received leaves a balance of 70.00 with
            // 3.50 commission, and the received title keeps 30.00 with 1.50. A null percentage
            // counts as zero.
            const Money balance = titleValue - received;
            const Money percent = field("perccomiss").IsNull() ? Money() : field("perccomiss").AsMoney();
            const QString parcela = field("parcela").AsString().trimmed();
            const QString numped = field("numped").AsString().trimmed();
            const auto parameters = parametersRow(connection);
            // The balance keeps the title's own species, bank and cash box; cash and the user's
            // box go to the received part alone. A blank order number is written as 0, and a blank
            // or zero parcela as 1.
            run(kBalanceTitle,
                {{"numped", numped.isEmpty() ? QStringLiteral("0") : numped},
                 {"codcli", field("codcli").value()},
                 {"parcela", parcela.isEmpty() || parcela == u"0" ? QStringLiteral("1") : parcela},
                 {"valor", balance.toDouble()},
                 {"vencimento", field("dtvencimento").value()},
                 {"moeda", field("moeda").value()},
                 {"lote", field("lote").value()},
                 {"documento", field("numerodocumento").value()},
                 {"codusur", orNull(CurrentUserCode)},
                 {"login", CurrentLogin},
                 // In the cash day of the title it came from: closed with it, or
                 // open in the day still open.
                 {"encerrado", field("cxencerrado").value()},
                 {"origem", codrec},
                 {"historico", TfrmModelo::StripAccents(field("historico").AsString())},
                 {"avulso", field("avulso").value()},
                 {"vlcomissao", (balance * percent / Money(100)).toDouble()},
                 {"perccomiss", percent.toDouble()},
                 // The balance's commission is paid to the salesperson of the title.
                 {"vendedor", field("CodVendedor").value()},
                 {"codcaixa", field("codcaixa").value()},
                 {"codbanco", field("codbanco").value()},
                 {"numpedorig", field("NumPedOrig").value()}},
                connection);
            // Must directly follow the insert on the same connection: another insert in between,
            // such as one for the log, could replace the id.
            const qint64 balanceKey = value("select last_insert_id()", {}, connection).toLongLong();
            log.write({.codrec = balanceKey,
                       .event = HolderEvent::PartialReceiptBalance,
                       .detail = QString::number(codrec)});
            const qint64 cashBox = userCashBox(connection);
            // No bank is passed in here, unlike in receiveInFull, so the cash box serves as both
            // bank and box.
            run(kSettlePart,
                {{"moeda", cashSpecies(*parameters, connection)},
                 {"banco", cashBox},
                 {"usuario", orNull(CurrentUserCode)},
                 {"conta", salesAccount(*parameters, connection)},
                 {"caixa", cashBox},
                 {"valor", received.toDouble()},
                 {"vlcomissao", (received * percent / Money(100)).toDouble()},
                 {"perccomiss", percent.toDouble()},
                 {"codrec", codrec}},
                connection);
            log.write({.codrec = codrec, .event = HolderEvent::PartialReceipt});
            return balanceKey;
        },
        connection);
}

} // namespace finance::cashdesk
