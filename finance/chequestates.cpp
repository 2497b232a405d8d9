#include "finance/chequestates.h"

#include <QHash>

namespace finance::chequestate {

namespace {

// Whether the title's current species is a cheque, and it is still here.
constexpr auto kChequeHere = R"(contasreceber.moeda in (select cadmoeda.codmoeda from cadmoeda
                           where cadmoeda.tipo = 'CH')
 and contasreceber.Custodiado = 'N'
 and contasreceber.TransfFornec = 'N')";

} // namespace

const QString kCustodyOrDepositPick =
    QString::fromLatin1(kChequeHere) +
    QStringLiteral("\n and contasreceber.StatusCH not in ('RM', 'PF', 'CC', 'CDP', 'CDC')");
// A cheque handed back to its customer is no longer here to be moved on.
const QString kSupplierPaymentPick =
    QString::fromLatin1(kChequeHere) + QStringLiteral("\n and contasreceber.StatusCH not in ('CDP', 'CDC')");
const QString kAwaitingCashClosing =
    QString::fromLatin1(kChequeHere) + QStringLiteral("\n and contasreceber.StatusCH is null");

QString legend(const QString &state)
{
    static const QHash<QString, QString> legends{
        {PreDated, QStringLiteral("CP = cheque pre-datado")},
        {ForToday, QStringLiteral("CA = cheque avista")},
        {HandedBack, QStringLiteral("CDC = cheque devolvido ao cliente")},
        {InCustody, QStringLiteral("CC = cheque custodiado")},
        {FirstReturn, QStringLiteral("CD1= cheque devolvido 1ª vez")},
        {PaidToSupplier, QStringLiteral("PF = pagamento Fornecedor")},
        {SecondReturn, QStringLiteral("CD2= cheque devolvido 2ª vez")},
        {Deposited, QStringLiteral("CDP= cheque depositado")},
        {ReceivedInHand, QStringLiteral("RM = cheque recebido em mãos")}};
    return legends.value(state.trimmed().toUpper());
}

} // namespace finance::chequestate
