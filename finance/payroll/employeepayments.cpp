#include "finance/payroll/employeepayments.h"

#include "app/logincontext.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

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

void paintPastDue(platform::DBGrid *grid, const QString &dueField)
{
    grid->datasetModel()->rowStyle = [dueField](const platform::Query &q, int) {
        platform::RowStyle style;
        const QDate due = q.FieldByName(dueField).AsDate();
        // A colour on the screen by the workstation's clock, no stamp.
        if (due.isValid() && due < platform::Clock::today())
            style.foreground = QBrush(Qt::red);
        return style;
    };
}

} // namespace finance
