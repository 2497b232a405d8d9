#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Connection;
}

namespace finance::transfers {

// One amount leaving an own cash box or bank account for another.
struct MoneyMove
{
    platform::Money valor;
    QVariant origem;
    QVariant destino;
    QVariant conta; // the management account of transfers of money
    QString historico;
};

// The management account the parameters reserve for money moved between
// own accounts (`ContaTransfNumerario`): none when it is empty, 0 or names
// no account, the moves on it being money the cash book, which reads them
// through it, never shows.
std::optional<qint64> transferAccount(platform::Connection *connection = nullptr);

// What the deposit and the transfer tell when there is none.
extern const QString kNoTransferAccount;

// The credit of the destination, then the debit of the origin, on the
// caller's transaction.
void writeMoneyMove(const MoneyMove &move, platform::Connection *connection = nullptr);

} // namespace finance::transfers
