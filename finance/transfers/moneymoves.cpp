/*
 * Looks up the account on which transfers between own places are booked, and writes a transfer to
 * MovCaixa as two rows. writeMoneyMove() books on the account the move carries, so the caller asks
 * transferAccount() for it first. Both take the caller's connection.
 */
#include "finance/transfers/moneymoves.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/tfrmmodelo.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace finance::transfers {

namespace {

constexpr auto kMove = R"(
insert into MovCaixa (DtMov, HrMov, Valor, CodConta, CodBanco, DebCred, CodUsuario, Usuario, Historico)
values (current_date, current_time, :valor, :conta, :banco, :lado, :codusuario, :login, :historico))";

constexpr auto kAccount = "select codconta from cadcontagerencial where codconta = :codconta";

} // namespace

const QString kNoTransferAccount =
    QStringLiteral("Por favor, informe no cadastro de parâmetros uma conta para a transferência de numerários.");

std::optional<qint64> transferAccount(platform::Connection *connection)
{
    const std::unique_ptr<platform::Query> parameters(ParametersColumns("ContaTransfNumerario", connection));
    parameters->Open();
    // A missing parameters row counts as 0, the same as an empty value, and both end as no
    // account.
    const qint64 code = parameters->IsEmpty() ? 0 : parameters->fieldAt(0).value().toLongLong();
    if (code == 0 || !platform::sql::any(kAccount, {{"codconta", code}}, connection))
        return std::nullopt;
    return code;
}

void writeMoneyMove(const MoneyMove &move, platform::Connection *connection)
{
    QString history = TfrmModelo::StripAccents(move.historico);
    // Each apostrophe becomes a blank: CAIXA D'OESTE is stored as CAIXA D OESTE.
    history.replace(u'\'', u' ');
    // Both rows carry the same amount, and DebCred tells the direction: 100.00 from 1 to 2 gives C
    // on 2, then D on 1.
    for (const auto &[bank, side] : {std::pair{move.destino, QStringLiteral("C")},
                                     std::pair{move.origem, QStringLiteral("D")}}) {
        platform::Query q(nullptr, connection);
        q.setSql(QString::fromLatin1(kMove));
        q.bind(QStringLiteral("valor"), move.valor.toDouble());
        q.bind(QStringLiteral("conta"), move.conta);
        q.bind(QStringLiteral("banco"), bank);
        q.bind(QStringLiteral("lado"), side);
        q.bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong());
        q.bind(QStringLiteral("login"), CurrentLogin);
        q.bind(QStringLiteral("historico"), history);
        q.ExecSQL();
    }
}

} // namespace finance::transfers
