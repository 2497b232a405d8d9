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
