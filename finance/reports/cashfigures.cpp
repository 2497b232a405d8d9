/*
 * Writes balances with their side letter and works out running ones. withRunningBalance turns the
 * rows into movements, has runningBalances add them up and puts each result back beside its row.
 */
#include "finance/reports/cashfigures.h"

#include "platform/numbers/format.h"

using platform::Money;

namespace cashfigures {

namespace {
const QString MoneyMask = QStringLiteral("##,##0.00");
} // namespace

QString balanceOnScreen(Money balance)
{
    // The letter alone tells the side here, so the sign is dropped: -30 reads "30,00 D".
    const Money shown = balance.isNegative() ? -balance : balance;
    return platform::FormatFloat(MoneyMask, shown) +
           (balance > Money() ? QStringLiteral(" C") : QStringLiteral(" D"));
}

QString balanceOnPaper(Money balance)
{
    return platform::FormatFloat(MoneyMask, balance) +
           (balance > Money() ? QStringLiteral(" C") : QStringLiteral(" D"));
}

QList<Money> runningBalances(Money before, const QList<Movement> &lines)
{
    QList<Money> balances;
    balances.reserve(lines.size());
    Money balance = before;
    // From 100, a line with 50 in and one with 30 out give 150 and 120. The opening balance itself
    // is not in the result, which has one entry per line.
    for (const Movement &line : lines) {
        balance += line.in;
        balance -= line.out;
        balances.append(balance);
    }
    return balances;
}

platform::TableRows withRunningBalance(const platform::ReportRows &rows, const QStringList &fields,
                                       const QString &inField, const QString &outField,
                                       Money before)
{
    QList<Movement> moves;
    for (int row = 0; row < rows.count(); ++row) {
        const auto in = platform::printNumber(rows.value(row, inField));
        const auto out = platform::printNumber(rows.value(row, outField));
        // A field that holds no number counts as zero and leaves the balance unchanged.
        moves.append({Money::fromDouble(in.value_or(0)), Money::fromDouble(out.value_or(0))});
    }
    const QList<Money> balances = runningBalances(before, moves);
    platform::TableRows table(fields + QStringList{QStringLiteral("saldo")});
    for (int row = 0; row < rows.count(); ++row) {
        QVariantList values;
        for (const QString &field : fields)
            values.append(rows.value(row, field));
        // Goes last, matching "saldo" at the end of the table's field names.
        values.append(QVariant::fromValue(balances.at(row)));
        table.append(values);
    }
    return table;
}

} // namespace cashfigures
