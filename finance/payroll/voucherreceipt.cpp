/*
 * Prints the receipt as cells placed by line and column on a fixed page. The history is wrapped
 * first, as its number of lines varies, and the fixed cells follow around it. Values given as
 * functions are read from the voucher row handed to printCells, and most go through plainText to
 * lose their accents.
 */
#include "finance/payroll/voucherreceipt.h"

#include "platform/br/extenso.h"
#include "platform/numbers/datetime.h"
#include "platform/print/roomtext.h"

using namespace platform;

namespace finance {

namespace {

// The receipt's texts have no accents, on paper and in the preview alike.
CellValue plainText(std::function<QString(const PrintContext &)> text)
{
    // The function is moved into the returned lambda, so the cell owns it and can call it after
    // plainText has returned.
    return [text = std::move(text)](const PrintContext &c) {
        return QVariant(printableText(text(c)));
    };
}

} // namespace

// 96 columns at 12 cpi are 8 inches, which is where the 160 letters at 20 cpi come from; 33 lines
// at 6 per inch are 5.5 inches.
PrintProfile voucherReceiptProfile()
{
    return {.title = QStringLiteral("Recibo de Vale"), .lines = 33, .columns = 96, .cpi = 12,
            .linesPerInch = 6};
}

QString receiptDate(QDate date)
{
    // Without a valid date the label still prints, leaving room to write the date by hand.
    if (!date.isValid())
        return QStringLiteral("Data: ");
    return QStringLiteral("Data:  ") + DayName(date.dayOfWeek()) + QStringLiteral(" , ") +
           date.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + MonthName(date.month()) +
           QStringLiteral(" de ") + date.toString(QStringLiteral("yyyy")) + u'.';
}

void printVoucherReceipt(PrintJob &job, const PrintContext &voucher)
{
    using namespace Style;
    // The history, up to a thousand letters, wraps at the page's 160 letters
    // at 20 cpi over the lines down to the date's (9 to 19).
    const QStringList history =
        wrappedText(printableText(voucher.text(QStringLiteral("historico"))), 160).mid(0, 11);
    QList<Cell> historyLines;
    for (int i = 0; i < history.size(); ++i)
        historyLines.append({.line = 9 + i, .column = 1, .style = Cpi20, .text = history.at(i), .room = 160});
    printCells(job, historyLines, voucher);
    printCells(
        job,
        {{.line = 2, .column = 1, .style = Expanded | Bold, .text = QStringLiteral("Recibo de Vale")},
         {.line = 2, .column = 45, .style = Expanded, .text = QStringLiteral("Valor:")},
         // Expanded from column 60: 15 letters reach the page's last column.
         {.line = 2, .column = 60, .style = Expanded | Bold, .value = [](const PrintContext &c) {
              return QVariant(maskedFigure(QStringLiteral("R$ ##,##0.00"), c.money(QStringLiteral("valor"))));
          }, .room = 15, .figure = true},
         {.line = 5, .column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Valor por Extenso:")},
         {.line = 6, .column = 1, .style = Cpi17, .value = plainText([](const PrintContext &c) {
              // At 17 cpi the 8 inches hold about 137 letters, hence a room wider than the page's
              // 96 columns.
              return amountInWords(c.money(QStringLiteral("valor")));
          }),
          .room = 137},
         {.line = 8, .column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Historico:")},
         {.line = 20, .column = 1, .style = Cpi12 | Bold, .value = plainText([](const PrintContext &c) {
              return receiptDate(c.field(QStringLiteral("dtvale")).toDate());
          }),
          .room = 96},
         {.line = 25, .column = 1, .style = Cpi12, .text = QString(56, u'_')},
         {.line = 26, .column = 1, .style = Cpi12 | Bold, .value = plainText([](const PrintContext &c) {
              return c.text(QStringLiteral("nome"));
          }),
          .room = 96},
         {.line = 27, .column = 1, .style = Cpi12, .text = QStringLiteral("CPF: "),
          .field = QStringLiteral("cpf"), .room = 96}},
        voucher);
}

} // namespace finance
