/*
 * Holds the pieces the voucher windows share: the history text, a fresh reading of the parameters
 * row, the check of the vouchers' account and the red of overdue rows. The account check builds on
 * the parameter reading and then looks the account up with a query of its own.
 */
#include "finance/payroll/employeepayments.h"

#include "app/logincontext.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QBrush>

namespace finance {

QString voucherHistory(const QString &employee)
{
    return QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ") + employee;
}

QVariant parameterNow(platform::Query &parameters, const char *column)
{
    // Closed and reopened on each call, so a parameter changed while the window is open is seen.
    parameters.Close();
    parameters.Open();
    return parameters.IsEmpty() ? QVariant()
                                : parameters.FieldByName(QString::fromLatin1(column)).value();
}

bool voucherAccountRegistered(platform::Query &parameters)
{
    const QVariant account = parameterNow(parameters, "contavale");
    // Null also stands for a missing parameters row; like 0, it ends the check without a lookup.
    if (account.isNull() || account.toLongLong() == 0)
        return false;
    platform::Query row(nullptr);
    row.setSql(QStringLiteral("select codconta from cadcontagerencial where codconta = :codconta"));
    row.bind(QStringLiteral("codconta"), account);
    row.Open();
    return !row.IsEmpty();
}

QString voucherAccountMissing()
{
    return QStringLiteral("Por favor, informe no cadastro de parâmetros uma conta gerencial cadastrada para os "
                          "vales.");
}

void paintPastDue(platform::DBGrid *grid)
{
    grid->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (q.FieldByName(QStringLiteral("atrasado")).AsInteger() == 1)
            style.foreground = QBrush(Qt::red);
        return style;
    };
}

} // namespace finance
