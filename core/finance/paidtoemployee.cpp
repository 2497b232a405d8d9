/*
 * Inserts one already settled row into contaspagar for money handed to an employee. A day that was
 * given is checked before the statement is built, so a refused one leaves nothing half done. The
 * payment's fields then go into the insert with the logged-in user's code and name, and the
 * database supplies the day when none was given.
 */
#include "core/finance/paidtoemployee.h"

#include "core/session/logincontext.h"
#include "platform/data/query.h"
#include "platform/numbers/conversionerror.h"

namespace finance {

namespace {

// One :valor fills both valor and vlpago, so the amounts due and paid cannot differ.
constexpr auto kPaid = R"(
insert into contaspagar
    (codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico,
     codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codlote)
values
    (:codfunc, current_date, coalesce(:dia, current_date), coalesce(:dia, current_date),
     :valor, :valor, :moeda, :historico,
     :codconta, 'S', :codusur, :nomeusur, :codbanco, :codusur, :codlote))";

} // namespace

void bookPaidToEmployee(const PaidToEmployee &payment)
{
    // The booking day is the server's; a day the window gives (a trip's) is
    // kept, and one it gives empty is never taken for today.
    if (payment.date && !payment.date->isValid())
        throw platform::ConversionError(
            QStringLiteral("A data do lançamento não foi informada: informe a data e salve de novo."));
    platform::Query paid(nullptr);
    paid.setSql(QString::fromLatin1(kPaid));
    // Without a date, a null QDate is bound, and coalesce then puts current_date in dtvencimento
    // and dtpagamento.
    paid.bind(QStringLiteral("codfunc"), payment.codfunc)
        .bind(QStringLiteral("dia"), payment.date ? QVariant(*payment.date)
                                                  : QVariant(QMetaType::fromType<QDate>()))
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
