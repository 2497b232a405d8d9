/*
 * Works out what a payable pays, words the refusals and writes a partial payment into contaspagar.
 * payPart owns its transaction: it locks the title, checks it is open and as the window showed it,
 * splits its value, inserts the balance as a new title and marks the old one settled.
 * lockPayableAsRead makes a like check inside a transaction its caller holds, and writes nothing.
 * Both refuse by throwing SettlementRefused ahead of their first write. The functions that take a
 * connection fall back to the default one when given null, or pass it on as it came.
 */
#include "finance/payables/settlement.h"

#include "app/logincontext.h"
#include "finance/payables/chequepayment.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"

#include <QHash>

using platform::Money;

namespace finance {

namespace {

// The row lock lasts until the transaction ends, so the values checked in payPart are the same
// ones copied to the balance row. Besides dtpagamento, which tells whether the title is open,
// these are the columns the insert below takes over.
constexpr auto kLockTitle = R"(
select codfornec, dtlancamento, dtvencimento, dtpagamento, valor, historico, codconta, tipo,
       numnota, dtemissaonf
from contaspagar
where coddebito = :coddebito
for update)";

// No payment, interest or discount column is named: the balance starts unpaid, with quitado 'N'.
constexpr auto kInsertBalance = R"(
insert into contaspagar (codfornec, dtlancamento, dtvencimento, valor, historico, codconta,
                         quitado, CodUsuario, Usuario, tipo, numnota, dtemissaonf)
values (:codfornec, :dtlancamento, :dtvencimento, :valor, :historico, :codconta,
        'N', :codusuario, :usuario, :tipo, :numnota, :dtemissaonf))";

// MySQL keeps last_insert_id() per connection, so this must run on the connection that did the
// insert, before another insert there generates a key.
constexpr auto kNewKey = "select last_insert_id() as chave";

// The title keeps its value: only what was paid is recorded on it.
constexpr auto kSettlePart = R"(
update contaspagar
set dtpagamento = current_date, vlpago = :vlpago, moeda = :moeda, quitado = 'S',
    codbanco = :codbanco, codusurbaixa = :codusurbaixa, historico = :historico
where coddebito = :coddebito)";

} // namespace

// One text serves both cases splitPart turns down, and the partial payment window shows it too.
// The extern declaration in the header is what gives this const, and the next, external linkage.
const QString kPartRefusal = QStringLiteral(
    "Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor recebido.");
// Also used as a marker: lockPayableAsRead compares the answer of whatChanged with this exact
// text.
const QString kAlreadySettled = QStringLiteral("Esse título já está quitado");
// A non-empty `what` goes in brackets after "quitado", as in "quitado (o valor: 25,00 na tela,
// 30,00 agora)"; an empty one leaves no brackets behind.
QString titleChangedElsewhere(const QString &what)
{
    return QStringLiteral(
               "Este título foi alterado em outra estação enquanto era quitado%1: nada foi "
               "gravado e os cheques continuam em mãos. Ele é mostrado agora como está; para "
               "pagá-lo, clique em Quitar de novo: os lançamentos deste pagamento continuam nele.")
        .arg(what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what));
}

