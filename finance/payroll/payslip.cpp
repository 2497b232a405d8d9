/*
 * Keeps one table of payslip items and derives the net pay and the printed descriptions from it.
 * Each item ties a printed code and text to a column and a side, so an item added to the table
 * enters the sum and the printed slip together.
 */
#include "finance/payroll/payslip.h"

using platform::Money;

namespace finance {

const QList<PayslipItem> &payslipItems()
{
    using enum PayslipSide;
    // Position, not code, sets the printing order: 14 stands fifth, with the earnings. The column
    // names are also the keys looked up in PayslipAmounts, so spelling and case must match.
    static const QList<PayslipItem> items{
        {QStringLiteral("01"), QStringLiteral("Salário"), QStringLiteral("SalBase"), Earning},
        {QStringLiteral("02"), QStringLiteral("Salário Família"), QStringLiteral("SalFamilia"), Earning},
        {QStringLiteral("03"), QStringLiteral("Hora Extra"), QStringLiteral("VlHrExtra"), Earning},
        {QStringLiteral("04"), QStringLiteral("Comissão"), QStringLiteral("VlComissao"), Earning},
        {QStringLiteral("14"), QStringLiteral("Prêmio"), QStringLiteral("Premio"), Earning},
        {QStringLiteral("05"), QStringLiteral("Faltas"), QStringLiteral("VlFaltas"), Deduction},
        {QStringLiteral("06"), QStringLiteral("INSS"), QStringLiteral("INSS"), Deduction},
        {QStringLiteral("07"), QStringLiteral("Confederativa"), QStringLiteral("Confederativa"), Deduction},
        {QStringLiteral("08"), QStringLiteral("Vale"), QStringLiteral("Vales"), Deduction},
        {QStringLiteral("09"), QStringLiteral("Sindicato"), QStringLiteral("Sindicato"), Deduction},
        {QStringLiteral("10"), QStringLiteral("Adiant. Salario"), QStringLiteral("adiantsalario"), Deduction},
        {QStringLiteral("11"), QStringLiteral("Gás"), QStringLiteral("gas"), Deduction},
        {QStringLiteral("12"), QStringLiteral("Odonto System"), QStringLiteral("odontosystem"), Deduction},
        {QStringLiteral("13"), QStringLiteral("Vale Sandalia"), QStringLiteral("valesandalia"), Deduction},
    };
    return items;
}

Money netPay(const PayslipAmounts &amounts)
{
    Money net;
    for (const PayslipItem &item : payslipItems()) {
        const Money amount = amounts.value(item.column);
        // A salary of 1,000.00 with INSS of 80.00 and vouchers of 100.00 gives 1,000 - 80 - 100 =
        // 820.00. An amount whose column has no item is passed over, since the loop follows the
        // table.
        net += item.side == PayslipSide::Earning ? amount : -amount;
    }
    return net;
}

QString itemDescription(const PayslipItem &item, const QString &tipo)
{
    if (item.column == u"SalBase" && tipo.trimmed() == u"D")
        return QStringLiteral("Adiantamento");
    return item.description;
}

} // namespace finance
