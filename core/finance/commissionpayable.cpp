/*
 * Books a commission as a contaspagar row that is already paid when inserted. The account should
 * come from commissionAccount, which throws for an unusable parameter; bookCommissionPayable binds
 * the account it is given without checking it.
 */
#include "core/finance/commissionpayable.h"

#include "core/finance/moneyplaces.h"
#include "core/session/logincontext.h"
#include "platform/data/query.h"

using namespace platform;

namespace finance {

namespace {

// The repeated names keep the row settled: a commission of 150.00 goes in with valor and vlpago
// both 150.00 and its three dates equal.
constexpr auto kPayable = R"(
insert into contaspagar
    (codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, historico, codconta,
     codusurbaixa, Usuario, CodUsuario)
values
    (:codfunc, :hoje, :hoje, :hoje, :valor, :valor, :historico, :codconta,
     :codusuario, :usuario, :codusuario))";

} // namespace

qint64 commissionAccount(const QVariant &contacomissao)
{
    // Tested ahead of parameterAccount so an empty or 0 parameter is refused in words about
    // commission; parameterAccount still refuses a code with no account.
    if (codeOf(contacomissao) == 0)
        throw PlaceRefused(QStringLiteral("Informe a conta de comissão nos parâmetros antes de pagar a comissão."));
    return parameterAccount(contacomissao, QStringLiteral("CONTA DE COMISSÃO"));
}

QString commissionHistory(const QString &nome)
{
    return QStringLiteral("Lançamento ref. comissão de ") + nome;
}

void bookCommissionPayable(qint64 codfunc, Money amount, const QString &historico,
                           const QVariant &codconta, const QDate &today)
{
    Query payable(nullptr);
    payable.setSql(QString::fromLatin1(kPayable));
    payable.bind(QStringLiteral("codfunc"), codfunc)
        .bind(QStringLiteral("hoje"), today)
        .bind(QStringLiteral("valor"), amount.toDouble())
        .bind(QStringLiteral("historico"), historico)
        .bind(QStringLiteral("codconta"), codconta)
        .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("usuario"), CurrentLogin);
    payable.ExecSQL();
}

} // namespace finance
