#include "finance/payroll/employeepayments.h"

#include "app/logincontext.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QBrush>

namespace finance {

namespace {

constexpr auto kPaid = R"(
insert into contaspagar
    (codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico,
     codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa)
values
    (:codfunc, current_date, current_date, current_date, :valor, :valor, :moeda, :historico,
     :codconta, 'S', :codusur, :nomeusur, :codbanco, :codusur))";

} // namespace

void bookPaidToEmployee(const PaidToEmployee &payment)
{
    platform::Query paid(nullptr);
    paid.setSql(QString::fromLatin1(kPaid));
    paid.bind(QStringLiteral("codfunc"), payment.codfunc)
        .bind(QStringLiteral("valor"), payment.valor.toDouble())
        .bind(QStringLiteral("moeda"), payment.moeda)
        .bind(QStringLiteral("historico"), payment.historico)
        .bind(QStringLiteral("codconta"), payment.codconta)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("nomeusur"), CurrentLogin)
        .bind(QStringLiteral("codbanco"), payment.codbanco);
    paid.ExecSQL();
}

QString voucherHistory(const QString &employee)
{
    return QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ") + employee;
}

QVariant userCashBox()
{
    return CurrentCashAccount.isEmpty() ? QVariant() : QVariant(CurrentCashAccount.toLongLong());
}

QVariant parameterNow(platform::Query &parameters, const char *column)
{
    parameters.Close();
    parameters.Open();
    return parameters.IsEmpty() ? QVariant()
                                : parameters.FieldByName(QString::fromLatin1(column)).value();
}

void paintPastDue(platform::DBGrid *grid, const QString &dueField)
{
    grid->datasetModel()->rowStyle = [dueField](const platform::Query &q, int) {
        platform::RowStyle style;
        const QDate due = q.FieldByName(dueField).AsDate();
        if (due.isValid() && due < platform::Clock::today())
            style.foreground = QBrush(Qt::red);
        return style;
    };
}

} // namespace finance