namespace {

// The title's columns a clerk reads, by the names the screens give them.
QString columnInWords(const QString &column)
{
    // Keys are in lower case because the lookup lowers the column name first. A new entry with a
    // capital letter would never be found.
    static const QHash<QString, QString> names{
        {QStringLiteral("valor"), QStringLiteral("o valor")},
        {QStringLiteral("vljuros"), QStringLiteral("os juros")},
        {QStringLiteral("vldesconto"), QStringLiteral("o desconto")},
        {QStringLiteral("vlpago"), QStringLiteral("o valor pago")},
        {QStringLiteral("dtvencimento"), QStringLiteral("o vencimento")},
        {QStringLiteral("dtlancamento"), QStringLiteral("a data de lançamento")},
        {QStringLiteral("dtpagamento"), QStringLiteral("a data de pagamento")},
        {QStringLiteral("codfornec"), QStringLiteral("o fornecedor")},
        {QStringLiteral("historico"), QStringLiteral("o histórico")},
        {QStringLiteral("codconta"), QStringLiteral("a conta gerencial")},
        {QStringLiteral("moeda"), QStringLiteral("a moeda")},
        {QStringLiteral("quitado"), QStringLiteral("a marca de quitado")}};
    // A column without an entry is still named: "tipo" becomes "a coluna tipo".
    return names.value(column.toLower(), QStringLiteral("a coluna ") + column.toLower());
}

// The column's name, not the variant's type, decides what is money: "valor" and names starting
// with "vl" get two decimals. Dates are told by their type, and the rest goes out as plain text.
QString valueInWords(const QString &column, const QVariant &value)
{
    // Tested first, since a null would otherwise convert to 0 and be told as a sum of money.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("nada");
    const QString name = column.toLower();
    if (name == u"valor" || name.startsWith(u"vl"))
        return platform::FormatFloat(QStringLiteral("##,##0.00"), Money::fromDouble(value.toDouble()));
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

// QVariantMap looks keys up by exact case, hence the scan. A missing column gives an invalid
// variant, which valueInWords would word like a null, so titleDifference checks that the column is
// present before it relies on this.
QVariant byName(const QVariantMap &row, const QString &column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

} // namespace

QString titleDifference(const QVariantMap &shown, const QVariantMap &now,
                        platform::Connection *connection)
{
    platform::Connection &c = connection ? *connection : *platform::Connection::defaultConnection();
    // Going through the table's own columns fixes which difference is told first, and leaves out
    // whatever a joined query added to either map, such as the supplier's name.
    for (const platform::ColumnInfo &column : c.columns(QStringLiteral("contaspagar"))) {
        bool inShown = false, inNow = false;
        for (auto it = shown.cbegin(); it != shown.cend() && !inShown; ++it)
            inShown = it.key().compare(column.name, Qt::CaseInsensitive) == 0;
        for (auto it = now.cbegin(); it != now.cend() && !inNow; ++it)
            inNow = it.key().compare(column.name, Qt::CaseInsensitive) == 0;
        // A column that only one of the reads carries is no evidence of a change, and generated
        // columns are not compared.
        if (!inShown || !inNow || column.generated)
            continue;
        const QVariant before = byName(shown, column.name), after = byName(now, column.name);
        // The comparison takes the column's description into account instead of relying on
        // QVariant's own equality.
        if (platform::sameStored(before, after, column))
            continue;
        // The three texts go into a single arg() call: a history containing "%2" is then left
        // alone, where chained calls would replace it.
        return QStringLiteral("%1: %2 na tela, %3 agora")
            .arg(columnInWords(column.name), valueInWords(column.name, before),
                 valueInWords(column.name, after));
    }
    return {};
}

// The base class gets the text as UTF-8 for what(); the QString is kept so that windows show it
// without converting back.
SettlementRefused::SettlementRefused(const QString &message, bool endsPayment)
    : std::runtime_error(message.toStdString()), m_message(message), m_endsPayment(endsPayment)
{
}

// What is paid stops at the cent, as the clerk reads it, also for a title
// kept with a fraction of one.
Money settledAmount(Money valor, Money juros, Money desconto)
{
    // Only the total is brought to the cent, not each figure. A value of 100,00 with 2,50 of
    // interest and 1,00 of discount pays 101,50.
    return (valor + juros - desconto).atTheCent();
}

QString settlementRefusal(Money vlpago)
{
    // A discount equal to value plus interest gives zero and is refused, just as a negative amount
    // is.
    if (vlpago > Money())
        return {};
    return QStringLiteral("O valor pago tem que ser maior que zero. Por favor, corrija o desconto "
                          "ou os juros.");
}

std::optional<PartSplit> splitPart(Money valor, Money paid)
{
    // The balance written stops at the cent: the title's value as the clerk
    // reads it, also for one kept with a fraction of a cent.
    const Money balance = valor.atTheCent() - paid;
    // Both tests are needed. Of 100,00, a part of 30,00 leaves 70,00; a part of 100,00 leaves
    // nothing and is refused; a part of -5,00 would leave 105,00, which only the first test stops.
    if (paid <= Money() || balance <= Money())
        return std::nullopt;
    return PartSplit{paid, balance};
}

void lockPayableAsRead(qint64 coddebito, const QVariantMap &asRead, platform::Connection *connection)
{
    // The title as the window read it, settled or not as it was then: one
    // settled meanwhile is told so, any other change in the words of a
    // payment refused.
    platform::Connection &c = connection ? *connection : *platform::Connection::defaultConnection();
    platform::sql::RowAsRead title{QStringLiteral("contaspagar"), QStringLiteral("coddebito"), coddebito, {}, {}};
    for (const platform::ColumnInfo &column : c.columns(QStringLiteral("contaspagar"))) {
        // Only columns the window did read are compared; one missing from asRead is left out, not
        // expected to be null.
        const auto read = asRead.constFind(column.name);
        if (read != asRead.constEnd())
            title.columns.insert(column.name, *read);
    }
    // An open title is expected whatever asRead held for dtpagamento, and a mismatch there is
    // reported with the marker text tested below.
    title.with(QStringLiteral("dtpagamento"), QVariant()).tellAs(QStringLiteral("dtpagamento"), kAlreadySettled);
    QVariantMap now;
    const QString changed = platform::sql::whatChanged(title, now, &c);
    // This must come before the general test, because both of these answers are non-empty too. A
    // deleted title is told as a settled one, and neither sets endsPayment.
    if (changed == platform::sql::kRowDeleted || changed == kAlreadySettled)
        throw SettlementRefused(kAlreadySettled);
    if (!changed.isEmpty())
        throw SettlementRefused(titleChangedElsewhere(titleDifference(title.columns, now, &c)), true);
}

qint64 payPart(const PartPayment &payment, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> qint64 {
        // Opened before the locking read: under autocommit the lock would be released as soon as
        // the select ended. It lives inside the lambda, so each retry starts with a new
        // transaction and reads the title again.
        platform::Transaction transaction(connection);
        platform::Query title(nullptr, connection);
        title.setSql(QString::fromLatin1(kLockTitle));
        title.bind(QStringLiteral("coddebito"), payment.coddebito);
        title.Open();
        // The missing row is tested first, so that dtpagamento is read only from a row that
        // exists.
        if (title.IsEmpty() || !title.FieldByName(QStringLiteral("dtpagamento")).IsNull())
            throw SettlementRefused(kAlreadySettled);
        const auto field = [&](const char *name) {
            return title.FieldByName(QString::fromLatin1(name)).value();
        };
        // The balance the clerk confirmed is the balance written; the title
        // otherwise as the window showed it.
        if (payment.asShown) {
            // A copy, because take() below removes valor from it, while a retry needs
            // payment.asShown whole.
            platform::sql::RowAsRead shown = *payment.asShown;
            const QVariant value = shown.columns.take(QStringLiteral("valor"));
            // The value is checked as a balance: shown at 100,00 with 30,00 paid, 70,00 is
            // expected; if the title is now 120,00, the locked row gives 90,00 and the part is
            // refused.
            const QString changed = platform::sql::whatChanged(
                {shown},
                {{QStringLiteral("O saldo do título"), Money::fromDouble(value.toDouble()) - payment.paid,
                  [&] { return title.FieldByName(QStringLiteral("valor")).AsMoney() - payment.paid; }}},
                connection);
            if (!changed.isEmpty())
                throw SettlementRefused(changed);
        }
        // Split from the locked row's value, which also covers a payment that came without
        // asShown.
        const std::optional<PartSplit> split =
            splitPart(title.FieldByName(QStringLiteral("valor")).AsMoney(), payment.paid);
        if (!split)
            throw SettlementRefused(kPartRefusal);

        platform::Query statement(nullptr, connection);
        statement.setSql(QString::fromLatin1(kInsertBalance));
        // A null note number is written as 0 on the balance title.
        const QVariant numnota = field("numnota");
        statement.bind(QStringLiteral("codfornec"), field("codfornec"))
            .bind(QStringLiteral("dtlancamento"), field("dtlancamento"))
            .bind(QStringLiteral("dtvencimento"), field("dtvencimento"))
            .bind(QStringLiteral("valor"), split->balance.toDouble())
            .bind(QStringLiteral("historico"), field("historico"))
            .bind(QStringLiteral("codconta"), field("codconta"))
            .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
            .bind(QStringLiteral("usuario"), CurrentLogin)
            .bind(QStringLiteral("tipo"), field("tipo"))
            .bind(QStringLiteral("numnota"), numnota.isNull() ? QVariant(0) : numnota)
            .bind(QStringLiteral("dtemissaonf"), field("dtemissaonf"));
        statement.ExecSQL();
        platform::Query newKey(nullptr, connection);
        newKey.setSql(QString::fromLatin1(kNewKey));
        newKey.Open();
        // Read before the statement is reused, while the insert is still the last one on this
        // connection.
        const qint64 balanceKey = newKey.FieldByName(QStringLiteral("chave")).AsInteger();

        // The same query object now settles the original title. The history typed for the part
        // goes here, while the balance already took the title's earlier one.
        statement.setSql(QString::fromLatin1(kSettlePart));
        statement.bind(QStringLiteral("vlpago"), split->paid.toDouble())
            .bind(QStringLiteral("moeda"), payment.moeda)
            .bind(QStringLiteral("codbanco"), payment.codbanco)
            .bind(QStringLiteral("codusurbaixa"), CurrentUserCode.toLongLong())
            .bind(QStringLiteral("historico"), payment.historico)
            .bind(QStringLiteral("coddebito"), payment.coddebito);
        statement.ExecSQL();
        // Runs on the same connection before the commit, so its changes stand or fall with the
        // settlement.
        dropLinesPayingNothing(payment.coddebito, connection);
        transaction.commit();
        return balanceKey;
    });
}

} // namespace finance
