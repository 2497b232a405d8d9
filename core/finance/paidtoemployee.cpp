#include "core/finance/paidtoemployee.h"

#include "core/session/logincontext.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

namespace finance {

namespace {

constexpr auto kPaid = R"(
insert into contaspagar
    (codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico,
     codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codlote)
values
    (:codfunc, :hoje, :dia, :dia, :valor, :valor, :moeda, :historico,
     :codconta, 'S', :codusur, :nomeusur, :codbanco, :codusur, :codlote))";

} // namespace

void bookPaidToEmployee(const PaidToEmployee &payment)
{
    const QDate today = platform::Clock::today();
    platform::Query paid(nullptr);
    paid.setSql(QString::fromLatin1(kPaid));
    paid.bind(QStringLiteral("codfunc"), payment.codfunc)
        .bind(QStringLiteral("hoje"), today)
        .bind(QStringLiteral("dia"), payment.date.isValid() ? payment.date : today)
        .bind(QStringLiteral("valor"), payment.valor.toDouble())
        .bind(QStringLiteral("moeda"), payment.moeda)
        .bind(QStringLiteral("historico"), payment.historico)
        .bind(QStringLiteral("codconta"), payment.codconta)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("nomeusur"), CurrentLogin)
        .bind(QStringLiteral("codbanco"), payment.codbanco)
        .bind(QStringLiteral("codlote"), payment.codlote);
    paid.ExecSQL();
}

} // namespace finance
