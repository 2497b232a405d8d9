#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QVariant>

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

// The credit of the destination, then the debit of the origin, on the
// caller's transaction.
void writeMoneyMove(const MoneyMove &move, platform::Connection *connection = nullptr);

} // namespace finance::transfers
