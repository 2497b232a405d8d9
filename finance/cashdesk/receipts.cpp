#include "finance/cashdesk/receipts.h"

#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/holderlog.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QStringList>

namespace finance::cashdesk {

namespace {

constexpr auto kLockOpenTitle =
    "select codrec from contasreceber where codrec = :codrec and dtquitacao is null for update";
constexpr auto kParameters = "select moedadinheiro, contavendamerc from cadparametos limit 1";
constexpr auto kSettle =
    "update contasreceber set moeda = :moeda, CODBANCO = :banco, dtquitacao = :hoje, CODUSURBAIXA = :usuario, "
    "CODCONTA = :conta, CODCAIXA = :caixa where CODREC = :codrec";

QVariant orNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

std::optional<QList<qint64>> orderNumbers(const QString &typed)
{
    QList<qint64> numbers;
    if (typed.trimmed().isEmpty())
        return numbers;
    for (const QString &piece : typed.split(u',')) {
        bool ok = false;
        const qint64 n = piece.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

ReceiptOutcome receiveInFull(const HolderLog &log, qint64 codrec, const QString &bank,
                             platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    if (rows(kLockOpenTitle, {{"codrec", codrec}}, connection)->IsEmpty())
        return ReceiptOutcome::Gone;
    const auto parameters = rows(kParameters, {}, connection);
    run(kSettle,
        {{"moeda", parameters->FieldByName(QStringLiteral("moedadinheiro")).value()},
         {"banco", orNull(bank)},
         {"hoje", platform::Clock::today()},
         {"usuario", orNull(CurrentUserCode)},
         {"conta", parameters->FieldByName(QStringLiteral("contavendamerc")).value()},
         {"caixa", orNull(CurrentCashAccount)},
         {"codrec", codrec}},
        connection);
    log.write({.codrec = codrec, .event = HolderEvent::FullReceipt});
    transaction.commit();
    return ReceiptOutcome::Received;
}

} // namespace finance::cashdesk
