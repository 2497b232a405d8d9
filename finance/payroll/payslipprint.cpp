/*
 * Lays a payslip out as cells at fixed lines and columns and hands them to the print job. Two
 * passes are made because the cells read from different rows: first the company heading, then the
 * employee, the items, the totals and the FGTS figures. The items come from the shared payslip
 * table, and the totals are added up while their lines are built.
 */
#include "finance/payroll/payslipprint.h"

#include "finance/payroll/payslip.h"
#include "platform/numbers/datetime.h"

using namespace platform;

namespace finance {

namespace {

const QString MoneyMask = QStringLiteral("##,##0.00");
constexpr int FirstItemLine = 9;

// The form's texts have no accents, on paper and in the preview alike.
QVariant plain(const QString &text)
{
    return printableText(text);
}

// "Março/2026".
QString monthOfPay(QDate due)
{
    // Without a valid date there is no month name, and the upper-casing below needs a first letter
    // to work on.
    if (!due.isValid())
        return {};
    QString month = MonthName(due.month());
    month[0] = month[0].toUpper();
    return month + u'/' + QString::number(due.year());
}

// An amount kept to the letters before the next amount of its line: one
// that does not fit shows plainly as such.
Cell amount(int line, int column, Money value, int style = Style::Cpi12, int room = 15)
{
    // The amount is captured by value because the cell is printed after the loop that made it has
    // moved on. The default room of 15 takes an earning at column 57 up to column 71, short of the
    // deductions at 73.
    return {.line = line, .column = column, .style = style,
            .value = [value](const PrintContext &) { return QVariant::fromValue(value); },
            .mask = MoneyMask, .room = room};
}

} // namespace

PrintProfile payslipProfile()
{
    return {.title = QStringLiteral("Holerite"), .lines = 33, .columns = 96, .cpi = 12,
            .linesPerInch = 6};
}

void printPayslip(PrintJob &job, const PrintContext &slip, const PrintContext &company,
                  const QString &observation)
{
    // The first payslip opens the job and the following ones start a new page, so a caller can
    // print several in a row on one job.
    if (job.isOpen())
        job.newPage();
    else
        job.open();
    // The company's lines to the page's last column, the CNPJ a blank short of the
    // month at 60; the employee's code short of the name at 12.
    printCells(job,
               {{.line = 1, .column = 3, .style = Style::Bold,
                 .value = [](const PrintContext &c) { return plain(c.text(QStringLiteral("razaosocial"))); },
                 .room = 94},
                {.line = 2, .column = 3, .style = Style::Cpi12,
                 .value = [](const PrintContext &c) {
                     return plain(c.text(QStringLiteral("endereco")) + u", " + c.text(QStringLiteral("numero")));
                 },
                 .room = 94},
                {.line = 3, .column = 3, .style = Style::Cpi12, .field = QStringLiteral("cnpj"), .room = 56}},
               company);

    const QString tipo = slip.text(QStringLiteral("tipo"));
    QList<Cell> cells{
        {.line = 3, .column = 60, .style = Style::Bold,
         .value = [](const PrintContext &c) {
             return plain(monthOfPay(c.field(QStringLiteral("dtvencimento")).toDate()));
         },
         .room = 37},
        {.line = 5, .column = 5, .style = Style::Cpi12, .field = QStringLiteral("codfunc"), .room = 6},
        {.line = 5, .column = 12, .style = Style::Cpi12,
         .value = [](const PrintContext &c) { return plain(c.text(QStringLiteral("nome"))); }, .room = 85},
    };
    Money earnings;
    Money deductions;
    int line = FirstItemLine;
    for (const PayslipItem &item : payslipItems()) {
        const Money value = slip.money(item.column);
        // Zero and negative amounts get no line and stay out of the totals too, so the totals
        // match the lines above them.
        if (value <= Money())
            continue;
        const bool earning = item.side == PayslipSide::Earning;
        (earning ? earnings : deductions) += value;
        cells << Cell{.line = line, .column = 3, .style = Style::Cpi12, .text = item.code}
              << Cell{.line = line, .column = 9, .style = Style::Cpi12,
                      .text = printableText(itemDescription(item, tipo))}
              << amount(line, earning ? 57 : 73, value);
        ++line;
    }
    cells << amount(25, 57, earnings, Style::Cpi12 | Style::Bold)
          << amount(25, 74, deductions, Style::Cpi12 | Style::Bold)
          << Cell{.line = 27, .column = 74, .style = Style::Cpi12 | Style::Bold,
                  .field = QStringLiteral("vlpago"), .mask = MoneyMask, .room = 23};
    if (!observation.trimmed().isEmpty())
        cells << Cell{.line = 25, .column = 3, .style = Style::Cpi17 | Style::Bold,
                      .text = QStringLiteral("Observacao")}
              << Cell{.line = 26, .column = 3, .style = Style::Cpi17,
                      .text = printableText(observation), .room = 134}; // to the page's last column
    const Money fgts = slip.money(QStringLiteral("FGTS"));
    if (fgts > Money()) {
        const Money base = slip.money(QStringLiteral("SalBase"));
        // The rooms keep the four amounts apart: 7 to 15, 17 to 31, 33 to 45, and the deposit from
        // 47.
        cells << amount(29, 7, base, Style::Cpi12, 9) << amount(29, 17, base)
              << amount(29, 33, base, Style::Cpi12, 13) << amount(29, 47, fgts);
    }
    printCells(job, cells, slip);
}

} // namespace finance
